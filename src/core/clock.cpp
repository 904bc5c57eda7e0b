#include "core/clock.h"

namespace {
QDate& pinned() {
    static QDate d;
    return d;
}
} // namespace

QDate today() {
    return pinned().isValid() ? pinned() : QDate::currentDate();
}
void set_today_for_tests(const QDate& date) {
    pinned() = date;
}

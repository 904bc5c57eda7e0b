#include "core/dates.h"

namespace {
// The number written in text[from, from + count), or -1 when a character is not an ASCII digit.
int digits(const QString& text, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}
} // namespace

QDate parse_iso_datum(const QString& text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return {};
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0) return {};
    return QDate(y, m, d); // invalid for a day that does not exist, and for the year 0
}

QString toon_datum(const QString& text) {
    if (!parse_iso_datum(text).isValid()) return text;
    return text.mid(8, 2) + u'-' + text.mid(5, 2) + u'-' + text.left(4);
}

QString iso_datum(const QDate& date) {
    return date.toString(Qt::ISODate);
}

const QStringList& MAAND_NAMEN() {
    static const QStringList namen{"Januari", "Februari", "Maart",     "April",   "Mei",      "Juni",
                                   "Juli",    "Augustus", "September", "Oktober", "November", "December"};
    return namen;
}

QString periode_tekst(int maand) {
    return maand >= 1 && maand <= 12 ? MAAND_NAMEN().at(maand - 1) : QStringLiteral("Heel jaar");
}

#include "support/comma_locale.h"

#include <QProcess>
#include <clocale>

namespace {
bool comma() {
    return *std::localeconv()->decimal_point == ',';
}
} // namespace

CommaLocale::CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"nl_NL.UTF-8", "nl_NL.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) && comma()) {
            active_ = true;
            return;
        }
    QProcess::execute(QStringLiteral("localedef"),
                      {QStringLiteral("-i"), QStringLiteral("nl_NL"), QStringLiteral("-f"),
                       QStringLiteral("UTF-8"), dir_.filePath(QStringLiteral("nl_NL.UTF-8"))});
    qputenv("LOCPATH", dir_.path().toLocal8Bit());
    active_ = std::setlocale(LC_NUMERIC, "nl_NL.UTF-8") && comma();
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, before_.constData());
    qunsetenv("LOCPATH");
}

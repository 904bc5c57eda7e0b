#include "documents/ontwerp_teksten.h"

#include "core/settings.h"
#include "documents/factuur_layout.h"

#include <QStringList>

QMap<QString, QString> ontwerp_teksten(const Settings& s) {
    const auto of = [&s](const char* key, const char* sample) {
        const QString v = s.value(QLatin1String(key)).trimmed();
        return v.isEmpty() ? QString::fromUtf8(sample) : v;
    };
    const QString naam = of("bedrijf_naam", "Mijn Bedrijf");
    QStringList info{naam, of("bedrijf_adres", "Straat 1"),
                     of("bedrijf_postcode", "1234 AB") + ' ' + of("bedrijf_stad", "Amsterdam")};
    // Fields without a sample show only once filled in, as the invoice leaves them out.
    for (const char* key : {"bedrijf_telefoon", "bedrijf_email"})
        if (const QString v = s.value(QLatin1String(key)).trimmed(); !v.isEmpty()) info << v;
    info << QStringLiteral("KvK: ") + of("bedrijf_kvk", "12345678");
    if (const QString btw = s.value(QStringLiteral("bedrijf_btwnr")).trimmed(); !btw.isEmpty())
        info << QStringLiteral("BTW: ") + btw;

    QMap<QString, QString> teksten = CONTENT_LABELS();
    teksten[QStringLiteral("bedrijf_naam")] = naam;
    teksten[QStringLiteral("bedrijf_info")] = info.join('\n');
    teksten[QStringLiteral("iban")] =
        QStringLiteral("Betalen op %1  t.n.v. %2").arg(of("bedrijf_iban", "NL12 ABCD 0123 4567 89"), naam);
    teksten[QStringLiteral("footer")] = of("factuur_footer", "[ FOOTER BALK — betalingstekst ]");
    return teksten;
}

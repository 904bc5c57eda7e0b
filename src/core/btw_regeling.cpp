#include "core/btw_regeling.h"

#include "core/dates.h"
#include "core/settings.h"

#include <QSet>

namespace btw {

const QList<Keuze>& verkoop_regelingen() {
    static const QList<Keuze> lijst{
        {BINNENLAND, QStringLiteral("Binnenland (btw in rekening)")},
        {VERLEGD, QStringLiteral("Btw verlegd (binnenland)")},
        {EU, QStringLiteral("EU-ondernemer (ICL / verlegd)")},
        {EXPORT, QStringLiteral("Export buiten de EU (0%)")},
        {BUITEN_EU_DIENST, QStringLiteral("Dienst buiten de EU (niet van toepassing)")},
        {KOR, QStringLiteral("Kleineondernemersregeling (vrijgesteld)")},
    };
    return lijst;
}

const QList<Keuze>& inkoop_regelingen() {
    static const QList<Keuze> lijst{
        {BINNENLAND, QStringLiteral("Binnenland (btw in rekening)")},
        {VERLEGD, QStringLiteral("Btw verlegd naar ons (binnenland)")},
        {EU, QStringLiteral("Uit een ander EU-land")},
        {BUITEN_EU, QStringLiteral("Van buiten de EU / invoer")},
    };
    return lijst;
}

QString regeling_label(const QString& code) {
    for (const auto* lijst : {&verkoop_regelingen(), &inkoop_regelingen()})
        for (const Keuze& k : *lijst)
            if (k.code == code) return k.label;
    return code;
}

namespace {
QString bekend(const QList<Keuze>& lijst, const QString& stored) {
    const QString code = stored.trimmed().toLower();
    for (const Keuze& k : lijst)
        if (k.code == code) return k.code;
    return BINNENLAND;
}
} // namespace

QString verkoop_regeling(const QString& stored) {
    return bekend(verkoop_regelingen(), stored);
}
QString inkoop_regeling(const QString& stored) {
    return bekend(inkoop_regelingen(), stored);
}

bool btw_in_rekening(const QString& regeling) {
    return regeling.isEmpty() || regeling == BINNENLAND;
}

QString land_code(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace()) out += c.toUpper();
    return out;
}

QString land_uit_btwnummer(const QString& btwnr) {
    const QString t = land_code(btwnr);
    if (t.size() < 2 || t[0] < u'A' || t[0] > u'Z' || t[1] < u'A' || t[1] > u'Z') return QStringLiteral("NL");
    const QString prefix = t.left(2);
    return prefix == QLatin1String("EL") ? QStringLiteral("GR") : prefix;
}

bool is_eu_land(const QString& land) {
    static const QSet<QString> eu{"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES",
                                  "FI", "FR", "GR", "HR", "HU", "IE", "IT", "LT", "LU",
                                  "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    return eu.contains(land_code(land));
}

bool kor_actief(const Settings& settings, const QDate& datum) {
    const QDate vanaf = parse_iso_datum(settings.value("kor_vanaf"));
    if (!vanaf.isValid() || !datum.isValid() || datum < vanaf) return false;
    const QDate tot = parse_iso_datum(settings.value("kor_tot"));
    return !tot.isValid() || datum <= tot;
}

QString stel_regeling_voor(const QString& land, bool zakelijk, const QString& btwnr, bool kor,
                           bool met_goederen) {
    if (kor) return KOR;
    const QString code = land_code(land);
    if (code.isEmpty() || code == QLatin1String("NL")) return BINNENLAND;
    if (is_eu_land(code)) return zakelijk && !btwnr.trimmed().isEmpty() ? EU : BINNENLAND;
    if (met_goederen) return EXPORT;
    return zakelijk ? BUITEN_EU_DIENST : BINNENLAND;
}

} // namespace btw

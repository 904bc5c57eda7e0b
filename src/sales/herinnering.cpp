#include "sales/herinnering.h"

#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/settings.h"

#include <QSqlRecord>

namespace {

struct Niveau {
    QString naam;
    QString intro;
    QString verzoek;
    QString slot;
};

// Each level's fixed wording; the last level names the invoice number in its intro ("%1").
const QList<Niveau>& niveaus() {
    static const QList<Niveau> lijst{
        {"1e herinnering",
         "Wij willen u vriendelijk wijzen op de onderstaande openstaande factuur. Mogelijk heeft deze "
         "betaling "
         "uw aandacht ontgaan.",
         "Wij verzoeken u vriendelijk het openstaande bedrag binnen 14 dagen te voldoen.",
         "Bij voorbaat hartelijk dank."},
        {"2e herinnering",
         "Tot op heden hebben wij nog geen betaling ontvangen voor onderstaande factuur. Wij verzoeken u "
         "dringend dit alsnog te regelen.",
         "Wij verzoeken u het openstaande bedrag binnen 7 dagen over te maken.",
         "Mocht u vragen hebben, neem dan contact met ons op."},
        {"Aanmaning",
         "Ondanks onze eerdere herinneringen is de onderstaande factuur nog steeds onbetaald. Dit is "
         "onacceptabel en vereist uw dringend aandacht.",
         "Wij sommeren u het openstaande bedrag binnen 5 werkdagen te voldoen. Bij uitblijven van betaling "
         "zijn "
         "wij genoodzaakt verdere stappen te ondernemen.",
         "Wij gaan ervan uit dat dit niet nodig zal zijn."},
        {"Sommatie (laatste waarschuwing)",
         "Dit is onze laatste herinnering. Ondanks herhaalde verzoeken is factuur %1 nog steeds onbetaald.",
         "Bij uitblijven van betaling binnen 3 werkdagen dragen wij deze vordering over aan een "
         "incassobureau. "
         "Hierbij komen extra kosten voor uw rekening.",
         "Wij geven u hiermee een laatste mogelijkheid dit in der minne op te lossen."},
    };
    return lijst;
}

const Niveau& niveau_van(const QString& naam) {
    for (const Niveau& n : niveaus())
        if (n.naam == naam) return n;
    return niveaus().first();
}

QDate iso_datum(const QString& tekst) {
    return QDate::fromString(tekst, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

const QStringList& HERINNERING_NIVEAUS() {
    static const QStringList namen = [] {
        QStringList out;
        for (const Niveau& n : niveaus())
            out << n.naam;
        return out;
    }();
    return namen;
}

std::optional<HerinneringFactuur> load_herinnering_factuur(int factuur_id) {
    Db db = get_db();
    const auto r = db.row("SELECT f.nummer, f.datum, k.naam, k.email, k.adres, k.stad FROM facturen f "
                          "LEFT JOIN klanten k ON k.id = f.klant_id WHERE f.id = ?",
                          {factuur_id});
    if (!r) return std::nullopt;
    HerinneringFactuur f;
    f.nummer = r->value("nummer").toString();
    f.datum = r->value("datum").toString();
    f.klant_naam = r->value("naam").toString();
    f.klant_email = r->value("email").toString();
    f.bruto = get_factuur_totalen(db, {factuur_id}).value(factuur_id).bruto;
    return f;
}

QString herinnering_datum(const QString& datum) {
    const QDate d = iso_datum(datum);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : datum;
}

QString herinnering_vervaldatum(const QString& datum) {
    const QDate d = iso_datum(datum);
    return d.isValid() ? d.addDays(30).toString(QStringLiteral("dd-MM-yyyy"))
                       : QStringLiteral("(zie factuur)");
}

QString herinnering_tekst(const HerinneringFactuur& f, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings) {
    const Niveau& n = niveau_van(niveau);
    const QString bedrijf = settings.value("bedrijf_naam");
    const QString relatie = f.klant_naam.isEmpty() ? QStringLiteral("relatie") : f.klant_naam;
    const QString intro = n.intro.contains(QLatin1String("%1")) ? n.intro.arg(f.nummer) : n.intro;
    const QStringList regels{
        bedrijf,
        brief_datum.toString(QStringLiteral("dd-MM-yyyy")),
        QString(),
        f.klant_naam.isEmpty() ? QStringLiteral("Geachte relatie") : f.klant_naam,
        QString(),
        QStringLiteral("Betreft: ") + n.naam + QStringLiteral(" — factuur ") + f.nummer,
        QString(),
        QStringLiteral("Geachte ") + relatie + QLatin1Char(','),
        QString(),
        intro,
        QString(),
        QStringLiteral("Factuurgegevens:"),
        QStringLiteral("  Factuurnummer : ") + f.nummer,
        QStringLiteral("  Factuurdatum  : ") + herinnering_datum(f.datum),
        QStringLiteral("  Vervaldatum   : ") + herinnering_vervaldatum(f.datum),
        QStringLiteral("  Openstaand    : ") + fmt_eur(f.bruto),
        QString(),
        n.verzoek,
        QString(),
        QStringLiteral("Betaling kunt u overmaken op rekening ") + settings.value("bedrijf_iban") +
            QStringLiteral(" t.n.v. ") + bedrijf + QStringLiteral(", onder vermelding van factuurnummer ") +
            f.nummer + QLatin1Char('.'),
        QString(),
        n.slot,
        QString(),
        QStringLiteral("Met vriendelijke groet,"),
        QString(),
        bedrijf,
        settings.value("bedrijf_email"),
    };
    return regels.join(QLatin1Char('\n'));
}

QString herinnering_onderwerp(const HerinneringFactuur& f, const QString& niveau, const Settings& settings) {
    return niveau_van(niveau).naam + QStringLiteral(" — factuur ") + f.nummer + QStringLiteral(" — ") +
           settings.value("bedrijf_naam");
}

QString herinnering_bestandsnaam(const QString& nummer) {
    return QStringLiteral("Herinnering_") + platform::safe_file_name(nummer) + QStringLiteral(".pdf");
}

QString herinnering_bijlagenaam(const QString& nummer) {
    return QStringLiteral("herinnering_") + platform::safe_file_name(nummer) + QStringLiteral(".pdf");
}

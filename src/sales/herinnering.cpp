#include "sales/herinnering.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/settings.h"
#include "documents/epc_qr.h"
#include "sales/herinnering_store.h"
#include "sales/klant_soort.h"
#include "sales/klanten_store.h"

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

QString toon(const QDate& d) {
    return toon_datum(iso_datum(d));
}

// The costs as the letter names them, with their VAT when there is any.
QString kosten_tekst(const Incassokosten& k) {
    QString t = fmt_eur(k.totaal());
    if (k.btw > 0) t += QStringLiteral(" (inclusief ") + fmt_eur(k.btw) + QStringLiteral(" btw)");
    return t;
}

// The 14-day letter's request, in place of the level's own.
QString veertiendagen_verzoek(const HerinneringFactuur& f, const IncassoStand& s) {
    return QStringLiteral("Wij geven u de gelegenheid het openstaande bedrag van ") + fmt_eur(f.bruto) +
           QStringLiteral(" binnen 14 dagen te betalen. Deze termijn gaat in op de dag na ontvangst van deze "
                          "brief. Betaalt u niet binnen deze termijn, dan bent u buitengerechtelijke "
                          "incassokosten verschuldigd van ") +
           kosten_tekst(s.kosten) +
           QStringLiteral(
               " (artikel 6:96 BW). Die kosten brengen wij dan bij u in rekening, met de wettelijke "
               "rente over het openstaande bedrag vanaf de dag na het einde van de termijn.");
}

// Why costs and interest are owed, and how much comes to.
QString kosten_uitleg(const HerinneringFactuur& f, const IncassoStand& s, const QDate& brief_datum) {
    const QString rente = f.zakelijk ? QStringLiteral("de wettelijke handelsrente (artikel 6:119a BW)")
                                     : QStringLiteral("de wettelijke rente (artikel 6:119 BW)");
    const QString reden =
        f.zakelijk
            ? QStringLiteral("Omdat de betaaltermijn op ") + toon(herinnering_vervaldag(f.datum)) +
                  QStringLiteral(" is verstreken, bent u ")
            : QStringLiteral("De termijn van 14 dagen uit onze eerdere brief is op ") + toon(f.termijn_eind) +
                  QStringLiteral(" verstreken zonder dat wij uw betaling ontvingen. U bent daarom ");
    return reden + QStringLiteral("buitengerechtelijke incassokosten verschuldigd van ") +
           kosten_tekst(s.kosten) + QStringLiteral(" (artikel 6:96 BW) en ") + rente +
           QStringLiteral(" over het openstaande bedrag vanaf ") + toon(s.rente_vanaf) +
           QStringLiteral("; tot en met ") + toon(brief_datum) + QStringLiteral(" is dat ") +
           fmt_eur(s.rente) + QStringLiteral(". Het totaal te voldoen bedrag is daarmee ") +
           fmt_eur(s.te_voldoen) + QLatin1Char('.');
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
    const auto r =
        db.row("SELECT f.nummer, f.datum, k.naam, k.email, k.adres, k.stad, k.kvk, k.btwnr, "
               "k.zakelijk FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id WHERE f.id = ?",
               {factuur_id});
    if (!r) return std::nullopt;
    HerinneringFactuur f;
    f.nummer = r->value("nummer").toString();
    f.datum = r->value("datum").toString();
    f.klant_naam = r->value("naam").toString();
    f.klant_email = r->value("email").toString();
    f.zakelijk =
        klant_is_zakelijk(r->value("zakelijk"), r->value("kvk").toString(), r->value("btwnr").toString());
    f.bruto = get_factuur_totalen(db, {factuur_id}).value(factuur_id).bruto;
    f.termijn_eind = load_veertiendagen_termijnen().value(factuur_id);
    return f;
}

QString herinnering_datum(const QString& datum) {
    return toon_datum(datum);
}

QDate herinnering_vervaldag(const QString& datum) {
    const QDate d = parse_iso_datum(datum);
    return d.isValid() ? d.addDays(30) : QDate();
}

QString herinnering_vervaldatum(const QString& datum) {
    const QDate d = herinnering_vervaldag(datum);
    return d.isValid() ? toon(d) : QStringLiteral("(zie factuur)");
}

IncassoStand herinnering_incasso(const HerinneringFactuur& f, const QDate& peildatum,
                                 const Settings& settings, const QList<RenteTarief>& tarieven) {
    IncassoInvoer in;
    in.hoofdsom = f.bruto;
    in.vervaldatum = herinnering_vervaldag(f.datum);
    in.zakelijk = f.zakelijk;
    in.btw_over_kosten = btw_over_incassokosten(settings, peildatum);
    in.termijn_eind = f.termijn_eind;
    in.peildatum = peildatum;
    return bereken_incasso(in, tarieven);
}

IncassoStand herinnering_incasso(const HerinneringFactuur& f, const QDate& peildatum,
                                 const Settings& settings) {
    return herinnering_incasso(f, peildatum, settings, wettelijke_rente_tabel().tarieven);
}

QByteArray herinnering_qr(const HerinneringFactuur& f, const IncassoStand& stand, const Settings& settings) {
    return epc_payload(epc_overboeking(settings, stand.te_voldoen, f.nummer));
}

QString herinnering_tekst(const HerinneringFactuur& f, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings) {
    return herinnering_tekst(f, niveau, brief_datum, settings, herinnering_incasso(f, brief_datum, settings));
}

QString herinnering_tekst(const HerinneringFactuur& f, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings, const IncassoStand& stand) {
    const Niveau& n = niveau_van(niveau);
    const QString bedrijf = settings.value("bedrijf_naam");
    const QString relatie = f.klant_naam.isEmpty() ? QStringLiteral("relatie") : f.klant_naam;
    const QString intro = n.intro.contains(QLatin1String("%1")) ? n.intro.arg(f.nummer) : n.intro;
    QStringList details{
        QStringLiteral("Factuurgegevens:"),
        QStringLiteral("  Factuurnummer : ") + f.nummer,
        QStringLiteral("  Factuurdatum  : ") + herinnering_datum(f.datum),
        QStringLiteral("  Vervaldatum   : ") + herinnering_vervaldatum(f.datum),
        QStringLiteral("  Openstaand    : ") + fmt_eur(f.bruto),
    };
    QStringList verzoek{n.verzoek};
    if (stand.kosten_verschuldigd()) {
        details << QStringLiteral("  Incassokosten : ") + fmt_eur(stand.kosten.kosten);
        if (stand.kosten.btw > 0) details << QStringLiteral("  BTW kosten    : ") + fmt_eur(stand.kosten.btw);
        details << QStringLiteral("  Rente         : ") + fmt_eur(stand.rente)
                << QStringLiteral("  Te voldoen    : ") + fmt_eur(stand.te_voldoen);
        // The request names what is to be paid now, costs and interest included.
        QString gevraagd = n.verzoek;
        gevraagd.replace(QStringLiteral("het openstaande bedrag"),
                         QStringLiteral("het te voldoen bedrag van ") + fmt_eur(stand.te_voldoen));
        verzoek = QStringList{kosten_uitleg(f, stand, brief_datum), QString(), gevraagd};
    } else if (stand.fase == IncassoFase::Veertiendagenbrief) {
        verzoek = QStringList{veertiendagen_verzoek(f, stand)};
    }
    QStringList regels;
    regels << bedrijf << toon(brief_datum) << QString();
    regels << (f.klant_naam.isEmpty() ? QStringLiteral("Geachte relatie") : f.klant_naam) << QString();
    regels << QStringLiteral("Betreft: ") + n.naam + QStringLiteral(" — factuur ") + f.nummer << QString();
    regels << QStringLiteral("Geachte ") + relatie + QLatin1Char(',') << QString();
    regels << intro << QString();
    regels << details << QString() << verzoek;
    regels << QStringList{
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

#include "books/balans_report.h"

#include "assets/boekwaarde.h"
#include "assets/voorraad_waarde.h"
#include "books/winst_verlies_report.h"
#include "core/beginsaldo.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/settings.h"

#include <cmath>

BankKoppelingen bank_koppelingen(Db& db, const QString& tot) {
    BankKoppelingen b;
    QSqlQuery q = tot.isEmpty()
                      ? db.exec("SELECT bedrag, gekoppeld_id, gekoppeld_type FROM bankimport ORDER BY id")
                      : db.exec("SELECT bedrag, gekoppeld_id, gekoppeld_type FROM bankimport "
                                "WHERE datum <= ? ORDER BY id",
                                {tot});
    while (next_row(q)) {
        b.som += q.value(0).toDouble();
        ++b.regels;
        if (q.value(2).toString() == QLatin1String("factuur") && !q.value(1).isNull())
            b.facturen.insert(q.value(1).toInt());
    }
    return b;
}

Balans bereken_balans(int jaar, int maand) {
    Balans b;
    b.jaar = jaar;
    b.periode = periode_tekst(maand);
    const Settings s = load_settings();
    const QString naam = s.value("bedrijf_naam");
    b.bedrijf = naam.isEmpty() ? QStringLiteral("–") : naam;
    const auto [van, eind] = periode_grenzen(jaar, maand);

    Db db = get_db();

    const BankKoppelingen bank = bank_koppelingen(db, eind);

    const QStringList soorten{QStringLiteral("verkoop"), QStringLiteral("inkoop"),
                              QStringLiteral("inkoop_creditnota")};
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, soorten, QString(), eind);
    double ontvangen = 0, betaald_inkoop = 0;
    double btw_verkoop = 0, btw_inkoop = 0, netto_verkoop = 0, netto_inkoop = 0;
    QSqlQuery q =
        db.exec("SELECT id, datum, type, status FROM facturen "
                "WHERE datum <= ? AND type IN ('verkoop', 'inkoop', 'inkoop_creditnota') ORDER BY id",
                {eind});
    while (next_row(q)) {
        const int id = q.value(0).toInt();
        Totalen t = totalen.value(id);
        const bool verkoop = q.value(2).toString() == QLatin1String("verkoop");
        // A supplier's credit note lowers what we owe, paid back what we paid, and our purchases.
        if (q.value(2).toString() == QLatin1String("inkoop_creditnota")) t = {-t.netto, -t.btw, -t.bruto};
        const QString status = q.value(3).toString();
        if (status == QLatin1String("openstaand")) {
            (verkoop ? b.debiteuren : b.crediteuren) += t.bruto;
        } else if (status == QLatin1String("betaald") && !bank.facturen.contains(id)) {
            (verkoop ? ontvangen : betaald_inkoop) += t.bruto;
        }
        if (q.value(1).toString() >= van) {
            (verkoop ? btw_verkoop : btw_inkoop) += t.btw;
            (verkoop ? netto_verkoop : netto_inkoop) += t.netto;
        }
    }

    double kosten_tot_eind = 0, kosten_periode = 0;
    q = db.exec("SELECT datum, bedrag FROM kosten WHERE datum <= ? ORDER BY id", {eind});
    while (next_row(q)) {
        const double bedrag = q.value(1).toDouble();
        kosten_tot_eind += bedrag;
        if (q.value(0).toString() >= van) kosten_periode += bedrag;
    }
    double km = 0;
    q = db.exec("SELECT vergoeding FROM kilometers WHERE datum BETWEEN ? AND ? ORDER BY id", {van, eind});
    while (next_row(q))
        km += q.value(0).toDouble();

    b.kas = parse_beginsaldo(s.value("beginsaldo")).value_or(0.0) + ontvangen - betaald_inkoop -
            kosten_tot_eind + bank.som;
    b.btw_te_betalen = std::max(0.0, btw_verkoop - btw_inkoop);
    b.resultaat = netto_verkoop - netto_inkoop - kosten_periode - km;
    b.voorraad = totale_voorraad_waarde(db);

    const QDate vandaag = today();
    for (const QSqlRecord& r : db.rows("SELECT * FROM inventaris WHERE actief = 1 ORDER BY id"))
        b.vaste_activa += boekwaarde(r, vandaag);
    for (const QSqlRecord& r :
         db.rows("SELECT saldo_huidig, einddatum FROM leningen WHERE actief = 1 ORDER BY id")) {
        const double saldo = r.value("saldo_huidig").toDouble();
        const QDate einde = parse_iso_datum(r.value("einddatum").toString());
        if (einde.isValid() && vandaag.daysTo(einde) <= 365)
            b.kort_leningen += saldo;
        else
            b.lang_vreemd += saldo;
    }

    b.totaal_activa = b.vaste_activa + b.voorraad + b.kas + b.debiteuren;
    b.totaal_passiva = b.resultaat + b.lang_vreemd + b.kort_leningen + b.crediteuren + b.btw_te_betalen;
    b.verschil = std::abs(b.totaal_activa - b.totaal_passiva);
    // Whole cents: a difference of 0.01 that doubles carry as 0.0100000000000051 is no imbalance.
    // No figure at all (amounts past the range of a double) is no balance either.
    b.in_evenwicht = std::isfinite(b.verschil) && std::llround(b.verschil * 100) <= 1;
    return b;
}

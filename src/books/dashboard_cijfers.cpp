#include "books/dashboard_cijfers.h"

#include "books/balans_report.h"
#include "core/beginsaldo.h"
#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/settings.h"

#include <QSqlQuery>
#include <cmath>

QString kor_waarschuwing(double jaar_omzet, bool& overschreden) {
    // In whole cents, so a turnover of exactly the limit has not passed it.
    const auto centen = [](double v) { return std::llround(v * 100.0); };
    overschreden = centen(jaar_omzet) > centen(KOR_GRENS);
    if (overschreden)
        return QStringLiteral("Let op: de omzet van dit jaar (%1) is hoger dan %2, de grens van de "
                              "kleineondernemersregeling (KOR). Vanaf de levering die de grens overschrijdt "
                              "brengt u weer btw in rekening; meld de KOR af bij de Belastingdienst.")
            .arg(fmt_eur(jaar_omzet), fmt_eur(KOR_GRENS));
    if (centen(jaar_omzet) >= centen(KOR_WAARSCHUWING))
        return QStringLiteral("De omzet van dit jaar (%1) nadert de grens van %2 van de "
                              "kleineondernemersregeling (KOR).")
            .arg(fmt_eur(jaar_omzet), fmt_eur(KOR_GRENS));
    return {};
}

DashboardCijfers bereken_dashboard(int maand, const QDate& vandaag) {
    DashboardCijfers d;
    d.jaar = vandaag.year();
    d.maand = maand == 0 ? vandaag.month() : maand;
    QDate week_van, week_tot;
    if (maand == 0) {
        week_van = vandaag.addDays(1 - vandaag.dayOfWeek());
        week_tot = week_van.addDays(6);
        d.week = std::pair<double, int>{0.0, 0};
    }
    const QString te_laat_grens = vandaag.addDays(-30).toString(Qt::ISODate);

    Db db = get_db();
    const BankKoppelingen bank = bank_koppelingen(db);
    d.bank = bank.som;
    d.heeft_bankregels = bank.regels > 0;

    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(
        db, {QStringLiteral("verkoop"), QStringLiteral("inkoop"), QStringLiteral("inkoop_creditnota")}, {},
        {});
    QSqlQuery q = db.exec("SELECT f.id, f.type, f.status, f.datum, f.nummer, k.naam FROM facturen f "
                          "LEFT JOIN klanten k ON k.id = f.klant_id "
                          "WHERE f.type IN ('verkoop', 'inkoop', 'inkoop_creditnota') ORDER BY f.id");
    QList<DashboardCijfers::Recent> verkoop_recent;
    while (next_row(q)) {
        const int id = q.value(0).toInt();
        Totalen t = totalen.value(id);
        const QString status = q.value(2).toString();
        const bool betaald = status == QLatin1String("betaald") && !bank.facturen.contains(id);
        if (q.value(1).toString() == QLatin1String("inkoop_creditnota")) t = {-t.netto, -t.btw, -t.bruto};
        if (q.value(1).toString() != QLatin1String("verkoop")) {
            d.p_net += t.netto;
            d.p_vat += t.btw;
            if (betaald) d.inkoop_betaald += t.bruto;
            continue;
        }
        ++d.aantal_verkoop;
        d.s_net += t.netto;
        d.s_vat += t.btw;
        if (betaald) d.ontvangen += t.bruto;
        const QString datum_tekst = q.value(3).toString();
        const QDate datum = parse_iso_datum(datum_tekst);
        if (status == QLatin1String("openstaand") && datum.isValid() && datum_tekst <= te_laat_grens)
            ++d.te_laat;
        if (datum.isValid()) {
            if (datum.year() == d.jaar && datum.month() == d.maand) {
                d.maand_som += t.netto;
                ++d.maand_aantal;
            }
            if (d.week && datum >= week_van && datum <= week_tot) {
                d.week->first += t.netto;
                ++d.week->second;
            }
        }
        const QVariant naam = q.value(5);
        verkoop_recent.append(
            {q.value(4).toString(), naam.isNull() ? QStringLiteral("–") : naam.toString(), t.bruto, status});
    }
    for (qsizetype i = verkoop_recent.size() - 1; i >= 0 && d.recent.size() < 6; --i)
        d.recent.append(verkoop_recent[i]);

    const QString jaar_voorvoegsel = QString::number(d.jaar) + QLatin1Char('-');
    for (q = db.exec("SELECT datum, bedrag FROM kosten ORDER BY id"); next_row(q);) {
        const double bedrag = q.value(1).toDouble();
        d.kosten += bedrag;
        if (q.value(0).toString().startsWith(jaar_voorvoegsel)) d.e_jaar += bedrag;
    }

    const Settings settings = load_settings();
    d.kor = btw::kor_actief(settings, vandaag);
    if (d.kor) {
        const QString van = QStringLiteral("%1-01-01").arg(d.jaar);
        const QString tot = QStringLiteral("%1-12-31").arg(d.jaar);
        // The year's sales and credit notes in id order, as every other figure sums them.
        const QHash<int, Totalen> jaar = get_factuur_totalen_selectie(
            db, {QStringLiteral("verkoop"), QStringLiteral("creditnota")}, van, tot);
        for (q = db.exec("SELECT id, type FROM facturen WHERE type IN ('verkoop', 'creditnota') AND datum "
                         "BETWEEN ? AND ? ORDER BY id",
                         {van, tot});
             next_row(q);) {
            const double netto = jaar.value(q.value(0).toInt()).netto;
            d.kor_omzet += q.value(1).toString() == QLatin1String("creditnota") ? 0.0 - netto : netto;
        }
        d.kor_waarschuwing = kor_waarschuwing(d.kor_omzet, d.kor_overschreden);
    }

    d.winst = d.s_net - d.p_net;
    d.btw_saldo = d.s_vat - d.p_vat;
    d.beginsaldo =
        parse_beginsaldo(settings.value(QStringLiteral("beginsaldo"), QStringLiteral("0"))).value_or(0.0);
    d.banksaldo = d.beginsaldo + d.ontvangen - d.inkoop_betaald - d.kosten + d.bank;
    return d;
}

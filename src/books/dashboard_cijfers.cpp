#include "books/dashboard_cijfers.h"

#include "books/balans_report.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"

#include <QSqlQuery>

namespace {
// The date of exactly "yyyy-MM-dd", else an invalid date. Checked by hand: the dashboard looks at
// every sales invoice on each refresh, and a regular expression per row showed in its time.
QDate iso_datum(const QString& t) {
    if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return {};
    int deel[3] = {0, 0, 0};
    const int begin[3] = {0, 5, 8}, lengte[3] = {4, 2, 2};
    for (int d = 0; d < 3; ++d)
        for (int i = begin[d]; i < begin[d] + lengte[d]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') return {};
            deel[d] = deel[d] * 10 + (c - u'0');
        }
    return QDate(deel[0], deel[1], deel[2]);
}
} // namespace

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

    const QHash<int, Totalen> totalen =
        get_factuur_totalen_selectie(db, {QStringLiteral("verkoop"), QStringLiteral("inkoop")}, {}, {});
    QSqlQuery q = db.exec("SELECT f.id, f.type, f.status, f.datum, f.nummer, k.naam FROM facturen f "
                          "LEFT JOIN klanten k ON k.id = f.klant_id "
                          "WHERE f.type IN ('verkoop', 'inkoop') ORDER BY f.id");
    QList<DashboardCijfers::Recent> verkoop_recent;
    while (q.next()) {
        const int id = q.value(0).toInt();
        const Totalen t = totalen.value(id);
        const QString status = q.value(2).toString();
        const bool betaald = status == QLatin1String("betaald") && !bank.facturen.contains(id);
        if (q.value(1).toString() == QLatin1String("inkoop")) {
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
        const QDate datum = iso_datum(datum_tekst);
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
    for (q = db.exec("SELECT datum, bedrag FROM kosten ORDER BY id"); q.next();) {
        const double bedrag = q.value(1).toDouble();
        d.kosten += bedrag;
        if (q.value(0).toString().startsWith(jaar_voorvoegsel)) d.e_jaar += bedrag;
    }

    d.winst = d.s_net - d.p_net;
    d.btw_saldo = d.s_vat - d.p_vat;
    d.beginsaldo = parse_beginsaldo(load_settings().value(QStringLiteral("beginsaldo"), QStringLiteral("0")));
    d.banksaldo = d.beginsaldo + d.ontvangen - d.inkoop_betaald - d.kosten + d.bank;
    return d;
}

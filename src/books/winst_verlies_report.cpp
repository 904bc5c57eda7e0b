#include "books/winst_verlies_report.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/settings.h"

#include <QDate>
#include <algorithm>

std::pair<QString, QString> periode_grenzen(int jaar, int maand) {
    QDate van(jaar, 1, 1), tot(jaar, 12, 31);
    if (maand >= 1 && maand <= 12) {
        van = QDate(jaar, maand, 1);
        tot = QDate(jaar, maand, van.daysInMonth());
    }
    return {iso_datum(van), iso_datum(tot)};
}

double kosten_netto(double bedrag, const QString& btw_tarief) {
    double f = 0;
    if (btw_tarief == QLatin1String("21%"))
        f = 0.21;
    else if (btw_tarief == QLatin1String("9%"))
        f = 0.09;
    return bedrag / (1 + f);
}

WinstVerlies bereken_winst_verlies(int jaar, int maand, bool met_bijdragen) {
    WinstVerlies w;
    w.jaar = jaar;
    w.periode = periode_tekst(maand);
    const QString naam = load_settings().value("bedrijf_naam");
    w.bedrijf = naam.isEmpty() ? QStringLiteral("–") : naam;

    const auto [van, tot] = periode_grenzen(jaar, maand);
    Db db = get_db();
    // Only the lines of the period's invoices; summed per invoice, then the invoices in id order.
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {}, van, tot);
    QSqlQuery q =
        db.exec("SELECT id, type FROM facturen WHERE datum BETWEEN ? AND ? ORDER BY id", {van, tot});
    while (next_row(q)) {
        const double netto = totalen.value(q.value(0).toInt()).netto;
        const QString type = q.value(1).toString();
        if (type == QLatin1String("verkoop"))
            w.verkoop += netto;
        else if (type == QLatin1String("creditnota"))
            w.credit += netto;
        else if (type == QLatin1String("inkoop"))
            w.inkoop += netto;
        else if (type == QLatin1String("inkoop_creditnota")) // a supplier's credit reduces purchases
            w.inkoop -= netto;
    }
    w.omzet = w.verkoop - w.credit;
    w.bruto_marge = w.omzet - w.inkoop;

    q = db.exec("SELECT categorie, bedrag, btw_tarief, omschrijving, datum, leverancier FROM kosten "
                "WHERE datum BETWEEN ? AND ? ORDER BY id",
                {van, tot});
    while (next_row(q)) {
        const QString cat = q.value(0).toString();
        const double netto = kosten_netto(q.value(1).toDouble(), q.value(2).toString());
        if (met_bijdragen)
            w.kosten_bijdragen[cat].append(
                {q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), netto, 0.0});
        auto it = std::find_if(w.kosten_rows.begin(), w.kosten_rows.end(),
                               [&](const auto& g) { return g.first == cat; });
        if (it == w.kosten_rows.end())
            w.kosten_rows.append({cat, netto});
        else
            it->second += netto;
    }
    // Largest first; equal amounts keep the order in which their category first appeared.
    std::stable_sort(w.kosten_rows.begin(), w.kosten_rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });

    q = db.exec("SELECT vergoeding FROM kilometers WHERE datum BETWEEN ? AND ? ORDER BY id", {van, tot});
    while (next_row(q))
        w.km += q.value(0).toDouble();

    double groepen = 0;
    for (const auto& g : w.kosten_rows)
        groepen += g.second;
    w.bedrijfskosten = groepen + w.km;
    w.resultaat = w.bruto_marge - w.bedrijfskosten;
    return w;
}

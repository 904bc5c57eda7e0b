#include "books/jaar_rapporten.h"

#include "books/btw_aangifte.h"
#include "books/winst_verlies_report.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QSqlQuery>

using pdf::FlowItem;

namespace {
// "Label:" in bold, two spaces, the amount.
FlowItem bedrag_regel(const QString& label, double bedrag) {
    return FlowItem::text({{label, true}, {QStringLiteral("  ") + fmt_eur(bedrag), false}});
}

struct FactuurSom {
    double netto = 0;
    double btw = 0;
};

// Net and VAT of the year's invoices of one type, in storage order; with `regels` one table row per
// invoice (number, stored date, net).
FactuurSom factuur_som(Db& db, const QString& type, int jaar, QList<QStringList>* regels = nullptr) {
    const auto [van, tot] = jaar_grenzen(jaar);
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {type}, van, tot);
    FactuurSom s;
    for (QSqlQuery q =
             db.exec("SELECT id, nummer, datum FROM facturen WHERE type = ? AND datum BETWEEN ? AND ? "
                     "ORDER BY id",
                     {type, van, tot});
         next_row(q);) {
        const Totalen t = totalen.value(q.value(0).toInt());
        s.netto += t.netto;
        s.btw += t.btw;
        if (regels) *regels << QStringList{q.value(1).toString(), q.value(2).toString(), fmt_eur(t.netto)};
    }
    return s;
}

// The year's purchases less the suppliers' credit notes.
FactuurSom inkoop_som(Db& db, int jaar) {
    FactuurSom s = factuur_som(db, QStringLiteral("inkoop"), jaar);
    const FactuurSom credit = factuur_som(db, QStringLiteral("inkoop_creditnota"), jaar);
    s.netto -= credit.netto;
    s.btw -= credit.btw;
    return s;
}
} // namespace

std::pair<QString, QString> jaar_grenzen(int jaar) {
    return {QStringLiteral("%1-01-01").arg(jaar, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1-12-31").arg(jaar, 4, 10, QLatin1Char('0'))};
}

JaarRapport jaaroverzicht_rapport(int jaar) {
    const QString y = QString::number(jaar);
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    QList<QStringList> tabel{
        {QStringLiteral("Factuur"), QStringLiteral("Datum"), QStringLiteral("Bedrag excl. BTW")}};
    const FactuurSom verkoop = factuur_som(db, QStringLiteral("verkoop"), jaar, &tabel);
    const FactuurSom inkoop = inkoop_som(db, jaar);
    double overig = 0;
    for (QSqlQuery q = db.exec(
             "SELECT bedrag, btw_tarief FROM kosten WHERE datum BETWEEN ? AND ? ORDER BY id", {van, tot});
         next_row(q);)
        overig += q.value(0).toDouble() / (1 + btw_rate(als_tekst(q.value(1))));

    return {QStringLiteral("Jaaroverzicht ") + y,
            {FlowItem::text(QStringLiteral("Boekjaar ") + y, true), FlowItem::text(QString()),
             bedrag_regel(QStringLiteral("Omzet (excl. BTW):"), verkoop.netto),
             bedrag_regel(QStringLiteral("Inkoop (excl. BTW):"), inkoop.netto),
             bedrag_regel(QStringLiteral("Overige kosten (excl. BTW):"), overig),
             bedrag_regel(QStringLiteral("Netto winst:"), verkoop.netto - inkoop.netto - overig),
             FlowItem::text(QString()), bedrag_regel(QStringLiteral("BTW ontvangen:"), verkoop.btw),
             bedrag_regel(QStringLiteral("BTW betaald (inkoop):"), inkoop.btw),
             bedrag_regel(QStringLiteral("BTW saldo te betalen:"), verkoop.btw - inkoop.btw),
             FlowItem::text(QString()), FlowItem::rows(tabel)}};
}

JaarRapport btw_rapport(int jaar) {
    const QString y = QString::number(jaar);
    QList<QStringList> tabel{{QStringLiteral("Kwartaal"), QStringLiteral("BTW verkoop"),
                              QStringLiteral("BTW inkoop"), QStringLiteral("Te betalen")}};
    Db db = get_db();
    // Each quarter's row is that quarter's return, so the report shows what the user files.
    for (int k = 1; k <= 4; ++k) {
        const BtwAangifte a = bereken_btw_aangifte(db, btw_periode(jaar, k));
        tabel << QStringList{QStringLiteral("Q%1").arg(k), fmt_eur(a.btw_verk), fmt_eur(a.vb_b),
                             fmt_eur(a.te_betalen)};
    }
    return {QStringLiteral("BTW-rapport ") + y,
            {FlowItem::text(QStringLiteral("BTW-rapport ") + y, true), FlowItem::text(QString()),
             FlowItem::rows(tabel)}};
}

JaarRapport winst_verlies_rapport(int jaar) {
    const QString y = QString::number(jaar);
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    const double verkoop = factuur_som(db, QStringLiteral("verkoop"), jaar).netto;
    const double inkoop = inkoop_som(db, jaar).netto;
    QList<QStringList> tabel{{QStringLiteral("Categorie"), QStringLiteral("Bedrag (excl. BTW)")}};
    QList<std::pair<QString, double>> categorieen;
    for (QSqlQuery q = db.exec("SELECT categorie, bedrag, btw_tarief FROM kosten WHERE datum BETWEEN ? AND ? "
                               "ORDER BY categorie, id",
                               {van, tot});
         next_row(q);) {
        const QString categorie = als_tekst(q.value(0));
        if (categorieen.isEmpty() || categorieen.last().first != categorie)
            categorieen.append({categorie, 0.0});
        categorieen.last().second += kosten_netto(q.value(1).toDouble(), als_tekst(q.value(2)));
    }
    double overig = 0;
    for (const auto& [categorie, bedrag] : categorieen) {
        tabel << QStringList{categorie, fmt_eur(bedrag)};
        overig += bedrag;
    }
    return {QStringLiteral("Winst & Verlies ") + y,
            {FlowItem::text(QStringLiteral("OPBRENGSTEN"), true),
             FlowItem::text(QStringLiteral("Omzet verkoop: ") + fmt_eur(verkoop)), FlowItem::text(QString()),
             FlowItem::text(QStringLiteral("KOSTEN"), true),
             FlowItem::text(QStringLiteral("Inkoop: ") + fmt_eur(inkoop)), FlowItem::rows(tabel),
             FlowItem::text(QStringLiteral("Totaal overige kosten: ") + fmt_eur(overig)),
             FlowItem::text(QString()),
             FlowItem::text(QStringLiteral("NETTO WINST: ") + fmt_eur(verkoop - inkoop - overig), true)}};
}

JaarRapport kilometer_rapport(int jaar) {
    const QString y = QString::number(jaar);
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    QList<QStringList> tabel{{QStringLiteral("Datum"), QStringLiteral("Van"), QStringLiteral("Naar"),
                              QStringLiteral("Km"), QStringLiteral("Doel"), QStringLiteral("Vergoeding")}};
    double km = 0, vergoeding = 0;
    for (QSqlQuery q = db.exec("SELECT datum, van, naar, km, doel, vergoeding FROM kilometers "
                               "WHERE datum BETWEEN ? AND ? ORDER BY datum, id",
                               {van, tot});
         next_row(q);) {
        const double afstand = q.value(3).toDouble();
        const double bedrag = q.value(5).toDouble();
        km += afstand;
        vergoeding += bedrag;
        tabel << QStringList{q.value(0).toString(),    als_tekst(q.value(1)), als_tekst(q.value(2)),
                             fmt_decimaal(afstand, 1), als_tekst(q.value(4)), fmt_eur(bedrag)};
    }
    return {QStringLiteral("Kilometerregistratie ") + y,
            {FlowItem::text(QStringLiteral("Kilometerregistratie ") + y, true), FlowItem::text(QString()),
             FlowItem::rows(tabel),
             FlowItem::text(QStringLiteral("Totaal: ") + fmt_decimaal(km, 1) + QStringLiteral(" km — ") +
                                fmt_eur(vergoeding),
                            true)}};
}

JaarRapport kosten_rapport(int jaar) {
    const QString y = QString::number(jaar);
    const auto [van, tot] = jaar_grenzen(jaar);
    Db db = get_db();
    QList<QStringList> tabel{{QStringLiteral("Datum"), QStringLiteral("Categorie"),
                              QStringLiteral("Omschrijving"), QStringLiteral("Leverancier"),
                              QStringLiteral("Bedrag"), QStringLiteral("BTW")}};
    double totaal = 0;
    for (QSqlQuery q =
             db.exec("SELECT datum, categorie, omschrijving, leverancier, bedrag, btw_tarief FROM kosten "
                     "WHERE datum BETWEEN ? AND ? ORDER BY categorie, datum, id",
                     {van, tot});
         next_row(q);) {
        const double bedrag = q.value(4).toDouble();
        totaal += bedrag;
        tabel << QStringList{q.value(0).toString(), als_tekst(q.value(1)), als_tekst(q.value(2)),
                             als_tekst(q.value(3)), fmt_eur(bedrag),       als_tekst(q.value(5))};
    }
    return {QStringLiteral("Kostenrapport ") + y,
            {FlowItem::text(QStringLiteral("Kostenrapport ") + y, true), FlowItem::text(QString()),
             FlowItem::rows(tabel), FlowItem::text(QStringLiteral("Totaal: ") + fmt_eur(totaal), true)}};
}

#pragma once
#include "books/bijdrage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Db;

// A return period: one quarter (1..4) or the whole year (kwartaal 0), with its ISO date bounds.
struct BtwPeriode {
    int jaar = 0;
    int kwartaal = 0;
    QString label; // "Q1 2024" or "Heel jaar 2024"
    QString van;   // first day, "2024-01-01"
    QString tot;   // last day, "2024-03-31"
};

BtwPeriode btw_periode(int jaar, int kwartaal);
// The periods offered for the current year Y: the quarters of Y, Y-1, Y-2 and Y-3, then "Heel jaar Y".
QList<BtwPeriode> btw_periodes(int huidig_jaar);

// The figures of one turnover-tax return: sums of the documents' figures in cents (as their totals
// round them) and of the expenses' unrounded split of their typed amounts.
struct BtwAangifte {
    QString periode;
    // Turnover per rate text, in the order "21%", "9%", "0%": (base excluding VAT, VAT).
    QList<std::pair<QString, std::pair<double, double>>> omzet;
    double inkoop_g = 0; // purchase-invoice base
    double inkoop_b = 0; // purchase-invoice VAT
    double kosten_g = 0; // expense base
    double kosten_b = 0; // expense VAT
    double vb_g = 0;     // base of all input VAT
    double vb_b = 0;     // total input VAT
    double btw_verk = 0; // output VAT of the three rates
    double te_betalen = 0;

    std::pair<double, double> omzet_van(const QString& tarief) const;

    // When asked for: the documents and expenses behind each box row, in the order they were added,
    // keyed "1a", "1b", "1e" (the three rates: one entry per document of that rate), "5b_inkoop" (one
    // per purchase invoice) and "5b_kosten". Their sums are the row's figures.
    QHash<QString, QList<Bijdrage>> bijdragen;
};

// The key of the contributions behind the turnover row of a rate text.
QString btw_omzet_rubriek(const QString& tarief);

// The return of a period on an invoice-date basis: each sales invoice's lines by rate, rounded per rate
// as its totals are (lines with other rate texts left out), credit notes subtracted, purchase invoices
// and expenses as input VAT.
// With met_bijdragen the result also lists every contribution (same arithmetic, same order).
BtwAangifte bereken_btw_aangifte(Db& db, const BtwPeriode& periode, bool met_bijdragen = false);
BtwAangifte bereken_btw_aangifte(const BtwPeriode& periode, bool met_bijdragen = false); // own connection

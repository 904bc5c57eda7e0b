#pragma once
#include "books/bijdrage.h"

#include <QHash>
#include <QList>
#include <QMap>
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

// One box of the return: its turnover (excluding VAT) and its VAT.
struct BtwRubriek {
    double grondslag = 0;
    double btw = 0;
};

// The codes of the boxes of the Dutch return, in their order ("1a" … "5g").
const QStringList& btw_rubriek_codes();

// The figures of one turnover-tax return: sums of the documents' figures in cents (as their totals
// round them) and of the expenses' split of their typed amounts.
struct BtwAangifte {
    QString periode;
    // Domestic turnover ("binnenland") per rate text, in the order "21%", "9%", "0%": (base, VAT).
    QList<std::pair<QString, std::pair<double, double>>> omzet;
    double inkoop_g = 0;   // domestic purchase-invoice base
    double inkoop_b = 0;   // domestic purchase-invoice VAT
    double kosten_g = 0;   // domestic expense base
    double kosten_b = 0;   // domestic expense VAT
    double verlegd_g = 0;  // base of the reverse-charged purchases whose VAT we deduct (2a, 4a, 4b)
    double verlegd_b = 0;  // that VAT
    double vb_g = 0;       // base of all input VAT
    double vb_b = 0;       // total input VAT (5b)
    double btw_verk = 0;   // VAT owed (5a): 1a-1d, 2a, 4a, 4b
    double te_betalen = 0; // 5g: positive payable, negative refundable

    // Every box by code ("1a" … "5g"); boxes nothing went into are zero.
    QMap<QString, BtwRubriek> rubrieken;
    BtwRubriek rubriek(const QString& code) const { return rubrieken.value(code); }

    // Outside every box: services to businesses outside the EU, sales under the small-business scheme
    // (net), and the input VAT not deducted because the scheme applied on the document's date.
    double buiten_eu_dienst = 0;
    double kor_omzet = 0;
    double kor_voorbelasting = 0;

    std::pair<double, double> omzet_van(const QString& tarief) const;

    // When asked for: the documents and expenses behind each row, in the order they were added, keyed
    // by box ("1a", "1b", "1e", "2a", "3a", "3b", "4a", "4b"), "5b_inkoop" (domestic purchase
    // invoices), "5b_kosten" (domestic expenses), "5b_verlegd" (the deductible VAT of 2a, 4a and 4b),
    // "buiten_eu_dienst", "kor" and "kor_voorbelasting". Their sums are the row's figures.
    QHash<QString, QList<Bijdrage>> bijdragen;
};

// The key of the contributions behind the domestic turnover row of a rate text.
QString btw_omzet_rubriek(const QString& tarief);

// The return of a period on an invoice-date basis, by each document's VAT treatment: domestic sales by
// rate, rounded per rate as their totals are (lines with other rate texts left out); domestic reverse
// charge in 1e, exports in 3a, intra-EU supplies in 3b, net only; credit notes subtracted in the box of
// their treatment; purchases and expenses as input VAT, those reverse charged to us in 2a, 4a or 4b with
// the VAT we owe, which is deducted again in 5b unless the small-business scheme applied that day.
// With met_bijdragen the result also lists every contribution (same arithmetic, same order).
BtwAangifte bereken_btw_aangifte(Db& db, const BtwPeriode& periode, bool met_bijdragen = false);
BtwAangifte bereken_btw_aangifte(const BtwPeriode& periode, bool met_bijdragen = false); // own connection

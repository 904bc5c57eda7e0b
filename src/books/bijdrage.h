#pragma once
#include <QList>
#include <QString>

// One document line or expense that makes up a figure of a statement, with the amounts it adds to
// that figure (signed as the figure is shown: a credit note's line is negative).
struct Bijdrage {
    QString document; // invoice number, or the expense's description
    QString datum;    // as stored
    QString partij;   // customer or supplier; empty when none
    double grondslag = 0;
    double btw = 0;
};

struct BijdrageTotaal {
    double grondslag = 0;
    double btw = 0;
};

// The sums of a list of contributions in list order, the order the statement added them in.
BijdrageTotaal bijdragen_totaal(const QList<Bijdrage>& bijdragen);

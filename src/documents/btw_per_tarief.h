#pragma once
#include <QList>
#include <QString>

#include "core/money.h"

// The base and the VAT of one rate in cents, as the document's totals count them.
struct BtwTarief {
    double tarief = 0; // 0.21; a code outside the table counts at 21%
    QString label;     // "21%"
    double grondslag = 0;
    double btw = 0;
};

// One entry per rate that the lines use, in the table's order (21%, 9%, 0%): the rates of
// document_totalen, so the printed VAT per rate and the e-invoice's subtotals are the document's own.
QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels);

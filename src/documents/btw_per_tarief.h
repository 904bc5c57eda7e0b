#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

// The base and the VAT of one rate in cents, as the document's totals count them.
struct BtwTarief {
    double tarief = 0; // 0.21; a code outside the table counts at 21%
    QString label;     // "21%", or the treatment where it charges no VAT ("Btw verlegd")
    double grondslag = 0;
    double btw = 0;
};

// One entry per rate that the lines use, in the table's order (21%, 9%, 0%): the rates of
// document_totalen, so the printed VAT per rate and the e-invoice's subtotals are the document's own.
QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels);
// The same under a VAT treatment: where it charges no VAT, each rate's VAT is 0 and its label names the
// treatment instead of the rate.
QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels, const QString& regeling);

// The treatment as the totals block and the VAT column name it where no VAT is charged; empty for a
// domestic document.
QString regeling_kort(const QString& regeling, bool goed = false);

// What a sales document under this treatment must say, one sentence a line: "Btw verlegd",
// "Intracommunautaire levering" (goods) and the customer's VAT number under reverse charge and EU
// supplies; the export, out-of-scope and small-business-scheme texts. Empty for a domestic document.
QStringList btw_vermeldingen(const QString& regeling, const QList<Regel>& regels, const QString& klant_btwnr);

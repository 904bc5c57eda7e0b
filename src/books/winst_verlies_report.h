#pragma once
#include "books/bijdrage.h"
#include "core/dates.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// First and last day of a year (maand 0) or of one of its months, as ISO texts.
std::pair<QString, QString> periode_grenzen(int jaar, int maand);

// The figures of one profit-and-loss period, on the invoice date, whatever the payment status.
struct WinstVerlies {
    int jaar = 0;
    QString periode;
    QString bedrijf;
    double verkoop = 0; // sales invoices before credit notes
    double omzet = 0;   // verkoop - credit
    double credit = 0;
    double inkoop = 0;
    double bruto_marge = 0;
    QList<std::pair<QString, double>> kosten_rows; // category, net amount; largest first
    double km = 0;
    double bedrijfskosten = 0;
    double resultaat = 0;
    // When asked for: the expenses behind each category row, in the order they were added (the net
    // amount as base; no VAT column). Their sums are the rows' amounts.
    QHash<QString, QList<Bijdrage>> kosten_bijdragen;
};

// The net part of an expense amount that includes VAT: only "21%" and "9%" carry VAT here,
// any other rate (none included) counts in full.
double kosten_netto(double bedrag, const QString& btw_tarief);

// Computes the period from the database; maand 0 is the whole year.
WinstVerlies bereken_winst_verlies(int jaar, int maand, bool met_bijdragen = false);

#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// One open invoice as the outstanding and reminder lists show it.
struct OpenstaandeFactuur {
    int id = 0;
    QString nummer;
    QVariant datum; // as stored; may be null or no date at all
    QString naam; // the customer's name (sales) or the booking's own supplier text (purchases); may be empty
    QString status;
    double bruto = 0; // gross total of the lines
};

// The invoices of a type ("verkoop" or "inkoop") whose status is exactly "openstaand", oldest first
// (ties by id), with their gross totals from one query over all their lines.
QList<OpenstaandeFactuur> load_openstaande_facturen(const QString& type);

// Sum of the gross totals in list order.
double openstaand_totaal(const QList<OpenstaandeFactuur>& rijen);

#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

class QSqlRecord;

// Straight-line depreciation of a fixed asset, continuous in time. Missing values: purchase and
// residual value 0, life (or a life of 0) 5 years, purchase date 2000-01-01.

double jaarlijkse_afschrijving(const QVariant& aanschafwaarde, const QVariant& restwaarde,
                               const QVariant& afschrijving_jaren);

// Book value on the given day: never below the residual value, and never above the purchase value
// (a purchase date after that day counts as no time elapsed). A date that is not a valid ISO date
// gives the purchase value.
double boekwaarde(const QVariant& aanschafwaarde, const QVariant& restwaarde,
                  const QVariant& afschrijving_jaren, const QVariant& aanschafdatum, const QDate& peildatum);
// The same for a row of inventaris.
double boekwaarde(const QSqlRecord& inventaris, const QDate& peildatum);

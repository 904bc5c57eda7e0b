#pragma once

#include <QString>
#include <QVariant>

struct Klant;

// Whether a customer buys as a business (commercial interest, costs without a 14-day letter) or as a
// consumer: the customer's own choice (a customer from before that choice counts as a business when it has
// a KvK or VAT number).
bool klant_is_zakelijk(const Klant& klant);
// The same from a stored row: its flag, or for a row from before the flag (null) the KvK and VAT numbers.
bool klant_is_zakelijk(const QVariant& stored_flag, const QString& kvk, const QString& btwnr);

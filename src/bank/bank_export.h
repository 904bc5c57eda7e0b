#pragma once
#include "bank/bank_store.h"

#include <QList>
#include <QString>

// An amount as the export writes it: the shortest decimal that reads back as the same number, at
// least one digit after the decimal comma ("100,0", "-12,5").
QString export_bedrag(double bedrag);

// Writes the lines as a semicolon-separated UTF-8 file with a byte-order mark: date (day-month-year),
// description, amount, type, "Ja"/"Nee" for processed. Throws CsvError when it cannot.
void schrijf_bank_export(const QString& pad, const QList<BankregelRij>& regels);

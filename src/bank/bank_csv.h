#pragma once
#include "bank/bank_regel.h"

#include <QChar>
#include <QString>

// The column separator of a bank's CSV export: a tab when the first line holds one; otherwise ";"
// when the first 2048 characters hold more semicolons than commas, else ",".
QChar bank_scheidingsteken(const QString& text);

// The lines of a bank's CSV or TAB export in the layout the user chose ("ING", "Rabobank",
// "ABN AMRO", or the generic rule of "Triodos", "SNS" and "Generiek CSV").
BankInlezing lees_bank_csv(const QString& text, const QString& layout);

#pragma once
#include "bank/bank_regel.h"

#include <QString>
#include <QStringList>

// The statement layouts offered, in order: the banks' CSV exports, the generic CSV rule and the two
// standard statement files.
const QStringList& BANK_LAYOUTS();
inline const QString CAMT053 = QStringLiteral("CAMT.053 (XML)");
inline const QString MT940 = QStringLiteral("MT940");

// Reads a statement file in the chosen layout. A file that gives no line to store is an error too.
BankInlezing lees_bankbestand(const QString& pad, const QString& layout);

// The status line after an import that stored `opgeslagen` lines: the skipped records, and each
// statement passed over for its currency by its account.
QString import_status(int opgeslagen, const BankInlezing& gelezen);

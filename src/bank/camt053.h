#pragma once
#include "bank/bank_regel.h"

#include <QByteArray>

// The entries of an ISO 20022 bank-to-customer statement (camt.053, any version), or of a ZIP of
// such files, read in memory. Each statement's opening balance plus its entries must give its
// closing balance; otherwise the whole file is refused. A statement in another currency than the euro
// is passed over and named in `andere_valuta`, its entries counted as skipped. A document nested deeper
// than 100 elements, and a ZIP with any member that is not a readable statement, are refused whole.
BankInlezing lees_camt053(const QByteArray& bytes);

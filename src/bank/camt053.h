#pragma once
#include "bank/bank_regel.h"

#include <QByteArray>

// The entries of an ISO 20022 bank-to-customer statement (camt.053, any version), or of a ZIP of
// such files, read in memory. Each statement's opening balance plus its entries must give its
// closing balance; otherwise the whole file is refused.
BankInlezing lees_camt053(const QByteArray& bytes);

#pragma once
#include "bank/bank_regel.h"

#include <QString>

// The statement lines (:61:, with their :86: text) of a SWIFT MT940 statement file as the banks
// export it. Each statement's opening balance (:60F:) plus its lines must give its closing balance
// (:62F:); otherwise the whole file is refused.
BankInlezing lees_mt940(const QString& text);

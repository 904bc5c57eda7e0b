#pragma once
#include "core/ui/decimal_field.h"

// The one field for amounts and prices: two decimals, behind "€ " for money, typed and pasted by the
// rules of DecimalField.
class AmountField : public DecimalField {
    Q_OBJECT
public:
    AmountField(double minimum, double maximum, bool euro, QWidget* parent = nullptr);
};

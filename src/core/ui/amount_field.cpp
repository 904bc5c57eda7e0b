#include "core/ui/amount_field.h"

AmountField::AmountField(double minimum, double maximum, bool euro, QWidget* parent)
    : DecimalField(minimum, maximum, 2, parent) {
    if (euro) setPrefix(QStringLiteral("€ "));
}

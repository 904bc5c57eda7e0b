#pragma once
#include "core/ui/field_typing.h"

#include <QDoubleSpinBox>

// The one field for numbers with decimals: hours, kilometres, quantities, percentages, and through
// AmountField amounts. Dutch notation whatever the system's locale, typed by the rules of FieldTyping.
// Pasted text is read by its last separator ("1.250,50" and "1,250.50" are both 1250,50); a single "."
// or "," is the decimal sign. Text with more decimals than the field shows is refused rather than
// rounded, as is a minus where the field cannot be negative, so no input is ever scaled or cut without
// the user seeing it.
class DecimalField : public QDoubleSpinBox {
    Q_OBJECT
public:
    DecimalField(double minimum, double maximum, int decimals, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Reading {
        QValidator::State state;
        double value;
    };
    Reading read(const QString& text) const;

    FieldTyping typing_{FieldTyping::Kind::Decimal};
};

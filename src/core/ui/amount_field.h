#pragma once
#include <QDoubleSpinBox>

// The one field for amounts, prices and quantities: Dutch notation with two decimals, behind "€ " for
// money. Dutch users type "." from the keypad and from habit, so a "." typed while the field holds no
// "," is the decimal comma, and the keypad's decimal key always is. Pasted text is read by its last
// separator ("1.250,50" and "1,250.50" are both 1250,50); a single "." or "," is the decimal sign.
// Text with more decimals than the field shows is refused rather than rounded, so no input is ever
// scaled or cut without the user seeing it.
class AmountField : public QDoubleSpinBox {
    Q_OBJECT
public:
    AmountField(double minimum, double maximum, bool euro, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Reading {
        QValidator::State state;
        double value;
    };
    Reading read(const QString& text) const;
};

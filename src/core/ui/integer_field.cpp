#include "core/ui/integer_field.h"

#include <QLineEdit>

IntegerField::IntegerField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    setRange(minimum, maximum);
}

void IntegerField::keyPressEvent(QKeyEvent* event) {
    typing_.key(event, lineEdit(), [this](QKeyEvent* e) { QSpinBox::keyPressEvent(e); });
}

void IntegerField::focusInEvent(QFocusEvent* event) {
    typing_.forget();
    QSpinBox::focusInEvent(event);
}

void IntegerField::mousePressEvent(QMouseEvent* event) {
    typing_.forget();
    QSpinBox::mousePressEvent(event);
}

IntegerField::Reading IntegerField::read(const QString& text) const {
    QString s = text;
    if (!prefix().isEmpty() && s.startsWith(prefix())) s.remove(0, prefix().size());
    if (!suffix().isEmpty() && s.endsWith(suffix())) s.chop(suffix().size());
    s = s.trimmed();
    const Reading invalid{QValidator::Invalid, 0};
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s.remove(0, 1);
        if (negative && minimum() >= 0) return invalid;
    }
    if (s.isEmpty()) return {QValidator::Intermediate, 0};
    if (s.size() > 9) return invalid;
    for (QChar c : s)
        if (!c.isDigit()) return invalid;
    const int value = negative ? -s.toInt() : s.toInt();
    if (value > maximum() || (negative && value < minimum())) return invalid;
    if (value < minimum()) return {QValidator::Intermediate, value};
    return {QValidator::Acceptable, value};
}

QValidator::State IntegerField::validate(QString& text, int&) const {
    return read(text).state;
}

int IntegerField::valueFromText(const QString& text) const {
    return read(text).value;
}

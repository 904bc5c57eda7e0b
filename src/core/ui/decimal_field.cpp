#include "core/ui/decimal_field.h"

#include <QLineEdit>

DecimalField::DecimalField(double minimum, double maximum, int decimals, QWidget* parent)
    : QDoubleSpinBox(parent) {
    // Dutch notation whatever the system's locale.
    setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    setDecimals(decimals);
    setRange(minimum, maximum);
}

void DecimalField::keyPressEvent(QKeyEvent* event) {
    typing_.key(event, lineEdit(), [this](QKeyEvent* e) { QDoubleSpinBox::keyPressEvent(e); });
}

void DecimalField::focusInEvent(QFocusEvent* event) {
    typing_.forget();
    QDoubleSpinBox::focusInEvent(event);
}

void DecimalField::mousePressEvent(QMouseEvent* event) {
    typing_.forget();
    QDoubleSpinBox::mousePressEvent(event);
}

DecimalField::Reading DecimalField::read(const QString& text) const {
    QString s = text;
    if (!prefix().isEmpty() && s.startsWith(prefix())) s.remove(0, prefix().size());
    if (!suffix().isEmpty() && s.endsWith(suffix())) s.chop(suffix().size());
    // Pasted amounts may carry their own euro sign and spaces ("€ 1 250,50").
    s.remove(QChar(0x20AC));
    s.removeIf([](QChar c) { return c.isSpace(); });

    const Reading invalid{QValidator::Invalid, 0};
    const Reading partial{QValidator::Intermediate, 0};
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s.remove(0, 1);
        if (negative && minimum() >= 0) return invalid;
    }
    for (QChar c : s)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',')) return invalid;
    if (s.isEmpty()) return partial;

    // The decimal sign is the last separator when both kinds occur, or a separator that occurs once;
    // a separator that occurs more than once groups thousands.
    const qsizetype dots = s.count(QLatin1Char('.'));
    const qsizetype commas = s.count(QLatin1Char(','));
    QChar decimal, group;
    if (dots && commas) {
        decimal = s.lastIndexOf(QLatin1Char('.')) > s.lastIndexOf(QLatin1Char(',')) ? QLatin1Char('.')
                                                                                    : QLatin1Char(',');
        group = decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        if (s.count(decimal) > 1) return invalid;
    } else if (dots + commas == 1) {
        decimal = dots ? QLatin1Char('.') : QLatin1Char(',');
    } else if (dots + commas > 1) {
        group = dots ? QLatin1Char('.') : QLatin1Char(',');
    }
    const qsizetype at = decimal.isNull() ? -1 : s.indexOf(decimal);
    QString whole = at < 0 ? s : s.left(at);
    const QString fraction = at < 0 ? QString() : s.mid(at + 1);
    if (!group.isNull()) {
        const QStringList parts = whole.split(group);
        if (parts.first().isEmpty() || parts.first().size() > 3) return invalid;
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (parts.at(i).size() != 3) return invalid;
        whole = parts.join(QString());
    }
    if (fraction.size() > decimals()) return invalid;
    if (whole.isEmpty() && fraction.isEmpty()) return partial;

    QString digits = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) digits += QLatin1Char('.') + fraction;
    const double magnitude = digits.toDouble(); // C notation, whatever the locale
    const double value = negative ? -magnitude : magnitude;
    if (value > maximum() || (negative && value < minimum())) return invalid;
    if (value < minimum()) return {QValidator::Intermediate, value};
    return {QValidator::Acceptable, value};
}

QValidator::State DecimalField::validate(QString& text, int&) const {
    return read(text).state;
}

double DecimalField::valueFromText(const QString& text) const {
    return read(text).value;
}

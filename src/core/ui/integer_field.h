#pragma once
#include "core/ui/field_typing.h"

#include <QSpinBox>

// The one field for whole numbers (years, counts): digits only, typed by the rules of FieldTyping, so a
// decimal sign ends what is typed rather than gluing the fraction to the whole number. A minus where the
// field cannot be negative, and a number past its maximum, are refused.
class IntegerField : public QSpinBox {
    Q_OBJECT
public:
    IntegerField(int minimum, int maximum, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Reading {
        QValidator::State state;
        int value;
    };
    Reading read(const QString& text) const;

    FieldTyping typing_{FieldTyping::Kind::Whole};
};

#pragma once
#include <QDateEdit>

// The one date field of the dialogs: dd-MM-yyyy with the calendar pop-up. A typed "-", "/", "." or ","
// moves to the next section, but never past one: when the digit before it already filled its section
// and moved on, the separator has nothing left to do. So "15-02-2026", "1/2/2026" and "01.02.2026" all
// give the date that was typed. A day that the month shown while typing lacks (31 while it shows June)
// is kept once the typed month has it.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(const QDate& date, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void forget_typing();
    void restore_typed_day();

    bool moved_on_ = false; // the last key was a digit that completed its section
    QString day_digits_;    // digits typed into the day section
    int typed_day_ = 0;     // a typed day that Qt lowered to fit the month shown at that moment
};

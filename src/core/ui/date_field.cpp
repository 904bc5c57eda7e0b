#include "core/ui/date_field.h"

#include <QKeyEvent>
#include <utility>

DateField::DateField(const QDate& date, QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setDate(date);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.size() == 1 && QStringLiteral("-/.,").contains(typed)) {
        if (std::exchange(moved_on_, false)) {
            event->accept();
            return;
        }
        // Qt moves on only for the separator of the display format.
        QKeyEvent dash(event->type(), Qt::Key_Minus, event->modifiers(), QStringLiteral("-"));
        QDateEdit::keyPressEvent(&dash);
        event->setAccepted(dash.isAccepted());
        restore_typed_day();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) restore_typed_day();

    const bool digit = typed.size() == 1 && typed.front().isDigit();
    const bool in_day = currentSection() == DaySection;
    if (!digit)
        day_digits_.clear();
    else if (in_day)
        day_digits_ = (day_digits_.size() >= 2 ? QString() : day_digits_) + typed;
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    moved_on_ = digit && currentSectionIndex() != before;
    if (!moved_on_) return;
    if (in_day) {
        // Qt lowers a day the month shown lacks (31 while it shows June) to that month's last day.
        const int day = std::exchange(day_digits_, QString()).toInt();
        typed_day_ = day > date().day() ? day : 0;
    } else {
        restore_typed_day();
    }
}

void DateField::restore_typed_day() {
    if (!typed_day_ || currentSection() == DaySection || typed_day_ > date().daysInMonth()) return;
    const Section section = currentSection();
    setDate(QDate(date().year(), date().month(), std::exchange(typed_day_, 0)));
    setSelectedSection(section);
}

void DateField::forget_typing() {
    moved_on_ = false;
    day_digits_.clear();
    typed_day_ = 0;
}

void DateField::focusInEvent(QFocusEvent* event) {
    forget_typing();
    QDateEdit::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    restore_typed_day();
    QDateEdit::focusOutEvent(event);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    forget_typing();
    QDateEdit::mousePressEvent(event);
}

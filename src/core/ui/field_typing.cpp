#include "core/ui/field_typing.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {
bool modifier_only(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}
} // namespace

void FieldTyping::key(QKeyEvent* event, QLineEdit* edit, const std::function<void(QKeyEvent*)>& pass_on) {
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.front().isPrint()) {
        // Backspace, Delete, the arrows, Return: the user edits otherwise.
        if (!modifier_only(event->key())) stopped_ = false;
        pass_on(event);
        return;
    }
    const bool digit = typed.front().isDigit();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool separator = typed == QLatin1String(".") || typed == QLatin1String(",");
    if (stopped_ && (digit || separator)) {
        event->accept();
        return;
    }
    if (separator && kind_ == Kind::Whole) {
        // What follows is a fraction that the field cannot hold.
        stopped_ = true;
        event->accept();
        return;
    }

    const QString before = edit->text();
    const QString left =
        before.left(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    const bool sign = (typed == QLatin1String("-") || typed == QLatin1String("+")) &&
                      std::none_of(left.begin(), left.end(), [](QChar c) { return c.isDigit(); });
    const QString selected = edit->selectedText();
    QString rest = before;
    if (edit->hasSelectedText()) rest.remove(edit->selectionStart(), selected.size());
    QString landed = typed;
    if (separator && (keypad || !rest.contains(QLatin1Char(',')))) {
        // The comma that the typed key would replace does not count.
        landed = QStringLiteral(",");
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier, landed,
                        event->isAutoRepeat(), ushort(event->count()));
        pass_on(&comma);
        event->setAccepted(comma.isAccepted());
    } else {
        pass_on(event);
    }
    // A second decimal sign, or a minus the field cannot hold in front of the number, adds nothing;
    // any other refused key ends the number.
    const bool refused = edit->text() == before && selected != landed;
    if (refused && !separator && !sign) stopped_ = true;
}

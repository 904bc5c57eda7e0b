#include "core/ui/bezig_wachten.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
// Gives the editor, its focus and the cursor back however the work ends.
struct Bezig {
    QPointer<QWidget> editor;
    QPointer<QWidget> focus = QApplication::focusWidget();
    bool was_disabled;

    explicit Bezig(QWidget* e) : editor(e), was_disabled(e && e->testAttribute(Qt::WA_Disabled)) {
        if (editor) editor->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Bezig() {
        QApplication::restoreOverrideCursor();
        if (editor && !was_disabled) editor->setEnabled(true);
        if (focus) focus->setFocus();
    }
    Bezig(const Bezig&) = delete;
    Bezig& operator=(const Bezig&) = delete;
};
} // namespace

void bezig_wachten(QWidget* editor, const std::function<void()>& werk) {
    Bezig bezig(editor);
    werk();
    QCoreApplication::processEvents(); // clicks and keys of the wait land on the disabled editor
}

#pragma once
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/prompts.h"

#include <QDialog>
#include <QList>
#include <QPushButton>
#include <utility>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;

// The 1 px line (object name "divider") between a header and what follows it.
QFrame* make_divider();

// A dialog's bold heading in LOOK_INK, `px` pixels high.
QLabel* dialog_heading(const QString& text, int px);

// A line edit with a placeholder; a positive `height` fixes its height.
QLineEdit* line_edit(const QString& placeholder, int height = 0);

// One row of label-and-field pairs (spacing 8): each label `label_width` wide, the fields stretching
// equally. Added to `into`.
void add_form_row(QBoxLayout* into, int label_width, const QList<std::pair<QString, QWidget*>>& pairs);

// The right-aligned "Annuleren" (rejects) and "Opslaan" (btn_primary, default) at the end of a dialog.
struct DialogButtons {
    QPushButton* annuleren;
    QPushButton* opslaan;
};
DialogButtons add_dialog_buttons(QDialog* dialog, QBoxLayout* into);

template <class D> DialogButtons add_dialog_buttons(D* dialog, QBoxLayout* into, void (D::*save)()) {
    const DialogButtons b = add_dialog_buttons(static_cast<QDialog*>(dialog), into);
    QObject::connect(b.opslaan, &QPushButton::clicked, dialog, save);
    return b;
}

// Runs a dialog's write; a database error shows "Fout" with its Dutch meaning and leaves the dialog open
// with what the user typed. True when the write went through.
template <class F> bool save_or_fout(QWidget* parent, F&& write) {
    try {
        std::forward<F>(write)();
    } catch (const DbError& e) {
        prompts::critical(parent, QStringLiteral("Fout"), db_foutmelding(e));
        return false;
    }
    return true;
}

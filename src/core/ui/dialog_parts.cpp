#include "core/ui/dialog_parts.h"
#include "core/look.h"
#include "core/ui/style.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

QFrame* make_divider() {
    // No frame shape: a styled HLine frame draws its own dark line inside the 1 px background.
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

QLabel* dialog_heading(const QString& text, int px) {
    auto* heading = new QLabel(text);
    stijlrol(heading, "kop");
    lettergrootte(heading, px);
    return heading;
}

QLineEdit* line_edit(const QString& placeholder, int height) {
    auto* e = new QLineEdit;
    e->setPlaceholderText(placeholder);
    if (height > 0) e->setFixedHeight(height);
    return e;
}

void add_form_row(QBoxLayout* into, int label_width, const QList<std::pair<QString, QWidget*>>& pairs) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& [text, field] : pairs) {
        auto* label = new QLabel(text);
        label->setFixedWidth(label_width);
        row->addWidget(label);
        row->addWidget(field, 1);
    }
    into->addLayout(row);
}

DialogButtons add_dialog_buttons(QDialog* dialog, QBoxLayout* into) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    DialogButtons b{new QPushButton(QStringLiteral("Annuleren")), new QPushButton(QStringLiteral("Opslaan"))};
    b.opslaan->setObjectName(QStringLiteral("btn_primary"));
    b.opslaan->setDefault(true);
    row->addWidget(b.annuleren);
    row->addWidget(b.opslaan);
    into->addLayout(row);
    QObject::connect(b.annuleren, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

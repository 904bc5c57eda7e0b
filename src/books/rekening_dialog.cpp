#include "books/rekening_dialog.h"

#include "app/style.h"
#include "books/rekeningen_store.h"
#include "core/db.h"
#include "core/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RekeningDialog::RekeningDialog(QWidget* parent, std::optional<int> rekening_id)
    : QDialog(parent), rekening_id_(rekening_id) {
    setWindowTitle(rekening_id ? QStringLiteral("Rekening bewerken") : QStringLiteral("Nieuwe rekening"));
    setMinimumWidth(400);
    setModal(true);
    _build();
    if (rekening_id_) _load();
}

void RekeningDialog::_build() {
    setStyleSheet(STYLE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("Grootboekrekening"));
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #1a1d26;"));
    layout->addWidget(heading);

    auto row = [&](const QString& text, QWidget* field) {
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        auto* label = new QLabel(text);
        label->setFixedWidth(100);
        h->addWidget(label);
        h->addWidget(field, 1);
        layout->addLayout(h);
    };
    inp_code = new QLineEdit;
    inp_code->setFixedHeight(28);
    inp_code->setPlaceholderText(QStringLiteral("bijv. 4100"));
    inp_naam = new QLineEdit;
    inp_naam->setFixedHeight(28);
    inp_naam->setPlaceholderText(QStringLiteral("bijv. IT kosten"));
    cmb_type = new QComboBox;
    cmb_type->setFixedHeight(28);
    cmb_type->addItems(REKENING_TYPES());
    row(QStringLiteral("Code:"), inp_code);
    row(QStringLiteral("Naam:"), inp_naam);
    row(QStringLiteral("Type:"), cmb_type);
    chk_actief = new QCheckBox(QStringLiteral("Actief"));
    chk_actief->setChecked(true);
    layout->addWidget(chk_actief);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"));
    auto* save = new QPushButton(QStringLiteral("Opslaan"));
    save->setObjectName(QStringLiteral("btn_primary"));
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &RekeningDialog::_save);
}

void RekeningDialog::_load() {
    const std::optional<Rekening> r = load_rekening(*rekening_id_);
    if (!r) return;
    inp_code->setText(r->code);
    inp_naam->setText(r->naam);
    cmb_type->setCurrentIndex(std::max(0, cmb_type->findText(r->type)));
    chk_actief->setChecked(r->actief);
}

void RekeningDialog::_save() {
    Rekening r;
    r.code = inp_code->text().trimmed();
    r.naam = inp_naam->text().trimmed();
    if (r.code.isEmpty() || r.naam.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Code en naam zijn verplicht."));
        return;
    }
    r.type = cmb_type->currentText();
    r.actief = chk_actief->isChecked();
    try {
        saved_id_ = save_rekening(r, rekening_id_);
    } catch (const DbError& e) {
        prompts::critical(this, QStringLiteral("Fout"), e.text());
        return;
    }
    accept();
}

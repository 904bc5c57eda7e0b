#include "books/ui/rekening_dialog.h"

#include "core/rekeningen_store.h"
#include "core/ui/dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    layout->addWidget(dialog_heading(QStringLiteral("Grootboekrekening"), 14));

    inp_code = line_edit(QStringLiteral("bijv. 4100"), 28);
    inp_naam = line_edit(QStringLiteral("bijv. IT kosten"), 28);
    cmb_type = new QComboBox;
    cmb_type->setFixedHeight(28);
    cmb_type->addItems(REKENING_TYPES());
    add_form_row(layout, 100, {{QStringLiteral("Code:"), inp_code}});
    add_form_row(layout, 100, {{QStringLiteral("Naam:"), inp_naam}});
    add_form_row(layout, 100, {{QStringLiteral("Type:"), cmb_type}});
    inp_rgs = line_edit(QStringLiteral("bijv. WBedAutBra"), 28);
    add_form_row(layout, 100, {{QStringLiteral("RGS-code:"), inp_rgs}});
    chk_actief = new QCheckBox(QStringLiteral("Actief"));
    chk_actief->setChecked(true);
    layout->addWidget(chk_actief);

    layout->addWidget(make_divider());
    add_dialog_buttons(this, layout, &RekeningDialog::_save);
}

void RekeningDialog::_load() {
    const std::optional<Rekening> r = load_rekening(*rekening_id_);
    if (!r) return;
    inp_code->setText(r->code);
    inp_naam->setText(r->naam);
    cmb_type->setCurrentIndex(std::max(0, cmb_type->findText(r->type)));
    chk_actief->setChecked(r->actief);
    inp_rgs->setText(r->rgs_code);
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
    r.rgs_code = inp_rgs->text().trimmed();
    if (save_or_fout(this, [&] { saved_id_ = save_rekening(r, rekening_id_); })) accept();
}

#include "sales/ui/uren_dialog.h"
#include "core/ui/style.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "sales/facturen_store.h"
#include "sales/ui/document_velden.h"
#include "sales/uren_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

UrenDialog::UrenDialog(QWidget* parent, std::optional<int> uren_id) : QDialog(parent), id_(uren_id) {
    setWindowTitle(id_ ? QStringLiteral("Uren bewerken") : QStringLiteral("Uren registreren"));
    setMinimumWidth(460);
    _build();
    if (id_) _load();
}

void UrenDialog::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(10);
    outer->addWidget(dialog_heading(QStringLiteral("Urenregistratie"), 14));

    datum = new DateField(today());

    klant = new QComboBox;
    _fill_klanten();

    project = line_edit(QStringLiteral("bijv. Website redesign"));
    omschrijving = line_edit(QStringLiteral("Omschrijving werkzaamheden"));

    uren = new DecimalField(0, 24, 2);
    uren->setSingleStep(0.25);
    uren->setSuffix(QStringLiteral(" uur"));
    uren->setValue(1);

    tarief = new AmountField(0, 9999, true);
    tarief->setValue(95);

    btw = new QComboBox;
    btw->addItems(btw_codes());

    const QList<std::pair<QString, QWidget*>> rows{
        {"Datum:", datum},      {"Klant:", klant},
        {"Project:", project},  {"Omschrijving:", omschrijving},
        {"Aantal uren:", uren}, {"Uurtarief:", tarief},
        {"BTW:", btw},
    };
    for (const auto& row : rows)
        add_form_row(outer, 120, {row});

    factureerbaar = new QCheckBox(QStringLiteral("Factureerbaar"));
    factureerbaar->setChecked(true);
    outer->addWidget(factureerbaar);

    lbl_totaal = new QLabel;
    lbl_totaal->setStyleSheet(QStringLiteral("font-weight: bold; color: " LOOK_GREEN_600 ";"));
    lettergrootte(lbl_totaal, 13);
    outer->addWidget(lbl_totaal);
    _update_totaal();

    connect(uren, &QDoubleSpinBox::valueChanged, this, &UrenDialog::_update_totaal);
    connect(tarief, &QDoubleSpinBox::valueChanged, this, &UrenDialog::_update_totaal);

    const DialogButtons buttons = add_dialog_buttons(this, outer, &UrenDialog::_save);
    btn_annuleren = buttons.annuleren;
    btn_opslaan = buttons.opslaan;
}

void UrenDialog::_fill_klanten() {
    vul_klanten_combo(klant, QStringLiteral("-- Geen klant --"));
}

void UrenDialog::_update_totaal() {
    lbl_totaal->setText(QStringLiteral("Totaal excl. BTW: ") + fmt_eur(uren->value() * tarief->value()));
}

void UrenDialog::_load() {
    const std::optional<UrenInvoer> u = load_uren(*id_);
    if (!u) return;
    if (const QDate d = parse_iso_datum(u->datum); d.isValid()) datum->setDate(d);
    const int k = u->klant_id.isNull() ? -1 : klant->findData(u->klant_id.toInt());
    klant->setCurrentIndex(k >= 0 ? k : 0);
    project->setText(u->project);
    omschrijving->setText(u->omschrijving);
    uren->setValue(u->uren);
    tarief->setValue(u->tarief);
    btw->setCurrentText(u->btw_tarief);
    factureerbaar->setChecked(u->factureerbaar);
}

void UrenDialog::_save() {
    UrenInvoer u;
    u.datum = datum->date().toString(QStringLiteral("yyyy-MM-dd"));
    u.klant_id = klant->currentData();
    u.project = project->text().trimmed();
    u.omschrijving = omschrijving->text().trimmed();
    u.uren = uren->value();
    u.tarief = tarief->value();
    u.btw_tarief = btw->currentText();
    u.factureerbaar = factureerbaar->isChecked();
    if (save_or_fout(this, [&] { save_uren(u, id_); })) accept();
}

#include "sales/ui/product_dialog.h"

#include "core/btw_regeling.h"
#include "core/money.h"
#include "core/ui/amount_field.h"
#include "core/ui/dialog_parts.h"
#include "sales/producten_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

ProductDialog::ProductDialog(QWidget* parent, std::optional<int> product_id)
    : QDialog(parent), product_id_(product_id) {
    setWindowTitle(product_id ? QStringLiteral("Product bewerken") : QStringLiteral("Nieuw product"));
    setMinimumWidth(420);
    setModal(true);
    _build();
    if (product_id_) _load();
}

void ProductDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);

    layout->addWidget(dialog_heading(QStringLiteral("Product / Dienst"), 18));

    inp_naam = line_edit(QStringLiteral("Naam product of dienst"));
    inp_categorie = line_edit(QStringLiteral("Diensten / Kantoor"));
    inp_eenheid = line_edit(QStringLiteral("stuk / uur / maand"));
    inp_prijs = new AmountField(0, 999999, true);
    inp_prijs->setValue(0);
    cmb_btw = new QComboBox;
    cmb_btw->addItems(btw_codes());
    cmb_btw->setCurrentText(QStringLiteral("21%"));
    // Goods and services fall under different VAT rules abroad (intra-EU supply, export).
    cmb_soort = new QComboBox;
    cmb_soort->addItem(QStringLiteral("Dienst"), btw::DIENST);
    cmb_soort->addItem(QStringLiteral("Goed (levering van goederen)"), btw::GOED);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(new QLabel(QStringLiteral("Naam")), 0, 0, 1, 2);
    grid->addWidget(inp_naam, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Categorie")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Eenheid")), 2, 1);
    grid->addWidget(inp_categorie, 3, 0);
    grid->addWidget(inp_eenheid, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Prijs (excl. BTW)")), 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("BTW tarief")), 4, 1);
    grid->addWidget(inp_prijs, 5, 0);
    grid->addWidget(cmb_btw, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Soort")), 6, 0, 1, 2);
    grid->addWidget(cmb_soort, 7, 0, 1, 2);
    layout->addLayout(grid);

    add_dialog_buttons(this, layout, &ProductDialog::_save);
}

void ProductDialog::_load() {
    const std::optional<Product> p = load_product(*product_id_);
    if (!p) return;
    inp_naam->setText(p->naam);
    inp_categorie->setText(p->categorie);
    inp_eenheid->setText(p->eenheid);
    inp_prijs->setValue(p->prijs);
    const int at = cmb_btw->findText(p->btw_tarief);
    cmb_btw->setCurrentIndex(at >= 0 ? at : cmb_btw->findText(QStringLiteral("21%")));
    cmb_soort->setCurrentIndex(std::max(0, cmb_soort->findData(p->soort)));
}

void ProductDialog::_save() {
    Product p;
    p.naam = inp_naam->text();
    p.categorie = inp_categorie->text();
    p.eenheid = inp_eenheid->text();
    p.prijs = inp_prijs->value();
    p.btw_tarief = cmb_btw->currentText();
    p.soort = cmb_soort->currentData().toString();
    if (save_or_fout(this, [&] { saved_id_ = save_product(p, product_id_); })) accept();
}

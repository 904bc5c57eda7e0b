#include "purchases/ui/leverancier_dialog.h"

#include "core/btw_regeling.h"
#include "core/look.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/land_combo.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ui/vies_check_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LeverancierDialog::LeverancierDialog(QWidget* parent, std::optional<int> leverancier_id)
    : QDialog(parent), leverancier_id_(leverancier_id) {
    setWindowTitle(leverancier_id ? QStringLiteral("Leverancier bewerken")
                                  : QStringLiteral("Nieuwe leverancier"));
    setMinimumWidth(480);
    setModal(true);
    _build();
    if (leverancier_id_) _load();
}

void LeverancierDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    layout->addWidget(dialog_heading(QStringLiteral("Leveranciergegevens"), 14));

    auto field = [](const QString& placeholder) { return line_edit(placeholder, 28); };

    inp_naam = field(QStringLiteral("Verplicht"));
    inp_naam->setStyleSheet(
        QStringLiteral("font-weight: bold; color: " LOOK_INK "; background: " LOOK_WHITE ";"));
    inp_email = field(QStringLiteral("info@leverancier.nl"));
    inp_telefoon = field({});
    inp_kvk = field(QStringLiteral("KvK-nummer"));
    inp_btwnr = field(QStringLiteral("NL123456789B01"));
    inp_adres = field(QStringLiteral("Straat + huisnummer"));
    inp_postcode = field(QStringLiteral("1234 AB"));
    inp_stad = field({});
    inp_iban = field(QStringLiteral("NL00 BANK 0000 0000 00"));

    QPushButton* vies = make_vies_button();
    QWidget* btw_box = vies_field_row(inp_btwnr, vies);
    connect(vies, &QPushButton::clicked, this, &LeverancierDialog::_check_vies);

    cmb_termijn = new QComboBox;
    cmb_termijn->setFixedHeight(28);
    cmb_termijn->addItems(BETALINGSTERMIJNEN());
    cmb_termijn->setStyleSheet(QStringLiteral(
        "QComboBox { color: " LOOK_INK "; background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
        "; border-radius: 4px; "
        "padding: 2px 6px; } QComboBox QAbstractItemView { color: " LOOK_INK "; background: " LOOK_WHITE "; "
        "selection-background-color: " LOOK_BLUE_TINT "; }"));

    constexpr int label_width = 110;
    add_form_row(layout, label_width, {{QStringLiteral("Bedrijfsnaam *:"), inp_naam}});
    add_form_row(layout, label_width,
                 {{QStringLiteral("E-mail:"), inp_email}, {QStringLiteral("Telefoon:"), inp_telefoon}});
    add_form_row(layout, label_width,
                 {{QStringLiteral("KvK:"), inp_kvk}, {QStringLiteral("BTW-nummer:"), btw_box}});
    add_form_row(layout, label_width,
                 {{QStringLiteral("Adres:"), inp_adres}, {QStringLiteral("Postcode:"), inp_postcode}});
    add_form_row(layout, label_width,
                 {{QStringLiteral("Stad:"), inp_stad}, {QStringLiteral("IBAN:"), inp_iban}});
    // The country decides how a purchase's VAT is treated (from the EU, from outside it).
    cmb_land = new LandCombo;
    cmb_land->setFixedHeight(28);
    connect(inp_btwnr, &QLineEdit::editingFinished, this, [this] {
        const QString land = btw::land_uit_btwnummer(inp_btwnr->text());
        if (cmb_land->code() == QLatin1String("NL") && land != QLatin1String("NL") && btw::is_eu_land(land))
            cmb_land->set_code(land);
    });
    add_form_row(layout, label_width,
                 {{QStringLiteral("Betalingstermijn:"), cmb_termijn}, {QStringLiteral("Land:"), cmb_land}});

    layout->addWidget(make_divider());
    add_dialog_buttons(this, layout, &LeverancierDialog::_save);
}

void LeverancierDialog::_load() {
    const std::optional<Leverancier> l = load_leverancier(*leverancier_id_);
    if (!l) return;
    inp_naam->setText(l->naam);
    inp_email->setText(l->email);
    inp_telefoon->setText(l->telefoon);
    inp_kvk->setText(l->kvk);
    inp_btwnr->setText(l->btwnr);
    inp_adres->setText(l->adres);
    inp_postcode->setText(l->postcode);
    inp_stad->setText(l->stad);
    inp_iban->setText(l->iban);
    cmb_land->set_code(l->land);
    const int at = cmb_termijn->findText(l->betalingstermijn);
    if (at >= 0) cmb_termijn->setCurrentIndex(at);
}

void LeverancierDialog::_check_vies() {
    check_vies_into(this, {inp_btwnr, inp_naam, inp_adres, inp_postcode, inp_stad});
}

void LeverancierDialog::_save() {
    Leverancier l;
    l.naam = inp_naam->text().trimmed();
    if (l.naam.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Bedrijfsnaam is verplicht."));
        return;
    }
    l.email = inp_email->text().trimmed();
    l.telefoon = inp_telefoon->text().trimmed();
    l.kvk = inp_kvk->text().trimmed();
    l.btwnr = inp_btwnr->text().trimmed();
    l.adres = inp_adres->text().trimmed();
    l.postcode = inp_postcode->text().trimmed();
    l.stad = inp_stad->text().trimmed();
    l.iban = inp_iban->text().trimmed();
    l.betalingstermijn = cmb_termijn->currentText();
    l.land = cmb_land->code();
    if (l.land.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"),
                         QStringLiteral("Kies een land of typ de landcode van twee letters (zoals BE)."));
        return;
    }
    if (save_or_fout(this, [&] { saved_id_ = save_leverancier(l, leverancier_id_); })) accept();
}

#include "sales/ui/klant_dialog.h"

#include "core/btw_regeling.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/land_combo.h"
#include "core/ui/prompts.h"
#include "purchases/ui/vies_check_fields.h"
#include "sales/klanten_store.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KlantDialog::KlantDialog(QWidget* parent, std::optional<int> klant_id)
    : QDialog(parent), klant_id_(klant_id) {
    setWindowTitle(klant_id ? QStringLiteral("Klant bewerken") : QStringLiteral("Nieuwe klant"));
    setMinimumWidth(500);
    setModal(true);
    _build();
    if (klant_id_) _load();
}

void KlantDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);

    layout->addWidget(dialog_heading(QStringLiteral("Klantgegevens"), 18));

    inp_naam = line_edit(QStringLiteral("Bedrijfsnaam"));
    inp_email = line_edit(QStringLiteral("info@bedrijf.nl"));
    inp_telefoon = line_edit(QStringLiteral("020-1234567"));
    inp_btwnr = line_edit(QStringLiteral("NL123456789B01"));
    inp_kvk = line_edit(QStringLiteral("12345678"));
    inp_adres = line_edit(QStringLiteral("Straat 1"));
    inp_postcode = line_edit(QStringLiteral("1234 AB"));
    inp_stad = line_edit(QStringLiteral("Amsterdam"));

    // Each label sits on the line above its field; only the VAT number has its label beside it, in a
    // third and fourth column on the line of the e-mail and phone labels.
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(new QLabel(QStringLiteral("Bedrijfsnaam")), 0, 0, 1, 2);
    grid->addWidget(inp_naam, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("E-mail")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Telefoon")), 2, 1);
    auto* btw_label = new QLabel(QStringLiteral("BTW-nummer"));
    btw_label->setFixedWidth(90);
    grid->addWidget(btw_label, 2, 2);
    grid->addWidget(inp_email, 3, 0);
    grid->addWidget(inp_telefoon, 3, 1);
    QPushButton* vies = make_vies_button();
    grid->addWidget(vies_field_row(inp_btwnr, vies), 2, 3);
    connect(vies, &QPushButton::clicked, this, &KlantDialog::_check_vies);
    grid->addWidget(new QLabel(QStringLiteral("KvK-nummer")), 4, 0);
    grid->addWidget(inp_kvk, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Adres")), 6, 0);
    grid->addWidget(new QLabel(QStringLiteral("Postcode")), 6, 1);
    grid->addWidget(inp_adres, 7, 0);
    grid->addWidget(inp_postcode, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stad")), 8, 0, 1, 2);
    grid->addWidget(inp_stad, 9, 0, 1, 2);
    // Country and kind decide the VAT treatment an invoice gets proposed, and the collection rules.
    cmb_land = new LandCombo;
    chk_zakelijk = new QCheckBox(QStringLiteral("Zakelijke klant (geen consument)"));
    chk_zakelijk->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Land")), 10, 0);
    grid->addWidget(cmb_land, 11, 0);
    grid->addWidget(chk_zakelijk, 11, 1);
    lbl_vies = new QLabel;
    lbl_vies->setTextFormat(Qt::PlainText);
    lbl_vies->setWordWrap(true);
    grid->addWidget(lbl_vies, 12, 0, 1, 4);
    // A VAT number of another EU country names the customer's country.
    connect(inp_btwnr, &QLineEdit::editingFinished, this, [this] {
        const QString land = btw::land_uit_btwnummer(inp_btwnr->text());
        if (cmb_land->code() == QLatin1String("NL") && land != QLatin1String("NL") && btw::is_eu_land(land))
            cmb_land->set_code(land);
        show_vies();
    });
    layout->addLayout(grid);
    show_vies();

    add_dialog_buttons(this, layout, &KlantDialog::_save);
}

void KlantDialog::_load() {
    const std::optional<Klant> k = load_klant(*klant_id_);
    if (!k) return;
    inp_naam->setText(k->naam);
    inp_email->setText(k->email);
    inp_telefoon->setText(k->telefoon);
    inp_kvk->setText(k->kvk);
    inp_btwnr->setText(k->btwnr);
    inp_adres->setText(k->adres);
    inp_postcode->setText(k->postcode);
    inp_stad->setText(k->stad);
    cmb_land->set_code(k->land);
    chk_zakelijk->setChecked(k->zakelijk);
    vies_btwnr_ = k->btwnr.trimmed();
    vies_datum_ = k->vies_datum;
    vies_resultaat_ = k->vies_resultaat;
    vies_kenmerk_ = k->vies_kenmerk;
    show_vies();
}

void KlantDialog::show_vies() {
    const bool geldt = !vies_datum_.isEmpty() && vies_btwnr_ == inp_btwnr->text().trimmed();
    if (inp_btwnr->text().trimmed().isEmpty())
        lbl_vies->setText(QString());
    else if (!geldt)
        lbl_vies->setText(QStringLiteral("VIES: dit BTW-nummer is nog niet gecontroleerd."));
    else
        lbl_vies->setText(QStringLiteral("VIES: %1 op %2%3")
                              .arg(vies_resultaat_, toon_datum(vies_datum_),
                                   vies_kenmerk_.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" (kenmerk %1)").arg(vies_kenmerk_)));
}

void KlantDialog::_check_vies() {
    const std::optional<ViesResult> r =
        check_vies_into(this, {inp_btwnr, inp_naam, inp_adres, inp_postcode, inp_stad});
    // Only an answer of the service counts as a check; a failure to reach it does not.
    if (r && r->beantwoord) {
        vies_btwnr_ = inp_btwnr->text().trimmed();
        vies_datum_ = iso_datum(today());
        vies_resultaat_ = r->ok ? QStringLiteral("geldig") : QStringLiteral("ongeldig");
        vies_kenmerk_ = r->kenmerk;
    }
    show_vies();
}

void KlantDialog::_save() {
    Klant k;
    k.naam = inp_naam->text();
    k.email = inp_email->text();
    k.telefoon = inp_telefoon->text();
    k.kvk = inp_kvk->text();
    k.btwnr = inp_btwnr->text();
    k.adres = inp_adres->text();
    k.postcode = inp_postcode->text();
    k.stad = inp_stad->text();
    k.land = cmb_land->code();
    if (k.land.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"),
                         QStringLiteral("Kies een land of typ de landcode van twee letters (zoals BE)."));
        return;
    }
    k.zakelijk = chk_zakelijk->isChecked();
    if (!vies_datum_.isEmpty() && vies_btwnr_ == k.btwnr.trimmed()) {
        k.vies_datum = vies_datum_;
        k.vies_resultaat = vies_resultaat_;
        k.vies_kenmerk = vies_kenmerk_;
    }
    if (save_or_fout(this, [&] { saved_id_ = save_klant(k, klant_id_); })) accept();
}

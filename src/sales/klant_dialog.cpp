#include "sales/klant_dialog.h"

#include "app/style.h"
#include "core/db.h"
#include "core/prompts.h"
#include "purchases/vies_gui.h"
#include "sales/klanten_store.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
    setStyleSheet(STYLE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);

    auto* heading = new QLabel(QStringLiteral("Klantgegevens"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1a1d26;"));
    layout->addWidget(heading);

    auto field = [](const QString& placeholder) {
        auto* e = new QLineEdit;
        e->setPlaceholderText(placeholder);
        return e;
    };
    inp_naam = field(QStringLiteral("Bedrijfsnaam"));
    inp_email = field(QStringLiteral("info@bedrijf.nl"));
    inp_telefoon = field(QStringLiteral("020-1234567"));
    inp_btwnr = field(QStringLiteral("NL123456789B01"));
    inp_kvk = field(QStringLiteral("12345678"));
    inp_adres = field(QStringLiteral("Straat 1"));
    inp_postcode = field(QStringLiteral("1234 AB"));
    inp_stad = field(QStringLiteral("Amsterdam"));

    // Each label sits on the line above its field.
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(new QLabel(QStringLiteral("Bedrijfsnaam")), 0, 0, 1, 2);
    grid->addWidget(inp_naam, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("E-mail")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Telefoon")), 2, 1);
    auto* btw_label = new QLabel(QStringLiteral("BTW-nummer"));
    btw_label->setFixedWidth(90);
    grid->addWidget(btw_label, 2, 2, 1, 2);
    grid->addWidget(inp_email, 3, 0);
    grid->addWidget(inp_telefoon, 3, 1);
    auto* btw_box = new QWidget;
    auto* btw_row = new QHBoxLayout(btw_box);
    btw_row->setContentsMargins(0, 0, 0, 0);
    btw_row->setSpacing(6);
    btw_row->addWidget(inp_btwnr, 1);
    QPushButton* vies = make_vies_button();
    btw_row->addWidget(vies);
    grid->addWidget(btw_box, 3, 2, 1, 2);
    connect(vies, &QPushButton::clicked, this, &KlantDialog::_check_vies);
    grid->addWidget(new QLabel(QStringLiteral("KvK-nummer")), 4, 0);
    grid->addWidget(inp_kvk, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Adres")), 6, 0);
    grid->addWidget(new QLabel(QStringLiteral("Postcode")), 6, 1);
    grid->addWidget(inp_adres, 7, 0);
    grid->addWidget(inp_postcode, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stad")), 8, 0, 1, 2);
    grid->addWidget(inp_stad, 9, 0, 1, 2);
    layout->addLayout(grid);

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
    connect(save, &QPushButton::clicked, this, &KlantDialog::_save);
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
}

void KlantDialog::_check_vies() {
    check_vies_into(this, {inp_btwnr, inp_naam, inp_adres, inp_postcode, inp_stad});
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
    try {
        saved_id_ = save_klant(k, klant_id_);
    } catch (const DbError& e) {
        prompts::critical(this, QStringLiteral("Fout"), e.text());
        return;
    }
    accept();
}

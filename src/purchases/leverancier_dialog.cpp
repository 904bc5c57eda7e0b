#include "purchases/leverancier_dialog.h"

#include "app/style.h"
#include "core/db.h"
#include "core/prompts.h"
#include "purchases/leveranciers_store.h"
#include "purchases/vies_gui.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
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
    setStyleSheet(STYLE);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    auto* heading = new QLabel(QStringLiteral("Leveranciergegevens"));
    heading->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #1a1d26;"));
    layout->addWidget(heading);

    auto field = [](const QString& placeholder) {
        auto* e = new QLineEdit;
        e->setFixedHeight(28);
        e->setPlaceholderText(placeholder);
        return e;
    };
    auto label = [](const QString& text) {
        auto* l = new QLabel(text);
        l->setFixedWidth(110);
        return l;
    };
    auto row = [&](const QString& left, QWidget* left_field, const QString& right = {},
                   QWidget* right_field = nullptr) {
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        h->addWidget(label(left));
        h->addWidget(left_field, 1);
        if (right_field) {
            h->addWidget(label(right));
            h->addWidget(right_field, 1);
        }
        layout->addLayout(h);
    };

    inp_naam = field(QStringLiteral("Verplicht"));
    inp_naam->setStyleSheet(QStringLiteral("font-weight: bold; color: #1a1d26; background: white;"));
    inp_email = field(QStringLiteral("info@leverancier.nl"));
    inp_telefoon = field({});
    inp_kvk = field(QStringLiteral("KvK-nummer"));
    inp_btwnr = field(QStringLiteral("NL123456789B01"));
    inp_adres = field(QStringLiteral("Straat + huisnummer"));
    inp_postcode = field(QStringLiteral("1234 AB"));
    inp_stad = field({});
    inp_iban = field(QStringLiteral("NL00 BANK 0000 0000 00"));

    auto* btw_box = new QWidget;
    auto* btw_row = new QHBoxLayout(btw_box);
    btw_row->setContentsMargins(0, 0, 0, 0);
    btw_row->setSpacing(6);
    btw_row->addWidget(inp_btwnr, 1);
    QPushButton* vies = make_vies_button();
    btw_row->addWidget(vies);
    connect(vies, &QPushButton::clicked, this, &LeverancierDialog::_check_vies);

    cmb_termijn = new QComboBox;
    cmb_termijn->setFixedHeight(28);
    cmb_termijn->addItems(BETALINGSTERMIJNEN());
    cmb_termijn->setStyleSheet(QStringLiteral(
        "QComboBox { color: #1a1d26; background: white; border: 1px solid #dde0e8; border-radius: 4px; "
        "padding: 2px 6px; } QComboBox QAbstractItemView { color: #1a1d26; background: white; "
        "selection-background-color: #eef3ff; }"));

    row(QStringLiteral("Bedrijfsnaam *:"), inp_naam);
    row(QStringLiteral("E-mail:"), inp_email, QStringLiteral("Telefoon:"), inp_telefoon);
    row(QStringLiteral("KvK:"), inp_kvk, QStringLiteral("BTW-nummer:"), btw_box);
    row(QStringLiteral("Adres:"), inp_adres, QStringLiteral("Postcode:"), inp_postcode);
    row(QStringLiteral("Stad:"), inp_stad, QStringLiteral("IBAN:"), inp_iban);
    row(QStringLiteral("Betalingstermijn:"), cmb_termijn);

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
    connect(save, &QPushButton::clicked, this, &LeverancierDialog::_save);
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
    try {
        saved_id_ = save_leverancier(l, leverancier_id_);
    } catch (const DbError& e) {
        prompts::critical(this, QStringLiteral("Fout"), e.text());
        return;
    }
    accept();
}

#include "sales/ui/creditnota_dialog.h"

#include "core/ui/correctie_vraag.h"
#include "core/wijzigingslog.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/look.h"
#include "core/numbering.h"
#include "core/ui/date_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "sales/creditnotas_store.h"
#include "sales/facturen_store.h"
#include "sales/ui/document_regels.h"
#include "sales/ui/document_velden.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CreditnotaDialog::CreditnotaDialog(QWidget* parent, std::optional<int> id)
    : QDialog(parent), creditnota_id(id) {
    setWindowTitle(id ? QStringLiteral("Creditnota bewerken") : QStringLiteral("Nieuwe creditnota"));
    setMinimumSize(700, 560);
    _build();
    if (id) {
        _load_cn();
    } else {
        _init_nummer();
        _add_regel();
    }
}

void CreditnotaDialog::_build() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);
    lay->addWidget(dialog_heading(QStringLiteral("Creditnota"), 14));

    inp_nummer = line_edit(QStringLiteral("CN-2026-001"), 28);
    datum_edit = document_datum_veld(today());
    datum_edit->setFixedHeight(28);
    klant_combo = new QComboBox;
    klant_combo->setFixedHeight(28);
    _fill_klanten();
    inp_ref = line_edit(QStringLiteral("Ref. originele factuur"), 28);
    inp_reden = line_edit(QStringLiteral("Reden creditnota"), 28);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const auto paar = [grid](int rij, int kolom, const QString& label, QWidget* veld) {
        grid->addWidget(new QLabel(label), rij, kolom);
        grid->addWidget(veld, rij, kolom + 1);
    };
    paar(0, 0, QStringLiteral("Nummer:"), inp_nummer);
    paar(0, 2, QStringLiteral("Datum:"), datum_edit);
    paar(1, 0, QStringLiteral("Klant:"), klant_combo);
    paar(1, 2, QStringLiteral("Ref. factuur:"), inp_ref);
    paar(2, 0, QStringLiteral("Reden:"), inp_reden);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    lay->addLayout(grid);

    regels_ =
        new DocumentRegels(this, lay, QStringLiteral(LOOK_RED_600), QStringLiteral("Totaal: ") + fmt_eur(0));
    tabel = regels_->tabel;
    btn_regel = regels_->btn_regel;
    lbl_totaal = regels_->lbl_totaal;

    const DialogButtons knoppen = add_dialog_buttons(this, lay, &CreditnotaDialog::_save);
    btn_annuleren = knoppen.annuleren;
    btn_opslaan = knoppen.opslaan;
}

void CreditnotaDialog::_fill_klanten() {
    vul_klanten_combo(klant_combo);
}

void CreditnotaDialog::_init_nummer() {
    Db db = get_db();
    inp_nummer->setText(genereer_factuurnummer(db, QStringLiteral("creditnota")));
}

void CreditnotaDialog::_add_regel(const QString& omschrijving, double aantal, double prijs,
                                  const QString& btw) {
    regels_->add_regel({omschrijving, aantal, prijs, btw});
}

void CreditnotaDialog::_update_totaal() {
    regels_->update_totaal();
}

void CreditnotaDialog::_load_cn() {
    const std::optional<FactuurRecord> cn = load_factuur(*creditnota_id);
    if (!cn) return;
    inp_nummer->setText(cn->nummer);
    zet_datum(datum_edit, cn->datum);
    const CreditnotaNotities n = split_creditnota_notities(cn->notities);
    inp_ref->setText(n.referentie);
    inp_reden->setText(n.reden);
    kies_klant(klant_combo, cn->klant_id);
    regels_->laad_regels(cn->regels);
}

void CreditnotaDialog::_save() {
    FactuurRecord cn;
    cn.id = creditnota_id;
    cn.nummer = inp_nummer->text().trimmed();
    if (cn.nummer.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Nummer verplicht."));
        return;
    }
    cn.type = QStringLiteral("creditnota");
    cn.datum = datum_edit->date().toString(Qt::ISODate);
    cn.klant_id = gekozen_klant(klant_combo);
    cn.notities = creditnota_notities(inp_ref->text(), inp_reden->text());
    cn.regels = regels_->regels();
    // In a filed VAT period only as a confirmed correction.
    if (!correctie_bevestigen_document(this, creditnota_id, cn.datum)) return;
    const wijzigingslog::CorrectieBevestigd correctie;
    if (save_or_fout(this, [&] { save_creditnota(cn); })) accept();
}

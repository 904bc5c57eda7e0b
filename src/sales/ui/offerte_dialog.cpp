#include "sales/ui/offerte_dialog.h"

#include "core/clock.h"
#include "core/look.h"
#include "core/ui/date_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/regels_table.h"
#include "sales/offertes_store.h"
#include "sales/ui/document_regels.h"
#include "sales/ui/document_velden.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

OfferteDialog::OfferteDialog(QWidget* parent, std::optional<int> id) : QDialog(parent), offerte_id(id) {
    setWindowTitle(id ? QStringLiteral("Offerte bewerken") : QStringLiteral("Nieuwe offerte"));
    setMinimumSize(700, 560);
    _build();
    if (id) {
        _load();
    } else {
        _init_nummer();
        _add_regel();
    }
}

void OfferteDialog::_build() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(12);

    inp_nummer = new QLineEdit;
    datum_edit = document_datum_veld(today());
    // The validity is a date of its own: it does not follow later changes of the quote date.
    geldig_edit = document_datum_veld(today().addDays(30));
    klant_combo = new QComboBox;
    _fill_klanten();
    status_combo = new QComboBox;
    status_combo->addItems(OFFERTE_STATUSSEN());
    inp_notities = line_edit(QStringLiteral("Notities"));

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const auto paar = [grid](int rij, int kolom, const QString& label, QWidget* veld) {
        grid->addWidget(new QLabel(label), rij, kolom);
        grid->addWidget(veld, rij, kolom + 1);
    };
    paar(0, 0, QStringLiteral("Nummer:"), inp_nummer);
    paar(0, 2, QStringLiteral("Datum:"), datum_edit);
    paar(1, 0, QStringLiteral("Geldig tot:"), geldig_edit);
    paar(1, 2, QStringLiteral("Klant:"), klant_combo);
    paar(2, 0, QStringLiteral("Status:"), status_combo);
    paar(2, 2, QStringLiteral("Notities:"), inp_notities);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    lay->addLayout(grid);

    regels_ = new DocumentRegels(this, lay, QStringLiteral(LOOK_INK),
                                 QStringLiteral("Totaal incl. BTW: ") + fmt_eur(0));
    tabel = regels_->tabel;
    btn_regel = regels_->btn_regel;
    lbl_totaal = regels_->lbl_totaal;

    const DialogButtons knoppen = add_dialog_buttons(this, lay, &OfferteDialog::_save);
    btn_annuleren = knoppen.annuleren;
    btn_opslaan = knoppen.opslaan;
}

void OfferteDialog::_fill_klanten() {
    vul_klanten_combo(klant_combo);
}

void OfferteDialog::_init_nummer() {
    inp_nummer->setText(volgend_offertenummer());
}

void OfferteDialog::_add_regel(const QString& omschrijving, double aantal, double prijs, const QString& btw) {
    regels_->add_regel({omschrijving, aantal, prijs, btw});
}

void OfferteDialog::_update_totaal() {
    regels_->update_totaal();
}

void OfferteDialog::_load() {
    const std::optional<OfferteRecord> o = load_offerte(*offerte_id);
    if (!o) return;
    inp_nummer->setText(o->nummer);
    zet_datum(datum_edit, o->datum);
    zet_datum(geldig_edit, o->geldig_tot);
    kies_klant(klant_combo, o->klant_id);
    status_combo->setCurrentIndex(int(std::max<qsizetype>(0, OFFERTE_STATUSSEN().indexOf(o->status))));
    inp_notities->setText(o->notities);
    regels_->laad_regels(o->regels);
}

void OfferteDialog::_save() {
    OfferteRecord o;
    o.id = offerte_id;
    o.nummer = inp_nummer->text().trimmed();
    if (o.nummer.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Voer een nummer in."));
        return;
    }
    o.datum = datum_edit->date().toString(Qt::ISODate);
    o.geldig_tot = geldig_edit->date().toString(Qt::ISODate);
    o.klant_id = gekozen_klant(klant_combo);
    o.status = status_combo->currentText();
    o.notities = inp_notities->text().trimmed();
    o.regels = regels_->regels();
    if (save_or_fout(this, [&] { save_offerte(o); })) accept();
}

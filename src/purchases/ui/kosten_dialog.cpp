#include "purchases/ui/kosten_dialog.h"

#include "core/btw_regeling.h"
#include "core/ui/correctie_vraag.h"
#include "core/wijzigingslog.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/rekening_combo.h"
#include "purchases/kosten_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

KostenDialog::KostenDialog(QWidget* parent, std::optional<int> kosten_id) : QDialog(parent), id_(kosten_id) {
    setWindowTitle(id_ ? QStringLiteral("Kosten bewerken") : QStringLiteral("Nieuwe kosten"));
    setMinimumWidth(440);
    _build();
    if (id_) _load();
}

void KostenDialog::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(12);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);

    datum = new DateField(today());

    categorie = new QComboBox;
    categorie->addItems(KOSTEN_CATS());

    omschrijving = line_edit(QStringLiteral("Omschrijving"));
    leverancier = line_edit(QStringLiteral("Leverancier / winkel"));

    rekening = rekening_combo(QStringLiteral("kosten"));

    bedrag = new AmountField(0, 999999, true);

    btw = new QComboBox;
    btw->addItems({"21%", "9%", "0%"});

    regeling = new QComboBox;
    for (const btw::Keuze& k : btw::inkoop_regelingen())
        regeling->addItem(k.label, k.code);

    betaalwijze = new QComboBox;
    for (const auto& [shown, stored] : BETAALWIJZEN())
        betaalwijze->addItem(shown, stored);

    const QList<std::pair<QString, QWidget*>> rows{
        {"Datum:", datum},
        {"Categorie:", categorie},
        {"Omschrijving:", omschrijving},
        {"Leverancier:", leverancier},
        {"Grootboekrekening:", rekening},
        {"Bedrag (incl. BTW):", bedrag},
        {"BTW tarief:", btw},
        {"Btw-regeling:", regeling},
        {"Betaalwijze:", betaalwijze},
    };
    int r = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(field, r, 1);
        ++r;
    }
    aftrekbaar = new QCheckBox(QStringLiteral("Fiscaal aftrekbaar"));
    aftrekbaar->setChecked(true);
    grid->addWidget(aftrekbaar, r, 1);
    outer->addLayout(grid);

    const DialogButtons buttons = add_dialog_buttons(this, outer, &KostenDialog::_save);
    btn_annuleren = buttons.annuleren;
    btn_opslaan = buttons.opslaan;
}

void KostenDialog::_load() {
    const std::optional<Kosten> k = load_kosten(*id_);
    if (!k) return;

    const QDate d = parse_iso_datum(k->datum.toString());
    if (d.isValid()) datum->setDate(d);

    const int cat = categorie->findText(k->categorie.toString(), Qt::MatchExactly);
    categorie->setCurrentIndex(cat >= 0 ? cat : 0);

    omschrijving->setText(k->omschrijving.isNull() ? QString() : k->omschrijving.toString());
    leverancier->setText(k->leverancier.isNull() ? QString() : k->leverancier.toString());

    if (!k->grootboek_id.isNull()) set_rekening_combo(rekening, k->grootboek_id);

    bedrag->setValue(k->bedrag.isNull() ? 0.0 : k->bedrag.toDouble());

    const QString tarief = k->btw_tarief.isNull() ? QStringLiteral("21%") : k->btw_tarief.toString();
    const int t = btw->findText(tarief, Qt::MatchExactly);
    btw->setCurrentIndex(t >= 0 ? t : 0);

    const int b = k->betaalwijze.isNull() ? -1 : betaalwijze->findData(k->betaalwijze.toString().toLower());
    betaalwijze->setCurrentIndex(b >= 0 ? b : 0);

    aftrekbaar->setChecked(k->aftrekbaar.toInt() != 0);
    const int g = regeling->findData(k->btw_regeling);
    regeling->setCurrentIndex(g >= 0 ? g : 0);
}

void KostenDialog::_save() {
    Kosten k;
    k.id = id_.value_or(0);
    k.datum = iso_datum(datum->date());
    k.categorie = categorie->currentText();
    k.omschrijving = omschrijving->text().trimmed();
    k.leverancier = leverancier->text().trimmed();
    k.bedrag = bedrag->value();
    k.btw_tarief = btw->currentText();
    k.betaalwijze = betaalwijze->currentText().toLower();
    k.aftrekbaar = aftrekbaar->isChecked() ? 1 : 0;
    k.grootboek_id = rekening->currentData();
    k.btw_regeling = regeling->currentData().toString();

    if (bedrag->value() <= 0) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Voer een bedrag in."));
        return;
    }
    // In a filed VAT period only as a confirmed correction.
    if (!correctie_bevestigen_kosten(this, id_, k.datum.toString())) return;
    const wijzigingslog::CorrectieBevestigd correctie;
    if (save_or_fout(this, [&] { save_kosten(k); })) accept();
}

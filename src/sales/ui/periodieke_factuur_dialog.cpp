#include "sales/ui/periodieke_factuur_dialog.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "sales/facturen_store.h"
#include "sales/periodieke_facturen_store.h"
#include "sales/ui/document_velden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The entry with this text, or the first one when the list lacks it.
void kies_tekst(QComboBox* combo, const QString& text) {
    const int at = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(at >= 0 ? at : 0);
}
} // namespace

PeriodiekeFactuurDialog::PeriodiekeFactuurDialog(QWidget* parent, std::optional<int> pid)
    : QDialog(parent), id_(pid) {
    setWindowTitle(QStringLiteral("Periodieke factuur"));
    setMinimumWidth(500);
    _build();
    if (id_) _load();
}

void PeriodiekeFactuurDialog::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(10);
    outer->addWidget(dialog_heading(QStringLiteral("Terugkerende factuur"), 14));

    naam = line_edit(QStringLiteral("bijv. Maandelijkse hosting"), 28);

    klant = new QComboBox;
    vul_klanten_combo(klant);

    interval = new QComboBox;
    interval->addItems(PERIODIEK_INTERVALLEN());

    volgende_datum = new DateField(today().addMonths(1));

    omschrijving = line_edit(QStringLiteral("Omschrijving op factuur"), 28);

    prijs = new AmountField(0, 999999, true);

    btw = new QComboBox;
    btw->addItems(btw_codes());

    for (QWidget* w : std::initializer_list<QWidget*>{klant, interval, volgende_datum, prijs, btw})
        w->setFixedHeight(28);

    const QList<std::pair<QString, QWidget*>> rows{
        {"Naam:", naam},
        {"Klant:", klant},
        {"Interval:", interval},
        {"Volgende datum:", volgende_datum},
        {"Omschrijving:", omschrijving},
        {"Prijs (excl. BTW):", prijs},
        {"BTW:", btw},
    };
    for (const auto& row : rows)
        add_form_row(outer, 130, {row});

    actief = new QCheckBox(QStringLiteral("Actief (aanmaken bij vervaldatum)"));
    actief->setChecked(true);
    outer->addWidget(actief);

    const DialogButtons buttons = add_dialog_buttons(this, outer, &PeriodiekeFactuurDialog::_save);
    btn_annuleren = buttons.annuleren;
    btn_opslaan = buttons.opslaan;
}

void PeriodiekeFactuurDialog::_load() {
    const std::optional<Sjabloon> s = load_sjabloon(*id_);
    if (!s) return;
    naam->setText(s->naam);
    const int k = s->klant_id.isNull() ? -1 : klant->findData(s->klant_id.toInt());
    klant->setCurrentIndex(k >= 0 ? k : 0);
    kies_tekst(interval, s->interval.isNull() ? QStringLiteral("Maandelijks") : s->interval.toString());
    if (const QDate d = parse_iso_datum(s->volgende_datum.toString()); d.isValid())
        volgende_datum->setDate(d);
    omschrijving->setText(s->omschrijving.toString());
    prijs->setValue(s->prijs.toDouble());
    kies_tekst(btw, s->btw_tarief.isNull() ? QStringLiteral("21%") : s->btw_tarief.toString());
    actief->setChecked(s->actief);
}

void PeriodiekeFactuurDialog::_save() {
    Sjabloon s;
    s.naam = naam->text().trimmed();
    if (s.naam.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Naam verplicht."));
        return;
    }
    s.klant_id = klant->currentData();
    s.interval = interval->currentText();
    s.volgende_datum = volgende_datum->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.omschrijving = omschrijving->text().trimmed();
    s.prijs = prijs->value();
    s.btw_tarief = btw->currentText();
    s.actief = actief->isChecked();
    if (save_or_fout(this, [&] { save_sjabloon(s, id_); })) accept();
}

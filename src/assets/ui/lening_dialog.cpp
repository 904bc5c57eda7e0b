#include "assets/ui/lening_dialog.h"

#include "assets/leningen_store.h"
#include "core/clock.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
void zet_datum(QDateEdit* veld, const QVariant& opgeslagen) {
    const QDate d = QDate::fromString(opgeslagen.toString(), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) veld->setDate(d);
}

QString iso(const QDateEdit* veld) {
    return veld->date().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

LeningDialog::LeningDialog(QWidget* parent, std::optional<int> lening_id) : QDialog(parent), id_(lening_id) {
    setWindowTitle(id_ ? QStringLiteral("Lening bewerken") : QStringLiteral("Nieuwe lening / hypotheek"));
    setMinimumWidth(440);
    _build();
    if (id_) _load();
}

void LeningDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(dialog_heading(QStringLiteral("Lening / Hypotheek"), 14));

    naam = line_edit(QStringLiteral("bijv. Hypotheek kantoor"));
    type = new QComboBox;
    type->addItems(LENING_TYPES());
    verstrekker = line_edit(QStringLiteral("Bank of verstrekker"));
    startdatum = new DateField(today());
    einddatum = new DateField(today().addYears(10));
    hoofdsom = new AmountField(0, 99999999, true);
    saldo = new AmountField(0, 99999999, true);
    rente = new DecimalField(0, 100, 3);
    rente->setSuffix(QStringLiteral(" %"));
    maandlast = new AmountField(0, 99999, true);
    omschrijving = line_edit({});
    const QList<std::pair<QString, QWidget*>> rijen{
        {"Naam *:", naam},
        {"Type:", type},
        {"Verstrekker:", verstrekker},
        {"Startdatum:", startdatum},
        {"Einddatum:", einddatum},
        {"Hoofdsom:", hoofdsom},
        {"Huidig saldo:", saldo},
        {"Rente:", rente},
        {"Maandlast:", maandlast},
        {"Omschrijving:", omschrijving},
    };
    for (const auto& [label, veld] : rijen) {
        veld->setFixedHeight(28);
        add_form_row(layout, 140, {{label, veld}});
    }
    actief = new QCheckBox(QStringLiteral("Actief"));
    actief->setChecked(true);
    layout->addWidget(actief);
    layout->addWidget(make_divider());
    add_dialog_buttons(this, layout, &LeningDialog::_save);
}

void LeningDialog::_load() {
    const std::optional<Lening> l = load_lening(*id_);
    if (!l) return;
    naam->setText(l->naam.toString());
    // A loan without a type reads as a plain loan; an unknown type leaves the first choice.
    const QString t = l->type.isNull() ? QStringLiteral("lening") : l->type.toString();
    type->setCurrentIndex(std::max(0, type->findText(t, Qt::MatchExactly)));
    verstrekker->setText(l->verstrekker.toString());
    zet_datum(startdatum, l->startdatum);
    zet_datum(einddatum, l->einddatum);
    hoofdsom->setValue(l->hoofdsom.toDouble());
    saldo->setValue(l->saldo_huidig.toDouble());
    rente->setValue(l->rente_pct.toDouble());
    maandlast->setValue(l->maandlast.toDouble());
    omschrijving->setText(l->omschrijving.toString());
    actief->setChecked(l->actief.toInt() != 0);
}

void LeningDialog::_save() {
    Lening l;
    l.id = id_.value_or(0);
    l.naam = bind_text(naam->text().trimmed());
    if (l.naam.toString().isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Naam is verplicht."));
        return;
    }
    l.type = type->currentText();
    l.verstrekker = bind_text(verstrekker->text().trimmed());
    l.startdatum = iso(startdatum);
    l.einddatum = iso(einddatum);
    l.hoofdsom = hoofdsom->value();
    l.rente_pct = rente->value();
    l.maandlast = maandlast->value();
    l.saldo_huidig = saldo->value();
    l.omschrijving = bind_text(omschrijving->text().trimmed());
    l.actief = actief->isChecked() ? 1 : 0;
    if (save_or_fout(this, [&] { save_lening(l); })) accept();
}

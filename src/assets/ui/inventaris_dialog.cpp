#include "assets/ui/inventaris_dialog.h"

#include "assets/inventaris_store.h"
#include "core/clock.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

InventarisDialog::InventarisDialog(QWidget* parent, std::optional<int> actief_id)
    : QDialog(parent), id_(actief_id) {
    setWindowTitle(id_ ? QStringLiteral("Actief bewerken") : QStringLiteral("Nieuw actief"));
    setMinimumWidth(440);
    _build();
    if (id_) _load();
}

void InventarisDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(dialog_heading(QStringLiteral("Inventarisitem"), 14));

    naam = line_edit(QStringLiteral("Verplicht"));
    categorie = new QComboBox;
    categorie->addItems(INVENTARIS_CATS());
    aanschafdatum = new DateField(today());
    aanschafwaarde = new AmountField(0, 9999999, true);
    afschrijving_jaren = new IntegerField(1, 50);
    afschrijving_jaren->setValue(5);
    restwaarde = new AmountField(0, 9999999, true);
    serienummer = line_edit({});
    locatie = line_edit(QStringLiteral("Bijv. kantoor A"));
    omschrijving = line_edit({});
    const QList<std::pair<QString, QWidget*>> rijen{
        {"Naam *:", naam},
        {"Categorie:", categorie},
        {"Aanschafdatum:", aanschafdatum},
        {"Aanschafwaarde:", aanschafwaarde},
        {"Afschrijving (jr):", afschrijving_jaren},
        {"Restwaarde:", restwaarde},
        {"Serienummer:", serienummer},
        {"Locatie:", locatie},
        {"Omschrijving:", omschrijving},
    };
    for (const auto& [label, veld] : rijen) {
        veld->setFixedHeight(28);
        add_form_row(layout, 130, {{label, veld}});
    }
    actief = new QCheckBox(QStringLiteral("Actief in gebruik"));
    actief->setChecked(true);
    layout->addWidget(actief);
    layout->addWidget(make_divider());
    add_dialog_buttons(this, layout, &InventarisDialog::_save);
}

void InventarisDialog::_load() {
    const std::optional<Actief> a = load_actief(*id_);
    if (!a) return;
    naam->setText(a->naam.toString());
    const QString cat = a->categorie.isNull() ? QStringLiteral("Overig") : a->categorie.toString();
    categorie->setCurrentIndex(std::max(0, categorie->findText(cat, Qt::MatchExactly)));
    const QDate d = QDate::fromString(a->aanschafdatum.toString(), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) aanschafdatum->setDate(d);
    aanschafwaarde->setValue(a->aanschafwaarde.toDouble());
    afschrijving_jaren->setValue(a->afschrijving_jaren.isNull() ? 5 : a->afschrijving_jaren.toInt());
    restwaarde->setValue(a->restwaarde.toDouble());
    serienummer->setText(a->serienummer.toString());
    locatie->setText(a->locatie.toString());
    omschrijving->setText(a->omschrijving.toString());
    actief->setChecked(a->actief.toInt() != 0);
}

void InventarisDialog::_save() {
    Actief a;
    a.id = id_.value_or(0);
    a.naam = bind_text(naam->text().trimmed());
    if (a.naam.toString().isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Naam is verplicht."));
        return;
    }
    a.categorie = categorie->currentText();
    a.aanschafdatum = aanschafdatum->date().toString(QStringLiteral("yyyy-MM-dd"));
    a.aanschafwaarde = aanschafwaarde->value();
    a.afschrijving_jaren = afschrijving_jaren->value();
    a.restwaarde = restwaarde->value();
    a.serienummer = bind_text(serienummer->text().trimmed());
    a.locatie = bind_text(locatie->text().trimmed());
    a.omschrijving = bind_text(omschrijving->text().trimmed());
    a.actief = actief->isChecked() ? 1 : 0;
    if (save_or_fout(this, [&] { save_actief(a); })) accept();
}

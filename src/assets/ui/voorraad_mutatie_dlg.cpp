#include "assets/ui/voorraad_mutatie_dlg.h"

#include "assets/voorraad_store.h"
#include "core/clock.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

VoorraadMutatieDlg::VoorraadMutatieDlg(QWidget* parent, int product_id, const QString& product_naam)
    : QDialog(parent), product_id_(product_id) {
    setWindowTitle(QStringLiteral("Voorraad muteren — ") + product_naam);
    setMinimumWidth(360);
    _build();
}

void VoorraadMutatieDlg::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(dialog_heading(QStringLiteral("Voorraadmutatie"), 14));

    datum = new DateField(today());
    type = new QComboBox;
    type->addItems(MUTATIE_TYPES());
    aantal = new DecimalField(-9999, 9999, 2);
    prijs = new AmountField(0, 999999, true);
    omschrijving = new QLineEdit;
    const QList<std::pair<QString, QWidget*>> rijen{{"Datum:", datum},
                                                    {"Type:", type},
                                                    {"Aantal (+/-):", aantal},
                                                    {"Prijs per stuk:", prijs},
                                                    {"Omschrijving:", omschrijving}};
    for (const auto& [label, veld] : rijen) {
        veld->setFixedHeight(28);
        add_form_row(layout, 130, {{label, veld}});
    }
    add_dialog_buttons(this, layout, &VoorraadMutatieDlg::_save);
}

void VoorraadMutatieDlg::_save() {
    if (aantal->value() == 0) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Aantal mag niet 0 zijn."));
        return;
    }
    if (save_or_fout(this, [&] {
            save_mutatie(product_id_, datum->date().toString(QStringLiteral("yyyy-MM-dd")),
                         type->currentText(), aantal->value(), prijs->value(),
                         omschrijving->text().trimmed());
        }))
        accept();
}

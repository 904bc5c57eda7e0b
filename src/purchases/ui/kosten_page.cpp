#include "purchases/ui/kosten_page.h"

#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/page.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "purchases/kosten_store.h"
#include "purchases/ui/kosten_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString ALLE = QStringLiteral("Alle categorieën");
}

KostenPage::KostenPage(QWidget* parent) : Page(parent) {
    _build();
}

void KostenPage::_build() {
    card = new RegisterCard(this,
                            {"Datum", "Categorie", "Omschrijving", "Leverancier", "Bedrag", "BTW",
                             "Betaalwijze", "Aftrekbaar", ""},
                            {.stretch_column = 2, .row_height = 39, .button_spacing = 6});
    table = card->table();
    lbl_totaal = card->add_info_label(QStringLiteral("Totaal: –"));
    card->add_control_label(QStringLiteral("Categorie:"));
    filter = new QComboBox;
    filter->setFixedSize(160, 34);
    filter->addItem(ALLE);
    filter->addItems(KOSTEN_CATS());
    card->add_control(filter);
    btn_nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe kosten"), 34);

    connect(filter, &QComboBox::currentIndexChanged, this, &KostenPage::refresh);
    connect(btn_nieuw, &QPushButton::clicked, this, &KostenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KostenPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id);
    });
}

void KostenPage::refresh() {
    const QString cat = filter->currentText() == ALLE ? QString() : filter->currentText();
    const QList<Kosten> rows = list_kosten(cat);

    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Kosten& k = rows.at(r);
        auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        table->set_text(r, 0, kosten_datum_label(k.datum));
        table->set_row_id(r, k.id);
        table->set_text(r, 1, text(k.categorie));
        table->set_text(r, 2, text(k.omschrijving));
        table->set_text(r, 3, text(k.leverancier));
        table->set_text(r, 4, fmt_eur(k.bedrag.isNull() ? 0.0 : k.bedrag.toDouble()),
                        Qt::AlignRight | Qt::AlignVCenter);
        table->set_text(r, 5, k.btw_tarief.isNull() ? QStringLiteral("21%") : k.btw_tarief.toString());
        table->set_text(r, 6, betaalwijze_label(text(k.betaalwijze)));
        table->set_text(r, 7, k.aftrekbaar.toInt() != 0 ? QStringLiteral("✓") : QStringLiteral("–"));
    }
    lbl_totaal->setText(QStringLiteral("Totaal: ") + fmt_eur(kosten_totaal(rows)));
    card->fit_columns();
}

void KostenPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void KostenPage::_new() {
    KostenDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void KostenPage::_edit(int kosten_id) {
    KostenDialog dlg(this, kosten_id);
    register_acties::bewerk(this, dlg);
}

void KostenPage::_delete(int kosten_id) {
    // A read-only or locked database shows "Fout" and leaves the row in place.
    register_acties::verwijder(this, QStringLiteral("Kosten verwijderen?"),
                               [&] { delete_kosten(kosten_id); });
}

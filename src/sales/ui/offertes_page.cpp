#include "sales/ui/offertes_page.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/ui/achtergrond_delegate.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/offertes_store.h"
#include "sales/ui/document_velden.h"
#include "sales/ui/offerte_dialog.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {

// The status cell's background; a status typed outside the list stays white.
QColor status_kleur(const QString& status) {
    static const QHash<QString, QColor> kleuren{{"concept", QColor(LOOK_FIELD)},
                                                {"verzonden", QColor(LOOK_AMBER_TINT)},
                                                {"geaccepteerd", QColor(LOOK_GREEN_50)},
                                                {"afgewezen", QColor(LOOK_RED_TINT)},
                                                {"verlopen", QColor(LOOK_GREY_100)}};
    return kleuren.value(status, QColor(LOOK_WHITE));
}

} // namespace

OffertesPage::OffertesPage() {
    _build();
}

void OffertesPage::_build() {
    card = new RegisterCard(
        this, {"Nummer", "Datum", "Geldig tot", "Klant", "Status", "Bedrag", QString()},
        {.stretch_column = 3,
         .row_height = 39,
         .buttons = {RowButton::bewerk(),
                     {"factuur", "→ Factuur", LOOK_GREEN_100, LOOK_GREEN_700, LOOK_GREEN_300},
                     RowButton::wis()},
         .button_column = 230});
    table = card->table();
    // The style sheet's item rule would paint over the status colour.
    table->setItemDelegateForColumn(4, new AchtergrondDelegate(table));
    lbl_aantal = card->add_info_label();
    QPushButton* nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe offerte"), 34);
    connect(nieuw, &QPushButton::clicked, this, &OffertesPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &OffertesPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("factuur"))
            _naar_factuur(id);
        else if (key == QLatin1String("wis"))
            _delete(id);
    });
}

void OffertesPage::refresh() {
    const QList<OfferteRij> rijen = load_offertes_lijst();
    table->setRowCount(0);
    table->setRowCount(int(rijen.size()));
    for (int r = 0; r < rijen.size(); ++r) {
        const OfferteRij& o = rijen[r];
        table->set_text(r, 0, o.nummer);
        table->set_row_id(r, o.id, o.nummer);
        table->set_text(r, 1, toon_datum(o.datum));
        table->set_text(r, 2, toon_datum(o.geldig_tot));
        table->set_text(r, 3, o.klant);
        table->set_text(r, 4, o.status)->setBackground(status_kleur(o.status));
        table->set_text(r, 5, fmt_eur(o.bedrag), Qt::AlignRight | Qt::AlignVCenter);
    }
    lbl_aantal->setText(QStringLiteral("%1 offertes").arg(rijen.size()));
    card->fit_columns();
}

void OffertesPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void OffertesPage::_new() {
    OfferteDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void OffertesPage::_edit(int offerte_id) {
    OfferteDialog dlg(this, offerte_id);
    register_acties::bewerk(this, dlg);
}

void OffertesPage::_delete(int offerte_id) {
    register_acties::verwijder(this, QStringLiteral("Offerte verwijderen?"),
                               [&] { delete_offerte(offerte_id); });
}

void OffertesPage::_naar_factuur(int offerte_id) {
    std::optional<QString> nummer;
    try {
        nummer = zet_om_naar_factuur(offerte_id);
    } catch (const std::exception& e) {
        // A taken invoice number, a locked database, a start number that is no whole number: nothing
        // of the conversion is stored.
        toon_fout(this, QStringLiteral("De offerte is niet omgezet naar een factuur."), e);
        return;
    }
    if (!nummer) return;
    prompts::information(this, QStringLiteral("Omgezet"),
                         QStringLiteral("Offerte omgezet naar factuur %1.").arg(*nummer));
    register_acties::na_wijziging(this);
}

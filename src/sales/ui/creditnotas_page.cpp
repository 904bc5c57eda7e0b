#include "sales/ui/creditnotas_page.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/creditnotas_store.h"
#include "sales/facturen_store.h"
#include "sales/ui/creditnota_dialog.h"
#include "sales/ui/document_velden.h"
#include "sales/ui/factuur_ubl_opslaan.h"

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QPushButton>

CreditnotasPage::CreditnotasPage() {
    _build();
}

void CreditnotasPage::_build() {
    card = new RegisterCard(this, {"Nummer", "Datum", "Klant", "Ref. factuur", "Totaal incl. BTW", QString()},
                            {.stretch_column = 2,
                             .row_height = 36,
                             .header_margin = 10,
                             .buttons = {RowButton::bewerk(),
                                         {"ubl", "📤 UBL", LOOK_VIOLET_100, LOOK_VIOLET_700, LOOK_VIOLET_300,
                                          0, true, "Als e-factuur (UBL) opslaan", "📤"},
                                         RowButton::wis()}});
    card->delegate()->set_button_metrics(28, 4);
    table = card->table();
    lbl_samenvatting = card->add_info_label();
    QPushButton* nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe creditnota"), 30);
    connect(nieuw, &QPushButton::clicked, this, &CreditnotasPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (const std::optional<int> id = card->id_at(row)) _edit(*id);
    });
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("ubl"))
            factuur_ubl_opslaan(this, id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void CreditnotasPage::refresh() {
    const QList<CreditnotaRij> rijen = load_creditnotas_lijst();
    table->setRowCount(0);
    table->setRowCount(int(rijen.size()));
    const QColor rood(LOOK_RED_600);
    for (int r = 0; r < rijen.size(); ++r) {
        const CreditnotaRij& c = rijen[r];
        table->set_text(r, 0, c.nummer);
        table->set_row_id(r, c.id, c.nummer);
        table->set_text(r, 1, toon_datum(c.datum));
        table->set_text(r, 2, c.klant);
        table->set_text(r, 3, c.referentie);
        table->set_text(r, 4, fmt_eur(c.bruto), Qt::AlignRight | Qt::AlignVCenter)->setForeground(rood);
    }
    lbl_samenvatting->setText(creditnotas_samenvatting(rijen));
    card->fit_columns();
}

void CreditnotasPage::_new() {
    _open_editor(std::nullopt);
}

void CreditnotasPage::_edit(int creditnota_id) {
    _open_editor(creditnota_id);
}

void CreditnotasPage::_open_editor(std::optional<int> creditnota_id) {
    CreditnotaDialog dlg(this, creditnota_id);
    register_acties::bewerk(this, dlg);
}

void CreditnotasPage::_delete(int creditnota_id, const QString& nummer) {
    register_acties::verwijder(this, QStringLiteral("'%1' verwijderen?").arg(nummer),
                               [&] { delete_factuur(creditnota_id); });
}

#include "assets/ui/leniingen_page.h"

#include "assets/leningen_store.h"
#include "assets/ui/lening_dialog.h"
#include "assets/ui/voet_label.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QLabel>
#include <QPushButton>

LeniingenPage::LeniingenPage(QWidget* parent) : Page(parent) {
    _build();
}

void LeniingenPage::_build() {
    card = new RegisterCard(this,
                            {"Naam", "Type", "Verstrekker", "Hoofdsom", "Huidig saldo", "Rente", "Maandlast",
                             "Einddatum", "Status", ""},
                            {// The balance and instalment count; principal and rate are in the dialog, so a
                             // narrow window shows the rest whole without them.
                             .hide_when_narrow = {3, 5},
                             .free_text = {1, 2}});
    table = card->table();
    lbl_count = card->add_info_label();
    btn_nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe lening"), 30);
    lbl_totaal = voet_label(card);

    connect(btn_nieuw, &QPushButton::clicked, this, &LeniingenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (const std::optional<int> id = card->id_at(row)) _edit(*id);
    });
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void LeniingenPage::refresh() {
    const QList<Lening> leningen = list_leningen();
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    table->setRowCount(0);
    table->setRowCount(int(leningen.size()));
    for (int r = 0; r < leningen.size(); ++r) {
        const Lening& l = leningen[r];
        const bool actief = l.actief.toInt() != 0;
        QTableWidgetItem* naam = table->set_text(r, 0, l.naam.toString());
        if (!actief) naam->setForeground(QColor(LOOK_TEXT_INACTIVE));
        table->set_row_id(r, l.id, l.naam.toString());
        table->set_text(r, 1, l.type.toString());
        table->set_text(r, 2, l.verstrekker.toString());
        table->set_text(r, 3, fmt_eur(l.hoofdsom.toDouble()), rechts);
        table->set_text(r, 4, fmt_eur(l.saldo_huidig.toDouble()), rechts);
        table->set_text(r, 5, fmt_decimaal(l.rente_pct.toDouble(), 2) + QLatin1Char('%'), rechts);
        table->set_text(r, 6, fmt_eur(l.maandlast.toDouble()), rechts);
        const QString eind = l.einddatum.toString();
        table->set_text(r, 7, eind.isEmpty() ? QStringLiteral("–") : toon_datum(eind));
        table->set_text(r, 8, actief ? QStringLiteral("Actief") : QStringLiteral("Afgesloten"))
            ->setForeground(
                QColor(actief ? QStringLiteral(LOOK_GREEN_600) : QStringLiteral(LOOK_TEXT_INACTIVE)));
    }
    card->fit_columns();
    lbl_count->setText(QStringLiteral("%1 leningen").arg(leningen.size()));
    lbl_totaal->setText(QStringLiteral("Totaal uitstaand saldo: ") + fmt_eur(leningen_saldo(leningen)));
}

void LeniingenPage::_new() {
    LeningDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void LeniingenPage::_edit(int lening_id) {
    LeningDialog dlg(this, lening_id);
    register_acties::bewerk(this, dlg);
}

void LeniingenPage::_delete(int lening_id, const QString& naam) {
    register_acties::verwijder(this, QStringLiteral("'%1' verwijderen?").arg(naam),
                               [&] { delete_lening(lening_id); });
}

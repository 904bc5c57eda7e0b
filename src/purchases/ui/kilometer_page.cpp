#include "purchases/ui/kilometer_page.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "purchases/kilometers_store.h"
#include "purchases/ui/kilometer_dialog.h"

#include <QLabel>
#include <QPushButton>

KilometerPage::KilometerPage(QWidget* parent) : Page(parent) {
    _build();
}

void KilometerPage::_build() {
    card =
        new RegisterCard(this, {"Datum", "Van", "Naar", "Km", "Tarief", "Doel", "Kenteken", "Vergoeding", ""},
                         {.stretch_column = 5, .row_height = 39, .button_spacing = 6});
    table = card->table();
    table->fit_column_to(5, RIT_DOELEN());
    lbl_totaal = card->add_info_label(QStringLiteral("Totaal: 0 km — € 0,00"));
    btn_nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe rit"), 34);

    connect(btn_nieuw, &QPushButton::clicked, this, &KilometerPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KilometerPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id);
    });
}

void KilometerPage::refresh() {
    const QList<Rit> ritten = list_ritten();
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    table->setRowCount(0);
    table->setRowCount(int(ritten.size()));
    for (int r = 0; r < ritten.size(); ++r) {
        const Rit& k = ritten[r];
        table->set_text(r, 0, toon_datum(k.datum.toString()));
        table->set_row_id(r, k.id);
        table->set_text(r, 1, k.van.toString());
        table->set_text(r, 2, k.naar.toString());
        table->set_text(r, 3, fmt_decimaal(k.km.toDouble(), 1), rechts);
        table->set_text(r, 4, QStringLiteral("€ ") + fmt_decimaal(k.tarief.toDouble(), 2));
        table->set_text(r, 5, k.doel.toString());
        table->set_text(r, 6, k.kenteken.toString());
        table->set_text(r, 7, fmt_eur(k.vergoeding.toDouble()), rechts);
    }
    card->fit_columns();
    const RittenTotaal t = ritten_totaal(ritten);
    lbl_totaal->setText(QStringLiteral("Totaal: ") + fmt_decimaal(t.km, 1) + QStringLiteral(" km — ") +
                        fmt_eur(t.vergoeding));
}

void KilometerPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void KilometerPage::_new() {
    KilometerDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void KilometerPage::_edit(int rit_id) {
    KilometerDialog dlg(this, rit_id);
    register_acties::bewerk(this, dlg);
}

void KilometerPage::_delete(int rit_id) {
    register_acties::verwijder(this, QStringLiteral("Rit verwijderen?"), [&] { delete_rit(rit_id); });
}

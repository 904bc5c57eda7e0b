#include "sales/ui/klanten_page.h"

#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/klanten_store.h"
#include "sales/ui/klant_dialog.h"

#include <QPushButton>

namespace {
QString or_dash(const QString& s) {
    return s.isEmpty() ? QStringLiteral("–") : s;
}
} // namespace

KlantenPage::KlantenPage() {
    _build();
}

void KlantenPage::_build() {
    card = new RegisterCard(this, {"Naam", "Stad", "E-mail", "Telefoon", "KvK", "BTW-nummer", ""}, {});
    table = card->table();
    QPushButton* btn_new = card->add_primary_button(QStringLiteral("+ Nieuwe klant"), 34);
    connect(btn_new, &QPushButton::clicked, this, &KlantenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KlantenPage::_on_double_click);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void KlantenPage::refresh() {
    const QList<Klant> rows = load_klanten();
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Klant& k = rows[i];
        table->set_text(i, 0, or_dash(k.naam));
        table->set_row_id(i, k.id, k.naam);
        table->set_text(i, 1, or_dash(k.stad));
        table->set_text(i, 2, or_dash(k.email));
        table->set_text(i, 3, or_dash(k.telefoon));
        table->set_text(i, 4, or_dash(k.kvk));
        table->set_text(i, 5, or_dash(k.btwnr));
    }
    card->fit_columns();
}

void KlantenPage::_on_double_click(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void KlantenPage::_new() {
    KlantDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void KlantenPage::_edit(int klant_id) {
    KlantDialog dlg(this, klant_id);
    register_acties::bewerk(this, dlg);
}

void KlantenPage::_delete(int klant_id, const QString& naam) {
    // A read-only or locked database shows "Fout" and leaves the row in place.
    register_acties::verwijder(this, QStringLiteral("Klant '%1' verwijderen?").arg(naam),
                               [&] { delete_klant(klant_id); });
}

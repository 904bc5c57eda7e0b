#include "purchases/ui/leveranciers_page.h"

#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ui/leverancier_dialog.h"

#include <QLabel>
#include <QPushButton>

LeveranciersPage::LeveranciersPage() {
    _build();
}

void LeveranciersPage::_build() {
    card = new RegisterCard(
        this, {"Naam", "Email", "Telefoon", "KvK", "BTW-nummer", "Stad", "Betalingstermijn", ""},
        {.row_height = 39, .button_spacing = 6});
    table = card->table();
    lbl_count = card->add_info_label();
    QPushButton* btn_new = card->add_primary_button(QStringLiteral("+ Nieuwe leverancier"), 34);
    connect(btn_new, &QPushButton::clicked, this, &LeveranciersPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &LeveranciersPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void LeveranciersPage::refresh() {
    const QList<Leverancier> rows = load_leveranciers();
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Leverancier& l = rows[i];
        table->set_text(i, 0, l.naam);
        table->set_row_id(i, l.id, l.naam);
        table->set_text(i, 1, l.email);
        table->set_text(i, 2, l.telefoon);
        table->set_text(i, 3, l.kvk);
        table->set_text(i, 4, l.btwnr);
        table->set_text(i, 5, l.stad);
        table->set_text(i, 6, l.betalingstermijn);
    }
    card->fit_columns();
    lbl_count->setText(QStringLiteral("%1 leveranciers").arg(rows.size()));
}

void LeveranciersPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void LeveranciersPage::_new() {
    LeverancierDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void LeveranciersPage::_edit(int leverancier_id) {
    LeverancierDialog dlg(this, leverancier_id);
    register_acties::bewerk(this, dlg);
}

void LeveranciersPage::_delete(int leverancier_id, const QString& naam) {
    int n = 0;
    if (!save_or_fout(this, [&] { n = count_leverancier_facturen(leverancier_id); })) return;
    if (n > 0) {
        prompts::warning(this, QStringLiteral("In gebruik"),
                         QStringLiteral("%1 is gekoppeld aan %2 facturen en kan niet worden verwijderd.")
                             .arg(naam, QString::number(n)));
        return;
    }
    // A read-only or locked database shows "Fout" and leaves the row in place.
    register_acties::verwijder(this, QStringLiteral("Leverancier '%1' verwijderen?").arg(naam),
                               [&] { delete_leverancier(leverancier_id); });
}

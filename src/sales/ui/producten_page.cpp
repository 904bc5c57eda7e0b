#include "sales/ui/producten_page.h"

#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/producten_store.h"
#include "sales/ui/product_dialog.h"

#include <QPushButton>

ProductenPage::ProductenPage() {
    _build();
}

void ProductenPage::_build() {
    card =
        new RegisterCard(this, {"Naam", "Categorie", "Prijs excl.", "BTW", "Incl. BTW", "Eenheid", ""}, {});
    table = card->table();
    QPushButton* btn_new = card->add_primary_button(QStringLiteral("+ Nieuw product"), 34);
    connect(btn_new, &QPushButton::clicked, this, &ProductenPage::_new);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void ProductenPage::refresh() {
    const QList<Product> rows = load_producten();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Product& p = rows[i];
        table->set_text(i, 0, p.naam);
        table->set_row_id(i, p.id, p.naam);
        table->set_text(i, 1, p.categorie);
        table->set_text(i, 2, fmt_eur(p.prijs), right);
        table->set_text(i, 3, p.btw_tarief);
        table->set_text(i, 4, fmt_eur(prijs_incl(p)), right);
        table->set_text(i, 5, p.eenheid);
    }
    card->fit_columns();
}

void ProductenPage::_new() {
    ProductDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void ProductenPage::_edit(int product_id) {
    ProductDialog dlg(this, product_id);
    register_acties::bewerk(this, dlg);
}

void ProductenPage::_delete(int product_id, const QString& naam) {
    // A read-only or locked database shows "Fout" and leaves the row in place.
    register_acties::verwijder(this, QStringLiteral("Product '%1' verwijderen?").arg(naam),
                               [&] { delete_product(product_id); });
}

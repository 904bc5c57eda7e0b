#include "sales/producten_page.h"

#include "core/money.h"
#include "core/prompts.h"
#include "core/register_table.h"
#include "sales/product_dialog.h"
#include "sales/producten_store.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NameRole = Qt::UserRole + 1;
}

ProductenPage::ProductenPage() {
    _build();
}

void ProductenPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->addStretch();
    auto* btn_new = new QPushButton(QStringLiteral("+ Nieuw product"));
    btn_new->setObjectName(QStringLiteral("btn_primary"));
    btn_new->setFixedHeight(34);
    header->addWidget(btn_new);
    layout->addLayout(header);
    connect(btn_new, &QPushButton::clicked, this, &ProductenPage::_new);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    table = new RegisterTable({"Naam", "Categorie", "Prijs excl.", "BTW", "Incl. BTW", "Eenheid", ""});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    layout->addWidget(table);
    connect(table, &RegisterTable::rowButtonClicked, this, &ProductenPage::_on_button);
}

void ProductenPage::refresh() {
    const QList<Product> rows = load_producten();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Product& p = rows[i];
        table->set_text(i, 0, p.naam)->setData(NameRole, p.naam);
        table->set_row_id(i, p.id);
        table->set_text(i, 1, p.categorie);
        table->set_text(i, 2, fmt_eur(p.prijs), right);
        table->set_text(i, 3, p.btw_tarief);
        table->set_text(i, 4, fmt_eur(prijs_incl(p)), right);
        table->set_text(i, 5, p.eenheid);
    }
}

void ProductenPage::_on_button(int row, const QString& text) {
    const QVariant id = table->row_id(row);
    if (!id.isValid()) return;
    if (text == QLatin1String("Bewerk"))
        _edit(id.toInt());
    else if (text == QLatin1String("Wis"))
        _delete(id.toInt(), table->item(row, 0)->data(NameRole).toString());
}

void ProductenPage::_new() {
    ProductDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void ProductenPage::_edit(int product_id) {
    ProductDialog dlg(this, product_id);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void ProductenPage::_delete(int product_id, const QString& naam) {
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Product '%1' verwijderen?").arg(naam)))
        return;
    delete_product(product_id);
    refresh();
}

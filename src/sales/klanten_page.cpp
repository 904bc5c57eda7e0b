#include "sales/klanten_page.h"

#include "core/prompts.h"
#include "core/register_table.h"
#include "sales/klant_dialog.h"
#include "sales/klanten_store.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NameRole = Qt::UserRole + 1;
QString or_dash(const QString& s) {
    return s.isEmpty() ? QStringLiteral("–") : s;
}
} // namespace

KlantenPage::KlantenPage() {
    _build();
}

void KlantenPage::_build() {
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
    auto* btn_new = new QPushButton(QStringLiteral("+ Nieuwe klant"));
    btn_new->setObjectName(QStringLiteral("btn_primary"));
    btn_new->setFixedHeight(34);
    header->addWidget(btn_new);
    layout->addLayout(header);
    connect(btn_new, &QPushButton::clicked, this, &KlantenPage::_new);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    table = new RegisterTable({"Naam", "Stad", "E-mail", "Telefoon", "KvK", "BTW-nummer", ""});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    layout->addWidget(table);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KlantenPage::_on_double_click);
    connect(table, &RegisterTable::rowButtonClicked, this, &KlantenPage::_on_button);
}

void KlantenPage::refresh() {
    const QList<Klant> rows = load_klanten();
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Klant& k = rows[i];
        table->set_text(i, 0, or_dash(k.naam))->setData(NameRole, k.naam);
        table->set_row_id(i, k.id);
        table->set_text(i, 1, or_dash(k.stad));
        table->set_text(i, 2, or_dash(k.email));
        table->set_text(i, 3, or_dash(k.telefoon));
        table->set_text(i, 4, or_dash(k.kvk));
        table->set_text(i, 5, or_dash(k.btwnr));
    }
}

void KlantenPage::_on_double_click(int row) {
    const QVariant id = table->row_id(row);
    if (id.isValid()) _edit(id.toInt());
}

void KlantenPage::_on_button(int row, const QString& text) {
    const QVariant id = table->row_id(row);
    if (!id.isValid()) return;
    if (text == QLatin1String("Bewerk"))
        _edit(id.toInt());
    else if (text == QLatin1String("Wis"))
        _delete(id.toInt(), table->item(row, 0)->data(NameRole).toString());
}

void KlantenPage::_new() {
    KlantDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void KlantenPage::_edit(int klant_id) {
    KlantDialog dlg(this, klant_id);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void KlantenPage::_delete(int klant_id, const QString& naam) {
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Klant '%1' verwijderen?").arg(naam)))
        return;
    delete_klant(klant_id);
    refresh();
}

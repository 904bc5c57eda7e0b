#include "purchases/leveranciers_page.h"

#include "core/prompts.h"
#include "core/register_table.h"
#include "purchases/leverancier_dialog.h"
#include "purchases/leveranciers_store.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NameRole = Qt::UserRole + 1;
}

LeveranciersPage::LeveranciersPage() {
    _build();
}

void LeveranciersPage::_build() {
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
    header->setSpacing(10);
    lbl_count = new QLabel;
    lbl_count->setStyleSheet(QStringLiteral("color: #2c2f3a; font-size: 12px;"));
    header->addWidget(lbl_count);
    header->addStretch();
    auto* btn_new = new QPushButton(QStringLiteral("+ Nieuwe leverancier"));
    btn_new->setObjectName(QStringLiteral("btn_primary"));
    btn_new->setFixedHeight(34);
    header->addWidget(btn_new);
    layout->addLayout(header);
    connect(btn_new, &QPushButton::clicked, this, &LeveranciersPage::_new);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    table =
        new RegisterTable({"Naam", "Email", "Telefoon", "KvK", "BTW-nummer", "Stad", "Betalingstermijn", ""});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(39);
    table->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    layout->addWidget(table);
    connect(table, &QTableWidget::cellDoubleClicked, this, &LeveranciersPage::_on_double);
    connect(table, &RegisterTable::rowButtonClicked, this, &LeveranciersPage::_on_button);
}

void LeveranciersPage::refresh() {
    const QList<Leverancier> rows = load_leveranciers();
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Leverancier& l = rows[i];
        table->set_text(i, 0, l.naam)->setData(NameRole, l.naam);
        table->set_row_id(i, l.id);
        table->set_text(i, 1, l.email);
        table->set_text(i, 2, l.telefoon);
        table->set_text(i, 3, l.kvk);
        table->set_text(i, 4, l.btwnr);
        table->set_text(i, 5, l.stad);
        table->set_text(i, 6, l.betalingstermijn);
    }
    lbl_count->setText(QStringLiteral("%1 leveranciers").arg(rows.size()));
}

void LeveranciersPage::_on_double(int row) {
    const QVariant id = table->row_id(row);
    if (id.isValid()) _edit(id.toInt());
}

void LeveranciersPage::_on_button(int row, const QString& text) {
    const QVariant id = table->row_id(row);
    if (!id.isValid()) return;
    if (text == QLatin1String("Bewerk"))
        _edit(id.toInt());
    else if (text == QLatin1String("Wis"))
        _delete(id.toInt(), table->item(row, 0)->data(NameRole).toString());
}

void LeveranciersPage::_new() {
    LeverancierDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void LeveranciersPage::_edit(int leverancier_id) {
    LeverancierDialog dlg(this, leverancier_id);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void LeveranciersPage::_delete(int leverancier_id, const QString& naam) {
    const int n = count_leverancier_facturen(leverancier_id);
    if (n > 0) {
        prompts::warning(this, QStringLiteral("In gebruik"),
                         QStringLiteral("%1 is gekoppeld aan %2 facturen en kan niet worden verwijderd.")
                             .arg(naam, QString::number(n)));
        return;
    }
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Leverancier '%1' verwijderen?").arg(naam)))
        return;
    delete_leverancier(leverancier_id);
    refresh();
}

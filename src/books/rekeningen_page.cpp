#include "books/rekeningen_page.h"

#include "books/rekening_dialog.h"
#include "books/rekeningen_store.h"
#include "core/prompts.h"
#include "core/register_table.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NameRole = Qt::UserRole + 1;
}

RekeningenPage::RekeningenPage() {
    _build();
}

void RekeningenPage::_build() {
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
    cmb_filter = new QComboBox;
    cmb_filter->setFixedHeight(30);
    cmb_filter->setMinimumWidth(120);
    cmb_filter->addItem(QStringLiteral("Alle types"));
    cmb_filter->addItems(REKENING_TYPES());
    header->addWidget(cmb_filter);
    auto* btn_new = new QPushButton(QStringLiteral("+ Nieuwe rekening"));
    btn_new->setObjectName(QStringLiteral("btn_primary"));
    btn_new->setFixedHeight(30);
    header->addWidget(btn_new);
    layout->addLayout(header);
    connect(cmb_filter, &QComboBox::currentIndexChanged, this, &RekeningenPage::refresh);
    connect(btn_new, &QPushButton::clicked, this, &RekeningenPage::_new);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    table = new RegisterTable({"Code", "Naam", "Type", "Actief", ""});
    QHeaderView* h = table->horizontalHeader();
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setColumnWidth(0, 80);
    table->setColumnWidth(2, 90);
    table->setColumnWidth(3, 70);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    layout->addWidget(table);
    connect(table, &QTableWidget::cellDoubleClicked, this, &RekeningenPage::_on_double);
    connect(table, &RegisterTable::rowButtonClicked, this, &RekeningenPage::_on_button);
}

void RekeningenPage::refresh() {
    const QString filter = cmb_filter->currentIndex() == 0 ? QString() : cmb_filter->currentText();
    const QList<Rekening> rows = load_rekeningen(filter);
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Rekening& r = rows[i];
        table->set_text(i, 0, r.code);
        table->set_row_id(i, r.id);
        table->set_text(i, 1, r.naam)->setData(NameRole, r.naam);
        table->set_text(i, 2, r.type);
        table->set_text(i, 3, r.actief ? QStringLiteral("Ja") : QStringLiteral("Nee"));
    }
    lbl_count->setText(QStringLiteral("%1 rekeningen").arg(rows.size()));
}

void RekeningenPage::_on_double(int row) {
    const QVariant id = table->row_id(row);
    if (id.isValid()) _edit(id.toInt());
}

void RekeningenPage::_on_button(int row, const QString& text) {
    const QVariant id = table->row_id(row);
    if (!id.isValid()) return;
    if (text == QLatin1String("Bewerk"))
        _edit(id.toInt());
    else if (text == QLatin1String("Wis"))
        _delete(id.toInt(), table->item(row, 1)->data(NameRole).toString());
}

void RekeningenPage::_new() {
    RekeningDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void RekeningenPage::_edit(int rekening_id) {
    RekeningDialog dlg(this, rekening_id);
    if (dlg.exec() == QDialog::Accepted) refresh();
}

void RekeningenPage::_delete(int rekening_id, const QString& naam) {
    const int n = count_rekening_links(rekening_id);
    if (n != 0) {
        prompts::warning(
            this, QStringLiteral("In gebruik"),
            QStringLiteral("Rekening '%1' is gekoppeld aan %2 transacties.\nDeactiveer de rekening via "
                           "Bewerken.")
                .arg(naam, QString::number(n)));
        return;
    }
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Rekening '%1' verwijderen?").arg(naam)))
        return;
    delete_rekening(rekening_id);
    refresh();
}

#include "purchases/kosten_page.h"

#include "app/main_window.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/register_table.h"
#include "purchases/kosten_dialog.h"
#include "purchases/kosten_store.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ALLE = QStringLiteral("Alle categorieën");
}

KostenPage::KostenPage(QWidget* parent) : Page(parent) {
    _build();
}

void KostenPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(10);
    lbl_totaal = new QLabel(QStringLiteral("Totaal: –"));
    lbl_totaal->setStyleSheet(QStringLiteral("color: #2c2f3a; font-size: 12px;"));
    header->addWidget(lbl_totaal);
    header->addStretch();
    auto* lbl_cat = new QLabel(QStringLiteral("Categorie:"));
    lbl_cat->setStyleSheet(QStringLiteral("color: #4a5068; font-size: 12px;"));
    header->addWidget(lbl_cat);
    filter = new QComboBox;
    filter->setFixedSize(160, 34);
    filter->addItem(ALLE);
    filter->addItems(KOSTEN_CATS());
    header->addWidget(filter);
    btn_nieuw = new QPushButton(QStringLiteral("+ Nieuwe kosten"));
    btn_nieuw->setObjectName(QStringLiteral("btn_primary"));
    btn_nieuw->setFixedHeight(34);
    header->addWidget(btn_nieuw);
    col->addLayout(header);

    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFrameShape(QFrame::HLine);
    col->addWidget(divider);

    table = new RegisterTable({"Datum", "Categorie", "Omschrijving", "Leverancier", "Bedrag", "BTW",
                               "Betaalwijze", "Aftrekbaar", ""});
    table->verticalHeader()->setDefaultSectionSize(39);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    col->addWidget(table);
    outer->addWidget(card);

    connect(filter, &QComboBox::currentIndexChanged, this, &KostenPage::refresh);
    connect(btn_nieuw, &QPushButton::clicked, this, &KostenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KostenPage::_on_double);
    connect(table, &RegisterTable::rowButtonClicked, this, &KostenPage::_on_button);
}

void KostenPage::refresh() {
    const QString cat = filter->currentText() == ALLE ? QString() : filter->currentText();
    const QList<Kosten> rows = list_kosten(cat);

    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Kosten& k = rows.at(r);
        auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        table->set_text(r, 0, kosten_datum_label(k.datum));
        table->set_row_id(r, k.id);
        table->set_text(r, 1, text(k.categorie));
        table->set_text(r, 2, text(k.omschrijving));
        table->set_text(r, 3, text(k.leverancier));
        table->set_text(r, 4, fmt_eur(k.bedrag.isNull() ? 0.0 : k.bedrag.toDouble()),
                        Qt::AlignRight | Qt::AlignVCenter);
        table->set_text(r, 5, k.btw_tarief.isNull() ? QStringLiteral("21%") : k.btw_tarief.toString());
        table->set_text(r, 6, betaalwijze_label(text(k.betaalwijze)));
        table->set_text(r, 7, k.aftrekbaar.toInt() != 0 ? QStringLiteral("✓") : QStringLiteral("–"));
    }
    lbl_totaal->setText(QStringLiteral("Totaal: ") + fmt_eur(kosten_totaal(rows)));
}

void KostenPage::_on_double(int row) {
    const QVariant id = table->row_id(row);
    if (id.isValid()) _edit(id.toInt());
}

void KostenPage::_on_button(int row, const QString& text) {
    const QVariant id = table->row_id(row);
    if (!id.isValid()) return;
    if (text == QStringLiteral("Bewerk"))
        _edit(id.toInt());
    else if (text == QStringLiteral("Wis"))
        _delete(id.toInt());
}

void KostenPage::_new() {
    KostenDialog dlg(this);
    if (dlg.exec() == QDialog::Accepted) _after_change();
}

void KostenPage::_edit(int kosten_id) {
    KostenDialog dlg(this, kosten_id);
    if (dlg.exec() == QDialog::Accepted) _after_change();
}

void KostenPage::_delete(int kosten_id) {
    if (!prompts::question(this, QStringLiteral("Verwijderen"), QStringLiteral("Kosten verwijderen?")))
        return;
    delete_kosten(kosten_id);
    _after_change();
}

void KostenPage::_after_change() {
    refresh();
    _refresh_dashboard(this);
}

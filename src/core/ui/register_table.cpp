#include "core/ui/register_table.h"

#include "core/ui/column_fitter.h"

#include <QHeaderView>

namespace {
// The header style (11 px bold, letter spacing 1 px, padding 12 px each side) is wider than Qt's
// default column; no heading should be cut off where a page leaves the width to the table.
void fit_header_widths(QTableView* view) {
    for (int c = 0; c < view->model()->columnCount(); ++c)
        view->setColumnWidth(c, std::max(view->columnWidth(c), ColumnFitter::heading_width(view, c)));
}

QTableWidgetItem* item_at(QTableWidget* table, int row, int column) {
    QTableWidgetItem* it = table->item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        table->setItem(row, column, it);
    }
    return it;
}
} // namespace

RegisterTable::RegisterTable(const QStringList& headers, QWidget* parent) : QTableWidget(parent) {
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    // A heading a narrow window cuts can still be read whole.
    for (int c = 0; c < columnCount(); ++c)
        if (!headers[c].isEmpty()) horizontalHeaderItem(c)->setToolTip(headers[c]);
    apply_look(this);
}

RegisterDelegate* RegisterTable::apply_look(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(38);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(false);
    fit_header_widths(view);
    return new RegisterDelegate(view);
}

RegisterDelegate* RegisterTable::delegate() const {
    return static_cast<RegisterDelegate*>(itemDelegate());
}

void RegisterTable::set_buttons(const QList<RowButton>& buttons, int column_width) {
    delegate()->set_buttons(buttons, column_width);
}

void RegisterTable::set_row_buttons(int row, const QStringList& keys) {
    item_at(this, row, columnCount() - 1)->setData(RegisterDelegate::ButtonsRole, keys);
}

void RegisterTable::fit_column_to(int column, const QStringList& texts) {
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    setColumnWidth(column, std::max(columnWidth(column), widest + 2 * 12 + 4)); // item padding 12 px
}

void RegisterTable::fit_columns(const QList<int>& hide_when_narrow) {
    int stretch = -1;
    for (int c = 0; c < columnCount() && stretch < 0; ++c)
        if (horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) stretch = c;
    ColumnFitter::fit({ColumnFitter::of(this, {stretch, 240, hide_when_narrow})});
}

QTableWidgetItem* RegisterTable::set_text(int row, int column, const QString& text, Qt::Alignment alignment) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(alignment);
    setItem(row, column, it);
    return it;
}

void RegisterTable::set_badge(int row, int column, const QString& status, int late_days) {
    auto* it = new QTableWidgetItem;
    it->setData(RegisterDelegate::BadgeRole, status);
    if (late_days > 0) it->setData(RegisterDelegate::LateDaysRole, late_days);
    setItem(row, column, it);
}

void RegisterTable::set_row_id(int row, const QVariant& id, const QString& name) {
    QTableWidgetItem* it = item_at(this, row, 0);
    it->setData(RegisterDelegate::IdRole, id);
    if (!name.isNull()) it->setData(RegisterDelegate::NameRole, name);
}

QVariant RegisterTable::row_id(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(RegisterDelegate::IdRole) : QVariant();
}

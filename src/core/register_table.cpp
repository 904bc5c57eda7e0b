#include "core/register_table.h"

#include "core/register_delegate.h"

#include <QHeaderView>
#include <QMouseEvent>

RegisterTable::RegisterTable(const QStringList& headers, QWidget* parent) : QTableWidget(parent) {
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(38);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setItemDelegate(new RegisterDelegate(this));
}

void RegisterTable::set_buttons(const QList<RowButton>& buttons, int column_width) {
    buttons_ = buttons;
    const int last = columnCount() - 1;
    horizontalHeader()->setSectionResizeMode(last, QHeaderView::Fixed);
    setColumnWidth(last, column_width);
}

void RegisterTable::set_button_metrics(int height, int spacing) {
    button_height_ = height;
    button_spacing_ = spacing;
    viewport()->update();
}

void RegisterTable::set_row_buttons(int row, const QStringList& texts) {
    QTableWidgetItem* it = item(row, columnCount() - 1);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, columnCount() - 1, it);
    }
    it->setData(ButtonsRole, texts);
}

QTableWidgetItem* RegisterTable::set_text(int row, int column, const QString& text, Qt::Alignment alignment) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(alignment);
    setItem(row, column, it);
    return it;
}

void RegisterTable::set_badge(int row, int column, const QString& status, int late_days) {
    auto* it = new QTableWidgetItem;
    it->setData(BadgeRole, status);
    if (late_days > 0) it->setData(LateDaysRole, late_days);
    setItem(row, column, it);
}

void RegisterTable::set_row_id(int row, const QVariant& id) {
    QTableWidgetItem* it = item(row, 0);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, 0, it);
    }
    it->setData(Qt::UserRole, id);
}

QVariant RegisterTable::row_id(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(Qt::UserRole) : QVariant();
}

QStringList RegisterTable::buttons_of_row(int row) const {
    if (buttons_.isEmpty() || row < 0 || row >= rowCount()) return {};
    if (const QTableWidgetItem* it = item(row, columnCount() - 1); it && it->data(ButtonsRole).isValid())
        return it->data(ButtonsRole).toStringList();
    QStringList texts;
    for (const RowButton& b : buttons_)
        texts << b.text;
    return texts;
}

QRect RegisterTable::button_rect(int row, const QString& text) const {
    const QStringList texts = buttons_of_row(row);
    const qsizetype at = texts.indexOf(text);
    if (at < 0) return {};
    const QRect cell = visualRect(model()->index(row, columnCount() - 1));
    return RegisterDelegate::button_rects(cell, texts, button_height_, button_spacing_).value(at);
}

void RegisterTable::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || buttons_.isEmpty()) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() != columnCount() - 1) return;
    const QStringList texts = buttons_of_row(index.row());
    const QList<QRect> rects =
        RegisterDelegate::button_rects(visualRect(index), texts, button_height_, button_spacing_);
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(event->position().toPoint())) {
            emit rowButtonClicked(index.row(), texts[i]);
            return;
        }
}

void RegisterTable::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool over = index.isValid() && index.column() == columnCount() - 1 && !buttons_.isEmpty();
    viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

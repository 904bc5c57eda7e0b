#include "core/ui/register_table.h"

#include "core/ui/register_delegate.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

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
    fit_header_widths(headers);
}

void RegisterTable::fit_column_to(int column, const QStringList& texts) {
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    setColumnWidth(column, std::max(columnWidth(column), widest + 2 * 12 + 4)); // item padding 12 px
}

void RegisterTable::fit_header_widths(const QStringList& headers) {
    // The header style (11 px bold, letter spacing 1 px, padding 12 px each side) is wider than Qt's
    // default column; no heading should be cut off where a page leaves the width to the table.
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QFontMetrics fm(font);
    for (int c = 0; c < headers.size(); ++c)
        setColumnWidth(c, std::max(columnWidth(c), fm.horizontalAdvance(headers[c]) + 2 * 12 + 4));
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

QList<RowButton> RegisterTable::looks_of_row(int row) const {
    QList<RowButton> looks;
    for (const QString& text : buttons_of_row(row)) {
        RowButton look{text, "#ffffff", "#4a5068", "#c8ccd8"};
        for (const RowButton& b : buttons_)
            if (b.text == text) look = b;
        looks << look;
    }
    return looks;
}

QRect RegisterTable::button_rect(int row, const QString& text) const {
    const qsizetype at = buttons_of_row(row).indexOf(text);
    if (at < 0) return {};
    const QRect cell = visualRect(model()->index(row, columnCount() - 1));
    return RegisterDelegate::button_rects(cell, looks_of_row(row), button_height_, button_spacing_).value(at);
}

int RegisterTable::button_at(const QPoint& pos, int* row) const {
    if (buttons_.isEmpty()) return -1;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() != columnCount() - 1) return -1;
    const QList<QRect> rects = RegisterDelegate::button_rects(visualRect(index), looks_of_row(index.row()),
                                                              button_height_, button_spacing_);
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos)) {
            *row = index.row();
            return i;
        }
    return -1;
}

void RegisterTable::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    int row = -1;
    const int at = button_at(event->position().toPoint(), &row);
    if (at >= 0) emit rowButtonClicked(row, buttons_of_row(row).at(at));
}

bool RegisterTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = -1;
        const int at = button_at(help->pos(), &row);
        const QString tip = at >= 0 ? looks_of_row(row).at(at).tooltip : QString();
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport());
            return true;
        }
    }
    return QTableWidget::viewportEvent(event);
}

void RegisterTable::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool over = index.isValid() && index.column() == columnCount() - 1 && !buttons_.isEmpty();
    viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

#pragma once
#include <QList>
#include <QString>
#include <QTableWidget>

#include "core/ui/register_delegate.h"

class QTableView;

// The table every register uses. Row buttons and status badges are painted by a RegisterDelegate
// rather than made of widgets per cell, so a register of many thousand rows fills quickly. A row's
// id and name live in its first item (RegisterDelegate::IdRole, NameRole).
class RegisterTable : public QTableWidget {
    Q_OBJECT
public:
    explicit RegisterTable(const QStringList& headers, QWidget* parent = nullptr);

    // Gives any table view, once it has its model, the look and behaviour of a register table:
    // read-only whole rows, no grid, fixed row heights, headings never cut off, painted cells.
    static RegisterDelegate* apply_look(QTableView* view);

    RegisterDelegate* delegate() const;
    // The last column paints these buttons in every row (unless a row names its own subset).
    void set_buttons(const QList<RowButton>& buttons, int column_width);
    void set_row_buttons(int row, const QStringList& keys);
    // Fits the columns to their texts as a RegisterCard does (ColumnFitter), the column the page set to
    // stretch taking the spare width; refitted when the table's width changes. Call after filling.
    // `hide_when_narrow`: columns a window too narrow for all the figures leaves out (ColumnFitter).
    void fit_columns(const QList<int>& hide_when_narrow = {});
    // Widens a column so each of these texts fits in a cell (for columns with a known set of values).
    void fit_column_to(int column, const QStringList& texts);

    // Cell helpers; texts are plain text, never rich text.
    QTableWidgetItem* set_text(int row, int column, const QString& text,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void set_badge(int row, int column, const QString& status, int late_days = 0);
    // `name` is what a question about the row quotes ("Klant '…' verwijderen?"), as stored.
    void set_row_id(int row, const QVariant& id, const QString& name = {});
    QVariant row_id(int row) const;
};

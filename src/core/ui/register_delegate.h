#pragma once
#include <QStyledItemDelegate>

struct RowButton;
class RegisterTable;

// Paints the badge cells and the row-button cell of a RegisterTable.
class RegisterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RegisterDelegate(RegisterTable* table);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Rectangles of the buttons inside a cell, in the order given, `height` high and `spacing` apart.
    static QList<QRect> button_rects(const QRect& cell, const QList<RowButton>& buttons, int height = 24,
                                     int spacing = 4);
    // The cell width a badge (with its late marker when late_days > 0) needs, margins included.
    static int badge_cell_width(const QString& status, int late_days);

private:
    void paint_badge(QPainter* p, const QRect& cell, const QString& status, int late_days) const;
    void paint_buttons(QPainter* p, const QRect& cell, int row) const;
    RegisterTable* table_;
};

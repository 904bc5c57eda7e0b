#pragma once
#include <QStyledItemDelegate>

// Paints a cell's own background (Qt::BackgroundRole) beneath its text: the style sheet's rule for
// table items would otherwise paint over it, so a linked line or a matching invoice would not stand out.
class AchtergrondDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

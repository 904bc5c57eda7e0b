#include "core/ui/achtergrond_delegate.h"

#include <QBrush>
#include <QPainter>

void AchtergrondDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QVariant achtergrond = index.data(Qt::BackgroundRole);
    if (achtergrond.isValid() && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, achtergrond.value<QBrush>());
    QStyledItemDelegate::paint(painter, option, index);
}

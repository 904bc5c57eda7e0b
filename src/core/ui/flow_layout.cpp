#include "core/ui/flow_layout.h"

#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace {
bool is_stretch(QLayoutItem* item) {
    return item->spacerItem() && (item->spacerItem()->expandingDirections() & Qt::Horizontal);
}

bool expands(QLayoutItem* item) {
    return item->expandingDirections() & Qt::Horizontal;
}

int item_height(QLayoutItem* item, int width) {
    if (item->hasHeightForWidth()) return std::max(item->heightForWidth(width), item->minimumSize().height());
    return item->sizeHint().height();
}
} // namespace

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_ << item;
}

void FlowLayout::addStretch() {
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

int FlowLayout::count() const {
    return int(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return items_.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return Qt::Horizontal;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest single item: everything else goes on further lines.
    QSize size;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One line of every item at its size hint.
    int width = 0, height = 0, shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    return {width + std::max(0, shown - 1) * spacing() + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    int y = area.top();
    int at = 0;
    while (at < items_.size()) {
        // The items of one line: as many as fit at their size hint (at least one).
        QList<QLayoutItem*> line;
        int used = 0;
        for (; at < items_.size(); ++at) {
            QLayoutItem* item = items_[at];
            if (item->isEmpty()) continue;
            const bool stretch = is_stretch(item);
            if (stretch && line.isEmpty()) continue; // a stretch at the start of a line pushes nothing
            const int w = stretch ? 0 : std::min(item->sizeHint().width(), area.width());
            const int next = used + (line.isEmpty() ? 0 : gap) + w;
            if (!line.isEmpty() && next > area.width()) break;
            line << item;
            used = next;
        }
        while (!line.isEmpty() && is_stretch(line.last())) {
            line.removeLast();
        }
        if (line.isEmpty()) break;
        int sharing = 0;
        for (QLayoutItem* item : line)
            if (is_stretch(item) || expands(item)) ++sharing;
        const int spare = std::max(0, area.width() - used);
        QList<int> widths;
        int height = 0;
        int shared = 0;
        for (QLayoutItem* item : line) {
            int w = is_stretch(item) ? 0 : std::min(item->sizeHint().width(), area.width());
            if (sharing > 0 && (is_stretch(item) || expands(item))) {
                const int extra = spare / sharing + (shared < spare % sharing ? 1 : 0);
                ++shared;
                w += extra;
            }
            widths << w;
            if (!is_stretch(item)) height = std::max(height, item_height(item, w));
        }
        if (apply) {
            int x = area.left();
            for (int i = 0; i < line.size(); ++i) {
                QLayoutItem* item = line[i];
                const int h =
                    is_stretch(item) ? 0 : std::min(height, std::max(item_height(item, widths[i]), 0));
                // Items that grow upright take the line's height; the others are centred on it.
                const bool tall = item->expandingDirections() & Qt::Vertical;
                const int item_h = tall ? height : h;
                item->setGeometry(QRect(x, y + (height - item_h) / 2, widths[i], item_h));
                x += widths[i] + gap;
            }
        }
        y += height + gap;
    }
    if (y > area.top()) y -= gap;
    const QMargins m = contentsMargins();
    return y - area.top() + m.top() + m.bottom();
}

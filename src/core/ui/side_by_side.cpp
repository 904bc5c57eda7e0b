#include "core/ui/side_by_side.h"

#include <QBoxLayout>
#include <algorithm>

SideBySide::SideBySide(QWidget* first, int first_stretch, QWidget* second, int second_stretch,
                       int least_width)
    : first_(first), second_(second), least_width_(least_width) {
    box_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->addWidget(first, first_stretch);
    box_->addWidget(second, second_stretch);
}

QSize SideBySide::minimumSizeHint() const {
    const QMargins m = box_->contentsMargins();
    const int wide = std::max(first_->minimumSizeHint().width(), second_->minimumSizeHint().width());
    return {wide + m.left() + m.right(), box_->minimumSize().height()};
}

void SideBySide::resizeEvent(QResizeEvent* event) {
    const QMargins m = box_->contentsMargins();
    const int both = least_width_ > 0 ? least_width_
                                      : first_->minimumSizeHint().width() + box_->spacing() +
                                            second_->minimumSizeHint().width() + m.left() + m.right();
    const auto direction = width() >= both ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (box_->direction() != direction) box_->setDirection(direction);
    QWidget::resizeEvent(event);
}

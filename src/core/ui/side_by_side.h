#pragma once
#include <QWidget>

class QBoxLayout;

// Two parts side by side where the width holds both, the second below the first where it does not,
// so a page never needs more width than the window gives. "Holds both" means at least `least_width`
// pixels, or, when that is 0, room for both at their least widths.
class SideBySide : public QWidget {
public:
    SideBySide(QWidget* first, int first_stretch, QWidget* second, int second_stretch, int least_width = 0);
    QBoxLayout* box() const { return box_; }

    // Only as wide as the wider part needs: narrower, the parts stack.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* first_;
    QWidget* second_;
    int least_width_;
    QBoxLayout* box_ = nullptr;
};

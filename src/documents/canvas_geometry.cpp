#include "documents/canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace {
bool resizable(const LayoutBlock& b) {
    return block_flag(b, "resizable_v", false) || block_flag(b, "resizable_h", false);
}

// Writes only a value that differs, so a drag that comes back to its start leaves the record
// (and the saved file) as it was.
bool store(LayoutBlock& b, const char* key, double v) {
    if (block_has(b, key) && b[key].is_number() && b[key].get<double>() == v) return false;
    b[key] = v;
    return true;
}
} // namespace

int CanvasGeometry::block_at(const Layout& blocks, const QPointF& px) {
    const double x = px2mm(px.x()), y = px2mm(px.y());
    for (int i = int(blocks.size()) - 1; i >= 0; --i) {
        const LayoutBlock& b = blocks[std::size_t(i)];
        if (!block_flag(b, "visible", true)) continue;
        const double bx = block_number(b, "x"), by = block_number(b, "y");
        if (bx <= x && x <= bx + block_number(b, "w") && by <= y && y <= by + block_number(b, "h")) return i;
    }
    return -1;
}

bool CanvasGeometry::on_handle(const LayoutBlock& b, const QPointF& px) {
    if (!resizable(b)) return false;
    const int right = mm2px(block_number(b, "x") + block_number(b, "w"));
    const int bottom = mm2px(block_number(b, "y") + block_number(b, "h"));
    return right - HANDLE_ZONE <= px.x() && px.x() <= right && bottom - HANDLE_ZONE <= px.y() &&
           px.y() <= bottom;
}

Qt::CursorShape CanvasGeometry::cursor_at(const Layout& blocks, const QPointF& px) {
    const int i = block_at(blocks, px);
    if (i < 0) return Qt::ArrowCursor;
    const LayoutBlock& b = blocks[std::size_t(i)];
    if (on_handle(b, px)) return Qt::SizeFDiagCursor;
    return block_flag(b, "locked_x", false) ? Qt::SizeVerCursor : Qt::SizeAllCursor;
}

double CanvasGeometry::round1(double v) {
    return std::round(v * 10) / 10;
}

void CanvasGeometry::press(const Layout& blocks, int index, const QPointF& px, const QPointF& screen) {
    const LayoutBlock& b = blocks.at(std::size_t(index));
    index_ = index;
    press_ = screen;
    changed_ = false;
    if (on_handle(b, px)) {
        mode_ = Mode::Resize;
        start_a_ = block_number(b, "w");
        start_b_ = block_number(b, "h");
    } else {
        mode_ = Mode::Move;
        start_a_ = block_number(b, "x");
        start_b_ = block_number(b, "y");
    }
}

bool CanvasGeometry::drag(Layout& blocks, const QPointF& screen) {
    if (mode_ == Mode::Idle || index_ < 0 || index_ >= int(blocks.size())) return false;
    LayoutBlock& b = blocks[std::size_t(index_)];
    const double dx = px2mm(screen.x() - press_.x()), dy = px2mm(screen.y() - press_.y());
    bool changed = false;
    if (mode_ == Mode::Resize) {
        const double grow_w = block_flag(b, "resizable_h", false) ? dx : 0;
        const double grow_h = block_flag(b, "resizable_v", false) ? dy : 0;
        const double w = std::max(20.0, std::min(start_a_ + grow_w, A4_W_MM - block_number(b, "x")));
        const double h = std::max(5.0, std::min(start_b_ + grow_h, A4_H_MM - block_number(b, "y")));
        changed |= store(b, "w", round1(w));
        changed |= store(b, "h", round1(h));
    } else {
        if (!block_flag(b, "locked_x", false)) {
            const double x = std::max(0.0, std::min(A4_W_MM - block_number(b, "w"), start_a_ + dx));
            changed |= store(b, "x", round1(x));
        }
        const double y = std::max(0.0, std::min(A4_H_MM - block_number(b, "h"), start_b_ + dy));
        changed |= store(b, "y", round1(y));
    }
    changed_ |= changed;
    return changed;
}

void CanvasGeometry::release() {
    mode_ = Mode::Idle;
    index_ = -1;
    changed_ = false;
}

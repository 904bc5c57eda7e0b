#pragma once
#include "documents/factuur_layout.h"

#include <QPointF>
#include <Qt>

// The mouse arithmetic of the layout canvas, apart from any widget: which block lies under a canvas
// pixel, whether a point grips a block's resize corner, and what a drag does to the block record.
// Positions are canvas pixels (see mm2px); offsets of a drag are screen pixels measured from the
// press, so a long drag does not drift.
class CanvasGeometry {
public:
    enum class Mode { Idle, Move, Resize };
    static constexpr int HANDLE_ZONE = 16; // twice the drawn handle: an easier target

    // The topmost visible block containing the point (edges included), or -1.
    static int block_at(const Layout& blocks, const QPointF& px);
    // Whether the point lies in the block's resize corner; never for a block that cannot resize.
    static bool on_handle(const LayoutBlock& block, const QPointF& px);
    // The pointer shape over the point: resize corner, vertical-only move, move, or none.
    static Qt::CursorShape cursor_at(const Layout& blocks, const QPointF& px);
    static double round1(double v);

    // Starts dragging the block at index: a resize when the press grips its corner, else a move.
    void press(const Layout& blocks, int index, const QPointF& px, const QPointF& screen);
    // Applies the offset from the press to the block, kept on the page; true when a field changed.
    bool drag(Layout& blocks, const QPointF& screen);
    void release();

    Mode mode() const { return mode_; }
    bool changed() const { return changed_; } // since the press

private:
    Mode mode_ = Mode::Idle;
    int index_ = -1;
    bool changed_ = false;
    QPointF press_;
    double start_a_ = 0; // x for a move, w for a resize
    double start_b_ = 0; // y for a move, h for a resize
};

#include "documents/ui/a4_canvas.h"

#include "core/settings.h"
#include "documents/ontwerp_teksten.h"
#include "documents/pdf_writer.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
const QColor SELECTION(0x4a, 0x9e, 0xff);

QRect block_rect(const LayoutBlock& b) {
    return QRect(mm2px(block_number(b, "x")), mm2px(block_number(b, "y")), mm2px(block_number(b, "w")),
                 mm2px(block_number(b, "h")));
}

QFont block_font(const LayoutBlock& b) {
    // The canvas shows three quarters of the printed size; the cap only keeps a wild file in bounds.
    const double shown = std::min(block_number(b, "font_size", 9) * 0.75, 1000.0);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(std::max(7, int(shown)));
    f.setBold(block_flag(b, "bold", false));
    return f;
}
} // namespace

A4Canvas::A4Canvas(QWidget* parent) : QWidget(parent), blocks_(load_layout()) {
    const Settings settings = load_settings();
    teksten_ = ontwerp_teksten(settings);
    if (const auto img = pdf::load_raster_image(settings.value(QStringLiteral("logo_pad")));
        img && !img->natural.isEmpty())
        logo_ = img->pixels;
    setFixedSize(mm2px(A4_W_MM), mm2px(A4_H_MM));
    setMouseTracking(true);
}

void A4Canvas::set_blocks(const Layout& blocks) {
    blocks_ = blocks;
    geometry_.release();
    if (!selected_.isEmpty() && !find_block(blocks_, selected_)) selected_.clear();
    update();
}

QString A4Canvas::text_of(const LayoutBlock& b) const {
    const auto it = teksten_.constFind(block_text(b, "content"));
    return it != teksten_.constEnd() ? *it : block_text(b, "label");
}

LayoutBlock* A4Canvas::get_block(const QString& id) {
    return find_block(blocks_, id);
}

void A4Canvas::_select(const QString& id) {
    selected_ = id;
    update();
    emit block_selected(id);
}

void A4Canvas::clear_selection() {
    selected_.clear();
    update();
}

void A4Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    // Margin guides at 8 mm, a visual aid only.
    p.setPen(QPen(QColor(180, 200, 240, 120), 1, Qt::DotLine));
    const int m = mm2px(8);
    p.drawLine(m, 0, m, height());
    p.drawLine(width() - m, 0, width() - m, height());
    p.drawLine(0, m, width(), m);
    p.drawLine(0, height() - m, width(), height() - m);

    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const LayoutBlock& b = blocks_[i];
        if (!block_flag(b, "visible", true)) continue;
        const QRect r = block_rect(b);
        const QString bg = block_text(b, "bg");
        if (!bg.isEmpty()) p.fillRect(r, layout_colour(bg));

        const QString fg = block_text(b, "fg");
        p.setPen(fg.isEmpty() ? auto_text_colour(blocks_, i) : layout_colour(fg));
        if (!logo_.isNull() && block_text(b, "id") == QLatin1String("bedrijf_naam_logo") && !r.isEmpty()) {
            // As the invoice places it: scaled to fit, proportions kept, on the left edge, centred in height.
            const QSize shown = logo_.size().scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(QPoint(r.left(), r.top() + (r.height() - shown.height()) / 2), shown), logo_);
        } else {
            p.setFont(block_font(b));
            p.drawText(r.adjusted(5, 5, -5, -5), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_of(b));
        }

        p.setBrush(Qt::NoBrush);
        if (!selected_.isEmpty() && block_text(b, "id") == selected_) {
            p.setPen(QPen(SELECTION, 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
            if (block_flag(b, "resizable_v", false) || block_flag(b, "resizable_h", false))
                p.fillRect(QRect(r.left() + r.width() - HANDLE_SIZE, r.top() + r.height() - HANDLE_SIZE,
                                 HANDLE_SIZE, HANDLE_SIZE),
                           SELECTION);
        } else {
            const auto under = effective_background(blocks_, i);
            const QColor outline = !under             ? QColor(80, 100, 200, 80)
                                   : is_light(*under) ? QColor(0, 0, 0, 50)
                                                      : QColor(255, 255, 255, 50);
            p.setPen(QPen(outline, 1, Qt::DashLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void A4Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int i = CanvasGeometry::block_at(blocks_, event->position());
    if (i < 0) {
        geometry_.release();
        _select({});
        return;
    }
    geometry_.press(blocks_, i, event->position(), event->globalPosition());
    _select(block_text(blocks_[std::size_t(i)], "id"));
}

void A4Canvas::mouseMoveEvent(QMouseEvent* event) {
    setCursor(CanvasGeometry::cursor_at(blocks_, event->position()));
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (geometry_.drag(blocks_, event->globalPosition())) update();
}

void A4Canvas::mouseReleaseEvent(QMouseEvent*) {
    const bool edited = geometry_.changed();
    geometry_.release();
    if (edited) emit drag_finished();
}

#include "core/ui/register_delegate.h"

#include "core/status.h"
#include "core/ui/register_table.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int BUTTON_PADDING = 8;

QFont button_font(bool bold) {
    QFont f;
    f.setPixelSize(11);
    f.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return f;
}

QFont badge_font() {
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

// Colours such as "rgba(74,222,128,0.12)" as the style sheets write them.
QColor css_color(const QString& css) {
    if (!css.startsWith(QLatin1String("rgba("))) return QColor(css);
    const QStringList parts = css.mid(5, css.size() - 6).split(',');
    if (parts.size() != 4) return QColor(css);
    QColor c(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt());
    c.setAlphaF(parts[3].trimmed().toFloat());
    return c;
}

void pill(QPainter* p, const QRect& r, int radius, const QColor& bg, const QColor& border, const QColor& fg,
          const QFont& font, const QString& text) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->fillPath(path, bg);
    p->setPen(QPen(border, 1));
    p->drawPath(path);
    p->setPen(fg);
    p->setFont(font);
    p->drawText(r, Qt::AlignCenter, text);
}
} // namespace

RegisterDelegate::RegisterDelegate(RegisterTable* table) : QStyledItemDelegate(table), table_(table) {}

QList<QRect> RegisterDelegate::button_rects(const QRect& cell, const QList<RowButton>& buttons, int height,
                                            int spacing) {
    QList<int> widths;
    int total = 0;
    for (const RowButton& b : buttons) {
        widths << (b.width > 0 ? b.width
                               : QFontMetrics(button_font(b.bold)).horizontalAdvance(b.text) +
                                     2 * BUTTON_PADDING + 2);
        total += widths.last();
    }
    total += spacing * int(std::max<qsizetype>(0, buttons.size() - 1));
    int x = cell.left() + std::max(4, (cell.width() - total) / 2);
    const int y = cell.top() + (cell.height() - height) / 2;
    QList<QRect> rects;
    for (int w : widths) {
        rects << QRect(x, y, w, height);
        x += w + spacing;
    }
    return rects;
}

void RegisterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant status = index.data(RegisterTable::BadgeRole);
    const bool button_cell = !table_->buttons().isEmpty() && index.column() == table_->columnCount() - 1;
    if (!status.isValid() && !button_cell) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as for any cell, then the painted content.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyledItemDelegate::paint(painter, opt, QModelIndex());
    if (opt.state & QStyle::State_Selected) painter->fillRect(option.rect, QColor("#ebedf2"));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (button_cell)
        paint_buttons(painter, option.rect, index.row());
    else
        paint_badge(painter, option.rect, status.toString(), index.data(RegisterTable::LateDaysRole).toInt());
    painter->restore();
}

namespace {
// The badge and its late marker side by side: cell margin 2, spacing 4.
constexpr int BADGE_MARGIN = 2;
constexpr int BADGE_SPACING = 4;

// The badge and, when late, the marker beside it, placed in a cell.
std::pair<QRect, QRect> badge_rects(const QRect& cell, const QString& status, int late_days) {
    const QFontMetrics fm(badge_font());
    const int w = fm.horizontalAdvance(status) + 16 + 2;
    const QRect r(cell.left() + BADGE_MARGIN, cell.top() + (cell.height() - 22) / 2, w, 22);
    if (late_days <= 0) return {r, QRect()};
    const QString text = te_laat_text(late_days);
    return {r, QRect(r.right() + 1 + BADGE_SPACING, r.top() + 2, fm.horizontalAdvance(text) + 12 + 2, 18)};
}
} // namespace

int RegisterDelegate::badge_cell_width(const QString& status, int late_days) {
    const auto [r, m] = badge_rects(QRect(0, 0, 0, 39), status, late_days);
    return (m.isNull() ? r : m).right() + 1 + BADGE_MARGIN;
}

void RegisterDelegate::paint_badge(QPainter* p, const QRect& cell, const QString& status,
                                   int late_days) const {
    const BadgeColors c = badge_colors(status);
    const auto [r, m] = badge_rects(cell, status, late_days);
    pill(p, r, 10, css_color(c.background), css_color(c.border), QColor(c.text), badge_font(), status);
    if (!m.isNull())
        pill(p, m, 4, QColor("#fee2e2"), QColor("#fca5a5"), QColor("#dc2626"), badge_font(),
             te_laat_text(late_days));
}

void RegisterDelegate::paint_buttons(QPainter* p, const QRect& cell, int row) const {
    const QList<RowButton> looks = table_->looks_of_row(row);
    const QList<QRect> rects = button_rects(cell, looks, table_->button_height(), table_->button_spacing());
    for (int i = 0; i < looks.size(); ++i)
        pill(p, rects[i], 4, QColor(looks[i].background), QColor(looks[i].border), QColor(looks[i].color),
             button_font(looks[i].bold), looks[i].text);
}

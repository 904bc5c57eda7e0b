#include "core/ui/register_delegate.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/status.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

namespace {
constexpr int BUTTON_PADDING = 8;
constexpr int ICON_PADDING = 5;  // beside an icon shown in place of the text
constexpr int BUTTON_MARGIN = 4; // least space between the buttons and the cell's edges

QFont button_font(bool bold) {
    QFont f;
    f.setPixelSize(scaled_px(11, UI_SCALE));
    f.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    return f;
}

QFont badge_font() {
    QFont f;
    f.setPixelSize(scaled_px(11, UI_SCALE));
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

bool shows_icon(const RowButton& b, bool compact) {
    return compact && !b.icon.isEmpty();
}

QString label(const RowButton& b, bool compact) {
    return shows_icon(b, compact) ? b.icon : b.text;
}

QList<int> button_widths(const QList<RowButton>& buttons, bool compact) {
    QList<int> widths;
    for (const RowButton& b : buttons) {
        const QFontMetrics fm(button_font(b.bold));
        if (shows_icon(b, compact))
            widths << fm.horizontalAdvance(b.icon) + 2 * ICON_PADDING + 2;
        else
            widths << (b.width > 0 ? b.width : fm.horizontalAdvance(b.text) + 2 * BUTTON_PADDING + 2);
    }
    return widths;
}

int buttons_total(const QList<int>& widths, int spacing) {
    int total = spacing * int(std::max<qsizetype>(0, widths.size() - 1));
    for (int w : widths)
        total += w;
    return total;
}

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

void paint_badge(QPainter* p, const QRect& cell, const QString& status, int late_days) {
    const BadgeColors c = badge_colors(status);
    const auto [r, m] = badge_rects(cell, status, late_days);
    pill(p, r, 10, css_color(c.background), css_color(c.border), QColor(c.text), badge_font(), status);
    if (!m.isNull())
        pill(p, m, 4, QColor(LOOK_RED_100), QColor(LOOK_RED_300), QColor(LOOK_RED_600), badge_font(),
             te_laat_text(late_days));
}
} // namespace

RegisterDelegate::RegisterDelegate(QTableView* view)
    : QStyledItemDelegate(view), view_(view), viewport_(view->viewport()) {
    view->setItemDelegate(this);
    view->setMouseTracking(true);
    viewport_->installEventFilter(this); // the hand cursor over the buttons
}

void RegisterDelegate::set_buttons(const QList<RowButton>& buttons, int column_width) {
    buttons_ = buttons;
    full_width_ = column_width;
    compact_ = false;
    const int last = view_->model()->columnCount() - 1;
    view_->horizontalHeader()->setSectionResizeMode(last, QHeaderView::Fixed);
    view_->setColumnWidth(last, column_width);
}

bool RegisterDelegate::can_compact() const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [](const RowButton& b) { return !b.icon.isEmpty(); });
}

int RegisterDelegate::compact_width() const {
    return std::min(full_width_, button_cell_width(buttons_, button_spacing_, true));
}

void RegisterDelegate::set_compact(bool compact) {
    if (buttons_.isEmpty()) return;
    compact_ = compact && can_compact();
    view_->setColumnWidth(view_->model()->columnCount() - 1, compact_ ? compact_width() : full_width_);
    viewport_->update();
}

void RegisterDelegate::set_button_metrics(int height, int spacing) {
    button_height_ = height;
    button_spacing_ = spacing;
    view_->viewport()->update();
}

bool RegisterDelegate::is_button_cell(const QModelIndex& index) const {
    return !buttons_.isEmpty() && index.isValid() &&
           index.column() == index.model()->columnCount(index.parent()) - 1;
}

QList<RowButton> RegisterDelegate::looks_of(const QModelIndex& cell) const {
    const QVariant keys = cell.data(ButtonsRole);
    if (!keys.isValid()) return buttons_;
    QList<RowButton> looks;
    for (const QString& key : keys.toStringList()) {
        RowButton look{key, key, LOOK_WHITE, LOOK_TEXT_SOFT, LOOK_BORDER_STRONG};
        for (const RowButton& b : buttons_)
            if (b.key == key) look = b;
        looks << look;
    }
    return looks;
}

QStringList RegisterDelegate::buttons_of_row(int row) const {
    const QAbstractItemModel* model = view_->model();
    const QModelIndex cell = model->index(row, model->columnCount() - 1);
    if (!is_button_cell(cell)) return {};
    QStringList keys;
    for (const RowButton& b : looks_of(cell))
        keys << b.key;
    return keys;
}

QRect RegisterDelegate::button_rect(int row, const QString& key) const {
    const qsizetype at = buttons_of_row(row).indexOf(key);
    if (at < 0) return {};
    const QModelIndex cell = view_->model()->index(row, view_->model()->columnCount() - 1);
    return button_rects(view_->visualRect(cell), looks_of(cell), button_height_, button_spacing_, compact_)
        .value(at);
}

int RegisterDelegate::button_at(const QModelIndex& cell, const QRect& rect, const QPoint& pos) const {
    if (!is_button_cell(cell)) return -1;
    const QList<QRect> rects = button_rects(rect, looks_of(cell), button_height_, button_spacing_, compact_);
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos)) return i;
    return -1;
}

QList<QRect> RegisterDelegate::button_rects(const QRect& cell, const QList<RowButton>& buttons, int height,
                                            int spacing, bool compact) {
    const QList<int> widths = button_widths(buttons, compact);
    int x = cell.left() + std::max(BUTTON_MARGIN, (cell.width() - buttons_total(widths, spacing)) / 2);
    const int y = cell.top() + (cell.height() - height) / 2;
    QList<QRect> rects;
    for (int w : widths) {
        rects << QRect(x, y, w, height);
        x += w + spacing;
    }
    return rects;
}

int RegisterDelegate::button_cell_width(const QList<RowButton>& buttons, int spacing, bool compact) {
    return buttons_total(button_widths(buttons, compact), spacing) + 2 * BUTTON_MARGIN;
}

int RegisterDelegate::badge_cell_width(const QString& status, int late_days) {
    const auto [r, m] = badge_rects(QRect(0, 0, 0, 39), status, late_days);
    return (m.isNull() ? r : m).right() + 1 + BADGE_MARGIN;
}

void RegisterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant status = index.data(BadgeRole);
    const bool button_cell = is_button_cell(index);
    if (!status.isValid() && !button_cell) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as for any cell, then the painted content.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyledItemDelegate::paint(painter, opt, QModelIndex());
    if (opt.state & QStyle::State_Selected) painter->fillRect(option.rect, QColor(LOOK_HOVER));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (button_cell) {
        const QList<RowButton> looks = looks_of(index);
        const QList<QRect> rects =
            button_rects(option.rect, looks, button_height_, button_spacing_, compact_);
        for (int i = 0; i < looks.size(); ++i)
            pill(painter, rects[i], 4, QColor(looks[i].background), QColor(looks[i].border),
                 QColor(looks[i].color), button_font(looks[i].bold), label(looks[i], compact_));
    } else {
        paint_badge(painter, option.rect, status.toString(), index.data(LateDaysRole).toInt());
    }
    painter->restore();
}

bool RegisterDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The view hands over a release only when the press was on the same cell.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int at = button_at(index, option.rect, mouse->position().toPoint());
        if (at >= 0) {
            if (mouse->button() == Qt::LeftButton) {
                const QVariant id = index.siblingAtColumn(0).data(IdRole);
                if (id.isValid()) emit rowAction(looks_of(index).at(at).key, id.toInt());
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RegisterDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        const int at = button_at(index, option.rect, event->pos());
        QString tip;
        if (at >= 0) {
            const RowButton b = looks_of(index).at(at);
            tip = b.tooltip.isEmpty() && shows_icon(b, compact_) ? b.text : b.tooltip;
        }
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view->viewport());
            return true;
        }
        // A name cut short in a narrow column can still be read whole.
        if (index.isValid() && !is_button_cell(index) && !index.data(BadgeRole).isValid() &&
            !index.data(Qt::ToolTipRole).isValid() && is_elided(option, index)) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // Names come from outside: never rendered as rich text.
            QToolTip::showText(
                event->globalPos(),
                Qt::mightBeRichText(text)
                    ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped())
                    : text,
                view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool RegisterDelegate::is_elided(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.text.isEmpty()) return false;
    const QWidget* widget = opt.widget ? opt.widget : view_;
    const QStyle* style = widget->style();
    // The item's text area less the margin the style keeps beside the text, as it paints it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).width() - 2 * margin;
    return opt.fontMetrics.horizontalAdvance(opt.text) > room;
}

bool RegisterDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Only the pointer is compared: the viewport also has events while the view is being destroyed.
    if (watched != viewport_) return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex index = view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        viewport_->setCursor(is_button_cell(index) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return false; // the viewport is no editor: its events stay the view's
}

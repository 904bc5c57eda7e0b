#include "core/ui/column_fitter.h"
#include "core/ui/style.h"

#include "core/ui/register_delegate.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <climits>

namespace {
// Measuring a text costs some microseconds: beyond this many rows the longest text by characters
// stands in for the widest. Long lists hold numbers, dates and amounts, as wide as they are long.
constexpr int MEASURED_ROWS = 2000;
// A text this short is a value (a status, a type, a city, a unit), never cut while free text can give.
constexpr int SHORT_VALUE = 12;
// Free text cut below its heading keeps this much, so a few letters and the ellipsis still show.
constexpr int LEAST_FREE = 48;

int sum(const QList<int>& v) {
    int s = 0;
    for (int x : v)
        s += x;
    return s;
}

// Widths between `lo` and `hi` that fit in `room`: the extra beyond each `lo` is capped at one level,
// so the widest give way first and none drops below its `lo`.
QList<int> squeezed(const QList<int>& lo, const QList<int>& hi, int room) {
    if (sum(hi) <= room) return hi;
    const int lo_sum = sum(lo);
    int low = 0, high = 0;
    for (int c = 0; c < lo.size(); ++c)
        high = std::max(high, hi[c] - lo[c]);
    while (low < high) { // the highest cap that still fits
        const int cap = (low + high + 1) / 2;
        int total = lo_sum;
        for (int c = 0; c < lo.size(); ++c)
            total += std::min(hi[c] - lo[c], cap);
        if (total <= room)
            low = cap;
        else
            high = cap - 1;
    }
    QList<int> out;
    for (int c = 0; c < lo.size(); ++c)
        out << lo[c] + std::min(hi[c] - lo[c], low);
    return out;
}

// A number, a date, an amount, a code, or a short value: shown whole wherever the room allows.
bool is_whole_text(const QString& text) {
    if (text.size() <= SHORT_VALUE) return true;
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
}

struct Measure {
    int needed = 0;
    bool whole = true;
};

// The width the widest text or badge of a column needs, and whether every text of it is whole. Only
// the widest text is measured for its full cell size and each distinct badge once, so a long list
// stays quick.
Measure measure(const QTableView* view, int column) {
    const QAbstractItemModel* model = view->model();
    const QFontMetrics fm = view->fontMetrics();
    const bool measured = model->rowCount() <= MEASURED_ROWS;
    QHash<std::pair<QString, int>, int> badges;
    Measure m;
    int widest = -1, widest_width = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        if (const QVariant status = index.data(RegisterDelegate::BadgeRole); status.isValid()) {
            const std::pair<QString, int> badge{status.toString(),
                                                index.data(RegisterDelegate::LateDaysRole).toInt()};
            auto it = badges.find(badge);
            if (it == badges.end())
                it = badges.insert(badge, RegisterDelegate::badge_cell_width(badge.first, badge.second));
            m.needed = std::max(m.needed, it.value());
            continue;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (m.whole && !is_whole_text(text)) m.whole = false;
        const int width = measured ? fm.horizontalAdvance(text) : int(text.size());
        if (width > widest_width) {
            widest = r;
            widest_width = width;
        }
    }
    if (widest >= 0)
        m.needed = std::max(m.needed, view->sizeHintForIndex(model->index(widest, column)).width());
    return m;
}

bool has_row_buttons(const QTableView* view) {
    const auto* painted = qobject_cast<const RegisterDelegate*>(view->itemDelegate());
    return painted && !painted->buttons().isEmpty();
}
} // namespace

ColumnFitter::ColumnFitter(QTableView* view, const Options& options)
    : QObject(view), view_(view), options_(options) {
    view->installEventFilter(this);
}

ColumnFitter* ColumnFitter::of(QTableView* view, const Options& options) {
    if (auto* fitter = view->findChild<ColumnFitter*>(QString(), Qt::FindDirectChildrenOnly)) return fitter;
    return new ColumnFitter(view, options);
}

int ColumnFitter::heading_width(const QTableView* view, int column) {
    QFont font;
    font.setPixelSize(scaled_px(11, UI_SCALE));
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
    // The header's own measure, once its style is in force, also counts the style's margins.
    return std::max(QFontMetrics(font).horizontalAdvance(heading) + 2 * 12 + 4,
                    view->horizontalHeader()->isVisible() ? view->horizontalHeader()->sectionSizeHint(column)
                                                          : 0);
}

int ColumnFitter::data_columns() const {
    const int count = view_->model()->columnCount();
    return has_row_buttons(view_) ? count - 1 : count;
}

void ColumnFitter::fit(const QList<ColumnFitter*>& group) {
    if (group.isEmpty()) return;
    const Options& options = group.first()->options_;
    const int columns = group.first()->data_columns();
    for (ColumnFitter* f : group) {
        if (f->built_widths_.isEmpty())
            for (int c = 0; c < columns; ++c)
                f->built_widths_ << f->view_->columnWidth(c);
        f->view_->ensurePolished();
    }
    const int limit = options.max_fitted_width > 0 ? options.max_fitted_width : INT_MAX;
    QList<Column> fitted;
    for (int c = 0; c < columns; ++c) {
        Column col;
        col.whole = c != options.stretch_column && !options.free_text.contains(c);
        int needed = 0, built = 0;
        for (const ColumnFitter* f : group) {
            col.heading = std::max(col.heading, heading_width(f->view_, c));
            built = std::max(built, f->built_widths_.value(c));
            if (c == options.stretch_column) continue; // it takes what is left whatever its texts
            const Measure m = measure(f->view_, c);
            needed = std::max(needed, m.needed);
            col.whole = col.whole && m.whole;
        }
        if (c == options.stretch_column) {
            // A stretching section is never narrower than the header's least section.
            col.heading =
                std::max(col.heading, group.first()->view_->horizontalHeader()->minimumSectionSize());
            col.floor = col.heading;
            col.want = std::max(col.heading, READABLE_STRETCH);
        } else if (col.whole) {
            col.needed = needed;
            col.floor = std::max(col.heading, needed);
            col.want = std::max(col.floor, built);
        } else {
            col.floor = col.heading;
            col.want = std::max({col.heading, built, std::min(needed, limit)});
        }
        fitted << col;
    }
    for (ColumnFitter* f : group) {
        f->group_ = group;
        f->columns_ = fitted;
    }
    group.first()->apply();
}

int ColumnFitter::room(int buttons) const {
    // Until the view is shown it has no width of its own to fit in. A vertical scroll bar may come
    // with more rows, so its width is kept free.
    if (!view_->isVisible()) return INT_MAX;
    return view_->width() - 2 * view_->frameWidth() - view_->verticalScrollBar()->sizeHint().width() -
           buttons;
}

void ColumnFitter::apply() {
    if (columns_.isEmpty()) return;
    const int n = int(columns_.size());
    auto* painted = qobject_cast<RegisterDelegate*>(view_->itemDelegate());
    const bool buttons = has_row_buttons(view_);
    int room = this->room(buttons ? painted->full_width() : 0);
    // The stages of giving way, each from where the last one ended: free text down to its heading;
    // whole columns down to their widest text or heading; their headings down to the widest text (a
    // figure outweighs its heading, which a tooltip shows whole); free text below its heading;
    // everything down to the least a section may be. A stretching section is never narrower than the
    // header's least section.
    const int least = view_->horizontalHeader()->minimumSectionSize();
    QList<bool> hidden(n, false);
    const auto stage = [&](auto width_of) {
        QList<int> lo;
        for (int c = 0; c < n; ++c)
            lo << (hidden[c] ? 0 : std::max(width_of(columns_[c]), least));
        return lo;
    };
    const auto whole_fits = [&] { return sum(stage([](const Column& c) { return c.floor; })) <= room; };
    // Too narrow for the figures and their headings beside a readable name: the row buttons shorten
    // to their icons first, then the columns the register can do without leave the view.
    const auto fits_readable = [&] {
        QList<int> lo = stage([](const Column& c) { return c.floor; });
        const int s = options_.stretch_column;
        if (s >= 0 && s < n) lo[s] = std::max(lo[s], columns_[s].want);
        return sum(lo) <= room;
    };
    const bool compact = buttons && painted->can_compact() && !fits_readable();
    if (compact) room = this->room(painted->compact_width());
    if (!whole_fits())
        for (int c : options_.hide_when_narrow)
            if (c >= 0 && c < n) hidden[c] = true;
    const QList<QList<int>> stages{
        stage([](const Column& c) { return c.want; }),
        stage([](const Column& c) { return c.whole ? c.want : c.floor; }),
        stage([](const Column& c) { return c.floor; }),
        stage([](const Column& c) { return c.whole ? c.needed : c.floor; }),
        stage([](const Column& c) { return c.whole ? c.needed : std::min(c.heading, LEAST_FREE); }),
        stage([](const Column&) { return 0; }),
    };
    QList<int> widths = stages.first();
    if (sum(widths) > room) {
        widths = stages.last(); // nothing fits: the least, sideways scrolling as small as it gets
        for (int s = 1; s < stages.size(); ++s) {
            QList<int> lo = stages[s];
            for (int c = 0; c < n; ++c)
                lo[c] = std::min(lo[c], stages[s - 1][c]);
            if (sum(lo) <= room) {
                widths = squeezed(lo, stages[s - 1], room);
                break;
            }
        }
    }
    for (ColumnFitter* f : group_) {
        if (auto* d = qobject_cast<RegisterDelegate*>(f->view_->itemDelegate()); d && buttons)
            d->set_compact(compact);
        auto* table = qobject_cast<QTableWidget*>(f->view_);
        for (int c = 0; c < n; ++c) {
            f->view_->setColumnHidden(c, hidden[c]);
            if (c != f->options_.stretch_column && !hidden[c]) f->view_->setColumnWidth(c, widths[c]);
            // A heading cut short keeps its start in sight (its tooltip tells it whole).
            QTableWidgetItem* heading = table ? table->horizontalHeaderItem(c) : nullptr;
            if (!heading || c == f->options_.stretch_column) continue;
            const Qt::Alignment align =
                widths[c] < columns_[c].heading ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
            if (heading->textAlignment() != int(align)) heading->setTextAlignment(align);
        }
    }
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) apply();
    return QObject::eventFilter(watched, event);
}

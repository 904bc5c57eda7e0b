#include "core/ui/register_card.h"

#include "core/look.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/register_table.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {
constexpr int BUTTON_HEIGHT = 29;
constexpr int CARD_SPACING = 12;
// Measuring a text costs some microseconds: beyond this many rows the longest text by characters
// stands in for the widest. Long lists hold numbers, dates and amounts, as wide as they are long.
constexpr int MEASURED_ROWS = 2000;
// What the stretching column keeps at least, so a name or description stays readable.
constexpr int READABLE_STRETCH = 150;

// Fitted widths that fit in `room`: the extra beyond each floor is capped at one level, so the
// widest fits give way first and no column drops below its floor.
QList<int> squeezed(const QList<int>& floors, const QList<int>& wants, int room) {
    int floor_sum = 0, want_sum = 0;
    for (int c = 0; c < floors.size(); ++c) {
        floor_sum += floors[c];
        want_sum += wants[c];
    }
    if (want_sum <= room) return wants;
    int lo = 0, hi = 0;
    for (int c = 0; c < floors.size(); ++c)
        hi = std::max(hi, wants[c] - floors[c]);
    while (lo < hi) { // the highest cap that still fits
        const int cap = (lo + hi + 1) / 2;
        int sum = floor_sum;
        for (int c = 0; c < floors.size(); ++c)
            sum += std::min(wants[c] - floors[c], cap);
        if (sum <= room)
            lo = cap;
        else
            hi = cap - 1;
    }
    QList<int> out;
    for (int c = 0; c < floors.size(); ++c)
        out << floors[c] + std::min(wants[c] - floors[c], lo);
    return out;
}

QTableView* model_view(QAbstractItemModel* model) {
    auto* view = new QTableView;
    view->setModel(model);
    RegisterTable::apply_look(view);
    return view;
}

QLabel* styled_label(const QString& text, const QString& style) {
    auto* label = new QLabel(text);
    label->setStyleSheet(style);
    return label;
}

// The width the widest text or badge of a column needs. Only the widest text is measured for its
// full cell size and each distinct badge once, so a long list stays quick.
int needed_width(const QTableView* view, int column) {
    const QAbstractItemModel* model = view->model();
    const QFontMetrics fm = view->fontMetrics();
    const bool measured = model->rowCount() <= MEASURED_ROWS;
    QHash<std::pair<QString, int>, int> badges;
    int needed = 0, widest = -1, widest_width = -1;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, column);
        if (const QVariant status = index.data(RegisterDelegate::BadgeRole); status.isValid()) {
            const std::pair<QString, int> badge{status.toString(),
                                                index.data(RegisterDelegate::LateDaysRole).toInt()};
            auto it = badges.find(badge);
            if (it == badges.end())
                it = badges.insert(badge, RegisterDelegate::badge_cell_width(badge.first, badge.second));
            needed = std::max(needed, it.value());
        } else {
            const QString text = index.data(Qt::DisplayRole).toString();
            const int width = measured ? fm.horizontalAdvance(text) : int(text.size());
            if (width > widest_width) {
                widest = r;
                widest_width = width;
            }
        }
    }
    if (widest >= 0) needed = std::max(needed, view->sizeHintForIndex(model->index(widest, column)).width());
    return needed;
}
} // namespace

RegisterCard::RegisterCard(QWidget* page, const QStringList& headers, const Look& look)
    : RegisterCard(page, new RegisterTable(headers), look) {}

RegisterCard::RegisterCard(QWidget* page, QAbstractItemModel* model, const Look& look)
    : RegisterCard(page, model_view(model), look) {}

RegisterCard::RegisterCard(QWidget* page, QTableView* view, const Look& look)
    : QFrame(page), look_(look), view_(view) {
    setObjectName(QStringLiteral("card"));
    auto* outer = qobject_cast<QBoxLayout*>(page->layout());
    if (!outer) {
        outer = new QVBoxLayout(page);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(CARD_SPACING);
    }
    outer->addWidget(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new QHBoxLayout;
    header_->setContentsMargins(16, look.header_margin, 16, look.header_margin);
    header_->setSpacing(10);
    header_->addStretch();
    column->addLayout(header_);
    column->addWidget(make_divider());

    for (int c = 0; c < view_->model()->columnCount() - 1; ++c)
        heading_widths_ << view_->columnWidth(c);
    view_->horizontalHeader()->setSectionResizeMode(look.stretch_column, QHeaderView::Stretch);
    view_->verticalHeader()->setDefaultSectionSize(look.row_height);
    RegisterDelegate* painted = delegate();
    painted->set_button_metrics(BUTTON_HEIGHT, look.button_spacing);
    // A clipped last button could not be clicked: the column grows to fit them all.
    painted->set_buttons(look.buttons, std::max(look.button_column, RegisterDelegate::button_cell_width(
                                                                        look.buttons, look.button_spacing)));
    column->addWidget(view_);
    connect(painted, &RegisterDelegate::rowAction, this, &RegisterCard::rowAction);
}

QLabel* RegisterCard::add_title(const QString& text, const QString& color) {
    QLabel* label =
        styled_label(text, QStringLiteral("font-size: 13px; font-weight: bold; color: %1;").arg(color));
    header_->insertWidget(left_count_++, label);
    return label;
}

QLabel* RegisterCard::add_info_label(const QString& text, const QString& color) {
    QLabel* label = styled_label(text, QStringLiteral("color: %1; font-size: 12px;").arg(color));
    header_->insertWidget(left_count_++, label);
    return label;
}

QLabel* RegisterCard::add_control_label(const QString& text) {
    QLabel* label = styled_label(text, QStringLiteral("color: " LOOK_TEXT_SOFT "; font-size: 12px;"));
    add_control(label);
    return label;
}

void RegisterCard::add_control(QWidget* widget) {
    header_->addWidget(widget);
}

QPushButton* RegisterCard::add_primary_button(const QString& text, int height) {
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("btn_primary"));
    button->setFixedHeight(height);
    header_->addWidget(button);
    return button;
}

void RegisterCard::fit_columns() {
    fit_columns({this});
}

void RegisterCard::fit_columns(const QList<RegisterCard*>& cards) {
    if (cards.isEmpty()) return;
    const Look& look = cards.first()->look_;
    const int button_column = cards.first()->view_->model()->columnCount() - 1;
    for (RegisterCard* card : cards) {
        if (card->built_widths_.isEmpty())
            for (int c = 0; c < button_column; ++c)
                card->built_widths_ << card->view_->columnWidth(c);
        card->view_->ensurePolished();
    }
    const int limit = look.max_fitted_width > 0 ? look.max_fitted_width : INT_MAX;
    QList<int> floors, wants;
    for (int c = 0; c < button_column; ++c) {
        int width = 0, floor = 0, needed = 0;
        for (const RegisterCard* card : cards) {
            // The stretching column's present width is only what it was stretched to.
            const int built =
                c == look.stretch_column ? card->heading_widths_.value(c) : card->built_widths_.value(c);
            width = std::max(width, built);
            // Only a width the page set is kept whatever comes; the heading's own width gives way
            // in a narrow window like any fitted width.
            if (built != card->heading_widths_.value(c)) floor = std::max(floor, built);
            if (c != look.stretch_column) needed = std::max(needed, needed_width(card->view_, c));
        }
        floors << std::max(floor, cards.first()->view_->horizontalHeader()->minimumSectionSize());
        wants << std::max(width, std::min(needed, limit));
    }
    for (RegisterCard* card : cards) {
        card->group_ = cards;
        card->floors_ = floors;
        card->wants_ = wants;
    }
    cards.first()->apply_fitted_widths();
}

void RegisterCard::apply_fitted_widths() {
    if (floors_.isEmpty()) return;
    const int stretch = look_.stretch_column;
    const int last = int(floors_.size());
    QList<int> floors = floors_, wants = wants_;
    floors.removeAt(stretch);
    wants.removeAt(stretch);
    // Until the card is shown it has no width of its own to fit in. A vertical scroll bar may come
    // with more rows, so its width is kept free.
    const int room = isVisible()
                         ? contentsRect().width() - 2 * view_->frameWidth() -
                               view_->verticalScrollBar()->sizeHint().width() - view_->columnWidth(last) -
                               std::max(READABLE_STRETCH, wants_.value(stretch))
                         : INT_MAX;
    QList<int> widths = squeezed(floors, wants, room);
    widths.insert(stretch, 0);
    for (RegisterCard* card : group_)
        for (int c = 0; c < last; ++c)
            if (c != stretch) card->view_->setColumnWidth(c, widths[c]);
}

void RegisterCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    apply_fitted_widths();
}

void RegisterCard::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    apply_fitted_widths();
}

RegisterTable* RegisterCard::table() const {
    return qobject_cast<RegisterTable*>(view_);
}

RegisterDelegate* RegisterCard::delegate() const {
    return static_cast<RegisterDelegate*>(view_->itemDelegate());
}

std::optional<int> RegisterCard::id_at(int row) const {
    const QVariant id = view_->model()->index(row, 0).data(RegisterDelegate::IdRole);
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

QString RegisterCard::name_of(int id) const {
    const QAbstractItemModel* model = view_->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex first = model->index(r, 0);
        if (const QVariant v = first.data(RegisterDelegate::IdRole); v.isValid() && v.toInt() == id)
            return first.data(RegisterDelegate::NameRole).toString();
    }
    return {};
}

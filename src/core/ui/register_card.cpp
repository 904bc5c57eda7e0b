#include "core/ui/register_card.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/column_fitter.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/register_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {
constexpr int BUTTON_HEIGHT = 29;
constexpr int CARD_SPACING = 12;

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

    view_->horizontalHeader()->setSectionResizeMode(look.stretch_column, QHeaderView::Stretch);
    view_->verticalHeader()->setDefaultSectionSize(look.row_height);
    RegisterDelegate* painted = delegate();
    painted->set_button_metrics(BUTTON_HEIGHT, look.button_spacing);
    // A clipped last button could not be clicked: the column grows to fit them all. A card without
    // row buttons keeps its last column for its figures.
    if (!look.buttons.isEmpty())
        painted->set_buttons(
            look.buttons, std::max(look.button_column,
                                   RegisterDelegate::button_cell_width(look.buttons, look.button_spacing)));
    column->addWidget(view_);
    fitter_ = new ColumnFitter(
        view_, {look.stretch_column, look.max_fitted_width, look.hide_when_narrow, look.free_text});
    connect(painted, &RegisterDelegate::rowAction, this, &RegisterCard::rowAction);
}

QLabel* RegisterCard::add_title(const QString& text, const QString& color) {
    QLabel* label =
        lettergrootte(styled_label(text, QStringLiteral("font-weight: bold; color: %1;").arg(color)), 13);
    header_->insertWidget(left_count_++, label);
    return label;
}

QLabel* RegisterCard::add_info_label(const QString& text, const QString& color) {
    QLabel* label = lettergrootte(styled_label(text, QStringLiteral("color: %1;").arg(color)), 12);
    header_->insertWidget(left_count_++, label);
    return label;
}

QLabel* RegisterCard::add_control_label(const QString& text) {
    QLabel* label = lettergrootte(styled_label(text, QStringLiteral("color: " LOOK_TEXT_SOFT ";")), 12);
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
    QList<ColumnFitter*> group;
    for (RegisterCard* card : cards)
        group << card->fitter_;
    ColumnFitter::fit(group);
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

void RegisterCard::set_tickable(int row, bool tickable) {
    RegisterTable* t = table();
    if (!t || !look_.tick_column) return;
    QTableWidgetItem* box = t->item(row, 0);
    if (!box) {
        box = new QTableWidgetItem;
        t->setItem(row, 0, box);
    }
    box->setCheckState(Qt::Unchecked);
    box->setFlags(tickable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           : Qt::ItemIsSelectable);
}

QList<int> RegisterCard::ticked_ids() const {
    QList<int> ids;
    const RegisterTable* t = table();
    if (!t || !look_.tick_column) return ids;
    for (int r = 0; r < t->rowCount(); ++r)
        if (const QTableWidgetItem* box = t->item(r, 0); box && box->checkState() == Qt::Checked)
            ids << box->data(RegisterDelegate::IdRole).toInt();
    return ids;
}

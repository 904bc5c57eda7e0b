#include "core/ui/register_card.h"

#include "core/ui/dialog_parts.h"
#include "core/ui/register_table.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int BUTTON_HEIGHT = 29;
constexpr int BUTTON_COLUMN = 140;
constexpr int MAX_FITTED_WIDTH = 240; // leaves the stretching name column room in a small window
} // namespace

RegisterCard::RegisterCard(QWidget* page, const QStringList& headers, const Look& look)
    : QFrame(page), stretch_column_(look.stretch_column) {
    setObjectName(QStringLiteral("card"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new QHBoxLayout;
    header_->setContentsMargins(16, 12, 16, 12);
    header_->setSpacing(10);
    header_->addStretch();
    column->addLayout(header_);
    column->addWidget(make_divider());

    table_ = new RegisterTable(headers);
    table_->horizontalHeader()->setSectionResizeMode(look.stretch_column, QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(look.row_height);
    table_->set_buttons({RowButton::bewerk(), RowButton::wis()}, BUTTON_COLUMN);
    table_->set_button_metrics(BUTTON_HEIGHT, look.button_spacing);
    column->addWidget(table_);

    connect(table_, &RegisterTable::rowButtonClicked, this, [this](int row, const QString& text) {
        const std::optional<int> id = id_at(row);
        if (!id) return;
        if (text == QLatin1String("Bewerk"))
            emit editRequested(*id, row);
        else if (text == QLatin1String("Wis"))
            emit deleteRequested(*id, row);
    });
}

QLabel* RegisterCard::add_info_label(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #2c2f3a; font-size: 12px;"));
    header_->insertWidget(left_count_++, label);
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
    const int button_column = table_->columnCount() - 1;
    if (built_widths_.isEmpty())
        for (int c = 0; c < button_column; ++c)
            built_widths_ << table_->columnWidth(c);
    table_->ensurePolished();
    const QFontMetrics fm = table_->fontMetrics();
    for (int c = 0; c < button_column; ++c) {
        if (c == stretch_column_) continue;
        int widest = -1, widest_advance = -1;
        for (int r = 0; r < table_->rowCount(); ++r) {
            const QTableWidgetItem* it = table_->item(r, c);
            if (!it) continue;
            if (const int advance = fm.horizontalAdvance(it->text()); advance > widest_advance) {
                widest = r;
                widest_advance = advance;
            }
        }
        int width = built_widths_[c];
        if (widest >= 0) {
            const int needed = table_->sizeHintForIndex(table_->model()->index(widest, c)).width();
            width = std::max(width, std::min(needed, MAX_FITTED_WIDTH));
        }
        table_->setColumnWidth(c, width);
    }
}

std::optional<int> RegisterCard::id_at(int row) const {
    const QVariant id = table_->row_id(row);
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

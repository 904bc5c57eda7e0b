#include "documents/ui/color_palette.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/prompts.h"
#include "documents/factuur_layout.h"
#include "documents/ui/color_swatch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ColorPalette::ColorPalette(QWidget* parent) : QWidget(parent), current_(QStringLiteral(LOOK_GOLD)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    for (int i = 0; i < PALETTE_COLORS().size(); ++i) {
        auto* swatch = new ColorSwatch(PALETTE_COLORS()[i]);
        grid->addWidget(swatch, i / 10, i % 10);
        connect(swatch, &ColorSwatch::color_picked, this, &ColorPalette::set_color);
    }
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    preview_ = new QLabel;
    preview_->setFixedSize(28, 28);
    text_ = new QLabel;
    stijlrol(text_, "stil");
    lettergrootte(text_, 11);
    custom_ = new QPushButton(QStringLiteral("+ Eigen kleur"));
    none_ = new QPushButton(QStringLiteral("∅ Geen"));
    for (QPushButton* b : {custom_, none_}) {
        b->setFixedHeight(28);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("padding: 0 8px;"));
    }
    row->addWidget(preview_);
    row->addWidget(text_);
    row->addStretch();
    row->addWidget(custom_);
    row->addWidget(none_);
    layout->addLayout(row);

    connect(custom_, &QPushButton::clicked, this, &ColorPalette::_choose_custom);
    connect(none_, &QPushButton::clicked, this, [this] { set_color(QString()); });
    set_color(current_);
}

void ColorPalette::set_color(const QString& color) {
    current_ = color;
    // The text may come from the layout file: it reaches the style sheet only as a parsed colour.
    const QString fill = color.isEmpty() ? QStringLiteral("transparent") : layout_colour(color).name();
    preview_->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid " LOOK_BORDER "; border-radius: 4px;").arg(fill));
    text_->setText(color.isEmpty() ? QStringLiteral("(geen)") : color);
    emit color_selected(color);
}

void ColorPalette::_choose_custom() {
    const QColor start = current_.isEmpty() ? QColor(Qt::white) : layout_colour(current_);
    const QColor chosen = prompts::color(this, QStringLiteral("Kies kleur"), start);
    if (chosen.isValid()) set_color(chosen.name());
}

#include "documents/ui/properties_panel.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/decimal_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "documents/ui/a4_canvas.h"
#include "documents/ui/color_palette.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString GOLD = QStringLiteral(LOOK_GOLD);

// A group's own layout with narrow margins: the palettes only just fit the column.
template <class L> L* inside(QGroupBox* group) {
    auto* l = new L(group);
    l->setContentsMargins(6, 6, 6, 6);
    return l;
}
} // namespace

PropertiesPanel::PropertiesPanel(A4Canvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    _build();
    refresh_quick_colours();
    clear_block();
}

DecimalField* PropertiesPanel::_spin(const char* key, double lo, double hi) {
    auto* s = new DecimalField(lo, hi, 1);
    s->setObjectName(QStringLiteral("prop_") + QLatin1String(key));
    s->setSingleStep(0.5);
    const QString field = QLatin1String(key);
    connect(s, &QDoubleSpinBox::valueChanged, this, [this, field] { _fields_changed(field); });
    return s;
}

ColorPalette* PropertiesPanel::_palette(const char* key) {
    auto* p = new ColorPalette;
    p->setObjectName(QStringLiteral("palette_") + QLatin1String(key));
    connect(p, &ColorPalette::color_selected, this, [this, key](const QString& c) { _color_picked(key, c); });
    return p;
}

void PropertiesPanel::_build() {
    // Groups and palettes show the panel's white through them, whatever the program's style sheet.
    setStyleSheet(QStringLiteral(
        "QGroupBox, ColorPalette { background: transparent; } QCheckBox { background: " LOOK_WHITE "; } "
        "QGroupBox { color: " LOOK_INK "; font-weight: bold; letter-spacing: 1px; "
        "border: 1px solid " LOOK_DARK_BORDER
        "; border-radius: 6px; margin-top: 14px; padding: 8px 2px 2px 2px; } "
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; } "
        "QDoubleSpinBox { background: " LOOK_DARK_FIELD "; color: " LOOK_DARK_TEXT
        "; border: 1px solid " LOOK_DARK_BORDER "; "
        "border-radius: 4px; padding: 2px 6px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);

    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("prop_titel"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    stijlrol(title_, "kop");
    lettergrootte(title_, 13);
    layout->addWidget(title_);
    layout->addWidget(make_divider());

    auto* main = new QGroupBox(QStringLiteral("Hoofdkleuren"));
    auto* main_rows = inside<QVBoxLayout>(main);
    const struct {
        const char* id;
        const char* key;
        const char* text;
    } quick[] = {{"header_bar", "bg", "Koptekst balk"},
                 {"regels_tabel", "header_bg", "Tabel header"},
                 {"totalen", "accent", "Totalen accent"}};
    for (const auto& q : quick) {
        const QString id = QLatin1String(q.id);
        auto* row = new QHBoxLayout;
        auto* square = new QLabel;
        square->setObjectName(QStringLiteral("hoofdkleur_vak_") + id);
        square->setFixedSize(22, 22);
        auto* button = new QPushButton(QLatin1String(q.text));
        button->setObjectName(QStringLiteral("hoofdkleur_") + id);
        button->setAutoDefault(false);
        row->addWidget(square);
        row->addWidget(button, 1);
        main_rows->addLayout(row);
        const char* key = q.key;
        connect(button, &QPushButton::clicked, this, [this, id, key] { _quick_colour(id, key); });
        quick_.push_back({id, key, square});
    }
    layout->addWidget(main);
    layout->addWidget(make_divider());

    visible_ = new QCheckBox(QStringLiteral("Zichtbaar"));
    visible_->setObjectName(QStringLiteral("prop_visible"));
    connect(visible_, &QCheckBox::toggled, this, [this] { _fields_changed(QStringLiteral("visible")); });
    layout->addWidget(visible_);

    auto* position = new QGroupBox(QStringLiteral("Positie && Grootte"));
    auto* form = inside<QFormLayout>(position);
    x_ = _spin("x", 0, A4_W_MM);
    y_ = _spin("y", 0, A4_H_MM);
    w_ = _spin("w", 5, A4_W_MM);
    h_ = _spin("h", 3, A4_H_MM);
    form->addRow(QStringLiteral("X (mm):"), x_);
    form->addRow(QStringLiteral("Y (mm):"), y_);
    form->addRow(QStringLiteral("Breedte:"), w_);
    form->addRow(QStringLiteral("Hoogte:"), h_);
    layout->addWidget(position);

    auto* font = new QGroupBox(QStringLiteral("Lettertype"));
    auto* font_form = inside<QFormLayout>(font);
    font_size_ = _spin("font_size", 6, 48);
    bold_ = new QCheckBox(QStringLiteral("Vet"));
    bold_->setObjectName(QStringLiteral("prop_bold"));
    connect(bold_, &QCheckBox::toggled, this, [this] { _fields_changed(QStringLiteral("bold")); });
    font_form->addRow(QStringLiteral("Grootte:"), font_size_);
    font_form->addRow(bold_);
    layout->addWidget(font);

    auto single = [layout](const QString& title, ColorPalette* palette) {
        auto* group = new QGroupBox(title);
        auto* rows = inside<QVBoxLayout>(group);
        rows->addWidget(palette);
        layout->addWidget(group);
        return group;
    };
    bg_ = _palette("bg");
    fg_ = _palette("fg");
    single(QStringLiteral("Achtergrondkleur"), bg_);
    single(QStringLiteral("Tekstkleur"), fg_);

    table_group_ = new QGroupBox(QStringLiteral("Tabelkleuren"));
    table_group_->setObjectName(QStringLiteral("groep_tabel"));
    auto* table_rows = inside<QVBoxLayout>(table_group_);
    header_bg_ = _palette("header_bg");
    header_fg_ = _palette("header_fg");
    row_bg1_ = _palette("row_bg1");
    row_bg2_ = _palette("row_bg2");
    const std::pair<const char*, ColorPalette*> table[] = {{"Header achtergrond:", header_bg_},
                                                           {"Header tekst:", header_fg_},
                                                           {"Rij kleur 1:", row_bg1_},
                                                           {"Rij kleur 2:", row_bg2_}};
    for (const auto& [label, palette] : table) {
        table_rows->addWidget(new QLabel(QLatin1String(label)));
        table_rows->addWidget(palette);
    }
    layout->addWidget(table_group_);

    accent_ = _palette("accent");
    accent_group_ = single(QStringLiteral("Accentkleur (totalen)"), accent_);
    accent_group_->setObjectName(QStringLiteral("groep_accent"));
    layout->addStretch();
}

void PropertiesPanel::load_block(const LayoutBlock& block) {
    // Every widget is filled with the flag set: the signals of the spin boxes and palettes that
    // setting them sends must not write the shown values into any block.
    loading_ = true;
    id_ = block_text(block, "id");
    setEnabled(true);
    title_->setText(block_text(block, "label"));
    visible_->setChecked(block_flag(block, "visible", true));
    x_->setValue(block_number(block, "x"));
    y_->setValue(block_number(block, "y"));
    w_->setValue(block_number(block, "w"));
    h_->setValue(block_number(block, "h"));
    font_size_->setValue(block_number(block, "font_size", 9));
    bold_->setChecked(block_flag(block, "bold", false));
    bg_->set_color(block_text(block, "bg"));
    const QString fg = block_text(block, "fg");
    fg_->set_color(fg.isEmpty() ? QStringLiteral(LOOK_PRINT_TEXT) : fg);

    const bool table = id_ == QLatin1String("regels_tabel");
    table_group_->setVisible(table);
    if (table) {
        header_bg_->set_color(block_text(block, "header_bg", GOLD));
        header_fg_->set_color(block_text(block, "header_fg", QStringLiteral(LOOK_NIGHT)));
        row_bg1_->set_color(block_text(block, "row_bg1", QStringLiteral(LOOK_WHITE)));
        row_bg2_->set_color(block_text(block, "row_bg2", QStringLiteral(LOOK_PRINT_ROW_ALT)));
    }
    const bool totals = id_ == QLatin1String("totalen");
    accent_group_->setVisible(totals);
    if (totals) accent_->set_color(block_text(block, "accent", GOLD));
    loading_ = false;
}

void PropertiesPanel::clear_block() {
    id_.clear();
    title_->setText(QStringLiteral("Selecteer een blok"));
    table_group_->hide();
    accent_group_->hide();
    setEnabled(false);
}

LayoutBlock* PropertiesPanel::_block() {
    return id_.isEmpty() ? nullptr : canvas_->get_block(id_);
}

void PropertiesPanel::_fields_changed(const QString& field) {
    if (loading_) return;
    LayoutBlock* b = _block();
    if (!b) return;
    (*b)["visible"] = visible_->isChecked();
    (*b)["x"] = x_->value();
    (*b)["y"] = y_->value();
    (*b)["w"] = w_->value();
    (*b)["h"] = h_->value();
    (*b)["font_size"] = font_size_->value();
    (*b)["bold"] = bold_->isChecked();
    emit changed(field);
}

void PropertiesPanel::_color_picked(const char* key, const QString& color) {
    if (loading_) return;
    LayoutBlock* b = _block();
    if (!b) return;
    (*b)[key] = color.toStdString();
    emit changed(QLatin1String(key));
}

void PropertiesPanel::_quick_colour(const QString& id, const char* key) {
    LayoutBlock* b = canvas_->get_block(id);
    if (!b) return;
    const QString current = block_text(*b, key);
    const QColor chosen = prompts::color(this, QStringLiteral("Kleur kiezen"),
                                         layout_colour(current.isEmpty() ? GOLD : current));
    if (!chosen.isValid()) return;
    zet_hoofdkleur(canvas_->blocks(), id, key, chosen);
    refresh_quick_colours();
    canvas_->update();
    emit changed(QStringLiteral("hoofdkleur"));
}

void PropertiesPanel::refresh_quick_colours() {
    for (const Quick& q : quick_) {
        QString shown = GOLD;
        if (const LayoutBlock* b = canvas_->get_block(q.id); b && block_has(*b, q.key)) {
            const QString value = block_text(*b, q.key);
            shown = value.isEmpty() ? QStringLiteral(LOOK_SWATCH_EDGE_LIGHT) : value;
        }
        q.square->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid " LOOK_BORDER "; border-radius: 3px;")
                .arg(layout_colour(shown).name()));
        q.square->setToolTip(shown);
    }
}

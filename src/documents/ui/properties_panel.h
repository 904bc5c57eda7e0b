#pragma once
#include "documents/factuur_layout.h"

#include <QString>
#include <QWidget>
#include <vector>

class A4Canvas;
class ColorPalette;
class DecimalField;
class QCheckBox;
class QGroupBox;
class QLabel;

// The right-hand column of the designer: position, size, font and colours of the loaded block,
// and three quick colours for the page's main colours. Writes into the block records of the
// canvas's list; disabled while no block is loaded.
class PropertiesPanel : public QWidget {
    Q_OBJECT

public:
    explicit PropertiesPanel(A4Canvas* canvas, QWidget* parent = nullptr);

    // Shows the block's values. Writes nothing: only a change by the user reaches the block.
    void load_block(const LayoutBlock& block);
    // Back to "Selecteer een blok", disabled: there is no block left to write to.
    void clear_block();
    QString block_id() const { return id_; }
    // The three quick-colour squares from the canvas's current list.
    void refresh_quick_colours();

signals:
    // After a write into the layout: the key that changed, or "hoofdkleur" for a quick colour.
    void changed(const QString& field);

private:
    struct Quick {
        QString id;
        const char* key;
        QLabel* square;
    };

    void _build();
    DecimalField* _spin(const char* key, double lo, double hi);
    ColorPalette* _palette(const char* key);
    void _fields_changed(const QString& field);
    void _color_picked(const char* key, const QString& color);
    void _quick_colour(const QString& id, const char* key);
    LayoutBlock* _block();

    A4Canvas* canvas_;
    QString id_;
    bool loading_ = false;
    QLabel* title_ = nullptr;
    std::vector<Quick> quick_;
    QCheckBox* visible_ = nullptr;
    QCheckBox* bold_ = nullptr;
    DecimalField* x_ = nullptr;
    DecimalField* y_ = nullptr;
    DecimalField* w_ = nullptr;
    DecimalField* h_ = nullptr;
    DecimalField* font_size_ = nullptr;
    ColorPalette* bg_ = nullptr;
    ColorPalette* fg_ = nullptr;
    ColorPalette* header_bg_ = nullptr;
    ColorPalette* header_fg_ = nullptr;
    ColorPalette* row_bg1_ = nullptr;
    ColorPalette* row_bg2_ = nullptr;
    ColorPalette* accent_ = nullptr;
    QGroupBox* table_group_ = nullptr;
    QGroupBox* accent_group_ = nullptr;
};

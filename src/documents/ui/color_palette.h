#pragma once
#include "core/look.h"
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// A grid of the fixed colours with a preview of the current one, its text, "+ Eigen kleur" for the
// colour dialog and "∅ Geen" for no colour (the empty text).
class ColorPalette : public QWidget {
    Q_OBJECT

public:
    explicit ColorPalette(QWidget* parent = nullptr);

    QString color() const { return current_; }
    // Shows the colour as current and sends color_selected, as a click does.
    void set_color(const QString& color);

    QPushButton* custom_button() const { return custom_; }
    QPushButton* none_button() const { return none_; }

signals:
    void color_selected(const QString& color);

private:
    void _choose_custom();

    QString current_;
    QLabel* preview_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* custom_ = nullptr;
    QPushButton* none_ = nullptr;
};

#pragma once
#include <QList>
#include <QString>

class QApplication;

// The application's style sheet, written for a 13 px base font, and the text scale applied to it.
extern const QString STYLE_TEMPLATE;
extern QString STYLE;   // the style sheet in force
extern double UI_SCALE; // the text-scale factor in force
extern const QString CURRENT_THEME;

struct ScaleMetrics {
    int font_px;      // base font size
    int input_height; // minimum height of input fields
};
ScaleMetrics scale_metrics(double scale);
QString scaled_style(double scale);
void _apply_ui_scale(QApplication* app, double scale);
// The text scales the settings page offers, smallest first.
const QList<double>& UI_SCALES();
// The stored scale text as a factor: anything that is no number gives 1.0, a number outside the range of
// UI_SCALES the nearest end of it ("1000" would make every letter too big to fix from inside).
double parse_ui_scale(const QString& text);

#pragma once
#include <QList>
#include <QString>

class QApplication;
class QWidget;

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
// A size written for the 13 px base font, at the given scale.
int scaled_px(int px, double scale);
QString scaled_style(double scale);
void _apply_ui_scale(QApplication* app, double scale);
// The text scales the settings page offers, smallest first.
const QList<double>& UI_SCALES();
// The stored scale text as a factor: anything that is no number gives 1.0, a number outside the range of
// UI_SCALES the nearest end of it ("1000" would make every letter too big to fix from inside).
double parse_ui_scale(const QString& text);

// The sizes a widget may name for its text, in px at scale 1.0; the application sheet scales them.
inline constexpr int LETTER_MIN = 9;
inline constexpr int LETTER_MAX = 48;
void lettergrootte_(QWidget* w, int px);
// Gives w a text size of its own that follows the text scale (in place of an inline font size);
// returns w so that a made label can be passed on.
template <class W> W* lettergrootte(W* w, int px) {
    lettergrootte_(w, px);
    return w;
}
// A font size for a sheet that styles child widgets by type, where no property reaches them: at the
// scale in force when the sheet is made.
QString lettergrootte_stijl(int px);
// Gives w a role of the application sheet: "kop" (a bold heading), "zacht" (soft text) or "stil" (muted
// text); returns w.
void stijlrol_(QWidget* w, const char* rol);
template <class W> W* stijlrol(W* w, const char* rol) {
    stijlrol_(w, rol);
    return w;
}

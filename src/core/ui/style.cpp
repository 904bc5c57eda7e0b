#include "core/ui/style.h"

#include "core/look.h"
#include "core/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

const QString CURRENT_THEME = QStringLiteral("Licht");
QString STYLE;
double UI_SCALE = 1.0;

const QString STYLE_TEMPLATE = QStringLiteral(
    "\n"
    "QMainWindow, QDialog, QWidget { background: " LOOK_PAGE "; color: " LOOK_TEXT
    "; font-family: \"Segoe UI\"; font-size: 13px; }\n"
    "QLabel { color: " LOOK_INK "; background: transparent; }\n"
    "QLineEdit { color: " LOOK_INK "; background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; padding: 2px 6px; }\n"
    "QLineEdit:disabled { color: " LOOK_TEXT_MUTED "; background: " LOOK_FIELD "; }\n"
    "QComboBox { color: " LOOK_INK "; background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; padding: 2px 6px; }\n"
    "QComboBox QAbstractItemView { color: " LOOK_INK "; background: " LOOK_WHITE
    "; selection-background-color: " LOOK_BLUE_TINT "; }\n"
    "QDoubleSpinBox, QSpinBox { color: " LOOK_INK "; background: " LOOK_WHITE
    "; border: 1px solid " LOOK_BORDER "; border-radius: 4px; padding: 2px 6px; }\n"
    "QDateEdit { color: " LOOK_INK "; background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; padding: 2px 6px; }\n"
    "QFrame#sidebar { background: " LOOK_WHITE "; border-right: 1px solid " LOOK_BORDER "; }\n"
    "QFrame#topbar { background: " LOOK_WHITE "; border-bottom: 1px solid " LOOK_BORDER "; }\n"
    "QFrame#card { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER "; border-radius: 10px; }\n"
    "QFrame#kpi_green { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 10px; border-top: 2px solid " LOOK_GREEN_600 "; }\n"
    "QFrame#kpi_gold { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 10px; border-top: 2px solid " LOOK_GOLD "; }\n"
    "QFrame#kpi_red { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 10px; border-top: 2px solid " LOOK_RED_600 "; }\n"
    "QFrame#kpi_blue { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 10px; border-top: 2px solid " LOOK_BLUE_600 "; }\n"
    "QPushButton { background: " LOOK_WHITE "; color: " LOOK_TEXT_SOFT
    "; border: 1px solid " LOOK_BORDER_STRONG "; border-radius: 6px; padding: 7px 14px; font-size: 13px; }\n"
    "QPushButton:hover { background: " LOOK_HOVER "; color: " LOOK_INK "; }\n"
    "QPushButton#btn_primary { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 " LOOK_GOLD
    ", stop:1 " LOOK_GOLD_DEEP "); color: " LOOK_GOLD_ON "; font-weight: bold; border: none; }\n"
    "QPushButton#btn_primary:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
    "stop:0 " LOOK_GOLD_LIGHT ", stop:1 " LOOK_GOLD "); }\n"
    "QPushButton#btn_danger { background: " LOOK_RED_TINT "; color: " LOOK_RED_600
    "; border: 1px solid " LOOK_RED_300 "; }\n"
    "QPushButton#btn_danger:hover { background: " LOOK_RED_100 "; }\n"
    "QPushButton#nav_btn { background: " LOOK_WHITE "; color: " LOOK_TEXT_SOFT
    "; border: 1px solid transparent; border-radius: 6px; padding: 9px 10px; text-align: left; font-size: "
    "13px; }\n"
    "QPushButton#nav_btn:hover { background: " LOOK_PAGE "; color: " LOOK_INK "; }\n"
    "QPushButton#nav_btn_active { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 "
    "rgba(201,168,76,0.15), stop:1 rgba(201,168,76,0.05)); color: " LOOK_GOLD_TEXT
    "; border: 1px solid rgba(201,168,76,0.3); border-radius: 6px; padding: 9px 10px; text-align: left; "
    "font-size: 13px; font-weight: bold; }\n"
    "QTableWidget { background: " LOOK_WHITE "; border: none; gridline-color: " LOOK_GRID
    "; color: " LOOK_TEXT_SOFT "; selection-background-color: " LOOK_HOVER "; }\n"
    "QTableWidget::item { padding: 6px 12px; border-bottom: 1px solid " LOOK_GRID "; }\n"
    "QTableWidget::item:selected { background: " LOOK_HOVER "; color: " LOOK_INK "; }\n"
    "QHeaderView::section { background: " LOOK_FIELD "; color: " LOOK_TEXT_MUTED
    "; font-size: 11px; font-weight: bold; padding: 8px 12px; border: none; border-right: 1px "
    "solid " LOOK_BORDER "; letter-spacing: 1px; }\n"
    "QLineEdit, QComboBox, QDateEdit, QDoubleSpinBox, QSpinBox, QTextEdit { background: " LOOK_FIELD
    "; border: 1px solid " LOOK_BORDER_STRONG "; border-radius: 6px; padding: 8px 10px; color: " LOOK_INK
    "; font-size: 13px; }\n"
    "QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QDoubleSpinBox:focus, QSpinBox:focus, "
    "QTextEdit:focus { border-color: " LOOK_GOLD "; background: " LOOK_WHITE "; }\n"
    "QComboBox QAbstractItemView { background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER_STRONG
    "; color: " LOOK_INK "; selection-background-color: " LOOK_HOVER "; }\n"
    "QComboBox::drop-down { border: none; width: 0px; }\n"
    "QComboBox::down-arrow { image: none; width: 0px; }\n"
    "QScrollBar:vertical { background: " LOOK_PAGE "; width: 8px; border-radius: 4px; }\n"
    "QScrollBar::handle:vertical { background: " LOOK_BORDER_STRONG
    "; border-radius: 4px; min-height: 20px; }\n"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }\n"
    "QGroupBox { color: " LOOK_TEXT_GROUP
    "; font-size: 11px; font-weight: bold; letter-spacing: 1px; border: 1px solid " LOOK_BORDER
    "; border-radius: 8px; margin-top: 12px; padding-top: 8px; }\n"
    "QGroupBox::title { subcontrol-origin: margin; padding: 0 6px; }\n"
    "QLabel#kpi_label { color: " LOOK_INK "; font-size: 11px; font-weight: bold; letter-spacing: 1px; }\n"
    "QLabel#kpi_value { color: " LOOK_INK "; font-size: 24px; font-weight: bold; }\n"
    "QLabel#kpi_sub { color: " LOOK_TEXT_SOFT "; font-size: 11px; }\n"
    "QLabel#section_title { color: " LOOK_INK
    "; font-size: 10px; font-weight: bold; letter-spacing: 2px; padding: 8px 6px 3px; }\n"
    "QLabel#page_title { color: " LOOK_INK "; font-size: 20px; font-weight: bold; }\n"
    "QLabel#logo_title { color: " LOOK_GOLD "; font-size: 18px; font-weight: bold; }\n"
    "QLabel#logo_sub { color: " LOOK_TEXT_MUTED "; font-size: 10px; letter-spacing: 2px; }\n"
    "QLabel#logo_preview { background: " LOOK_HOVER "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; }\n"
    "QLabel#section_hdr { background: " LOOK_FIELD "; color: " LOOK_TEXT
    "; font-size: 11px; font-weight: bold; letter-spacing: 1px; padding: 10px 16px; }\n"
    "QFrame#divider { background: " LOOK_BORDER "; max-height: 1px; }\n"
    "QTabWidget::pane { border: 1px solid " LOOK_BORDER "; border-radius: 8px; background: " LOOK_WHITE
    "; }\n"
    "QTabBar::tab { background: " LOOK_FIELD "; color: " LOOK_TEXT_SOFT
    "; padding: 8px 18px; border-top-left-radius: 5px; border-top-right-radius: 5px; margin-right: 2px; }\n"
    "QTabBar::tab:selected { background: " LOOK_WHITE "; color: " LOOK_GOLD
    "; border-bottom: 2px solid " LOOK_GOLD "; }\n"
    // Fields filled from a text recognition (OCR) stand out until the user has checked them; the
    // property outweighs the type rules below.
    "QWidget[ocr=\"true\"] { background: " LOOK_AMBER_50 "; border: 1px solid " LOOK_AMBER_400 "; }\n"
    // Labels by role, in place of the same inline sheet in many pages: a heading, a soft and a muted text.
    "QLabel[rol=\"kop\"] { color: " LOOK_INK "; font-weight: bold; }\n"
    "QLabel[rol=\"zacht\"] { color: " LOOK_TEXT_SOFT "; }\n"
    "QLabel[rol=\"stil\"] { color: " LOOK_TEXT_MUTED "; }\n"
    "QMessageBox { background: " LOOK_WHITE "; }\n"
    "QMessageBox QLabel { color: " LOOK_INK "; }\n"
    "QLineEdit, QTextEdit, QPlainTextEdit { color: " LOOK_INK "; background: " LOOK_WHITE
    "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; padding: 3px 8px; selection-background-color: " LOOK_GOLD "; }\n"
    "QLineEdit:focus, QTextEdit:focus { border: 1px solid " LOOK_GOLD "; }\n"
    "QDoubleSpinBox, QSpinBox { color: " LOOK_INK "; background: " LOOK_WHITE
    "; border: 1px solid " LOOK_BORDER "; border-radius: 4px; padding: 2px 6px; }\n"
    "QDateEdit { color: " LOOK_INK "; background: " LOOK_WHITE "; border: 1px solid " LOOK_BORDER
    "; border-radius: 4px; padding: 2px 6px; }\n");

namespace {
// Style sheets draw a sub-control's arrow only from an image file, and the program ships none, so the
// arrows are written once per run into the run's temporary folder.
QString arrow_file(const QString& name, bool up, const char* colour) {
    const QString path = QDir(platform::run_temp_dir()).filePath(name);
    if (!QFile::exists(path)) {
        QFile f(path);
        const QString points = up ? QStringLiteral("1,5 5,1 9,5") : QStringLiteral("1,1 5,5 9,1");
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral(
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"6\" "
                        "viewBox=\"0 0 10 6\"><polyline points=\"%1\" fill=\"none\" stroke=\"%2\" "
                        "stroke-width=\"1.6\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>")
                        .arg(points, QLatin1String(colour))
                        .toUtf8());
    }
    return QDir::fromNativeSeparators(path);
}

// Combo boxes show their arrow, spin boxes and date fields their buttons, in the look of the fields.
QString field_buttons() {
    const QString down = arrow_file(QStringLiteral("pijl_omlaag.svg"), false, LOOK_TEXT_SOFT);
    const QString up = arrow_file(QStringLiteral("pijl_omhoog.svg"), true, LOOK_TEXT_SOFT);
    const QString down_off = arrow_file(QStringLiteral("pijl_omlaag_uit.svg"), false, LOOK_BORDER_STRONG);
    const QString up_off = arrow_file(QStringLiteral("pijl_omhoog_uit.svg"), true, LOOK_BORDER_STRONG);
    const QString button =
        QStringLiteral("border: none; border-left: 1px solid " LOOK_BORDER "; background: " LOOK_FIELD ";");
    return QStringLiteral(
               "\n"
               "QAbstractSpinBox { padding-right: 22px; }\n"
               "QAbstractSpinBox[buttonSymbols=\"NoButtons\"] { padding-right: 6px; }\n"
               "QComboBox, QDateEdit[calendarPopup=\"true\"] { padding-right: 24px; }\n"
               "QComboBox::drop-down, QDateEdit::drop-down { subcontrol-origin: padding; "
               "subcontrol-position: center right; width: 22px; %1 }\n"
               "QComboBox::drop-down:hover, QDateEdit::drop-down:hover { background: " LOOK_HOVER "; }\n"
               "QComboBox::down-arrow, QDateEdit::down-arrow { image: url(%2); width: 10px; height: 6px; }\n"
               "QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image: url(%3); }\n"
               "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: padding; "
               "width: 20px; %1 }\n"
               "QAbstractSpinBox::up-button { subcontrol-position: top right; }\n"
               "QAbstractSpinBox::down-button { subcontrol-position: bottom right; }\n"
               "QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { "
               "background: " LOOK_HOVER "; }\n"
               "QAbstractSpinBox::up-arrow { image: url(%4); width: 8px; height: 5px; }\n"
               "QAbstractSpinBox::down-arrow { image: url(%2); width: 8px; height: 5px; }\n"
               "QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url(%5); }\n"
               "QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url(%3); "
               "}\n")
        .arg(button, down, down_off, up, up_off);
}
} // namespace

int scaled_px(int px, double scale) {
    return std::max(7, int(std::nearbyint(scale * px)));
}

ScaleMetrics scale_metrics(double scale) {
    // Exact halves go to the even neighbour (19.5 gives 20).
    const int fs = std::max(9, int(std::nearbyint(scale * 13.0)));
    return {fs, std::max(24, fs + 12)};
}

QString scaled_style(double scale) {
    const ScaleMetrics m = scale_metrics(scale);
    QString style = STYLE_TEMPLATE;
    // Every size of the sheet follows the scale, not only the base font.
    static const QRegularExpression px(QStringLiteral("font-size: *(\\d+)px"));
    QString scaled;
    qsizetype from = 0;
    for (auto it = px.globalMatch(style); it.hasNext();) {
        const QRegularExpressionMatch hit = it.next();
        scaled += QStringView(style).mid(from, hit.capturedStart() - from);
        scaled += QStringLiteral("font-size: %1px").arg(scaled_px(hit.captured(1).toInt(), scale));
        from = hit.capturedEnd();
    }
    scaled += QStringView(style).mid(from);
    style = scaled;
    // Widgets that name a size of their own (lettergrootte) get it through the sheet, so it scales too.
    for (int n = LETTER_MIN; n <= LETTER_MAX; ++n)
        style +=
            QStringLiteral("QWidget[grootte=\"%1\"] { font-size: %2px; }\n").arg(n).arg(scaled_px(n, scale));
    const QString field =
        QStringLiteral(" { min-height: %1px; color: " LOOK_INK "; background: " LOOK_WHITE "; "
                       "border: 1px solid " LOOK_BORDER "; border-radius: 4px; padding: 1px 6px; }\n")
            .arg(m.input_height);
    style += QLatin1String("QLineEdit") + field;
    style += QLatin1String("QComboBox") + field;
    style += QLatin1String("QDoubleSpinBox, QSpinBox") + field;
    style += QLatin1String("QDateEdit") + field;
    style += QLatin1String("QTextEdit { color: " LOOK_INK "; background: " LOOK_WHITE "; }\n");
    style += field_buttons();
    return style;
}

void _apply_ui_scale(QApplication* app, double scale) {
    UI_SCALE = scale;
    const ScaleMetrics m = scale_metrics(scale);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(m.font_px);
    QApplication::setFont(font);
    STYLE = scaled_style(scale);
    if (app) app->setStyleSheet(STYLE);
}

const QList<double>& UI_SCALES() {
    static const QList<double> scales{0.75, 0.9, 1.0, 1.25, 1.5};
    return scales;
}

double parse_ui_scale(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 1.0;
    return std::clamp(v, UI_SCALES().first(), UI_SCALES().last());
}

namespace {
// A property read by the sheet counts only once the widget is polished again; one not polished yet
// reads it when it is first shown.
void repolish(QWidget* w) {
    if (!w->testAttribute(Qt::WA_WState_Polished)) return;
    w->style()->unpolish(w);
    w->style()->polish(w);
}
} // namespace

void stijlrol_(QWidget* w, const char* rol) {
    w->setProperty("rol", QLatin1String(rol));
    repolish(w);
}

void lettergrootte_(QWidget* w, int px) {
    w->setProperty("grootte", std::clamp(px, LETTER_MIN, LETTER_MAX));
    repolish(w);
}

QString lettergrootte_stijl(int px) {
    return QStringLiteral("font-size: %1px;").arg(scaled_px(px, UI_SCALE));
}

#include "core/ui/style.h"

#include "core/platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <algorithm>
#include <cmath>

const QString CURRENT_THEME = QStringLiteral("Licht");
QString STYLE;
double UI_SCALE = 1.0;

const QString STYLE_TEMPLATE = QStringLiteral(R"(
QMainWindow, QDialog, QWidget { background: #f2f4f7; color: #2c2f3a; font-family: "Segoe UI"; font-size: 13px; }
QLabel { color: #1a1d26; background: transparent; }
QLineEdit { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
QLineEdit:disabled { color: #8a90a8; background: #f5f6f9; }
QComboBox { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
QComboBox QAbstractItemView { color: #1a1d26; background: #ffffff; selection-background-color: #eef3ff; }
QDoubleSpinBox, QSpinBox { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
QDateEdit { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
QFrame#sidebar { background: #ffffff; border-right: 1px solid #dde0e8; }
QFrame#topbar { background: #ffffff; border-bottom: 1px solid #dde0e8; }
QFrame#card { background: #ffffff; border: 1px solid #dde0e8; border-radius: 10px; }
QFrame#kpi_green { background: #ffffff; border: 1px solid #dde0e8; border-radius: 10px; border-top: 2px solid #16a34a; }
QFrame#kpi_gold { background: #ffffff; border: 1px solid #dde0e8; border-radius: 10px; border-top: 2px solid #c9a84c; }
QFrame#kpi_red { background: #ffffff; border: 1px solid #dde0e8; border-radius: 10px; border-top: 2px solid #dc2626; }
QFrame#kpi_blue { background: #ffffff; border: 1px solid #dde0e8; border-radius: 10px; border-top: 2px solid #2563eb; }
QPushButton { background: #ffffff; color: #4a5068; border: 1px solid #c8ccd8; border-radius: 6px; padding: 7px 14px; font-size: 13px; }
QPushButton:hover { background: #ebedf2; color: #1a1d26; }
QPushButton#btn_primary { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #c9a84c, stop:1 #a8832d); color: #fff8ee; font-weight: bold; border: none; }
QPushButton#btn_primary:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #d4b45a, stop:1 #c9a84c); }
QPushButton#btn_danger { background: #fff0f0; color: #dc2626; border: 1px solid #fca5a5; }
QPushButton#btn_danger:hover { background: #fee2e2; }
QPushButton#nav_btn { background: #ffffff; color: #4a5068; border: 1px solid transparent; border-radius: 6px; padding: 9px 10px; text-align: left; font-size: 13px; }
QPushButton#nav_btn:hover { background: #f2f4f7; color: #1a1d26; }
QPushButton#nav_btn_active { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(201,168,76,0.15), stop:1 rgba(201,168,76,0.05)); color: #b8922a; border: 1px solid rgba(201,168,76,0.3); border-radius: 6px; padding: 9px 10px; text-align: left; font-size: 13px; font-weight: bold; }
QTableWidget { background: #ffffff; border: none; gridline-color: #f0f2f5; color: #4a5068; selection-background-color: #ebedf2; }
QTableWidget::item { padding: 6px 12px; border-bottom: 1px solid #f0f2f5; }
QTableWidget::item:selected { background: #ebedf2; color: #1a1d26; }
QHeaderView::section { background: #f5f6f9; color: #8a90a8; font-size: 11px; font-weight: bold; padding: 8px 12px; border: none; border-right: 1px solid #dde0e8; letter-spacing: 1px; }
QLineEdit, QComboBox, QDateEdit, QDoubleSpinBox, QSpinBox, QTextEdit { background: #f5f6f9; border: 1px solid #c8ccd8; border-radius: 6px; padding: 8px 10px; color: #1a1d26; font-size: 13px; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QDoubleSpinBox:focus, QSpinBox:focus, QTextEdit:focus { border-color: #c9a84c; background: #ffffff; }
QComboBox QAbstractItemView { background: #ffffff; border: 1px solid #c8ccd8; color: #1a1d26; selection-background-color: #ebedf2; }
QComboBox::drop-down { border: none; width: 0px; }
QComboBox::down-arrow { image: none; width: 0px; }
QScrollBar:vertical { background: #f2f4f7; width: 8px; border-radius: 4px; }
QScrollBar::handle:vertical { background: #c8ccd8; border-radius: 4px; min-height: 20px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QGroupBox { color: #3a3d4a; font-size: 11px; font-weight: bold; letter-spacing: 1px; border: 1px solid #dde0e8; border-radius: 8px; margin-top: 12px; padding-top: 8px; }
QGroupBox::title { subcontrol-origin: margin; padding: 0 6px; }
QLabel#kpi_label { color: #1a1d26; font-size: 11px; font-weight: bold; letter-spacing: 1px; }
QLabel#kpi_value { color: #1a1d26; font-size: 24px; font-weight: bold; }
QLabel#kpi_sub { color: #4a5068; font-size: 11px; }
QLabel#section_title { color: #1a1d26; font-size: 10px; font-weight: bold; letter-spacing: 2px; padding: 8px 6px 3px; }
QLabel#page_title { color: #1a1d26; font-size: 20px; font-weight: bold; }
QLabel#logo_title { color: #c9a84c; font-size: 18px; font-weight: bold; }
QLabel#logo_sub { color: #8a90a8; font-size: 10px; letter-spacing: 2px; }
QLabel#logo_preview { background: #ebedf2; border: 1px solid #dde0e8; border-radius: 4px; }
QLabel#section_hdr { background: #f5f6f9; color: #2c2f3a; font-size: 11px; font-weight: bold; letter-spacing: 1px; padding: 10px 16px; }
QFrame#divider { background: #dde0e8; max-height: 1px; }
QTabWidget::pane { border: 1px solid #dde0e8; border-radius: 8px; background: #ffffff; }
QTabBar::tab { background: #f5f6f9; color: #4a5068; padding: 8px 18px; border-top-left-radius: 5px; border-top-right-radius: 5px; margin-right: 2px; }
QTabBar::tab:selected { background: #ffffff; color: #c9a84c; border-bottom: 2px solid #c9a84c; }
QMessageBox { background: #ffffff; }
QMessageBox QLabel { color: #1a1d26; }
QLineEdit, QTextEdit, QPlainTextEdit { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 3px 8px; selection-background-color: #c9a84c; }
QLineEdit:focus, QTextEdit:focus { border: 1px solid #c9a84c; }
QDoubleSpinBox, QSpinBox { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
QDateEdit { color: #1a1d26; background: #ffffff; border: 1px solid #dde0e8; border-radius: 4px; padding: 2px 6px; }
)");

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
    const QString down = arrow_file(QStringLiteral("pijl_omlaag.svg"), false, "#4a5068");
    const QString up = arrow_file(QStringLiteral("pijl_omhoog.svg"), true, "#4a5068");
    const QString down_off = arrow_file(QStringLiteral("pijl_omlaag_uit.svg"), false, "#c8ccd8");
    const QString up_off = arrow_file(QStringLiteral("pijl_omhoog_uit.svg"), true, "#c8ccd8");
    const QString button =
        QStringLiteral("border: none; border-left: 1px solid #dde0e8; background: #f5f6f9;");
    return QStringLiteral(R"(
QAbstractSpinBox { padding-right: 22px; }
QAbstractSpinBox[buttonSymbols="NoButtons"] { padding-right: 6px; }
QComboBox, QDateEdit[calendarPopup="true"] { padding-right: 24px; }
QComboBox::drop-down, QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 22px; %1 }
QComboBox::drop-down:hover, QDateEdit::drop-down:hover { background: #ebedf2; }
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(%2); width: 10px; height: 6px; }
QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image: url(%3); }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: padding; width: 20px; %1 }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover { background: #ebedf2; }
QAbstractSpinBox::up-arrow { image: url(%4); width: 8px; height: 5px; }
QAbstractSpinBox::down-arrow { image: url(%2); width: 8px; height: 5px; }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off { image: url(%5); }
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off { image: url(%3); }
)")
        .arg(button, down, down_off, up, up_off);
}
} // namespace

ScaleMetrics scale_metrics(double scale) {
    // Exact halves go to the even neighbour (19.5 gives 20).
    const int fs = std::max(9, int(std::nearbyint(scale * 13.0)));
    return {fs, std::max(24, fs + 12)};
}

QString scaled_style(double scale) {
    const ScaleMetrics m = scale_metrics(scale);
    QString style = STYLE_TEMPLATE;
    style.replace(QLatin1String("font-size: 13px"), QStringLiteral("font-size: %1px").arg(m.font_px));
    const QString field =
        QStringLiteral(" { min-height: %1px; color: #1a1d26; background: #ffffff; "
                       "border: 1px solid #dde0e8; border-radius: 4px; padding: 1px 6px; }\n")
            .arg(m.input_height);
    style += QLatin1String("QLineEdit") + field;
    style += QLatin1String("QComboBox") + field;
    style += QLatin1String("QDoubleSpinBox, QSpinBox") + field;
    style += QLatin1String("QDateEdit") + field;
    style += QLatin1String("QTextEdit { color: #1a1d26; background: #ffffff; }\n");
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

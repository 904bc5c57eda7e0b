#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads back an .xlsx workbook for tests: cell values by reference ("A1"), shared strings, merged
// ranges, column widths, and the font and fill of a cell's style.
struct XlsxStyle {
    bool bold = false;
    bool italic = false;
    double font_size = 0;
    QString font_color;   // "FFFFFF" (RGB, alpha dropped); empty when the font names none
    QString fill_pattern; // "solid", "none", ...
    QString fill_color;   // foreground colour of the pattern, "065F46"; empty when none
};

struct XlsxCell {
    QString type;  // the t attribute: "s", "str", "inlineStr", "b", "e" or empty for a number
    QString raw;   // the stored text (the shared string already looked up)
    int style = 0; // index into the workbook's cell formats
};

struct XlsxSheet {
    QString name;
    QHash<QString, XlsxCell> cells; // by reference, "B7"
    QStringList merged;             // "A1:D1"
    QHash<int, double> col_widths;  // 0-based column index to the width as stored (padding included)
    // The width as Excel shows it (the stored width less the 5 px padding of the default 7 px font),
    // rounded to 2 decimals; 0 when the column has no width of its own.
    double col_width(int column) const;
};

class XlsxReader {
public:
    explicit XlsxReader(const QString& path);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QStringList sheet_names() const;
    const XlsxSheet* sheet(const QString& name) const; // nullptr when absent
    const XlsxSheet* sheet(int index = 0) const;

    // A number cell as double, any other cell as its text; invalid for an empty or absent cell.
    QVariant value(const QString& ref, int sheet_index = 0) const;
    QString text(const QString& ref, int sheet_index = 0) const;
    double number(const QString& ref, int sheet_index = 0) const;
    bool has(const QString& ref, int sheet_index = 0) const;
    // Every cell that holds a value, by reference, with its stored text ("900" for a number), so a
    // whole sheet can be compared at once; empty styled cells are left out.
    QMap<QString, QString> stored_texts(int sheet_index = 0) const;
    XlsxStyle style(const QString& ref, int sheet_index = 0) const; // default style for an absent cell

    static QVariant value_of(const XlsxCell& cell);
    XlsxStyle style_at(int style_index) const;

private:
    QString error_;
    QList<XlsxSheet> sheets_;
    QStringList shared_;
    QList<XlsxStyle> fonts_;         // only the font fields
    QList<XlsxStyle> fills_;         // only the fill fields
    QList<std::pair<int, int>> xfs_; // (fontId, fillId) per cell format
};

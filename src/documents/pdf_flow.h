#pragma once
#include "documents/pdf_writer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Flowing documents on A4 pages with 20 mm margins on every side: paragraphs, rules, space, tables
// and plain lines run down the page and continue on a new one. Reports and letters are written so.
namespace pdf {

inline constexpr double FLOW_MARGIN_PT = 20 * PT_PER_MM;

// A piece of a paragraph in the regular or the bold face.
struct TextRun {
    QString text;
    bool bold = false;
};

// An item of a report: a paragraph of runs, or a table whose first row is its header.
struct FlowItem {
    QList<TextRun> runs;
    QList<QStringList> table;
    bool is_table = false;

    static FlowItem text(const QString& text, bool bold = false) { return {{{text, bold}}, {}, false}; }
    static FlowItem text(QList<TextRun> runs) { return {std::move(runs), {}, false}; }
    static FlowItem rows(QList<QStringList> rows) { return {{}, std::move(rows), true}; }
};

class FlowDocument {
public:
    FlowDocument();

    double text_width() const; // between the side margins: 170 mm
    PdfWriter& writer() { return w_; }

    // Wrapped at spaces to the text width (an over-long word is broken), lines 1.2 × size apart.
    // An empty paragraph takes one line.
    void paragraph(const QList<TextRun>& runs, double size, const QColor& colour, double space_after);
    void rule(double width, const QColor& colour, double space_after);
    void space(double points);
    // Columns as wide as their widest cell; a table wider than the text width narrows its widest
    // columns and wraps their text, so it keeps to the margins. Rows that do not fit go to the next
    // page whole; a row taller than a page continues there.
    void table(const QList<QStringList>& rows, double space_after);
    // Lines as given, never wrapped, baselines `step` apart from the top margin down; a line whose
    // baseline would fall into the bottom margin starts a new page.
    void lines(const QStringList& lines, double size, double step);

    bool save(const QString& path, QString* reason);

private:
    double room() const { return y_ - FLOW_MARGIN_PT; }
    void new_page();
    void ensure_page();

    PdfWriter w_;
    double y_ = 0; // the top of what comes next, from the page's bottom edge
};

// A report: the bold title, "Gegenereerd: " with the time, a gold rule, then the items.
// Answers (true, path) or (false, the reason).
std::pair<bool, QString> write_report_pdf(const QString& path, const QString& title,
                                          const QList<FlowItem>& items, const QDateTime& generated);

} // namespace pdf

#include "documents/pdf_flow.h"
#include "core/look.h"

#include <algorithm>
#include <numeric>

namespace pdf {

namespace {
constexpr double LEADING = 1.2; // line distance as a multiple of the font size
constexpr double CELL_SIZE = 9;
constexpr double CELL_PAD_X = 6;
constexpr double CELL_PAD_Y = 4;
const QColor GRID(LOOK_BORDER);
const QColor HEADER_FILL(LOOK_FIELD);
const QColor ALTERNATE_FILL(LOOK_PRINT_ROW_ALT_REPORT);

struct Word {
    QString text;
    Font font;
};
using Line = QList<Word>;

Font font_of(bool bold) {
    return bold ? Font::HelveticaBold : Font::Helvetica;
}

// Pieces of a word that is wider than the line on its own, each as long as fits (at least one character).
QStringList break_word(const PdfWriter& w, const QString& word, Font font, double size, double width) {
    QStringList parts;
    QString cur;
    for (const QChar c : word) {
        if (!cur.isEmpty() && w.text_width(cur + c, font, size) > width) {
            parts << cur;
            cur.clear();
        }
        cur += c;
    }
    if (!cur.isEmpty() || parts.isEmpty()) parts << cur;
    return parts;
}

// Runs laid out in lines no wider than width; a line break in the text starts a new line.
QList<Line> layout(const PdfWriter& w, const QList<TextRun>& runs, double size, double width) {
    QList<Line> lines{Line{}};
    double x = 0;
    auto place = [&](const QString& piece, Font font) {
        const double space = lines.last().isEmpty() ? 0 : w.text_width(QStringLiteral(" "), font, size);
        const double wide = w.text_width(piece, font, size);
        if (!lines.last().isEmpty() && x + space + wide > width) {
            lines.append(Line{});
            x = 0;
            lines.last().append({piece, font});
            x = wide;
            return;
        }
        lines.last().append({piece, font});
        x += space + wide;
    };
    for (const TextRun& run : runs) {
        const Font font = font_of(run.bold);
        const QStringList paras = run.text.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paras.size(); ++p) {
            if (p > 0) {
                lines.append(Line{});
                x = 0;
            }
            for (const QString& word : paras[p].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (w.text_width(word, font, size) <= width) {
                    place(word, font);
                    continue;
                }
                for (const QString& piece : break_word(w, word, font, size, width))
                    place(piece, font);
            }
        }
    }
    return lines;
}

double natural_width(const PdfWriter& w, const QString& text, Font font, double size) {
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, w.text_width(line.simplified(), font, size));
    return widest;
}

// Columns keep their natural width while the table fits; otherwise the narrow ones keep theirs and
// the wide ones share what is left equally.
QList<double> column_widths(const QList<double>& natural, double available) {
    QList<double> widths = natural;
    if (std::accumulate(natural.begin(), natural.end(), 0.0) <= available) return widths;
    QList<int> order(natural.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return natural[a] < natural[b]; });
    double left = available;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const double share = left / double(order.size() - i);
        widths[order[i]] = std::min(natural[order[i]], share);
        left -= widths[order[i]];
    }
    return widths;
}
} // namespace

FlowDocument::FlowDocument() = default;

double FlowDocument::text_width() const {
    return A4_W_PT - 2 * FLOW_MARGIN_PT;
}

void FlowDocument::new_page() {
    w_.new_page();
    y_ = A4_H_PT - FLOW_MARGIN_PT;
}

void FlowDocument::ensure_page() {
    if (w_.page_count() == 0) new_page();
}

void FlowDocument::paragraph(const QList<TextRun>& runs, double size, const QColor& colour,
                             double space_after) {
    ensure_page();
    const double leading = LEADING * size;
    for (const Line& line : layout(w_, runs, size, text_width())) {
        if (room() < leading) new_page();
        double x = FLOW_MARGIN_PT;
        const double baseline = y_ - size;
        for (const Word& word : line) {
            if (x > FLOW_MARGIN_PT) x += w_.text_width(QStringLiteral(" "), word.font, size);
            w_.text(x, baseline, word.text, word.font, size, colour);
            x += w_.text_width(word.text, word.font, size);
        }
        y_ -= leading;
    }
    y_ -= space_after;
}

void FlowDocument::rule(double width, const QColor& colour, double space_after) {
    ensure_page();
    if (room() < width) new_page();
    w_.line(FLOW_MARGIN_PT, y_ - width / 2, FLOW_MARGIN_PT + text_width(), y_ - width / 2, width, colour);
    y_ -= width + space_after;
}

void FlowDocument::space(double points) {
    ensure_page();
    y_ -= std::min(points, room());
}

void FlowDocument::table(const QList<QStringList>& rows, double space_after) {
    ensure_page();
    if (rows.isEmpty()) return;
    qsizetype columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, r.size());
    if (columns == 0) return;

    QList<double> natural(columns, 2 * CELL_PAD_X);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Font font = font_of(r == 0);
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            natural[c] =
                std::max(natural[c], natural_width(w_, rows[r][c], font, CELL_SIZE) + 2 * CELL_PAD_X + 0.5);
    }
    const QList<double> widths = column_widths(natural, text_width());
    const double leading = LEADING * CELL_SIZE;
    const double full_page = A4_H_PT - 2 * FLOW_MARGIN_PT;
    const double table_w = std::accumulate(widths.begin(), widths.end(), 0.0);

    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Font font = font_of(r == 0);
        QList<QList<Line>> cells(columns);
        qsizetype height_lines = 1;
        for (qsizetype c = 0; c < columns; ++c) {
            const QString text = c < rows[r].size() ? rows[r][c] : QString();
            cells[c] = layout(w_, {{text, r == 0}}, CELL_SIZE, std::max(widths[c] - 2 * CELL_PAD_X, 1.0));
            height_lines = std::max(height_lines, cells[c].size());
        }
        const QColor fill = r == 0 ? HEADER_FILL : (r % 2 == 1 ? QColor(Qt::white) : ALTERNATE_FILL);
        auto row_height = [&](qsizetype n) { return double(n) * leading + 2 * CELL_PAD_Y; };

        // Between rows a page break; a row taller than a page is split between its lines.
        if (room() < row_height(height_lines) && row_height(height_lines) <= full_page) new_page();
        qsizetype from = 0;
        while (from < height_lines) {
            qsizetype fit = qsizetype((room() - 2 * CELL_PAD_Y) / leading);
            if (fit < 1) {
                new_page();
                continue;
            }
            const qsizetype n = std::min(fit, height_lines - from);
            const double h = row_height(n);
            const double top = y_;
            w_.fill_rect(QRectF(FLOW_MARGIN_PT, top - h, table_w, h), fill);
            double x = FLOW_MARGIN_PT;
            for (qsizetype c = 0; c < columns; ++c) {
                for (qsizetype i = from; i < std::min(from + n, cells[c].size()); ++i) {
                    const double baseline = top - CELL_PAD_Y - CELL_SIZE - double(i - from) * leading;
                    double cx = x + CELL_PAD_X;
                    for (const Word& word : cells[c][i]) {
                        if (cx > x + CELL_PAD_X) cx += w_.text_width(QStringLiteral(" "), font, CELL_SIZE);
                        w_.text(cx, baseline, word.text, font, CELL_SIZE, Qt::black);
                        cx += w_.text_width(word.text, font, CELL_SIZE);
                    }
                }
                x += widths[c];
            }
            // The grid of this piece: its outline and the lines between the columns.
            w_.line(FLOW_MARGIN_PT, top, FLOW_MARGIN_PT + table_w, top, 0.5, GRID);
            w_.line(FLOW_MARGIN_PT, top - h, FLOW_MARGIN_PT + table_w, top - h, 0.5, GRID);
            x = FLOW_MARGIN_PT;
            w_.line(x, top, x, top - h, 0.5, GRID);
            for (double cw : widths) {
                x += cw;
                w_.line(x, top, x, top - h, 0.5, GRID);
            }
            y_ -= h;
            from += n;
            if (from < height_lines) new_page();
        }
    }
    y_ -= std::min(space_after, room());
}

void FlowDocument::lines(const QStringList& lines, double size, double step) {
    ensure_page();
    for (const QString& line : lines) {
        if (y_ < FLOW_MARGIN_PT) new_page();
        w_.text(FLOW_MARGIN_PT, y_, line, Font::Helvetica, size, Qt::black);
        y_ -= step;
    }
}

bool FlowDocument::save(const QString& path, QString* reason) {
    ensure_page();
    return w_.save(path, reason);
}

std::pair<bool, QString> write_report_pdf(const QString& path, const QString& title,
                                          const QList<FlowItem>& items, const QDateTime& generated) {
    FlowDocument doc;
    doc.paragraph({{title, true}}, 18, Qt::black, 4);
    doc.paragraph(
        {{QStringLiteral("Gegenereerd: ") + generated.toString(QStringLiteral("dd-MM-yyyy HH:mm")), false}},
        9, QColor(LOOK_PRINT_GREY), 12);
    doc.rule(1, QColor(LOOK_GOLD), 8 * PT_PER_MM);
    for (const FlowItem& item : items) {
        if (item.is_table)
            doc.table(item.table, 4 * PT_PER_MM);
        else
            doc.paragraph(item.runs, 10, Qt::black, 4);
    }
    QString reason;
    if (!doc.save(path, &reason)) return {false, reason};
    return {true, path};
}

} // namespace pdf

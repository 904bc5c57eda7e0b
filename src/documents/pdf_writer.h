#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A thin layer over libharu for every document the program writes: A4 pages in points (origin at
// the bottom-left), the base-14 fonts Helvetica and Helvetica-Bold (not embedded, WinAnsi), filled
// rectangles, lines, raster images with transparency and simple tables. Errors of the library are
// recorded, never thrown through it; save() reports them.
namespace pdf {

inline constexpr double A4_W_PT = 595.28;
inline constexpr double A4_H_PT = 841.89;
inline constexpr double PT_PER_MM = 72.0 / 25.4;
// How far a character's box reaches above and below its baseline, as a share of the font size, where
// readers (MuPDF and the viewers built on it) measure it: from the ascender and descender of the
// Helvetica they put in its place, more than the glyphs themselves.
inline constexpr double BOX_ASCENT = 1.08;
inline constexpr double BOX_DESCENT = 0.31;

enum class Font { Helvetica, HelveticaBold };
enum class Align { Left, Right, Center };

// UTF-8 text as WinAnsi bytes: the euro sign and Latin letters map; anything else becomes "?",
// control characters a space.
QByteArray to_winansi(const QString& text);

// A picture ready for a page. `natural` is its size in pixels as the file gives it (an SVG's own
// size); `pixels` may hold more pixels than that for a sharp print.
struct RasterImage {
    QImage pixels;
    QSizeF natural;
};
// What a libharu error number means for the user, in Dutch, with the number at the end.
QString pdf_fout_tekst(unsigned long error_no, unsigned long detail_no);

// PNG, JPEG (or any raster format Qt reads) and SVG; nothing when the file cannot be read.
std::optional<RasterImage> load_raster_image(const QString& path);

struct TableRow {
    QStringList cells;
    double height = 0; // 0: from the font size, 1.2·size plus the top and bottom padding
    Font font = Font::Helvetica;
    double size = 9;
    QColor text = Qt::black;
    std::optional<QColor> fill;
    double rule_above = 0; // width of a rule along the row's top edge, in `rule_colour`; 0 for none
    QColor rule_colour = Qt::black;
};

struct Table {
    QList<double> widths; // column widths in points
    QList<Align> align;   // per column; a missing entry is Left
    double pad_left = 6, pad_right = 6, pad_top = 3, pad_bottom = 3;
    double grid_width = 0; // 0: no grid
    QColor grid = Qt::black;
    double min_size = 0; // cell text is set no smaller than this, and cut at the cell's edge instead
    QList<TableRow> rows;

    double row_height(int row) const;
    double height() const;
};

class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void new_page(double width = A4_W_PT, double height = A4_H_PT);
    int page_count() const { return pages_; }
    double page_width() const { return page_w_; }
    double page_height() const { return page_h_; }

    double text_width(const QString& text, Font font, double size) const;
    // A text as it fits in `width`: at `size` when it does; else set smaller, down to `least`; and when
    // even that is too wide, cut where it reaches the edge and ended with "…". Empty when not even the
    // "…" fits.
    struct Fit {
        QString text;
        double size;
    };
    Fit fit(const QString& text, Font font, double size, double width, double least) const;
    // Text drawn on one baseline; never wrapped or cut. It never leaves the page: a text that would cross
    // an edge (its box as readers measure it) is moved back in, one wider than the page set smaller.
    void text(double x, double baseline, const QString& text, Font font, double size, const QColor& colour);
    // Aligned within [left, right]: Left starts at left, Right ends at right, Center is centred.
    void text_in(Align align, double left, double right, double baseline, const QString& text, Font font,
                 double size, const QColor& colour);
    // Splits text at spaces into lines no wider than width (a single over-long word keeps its line).
    QStringList wrap(const QString& text, Font font, double size, double width) const;

    void fill_rect(const QRectF& rect, const QColor& colour); // rect in page points, y up
    // Many rectangles filled as one shape, so touching ones show no seam between them (QR modules).
    void fill_rects(const QList<QRectF>& rects, const QColor& colour);
    void line(double x1, double y1, double x2, double y2, double width, const QColor& colour);
    // The image stretched over rect, its alpha channel kept; false when it could not be placed.
    bool image(const RasterImage& img, const QRectF& rect);

    // Draws the table with its top-left corner at (x, top); answers the table's bottom edge.
    // Cell text sits at the bottom of its cell: its baseline lies pad_bottom + 0.2·size above it.
    // Text wider than its cell (less the padding) is set smaller, down to min_size, and cut beyond, so it
    // never runs into the next one; a cell with no room left inside its padding stays empty.
    double table(const Table& t, double x, double top);

    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }
    // Writes the document to a temporary file beside path and renames it over path, so an existing
    // file survives a failure. On failure answers false with a Dutch reason in *reason.
    bool save(const QString& path, QString* reason);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
    int pages_ = 0;
    double page_w_ = A4_W_PT, page_h_ = A4_H_PT;
    QString error_;
    friend struct Impl;
};

} // namespace pdf

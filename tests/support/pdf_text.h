#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Reads a written PDF back for tests: words and lines with their positions, fonts, sizes and colours
// (through MuPDF), image placements, page pixels, and the font table of `pdffonts`.
// Positions: `x` and `baseline` are PDF points from the page's bottom-left corner (as drawn);
// `box` is in points from the top-left corner.
namespace pdftext {

struct Word {
    QString text;
    int page = 0;
    double x = 0;        // origin of the first character
    double baseline = 0; // from the page's bottom edge
    double right = 0;    // right end of the last character's box
    QRectF box;
    QString font;
    double size = 0;
    QColor colour;
};

struct Image {
    int page = 0;
    QRectF box;        // top-left origin
    double bottom = 0; // bottom edge from the page's bottom
};

struct Document {
    bool ok = false;
    QString error;
    QList<QSizeF> pages;
    QList<Word> words; // page by page in reading order
    QList<Word> lines; // whole text lines, same fields
    QList<Image> images;

    int page_count() const { return int(pages.size()); }
    QList<Word> find(const QString& text, int page = -1) const;      // words equal to text
    QList<Word> find_line(const QString& text, int page = -1) const; // lines containing text
    QString page_text(int page) const;                               // words joined by spaces
};

Document read_pdf(const QString& path);

// The colour of the rendered page at a point given in points from the top-left corner.
QColor pixel(const QString& path, int page, const QPointF& at);

struct FontInfo {
    QString name, type, encoding;
    bool embedded = false;
};
// The rows of `pdffonts` (poppler-utils).
QList<FontInfo> pdf_fonts(const QString& path);

} // namespace pdftext

#include "documents/pdf_writer.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <hpdf.h>

namespace pdf {

namespace {
// WinAnsi's bytes 0x80-0x9F; 0 where the code page leaves a byte undefined.
constexpr char16_t WINANSI_80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char winansi_byte(char32_t c) {
    if (c < 0x20 || c == 0x7F) return ' ';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (WINANSI_80[i] != 0 && WINANSI_80[i] == c) return char(0x80 + i);
    return '?';
}

// PDF numbers must be finite and modest: a layout block at 1e300 mm would otherwise write "inf" into
// the page and corrupt it. Anything this far out lies off the page anyway.
HPDF_REAL f(double v) {
    if (std::isnan(v)) return 0;
    return HPDF_REAL(std::clamp(v, -32767.0, 32767.0));
}
} // namespace

QByteArray to_winansi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        out.append(winansi_byte(c));
    return out;
}

std::optional<RasterImage> load_raster_image(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (!svg.isValid()) return std::nullopt;
        QSizeF natural = svg.defaultSize();
        if (natural.isEmpty()) natural = svg.viewBoxF().size();
        if (natural.isEmpty()) return std::nullopt;
        // Rendered at four times its own size (at most 4000 px a side) so the print stays sharp.
        const double zoom = std::min(4.0, 4000.0 / std::max(natural.width(), natural.height()));
        const QSize px = (natural * std::max(zoom, 1.0)).toSize().expandedTo(QSize(1, 1));
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        return RasterImage{img, natural};
    }
    QImage img(path);
    if (img.isNull()) return std::nullopt;
    return RasterImage{img, QSizeF(img.size())};
}

double Table::row_height(int row) const {
    const TableRow& r = rows.at(row);
    return r.height > 0 ? r.height : 1.2 * r.size + pad_top + pad_bottom;
}

double Table::height() const {
    double h = 0;
    for (int i = 0; i < rows.size(); ++i)
        h += row_height(i);
    return h;
}

QString pdf_fout_tekst(unsigned long error_no, unsigned long detail_no) {
    // The library's number stays at the end for whoever has to look into it.
    const QString code =
        QStringLiteral(" (PDF-fout %1, %2)").arg(qulonglong(error_no), 0, 16).arg(qulonglong(detail_no));
    switch (error_no) {
    case HPDF_PAGE_INVALID_FONT_SIZE:
        return QStringLiteral(
                   "Een lettergrootte in de factuuropmaak is ongeldig. Pas die aan in de factuurontwerper "
                   "(Instellingen).") +
               code;
    case HPDF_PAGE_INVALID_SIZE:
    case HPDF_PAGE_OUT_OF_RANGE:
    case HPDF_REAL_OUT_OF_RANGE:
    case HPDF_INVALID_PARAMETER:
        return QStringLiteral(
                   "Een blok van de factuuropmaak ligt buiten de pagina of is ongeldig groot. Pas de opmaak "
                   "aan in de factuurontwerper (Instellingen).") +
               code;
    case HPDF_INVALID_IMAGE:
        return QStringLiteral(
                   "Het logo kan niet in de PDF worden gezet. Kies een ander logo in Instellingen.") +
               code;
    case HPDF_FAILD_TO_ALLOC_MEM:
        return QStringLiteral("Er is niet genoeg geheugen om de PDF te maken.") + code;
    case HPDF_FILE_IO_ERROR:
    case HPDF_FILE_OPEN_ERROR:
        return QStringLiteral(
                   "Het PDF-bestand kan niet worden geschreven. Kies een andere map of controleer of er "
                   "ruimte op de schijf is.") +
               code;
    default:
        return QStringLiteral("De PDF kon niet worden gemaakt.") + code;
    }
}

struct PdfWriter::Impl {
    PdfWriter* owner = nullptr;
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    HPDF_Font regular = nullptr;
    HPDF_Font bold = nullptr;

    static void on_error(HPDF_STATUS error_no, HPDF_STATUS detail_no, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (self->owner->error_.isEmpty()) self->owner->error_ = pdf_fout_tekst(error_no, detail_no);
    }
    HPDF_Font font(Font which) const { return which == Font::HelveticaBold ? bold : regular; }
    void colour_fill(const QColor& c) {
        HPDF_Page_SetRGBFill(page, f(c.redF()), f(c.greenF()), f(c.blueF()));
    }
    void colour_stroke(const QColor& c) {
        HPDF_Page_SetRGBStroke(page, f(c.redF()), f(c.greenF()), f(c.blueF()));
    }
};

PdfWriter::PdfWriter() : d_(std::make_unique<Impl>()) {
    d_->owner = this;
    d_->doc = HPDF_New(&Impl::on_error, d_.get());
    if (!d_->doc) {
        error_ = QStringLiteral("De PDF-bibliotheek kon niet worden gestart");
        return;
    }
    HPDF_SetCompressionMode(d_->doc, HPDF_COMP_ALL);
    d_->regular = HPDF_GetFont(d_->doc, "Helvetica", "WinAnsiEncoding");
    d_->bold = HPDF_GetFont(d_->doc, "Helvetica-Bold", "WinAnsiEncoding");
}

PdfWriter::~PdfWriter() {
    if (d_->doc) HPDF_Free(d_->doc);
}

void PdfWriter::new_page(double width, double height) {
    if (!d_->doc) return;
    d_->page = HPDF_AddPage(d_->doc);
    if (!d_->page) return;
    HPDF_Page_SetWidth(d_->page, f(width));
    HPDF_Page_SetHeight(d_->page, f(height));
    page_w_ = width;
    page_h_ = height;
    ++pages_;
}

double PdfWriter::text_width(const QString& text, Font font, double size) const {
    HPDF_Font hf = d_->font(font);
    if (!hf || text.isEmpty()) return 0;
    const QByteArray bytes = to_winansi(text);
    const HPDF_TextWidth tw = HPDF_Font_TextWidth(hf, reinterpret_cast<const HPDF_BYTE*>(bytes.constData()),
                                                  HPDF_UINT(bytes.size()));
    return tw.width * size / 1000.0;
}

PdfWriter::Fit PdfWriter::fit(const QString& text, Font font, double size, double width, double least) const {
    if (!(width > 0)) return {QString(), size};
    const double wide = text_width(text, font, size);
    if (wide <= width) return {text, size};
    const double smaller = size * width / wide;
    if (smaller >= least) return {text, smaller};
    const double s = std::min(size, least);
    // The longest start that fits with its "…"; widths grow with the length, so halve the range.
    const QString dots = QString(QChar(0x2026));
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (text_width(text.left(mid) + dots, font, s) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate()) --lo; // never half a character
    if (lo == 0 && text_width(dots, font, s) > width) return {QString(), s};
    return {text.left(lo).trimmed() + dots, s};
}

void PdfWriter::text(double x, double baseline, const QString& text, Font font, double size,
                     const QColor& colour) {
    if (!d_->page || text.isEmpty()) return;
    double wide = text_width(text, font, size);
    if (wide > page_w_ && wide > 0) {
        size *= page_w_ / wide;
        wide = page_w_;
    }
    x = std::clamp(x, 0.0, std::max(0.0, page_w_ - wide));
    const double lowest = BOX_DESCENT * size, highest = page_h_ - BOX_ASCENT * size;
    baseline = lowest <= highest ? std::clamp(baseline, lowest, highest) : lowest;
    const QByteArray bytes = to_winansi(text);
    d_->colour_fill(colour);
    HPDF_Page_BeginText(d_->page);
    HPDF_Page_SetFontAndSize(d_->page, d_->font(font), f(size));
    HPDF_Page_TextOut(d_->page, f(x), f(baseline), bytes.constData());
    HPDF_Page_EndText(d_->page);
}

void PdfWriter::text_in(Align align, double left, double right, double baseline, const QString& s, Font font,
                        double size, const QColor& colour) {
    double x = left;
    if (align == Align::Right) x = right - text_width(s, font, size);
    if (align == Align::Center) x = left + (right - left - text_width(s, font, size)) / 2;
    text(x, baseline, s, font, size, colour);
}

QStringList PdfWriter::wrap(const QString& s, Font font, double size, double width) const {
    QStringList lines;
    for (const QString& para : s.split('\n')) {
        QString cur;
        for (const QString& word : para.split(' ', Qt::SkipEmptyParts)) {
            const QString next = cur.isEmpty() ? word : cur + ' ' + word;
            if (!cur.isEmpty() && text_width(next, font, size) > width) {
                lines << cur;
                cur = word;
            } else {
                cur = next;
            }
        }
        lines << cur;
    }
    return lines;
}

void PdfWriter::fill_rect(const QRectF& r, const QColor& colour) {
    if (!d_->page) return;
    d_->colour_fill(colour);
    HPDF_Page_Rectangle(d_->page, f(r.x()), f(r.y()), f(r.width()), f(r.height()));
    HPDF_Page_Fill(d_->page);
}

void PdfWriter::fill_rects(const QList<QRectF>& rects, const QColor& colour) {
    if (!d_->page || rects.isEmpty()) return;
    d_->colour_fill(colour);
    for (const QRectF& r : rects)
        HPDF_Page_Rectangle(d_->page, f(r.x()), f(r.y()), f(r.width()), f(r.height()));
    HPDF_Page_Fill(d_->page);
}

void PdfWriter::line(double x1, double y1, double x2, double y2, double width, const QColor& colour) {
    if (!d_->page) return;
    d_->colour_stroke(colour);
    HPDF_Page_SetLineWidth(d_->page, f(width));
    HPDF_Page_MoveTo(d_->page, f(x1), f(y1));
    HPDF_Page_LineTo(d_->page, f(x2), f(y2));
    HPDF_Page_Stroke(d_->page);
}

bool PdfWriter::image(const RasterImage& img, const QRectF& rect) {
    if (!d_->page || img.pixels.isNull() || failed()) return false;
    // Never more pixels than the page shows at 300 dpi: a camera-sized logo would otherwise make every
    // invoice tens of megabytes, too big to mail.
    const auto most = [](double points) { return std::max(1, int(std::ceil(points / 72.0 * 300.0))); };
    const QSize fits(std::min(img.pixels.width(), most(rect.width())),
                     std::min(img.pixels.height(), most(rect.height())));
    const QImage sized = fits == img.pixels.size()
                             ? img.pixels
                             : img.pixels.scaled(fits, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage rgba = sized.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
    QByteArray alpha(qsizetype(w) * h, Qt::Uninitialized);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uchar* src = rgba.constScanLine(y);
        char* dst = rgb.data() + qsizetype(y) * w * 3;
        char* a = alpha.data() + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = char(src[4 * x]);
            dst[3 * x + 1] = char(src[4 * x + 1]);
            dst[3 * x + 2] = char(src[4 * x + 2]);
            a[x] = char(src[4 * x + 3]);
            opaque = opaque && src[4 * x + 3] == 255;
        }
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(d_->doc, reinterpret_cast<const HPDF_BYTE*>(rgb.constData()),
                                                HPDF_UINT(w), HPDF_UINT(h), HPDF_CS_DEVICE_RGB, 8);
    if (!image) return false;
    if (!opaque) {
        HPDF_Image mask =
            HPDF_LoadRawImageFromMem(d_->doc, reinterpret_cast<const HPDF_BYTE*>(alpha.constData()),
                                     HPDF_UINT(w), HPDF_UINT(h), HPDF_CS_DEVICE_GRAY, 8);
        if (!mask || HPDF_Image_AddSMask(image, mask) != HPDF_OK) return false;
    }
    return HPDF_Page_DrawImage(d_->page, image, f(rect.x()), f(rect.y()), f(rect.width()),
                               f(rect.height())) == HPDF_OK;
}

double PdfWriter::table(const Table& t, double x, double top) {
    double total_w = 0;
    for (double w : t.widths)
        total_w += w;
    QList<double> tops;
    double y = top;
    for (int i = 0; i < t.rows.size(); ++i) {
        tops << y;
        const double h = t.row_height(i);
        if (t.rows[i].fill) fill_rect(QRectF(x, y - h, total_w, h), *t.rows[i].fill);
        y -= h;
    }
    const double bottom = y;
    if (t.grid_width > 0 && !t.rows.isEmpty()) {
        for (double ty : tops)
            line(x, ty, x + total_w, ty, t.grid_width, t.grid);
        line(x, bottom, x + total_w, bottom, t.grid_width, t.grid);
        double cx = x;
        line(cx, top, cx, bottom, t.grid_width, t.grid);
        for (double w : t.widths) {
            cx += w;
            line(cx, top, cx, bottom, t.grid_width, t.grid);
        }
    }
    for (int i = 0; i < t.rows.size(); ++i) {
        const TableRow& r = t.rows[i];
        if (r.rule_above > 0) line(x, tops[i], x + total_w, tops[i], r.rule_above, r.rule_colour);
        const double baseline = tops[i] - t.row_height(i) + t.pad_bottom + 0.2 * r.size;
        double cx = x;
        for (int c = 0; c < t.widths.size(); ++c) {
            const double w = t.widths[c];
            if (c < r.cells.size()) {
                const Align a = c < t.align.size() ? t.align[c] : Align::Left;
                // A cell's text never runs into its neighbour: too wide, it is set smaller or cut to fit.
                const Fit cell = fit(r.cells[c], r.font, r.size, w - t.pad_left - t.pad_right,
                                     std::min(r.size, t.min_size));
                text_in(a, cx + t.pad_left, cx + w - t.pad_right, baseline, cell.text, r.font, cell.size,
                        r.text);
            }
            cx += w;
        }
    }
    return bottom;
}

bool PdfWriter::save(const QString& path, QString* reason) {
    auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (failed()) return fail(QStringLiteral("PDF kon niet worden gemaakt: %1").arg(error_));
    if (!d_->doc || pages_ == 0) return fail(QStringLiteral("PDF kon niet worden gemaakt: geen pagina"));
    if (HPDF_SaveToStream(d_->doc) != HPDF_OK)
        return fail(QStringLiteral("PDF kon niet worden gemaakt: %1").arg(error_));
    QByteArray bytes(qsizetype(HPDF_GetStreamSize(d_->doc)), Qt::Uninitialized);
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(d_->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.truncate(qsizetype(size));
    if (failed() || bytes.isEmpty())
        return fail(QStringLiteral("PDF kon niet worden gemaakt: %1").arg(error_));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("PDF kon niet worden opgeslagen in %1: %2").arg(path, out.errorString()));
    return true;
}

} // namespace pdf

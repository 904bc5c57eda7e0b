#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

extern "C" {
#include <mupdf/fitz.h>
}

namespace pdftext {

namespace {
struct Context {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    fz_document* doc = nullptr;
    Context() {
        fz_set_warning_callback(
            ctx, [](void*, const char*) {}, nullptr);
        fz_register_document_handlers(ctx);
    }
    ~Context() {
        if (doc) fz_drop_document(ctx, doc);
        fz_drop_context(ctx);
    }
    bool open(const QByteArray& path) {
        fz_document* volatile d = nullptr;
        fz_try(ctx) d = fz_open_document(ctx, path.constData());
        fz_catch(ctx) d = nullptr;
        doc = d;
        return d != nullptr;
    }
};

struct Builder {
    Word cur;
    bool open = false;
    double last_right = 0;
    void flush(QList<Word>& out) {
        if (open && !cur.text.isEmpty()) out << cur;
        open = false;
        cur = Word();
    }
};

QColor from_rgb(int c) {
    return QColor((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
}

void add_char(Builder& b, QList<Word>& out, const fz_stext_char* ch, fz_context* ctx, int page, double page_h,
              bool split_words) {
    const fz_rect r = fz_rect_from_quad(ch->quad);
    const bool space = ch->c == ' ';
    if (split_words && (space || (b.open && ch->origin.x - b.last_right > 0.5 * ch->size))) b.flush(out);
    if (split_words && space) return;
    if (!b.open) {
        b.open = true;
        b.cur.page = page;
        b.cur.x = ch->origin.x;
        b.cur.baseline = page_h - ch->origin.y;
        b.cur.font = QString::fromUtf8(fz_font_name(ctx, ch->font));
        b.cur.size = ch->size;
        b.cur.colour = from_rgb(ch->color);
        b.cur.box = QRectF(QPointF(r.x0, r.y0), QPointF(r.x1, r.y1));
    }
    b.cur.text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch->c), 1);
    b.cur.box = b.cur.box.united(QRectF(QPointF(r.x0, r.y0), QPointF(r.x1, r.y1)));
    b.cur.right = r.x1;
    b.last_right = r.x1;
}
int count_pages(fz_context* ctx, fz_document* doc) {
    volatile int n = -1;
    fz_try(ctx) n = fz_count_pages(ctx, doc);
    fz_catch(ctx) n = -1;
    return n;
}

fz_stext_page* load_text(fz_context* ctx, fz_document* doc, int number, fz_page** page_out, fz_rect* bounds) {
    fz_page* volatile page = nullptr;
    fz_stext_page* volatile st = nullptr;
    fz_stext_options opts = {FZ_STEXT_PRESERVE_IMAGES, 1.0f};
    fz_try(ctx) {
        page = fz_load_page(ctx, doc, number);
        *bounds = fz_bound_page(ctx, page);
        st = fz_new_stext_page_from_page(ctx, page, &opts);
    }
    fz_catch(ctx) st = nullptr;
    *page_out = page;
    return st;
}

fz_pixmap* render(fz_context* ctx, fz_document* doc, int number, float zoom) {
    fz_pixmap* volatile pix = nullptr;
    fz_try(ctx) pix =
        fz_new_pixmap_from_page_number(ctx, doc, number, fz_scale(zoom, zoom), fz_device_rgb(ctx), 0);
    fz_catch(ctx) pix = nullptr;
    return pix;
}
} // namespace

Document read_pdf(const QString& path) {
    Document out;
    Context c;
    if (!c.open(path.toLocal8Bit())) {
        out.error = QStringLiteral("cannot open %1").arg(path);
        return out;
    }
    const int n = count_pages(c.ctx, c.doc);
    if (n < 0) return out;
    for (int p = 0; p < n; ++p) {
        fz_page* page = nullptr;
        fz_rect bounds = fz_empty_rect;
        fz_stext_page* st = load_text(c.ctx, c.doc, p, &page, &bounds);
        if (!st) {
            if (page) fz_drop_page(c.ctx, page);
            out.error = QStringLiteral("cannot read page %1").arg(p);
            return out;
        }
        const double h = bounds.y1 - bounds.y0;
        out.pages << QSizeF(bounds.x1 - bounds.x0, h);
        for (fz_stext_block* blk = st->first_block; blk; blk = blk->next) {
            if (blk->type == FZ_STEXT_BLOCK_IMAGE) {
                const fz_rect r = blk->bbox;
                out.images << Image{p, QRectF(QPointF(r.x0, r.y0), QPointF(r.x1, r.y1)), h - r.y1};
                continue;
            }
            if (blk->type != FZ_STEXT_BLOCK_TEXT) continue;
            for (fz_stext_line* ln = blk->u.t.first_line; ln; ln = ln->next) {
                Builder words, line;
                for (fz_stext_char* ch = ln->first_char; ch; ch = ch->next) {
                    add_char(words, out.words, ch, c.ctx, p, h, true);
                    add_char(line, out.lines, ch, c.ctx, p, h, false);
                }
                words.flush(out.words);
                line.flush(out.lines);
            }
        }
        fz_drop_stext_page(c.ctx, st);
        fz_drop_page(c.ctx, page);
    }
    out.ok = true;
    return out;
}

QList<Word> Document::find(const QString& text, int page) const {
    QList<Word> hits;
    for (const Word& w : words)
        if (w.text == text && (page < 0 || w.page == page)) hits << w;
    return hits;
}

QList<Word> Document::find_line(const QString& text, int page) const {
    QList<Word> hits;
    for (const Word& l : lines)
        if (l.text.contains(text) && (page < 0 || l.page == page)) hits << l;
    return hits;
}

QString Document::page_text(int page) const {
    QStringList parts;
    for (const Word& w : words)
        if (w.page == page) parts << w.text;
    return parts.join(' ');
}

QColor pixel(const QString& path, int page, const QPointF& at) {
    Context c;
    if (!c.open(path.toLocal8Bit())) return {};
    const float zoom = 2.0f;
    fz_pixmap* pix = render(c.ctx, c.doc, page, zoom);
    if (!pix) return {};
    const int x = int(std::floor(at.x() * zoom)), y = int(std::floor(at.y() * zoom));
    QColor result;
    if (x >= 0 && y >= 0 && x < pix->w && y < pix->h) {
        const unsigned char* s = pix->samples + std::ptrdiff_t(y) * pix->stride + std::ptrdiff_t(x) * pix->n;
        result = QColor(s[0], s[1], s[2]);
    }
    fz_drop_pixmap(c.ctx, pix);
    return result;
}

QList<FontInfo> pdf_fonts(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {path});
    p.waitForFinished(30000);
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QList<FontInfo> fonts;
    // name type encoding emb sub uni object ID; the type may hold a space ("Type 1").
    static const QRegularExpression re(QStringLiteral("^(\\S+)\\s+(.+?)\\s+(\\S+)\\s+(yes|no)\\s+(yes|no)\\s+"
                                                      "(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    for (const QString& row : rows) {
        const auto m = re.match(row);
        if (m.hasMatch())
            fonts << FontInfo{m.captured(1), m.captured(2), m.captured(3), m.captured(4) == "yes"};
    }
    return fonts;
}

} // namespace pdftext

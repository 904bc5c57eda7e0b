#include "purchases/pdf_herkenning.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

namespace {

// ---- MuPDF ----
// fz_try/fz_catch are setjmp/longjmp: the helpers below keep nothing with a destructor inside them and
// hand plain pointers out; the blocks are turned into Qt text afterwards, outside any fz_try.

void stil(void*, const char*) {}

// A count with a full stop between thousands ("200.000").
QString telling(qint64 n) {
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

fz_document* open_pdf(fz_context* ctx, const QByteArray& pdf) {
    fz_stream* volatile stream = nullptr;
    fz_document* volatile doc = nullptr;
    fz_try(ctx) {
        fz_register_document_handlers(ctx);
        stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(pdf.constData()), size_t(pdf.size()));
        doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    }
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) doc = nullptr;
    return doc;
}

// The page count of a document that opens without a password; -1 otherwise.
int page_count(fz_context* ctx, fz_document* doc) {
    volatile int n = -1;
    fz_try(ctx) n = fz_needs_password(ctx, doc) ? -1 : fz_count_pages(ctx, doc);
    fz_catch(ctx) n = -1;
    return n;
}

// What one read of a document may take. The text callbacks of MuPDF's text device count the characters
// and watch the clock; past a limit they set the cookie's abort, which the interpreter checks at every
// operator. A watchdog thread does the same at the deadline for pages that hold no text at all.
struct Teller {
    fz_cookie cookie{};
    qint64 tekens = 0;
    qint64 max_tekens = 0;
    std::chrono::steady_clock::time_point eind;
    bool te_veel = false, te_laat = false;
    std::atomic<bool> verlopen{false}; // set by the watchdog
    // The text device's own callbacks, called after counting.
    decltype(fz_device::fill_text) fill_text = nullptr;
    decltype(fz_device::stroke_text) stroke_text = nullptr;
    decltype(fz_device::clip_text) clip_text = nullptr;
    decltype(fz_device::clip_stroke_text) clip_stroke_text = nullptr;
    decltype(fz_device::ignore_text) ignore_text = nullptr;

    // False once a limit is passed; the text is then left out.
    bool tel(const fz_text* text) {
        for (const fz_text_span* s = text ? text->head : nullptr; s; s = s->next)
            tekens += s->len;
        if (tekens > max_tekens) te_veel = true;
        if (std::chrono::steady_clock::now() > eind) te_laat = true;
        if (te_veel || te_laat) cookie.abort = 1;
        return !(te_veel || te_laat);
    }
};

// The text device has no room for a pointer of ours; a read runs on one thread, start to end.
thread_local Teller* huidige_teller = nullptr;

void tel_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                   const float* color, float alpha, fz_color_params cp) {
    Teller* t = huidige_teller;
    if (t && t->tel(text)) t->fill_text(ctx, dev, text, ctm, cs, color, alpha, cp);
}
void tel_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* st,
                     fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    Teller* t = huidige_teller;
    if (t && t->tel(text)) t->stroke_text(ctx, dev, text, st, ctm, cs, color, alpha, cp);
}
void tel_clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    Teller* t = huidige_teller;
    // A clip is always handed on, so that the device's clip stack stays balanced.
    if (t) t->tel(text);
    if (t && t->clip_text) t->clip_text(ctx, dev, text, ctm, scissor);
}
void tel_clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* st,
                          fz_matrix ctm, fz_rect scissor) {
    Teller* t = huidige_teller;
    if (t) t->tel(text);
    if (t && t->clip_stroke_text) t->clip_stroke_text(ctx, dev, text, st, ctm, scissor);
}
void tel_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    Teller* t = huidige_teller;
    if (t && t->tel(text) && t->ignore_text) t->ignore_text(ctx, dev, text, ctm);
}

template <class F> void hang_in(F*& veld, F* eigen, F*& bewaard) {
    bewaard = veld;
    if (veld) veld = eigen;
}

fz_stext_page* read_page(fz_context* ctx, fz_document* doc, int number, float* height, Teller* teller) {
    fz_page* volatile page = nullptr;
    fz_device* volatile dev = nullptr;
    fz_stext_page* volatile st = nullptr;
    // No image blocks (they would come out as placeholder text); unusual spaces become plain ones.
    fz_stext_options opts = {FZ_STEXT_PRESERVE_LIGATURES | FZ_STEXT_MEDIABOX_CLIP, 1.0f};
    fz_try(ctx) {
        page = fz_load_page(ctx, doc, number);
        const fz_rect b = fz_bound_page(ctx, page);
        *height = b.y1 - b.y0;
        st = fz_new_stext_page(ctx, b);
        dev = fz_new_stext_device(ctx, st, &opts);
        hang_in(dev->fill_text, &tel_fill_text, teller->fill_text);
        hang_in(dev->stroke_text, &tel_stroke_text, teller->stroke_text);
        hang_in(dev->clip_text, &tel_clip_text, teller->clip_text);
        hang_in(dev->clip_stroke_text, &tel_clip_stroke_text, teller->clip_stroke_text);
        hang_in(dev->ignore_text, &tel_ignore_text, teller->ignore_text);
        huidige_teller = teller;
        fz_run_page(ctx, page, dev, fz_identity, &teller->cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) {
        huidige_teller = nullptr;
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        fz_drop_stext_page(ctx, st);
        st = nullptr;
    }
    return st;
}

void add_blocks(const fz_stext_page* st, int page, QList<PdfBlok>& out) {
    for (const fz_stext_block* b = st->first_block; b; b = b->next) {
        if (b->type != FZ_STEXT_BLOCK_TEXT) continue;
        QString text;
        for (const fz_stext_line* l = b->u.t.first_line; l; l = l->next) {
            if (l != b->u.t.first_line) text += QLatin1Char('\n');
            for (const fz_stext_char* c = l->first_char; c; c = c->next) {
                const char32_t u = c->c < 0 || c->c > 0x10FFFF || (c->c >= 0xD800 && c->c <= 0xDFFF)
                                       ? char32_t(0xFFFD)
                                       : char32_t(c->c);
                text += QStringView(QChar::fromUcs4(u));
            }
        }
        text = text.trimmed();
        if (!text.isEmpty()) out.append({page, b->bbox.x0, b->bbox.y0, text});
    }
}

// Sets the cookie's abort at the deadline, for pages that keep the interpreter busy without text.
class Waakhond {
public:
    explicit Waakhond(Teller& t)
        : thread_([this, &t] {
              std::unique_lock lock(m_);
              if (!klaar_cv_.wait_until(lock, t.eind, [this] { return klaar_; })) {
                  t.verlopen = true;
                  t.cookie.abort = 1; // MuPDF's own way to stop a page from another thread
              }
          }) {}
    ~Waakhond() {
        {
            std::lock_guard lock(m_);
            klaar_ = true;
        }
        klaar_cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex m_;
    std::condition_variable klaar_cv_;
    bool klaar_ = false;
    std::thread thread_;
};

std::optional<PdfTekst> read_text(fz_context* ctx, const QByteArray& pdf, const PdfGrenzen& grenzen,
                                  QString* fout) {
    fz_document* doc = open_pdf(ctx, pdf);
    if (!doc) return std::nullopt;
    std::optional<PdfTekst> out;
    const int n = page_count(ctx, doc);
    if (n > grenzen.paginas) {
        if (fout)
            *fout =
                QStringLiteral("De PDF heeft %1 pagina's; een factuur van meer dan %2 pagina's wordt niet "
                               "gelezen.")
                    .arg(n)
                    .arg(grenzen.paginas);
    } else if (n >= 0) {
        out.emplace();
        Teller teller;
        teller.max_tekens = grenzen.tekens;
        teller.eind = std::chrono::steady_clock::now() + std::chrono::milliseconds(grenzen.milliseconden);
        {
            const Waakhond waakhond(teller);
            for (int p = 0; p < n && !teller.te_veel && !teller.te_laat && !teller.verlopen; ++p) {
                float height = 0;
                fz_stext_page* st = read_page(ctx, doc, p, &height, &teller);
                if (!st) {
                    out.reset();
                    break;
                }
                add_blocks(st, p, out->blokken);
                out->pagina_hoogte = height;
                fz_drop_stext_page(ctx, st);
            }
        }
        teller.te_laat = teller.te_laat || teller.verlopen;
        if (teller.te_veel || teller.te_laat) {
            out.reset();
            if (fout)
                *fout = teller.te_veel
                            ? QStringLiteral("De PDF bevat meer dan %1 tekens tekst; zo'n factuur wordt niet "
                                             "gelezen.")
                                  .arg(telling(grenzen.tekens))
                            : QStringLiteral("Het lezen van de PDF duurde langer dan %1 seconden en is "
                                             "afgebroken.")
                                  .arg(grenzen.milliseconden / 1000.0);
        }
    }
    fz_drop_document(ctx, doc);
    return out;
}

// ---- text rules ----

QRegularExpression rx(const QString& pattern, bool ignore_case = true) {
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (ignore_case) o |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, o);
}

// A run of decimal digits (any script) with at most one full stop, as a number.
double to_number(QStringView digits) {
    std::string ascii;
    for (char32_t c : digits.toUcs4())
        ascii += c == U'.' ? '.' : char('0' + QChar::digitValue(c));
    double v = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    return v;
}

// The first or last amount in Dutch notation of at least 1.00 in a text.
std::optional<double> amount(const QString& text, bool last) {
    static const QRegularExpression re =
        rx(QStringLiteral(R"((?<!\d)(\d{1,3}(?:\.\d{3})*,\d{2}|\d+,\d{2})(?!\d))"), false);
    std::optional<double> found;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        QString s = it.next().captured(1);
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = to_number(s);
        if (v < 1.0) continue;
        if (!last) return v;
        found = v;
    }
    return found;
}

// A height to sort by: a position that is no number sorts after every other.
double sorteer_y(double y) {
    return std::isnan(y) ? std::numeric_limits<double>::infinity() : y;
}

// Block indices in extraction order, stably sorted by a key.
template <class Key> QList<int> sorted(QList<int> idx, Key key) {
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return key(a) < key(b); });
    return idx;
}

// The blocks that pass a test, per page by their top: the blocks beside a block are found by a binary
// search for the band of heights, not by a walk through every block.
class RijIndex {
public:
    template <class Test> RijIndex(const PdfTekst& t, Test test) : t_(t) {
        for (int i = 0; i < t.blokken.size(); ++i)
            if (std::isfinite(t.blokken[i].y) && !std::isnan(t.blokken[i].x) && test(i))
                items_.push_back({t.blokken[i].pagina, t.blokken[i].y, i});
        std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return std::tie(a.pagina, a.y, a.i) < std::tie(b.pagina, b.y, b.i);
        });
    }
    // Of the blocks on i's page whose top lies less than `distance` from i's, other than i: the rightmost
    // (or leftmost), the first in extraction order on a tie.
    std::optional<int> naast(int i, double distance, bool right_first) const {
        const PdfBlok& b = t_.blokken[i];
        if (!std::isfinite(b.y)) return std::nullopt;
        const auto lo = std::upper_bound(items_.begin(), items_.end(), std::pair{b.pagina, b.y - distance},
                                         [](const std::pair<int, double>& k, const Item& it) {
                                             return k < std::pair{it.pagina, it.y};
                                         });
        std::optional<int> best;
        for (auto it = lo; it != items_.end() && it->pagina == b.pagina && it->y < b.y + distance; ++it) {
            if (it->i == i) continue;
            if (!best) {
                best = it->i;
                continue;
            }
            const double x = t_.blokken[it->i].x, bx = t_.blokken[*best].x;
            if (right_first ? x > bx : x < bx)
                best = it->i;
            else if (x == bx && it->i < *best)
                best = it->i;
        }
        return best;
    }

private:
    struct Item {
        int pagina;
        double y;
        int i;
    };
    const PdfTekst& t_;
    std::vector<Item> items_;
};

struct Reader {
    const PdfTekst& t;
    QStringList lower;
    std::vector<std::optional<double>> eerste, laatste; // each block's first and last amount

    explicit Reader(const PdfTekst& text) : t(text) {
        for (const PdfBlok& b : t.blokken) {
            lower << b.tekst.toLower();
            eerste.push_back(amount(b.tekst, false));
            laatste.push_back(eerste.back() ? amount(b.tekst, true) : std::nullopt);
        }
    }
    const PdfBlok& at(int i) const { return t.blokken[i]; }
    bool in_top(int i) const { return at(i).y < 0.3 * t.pagina_hoogte; }
    bool in_lower(int i) const { return at(i).y > 0.3 * t.pagina_hoogte; }
    QList<int> all() const {
        QList<int> idx;
        for (int i = 0; i < t.blokken.size(); ++i)
            idx << i;
        return idx;
    }
    QList<int> by_y(bool descending) const {
        return sorted(all(), [&](int i) { return descending ? -sorteer_y(at(i).y) : sorteer_y(at(i).y); });
    }
    QString joined(const QString& sep, bool top_only = false) const {
        QStringList parts;
        for (int i = 0; i < t.blokken.size(); ++i)
            if (!top_only || in_top(i)) parts << at(i).tekst;
        return parts.join(sep);
    }
    std::optional<double> bedrag(int i, bool last) const { return last ? laatste[i] : eerste[i]; }

    std::optional<double> find(const QList<QLatin1String>& labels, bool last) const {
        const QList<int> lowest_first = by_y(true);
        // The amount of a label's row: the rightmost block beside it that holds one.
        const RijIndex met_bedrag(t, [this](int j) { return eerste[j].has_value(); });
        for (const QLatin1String& label : labels)
            for (int k : lowest_first) {
                if (!in_lower(k) || !lower[k].contains(label)) continue;
                if (auto v = bedrag(k, last)) return v;
                if (const std::optional<int> r = met_bedrag.naast(k, 10, true)) return bedrag(*r, last);
            }
        return std::nullopt;
    }

    // The lowest amount-bearing block anywhere, then the rightmost, then the greatest amount.
    std::optional<double> lowest_amount() const {
        std::optional<double> best;
        int best_i = -1;
        for (int i = 0; i < t.blokken.size(); ++i) {
            const std::optional<double> v = laatste[i];
            if (!v) continue;
            if (best_i >= 0) {
                const PdfBlok &a = at(i), &b = at(best_i);
                if (a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : *v <= *best) continue;
            }
            best = v;
            best_i = i;
        }
        return best;
    }

    std::optional<QString> factuurnr() const {
        static const QStringList patterns{QStringLiteral("factuurnummer"), QStringLiteral(R"(factuur\s*nr)"),
                                          QStringLiteral(R"(invoice\s*(?:number|no))")};
        static const QRegularExpression run = rx(QStringLiteral(R"(^[A-Z0-9\-\/]{3,})"), false);
        auto refused = [](const QString& s, std::initializer_list<const char*> starts) {
            const QString l = s.toLower();
            return std::any_of(starts.begin(), starts.end(),
                               [&](const char* p) { return l.startsWith(QLatin1String(p)); });
        };
        // The value beside a label: the leftmost block of its row whose first line is a number.
        const auto waarde = [&](int r) -> std::optional<QString> {
            QString first = at(r).tekst.section(QLatin1Char('\n'), 0, 0).trimmed();
            while (first.startsWith(QLatin1Char(':')))
                first.remove(0, 1);
            const QRegularExpressionMatch rm = run.match(first.trimmed());
            if (rm.hasMatch() && !refused(rm.captured(0), {"datum", "date", "btw", "kvk", "iban"}))
                return rm.captured(0);
            return std::nullopt;
        };
        std::vector<std::optional<QString>> waarden;
        for (int j = 0; j < t.blokken.size(); ++j)
            waarden.push_back(waarde(j));
        const RijIndex met_waarde(t, [&waarden](int j) { return waarden[j].has_value(); });
        const QList<int> top_first = by_y(false);
        for (const QString& p : patterns) {
            const QRegularExpression label = rx(p);
            const QRegularExpression with_value = rx(p + QStringLiteral(R"([:\s\.]*([A-Z0-9\-\/]+))"));
            for (int k : top_first) {
                if (!label.match(at(k).tekst).hasMatch()) continue;
                const QRegularExpressionMatch m = with_value.match(at(k).tekst);
                if (m.hasMatch()) {
                    const QString v = m.captured(1).trimmed();
                    if (!refused(v, {"datum", "date"}) && v.size() >= 3 &&
                        std::any_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); }))
                        return v;
                }
                if (const std::optional<int> r = met_waarde.naast(k, 14, false)) return waarden[*r];
            }
        }
        return std::nullopt;
    }

    std::optional<QString> datum() const {
        static const QRegularExpression labelled =
            rx(QStringLiteral(R"(factuurdatum[:\s\.]*:?\s*(\d{2}[-/]\d{2}[-/]\d{4}|\d{4}-\d{2}-\d{2}))"));
        static const QRegularExpression dmy = rx(QStringLiteral(R"(\d{2}[-/]\d{2}[-/]\d{4})"));
        static const QRegularExpression hyphens = rx(QStringLiteral(R"(\b(\d{2}-\d{2}-\d{4})\b)"));
        static const QRegularExpression slashes = rx(QStringLiteral(R"(\b(\d{2}/\d{2}/\d{4})\b)"));
        const QString all = joined(QStringLiteral("\n"));
        if (const auto m = labelled.match(all); m.hasMatch()) return m.captured(1);
        std::optional<RijIndex> met_datum; // made at the first labelled block
        std::vector<QString> datums;
        for (int k = 0; k < t.blokken.size(); ++k) {
            if (!lower[k].contains(QLatin1String("factuurdatum"))) continue;
            for (const QString& line : at(k).tekst.split(QLatin1Char('\n')))
                if (const auto m = dmy.match(line); m.hasMatch()) return m.captured(0);
            if (!met_datum) {
                for (const PdfBlok& b : t.blokken)
                    datums.push_back(dmy.match(b.tekst).captured(0));
                met_datum.emplace(t, [&datums](int j) { return !datums[j].isEmpty(); });
            }
            if (const std::optional<int> r = met_datum->naast(k, 14, false)) return datums[*r];
        }
        if (const auto m = hyphens.match(all); m.hasMatch()) return m.captured(1);
        if (const auto m = slashes.match(all); m.hasMatch()) return m.captured(1);
        return std::nullopt;
    }
};

// Python's str.title: each run of letters starts with a capital and goes on in lower case.
QString title_case(const QString& s) {
    QString out;
    bool in_word = false;
    for (QChar c : s) {
        out += c.isLetter() ? (in_word ? c.toLower() : c.toUpper()) : c;
        in_word = c.isLetter();
    }
    return out;
}

QString domain_name(QString part) {
    return title_case(part.replace(QLatin1Char('-'), QLatin1Char(' '))).trimmed();
}

std::optional<QString> from_file_name(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    static const QRegularExpression words = rx(QStringLiteral(R"(\b(?:factuur|invoice|rekening|nota)\b)"));
    static const QRegularExpression numbers = rx(QStringLiteral(R"(\b\d+\b)"));
    name.remove(words).remove(numbers);
    name = name.simplified();
    if (name.size() < 3) return std::nullopt;
    return name;
}

qsizetype code_points(const QString& s) {
    return s.toUcs4().size();
}

} // namespace

std::optional<PdfTekst> lees_pdf_tekst(const QByteArray& pdf, QString* fout, const PdfGrenzen& grenzen) {
    if (fout) fout->clear();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return std::nullopt;
    fz_set_error_callback(ctx, stil, nullptr);
    fz_set_warning_callback(ctx, stil, nullptr);
    std::optional<PdfTekst> out = read_text(ctx, pdf, grenzen, fout);
    fz_drop_context(ctx);
    return out;
}

namespace {
std::optional<PdfTekst> read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return lees_pdf_tekst(f.readAll());
}
} // namespace

FactuurExtractie parse_invoice_pdf(const PdfTekst& tekst) {
    const Reader r(tekst);
    FactuurExtractie out;
    out.subtotaal = r.find({QLatin1String("totaal exclusief btw"), QLatin1String("netto bedrag"),
                            QLatin1String("totaal excl"), QLatin1String("excl. btw"),
                            QLatin1String("subtotaal"), QLatin1String("excl btw"), QLatin1String("subtotal")},
                           false);
    out.btw = r.find({QLatin1String("hoog tarief"), QLatin1String("totaal btw"), QLatin1String("btw bedrag"),
                      QLatin1String("21% btw"), QLatin1String("9% btw")},
                     false);
    out.totaal = r.find({QLatin1String("totaal inclusief btw"), QLatin1String("totaal inclusief"),
                         QLatin1String("totaal incl"), QLatin1String("grand total"),
                         QLatin1String("te betalen"), QLatin1String("totaal")},
                        true);
    if (!out.totaal) out.totaal = r.lowest_amount();
    // Found amounts are at least 1.00, so none of them is zero.
    out.validated =
        out.subtotaal && out.btw && out.totaal && bedragen_kloppen(*out.subtotaal, *out.btw, *out.totaal);
    out.factuurnr = r.factuurnr();
    out.datum = r.datum();
    return out;
}

std::optional<FactuurExtractie> parse_invoice_pdf(const QString& path) {
    const std::optional<PdfTekst> t = read_file(path);
    if (!t) return std::nullopt;
    return parse_invoice_pdf(*t);
}

std::optional<QString> detect_leverancier_pdf(const PdfTekst& tekst, const QString& path) {
    const Reader r(tekst);
    static const QRegularExpression email =
        rx(QStringLiteral(R"([a-zA-Z0-9._%+-]+@([a-zA-Z0-9.-]+\.[a-zA-Z]{2,}))"), false);
    if (const auto m = email.match(r.joined(QStringLiteral(" "))); m.hasMatch()) {
        const QStringList parts = m.captured(1).toLower().split(QLatin1Char('.'));
        const QString part = parts.value(parts.size() - 2);
        if (part.size() <= 25) {
            const QString name = domain_name(part);
            if (!name.isEmpty()) return name;
        }
    }
    static const QRegularExpression web =
        rx(QStringLiteral(R"((?:www\.)?([a-zA-Z0-9\-]{3,25})\.(nl|com|be|eu|net)\b)"));
    if (const auto m = web.match(r.joined(QStringLiteral(" "), true)); m.hasMatch()) {
        const QString name = domain_name(m.captured(1));
        if (!name.isEmpty()) return name;
    }
    static const QRegularExpression small_print =
        rx(QStringLiteral(R"(\d{4}\s*[A-Z]{2}|\+31|tel\.|btw|kvk|iban|factuur|bij betaling|debiteur)"));
    static const QRegularExpression letters = rx(QStringLiteral(R"(\p{L}{3})"), false);
    for (int k : r.by_y(false)) {
        if (!r.in_top(k) || r.at(k).x >= 350) continue;
        for (const QString& raw : r.at(k).tekst.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            const qsizetype n = code_points(line);
            if (n < 3 || n > 60 || small_print.match(line).hasMatch()) continue;
            if (letters.match(line).hasMatch() && !line.front().isDigit()) return line;
        }
    }
    return from_file_name(path);
}

std::optional<QString> detect_leverancier_pdf(const QString& path) {
    const std::optional<PdfTekst> t = read_file(path);
    if (!t) return std::nullopt;
    return detect_leverancier_pdf(*t, path);
}

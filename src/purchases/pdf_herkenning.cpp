#include "purchases/pdf_herkenning.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

namespace {

// ---- MuPDF ----
// fz_try/fz_catch are setjmp/longjmp: the helpers below keep nothing with a destructor inside them and
// hand plain pointers out; the blocks are turned into Qt text afterwards, outside any fz_try.

void stil(void*, const char*) {}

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

fz_stext_page* read_page(fz_context* ctx, fz_document* doc, int number, float* height) {
    fz_page* volatile page = nullptr;
    fz_stext_page* volatile st = nullptr;
    // No image blocks (they would come out as placeholder text); unusual spaces become plain ones.
    fz_stext_options opts = {FZ_STEXT_PRESERVE_LIGATURES | FZ_STEXT_MEDIABOX_CLIP, 1.0f};
    fz_try(ctx) {
        page = fz_load_page(ctx, doc, number);
        const fz_rect b = fz_bound_page(ctx, page);
        *height = b.y1 - b.y0;
        st = fz_new_stext_page_from_page(ctx, page, &opts);
    }
    fz_always(ctx) fz_drop_page(ctx, page);
    fz_catch(ctx) st = nullptr;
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

std::optional<PdfTekst> read_text(fz_context* ctx, const QByteArray& pdf) {
    fz_document* doc = open_pdf(ctx, pdf);
    if (!doc) return std::nullopt;
    std::optional<PdfTekst> out;
    const int n = page_count(ctx, doc);
    if (n >= 0) {
        out.emplace();
        for (int p = 0; p < n; ++p) {
            float height = 0;
            fz_stext_page* st = read_page(ctx, doc, p, &height);
            if (!st) {
                out.reset();
                break;
            }
            add_blocks(st, p, out->blokken);
            out->pagina_hoogte = height;
            fz_drop_stext_page(ctx, st);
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

// Block indices in extraction order, stably sorted by a key.
template <class Key> QList<int> sorted(QList<int> idx, Key key) {
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return key(a) < key(b); });
    return idx;
}

struct Reader {
    const PdfTekst& t;
    QStringList lower;

    explicit Reader(const PdfTekst& text) : t(text) {
        for (const PdfBlok& b : t.blokken)
            lower << b.tekst.toLower();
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
        return sorted(all(), [&](int i) { return descending ? -at(i).y : at(i).y; });
    }
    // The other blocks of i's own page whose top lies less than `distance` from its top, by x: a label on
    // one page never takes a value from another page at the same height.
    QList<int> row(int i, double distance, bool right_first) const {
        QList<int> idx;
        for (int j = 0; j < t.blokken.size(); ++j)
            if (j != i && at(j).pagina == at(i).pagina && std::abs(at(j).y - at(i).y) < distance) idx << j;
        return sorted(idx, [&](int j) { return right_first ? -at(j).x : at(j).x; });
    }
    QString joined(const QString& sep, bool top_only = false) const {
        QStringList parts;
        for (int i = 0; i < t.blokken.size(); ++i)
            if (!top_only || in_top(i)) parts << at(i).tekst;
        return parts.join(sep);
    }

    std::optional<double> find(const QList<QLatin1String>& labels, bool last) const {
        const QList<int> lowest_first = by_y(true);
        for (const QLatin1String& label : labels)
            for (int k : lowest_first) {
                if (!in_lower(k) || !lower[k].contains(label)) continue;
                if (auto v = amount(at(k).tekst, last)) return v;
                for (int r : row(k, 10, true))
                    if (auto v = amount(at(r).tekst, last)) return v;
            }
        return std::nullopt;
    }

    // The lowest amount-bearing block anywhere, then the rightmost, then the greatest amount.
    std::optional<double> lowest_amount() const {
        std::optional<double> best;
        int best_i = -1;
        for (int i = 0; i < t.blokken.size(); ++i) {
            const std::optional<double> v = amount(at(i).tekst, true);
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
                for (int r : row(k, 14, false)) {
                    QString first = at(r).tekst.section(QLatin1Char('\n'), 0, 0).trimmed();
                    while (first.startsWith(QLatin1Char(':')))
                        first.remove(0, 1);
                    const QRegularExpressionMatch rm = run.match(first.trimmed());
                    if (rm.hasMatch() && !refused(rm.captured(0), {"datum", "date", "btw", "kvk", "iban"}))
                        return rm.captured(0);
                }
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
        for (int k = 0; k < t.blokken.size(); ++k) {
            if (!lower[k].contains(QLatin1String("factuurdatum"))) continue;
            for (const QString& line : at(k).tekst.split(QLatin1Char('\n')))
                if (const auto m = dmy.match(line); m.hasMatch()) return m.captured(0);
            for (int r : row(k, 14, false))
                if (const auto m = dmy.match(at(r).tekst); m.hasMatch()) return m.captured(0);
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

std::optional<PdfTekst> lees_pdf_tekst(const QByteArray& pdf) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return std::nullopt;
    fz_set_error_callback(ctx, stil, nullptr);
    fz_set_warning_callback(ctx, stil, nullptr);
    std::optional<PdfTekst> out = read_text(ctx, pdf);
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

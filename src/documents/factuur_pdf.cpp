#include "documents/factuur_pdf.h"

#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/db_foutmelding.h"
#include "core/document_totalen.h"
#include "core/look.h"
#include "core/money.h"
#include "core/settings.h"
#include "documents/btw_per_tarief.h"
#include "documents/epc_qr.h"
#include "documents/factuur_document.h"
#include "documents/pdf_writer.h"
#include "documents/qr_code.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

using pdf::Align;
using pdf::Font;

namespace {

// Always a decimal point: printf would follow the C locale, which Qt sets from the desktop (a
// Dutch desktop would print 2,50).
QString printed_quantity(double a) {
    char buf[400]; // the widest finite double in fixed notation with two decimals fits
    const int decimals = std::isfinite(a) && std::floor(a) == a ? 0 : 2;
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QColor status_colour(const QString& status, const QColor& fallback) {
    if (status == QLatin1String("betaald")) return QColor(0x2a, 0x9d, 0x3a);
    if (status == QLatin1String("openstaand")) return QColor(0xc9, 0xa0, 0x20);
    if (status == QLatin1String("vervallen")) return QColor(0xcc, 0x30, 0x30);
    return fallback;
}

// An optional table fill: missing takes the default, the empty text (the designer's "no colour")
// means no fill at all.
std::optional<QColor> fill_colour(const LayoutBlock& b, const char* key, const char* fallback) {
    if (!block_has(b, key)) return layout_colour(QString::fromLatin1(fallback));
    const QString v = block_text(b, key);
    if (v.isEmpty() && b[key].is_string()) return std::nullopt;
    return layout_colour(v);
}

// A text colour where the empty text means the default.
QColor text_colour_or(const LayoutBlock& b, const char* key, const char* fallback) {
    const QString v = block_text(b, key);
    return layout_colour(
        v.isEmpty() && (!block_has(b, key) || b[key].is_string()) ? QString::fromLatin1(fallback) : v);
}

struct Rect {
    double left, bottom, width, height;
    double top() const { return bottom + height; }
    double right() const { return left + width; }
    double single_baseline(double fs) const { return bottom + height / 2 - 0.4 * fs; }
};

Rect block_rect(const LayoutBlock& b) {
    const double k = pdf::PT_PER_MM;
    const double x = block_number(b, "x"), y = block_number(b, "y");
    const double w = block_number(b, "w"), h = block_number(b, "h");
    return Rect{x * k, pdf::A4_H_PT - (y + h) * k, w * k, h * k};
}

struct Line {
    QString text;
    Font font;
};

class FactuurDrawing {
public:
    FactuurDrawing(const FactuurDocument& factuur, const Settings& settings, const Layout& layout)
        : f_(factuur), s_(settings), layout_(layout), totalen_(bereken_regels(f_.regels, f_.btw_regeling)),
          datum_(toon_datum(f_.datum)), tarieven_(btw_per_tarief(f_.regels, f_.btw_regeling)),
          vermeldingen_(btw_vermeldingen(f_.btw_regeling, f_.regels, f_.klant ? f_.klant->btwnr : QString())),
          kor_(f_.btw_regeling == btw::KOR) {
        for (LayoutBlock& b : layout_)
            if (b.is_object())
                b["font_size"] =
                    std::max(MIN_FONT_SIZE, std::min(block_number(b, "font_size", 9), most_size(b)));
    }

    std::pair<bool, QString> write(const QString& filepath) {
        const auto pages = paginate();
        for (int p = 0; p < int(pages.size()); ++p) {
            const bool first = p == 0, last = p == int(pages.size()) - 1;
            w_.new_page();
            for (std::size_t i = 0; i < layout_.size(); ++i) {
                const QString id = block_text(layout_[i], "id");
                const bool repeated = id == QLatin1String("header_bar") ||
                                      id == QLatin1String("footer_bar") ||
                                      id == QLatin1String("regels_tabel");
                const bool closing = id == QLatin1String("totalen") || id == QLatin1String("iban_regel") ||
                                     id == QLatin1String(QR_BLOCK);
                if ((first && !closing) || repeated || (last && closing))
                    draw_block(i, pages[std::size_t(p)]);
            }
        }
        QString reason;
        if (!w_.save(filepath, &reason)) return {false, reason};
        return {true, filepath};
    }

private:
    using Rows = std::pair<int, int>; // [first, end) of the invoice lines on one page

    // The lines that fit on each page: from the table's top down to the top of the totals (or,
    // when those are hidden or lie higher, the footer bar, or else the page's foot).
    std::vector<Rows> paginate() const {
        const int n = int(f_.regels.size());
        const LayoutBlock* table = visible_block("regels_tabel");
        if (!table || n == 0) return {{0, n}};
        const double fs = block_number(*table, "font_size", 9);
        const double header = 2.0 * fs, row = 1.8 * fs;
        if (!(row > 0)) return {{0, n}}; // no rows to count by; the writer refuses such a size anyway
        const double first_row_bottom = block_rect(*table).top() - header - row;
        double limit = 0;
        for (const char* id : {"totalen", "footer_bar"}) {
            const LayoutBlock* b = visible_block(id);
            if (b && block_rect(*b).top() <= first_row_bottom + 1e-6) {
                limit = block_rect(*b).top();
                break;
            }
        }
        const double room = block_rect(*table).top() - header - limit;
        const int per_page = int(std::clamp(std::floor((room + 1e-6) / row), 1.0, double(n)));
        std::vector<Rows> pages;
        for (int start = 0; start < n; start += per_page)
            pages.push_back({start, std::min(n, start + per_page)});
        return pages;
    }

    bool is_creditnota() const { return f_.type == QLatin1String("creditnota"); }

    // The largest font size whose first line the block holds, character boxes included; the tables need
    // their header and a row, or all their rows, above the page's foot. A 96 pt address heading in a
    // 36 mm block would otherwise run off the page.
    double most_size(const LayoutBlock& b) const {
        const QString id = block_text(b, "id");
        const Rect r = block_rect(b);
        const double below = pdf::BOX_DESCENT;
        if (id == QLatin1String("bedrijf_info") || id == QLatin1String("factuur_meta"))
            return r.height / (1.4 + below);
        if (id == QLatin1String("klant_info")) return r.height / (2.4 + below);
        if (id == QLatin1String("regels_tabel")) return r.top() / (2.0 + 1.8);
        if (id == QLatin1String("totalen")) {
            // Rows of 1.2·size plus 2 + 2 padding, the last one a point larger.
            const double n = 2.0 + double(std::max<qsizetype>(1, tarieven_.size()));
            return (r.top() - 2 - 4 * n - 1.2) / (1.2 * n);
        }
        // One line on the block's middle, its baseline 0.4·size below it.
        return r.height / (2 * std::max(0.4 + below, pdf::BOX_ASCENT - 0.4));
    }

    // One line held to [left, right]: set smaller down to the smallest size, cut at the edge beyond that.
    void line_in(Align align, double left, double right, double baseline, const QString& text, Font font,
                 double fs, const QColor& colour) {
        const pdf::PdfWriter::Fit fitted = w_.fit(text, font, fs, right - left, std::min(fs, MIN_FONT_SIZE));
        w_.text_in(align, left, right, baseline, fitted.text, font, fitted.size, colour);
    }

    // The totals grow downwards by one row per extra rate, and by the treatment's lines under them.
    double totals_growth(const LayoutBlock& totals) const {
        pdf::Table t;
        pdf::TableRow tr;
        tr.size = block_number(totals, "font_size", 9);
        t.pad_top = t.pad_bottom = 2;
        t.rows << tr;
        const double rates =
            tarieven_.size() < 2 || kor_ ? 0 : double(tarieven_.size() - 1) * t.row_height(0);
        if (vermeldingen_.isEmpty()) return rates;
        const Rect r = block_rect(totals);
        const double fs = tr.size;
        const double vat_rows = kor_ ? 0 : double(std::max<qsizetype>(1, tarieven_.size()));
        const double table = (2 + vat_rows) * t.row_height(0) + 1;
        const double below = vermelding_regels(r, fs).size() * 1.35 * fs + 0.4 * fs;
        return std::max(rates, table + below - r.height);
    }

    // The treatment's sentences as they wrap within the totals' width.
    QStringList vermelding_regels(const Rect& r, double fs) const {
        QStringList uit;
        for (const QString& v : vermeldingen_)
            uit << (w_.text_width(v, Font::Helvetica, fs) > r.width - 4
                        ? w_.wrap(v, Font::Helvetica, fs, r.width - 4)
                        : QStringList{v});
        return uit;
    }

    // A block that starts below the totals moves down by as much as they grew into it.
    Rect below_totals(const LayoutBlock& b) const {
        Rect r = block_rect(b);
        const LayoutBlock* totals = visible_block("totalen");
        if (!totals) return r;
        const Rect t = block_rect(*totals);
        const double grown_bottom = t.bottom - totals_growth(*totals);
        if (r.top() <= t.bottom + 1e-6 && r.top() > grown_bottom) r.bottom -= r.top() - grown_bottom;
        return r;
    }

    const LayoutBlock* visible_block(const char* id) const {
        for (const auto& b : layout_)
            if (block_text(b, "id") == QLatin1String(id) && block_flag(b, "visible", true)) return &b;
        return nullptr;
    }

    QColor text_colour(std::size_t i, const char* fallback) const {
        const LayoutBlock& b = layout_[i];
        if (!block_has(b, "fg")) return layout_colour(QString::fromLatin1(fallback));
        const QString fg = block_text(b, "fg");
        if (fg.isEmpty() && b["fg"].is_string()) return auto_text_colour(layout_, i);
        return layout_colour(fg);
    }

    // Draws lines from the first baseline down by step; stops once a baseline falls below the block.
    // A line too wide for the block goes on over the next lines, a single over-long word set smaller
    // or cut at the block's edge.
    void lines(const Rect& r, double x, double first_baseline, double step, const QList<Line>& ls, double fs,
               const QColor& colour) {
        const double width = r.width - 2 * (x - r.left);
        double y = first_baseline;
        for (const Line& l : ls) {
            QString text = l.text;
            text.replace(u'\n', u' ');
            const QStringList parts = w_.text_width(text, l.font, fs) > width
                                          ? w_.wrap(text, l.font, fs, width)
                                          : QStringList{text};
            for (const QString& part : parts) {
                line_in(Align::Left, x, x + width, y, part, l.font, fs, colour);
                y -= step;
                if (y < r.bottom) return;
            }
        }
    }

    void draw_block(std::size_t i, Rows rows) {
        const LayoutBlock& b = layout_[i];
        if (!block_flag(b, "visible", true)) return;
        const QString id = block_text(b, "id");
        const Rect r = id == QLatin1String("iban_regel") ? below_totals(b) : block_rect(b);
        const double fs = block_number(b, "font_size", 9);
        const QString bg = block_text(b, "bg");
        if (!bg.isEmpty()) w_.fill_rect(QRectF(r.left, r.bottom, r.width, r.height), layout_colour(bg));
        const QColor fg = text_colour(i, LOOK_PRINT_TEXT);
        const QString naam =
            s_.contains("bedrijf_naam") ? s_["bedrijf_naam"] : QStringLiteral("Mijn Bedrijf");
        if (id == QLatin1String("bedrijf_naam_logo")) {
            if (!draw_logo(r))
                line_in(Align::Left, r.left + 2, r.right() - 2, r.single_baseline(fs), naam,
                        Font::HelveticaBold, fs, fg);
        } else if (id == QLatin1String("factuur_title")) {
            const QString titel = is_creditnota() ? QStringLiteral("CREDITNOTA") : QStringLiteral("FACTUUR");
            line_in(Align::Right, r.left + 2, r.right() - 2, r.single_baseline(fs), titel,
                    Font::HelveticaBold, fs, fg);
        } else if (id == QLatin1String("bedrijf_info")) {
            draw_bedrijf_info(r, fs, fg);
        } else if (id == QLatin1String("factuur_meta")) {
            draw_meta(r, fs, fg);
        } else if (id == QLatin1String("klant_info")) {
            draw_klant(i, r, fs);
        } else if (id == QLatin1String("regels_tabel")) {
            draw_regels(b, r, fs, rows);
        } else if (id == QLatin1String("totalen")) {
            draw_totalen(b, r, fs);
        } else if (id == QLatin1String("iban_regel")) {
            const QString iban = s_["bedrijf_iban"];
            const QString regel = QStringLiteral("Betalen op  %1  t.n.v. %2").arg(iban, naam);
            if (!iban.isEmpty())
                line_in(Align::Left, r.left + 2, r.right() - 2, r.single_baseline(fs), regel, Font::Helvetica,
                        fs, fg);
        } else if (id == QLatin1String(QR_BLOCK)) {
            draw_betaal_qr(r);
        } else if (id == QLatin1String("footer_bar")) {
            const QString footer = s_["factuur_footer"];
            line_in(Align::Center, r.left, r.right(), r.single_baseline(fs), footer, Font::Helvetica, fs, fg);
        }
    }

    // The transfer a banking app fills in from the code: only for a sales invoice that is still to be paid.
    void draw_betaal_qr(const Rect& r) {
        if (f_.type != QLatin1String("verkoop") || f_.status == QLatin1String("betaald") ||
            f_.status == QLatin1String("vervallen"))
            return;
        const QByteArray payload = epc_payload(epc_overboeking(s_, totalen_.bruto, f_.nummer));
        if (payload.isEmpty()) return;
        if (const auto code = qr_encode(payload))
            draw_qr(w_, *code, QRectF(r.left, r.bottom, r.width, r.height));
    }

    bool draw_logo(const Rect& r) {
        const QString path = s_["logo_pad"];
        if (path.isEmpty()) return false;
        const auto img = pdf::load_raster_image(path);
        if (!img || img->natural.isEmpty()) return false;
        const double scale = std::min(r.width / img->natural.width(), r.height / img->natural.height());
        const double dw = img->natural.width() * scale, dh = img->natural.height() * scale;
        return w_.image(*img, QRectF(r.left, r.bottom + (r.height - dh) / 2, dw, dh));
    }

    void draw_bedrijf_info(const Rect& r, double fs, const QColor& fg) {
        const QString naam = s_["bedrijf_naam"];
        QStringList texts = {naam, s_["bedrijf_adres"],
                             (s_["bedrijf_postcode"] + ' ' + s_["bedrijf_stad"]).trimmed(),
                             s_["bedrijf_telefoon"], s_["bedrijf_email"]};
        if (!s_["bedrijf_kvk"].isEmpty()) texts << QStringLiteral("KvK: ") + s_["bedrijf_kvk"];
        if (!s_["bedrijf_btwnr"].isEmpty()) texts << QStringLiteral("BTW: ") + s_["bedrijf_btwnr"];
        const bool name_bold = !naam.trimmed().isEmpty();
        QList<Line> ls;
        for (int k = 0; k < texts.size(); ++k)
            if (!texts[k].trimmed().isEmpty())
                ls << Line{texts[k], k == 0 && name_bold ? Font::HelveticaBold : Font::Helvetica};
        lines(r, r.left + 2, r.top() - 1.4 * fs, 1.35 * fs, ls, fs, fg);
    }

    void draw_meta(const Rect& r, double fs, const QColor& fg) {
        // A credit note names itself; its status (every credit note is "betaald") tells the customer
        // nothing.
        QList<std::pair<QString, QString>> meta = {
            {is_creditnota() ? QStringLiteral("Creditnotanummer:") : QStringLiteral("Factuurnummer:"),
             f_.nummer},
            {QStringLiteral("Datum:"), datum_}};
        // The delivery date, or period, only where it tells something the invoice date does not.
        const QString van = f_.leverdatum.isEmpty() ? f_.datum : f_.leverdatum;
        if (!f_.leverdatum_tot.isEmpty() && f_.leverdatum_tot != van)
            meta.append({QStringLiteral("Leverperiode:"),
                         QStringLiteral("%1 t/m %2").arg(toon_datum(van), toon_datum(f_.leverdatum_tot))});
        else if (van != f_.datum)
            meta.append({QStringLiteral("Leverdatum:"), toon_datum(van)});
        if (!is_creditnota()) meta.append({QStringLiteral("Status:"), f_.status.toUpper()});
        double y = r.top() - 1.4 * fs;
        for (int k = 0; k < meta.size(); ++k) {
            const double left = r.left + 2, right = r.right() - 2;
            line_in(Align::Left, left, right, y, meta[k].first, Font::HelveticaBold, fs,
                    QColor(0x22, 0x22, 0x22));
            const bool status = !is_creditnota() && k == meta.size() - 1;
            const QColor value_colour = status ? status_colour(f_.status, fg) : QColor(0x44, 0x44, 0x44);
            // The value keeps right of its label while there is a fair room there, else it takes the block.
            const double after_label =
                left + std::min(w_.text_width(meta[k].first, Font::HelveticaBold, fs), right - left) +
                0.5 * fs;
            line_in(Align::Right, right - after_label > (right - left) / 4 ? after_label : left, right, y,
                    meta[k].second, Font::Helvetica, fs, value_colour);
            y -= 1.5 * fs;
            if (y < r.bottom) break;
        }
        if (is_creditnota() && !f_.referentie.isEmpty()) {
            // Under the block, in the room above the lines table.
            const double h = 3 * 1.35 * fs + 2;
            lines(Rect{r.left, r.bottom - h, r.width, h}, r.left + 2, r.bottom - 1.4 * fs, 1.35 * fs,
                  {Line{QStringLiteral("Referentie: ") + f_.referentie, Font::Helvetica}}, fs, fg);
        }
    }

    void draw_klant(std::size_t i, const Rect& r, double fs) {
        const QColor heading = text_colour(i, LOOK_GOLD);
        const QColor body = text_colour(i, LOOK_PRINT_TEXT);
        line_in(Align::Left, r.left + 3, r.right() - 3, r.top() - 1.2 * fs, QStringLiteral("FACTUURADRES"),
                Font::HelveticaBold, 0.85 * fs, heading);
        QStringList texts;
        if (f_.klant) {
            const Klant& k = *f_.klant;
            texts = {k.naam, k.adres, (k.postcode + ' ' + k.stad).trimmed(), k.email};
            if (!k.btwnr.isEmpty()) texts << QStringLiteral("BTW: ") + k.btwnr;
        } else {
            texts = {f_.leverancier.trimmed().isEmpty() ? QString::fromUtf8("–") : f_.leverancier};
        }
        QList<Line> ls;
        for (const QString& t : texts)
            if (!t.trimmed().isEmpty()) ls << Line{t, ls.isEmpty() ? Font::HelveticaBold : Font::Helvetica};
        lines(r, r.left + 3, r.top() - 2.4 * fs, 1.3 * fs, ls, fs, body);
    }

    void draw_regels(const LayoutBlock& b, const Rect& r, double fs, Rows rows) {
        pdf::Table t;
        for (double frac : {0.38, 0.09, 0.14, 0.09, 0.14, 0.16})
            t.widths << frac * r.width;
        t.align = {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right};
        t.pad_left = t.pad_right = 3;
        t.pad_top = t.pad_bottom = 2;
        t.grid_width = 0.3;
        t.grid = QColor(0xdd, 0xdd, 0xdd);
        t.min_size = MIN_FONT_SIZE;
        pdf::TableRow head;
        head.cells = {QStringLiteral("Omschrijving"),
                      QStringLiteral("Aantal"),
                      QStringLiteral("Prijs excl."),
                      kor_ ? QString() : QStringLiteral("BTW %"),
                      kor_ ? QString() : QStringLiteral("BTW bedrag"),
                      QStringLiteral("Totaal incl.")};
        head.height = 2.0 * fs;
        head.font = Font::HelveticaBold;
        head.size = fs;
        head.text = text_colour_or(b, "header_fg", LOOK_NIGHT);
        head.fill = fill_colour(b, "header_bg", LOOK_GOLD);
        t.rows << head;
        const auto bg1 = fill_colour(b, "row_bg1", LOOK_WHITE);
        const auto bg2 = fill_colour(b, "row_bg2", LOOK_PRINT_ROW_ALT);
        for (int k = rows.first; k < rows.second; ++k) {
            const Regel& g = f_.regels[k];
            const Totalen lt = totalen_onder(bereken_regel(g), f_.btw_regeling);
            // Without VAT charged the rate column names the treatment; under the KOR there is no VAT at all.
            const QString kort = regeling_kort(f_.btw_regeling, g.soort == btw::GOED);
            const QString streep = QString::fromUtf8("–");
            pdf::TableRow row;
            row.cells = {g.omschrijving,
                         printed_quantity(g.aantal),
                         fmt_eur(g.prijs),
                         kor_ ? streep : (kort.isEmpty() ? g.btw_tarief : kort),
                         kor_ ? streep : fmt_eur(lt.btw),
                         fmt_eur(lt.bruto)};
            row.height = 1.8 * fs;
            row.size = fs;
            row.fill = k % 2 == 0 ? bg1 : bg2;
            t.rows << row;
        }
        w_.table(t, r.left, r.top());
    }

    void draw_totalen(const LayoutBlock& b, const Rect& r, double fs) {
        pdf::Table t;
        t.widths = {0.6 * r.width, 0.4 * r.width};
        t.align = {Align::Left, Align::Right};
        t.pad_top = t.pad_bottom = 2;
        t.min_size = MIN_FONT_SIZE;
        const QColor accent = text_colour_or(b, "accent", LOOK_GOLD);
        auto row = [fs](const QString& label, double amount) {
            pdf::TableRow tr;
            tr.cells = {label, fmt_eur(amount)};
            tr.size = fs;
            return tr;
        };
        t.rows << row(QStringLiteral("Subtotaal excl. BTW"), totalen_.netto);
        if (kor_) {
            // No VAT lines at all.
        } else if (!vermeldingen_.isEmpty()) {
            // The treatment instead of a rate: the base it applies to, no VAT.
            for (const BtwTarief& bt : tarieven_)
                t.rows << row(tarieven_.size() > 1
                                  ? QStringLiteral("%1 over %2").arg(bt.label, fmt_eur(bt.grondslag))
                                  : bt.label,
                              0);
            if (tarieven_.isEmpty()) t.rows << row(regeling_kort(f_.btw_regeling), 0);
        } else if (tarieven_.size() > 1) {
            for (const BtwTarief& bt : tarieven_)
                t.rows << row(QStringLiteral("BTW %1 over %2").arg(bt.label, fmt_eur(bt.grondslag)), bt.btw);
        } else {
            t.rows << row(QStringLiteral("BTW"), totalen_.btw);
        }
        pdf::TableRow total = row(QStringLiteral("TOTAAL incl. BTW"), totalen_.bruto);
        total.font = Font::HelveticaBold;
        total.size = fs + 1;
        total.text = accent;
        total.rule_above = 0.6;
        total.rule_colour = accent;
        t.rows << total;
        w_.table(t, r.left, r.top());
        if (vermeldingen_.isEmpty()) return;
        // The treatment's sentences under the totals, in the room the totals grew by.
        const double top = r.top() - t.height() - 0.4 * fs;
        const QStringList regels = vermelding_regels(r, fs);
        double y = top - 1.1 * fs;
        for (const QString& regel : regels) {
            line_in(Align::Left, r.left + 2, r.right() - 2, y, regel, Font::Helvetica, fs,
                    text_colour_or(b, "fg", LOOK_PRINT_INK));
            y -= 1.35 * fs;
        }
    }

    const FactuurDocument& f_;
    const Settings& s_;
    Layout layout_; // font sizes bounded by what each block holds
    Totalen totalen_;
    QString datum_;
    QList<BtwTarief> tarieven_;
    QStringList vermeldingen_; // what the VAT treatment must say, under the totals
    bool kor_;                 // small-business scheme: no VAT shown at all
    pdf::PdfWriter w_;
};

} // namespace

std::pair<bool, QString> draw_factuur_pdf(const FactuurDocument& factuur, const Settings& settings,
                                          const Layout& layout, const QString& filepath) {
    try {
        // Positions and font sizes from a damaged or absurd layout file are drawn within the page.
        const Layout op_de_pagina = layout_binnen_pagina(layout);
        FactuurDrawing drawing(factuur, settings, op_de_pagina);
        return drawing.write(filepath);
    } catch (const std::bad_alloc&) {
        return {false, QStringLiteral("PDF kon niet worden gemaakt: er is niet genoeg geheugen. Sluit andere "
                                      "programma's of kies een kleiner logo in Instellingen.")};
    } catch (const std::exception& e) {
        return {false, foutmelding(QStringLiteral("PDF kon niet worden gemaakt."), e)};
    } catch (...) {
        return {false, QStringLiteral("PDF kon niet worden gemaakt")};
    }
}

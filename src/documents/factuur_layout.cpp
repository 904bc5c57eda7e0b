#include "documents/factuur_layout.h"
#include "core/json_lezen.h"
#include "core/look.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
LayoutBlock make_block(const char* id, const char* label, int x, int y, int w, int h, const char* bg,
                       const char* fg, int font_size, bool bold, bool locked_x, const char* content) {
    LayoutBlock b = LayoutBlock::object();
    b["id"] = id;
    b["label"] = label;
    b["x"] = x;
    b["y"] = y;
    b["w"] = w;
    b["h"] = h;
    b["bg"] = bg;
    b["fg"] = fg;
    b["font_size"] = font_size;
    b["bold"] = bold;
    b["visible"] = true;
    b["locked_x"] = locked_x;
    b["content"] = content;
    return b;
}

void finish_block(LayoutBlock& b, bool resizable_h) {
    b["resizable_v"] = true;
    b["resizable_h"] = resizable_h;
}

Layout build_defaults() {
    Layout l;
    auto add = [&l](const char* id, const char* label, int x, int y, int w, int h, const char* bg,
                    const char* fg, int fs, bool bold, bool locked_x, const char* content, bool resizable_h) {
        LayoutBlock b = make_block(id, label, x, y, w, h, bg, fg, fs, bold, locked_x, content);
        if (std::string(id) == "totalen") b["accent"] = LOOK_GOLD;
        finish_block(b, resizable_h);
        if (std::string(id) == "regels_tabel") {
            b["header_bg"] = LOOK_GOLD;
            b["header_fg"] = LOOK_NIGHT;
            b["row_bg1"] = LOOK_WHITE;
            b["row_bg2"] = LOOK_PRINT_ROW_ALT;
        }
        l.push_back(std::move(b));
    };
    add("header_bar", "Koptekst balk", 0, 0, 210, 28, LOOK_GOLD, LOOK_NIGHT, 14, true, true, "header_bar",
        false);
    add("bedrijf_naam_logo", "Bedrijfsnaam / Logo", 8, 6, 80, 14, "", LOOK_NIGHT, 13, true, false,
        "bedrijf_naam", true);
    add("factuur_title", "\"FACTUUR\" titel", 140, 6, 60, 14, "", LOOK_NIGHT, 20, true, false,
        "factuur_title", true);
    add("bedrijf_info", "Bedrijfsgegevens", 8, 34, 80, 40, "", LOOK_PRINT_TEXT, 9, false, false,
        "bedrijf_info", true);
    add("factuur_meta", "Factuurnummer / Datum / Status", 120, 34, 82, 28, "", LOOK_PRINT_INK, 9, false,
        false, "factuur_meta", true);
    add("klant_info", "Klantadres blok", 8, 78, 90, 36, LOOK_GOLD_NIGHT, LOOK_GOLD, 9, false, false,
        "klant_info", true);
    add("regels_tabel", "Factuurregels tabel", 8, 122, 194, 50, LOOK_GOLD, LOOK_NIGHT, 9, false, false,
        "regels_tabel", true);
    add("totalen", "Totalen (excl/BTW/incl)", 120, 185, 82, 32, "", LOOK_PRINT_INK, 9, false, false,
        "totalen", true);
    add("iban_regel", "IBAN / Betalingsinfo", 8, 222, 194, 10, "", LOOK_PRINT_SOFT, 8, false, false, "iban",
        true);
    add("footer_bar", "Footer balk", 0, 283, 210, 14, LOOK_GOLD, LOOK_NIGHT, 8, false, true, "footer", false);
    add(QR_BLOCK, "QR-code betaling", 8, 242, 36, 36, "", LOOK_NIGHT, 8, false, false, "qr", true);
    return l;
}

bool valid_shape(const nlohmann::ordered_json& doc) {
    if (!doc.is_array()) return false;
    for (const auto& b : doc) {
        if (!b.is_object()) return false;
        if (!b.contains("id") || !b["id"].is_string()) return false;
        for (const char* k : {"x", "y", "w", "h"})
            if (!b.contains(k) || !b[k].is_number()) return false;
    }
    return true;
}

int hex_pair(const QString& s, int at) {
    bool ok = false;
    const int v = s.mid(at, 2).toInt(&ok, 16);
    return ok && s.mid(at, 2).size() == 2 ? v : -1;
}
} // namespace

const Layout& DEFAULT_BLOCKS() {
    static const Layout blocks = build_defaults();
    return blocks;
}

const QMap<QString, QString>& CONTENT_LABELS() {
    static const QMap<QString, QString> labels = {
        {"header_bar", ""},
        {"bedrijf_naam", "Mijn Bedrijf"},
        {"factuur_title", "FACTUUR"},
        {"bedrijf_info", "Mijn Bedrijf\nStraat 1\n1234 AB Amsterdam\nKvK: 12345678"},
        {"factuur_meta", "Factuurnummer:  F2024-001\nDatum:          01-03-2024\nStatus:         BETAALD"},
        {"klant_info", "KLANTADRES\nKlant BV\nKlantstraat 5\n5678 CD Rotterdam"},
        {"regels_tabel", "Omschrijving  |  Aantal  |  Prijs  |  BTW  |  Totaal"},
        {"totalen",
         QString::fromUtf8("Subtotaal:    € 760,00\nBTW:          € 159,60\nTOTAAL:       € 919,60")},
        {"iban", "Betalen op NL12 ABCD 0123 4567 89  t.n.v. Mijn Bedrijf"},
        {"footer", QString::fromUtf8("[ FOOTER BALK — betalingstekst ]")},
        {"qr", "QR-code\nbetalen met\nbank-app"},
    };
    return labels;
}

std::optional<Layout> lees_layout(const QByteArray& bytes, QString* fout) {
    JsonGelezen j = lees_json(bytes.constData(), bytes.constData() + bytes.size());
    if (j.waarde && valid_shape(*j.waarde)) {
        Layout l(j.waarde->begin(), j.waarde->end());
        // A layout saved before the payment QR code existed gets it hidden: the user decides whether
        // it goes on the invoice.
        if (!find_block(l, QString::fromLatin1(QR_BLOCK))) {
            LayoutBlock qr = *find_block(DEFAULT_BLOCKS(), QString::fromLatin1(QR_BLOCK));
            qr["visible"] = false;
            l.push_back(std::move(qr));
        }
        return l;
    }
    if (fout)
        *fout = j.waarde ? QStringLiteral("Het bestand is geen lijst van opmaakblokken met id, x, y, w en h.")
                         : j.fout;
    return std::nullopt;
}

Layout load_layout() {
    QFile f(QString::fromLatin1(LAYOUT_FILE));
    // A file that does not read stands aside for the defaults until the next save replaces it.
    if (f.open(QIODevice::ReadOnly))
        if (std::optional<Layout> l = lees_layout(f.readAll())) return *l;
    return DEFAULT_BLOCKS();
}

void save_layout(const Layout& blocks) {
    std::string text;
    try {
        text = nlohmann::ordered_json(blocks).dump(2, ' ', true);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Opmaak kon niet worden opgeslagen: ") + e.what());
    }
    QSaveFile f(QString::fromLatin1(LAYOUT_FILE));
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !f.commit())
        throw std::runtime_error(
            QStringLiteral("Opmaak kon niet worden opgeslagen: %1").arg(f.errorString()).toStdString());
}

Layout layout_binnen_pagina(Layout layout) {
    const auto finite_or = [](const LayoutBlock& b, const char* key, double fallback) {
        const double v = block_number(b, key, fallback);
        return std::isfinite(v) ? v : fallback;
    };
    for (LayoutBlock& b : layout) {
        if (!b.is_object()) continue;
        // The size first, then the block moved in so the whole of it stands on the page. A block squeezed
        // to nothing at the page's edge would push its right-aligned amounts off the page.
        const LayoutBlock* standaard = find_block(DEFAULT_BLOCKS(), block_text(b, "id"));
        const auto size = [&](const char* key, double least, double most) {
            const double v = finite_or(b, key, 0);
            const double fallback = standaard ? block_number(*standaard, key, least) : least;
            return std::clamp(v > 0 ? v : fallback, least, most);
        };
        const double w = size("w", MIN_BLOCK_W_MM, A4_W_MM);
        const double h = size("h", MIN_BLOCK_H_MM, A4_H_MM);
        b["w"] = w;
        b["h"] = h;
        b["x"] = std::clamp(finite_or(b, "x", 0), 0.0, A4_W_MM - w);
        b["y"] = std::clamp(finite_or(b, "y", 0), 0.0, A4_H_MM - h);
        if (block_has(b, "font_size"))
            b["font_size"] =
                std::clamp(finite_or(b, "font_size", MIN_FONT_SIZE), MIN_FONT_SIZE, MAX_FONT_SIZE);
    }
    return layout;
}

int mm2px(double mm) {
    // A hostile file's 1e308 would overflow the int and ask the canvas for a picture larger than memory.
    const double limit = 4 * A4_H_MM;
    if (!std::isfinite(mm)) return 0;
    return int(std::trunc(std::clamp(mm, -limit, limit) * SCALE));
}
double px2mm(double px) {
    return px / SCALE;
}

QString block_text(const LayoutBlock& b, const char* key, const QString& fallback) {
    auto it = b.find(key);
    if (it == b.end() || !it->is_string()) return fallback;
    return QString::fromStdString(it->get<std::string>());
}

double block_number(const LayoutBlock& b, const char* key, double fallback) {
    auto it = b.find(key);
    if (it == b.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

bool block_flag(const LayoutBlock& b, const char* key, bool fallback) {
    auto it = b.find(key);
    if (it == b.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

bool block_has(const LayoutBlock& b, const char* key) {
    return b.is_object() && b.contains(key);
}

LayoutBlock* find_block(Layout& layout, const QString& id) {
    for (auto& b : layout)
        if (block_text(b, "id") == id) return &b;
    return nullptr;
}

const LayoutBlock* find_block(const Layout& layout, const QString& id) {
    for (const auto& b : layout)
        if (block_text(b, "id") == id) return &b;
    return nullptr;
}

bool zet_hoofdkleur(Layout& layout, const QString& id, const char* key, const QColor& kleur) {
    LayoutBlock* b = find_block(layout, id);
    if (!b) return false;
    const std::string name = kleur.name().toStdString();
    (*b)[key] = name;
    if (id == QLatin1String("header_bar"))
        if (LayoutBlock* footer = find_block(layout, QStringLiteral("footer_bar"))) (*footer)["bg"] = name;
    if (id == QLatin1String("regels_tabel") && std::string(key) == "header_bg")
        (*b)["header_fg"] = is_light(kleur) ? LOOK_PRINT_INK : LOOK_PRINT_LIGHT;
    return true;
}

void zet_accentkleur(Layout& layout, const QColor& kleur) {
    zet_hoofdkleur(layout, QStringLiteral("header_bar"), "bg", kleur);
    zet_hoofdkleur(layout, QStringLiteral("regels_tabel"), "header_bg", kleur);
    zet_hoofdkleur(layout, QStringLiteral("totalen"), "accent", kleur);
}

QColor layout_colour(const QString& text) {
    if (text.size() < 4) return QColor(0, 0, 0);
    QString s = text.startsWith('#') ? text.mid(1) : text;
    if (s.size() == 3) s = QString(s[0]) + s[0] + s[1] + s[1] + s[2] + s[2];
    const int r = hex_pair(s, 0), g = hex_pair(s, 2), b = hex_pair(s, 4);
    if (r < 0 || g < 0 || b < 0) return QColor(0, 0, 0);
    return QColor(r, g, b);
}

double luminance(const QColor& c) {
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}
bool is_light(const QColor& c) {
    return luminance(c) > 128;
}

std::optional<QColor> effective_background(const Layout& layout, std::size_t index) {
    const LayoutBlock& me = layout.at(index);
    const QString own = block_text(me, "bg");
    if (!own.isEmpty()) return layout_colour(own);
    const double x = block_number(me, "x"), y = block_number(me, "y");
    const double r = x + block_number(me, "w"), btm = y + block_number(me, "h");
    std::optional<QColor> found;
    for (std::size_t i = 0; i < index; ++i) {
        const LayoutBlock& o = layout[i];
        const QString bg = block_text(o, "bg");
        if (!block_flag(o, "visible", true) || bg.isEmpty()) continue;
        const double ox = block_number(o, "x"), oy = block_number(o, "y");
        const double orr = ox + block_number(o, "w"), ob = oy + block_number(o, "h");
        if (ox < r && orr > x && oy < btm && ob > y) found = layout_colour(bg);
    }
    return found;
}

QColor auto_text_colour(const Layout& layout, std::size_t index) {
    const auto bg = effective_background(layout, index);
    if (bg && !is_light(*bg)) return QColor(240, 240, 240);
    return QColor(15, 15, 15);
}

#include "purchases/gemini_extractie.h"

#include "core/curl_session.h"
#include "core/outside.h"
#include "core/settings.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

const QString GEMINI_INSTRUCTIE = QStringLiteral(
    "Dit is een inkoopfactuur. Geef ALLEEN een geldig JSON object terug, geen uitleg, geen markdown.\n"
    "Formaat:\n"
    "{\n"
    "  \"factuurnr\": \"...\",\n"
    "  \"datum\": \"DD-MM-YYYY\",\n"
    "  \"leverancier\": \"...\",\n"
    "  \"subtotaal\": 0.00,\n"
    "  \"btw\": 0.00,\n"
    "  \"totaal\": 0.00,\n"
    "  \"regels\": [\n"
    "    {\"omschrijving\": \"...\", \"aantal\": 1.0, \"prijs_excl\": 0.00, \"btw_pct\": 21}\n"
    "  ]\n"
    "}\n"
    "Regels: prijs_excl is altijd EXCLUSIEF BTW per eenheid. btw_pct is 0, 9 of 21.\n"
    "Als de factuur prijzen inclusief BTW toont, reken dan terug: prijs_excl = prijs_incl / (1 + "
    "btw_pct/100).\n"
    "subtotaal en totaal: subtotaal is excl. BTW, totaal is incl. BTW.\n"
    "Sla totaalrijen (subtotaal/BTW/totaal/te betalen) NIET op als factuurregel.\n"
    "Alleen JSON, geen tekst ervoor of erna.");

namespace {

const QString GEMINI_URL =
    QStringLiteral("https://generativelanguage.googleapis.com/v1/models/gemini-2.5-flash:generateContent");
constexpr long TIMEOUT_MS = 30000;
constexpr qsizetype MAX_ANTWOORD = 32 * 1024 * 1024;

FactuurExtractie fout(const QString& tekst) {
    FactuurExtractie f;
    f.fout = tekst;
    return f;
}

// Values nested deeper than any answer needs are left out while parsing: destroying thousands of levels
// would overflow the stack.
std::optional<json> parse_json(const QString& text) {
    try {
        const auto shallow = [](int depth, json::parse_event_t event, json&) {
            return depth < 64 ||
                   (event != json::parse_event_t::object_start && event != json::parse_event_t::array_start);
        };
        return json::parse(text.toStdString(), shallow);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

QString number_text(double v, bool whole) {
    char buf[400];
    const auto end = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0).ptr
                           : std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, end - buf);
}

// A number of the answer: a JSON number or a text with a decimal point. Missing, null and empty text
// leave `out` empty; false for anything else that is no finite number (a decimal comma among them).
bool read_number(const json* v, std::optional<double>& out) {
    out.reset();
    if (!v || v->is_null()) return true;
    if (v->is_number()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return false;
        out = d;
        return true;
    }
    if (!v->is_string()) return false;
    const QString s = QString::fromStdString(v->get<std::string>()).trimmed();
    if (s.isEmpty()) return true;
    static const QRegularExpression re(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    if (!re.match(s).hasMatch()) return false;
    const QByteArray a = (s.startsWith(QLatin1Char('+')) ? s.mid(1) : s).toLatin1();
    double d = 0;
    const auto res = std::from_chars(a.constData(), a.constData() + a.size(), d);
    if (res.ec != std::errc() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// A text of the answer; a number stands as its text (whole numbers without decimals, others in their
// shortest form). Missing and null leave `out` empty; false for anything else.
bool read_text(const json* v, std::optional<QString>& out) {
    out.reset();
    if (!v || v->is_null()) return true;
    if (v->is_string()) {
        out = QString::fromStdString(v->get<std::string>()).trimmed();
        return true;
    }
    if (v->is_number_integer()) {
        out = QString::fromStdString(v->dump());
        return true;
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return false;
        out = number_text(d + 0.0, std::trunc(d) == d);
        return true;
    }
    return false;
}

std::optional<QString> text_or_null(const json& data, const char* key) {
    std::optional<QString> t;
    if (!read_text(member(data, key), t) || (t && t->isEmpty())) return std::nullopt;
    return t;
}

// A line of the answer; nothing when one of its values cannot be read.
std::optional<Regel> read_line(const json& e) {
    if (!e.is_object()) return std::nullopt;
    std::optional<QString> omschrijving;
    std::optional<double> aantal, prijs, pct;
    if (!read_text(member(e, "omschrijving"), omschrijving) || !read_number(member(e, "aantal"), aantal) ||
        !read_number(member(e, "prijs_excl"), prijs) || !read_number(member(e, "btw_pct"), pct))
        return std::nullopt;
    Regel r;
    r.omschrijving = omschrijving.value_or(QString());
    r.aantal = aantal && *aantal != 0 ? *aantal : 1;
    r.prijs = prijs.value_or(0);
    // Adding 0.0 turns a cut -0.4 into 0, not -0.
    r.btw_tarief = pct ? number_text(std::trunc(*pct) + 0.0, true) + QLatin1Char('%') : QStringLiteral("21%");
    return r;
}

// What the purchase editor holds: a line's quantity up to 9,999 and its price up to 999,999, neither
// negative. An answer outside that, or whose lines do not add up to its subtotal, would be booked as
// something else than it says, so it is refused.
constexpr double MAX_AANTAL = 9999;
constexpr double MAX_PRIJS = 999999;

qint64 in_centen(double v) {
    return std::llround(v * 100);
}

std::optional<QString> buiten_bereik(const FactuurExtractie& r) {
    const QString geweigerd = QStringLiteral(" Het antwoord is niet overgenomen.");
    for (qsizetype i = 0; i < r.regels.size(); ++i) {
        const Regel& g = r.regels[i];
        if (!(g.aantal >= 0 && g.aantal <= MAX_AANTAL))
            return QStringLiteral("Gemini gaf bij regel %1 een aantal van %2; een regel houdt 0 tot 9.999.")
                       .arg(i + 1)
                       .arg(number_text(g.aantal, false)) +
                   geweigerd;
        if (!(g.prijs >= 0 && g.prijs <= MAX_PRIJS))
            return QStringLiteral("Gemini gaf bij regel %1 een prijs van %2; een regel houdt %3 tot %4.")
                       .arg(i + 1)
                       .arg(number_text(g.prijs, false), fmt_eur(0), fmt_eur(MAX_PRIJS)) +
                   geweigerd;
    }
    // Without lines the subtotal becomes one line (or the total at 21 %); with them, at most every line
    // full.
    const double regels_max = MAX_PRIJS * MAX_AANTAL * double(r.regels.size());
    const struct {
        const char* naam;
        std::optional<double> v;
        double max;
    } bedragen[] = {{"subtotaal", r.subtotaal, r.regels.isEmpty() ? MAX_PRIJS : regels_max},
                    {"btw", r.btw, r.regels.isEmpty() ? MAX_PRIJS * 1.21 : regels_max},
                    {"totaal", r.totaal, r.regels.isEmpty() ? MAX_PRIJS * 1.21 : regels_max * 1.21}};
    for (const auto& b : bedragen)
        if (b.v && !(*b.v >= 0 && *b.v <= b.max))
            return QStringLiteral("Gemini gaf als %1 %2; de factuur boekt %3 tot %4.")
                       .arg(QLatin1String(b.naam), number_text(*b.v, false), fmt_eur(0), fmt_eur(b.max)) +
                   geweigerd;
    if (!r.regels.isEmpty() && r.subtotaal) {
        qint64 netto = 0;
        for (const Regel& g : r.regels)
            netto += in_centen(g.aantal * g.prijs);
        if (std::abs(netto - in_centen(*r.subtotaal)) >= 10)
            return QStringLiteral("De regels van Gemini tellen op tot %1 excl. BTW, het antwoord noemt als "
                                  "subtotaal %2.")
                       .arg(fmt_eur(double(netto) / 100.0), fmt_eur(*r.subtotaal)) +
                   geweigerd;
    }
    return std::nullopt;
}

QString left_code_points(const QString& s, qsizetype n) {
    const QList<uint> ucs = s.toUcs4();
    return ucs.size() <= n ? s : QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), n);
}

FactuurExtractie post(const QByteArray& body, const QString& key) {
    // The key travels in a header, never in the address, which ends up in error texts.
    const HttpsAnswer a =
        https_post(outside::endpoint(QStringLiteral("gemini"), GEMINI_URL),
                   {"Content-Type: application/json", "x-goog-api-key: " + key.toUtf8()}, body,
                   outside::deadline_ms(QStringLiteral("gemini"), TIMEOUT_MS), MAX_ANTWOORD);
    if (!a.ok) return fout(a.error);
    if (a.status >= 400)
        return fout(QStringLiteral("HTTP %1: ").arg(a.status) +
                    left_code_points(QString::fromUtf8(a.body), 200));
    return gemini_lees_antwoord(a.body);
}

} // namespace

QByteArray gemini_request_body(const QByteArray& pdf) {
    using ordered = nlohmann::ordered_json;
    ordered inline_data = ordered::object();
    inline_data["mime_type"] = "application/pdf";
    inline_data["data"] = pdf.toBase64().toStdString();
    ordered document = ordered::object();
    document["inline_data"] = inline_data;
    ordered instruction = ordered::object();
    instruction["text"] = GEMINI_INSTRUCTIE.toStdString();
    ordered content = ordered::object();
    content["parts"] = ordered::array();
    content["parts"].push_back(document);
    content["parts"].push_back(instruction);
    ordered root = ordered::object();
    root["contents"] = ordered::array();
    root["contents"].push_back(content);
    return QByteArray::fromStdString(root.dump());
}

FactuurExtractie gemini_lees_antwoord(const QByteArray& body) {
    const std::optional<json> doc = parse_json(QString::fromUtf8(body));
    if (!doc) return fout(QStringLiteral("Het antwoord van Gemini is geen JSON."));
    const json* text = nullptr;
    if (const json* c = member(*doc, "candidates"); c && c->is_array() && !c->empty())
        if (const json* content = member(c->front(), "content"))
            if (const json* parts = member(*content, "parts"); parts && parts->is_array() && !parts->empty())
                text = member(parts->front(), "text");
    if (!text || !text->is_string())
        return fout(QStringLiteral("Het antwoord van Gemini bevat geen tekst (candidates, content, parts)."));

    QString answer = QString::fromStdString(text->get<std::string>()).trimmed();
    static const QRegularExpression open_fence(QStringLiteral("^```[a-z]*\\n?"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression close_fence(QStringLiteral("```$"), QRegularExpression::MultilineOption);
    answer.remove(open_fence).remove(close_fence);
    const std::optional<json> data = parse_json(answer.trimmed());
    if (!data || !data->is_object()) return fout(QStringLiteral("Gemini gaf geen geldig JSON object terug."));

    FactuurExtractie out;
    double bedrag[3] = {0, 0, 0};
    const char* keys[3] = {"subtotaal", "btw", "totaal"};
    for (int i = 0; i < 3; ++i) {
        std::optional<double> v;
        if (!read_number(member(*data, keys[i]), v))
            return fout(
                QStringLiteral("Gemini gaf voor %1 geen getal: %2")
                    .arg(QLatin1String(keys[i]),
                         left_code_points(QString::fromStdString(member(*data, keys[i])->dump()), 100)));
        bedrag[i] = v.value_or(0);
    }
    auto non_zero = [](double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; };
    out.subtotaal = non_zero(bedrag[0]);
    out.btw = non_zero(bedrag[1]);
    out.totaal = non_zero(bedrag[2]);
    out.validated = bedrag[2] > 0 && bedragen_kloppen(bedrag[0], bedrag[1], bedrag[2]);
    out.factuurnr = text_or_null(*data, "factuurnr");
    out.datum = text_or_null(*data, "datum");
    out.leverancier = text_or_null(*data, "leverancier");
    if (const json* regels = member(*data, "regels"); regels && regels->is_array())
        for (const json& e : *regels)
            if (std::optional<Regel> r = read_line(e)) out.regels << *r;
    if (const std::optional<QString> reden = buiten_bereik(out)) return fout(*reden);
    return out;
}

std::optional<FactuurExtractie> parse_invoice_gemini(const QByteArray& pdf, const QString& api_key) {
    try {
        const QString key = api_key.trimmed();
        if (key.isEmpty()) return std::nullopt;
        // A line break in the key would start a header of its own.
        if (std::any_of(key.begin(), key.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
            return fout(QStringLiteral("De API-sleutel bevat ongeldige tekens."));
        return post(gemini_request_body(pdf), key);
    } catch (const std::exception& e) {
        return fout(QString::fromUtf8(e.what()));
    } catch (...) {
        return fout(QStringLiteral("Onbekende fout."));
    }
}

std::optional<FactuurExtractie> parse_invoice_gemini(const QString& path) {
    try {
        const QString key = load_settings().value(QStringLiteral("gemini_api_key")).trimmed();
        if (key.isEmpty()) return std::nullopt;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray pdf = f.readAll();
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        return parse_invoice_gemini(pdf, key);
    } catch (...) {
        return fout(QStringLiteral("Onbekende fout."));
    }
}

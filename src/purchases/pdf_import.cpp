#include "purchases/pdf_import.h"

#include "core/clock.h"
#include "core/settings.h"
#include "purchases/gemini_extractie.h"
#include "purchases/pdf_herkenning.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString EIGEN = QStringLiteral("eigen parser");
const QString GEMINI = QStringLiteral("Gemini AI");

// A whole number as Python's int() reads it: white space around, a sign, decimal digits of any script.
std::optional<int> whole_number(const QString& text) {
    QString s = text.trimmed();
    int sign = 1;
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-'))) {
        if (s.front() == QLatin1Char('-')) sign = -1;
        s.remove(0, 1);
    }
    const QList<uint> digits = s.toUcs4();
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt; // more digits make no date anyway
    int v = 0;
    for (uint c : digits) {
        const int d = QChar::digitValue(char32_t(c));
        if (d < 0) return std::nullopt;
        v = v * 10 + d;
    }
    return sign * v;
}

// A label the editor's rate list holds; the editor shows any other as its first rate, "21%".
QString known_rate(const QString& label) {
    return btw_codes().contains(label) ? label : QStringLiteral("21%");
}

} // namespace

std::optional<QDate> pdf_datum(const QString& tekst, const QDate& min, const QDate& max) {
    static const QRegularExpression separators(QStringLiteral("[-/]"));
    const QStringList parts = tekst.split(separators);
    if (parts.size() != 3) return std::nullopt;
    const std::optional<int> a = whole_number(parts[0]), b = whole_number(parts[1]),
                             c = whole_number(parts[2]);
    if (!a || !b || !c) return std::nullopt;
    const QDate d = parts[0].size() == 4 ? QDate(*a, *b, *c) : QDate(*c, *b, *a);
    if (!d.isValid() || d < min || d > max) return std::nullopt;
    return d;
}

QList<Regel> pdf_regels(const FactuurExtractie& r) {
    // With a total and VAT but no subtotal, the subtotal follows from them: a total divided by 1.21
    // would price a 9 % invoice at 21 %.
    std::optional<double> sub = r.subtotaal;
    if (!sub && r.btw && r.totaal && rond_centen(*r.totaal - *r.btw) > 0)
        sub = rond_centen(*r.totaal - *r.btw);

    QString tarief = QStringLiteral("21%");
    double pct = -1;
    if (sub && r.btw && *sub > 0) {
        pct = std::nearbyint(*r.btw / *sub * 100); // halves to even
        tarief = pct >= 8 && pct <= 10 ? QStringLiteral("9%")
                 : pct < 2             ? QStringLiteral("0%")
                                       : QStringLiteral("21%");
    }

    QList<Regel> out;
    if (!r.regels.isEmpty()) {
        for (const Regel& g : r.regels)
            if (!g.omschrijving.isEmpty() && g.prijs > 0)
                out << Regel{g.omschrijving, g.aantal, rond_centen(g.prijs),
                             known_rate(g.btw_tarief.isEmpty() ? tarief : g.btw_tarief)};
        return out;
    }

    const QString omschrijving = r.factuurnr && !r.factuurnr->isEmpty()
                                     ? QStringLiteral("Zie bijlage ") + *r.factuurnr
                                     : QStringLiteral("Zie bijlage");
    // VAT between two rates: goods at both. One line at a single rate would book VAT the invoice does
    // not charge.
    const bool tussen_9_en_21 = pct >= 11 && pct <= 19, tussen_0_en_9 = pct >= 2 && pct <= 7;
    if (tussen_9_en_21 || tussen_0_en_9) {
        const QString hoog = tussen_9_en_21 ? QStringLiteral("21%") : QStringLiteral("9%");
        const QString laag = tussen_9_en_21 ? QStringLiteral("9%") : QStringLiteral("0%");
        const double r_hoog = btw_rate(hoog), r_laag = btw_rate(laag);
        const double x = rond_centen((*r.btw - r_laag * *sub) / (r_hoog - r_laag));
        out << Regel{omschrijving, 1, x, hoog} << Regel{omschrijving, 1, rond_centen(*sub - x), laag};
        return out;
    }
    const double prijs = sub ? *sub : *r.totaal / (1 + btw_rate(tarief));
    out << Regel{omschrijving, 1, rond_centen(prijs), tarief};
    return out;
}

namespace {

// The text of the attachment for the rule-based reader: a PDF's text layer with the pages that have
// none read by text recognition, or the recognised text of a picture.
struct EigenTekst {
    std::optional<PdfTekst> tekst;
    bool ocr = false;
    bool stop = false; // cancelled or failed: the import ends here
    QString fout;
};

EigenTekst lees_met_ocr(const PdfImportInvoer& in, const std::optional<QByteArray>& bestand, bool afbeelding,
                        const std::optional<PdfTekst>& laag) {
    EigenTekst out;
    out.tekst = laag;
    if (!bestand) return out;
    QList<int> paginas;
    const int aantal = afbeelding ? 1 : pdf_pagina_aantal(*bestand);
    if (!afbeelding) {
        // A text layer that gives a total is the invoice's own text; only without one are the pages
        // that hold (next to) no text read as pictures.
        if (!laag || parse_invoice_pdf(*laag).totaal) return out;
        paginas = paginas_zonder_tekst(*laag, aantal);
        if (paginas.isEmpty()) return out;
    }
    const OcrGrenzen grenzen = in.ocr_grenzen;
    const std::function<OcrUitkomst(OcrVoortgang&)> lees = [&](OcrVoortgang& v) {
        OcrLezer lezer(grenzen, &v);
        return afbeelding ? lezer.lees_afbeelding(*bestand) : lezer.lees_pdf(*bestand, paginas);
    };
    OcrUitkomst u;
    if (in.ocr) {
        u = in.ocr(lees);
    } else {
        OcrVoortgang v;
        u = lees(v);
    }
    if (u.geannuleerd || !u.fout.isEmpty() || !u.tekst) {
        out.stop = true;
        out.fout = u.geannuleerd ? QString() : u.fout;
        return out;
    }
    out.ocr = true;
    if (afbeelding) {
        out.tekst = u.tekst;
        return out;
    }
    // The pages read keep their place among the pages that had text.
    PdfTekst samen;
    for (const PdfBlok& b : laag->blokken)
        if (!paginas.contains(b.pagina)) samen.blokken << b;
    samen.blokken += u.tekst->blokken;
    std::stable_sort(samen.blokken.begin(), samen.blokken.end(),
                     [](const PdfBlok& a, const PdfBlok& b) { return a.pagina < b.pagina; });
    samen.pagina_hoogte = paginas.contains(aantal - 1) ? u.tekst->pagina_hoogte : laag->pagina_hoogte;
    out.tekst = std::move(samen);
    return out;
}

} // namespace

PdfImportResultaat importeer_pdf(const Settings& instellingen, const PdfImportInvoer& in) {
    PdfImportResultaat out;
    auto melding = [&](bool waarschuwing, const QString& titel, const QString& tekst) {
        out.meldingen << PdfMelding{waarschuwing, titel, tekst};
    };
    const bool afbeelding = is_afbeelding_pad(in.bijlage_pad);
    if (in.bijlage_pad.isEmpty() ||
        (!afbeelding && !in.bijlage_pad.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))) {
        melding(false, QStringLiteral("Importeer"), QStringLiteral("Upload eerst een PDF bijlage."));
        return out;
    }
    QString methode = instellingen.value(QStringLiteral("pdf_import_methode"), QStringLiteral("fallback"));
    if (methode != QLatin1String("gemini") && methode != QLatin1String("fallback"))
        methode = QStringLiteral("eigen");
    const QString key = instellingen.value(QStringLiteral("gemini_api_key")).trimmed();

    // One read of the file serves every reader.
    std::optional<QByteArray> bestand;
    if (QFile f(in.bijlage_pad); f.open(QIODevice::ReadOnly)) {
        bestand = f.readAll();
        if (f.error() != QFileDevice::NoError) bestand.reset();
    }
    // The AI reader is sent PDFs only.
    const std::optional<QByteArray> pdf = afbeelding ? std::nullopt : bestand;
    QString grens;
    std::optional<PdfTekst> tekst = pdf ? lees_pdf_tekst(*pdf, &grens) : std::nullopt;
    if (!grens.isEmpty()) { // too large to read: nothing changes, the AI is not asked either
        melding(true, QStringLiteral("Importeer"), grens);
        return out;
    }
    std::optional<QString> kandidaat = tekst ? detect_leverancier_pdf(*tekst, in.bijlage_pad) : std::nullopt;

    std::optional<FactuurExtractie> result;
    QString lezer;
    bool via_ocr = false;
    // An AI answer with a total is taken; an error is shown and ignored.
    auto ask_ai = [&](const QString& na_fout) {
        if (!pdf || key.isEmpty()) return;
        std::optional<FactuurExtractie> ai;
        const std::function<void()> call = [&] { ai = parse_invoice_gemini(*pdf, key); };
        if (in.wacht)
            in.wacht(call);
        else
            call();
        if (!ai) return;
        if (ai->is_fout()) {
            melding(true, QStringLiteral("Gemini fout"),
                    QStringLiteral("Gemini API fout:\n") + *ai->fout + na_fout);
        } else if (ai->totaal && *ai->totaal != 0) {
            result = ai;
            lezer = GEMINI;
            via_ocr = false;
            if (ai->leverancier) kandidaat = ai->leverancier;
        }
    };

    if (methode == QLatin1String("gemini")) ask_ai(QStringLiteral("\n\nValt terug op eigen parser."));
    if (!result) {
        EigenTekst eigen = lees_met_ocr(in, bestand, afbeelding, tekst);
        if (eigen.stop) {
            if (!eigen.fout.isEmpty()) melding(true, QStringLiteral("Importeer"), eigen.fout);
            return out;
        }
        if (eigen.ocr) {
            tekst = std::move(eigen.tekst);
            kandidaat = detect_leverancier_pdf(*tekst, in.bijlage_pad);
            via_ocr = true;
        }
        if (tekst) result = parse_invoice_pdf(*tekst);
        lezer = EIGEN;
    }
    if (methode == QLatin1String("fallback") && (!result || !result->validated)) ask_ai(QString());

    if (!result || !result->totaal || *result->totaal == 0) {
        melding(true, QStringLiteral("Importeer"), QStringLiteral("Geen bedragen herkend in PDF."));
        return out;
    }

    out.toepassen = true;
    out.via_ocr = via_ocr;
    if (result->datum && in.datum == today())
        out.datum = pdf_datum(*result->datum, in.datum_min, in.datum_max);
    out.regels = pdf_regels(*result);
    // A new invoice whose supplier nobody picked yet gets the first one the name fits; never a new one.
    if (in.nieuw && !in.leverancier_gekozen && kandidaat && !kandidaat->isEmpty())
        for (int i = 0; i < in.leveranciers.size(); ++i)
            if (in.leveranciers[i].contains(*kandidaat, Qt::CaseInsensitive)) {
                out.leverancier = i;
                break;
            }
    out.samenvatting = {lezer, result->subtotaal, result->btw, result->totaal, result->validated, via_ocr};
    return out;
}

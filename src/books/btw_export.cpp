#include "books/btw_export.h"

#include "books/btw_aangifte.h"
#include "books/statement_xlsx.h"

#include <charconv>
#include <cmath>
#include <optional>

QString btw_export_bestandsnaam(const QString& periode) {
    return QStringLiteral("BTW_") + QString(periode).replace(QLatin1Char(' '), QLatin1Char('_')) +
           QStringLiteral(".xlsx");
}

namespace {
// Exact decimal rounding of the binary value (ties to even), without a negative zero.
// to_chars/from_chars ignore the desktop's number format, which Qt installs for the C library.
double rond2(double v) {
    if (!std::isfinite(v)) return v;
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
    double r = 0;
    std::from_chars(buf, end, r);
    return r == 0 ? 0.0 : r;
}

lxw_format* bold_format(lxw_workbook* wb) {
    lxw_format* f = workbook_add_format(wb);
    format_set_bold(f);
    return f;
}
} // namespace

std::pair<bool, QString> export_btw_xlsx(const BtwAangifte& a, const QString& bedrijf_regel,
                                         const QString& path) {
    QString error;
    lxw_workbook* wb = werkmap_nieuw(path, error);
    if (!wb) return {false, error};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "BTW Aangifte");

    worksheet_set_column(ws, 0, 0, 8, nullptr);
    worksheet_set_column(ws, 1, 1, 40, nullptr);
    worksheet_set_column(ws, 2, 2, 22, nullptr);
    worksheet_set_column(ws, 3, 3, 18, nullptr);

    const QByteArray titel_tekst = (QStringLiteral("OB-Aangifte ") + a.periode).toUtf8();
    worksheet_merge_range(ws, 0, 0, 0, 3, titel_tekst.constData(), titel_format(wb, 12, 0x065F46));
    schrijf_tekst(ws, 1, 0, bedrijf_regel, onderschrift_format(wb));

    lxw_format* kop = bold_format(wb);
    const char* koppen[] = {"Rubriek", "Omschrijving", "Grondslag excl. BTW", "BTW bedrag"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 3, lxw_col_t(c), koppen[c], kop);

    struct Rij {
        const char* code;
        const char* tekst;
        std::optional<double> grondslag; // absent: an empty cell
        std::optional<double> btw;
    };
    const auto vak = [&a](const char* code, const char* tekst, bool grondslag = true, bool btw = true) {
        const BtwRubriek r = a.rubriek(QString::fromLatin1(code));
        return Rij{code, tekst, grondslag ? std::optional<double>(r.grondslag) : std::nullopt,
                   btw ? std::optional<double>(r.btw) : std::nullopt};
    };
    // Every box of the return in its order; turnover at 0% (and our domestic reverse-charged sales)
    // belongs in box 1e, 1c is for other reduced rates.
    const Rij rijen[] = {
        vak("1a", "Belast 21% BTW"),
        vak("1b", "Belast 9% BTW"),
        vak("1c", "Belast overige tarieven"),
        vak("1d", "Privégebruik"),
        vak("1e", "Belast 0% / vrijgesteld"),
        vak("2a", "Btw naar u verlegd (inkoop)"),
        vak("3a", "Leveringen naar landen buiten de EU (uitvoer)", true, false),
        vak("3b", "Leveringen/diensten naar EU-landen", true, false),
        vak("3c", "Installatie/afstandsverkopen binnen de EU", true, false),
        vak("4a", "Leveringen/diensten uit landen buiten de EU"),
        vak("4b", "Leveringen/diensten uit EU-landen"),
        vak("5a", "Verschuldigde omzetbelasting", false),
        {"5b", "Voorbelasting (inkoop+kosten)", a.vb_g, 0.0 - a.vb_b},
        vak("5c", "Subtotaal", false),
        {"5d", "Vermindering volgens de KOR", std::nullopt, std::nullopt},
        {"5e", "Schatting vorige aangifte(n)", std::nullopt, std::nullopt},
        {"5f", "Schatting deze aangifte", std::nullopt, std::nullopt},
    };
    lxw_row_t row = 4;
    const auto schrijf = [&ws, &row](const Rij& r) {
        if (*r.code) worksheet_write_string(ws, row, 0, r.code, nullptr);
        worksheet_write_string(ws, row, 1, r.tekst, nullptr);
        if (r.grondslag) worksheet_write_number(ws, row, 2, rond2(*r.grondslag), nullptr);
        if (r.btw) worksheet_write_number(ws, row, 3, rond2(*r.btw), nullptr);
        ++row;
    };
    for (const Rij& r : rijen)
        schrijf(r);

    lxw_format* totaal = bold_format(wb);
    format_set_font_size(totaal, 11);
    lxw_format* totaal_vlak = bold_format(wb);
    format_set_font_size(totaal_vlak, 11);
    format_set_pattern(totaal_vlak, LXW_PATTERN_SOLID);
    format_set_bg_color(totaal_vlak, 0xF0FDF4);
    worksheet_write_string(ws, row, 0, "5g", totaal);
    worksheet_write_string(ws, row, 1, "Te betalen / te ontvangen", totaal_vlak);
    worksheet_write_blank(ws, row, 2, totaal);
    worksheet_write_number(ws, row, 3, rond2(a.te_betalen), totaal_vlak);

    // What belongs in no box, apart under the return.
    row += 2;
    worksheet_write_string(ws, row++, 1, "Buiten de aangifte", bold_format(wb));
    schrijf({"", "Diensten aan ondernemers buiten de EU", a.buiten_eu_dienst, std::nullopt});
    schrijf({"", "Omzet onder de kleineondernemersregeling (KOR)", a.kor_omzet, std::nullopt});
    schrijf({"", "Voorbelasting niet aftrekbaar (KOR)", std::nullopt, 0.0 - a.kor_voorbelasting});

    return werkmap_sluiten(wb, path);
}

#include "books/btw_export.h"

#include "books/btw_aangifte.h"
#include "books/statement_xlsx.h"

#include <charconv>
#include <cmath>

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
        double grondslag;
        double btw;
    };
    const auto [g21, b21] = a.omzet_van(QStringLiteral("21%"));
    const auto [g9, b9] = a.omzet_van(QStringLiteral("9%"));
    const auto [g0, b0] = a.omzet_van(QStringLiteral("0%"));
    // Turnover at 0% belongs in box 1e of the Dutch return; 1c is for other reduced rates.
    const Rij rijen[] = {
        {"1a", "Belast 21% BTW", g21, b21},
        {"1b", "Belast 9% BTW", g9, b9},
        {"1e", "Belast 0% / vrijgesteld", g0, b0},
        {"5b", "Voorbelasting (inkoop+kosten)", a.vb_g, 0.0 - a.vb_b},
    };
    lxw_row_t row = 4;
    for (const Rij& r : rijen) {
        worksheet_write_string(ws, row, 0, r.code, nullptr);
        worksheet_write_string(ws, row, 1, r.tekst, nullptr);
        worksheet_write_number(ws, row, 2, rond2(r.grondslag), nullptr);
        worksheet_write_number(ws, row, 3, rond2(r.btw), nullptr);
        ++row;
    }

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

    return werkmap_sluiten(wb, path);
}

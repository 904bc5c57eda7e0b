#include "books/winst_verlies_export.h"

#include "books/winst_verlies_report.h"

#include <QFile>
#include <xlsxwriter.h>

namespace {
// 0.0 - x keeps a zero cost a plain 0 instead of -0.
double negatief(double x) {
    return 0.0 - x;
}
} // namespace

std::pair<bool, QString> export_winst_verlies_xlsx(const WinstVerlies& w, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) return {false, QStringLiteral("Kan de werkmap niet aanmaken.")};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Winst & Verlies");

    lxw_format* titel = workbook_add_format(wb);
    format_set_bold(titel);
    format_set_font_size(titel, 14);
    format_set_font_color(titel, 0xFFFFFF);
    format_set_pattern(titel, LXW_PATTERN_SOLID);
    format_set_bg_color(titel, 0x2D6A4F);
    lxw_format* sub = workbook_add_format(wb);
    format_set_italic(sub);
    format_set_font_color(sub, 0x666666);
    lxw_format* vet = workbook_add_format(wb);
    format_set_bold(vet);
    format_set_font_size(vet, 12);

    worksheet_set_column(ws, 0, 0, 40, nullptr);
    worksheet_set_column(ws, 1, 1, 18, nullptr);

    auto text = [&](lxw_row_t row, lxw_col_t col, const QString& s, lxw_format* f = nullptr) {
        worksheet_write_string(ws, row, col, s.toUtf8().constData(), f);
    };
    auto regel = [&](lxw_row_t row, const QString& label, double bedrag, lxw_format* f = nullptr) {
        text(row, 0, label, f);
        worksheet_write_number(ws, row, 1, bedrag, f);
    };

    text(0, 0, QStringLiteral("Winst & Verlies — ") + w.bedrijf, titel);
    text(1, 0, QStringLiteral("Periode: ") + w.periode + ' ' + QString::number(w.jaar), sub);
    regel(3, QStringLiteral("Omzet (excl. BTW)"), w.omzet);
    regel(4, QStringLiteral("Inkoop"), negatief(w.inkoop));
    regel(5, QStringLiteral("Bruto marge"), w.bruto_marge);
    text(7, 0, QStringLiteral("Bedrijfskosten"));
    lxw_row_t row = 8;
    for (const auto& [cat, bedrag] : w.kosten_rows)
        regel(row++, cat, negatief(bedrag));
    if (w.km != 0) regel(row++, QStringLiteral("Kilometers"), negatief(w.km));
    regel(row++, QStringLiteral("Totaal kosten"), negatief(w.bedrijfskosten));
    regel(row, QStringLiteral("NETTO RESULTAAT"), w.resultaat, vet);

    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) return {false, QString::fromUtf8(lxw_strerror(err))};
    return {true, path};
}

#include "books/winst_verlies_export.h"

#include "books/statement_xlsx.h"
#include "books/winst_verlies_report.h"

namespace {
// 0.0 - x keeps a zero cost a plain 0 instead of -0.
double negatief(double x) {
    return 0.0 - x;
}
} // namespace

std::pair<bool, QString> export_winst_verlies_xlsx(const WinstVerlies& w, const QString& path) {
    QString error;
    lxw_workbook* wb = werkmap_nieuw(path, error);
    if (!wb) return {false, error};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Winst & Verlies");

    lxw_format* vet = workbook_add_format(wb);
    format_set_bold(vet);
    format_set_font_size(vet, 12);

    worksheet_set_column(ws, 0, 0, 40, nullptr);
    worksheet_set_column(ws, 1, 1, 18, nullptr);

    auto regel = [&](lxw_row_t row, const QString& label, double bedrag, lxw_format* f = nullptr) {
        schrijf_tekst(ws, row, 0, label, f);
        worksheet_write_number(ws, row, 1, bedrag, f);
    };

    schrijf_tekst(ws, 0, 0, QStringLiteral("Winst & Verlies — ") + w.bedrijf, titel_format(wb, 14, 0x2D6A4F));
    schrijf_tekst(ws, 1, 0, QStringLiteral("Periode: ") + w.periode + ' ' + QString::number(w.jaar),
                  onderschrift_format(wb));
    regel(3, QStringLiteral("Omzet (excl. BTW)"), w.omzet);
    regel(4, QStringLiteral("Inkoop"), negatief(w.inkoop));
    regel(5, QStringLiteral("Bruto marge"), w.bruto_marge);
    schrijf_tekst(ws, 7, 0, QStringLiteral("Bedrijfskosten"));
    lxw_row_t row = 8;
    for (const auto& [cat, bedrag] : w.kosten_rows)
        regel(row++, cat, negatief(bedrag));
    if (w.km != 0) regel(row++, QStringLiteral("Kilometers"), negatief(w.km));
    regel(row++, QStringLiteral("Totaal kosten"), negatief(w.bedrijfskosten));
    regel(row, QStringLiteral("NETTO RESULTAAT"), w.resultaat, vet);

    return werkmap_sluiten(wb, path);
}

#include "books/bijdragen_export.h"

#include "books/statement_xlsx.h"

#include <QRegularExpression>

QString bijdragen_bestandsnaam(const QString& titel) {
    QString naam = titel;
    naam.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
    naam.replace(QLatin1Char(' '), QLatin1Char('_'));
    return naam + QStringLiteral(".xlsx");
}

std::pair<bool, QString> export_bijdragen_xlsx(const QString& titel, const QList<Bijdrage>& bijdragen,
                                               bool met_btw, const QString& path) {
    QString error;
    lxw_workbook* wb = werkmap_nieuw(path, error);
    if (!wb) return {false, error};
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Specificatie");
    const lxw_col_t kolommen = met_btw ? 5 : 4;
    worksheet_set_column(ws, 0, 0, 22, nullptr);
    worksheet_set_column(ws, 1, 1, 12, nullptr);
    worksheet_set_column(ws, 2, 2, 32, nullptr);
    worksheet_set_column(ws, 3, 4, 16, nullptr);

    const QByteArray titel_tekst = titel.toUtf8();
    worksheet_merge_range(ws, 0, 0, 0, kolommen - 1, titel_tekst.constData(), titel_format(wb, 12, 0x1E2433));

    lxw_format* kop = workbook_add_format(wb);
    format_set_bold(kop);
    lxw_format* bedrag = workbook_add_format(wb);
    format_set_num_format(bedrag, "#,##0.00");
    lxw_format* totaal = workbook_add_format(wb);
    format_set_bold(totaal);
    format_set_num_format(totaal, "#,##0.00");

    const char* koppen[] = {"Document", "Datum", "Partij", "Grondslag", "BTW"};
    for (lxw_col_t c = 0; c < kolommen; ++c)
        worksheet_write_string(ws, 2, c, koppen[c], kop);
    lxw_row_t rij = 3;
    for (const Bijdrage& b : bijdragen) {
        schrijf_tekst(ws, rij, 0, b.document);
        schrijf_tekst(ws, rij, 1, b.datum);
        schrijf_tekst(ws, rij, 2, b.partij);
        worksheet_write_number(ws, rij, 3, b.grondslag, bedrag);
        if (met_btw) worksheet_write_number(ws, rij, 4, b.btw, bedrag);
        ++rij;
    }
    // Values, not formulas: other readers would show a formula without a cached value as 0.
    const BijdrageTotaal t = bijdragen_totaal(bijdragen);
    worksheet_write_string(ws, rij, 0, "Totaal", kop);
    worksheet_write_number(ws, rij, 3, t.grondslag, totaal);
    if (met_btw) worksheet_write_number(ws, rij, 4, t.btw, totaal);
    return werkmap_sluiten(wb, path);
}

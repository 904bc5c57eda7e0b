#include "bank/bank_export.h"

#include "core/csv.h"

#include <charconv>

QString export_bedrag(double bedrag) {
    char buf[400]; // the widest finite double in fixed notation fits
    const auto res = std::to_chars(buf, buf + sizeof buf, bedrag, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    if (!text.contains(QLatin1Char('.')) && text.back().isDigit()) text += QLatin1String(".0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

void schrijf_bank_export(const QString& pad, const QList<BankregelRij>& regels) {
    QList<QStringList> records{{"Datum", "Omschrijving", "Bedrag", "Type", "Verwerkt"}};
    records.reserve(regels.size() + 1);
    // Descriptions come from whoever paid and the file opens in a spreadsheet: no text may start a formula.
    for (const BankregelRij& r : regels)
        records.append({csv_text_cell(bank_datum_label(r.datum)), csv_text_cell(r.omschrijving),
                        export_bedrag(r.bedrag), csv_text_cell(r.type),
                        r.verwerkt ? QStringLiteral("Ja") : QStringLiteral("Nee")});
    write_csv_file(pad, records);
}

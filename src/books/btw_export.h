#pragma once
#include <QString>
#include <utility>

struct BtwAangifte;

// "BTW_Q3_2025.xlsx": the name proposed for a return's workbook.
QString btw_export_bestandsnaam(const QString& periode);

// Writes the return as a one-sheet workbook ("BTW Aangifte"): every box from 1a to 5g, then what
// belongs in no box. Amounts rounded to 2 decimals.
// bedrijf_regel is the company line under the title. Answers (ok, path or error text).
std::pair<bool, QString> export_btw_xlsx(const BtwAangifte& aangifte, const QString& bedrijf_regel,
                                         const QString& path);

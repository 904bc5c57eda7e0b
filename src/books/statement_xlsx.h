#pragma once
#include <QString>
#include <cstdint>
#include <utility>
#include <xlsxwriter.h>

// Small pieces over libxlsxwriter shared by the statement workbooks.

// A new workbook at path; nullptr when it cannot be created (error then holds the reason).
lxw_workbook* werkmap_nieuw(const QString& path, QString& error);
// Closes (and so writes) the workbook: (true, path) or (false, the reason with the path).
std::pair<bool, QString> werkmap_sluiten(lxw_workbook* wb, const QString& path);
// Bold white text of the given size on a solid fill, for a workbook's title cell.
lxw_format* titel_format(lxw_workbook* wb, double size, std::uint32_t fill);
// Italic grey (666666) text, for the line under the title.
lxw_format* onderschrift_format(lxw_workbook* wb);
void schrijf_tekst(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const QString& text,
                   lxw_format* format = nullptr);

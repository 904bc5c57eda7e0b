#pragma once
#include "books/bijdrage.h"

#include <QString>
#include <utility>

// "BTW_1a_Q1_2024.xlsx" style names: the title with spaces as underscores, file-name safe.
QString bijdragen_bestandsnaam(const QString& titel);

// Writes the contributions behind one statement row as a one-sheet workbook: the title, then
// Document, Datum, Partij, Grondslag (and BTW when met_btw), then the totals row. Amounts are written
// unrounded with two decimals shown, so the sheet's sums equal the statement's figures.
// Answers (ok, path or error text).
std::pair<bool, QString> export_bijdragen_xlsx(const QString& titel, const QList<Bijdrage>& bijdragen,
                                               bool met_btw, const QString& path);

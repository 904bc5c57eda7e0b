#pragma once
#include <QString>

class QWidget;
class RegelsTable;

// A line table driven the way a user drives it: a mouse click opens a cell's editor, keys type into it.
// The table's window is shown first when it is not visible yet.

// The editor of the clicked cell; null when the cell has none.
QWidget* open_regel_cell(RegelsTable* table, int row, int column);
// Clicks into a cell and types over what it holds; a VAT choice picks the code that starts with the
// typed key. Returns the editor.
QWidget* type_in_regel_cell(RegelsTable* table, int row, int column, const QString& text);
// Clicks the remove button of a line.
void click_regel_wis(RegelsTable* table, int row);
// The text a cell shows.
QString regel_cell_text(const RegelsTable* table, int row, int column);

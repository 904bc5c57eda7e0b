#include "support/regel_cells.h"

#include "core/ui/regels_table.h"

#include <QTest>

namespace {
void zichtbaar(RegelsTable* table, int row, int column) {
    if (!table->isVisible()) table->window()->show();
    table->scrollTo(table->model()->index(row, column));
}
} // namespace

QWidget* open_regel_cell(RegelsTable* table, int row, int column) {
    zichtbaar(table, row, column);
    const QModelIndex i = table->model()->index(row, column);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(i).center());
    return table->indexWidget(i);
}

QWidget* type_in_regel_cell(RegelsTable* table, int row, int column, const QString& text) {
    QWidget* editor = open_regel_cell(table, row, column);
    if (editor) QTest::keyClicks(editor, text);
    return editor;
}

void click_regel_wis(RegelsTable* table, int row) {
    zichtbaar(table, row, table->column(RegelsModel::Kolom::Wis));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->wis_rect(row).center());
}

QString regel_cell_text(const RegelsTable* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

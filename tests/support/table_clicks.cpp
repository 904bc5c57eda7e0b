#include "support/table_clicks.h"

#include "core/ui/register_table.h"

#include <QTest>

bool click_row_button(RegisterTable* table, int row, const QString& text) {
    if (!table->isVisible()) {
        table->resize(std::max(table->width(), 900), std::max(table->height(), 400));
        table->show();
    }
    table->scrollToItem(table->item(row, 0) ? table->item(row, 0)
                                            : table->item(row, table->columnCount() - 1));
    const QRect r = table->button_rect(row, text);
    if (r.isEmpty()) return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

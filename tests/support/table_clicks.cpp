#include "support/table_clicks.h"

#include "core/ui/register_delegate.h"

#include <QTableView>
#include <QTest>

bool click_row_button(QTableView* view, int row, const QString& key) {
    auto* delegate = qobject_cast<RegisterDelegate*>(view->itemDelegate());
    if (!delegate) return false;
    if (!view->isVisible()) {
        view->resize(std::max(view->width(), 900), std::max(view->height(), 400));
        view->show();
    }
    view->scrollTo(view->model()->index(row, view->model()->columnCount() - 1));
    const QRect r = delegate->button_rect(row, key);
    if (r.isEmpty()) return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

#include "core/ui/page.h"

void _refresh_dashboard(QWidget* widget) {
    try {
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (auto* page = qobject_cast<Page*>(w)) {
                emit page->figuresChanged();
                return;
            }
    } catch (...) {
    }
}

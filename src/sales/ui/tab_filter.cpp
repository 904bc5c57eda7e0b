#include "sales/ui/tab_filter.h"

#include <QEvent>
#include <QKeyEvent>

TabFilter::TabFilter(std::function<void()> on_tab, QObject* parent)
    : QObject(parent), on_tab_(std::move(on_tab)) {}

bool TabFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        if (on_tab_) on_tab_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

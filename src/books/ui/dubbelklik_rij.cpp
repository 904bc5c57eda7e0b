#include "books/ui/dubbelklik_rij.h"

#include <QMouseEvent>

void DubbelklikRij::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

#include "documents/ui/color_swatch.h"
#include "core/look.h"

#include <QColor>
#include <QMouseEvent>

ColorSwatch::ColorSwatch(const QString& color, QWidget* parent) : QPushButton(parent), color_(color) {
    setFixedSize(22, 22);
    setToolTip(color);
    setAutoDefault(false);
    setFocusPolicy(Qt::NoFocus);
    // A light swatch gets a grey edge so that it stays visible on the white panel.
    const QString border = QColor(color).lightness() > 200 ? QStringLiteral(LOOK_SWATCH_EDGE_LIGHT)
                                                           : QStringLiteral(LOOK_SWATCH_EDGE_DARK);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 3px; "
                                 "margin: 1px; padding: 0; }")
                      .arg(color, border));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit color_picked(color_);
}

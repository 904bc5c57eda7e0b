#include "assets/ui/voet_label.h"

#include "core/ui/register_card.h"

#include <QBoxLayout>
#include <QLabel>

QLabel* voet_label(RegisterCard* card) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("padding: 8px 16px; color: #1a1d26; font-size: 12px; background: #f8f9fb; "
                       "border-top: 1px solid #dde0e8;"));
    static_cast<QBoxLayout*>(card->layout())->addWidget(label);
    return label;
}

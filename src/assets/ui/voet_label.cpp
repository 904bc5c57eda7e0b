#include "assets/ui/voet_label.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/register_card.h"

#include <QBoxLayout>
#include <QLabel>

QLabel* voet_label(RegisterCard* card) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("padding: 8px 16px; color: " LOOK_INK
                                        "; background: " LOOK_ROW_HEADING "; "
                                        "border-top: 1px solid " LOOK_BORDER ";"));
    lettergrootte(label, 12);
    static_cast<QBoxLayout*>(card->layout())->addWidget(label);
    return label;
}

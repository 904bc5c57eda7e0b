#include "core/ui/badge_labels.h"
#include "core/ui/style.h"

#include "core/status.h"

#include <QLabel>

QLabel* badge(const QString& status, const QString& /*kind*/) {
    auto* label = new QLabel(status);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(22);
    label->setStyleSheet(badge_style(status));
    lettergrootte(label, 11);
    return label;
}

QLabel* te_laat_badge(const QString& iso_date, const QString& status) {
    const int days = te_laat_dagen(iso_date, status);
    if (days == 0) return nullptr;
    auto* label = new QLabel(te_laat_text(days));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(te_laat_style());
    lettergrootte(label, 11);
    return label;
}

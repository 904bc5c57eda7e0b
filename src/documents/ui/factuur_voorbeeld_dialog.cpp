#include "documents/ui/factuur_voorbeeld_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

FactuurVoorbeeldDialog::FactuurVoorbeeldDialog(const QImage& page, QWidget* parent)
    : QDialog(parent), page_(page) {
    setWindowTitle(QStringLiteral("Voorbeeld factuur"));
    resize(640, 860);
    auto* root = new QVBoxLayout(this);
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("voorbeeld_pagina"));
    picture_->setAlignment(Qt::AlignCenter);
    // Without this the label's pixmap would set its minimum size and the window could never shrink.
    picture_->setMinimumSize(1, 1);
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    root->addWidget(picture_, 1);
    auto* close = new QPushButton(QStringLiteral("✕ Sluiten"));
    close->setAutoDefault(false);
    root->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    _fit();
}

void FactuurVoorbeeldDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    _fit();
}

void FactuurVoorbeeldDialog::_fit() {
    if (page_.isNull() || picture_->width() < 2 || picture_->height() < 2) return;
    picture_->setPixmap(
        QPixmap::fromImage(page_.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

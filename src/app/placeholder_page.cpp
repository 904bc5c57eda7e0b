#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title);
    label->setStyleSheet("color: #8a90a8;");
    layout->addWidget(label);
    layout->addStretch();
}

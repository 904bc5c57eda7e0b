#include "app/placeholder_page.h"
#include "core/look.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title);
    label->setStyleSheet("color: " LOOK_TEXT_MUTED ";");
    layout->addWidget(label);
    layout->addStretch();
}

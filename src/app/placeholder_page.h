#pragma once
#include "core/ui/page.h"

// Stands in for a page that has not been built yet.
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);
};

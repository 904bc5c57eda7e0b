#pragma once
#include <QWidget>

// A page of the main window. The window calls refresh each time the page is shown.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void refresh() {}
};

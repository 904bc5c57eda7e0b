#pragma once
#include <QWidget>

// A page of the main window. The window calls refresh each time the page is shown. A page never
// reaches for the window: it announces what changed and the window, which connects every page,
// refreshes what depends on it.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void refresh() {}

signals:
    // Money figures changed (an invoice, expense, trip, bank line …): the dashboard is out of date.
    void figuresChanged();
    // The settings file changed: the window updates its name labels and text scale.
    void settingsChanged();
};

// From any widget: announce changed figures through the page it belongs to. Never fails; a widget
// outside any page announces nothing.
void _refresh_dashboard(QWidget* widget);

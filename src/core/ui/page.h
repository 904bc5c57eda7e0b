#pragma once
#include <QWidget>

// A page of the main window. A page never reaches for the window: it announces what changed and the
// window, which connects every page, marks the other pages stale. A stale page is refreshed when it is
// shown; a page that is up to date is shown as it is.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void refresh() {}
    // Pages showing what no notice announces (names that other dialogs may add, the settings file, the
    // change log) refresh on every visit.
    virtual bool refresh_on_every_visit() const { return false; }

    bool stale() const { return stale_; }
    void mark_stale() { stale_ = true; }
    // Refreshes the page; a refresh that throws leaves it stale, so its next showing tries again.
    void refresh_now() {
        stale_ = true;
        refresh();
        stale_ = false;
    }

signals:
    // Stored figures changed (an invoice, expense, trip, bank line …): other pages are out of date.
    void figuresChanged();
    // The settings file changed: the window updates its name labels and text scale.
    void settingsChanged();

private:
    bool stale_ = true; // never filled yet
};

// From any widget: announce changed figures through the page it belongs to. Never fails; a widget
// outside any page announces nothing.
void _refresh_dashboard(QWidget* widget);

#pragma once
#include <QHash>
#include <QMainWindow>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class Page;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();

    void _nav(const QString& key);
    // A page changed stored figures: every other page is stale; the one on screen, when it is not the
    // page that changed them (which shows its own change), is refreshed at once.
    void figures_changed(Page* from);
    // After the settings changed: the name labels and the text scale follow the file.
    void apply_settings();
    // Reads the name labels from the settings and refreshes every page, each in its own guard.
    void refresh_after_start();

protected:
    // A narrow window gives its pages the width of the margins around them.
    void resizeEvent(QResizeEvent* event) override;

public:
    QString current_key() const { return current_key_; }

    QFrame* sidebar = nullptr;
    QLabel* lbl_app_naam = nullptr;
    QLabel* lbl_app_sub = nullptr;
    QHash<QString, QPushButton*> nav_btns;
    QFrame* topbar = nullptr;
    QLabel* topbar_title = nullptr;
    QStackedWidget* stack = nullptr;
    QHash<QString, Page*> pages;

private:
    QWidget* build_sidebar();
    void build_main_column(QHBoxLayout* row);
    void show_names();
    // Refreshes a page in its own guard; a failing refresh leaves it stale.
    void refresh_page(Page* page);
    // Marks the entry, sets the title and shows the page, without refreshing it.
    void show_page(const QString& key);
    QString current_key_;
};

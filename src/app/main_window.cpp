#include "app/main_window.h"

#include "app/page_registry.h"
#include "app/sidebar_entries.h"
#include "app/velmora_application.h"
#include "core/clock.h"
#include "core/look.h"
#include "core/settings.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/page.h"
#include "core/ui/style.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Every scroll area of a page back at its start, so a visit begins at the page's top whatever the
// last visit left.
void show_top(QWidget* page) {
    for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            bar->setValue(bar->minimum());
}
} // namespace

MainWindow::MainWindow() {
    setWindowTitle("Velmora Pro");
    resize(1280, 800);
    setMinimumSize(960, 640);
    setStyleSheet(STYLE);

    // Built from the window down: a widget that joins the window's tree has its style worked out for
    // itself and everything under it (each label's text measured anew), so the pages join once, at the
    // end, rather than with every container around them.
    auto* central = new QWidget;
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(build_sidebar());
    build_main_column(row);
    // Shown, not yet filled: start-up fills every page right after (refresh_after_start), so the
    // dashboard would otherwise be computed twice.
    show_page("dashboard");
}

QWidget* MainWindow::build_sidebar() {
    sidebar = new QFrame;
    sidebar->setObjectName("sidebar");
    sidebar->setFixedWidth(220);
    // The blocks inside are plain widgets, which the application's QWidget rule would paint in the page
    // grey; the sidebar is white throughout, so hovered buttons (LOOK_PAGE) stand out from it.
    sidebar->setStyleSheet("QWidget#sidebar_block { background: " LOOK_WHITE "; }");
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const Settings settings = load_settings();
    auto* name_block = new QWidget;
    name_block->setObjectName("sidebar_block");
    name_block->setFixedHeight(72);
    auto* names = new QVBoxLayout(name_block);
    names->setContentsMargins(20, 20, 20, 14);
    names->setSpacing(2);
    lbl_app_naam = new QLabel(settings.value("app_naam", "Velmora"));
    lbl_app_naam->setObjectName("logo_title");
    lbl_app_naam->setTextFormat(Qt::PlainText);
    lbl_app_sub = new QLabel(settings.value("app_subtitel", "BOEKHOUDING PRO").toUpper());
    lbl_app_sub->setObjectName("logo_sub");
    lbl_app_sub->setTextFormat(Qt::PlainText);
    names->addWidget(lbl_app_naam);
    names->addWidget(lbl_app_sub);
    column->addWidget(name_block);
    column->addWidget(make_divider());

    auto* nav_area = new QWidget;
    nav_area->setObjectName("sidebar_block");
    auto* nav = new QVBoxLayout(nav_area);
    nav->setContentsMargins(12, 12, 12, 12);
    nav->setSpacing(2);
    for (const SidebarSection& section : sidebar_sections()) {
        auto* title = new QLabel(section.name.toUpper());
        title->setObjectName("section_title");
        nav->addWidget(title);
        for (const SidebarEntry& entry : section.entries) {
            // "&" would otherwise mark a keyboard shortcut ("Winst & Verlies").
            auto* button = new QPushButton(QString(nav_button_text(entry)).replace("&", "&&"));
            button->setObjectName("nav_btn");
            button->setFixedHeight(36);
            button->setCursor(Qt::PointingHandCursor);
            const QString key = entry.key;
            connect(button, &QPushButton::clicked, this, [this, key] { _nav(key); });
            nav->addWidget(button);
            nav_btns.insert(key, button);
        }
    }
    nav->addStretch();
    // Twenty-seven entries do not fit a window of minimum height; the list scrolls instead of
    // squeezing its buttons on top of each other.
    auto* nav_scroll = new QScrollArea;
    nav_scroll->setFrameShape(QFrame::NoFrame);
    nav_scroll->setWidgetResizable(true);
    nav_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nav_scroll->setWidget(nav_area);
    nav_scroll->viewport()->setObjectName("sidebar_block");
    column->addWidget(nav_scroll, 1);
    column->addWidget(make_divider());

    auto* year_block = new QWidget;
    year_block->setObjectName("sidebar_block");
    year_block->setFixedHeight(52);
    auto* year_row = new QHBoxLayout(year_block);
    year_row->setContentsMargins(16, 10, 16, 10);
    year_row->addWidget(new QLabel("Boekjaar"));
    year_row->addStretch();
    auto* year = new QLabel(QString::number(today().year()));
    year->setObjectName("sidebar_year");
    year->setStyleSheet("color: " LOOK_GOLD "; font-weight: bold;");
    lettergrootte(year, 16);
    year_row->addWidget(year);
    column->addWidget(year_block);
    return sidebar;
}

void MainWindow::build_main_column(QHBoxLayout* row) {
    auto* main_col = new QWidget;
    row->addWidget(main_col, 1);
    auto* column = new QVBoxLayout(main_col);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    topbar = new QFrame;
    topbar->setObjectName("topbar");
    topbar->setFixedHeight(60);
    auto* bar = new QHBoxLayout(topbar);
    bar->setContentsMargins(24, 0, 16, 0);
    bar->setSpacing(8);
    topbar_title = new QLabel("Dashboard");
    topbar_title->setObjectName("page_title");
    bar->addWidget(topbar_title);
    bar->addStretch();
    column->addWidget(topbar);

    stack = new QStackedWidget;
    stack->setContentsMargins(24, 24, 24, 24);
    // No scroll area around the stack: each page fits the window and scrolls on its own (a list in its
    // table, a long form in its own scroll area), so one page's height or scroll position never
    // carries over to another.
    column->addWidget(stack, 1);
    for (const PageEntry& entry : page_registry()) {
        Page* page = entry.make();
        pages.insert(entry.key, page);
        stack->addWidget(page);
        connect(page, &Page::figuresChanged, this, [this, page] { figures_changed(page); });
        // Settings change what pages show (names, VAT scheme, thresholds) as figures do.
        connect(page, &Page::settingsChanged, this, [this, page] {
            apply_settings();
            figures_changed(page);
        });
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int marge = width() < 1100 ? 12 : 24;
    if (stack && stack->contentsMargins().left() != marge)
        stack->setContentsMargins(marge, marge, marge, marge);
}

void MainWindow::_nav(const QString& key) {
    show_page(key);
    Page* page = pages.value(key);
    if (!page || !(page->stale() || page->refresh_on_every_visit())) return;
    // A failing refresh ends this visit only.
    try {
        page->refresh_now();
    } catch (...) {
        report_current_error(this);
    }
    show_top(page); // what the refresh filled in, from its top
}

void MainWindow::show_page(const QString& key) {
    for (auto it = nav_btns.begin(); it != nav_btns.end(); ++it) {
        it.value()->setObjectName(it.key() == key ? "nav_btn_active" : "nav_btn");
        it.value()->style()->unpolish(it.value());
        it.value()->style()->polish(it.value());
    }
    topbar_title->setText(page_title(key));
    current_key_ = key;
    if (Page* page = pages.value(key)) {
        stack->setCurrentWidget(page);
        show_top(page);
    }
}

void MainWindow::figures_changed(Page* from) {
    // Only what is seen is computed: a page behind another is refreshed by its next showing.
    for (Page* page : std::as_const(pages))
        if (page != from) page->mark_stale();
    Page* shown = pages.value(current_key_);
    if (shown && shown != from) refresh_page(shown);
}

void MainWindow::refresh_page(Page* page) {
    try {
        page->refresh_now();
    } catch (...) {
    }
}

void MainWindow::show_names() {
    try {
        const Settings settings = load_settings();
        lbl_app_naam->setText(settings.value("app_naam", "Velmora"));
        lbl_app_sub->setText(settings.value("app_subtitel", "BOEKHOUDING PRO").toUpper());
    } catch (...) {
    }
}

void MainWindow::apply_settings() {
    show_names();
    try {
        _apply_ui_scale(qApp, parse_ui_scale(load_settings().value("ui_scale", "1.0")));
        setStyleSheet(STYLE);
    } catch (...) {
    }
}

void MainWindow::refresh_after_start() {
    show_names();
    // A failing page does not stop the others; it stays stale, so its first visit tries again.
    for (int i = 0; i < stack->count(); ++i)
        if (auto* page = qobject_cast<Page*>(stack->widget(i))) refresh_page(page);
}

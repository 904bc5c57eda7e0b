// A change on one page reaches the others on their next showing, and only then.
#include "app/main_window.h"
#include "books/btw_aangifte.h"
#include "books/ui/btw_page.h"
#include "books/ui/dashboard_page.h"
#include "books/ui/grootboek_page.h"
#include "core/ui/page.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {
// A page that counts its refreshes, placed in the window beside the real ones.
class CountingPage : public Page {
public:
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

QPushButton* knop(QWidget* page, const QString& text) {
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
} // namespace

class TestPageNotices : public QObject {
    Q_OBJECT
private slots:
    void save_on_one_page_reaches_dashboard_vat_and_ledger();
    void fresh_page_is_not_refreshed_again();
    void hidden_page_is_not_refreshed_by_a_notice();
    void failed_refresh_stays_stale();
};

void TestPageNotices::save_on_one_page_reaches_dashboard_vat_and_ledger() {
    TestEnv env;
    MainWindow w;
    w.refresh_after_start(); // as start-up does
    auto* dashboard = static_cast<DashboardPage*>(w.pages.value("dashboard"));
    auto* btw = static_cast<BTWPage*>(w.pages.value("btw"));
    auto* grootboek = static_cast<GrootboekPage*>(w.pages.value("grootboek"));
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.685,00"));
    QVERIFY(btw->aangifte());
    const double omzet_21 = btw->aangifte()->omzet_van("21%").first;
    QCOMPARE(grootboek->lbl_ontvangen->text(), QString("Ontvangen: € 2.371,60"));

    w._nav("verkoop");
    const QString datum = btw->_periode().van; // inside the return shown
    on_dialog<FactuurDialog>(env.prompts(), [&](FactuurDialog& d) {
        insert_document({"verkoop", datum, {{1, 100.0, "21%"}}, "betaald"}); // what the save stores
        d.accept();
    });
    QPushButton* nieuw = knop(w.pages.value("verkoop"), "+ Nieuwe factuur");
    QVERIFY(nieuw);
    nieuw->click();
    QCOMPARE(env.prompts().titles(), QStringList{"Nieuwe factuur"});
    // Behind the page nothing is computed yet.
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.685,00"));
    QCOMPARE(btw->aangifte()->omzet_van("21%").first, omzet_21);
    QCOMPARE(grootboek->lbl_ontvangen->text(), QString("Ontvangen: € 2.371,60"));

    w._nav("dashboard");
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.785,00"));
    w._nav("btw");
    QCOMPARE(btw->aangifte()->omzet_van("21%").first, omzet_21 + 100.0);
    w._nav("grootboek");
    QCOMPARE(grootboek->lbl_ontvangen->text(), QString("Ontvangen: € 2.492,60")); // € 121,00 more
}

void TestPageNotices::fresh_page_is_not_refreshed_again() {
    TestEnv env;
    MainWindow w;
    auto* telt = new CountingPage;
    w.stack->addWidget(telt);
    w.pages.insert("telt", telt);
    w._nav("telt"); // never filled: refreshed
    QCOMPARE(telt->refreshes, 1);
    w._nav("dashboard");
    w._nav("telt"); // nothing changed since: shown as it is
    QCOMPARE(telt->refreshes, 1);
    emit w.pages.value("dashboard")->figuresChanged();
    w._nav("dashboard");
    w._nav("telt"); // stale after the notice: refreshed once
    w._nav("dashboard");
    w._nav("telt");
    QCOMPARE(telt->refreshes, 2);
}

void TestPageNotices::hidden_page_is_not_refreshed_by_a_notice() {
    TestEnv env;
    MainWindow w;
    auto* telt = new CountingPage;
    w.stack->addWidget(telt);
    w.pages.insert("telt", telt);
    w.refresh_after_start();
    QCOMPARE(telt->refreshes, 1); // start-up fills every page once
    w._nav("kosten");
    emit w.pages.value("kosten")->figuresChanged();
    emit w.pages.value("verkoop")->figuresChanged();
    QCOMPARE(telt->refreshes, 1);
    QVERIFY(telt->stale());
    // The page on screen that did not make the change is brought up to date at once.
    w._nav("telt");
    QCOMPARE(telt->refreshes, 2);
    emit w.pages.value("kosten")->figuresChanged();
    QCOMPARE(telt->refreshes, 3);
    emit telt->figuresChanged(); // its own change: it has shown it already
    QCOMPARE(telt->refreshes, 3);
}

void TestPageNotices::failed_refresh_stays_stale() {
    class FailingPage : public Page {
    public:
        void refresh() override {
            ++attempts;
            if (fail) throw std::runtime_error("kapot");
        }
        int attempts = 0;
        bool fail = true;
    };
    TestEnv env;
    MainWindow w;
    auto* page = new FailingPage;
    w.stack->addWidget(page);
    w.pages.insert("faalt", page);
    w.refresh_after_start();
    QVERIFY(page->stale());
    w._nav("faalt"); // the visit says what went wrong
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY(page->stale());
    page->fail = false;
    w._nav("dashboard");
    w._nav("faalt");
    QCOMPARE(page->attempts, 3);
    QVERIFY(!page->stale());
    w._nav("dashboard");
    w._nav("faalt");
    QCOMPARE(page->attempts, 3);
}

QTEST_MAIN(TestPageNotices)
#include "test_page_notices.moc"

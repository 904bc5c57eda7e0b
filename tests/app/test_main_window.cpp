#include "app/main_window.h"
#include "app/page_registry.h"
#include "app/sidebar_entries.h"
#include "app/startup.h"
#include "app/velmora_application.h"
#include "core/db.h"
#include "core/look.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/page.h"
#include "core/ui/style.h"
#include "support/test_env.h"

#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Counts its refreshes; stands in the stack like any page.
class CountingPage : public Page {
public:
    int refreshes = 0;
    void refresh() override { ++refreshes; }
};

class FailingPage : public Page {
public:
    void refresh() override { throw DbError("no such table: kapot"); }
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void sidebar_entries_in_order();
    void every_key_has_its_page_and_title();
    void nav_marks_button_and_refreshes_a_stale_page();
    void failing_refresh_ends_the_visit_only();
    void sidebar_is_white_throughout();
    void sidebar_names_come_from_settings();
    void refresh_dashboard_from_any_child();
    void scale_table_data();
    void scale_table();
    void stored_scale_that_is_no_number_starts_at_one();
    void style_template_scales_every_size();
    void ui_scale_enlarges_text_of_every_page();
    void parentless_dialog_keeps_the_look();
    void error_in_event_ends_action_only();
    void start_up_on_empty_data_dir();
    void start_up_stops_on_broken_database();
};

void TestMainWindow::sidebar_entries_in_order() {
    QStringList keys;
    for (const SidebarSection& s : sidebar_sections())
        for (const SidebarEntry& e : s.entries)
            keys << e.key;
    QCOMPARE(keys, (QStringList{"dashboard",  "aging",        "verkoop",       "inkoop",      "creditnotas",
                                "offertes",   "kosten",       "kilometers",    "uren",        "periodiek",
                                "klanten",    "producten",    "leveranciers",  "voorraad",    "inventaris",
                                "leningen",   "bankimport",   "reconciliatie", "btw",         "icp",
                                "grootboek",  "winstverlies", "balans",        "rapportages", "herinneringen",
                                "accountant", "rekeningen",   "wijzigingen",   "instellingen"}));
    const SidebarEntry uren = sidebar_sections()[1].entries[6];
    QCOMPARE(nav_button_text(uren), QString::fromUtf8("  ⏱️  Uren"));
    QCOMPARE(sidebar_sections()[0].entries[0].icon, sidebar_sections()[3].entries[5].icon); // shared icon
}

void TestMainWindow::every_key_has_its_page_and_title() {
    TestEnv env;
    MainWindow w;
    QStringList keys;
    for (const PageEntry& e : page_registry())
        keys << e.key;
    QCOMPARE(keys,
             (QStringList{"dashboard",   "verkoop",     "inkoop",       "offertes",      "kosten",
                          "klanten",     "producten",   "leveranciers", "voorraad",      "inventaris",
                          "leningen",    "kilometers",  "bankimport",   "btw",           "icp",
                          "rapportages", "grootboek",   "balans",       "aging",         "instellingen",
                          "rekeningen",  "creditnotas", "winstverlies", "herinneringen", "reconciliatie",
                          "periodiek",   "accountant",  "uren",         "wijzigingen"}));
    QCOMPARE(w.pages.size(), page_registry().size());
    QCOMPARE(w.nav_btns.size(), page_registry().size());
    QCOMPARE(w.stack->count(), page_registry().size());
    QCOMPARE(w.windowTitle(), QString("Velmora Pro"));
    QCOMPARE(w.current_key(), QString("dashboard"));
    const QList<std::pair<QString, QString>> titles{{"kilometers", "Kilometerregistratie"},
                                                    {"grootboek", "Grootboek overzicht"},
                                                    {"aging", "Openstaande Facturen"},
                                                    {"instellingen", "Instellingen & Factuur Template"},
                                                    {"uren", "Urenregistratie"},
                                                    {"btw", "BTW Aangifte"},
                                                    {"icp", "Opgaaf ICP"}};
    for (const auto& [key, title] : titles) {
        w._nav(key);
        QCOMPARE(w.topbar_title->text(), title);
        QCOMPARE(w.stack->currentWidget(), w.pages.value(key));
    }
    w._nav("onbekend");
    QCOMPARE(w.topbar_title->text(), QString());
}

void TestMainWindow::nav_marks_button_and_refreshes_a_stale_page() {
    TestEnv env;
    MainWindow w;
    auto* counting = new CountingPage;
    w.stack->addWidget(counting);
    w.pages.insert("kosten", counting);
    w.nav_btns.value("kosten")->click(); // never filled: refreshed
    w.nav_btns.value("kosten")->click(); // nothing changed since: shown as it is
    QCOMPARE(counting->refreshes, 1);
    counting->mark_stale();
    w.nav_btns.value("kosten")->click();
    QCOMPARE(counting->refreshes, 2);
    QCOMPARE(w.nav_btns.value("kosten")->objectName(), QString("nav_btn_active"));
    QCOMPARE(w.nav_btns.value("dashboard")->objectName(), QString("nav_btn"));
}

void TestMainWindow::failing_refresh_ends_the_visit_only() {
    TestEnv env;
    MainWindow w;
    auto* failing = new FailingPage;
    w.stack->addWidget(failing);
    w.pages.insert("kosten", failing);
    w._nav("kosten"); // called directly, as the window does for its first page: nothing may escape
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("no such table: kapot"));
    QCOMPARE(w.stack->currentWidget(), failing);
    QCOMPARE(w.topbar_title->text(), QString("Kosten"));
    w._nav("klanten");
    QCOMPARE(w.current_key(), QString("klanten"));
    QCOMPARE(env.prompts().asked().size(), 1);
}

void TestMainWindow::sidebar_is_white_throughout() {
    TestEnv env;
    _apply_ui_scale(qApp, 1.0);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage shot = w.sidebar->grab().toImage();
    const int h = shot.height();
    // name block, the margin beside the navigation buttons, the year block
    for (const QPoint& p : {QPoint(150, 8), QPoint(4, 150), QPoint(4, h - 26), QPoint(100, h - 4)})
        QVERIFY2(
            shot.pixelColor(p) == QColor("#ffffff"),
            qPrintable(QStringLiteral("%1,%2 is %3").arg(p.x()).arg(p.y()).arg(shot.pixelColor(p).name())));
}

void TestMainWindow::sidebar_names_come_from_settings() {
    TestEnv env;
    Settings s = load_settings();
    s.set("app_naam", "Boekhuis");
    s.set("app_subtitel", "administratie");
    save_settings(s);
    MainWindow w;
    QCOMPARE(w.lbl_app_naam->text(), QString("Boekhuis"));
    QCOMPARE(w.lbl_app_sub->text(), QString("ADMINISTRATIE"));
    QCOMPARE(w.windowTitle(), QString("Velmora Pro"));
    s.set("app_naam", "Nieuw");
    save_settings(s);
    w.refresh_after_start();
    QCOMPARE(w.lbl_app_naam->text(), QString("Nieuw"));
    // The user's own texts are shown as typed, never as markup.
    QCOMPARE(w.lbl_app_naam->textFormat(), Qt::PlainText);
    QCOMPARE(w.lbl_app_sub->textFormat(), Qt::PlainText);
}

void TestMainWindow::refresh_dashboard_from_any_child() {
    TestEnv env;
    MainWindow w;
    auto* dashboard = new CountingPage;
    w.stack->addWidget(dashboard);
    w.pages.insert("dashboard", dashboard);
    auto* child = new QLabel(w.pages.value("kosten"));
    _refresh_dashboard(child);
    QCOMPARE(dashboard->refreshes, 1);
    QLabel orphan;
    _refresh_dashboard(&orphan); // no main window: nothing happens
    _refresh_dashboard(nullptr);
    QCOMPARE(dashboard->refreshes, 1);
}

void TestMainWindow::scale_table_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("font_px");
    QTest::addColumn<int>("input_height");
    QTest::newRow("0.75") << 0.75 << 10 << 24;
    QTest::newRow("0.9") << 0.9 << 12 << 24;
    QTest::newRow("1.0") << 1.0 << 13 << 25;
    QTest::newRow("1.25") << 1.25 << 16 << 28;
    QTest::newRow("1.5") << 1.5 << 20 << 32;
    QTest::newRow("tiny") << 0.1 << 9 << 24;
}

void TestMainWindow::scale_table() {
    QFETCH(double, scale);
    QFETCH(int, font_px);
    QFETCH(int, input_height);
    const ScaleMetrics m = scale_metrics(scale);
    QCOMPARE(m.font_px, font_px);
    QCOMPARE(m.input_height, input_height);
    _apply_ui_scale(qApp, scale);
    QCOMPARE(UI_SCALE, scale);
    QCOMPARE(QApplication::font().pointSize(), font_px);
    QVERIFY(STYLE.contains(QStringLiteral("min-height: %1px").arg(input_height)));
    QCOMPARE(qApp->styleSheet(), STYLE);
    _apply_ui_scale(qApp, 1.0);
}

void TestMainWindow::stored_scale_that_is_no_number_starts_at_one() {
    QCOMPARE(parse_ui_scale("groot"), 1.0);
    QCOMPARE(parse_ui_scale(""), 1.0);
    QCOMPARE(parse_ui_scale("-2"), 0.75); // a number, outside the table: its nearest end
    QCOMPARE(parse_ui_scale("1.25"), 1.25);
}

void TestMainWindow::style_template_scales_every_size() {
    const QString style = scaled_style(1.5);
    static const QRegularExpression px(QStringLiteral("font-size: *(\\d+)px"));
    QSet<int> written;
    for (auto it = px.globalMatch(STYLE_TEMPLATE); it.hasNext();)
        written << it.next().captured(1).toInt();
    QVERIFY(written.contains(13) && written.contains(24));
    QSet<int> scaled;
    for (auto it = px.globalMatch(style); it.hasNext();)
        scaled << it.next().captured(1).toInt();
    for (int n : written)
        QVERIFY2(scaled.contains(scaled_px(n, 1.5)), qPrintable(QString::number(n)));
    QVERIFY(!scaled.contains(13));
    QCOMPARE(scaled_px(13, 1.5), 20);
    QVERIFY(style.contains(QStringLiteral("QWidget[grootte=\"11\"] { font-size: 16px; }")));
    QVERIFY(STYLE_TEMPLATE.indexOf("QMainWindow, QDialog, QWidget") < STYLE_TEMPLATE.indexOf("QDateEdit {"));
    QVERIFY(STYLE_TEMPLATE.trimmed().endsWith("padding: 2px 6px; }"));
}

// Every label of the pages below, heading, small print or figure, is larger at 1.5 than at 1.0: sizes of
// their own included, as the window applies the stored setting.
void TestMainWindow::ui_scale_enlarges_text_of_every_page() {
    TestEnv env;
    _apply_ui_scale(qApp, 1.0);
    MainWindow w;
    w.show();
    const QStringList keys{"dashboard",  "btw",          "grootboek",  "balans",  "rapportages",
                           "bankimport", "instellingen", "accountant", "voorraad"};
    QList<std::pair<QPointer<QLabel>, int>> before{
        {w.topbar_title, QFontInfo(w.topbar_title->font()).pixelSize()}};
    for (const QString& key : keys) {
        QVERIFY2(w.pages.contains(key), qPrintable(key));
        w._nav(key);
        for (QLabel* l : w.pages.value(key)->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty()) {
                l->ensurePolished();
                before.append({l, QFontInfo(l->font()).pixelSize()});
            }
    }
    QVERIFY(before.size() > 2 * keys.size());
    Settings s = load_settings();
    s.set("ui_scale", "1.5");
    save_settings(s);
    w.apply_settings();
    int measured = 0;
    for (const auto& [label, px] : before) {
        if (!label) continue; // rebuilt by a refresh
        ++measured;
        const int now = QFontInfo(label->font()).pixelSize();
        QVERIFY2(now > px, qPrintable(QStringLiteral("%1: %2 px at 1.5, %3 px at 1.0")
                                          .arg(label->text().left(40))
                                          .arg(now)
                                          .arg(px)));
    }
    QVERIFY(measured > 2 * keys.size());
    _apply_ui_scale(qApp, 1.0);
}

// A dialog opened without a parent has no window to inherit from: the application's sheet still reaches it.
void TestMainWindow::parentless_dialog_keeps_the_look() {
    TestEnv env;
    _apply_ui_scale(qApp, 1.5);
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    auto* kop = stijlrol(new QLabel(QStringLiteral("Kop")), "kop");
    auto* klein = lettergrootte(new QLabel(QStringLiteral("Klein")), 11);
    auto* veld = new QLineEdit;
    lay->addWidget(kop);
    lay->addWidget(klein);
    lay->addWidget(veld);
    d.show();
    QVERIFY(d.styleSheet().isEmpty());
    QCOMPARE(kop->palette().color(QPalette::WindowText), QColor(LOOK_INK));
    QVERIFY(kop->font().bold());
    QCOMPARE(QFontInfo(klein->font()).pixelSize(), scaled_px(11, 1.5));
    lettergrootte(klein, 20); // once shown, a new size still takes
    QCOMPARE(QFontInfo(klein->font()).pixelSize(), scaled_px(20, 1.5));
    QCOMPARE(QFontInfo(veld->font()).pixelSize(), scale_metrics(1.5).font_px);
    _apply_ui_scale(qApp, 1.0);
}

void TestMainWindow::error_in_event_ends_action_only() {
    TestEnv env;
    QObject target;
    bool after = false;
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("kapot"); });
    QTimer::singleShot(10, &target, [&] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("kapot"));
}

void TestMainWindow::start_up_on_empty_data_dir() {
    TestEnv env(false);
    set_data_dir_for_tests(QDir(env.data_dir()).filePath("nieuw/Boekhoud"));
    QTimer::singleShot(0, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(w)) QVERIFY(main->isVisible());
        qApp->quit();
    });
    QCOMPARE(run_velmora(*qApp), 0);
    Db db = get_db();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM facturen").toInt(), 5);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM grootboek_rekeningen").toInt(), 19);
    QCOMPARE(env.prompts().titles(),
             QStringList{"Welkom bij Velmora Pro — Eerste instelling"}); // only the first-run wizard
}

void TestMainWindow::start_up_stops_on_broken_database() {
    TestEnv env(false);
    QFile f(db_file());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QCOMPARE(run_velmora(*qApp), 1);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY(env.prompts().last().text.startsWith("De database kan niet worden geopend"));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MainWindow*>(w));
}

int main(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    TestMainWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_main_window.moc"

// Every page as a user meets it in a real window at the smallest and a common laptop size: it fits
// the window, scrolls on its own, opens at its top, and cuts no number, date, amount or heading.
#include "app/main_window.h"
#include "app/page_registry.h"
#include "app/sidebar_entries.h"
#include "app/velmora_application.h"
#include "bank/ui/bankimport_page.h"
#include "books/ui/boekjaar_dialog.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/ui/column_fitter.h"
#include "core/ui/page.h"
#include "core/ui/register_card.h"
#include "core/ui/register_delegate.h"
#include "core/ui/style.h"
#include "sales/ui/facturen_page.h"
#include "settings/ui/instellingen_page.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

class TestPageFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void every_page_fits_and_opens_at_its_top_data();
    void every_page_fits_and_opens_at_its_top();
    void verkoop_shows_both_lists();
    void import_status_is_in_sight();
    void numbers_dates_and_amounts_stay_whole_data();
    void numbers_dates_and_amounts_stay_whole();
    void cut_name_shows_whole_as_tooltip();
    void iban_field_shows_the_longest_whole_data();
    void iban_field_shows_the_longest_whole();
    void year_closing_warning_wraps_at_its_own_line_ends();
};

namespace {
const QString LANGE_NAAM = QStringLiteral("Stichting Vrienden van het Openluchtmuseum Zuid-Holland");

QStringList sidebar_keys() {
    QStringList keys;
    for (const SidebarSection& s : sidebar_sections())
        for (const SidebarEntry& e : s.entries)
            keys << e.key;
    return keys;
}

// Lets the layouts, the scroll bars and the column fitting settle after a visit or a resize.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void open_window(MainWindow& w, QSize size) {
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    settle();
}

// Where a widget lies outside what `within` shows of it, or empty when all of it is in sight (a
// widget in a scroll area may lie above or below the area's view: scrolling brings it there; never
// beside it).
QString outside(const QWidget* w, const QWidget* within) {
    QRect r = w->rect();
    for (const QWidget* cur = w; cur != within; cur = cur->parentWidget()) {
        const QWidget* parent = cur->parentWidget();
        r.translate(cur->pos());
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        const bool scrolls = area && area->viewport() == parent;
        const QRect b = parent->rect();
        if (r.left() < b.left() || r.right() > b.right())
            return QStringLiteral("x %1..%2 beyond the width %3").arg(r.left()).arg(r.right()).arg(b.width());
        if (scrolls) {
            r.setTop(std::max(r.top(), b.top()));
            r.setBottom(std::min(r.bottom(), b.bottom()));
        } else if (r.top() < b.top() || r.bottom() > b.bottom()) {
            return QStringLiteral("y %1..%2 beyond the height %3")
                .arg(r.top())
                .arg(r.bottom())
                .arg(b.height());
        }
    }
    return {};
}

// A list longer than any window, with long names, on the sales, purchase and quote pages.
void long_lists() {
    Db db = get_db();
    db.exec("UPDATE klanten SET naam = ?", {LANGE_NAAM});
    for (int i = 0; i < 30; ++i) {
        TestDocument open{"verkoop", "2024-05-01", {{1, 100.0 + i}}};
        open.klant_id = 1;
        insert_document(db, open);
        TestDocument paid{"verkoop", "2024-04-01", {{1, 200.0 + i}}, QStringLiteral("betaald")};
        paid.klant_id = 2;
        insert_document(db, paid);
        TestDocument inkoop{"inkoop", "2024-04-02", {{1, 50.0 + i}}};
        inkoop.leverancier = LANGE_NAAM;
        insert_document(db, inkoop);
        db.exec("INSERT INTO bankimport (datum, omschrijving, bedrag, type) VALUES ('2024-05-02', ?, ?, "
                "'inkomst')",
                {LANGE_NAAM, 120.0 + i});
    }
}

// The scroll areas a page is seen through: its own, and any the window holds it in.
QList<QAbstractScrollArea*> scroll_areas(MainWindow& w, Page* page) {
    QList<QAbstractScrollArea*> areas = page->findChildren<QAbstractScrollArea*>();
    for (QWidget* up = page->parentWidget(); up && up != &w; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) areas << area;
    return areas;
}

QStringList check_page(MainWindow& w, const QString& key) {
    QStringList faults;
    Page* page = w.pages.value(key);
    const auto fault = [&](const QString& what) { faults << key + QStringLiteral(": ") + what; };
    if (w.stack->currentWidget() != page) fault(QStringLiteral("not shown"));
    if (const QString where = outside(page, &w); !where.isEmpty())
        fault(QStringLiteral("page out of the window: ") + where);
    const QSize need = page->minimumSizeHint();
    if (need.width() > page->width() || need.height() > page->height())
        fault(QStringLiteral("needs %1 × %2 in %3 × %4")
                  .arg(need.width())
                  .arg(need.height())
                  .arg(page->width())
                  .arg(page->height()));
    for (QAbstractScrollArea* area : scroll_areas(w, page)) {
        if (!area->isVisible()) continue;
        if (area->horizontalScrollBar()->isVisible())
            fault(QStringLiteral("%1 scrolls sideways").arg(area->metaObject()->className()));
        if (area->verticalScrollBar()->value() != area->verticalScrollBar()->minimum())
            fault(QStringLiteral("%1 not at its top").arg(area->metaObject()->className()));
    }
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisible())
            if (const QString where = outside(b, &w); !where.isEmpty())
                fault(QStringLiteral("button \"%1\" out of sight: %2").arg(b->text(), where));
    return faults;
}

// What a user does before leaving a page: scroll every list and form of it down.
void scroll_down(MainWindow& w, Page* page) {
    for (QAbstractScrollArea* area : scroll_areas(w, page))
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

// Whether the text of a cell is painted whole in its column (a badge: whether the badge fits).
bool whole(const QTableView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    if (const QVariant status = index.data(RegisterDelegate::BadgeRole); status.isValid())
        return view->columnWidth(column) >=
               RegisterDelegate::badge_cell_width(status.toString(),
                                                  index.data(RegisterDelegate::LateDaysRole).toInt());
    return view->columnWidth(column) >= view->sizeHintForIndex(index).width();
}

int stretch_column(const QTableView* view) {
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) return c;
    return -1;
}

int button_column(const QTableView* view) {
    const auto* painted = qobject_cast<const RegisterDelegate*>(view->itemDelegate());
    return painted && !painted->buttons().isEmpty() ? view->model()->columnCount() - 1 : -1;
}
} // namespace

void TestPageFit::initTestCase() {
    _apply_ui_scale(qApp, 1.0); // the look the program starts with
}

void TestPageFit::every_page_fits_and_opens_at_its_top_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("960 × 640") << QSize(960, 640);
    QTest::newRow("1366 × 768") << QSize(1366, 768);
}

// Twice round the sidebar: the second visit to each page comes after every page was scrolled down.
void TestPageFit::every_page_fits_and_opens_at_its_top() {
    QFETCH(QSize, size);
    TestEnv env;
    long_lists();
    MainWindow w;
    open_window(w, size);
    const QStringList keys = sidebar_keys();
    QCOMPARE(keys.size(), page_registry().size());
    QStringList faults;
    for (int round = 0; round < 2; ++round)
        for (const QString& key : keys) {
            w._nav(key);
            settle();
            faults << check_page(w, key);
            scroll_down(w, w.pages.value(key));
        }
    QCOMPARE(w.size(), size); // no page made the window grow
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// The paid invoices are in sight beside a long list of open ones: each list scrolls in its own table.
void TestPageFit::verkoop_shows_both_lists() {
    TestEnv env;
    long_lists();
    MainWindow w;
    open_window(w, QSize(960, 640));
    w._nav("verkoop");
    settle();
    auto* page = static_cast<FacturenPage*>(w.pages.value("verkoop"));
    for (RegisterCard* card : {page->card_open, page->card_bet}) {
        QVERIFY(card->view()->model()->rowCount() > 30);
        QCOMPARE(outside(card, page), QString());
        QVERIFY2(card->view()->viewport()->height() >= 3 * 39,
                 qPrintable(QString::number(card->view()->viewport()->height())));
        QVERIFY(card->view()->verticalScrollBar()->maximum() > 0);
    }
}

void TestPageFit::import_status_is_in_sight() {
    TestEnv env;
    long_lists();
    MainWindow w;
    open_window(w, QSize(960, 640));
    w._nav("bankimport");
    settle();
    auto* page = static_cast<BankimportPage*>(w.pages.value("bankimport"));
    const QString pad = env.path("ing.csv");
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag "
            "(EUR)\",\"MutatieSoort\",\"Mededelingen\"\n"
            "\"20240601\",\"Bakkerij\",\"NL20INGB0001234567\",\"\",\"GT\",\"Bij\",\"10,00\",\"\",\"\"\n"
            "\"20240602\",\"Drukkerij\",\"NL20INGB0001234567\",\"\",\"GT\",\"Af\",\"5,00\",\"\",\"\"\n");
    f.close();
    env.prompts().answer(pad);
    page->btn_import->click();
    settle();
    QCOMPARE(page->lbl_status->text(), QString("✓ 2 regels geïmporteerd."));
    QVERIFY(page->lbl_status->isVisible());
    QCOMPARE(outside(page->lbl_status, page), QString());
    // Beside the button that did it, not under the list.
    const QPoint knop = page->btn_import->mapTo(page, QPoint(0, 0));
    QVERIFY(page->lbl_status->mapTo(page, QPoint(0, 0)).y() < knop.y() + 100);
}

void TestPageFit::numbers_dates_and_amounts_stay_whole_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("headings");
    // At the least width the lists of many columns cannot show every heading on one line; the
    // figures of these still show whole (assets and loans leave two figures out). (Sales hold more figures
    // than 960 px show side by side; there they share what is left, cut ones readable as tooltips.)
    for (const char* key : {"herinneringen", "aging", "creditnotas", "inventaris", "leningen"})
        QTest::addRow("%s, 960 × 640", key) << key << QSize(960, 640) << false;
    for (const char* key : {"herinneringen", "aging", "inventaris", "leningen", "verkoop", "creditnotas"})
        QTest::addRow("%s, 1366 × 768", key) << key << QSize(1366, 768) << true;
    QTest::addRow("herinneringen headings, 960 × 640") << "herinneringen" << QSize(960, 640) << true;
    QTest::addRow("aging headings, 960 × 640") << "aging" << QSize(960, 640) << true;
}

// A long customer name beside invoice numbers, dates and amounts that differ only at their end: the
// name gives way, the figures show whole, and with room enough so do the headings.
void TestPageFit::numbers_dates_and_amounts_stay_whole() {
    QFETCH(QString, key);
    QFETCH(QSize, size);
    QFETCH(bool, headings);
    TestEnv env(true, QDate(2027, 3, 20));
    {
        Db db = get_db();
        db.exec("UPDATE klanten SET naam = ? WHERE id = 1", {LANGE_NAAM});
        for (const char* nummer : {"F2027-002", "F2027-003"}) {
            TestDocument d{"verkoop", "2027-01-15", {{1, 1754.0, "0%"}}};
            d.nummer = nummer;
            d.klant_id = 1;
            insert_document(db, d);
        }
        TestDocument cn{"creditnota", "2027-02-01", {{-1, 1754.0, "0%"}}, QStringLiteral("betaald")};
        cn.nummer = "CN-2027-001";
        cn.klant_id = 1;
        insert_document(db, cn);
        db.exec("INSERT INTO inventaris (naam, categorie, aanschafdatum, aanschafwaarde, afschrijving_jaren, "
                "restwaarde) VALUES (?, 'Computers', '2026-11-30', 12345.67, 5, 1234.56)",
                {LANGE_NAAM});
        db.exec(
            "INSERT INTO leningen (naam, type, verstrekker, einddatum, hoofdsom, rente_pct, maandlast, "
            "saldo_huidig) VALUES (?, 'lening', 'Rabobank', '2031-12-31', 125000, 4.25, 1754.0, 98765.43)",
            {LANGE_NAAM});
    }
    MainWindow w;
    open_window(w, size);
    w._nav(key);
    settle();
    int checked = 0;
    for (QTableView* view : w.pages.value(key)->findChildren<QTableView*>()) {
        if (!view->isVisible() || view->model()->rowCount() == 0) continue;
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        const int stretch = stretch_column(view);
        const int buttons = button_column(view);
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // A column the register leaves out when narrow shows its figures elsewhere.
            if (c == buttons || view->isColumnHidden(c)) continue;
            const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
            if (headings)
                QVERIFY2(view->columnWidth(c) >= ColumnFitter::heading_width(view, c), qPrintable(heading));
            if (c == stretch) continue;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QString text = view->model()->index(r, c).data().toString();
                if (text.contains(LANGE_NAAM)) continue; // free text may give way
                // So may the short free text of a category, a kind or a lender.
                if (heading == "Categorie" || heading == "Type" || heading == "Verstrekker") continue;
                QVERIFY2(
                    whole(view, r, c),
                    qPrintable(
                        QStringLiteral("%1 \"%2\" in %3 px").arg(heading, text).arg(view->columnWidth(c))));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 0);
}

// Herinneringen at the least width: the name column gives way and shows its whole text on hover.
void TestPageFit::cut_name_shows_whole_as_tooltip() {
    TestEnv env;
    get_db().exec("UPDATE klanten SET naam = ?", {LANGE_NAAM});
    MainWindow w;
    open_window(w, QSize(960, 640));
    w._nav("herinneringen");
    settle();
    auto* view = w.pages.value("herinneringen")->findChild<QTableView*>();
    QVERIFY(view->model()->rowCount() > 0);
    const int naam = stretch_column(view);
    QCOMPARE(naam, 2);
    QVERIFY(view->columnWidth(naam) < view->sizeHintForIndex(view->model()->index(0, naam)).width());
    const QPoint at = view->visualRect(view->model()->index(0, naam)).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), LANGE_NAAM);
    QToolTip::hideText();
}

void TestPageFit::iban_field_shows_the_longest_whole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("960 × 640") << QSize(960, 640);
    QTest::newRow("1366 × 768") << QSize(1366, 768);
}

// A 34-character IBAN, as the settings page shows it after loading: from its country code on.
void TestPageFit::iban_field_shows_the_longest_whole() {
    QFETCH(QSize, size);
    TestEnv env;
    const QString iban = QStringLiteral("NL91ABNA0417164300NL91ABNA04171643");
    QCOMPARE(iban.size(), 34);
    Settings s = load_settings();
    s.set("bedrijf_iban", iban);
    save_settings(s);
    MainWindow w;
    open_window(w, size);
    w._nav("instellingen");
    settle();
    auto* page = static_cast<InstellingenPage*>(w.pages.value("instellingen"));
    QLineEdit* field = page->fields.value("bedrijf_iban");
    QCOMPARE(field->text(), iban);
    field->setCursorPosition(int(iban.size()));
    // With the cursor at the end the text's start is where the field starts showing text: nothing
    // scrolled out at the left.
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int start = cursor.center().x() - field->fontMetrics().horizontalAdvance(iban);
    QVERIFY2(start >= 0, qPrintable(QStringLiteral("start at %1 in %2 px").arg(start).arg(field->width())));
    QCOMPARE(outside(field, page).contains("x "), false);
}

// The warning's two lines each fit the dialog, so word wrap never leaves a word on a line of its own.
void TestPageFit::year_closing_warning_wraps_at_its_own_line_ends() {
    TestEnv env;
    BoekjaarDialog dlg(nullptr);
    dlg.show();
    dlg.resize(dlg.minimumSizeHint());
    settle();
    QLabel* warn = nullptr;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->text().startsWith(QString::fromUtf8("⚠ Let op"))) warn = l;
    QVERIFY(warn);
    const QStringList lines = warn->text().split('\n');
    QCOMPARE(lines.size(), 2);
    // As high at its least width as with all the room in the world: its own two lines, no more.
    QCOMPARE(warn->heightForWidth(warn->width()), warn->heightForWidth(4000));
}

int main(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    TestPageFit t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_page_fit.moc"

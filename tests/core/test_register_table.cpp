#include "app/main_window.h"
#include "core/db.h"
#include "core/ui/page.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "support/table_clicks.h"
#include "support/test_env.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

class TestRegisterTable : public QObject {
    Q_OBJECT
private slots:
    void click_reports_key_and_id_of_its_row();
    void a_row_can_show_fewer_buttons();
    void badge_cells_keep_their_status();
    void fixed_width_button_shows_its_tooltip();
    void model_view_paints_and_reports_from_roles();
    void lists_fit_the_window_data();
    void lists_fit_the_window();
    void cut_name_shows_whole_as_tooltip();
};

namespace {
RegisterTable* filled(int rows) {
    auto* t = new RegisterTable({"Nummer", "Status", ""});
    t->set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
    t->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        t->set_text(r, 0, QStringLiteral("F-%1").arg(r));
        t->set_row_id(r, 100 + r);
        t->set_badge(r, 1, "openstaand", r == 1 ? 45 : 0);
    }
    return t;
}

// A plain model of a long list: nothing but data, answering the roles the delegate paints from.
class BankLines : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 1000; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return QStringList{"Omschrijving", "Status", ""}.value(section);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row();
        if (index.column() == 0 && role == Qt::DisplayRole) return QStringLiteral("Regel %1").arg(r);
        if (index.column() == 0 && role == RegisterDelegate::IdRole) return 5000 + r;
        if (index.column() == 1 && role == RegisterDelegate::BadgeRole)
            return r % 2 ? QStringLiteral("betaald") : QStringLiteral("openstaand");
        if (index.column() == 1 && role == RegisterDelegate::LateDaysRole && r % 2 == 0) return 40;
        // Linked lines can only be unlinked.
        if (index.column() == 2 && role == RegisterDelegate::ButtonsRole && r % 2) return QStringList{"wis"};
        return {};
    }
};
const QString LANGE_NAAM = QStringLiteral("Stichting Vrienden van het Openluchtmuseum Zuid-Holland");

// The window with long names in the lists, showing the page of `key` at the given size.
void toon_pagina(MainWindow& w, const QString& key, QSize size) {
    Db db = get_db();
    db.exec("UPDATE klanten SET naam = ?", {LANGE_NAAM});
    db.exec(
        "INSERT INTO kosten (datum, categorie, omschrijving, leverancier, bedrag, btw_tarief, betaalwijze, "
        "aftrekbaar) VALUES ('2024-04-04', 'Telefoon/Internet', ?, 'KPN', 1234.56, '21%', "
        "'automatisch incasso', 1)",
        {LANGE_NAAM});
    w.resize(size);
    w.show();
    w._nav(key);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
}
} // namespace

void TestRegisterTable::click_reports_key_and_id_of_its_row() {
    std::unique_ptr<RegisterTable> t(filled(5));
    QSignalSpy spy(t->delegate(), &RegisterDelegate::rowAction);
    QVERIFY(click_row_button(t.get(), 3, "wis"));
    QVERIFY(click_row_button(t.get(), 1, "bewerk"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].toString(), QString("wis"));
    QCOMPARE(spy[0][1].toInt(), 103);
    QCOMPARE(spy[1][0].toString(), QString("bewerk"));
    QCOMPARE(spy[1][1].toInt(), 101);
    QVERIFY(!click_row_button(t.get(), 2, "pdf"));
    // A click beside the buttons is no click on a button.
    const QRect wis = t->delegate()->button_rect(0, "wis");
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(wis.right() + 3, wis.center().y()));
    // Pressed on a button and let go elsewhere: no click either.
    const QRect bewerk = t->delegate()->button_rect(0, "bewerk");
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, bewerk.center());
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(2, 0)).center());
    // A row without an id reports nothing.
    t->set_text(4, 0, "zonder id");
    QVERIFY(click_row_button(t.get(), 4, "wis"));
    QCOMPARE(spy.count(), 2);
}

void TestRegisterTable::a_row_can_show_fewer_buttons() {
    std::unique_ptr<RegisterTable> t(filled(2));
    t->set_row_buttons(1, {"wis"});
    QCOMPARE(t->delegate()->buttons_of_row(0), (QStringList{"bewerk", "wis"}));
    QCOMPARE(t->delegate()->buttons_of_row(1), QStringList{"wis"});
    QVERIFY(!click_row_button(t.get(), 1, "bewerk"));
    QSignalSpy spy(t->delegate(), &RegisterDelegate::rowAction);
    QVERIFY(click_row_button(t.get(), 1, "wis")); // drawn where "Bewerk" stands in a full row
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toString(), QString("wis"));
}

void TestRegisterTable::badge_cells_keep_their_status() {
    std::unique_ptr<RegisterTable> t(filled(2));
    QCOMPARE(t->item(1, 1)->data(RegisterDelegate::BadgeRole).toString(), QString("openstaand"));
    QCOMPARE(t->item(1, 1)->data(RegisterDelegate::LateDaysRole).toInt(), 45);
    QVERIFY(!t->item(0, 1)->data(RegisterDelegate::LateDaysRole).isValid());
    t->resize(600, 200);
    QVERIFY(!t->grab().isNull()); // painting the delegate cells does not fail
}

void TestRegisterTable::fixed_width_button_shows_its_tooltip() {
    RegisterTable t({"Nummer", ""});
    t.set_buttons({RowButton::bewerk(),
                   {"bijlage", "📎", "#fef3c7", "#92400e", "#fcd34d", 32, true, "PDF bijlage openen"}},
                  160);
    t.delegate()->set_button_metrics(29, 4);
    t.setRowCount(1);
    t.set_text(0, 0, "INK-001");
    t.resize(500, 200);
    t.show();
    const QRect clip = t.delegate()->button_rect(0, "bijlage");
    QCOMPARE(clip.width(), 32);
    QCOMPARE(clip.height(), 29);
    QHelpEvent help(QEvent::ToolTip, clip.center(), t.viewport()->mapToGlobal(clip.center()));
    QApplication::sendEvent(t.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QString("PDF bijlage openen"));
}

// A list too long for a table of items: a card over a plain model, painted and clicked the same way.
void TestRegisterTable::model_view_paints_and_reports_from_roles() {
    BankLines model;
    QWidget page;
    RegisterCard card(&page, &model, {.stretch_column = 0});
    QVERIFY(!card.table());
    QTableView* view = card.view();
    QCOMPARE(view->model(), &model);
    QCOMPARE(view->columnWidth(2), 140);
    QCOMPARE(card.delegate()->buttons_of_row(0), (QStringList{"bewerk", "wis"}));
    QCOMPARE(card.delegate()->buttons_of_row(1), QStringList{"wis"});
    QCOMPARE(card.id_at(7), std::optional<int>(5007));

    QSignalSpy spy(&card, &RegisterCard::rowAction);
    page.resize(700, 400);
    page.show();
    QVERIFY(click_row_button(view, 2, "bewerk"));
    QVERIFY(!click_row_button(view, 3, "bewerk"));
    QVERIFY(click_row_button(view, 3, "wis"));
    QVERIFY(click_row_button(view, 998, "wis")); // far down: scrolled to, then clicked
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy[0][0].toString(), QString("bewerk"));
    QCOMPARE(spy[0][1].toInt(), 5002);
    QCOMPARE(spy[1][0].toString(), QString("wis"));
    QCOMPARE(spy[1][1].toInt(), 5003);
    QCOMPARE(spy[2][1].toInt(), 5998);

    // The badge column is fitted to the widest badge, its late marker included.
    card.fit_columns();
    QVERIFY(view->columnWidth(1) >= RegisterDelegate::badge_cell_width("openstaand", 40));
    QVERIFY(!page.grab().isNull());
}

void TestRegisterTable::lists_fit_the_window_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("size");
    QTest::newRow("verkoop, narrowest") << "verkoop" << QSize(960, 640);
    QTest::newRow("kosten, narrowest") << "kosten" << QSize(960, 640);
    QTest::newRow("verkoop, laptop") << "verkoop" << QSize(1366, 768);
    QTest::newRow("kosten, laptop") << "kosten" << QSize(1366, 768);
}

// No sideways scrolling at any window size. Where there is room the name or description column is the
// widest of the text columns and the other columns show their texts whole; in the narrowest window it
// is the column that gives way first (tests/app/test_page_fit.cpp holds what stays whole there).
void TestRegisterTable::lists_fit_the_window() {
    QFETCH(QString, key);
    QFETCH(QSize, size);
    TestEnv env;
    MainWindow w;
    toon_pagina(w, key, size);
    const QList<RegisterCard*> cards = w.pages.value(key)->findChildren<RegisterCard*>();
    QVERIFY(!cards.isEmpty());
    for (RegisterCard* card : cards) {
        QTableView* view = card->view();
        QVERIFY(view->model()->rowCount() > 0);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        QCOMPARE(view->horizontalHeader()->length(), view->viewport()->width());
        const int buttons = view->model()->columnCount() - 1;
        const int stretch = 2; // the name or the description
        QCOMPARE(view->horizontalHeader()->sectionResizeMode(stretch), QHeaderView::Stretch);
        for (int c = 0; c < buttons; ++c) {
            if (c == stretch || view->model()->index(0, c).data(RegisterDelegate::BadgeRole).isValid())
                continue;
            if (size.width() < 1366) continue;
            QVERIFY2(view->columnWidth(stretch) > view->columnWidth(c), qPrintable(QString::number(c)));
            for (int r = 0; r < view->model()->rowCount(); ++r)
                QVERIFY(view->columnWidth(c) >= view->sizeHintForIndex(view->model()->index(r, c)).width());
        }
    }
}

void TestRegisterTable::cut_name_shows_whole_as_tooltip() {
    TestEnv env;
    MainWindow w;
    toon_pagina(w, "verkoop", QSize(960, 640));
    auto* view = w.pages.value("verkoop")->findChild<RegisterCard*>()->view();
    QVERIFY(view->model()->rowCount() > 0);
    auto help_at = [view](int column) {
        const QPoint at = view->visualRect(view->model()->index(0, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
    };
    QVERIFY(view->columnWidth(2) < view->fontMetrics().horizontalAdvance(LANGE_NAAM));
    help_at(2);
    QTRY_COMPARE(QToolTip::text(), LANGE_NAAM);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // With room enough the date fits whole and needs no tooltip.
    w.resize(1366, 768);
    QCoreApplication::processEvents();
    QVERIFY(view->columnWidth(1) >= view->sizeHintForIndex(view->model()->index(0, 1)).width());
    help_at(1);
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TestRegisterTable)
#include "test_register_table.moc"

#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "support/table_clicks.h"

#include <QAbstractTableModel>
#include <QHelpEvent>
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

QTEST_MAIN(TestRegisterTable)
#include "test_register_table.moc"

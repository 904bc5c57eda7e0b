#include "core/ui/register_table.h"
#include "support/table_clicks.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

class TestRegisterTable : public QObject {
    Q_OBJECT
private slots:
    void click_reaches_the_right_row_and_button();
    void a_row_can_show_fewer_buttons();
    void badge_cells_keep_their_status();
    void fixed_width_button_shows_its_tooltip();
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
} // namespace

void TestRegisterTable::click_reaches_the_right_row_and_button() {
    std::unique_ptr<RegisterTable> t(filled(5));
    QSignalSpy spy(t.get(), &RegisterTable::rowButtonClicked);
    QVERIFY(click_row_button(t.get(), 3, "Wis"));
    QVERIFY(click_row_button(t.get(), 1, "Bewerk"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0][0].toInt(), 3);
    QCOMPARE(spy[0][1].toString(), QString("Wis"));
    QCOMPARE(spy[1][1].toString(), QString("Bewerk"));
    QCOMPARE(t->row_id(3).toInt(), 103);
    QVERIFY(!click_row_button(t.get(), 2, "PDF"));
    // A click beside the buttons is no click on a button.
    const QRect wis = t->button_rect(0, "Wis");
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(wis.right() + 3, wis.center().y()));
    QCOMPARE(spy.count(), 2);
}

void TestRegisterTable::a_row_can_show_fewer_buttons() {
    std::unique_ptr<RegisterTable> t(filled(2));
    t->set_row_buttons(1, {"Wis"});
    QCOMPARE(t->buttons_of_row(0), (QStringList{"Bewerk", "Wis"}));
    QCOMPARE(t->buttons_of_row(1), QStringList{"Wis"});
    QVERIFY(!click_row_button(t.get(), 1, "Bewerk"));
}

void TestRegisterTable::badge_cells_keep_their_status() {
    std::unique_ptr<RegisterTable> t(filled(2));
    QCOMPARE(t->item(1, 1)->data(RegisterTable::BadgeRole).toString(), QString("openstaand"));
    QCOMPARE(t->item(1, 1)->data(RegisterTable::LateDaysRole).toInt(), 45);
    QVERIFY(!t->item(0, 1)->data(RegisterTable::LateDaysRole).isValid());
    t->resize(600, 200);
    QVERIFY(!t->grab().isNull()); // painting the delegate cells does not fail
}

void TestRegisterTable::fixed_width_button_shows_its_tooltip() {
    RegisterTable t({"Nummer", ""});
    t.set_buttons(
        {RowButton::bewerk(), {"📎", "#fef3c7", "#92400e", "#fcd34d", 32, true, "PDF bijlage openen"}}, 160);
    t.set_button_metrics(29, 4);
    t.setRowCount(1);
    t.set_text(0, 0, "INK-001");
    t.resize(500, 200);
    t.show();
    const QRect clip = t.button_rect(0, "📎");
    QCOMPARE(clip.width(), 32);
    QCOMPARE(clip.height(), 29);
    QHelpEvent help(QEvent::ToolTip, clip.center(), t.viewport()->mapToGlobal(clip.center()));
    QApplication::sendEvent(t.viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QString("PDF bijlage openen"));
}

QTEST_MAIN(TestRegisterTable)
#include "test_register_table.moc"

// Mileage: the dialog's allowance and loading rules, the page's rows and total, and what a save or a
// delete tells the dashboard.
#include "core/db.h"
#include "core/ui/register_table.h"
#include "purchases/kilometers_store.h"
#include "purchases/ui/kilometer_dialog.h"
#include "purchases/ui/kilometer_page.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

namespace {
int rit(const QVariant& datum, double km, const QVariant& tarief, const QVariant& vergoeding,
        const QVariant& doel = "Bezorging") {
    return int(
        get_db().insert("INSERT INTO kilometers (datum, van, naar, km, tarief, doel, kenteken, vergoeding) "
                        "VALUES (?,?,?,?,?,?,?,?)",
                        {datum, "Utrecht", "Zwolle", km, tarief, doel, "AB-123-C", vergoeding}));
}

QSqlRecord rij(int id) {
    return *get_db().row("SELECT * FROM kilometers WHERE id = ?", {id});
}
} // namespace

class TestKilometers : public QObject {
    Q_OBJECT
private slots:
    void new_dialog_defaults();
    void allowance_stored_unrounded_data();
    void allowance_stored_unrounded();
    void load_reads_zero_rate_and_unknown_purpose_as_defaults();
    void edit_of_a_deleted_trip_keeps_the_input();
    void page_rows_order_and_total();
    void distance_shown_exactly_data();
    void distance_shown_exactly();
    void figures_announced_after_save_and_delete();
};

void TestKilometers::new_dialog_defaults() {
    TestEnv env;
    KilometerDialog d;
    QCOMPARE(d.windowTitle(), QString("Nieuwe rit"));
    QCOMPARE(d.datum->date(), QDate(2024, 6, 15));
    QCOMPARE(d.km->value(), 0.0);
    QCOMPARE(d.km->decimals(), 1);
    QCOMPARE(d.km->suffix(), QString(" km"));
    QCOMPARE(d.tarief->value(), 0.23);
    QCOMPARE(d.tarief->prefix(), QString("€ "));
    QCOMPARE(d.doel->count(), 6);
    QCOMPARE(d.doel->currentText(), QString("Zakelijk bezoek"));
    QCOMPARE(d.lbl_vergoeding->text(), QString("Vergoeding: € 0,00"));
    d.km->setValue(42.5);
    QCOMPARE(d.lbl_vergoeding->text(), QString("Vergoeding: € 9,78"));
}

void TestKilometers::allowance_stored_unrounded_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("tarief");
    QTest::addColumn<double>("vergoeding");
    QTest::addColumn<QString>("getoond");
    QTest::addColumn<QString>("tarief_getoond");
    QTest::newRow("100 km") << 100.0 << 0.23 << 100 * 0.23 << "€ 23,00"
                            << "€ 0.23";
    QTest::newRow("42.5 km") << 42.5 << 0.23 << 42.5 * 0.23 << "€ 9,78"
                             << "€ 0.23";
    QTest::newRow("nothing") << 0.0 << 0.19 << 0.0 << "€ 0,00"
                             << "€ 0.19";
}

void TestKilometers::allowance_stored_unrounded() {
    QFETCH(double, km);
    QFETCH(double, tarief);
    QFETCH(double, vergoeding);
    QFETCH(QString, getoond);
    QFETCH(QString, tarief_getoond);
    TestEnv env;
    KilometerDialog d;
    d.datum->setDate(QDate(2024, 3, 7));
    d.van->setText("  Utrecht ");
    d.km->setValue(km);
    d.tarief->setValue(tarief);
    d.doel->setCurrentText("Opleiding");
    d._save();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const int id = get_db().scalar("SELECT MAX(id) FROM kilometers").toInt();
    const QSqlRecord r = rij(id);
    QCOMPARE(r.value("vergoeding").toDouble(), vergoeding); // exactly, not rounded to cents
    QCOMPARE(r.value("datum").toString(), QString("2024-03-07"));
    QCOMPARE(r.value("van").toString(), QString("Utrecht"));
    QCOMPARE(r.value("doel").toString(), QString("Opleiding"));

    KilometerPage page;
    page.refresh();
    QCOMPARE(page.table->item(0, 7)->text(), getoond);
    QCOMPARE(page.table->item(0, 4)->text(), tarief_getoond);

    // A later change of rate elsewhere leaves the stored allowance as it was.
    get_db().exec("UPDATE kilometers SET tarief = 0.5 WHERE id = ?", {id});
    page.refresh();
    QCOMPARE(page.table->item(0, 7)->text(), getoond);
}

void TestKilometers::load_reads_zero_rate_and_unknown_purpose_as_defaults() {
    TestEnv env;
    const int id = rit("2024-02-02", 10, 0.0, 0.0, "Vakantie");
    const int leeg = rit("2 februari", 5, null_real(), null_real(), null_text());
    KilometerDialog d(nullptr, id);
    QCOMPARE(d.windowTitle(), QString("Rit bewerken"));
    QCOMPARE(d.tarief->value(), 0.23);
    QCOMPARE(d.doel->currentText(), QString("Zakelijk bezoek"));
    QCOMPARE(d.datum->date(), QDate(2024, 2, 2));
    d._save();
    QCOMPARE(rij(id).value("vergoeding").toDouble(), 10 * 0.23);
    QCOMPARE(rij(id).value("tarief").toDouble(), 0.23);

    KilometerDialog d2(nullptr, leeg);
    QCOMPARE(d2.datum->date(), QDate(2024, 6, 15)); // no ISO date: today
    QCOMPARE(d2.tarief->value(), 0.23);
}

void TestKilometers::edit_of_a_deleted_trip_keeps_the_input() {
    TestEnv env;
    const int id = rit("2024-02-02", 10, 0.23, 2.3);
    KilometerDialog d(nullptr, id);
    d.naar->setText("Groningen");
    get_db().exec("DELETE FROM kilometers WHERE id = ?", {id});
    d._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Rit niet gevonden"));
    QCOMPARE(d.result(), 0);
    QCOMPARE(d.naar->text(), QString("Groningen"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM kilometers").toInt(), 0);
}

void TestKilometers::page_rows_order_and_total() {
    TestEnv env;
    KilometerPage page;
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: 0 km — € 0,00"));
    page.refresh();
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: 0.0 km — € 0,00"));

    const int a = rit("2024-03-01", 12.5, 0.23, 12.5 * 0.23);
    const int b = rit("2024-03-01", 30, 0.23, null_real()); // same date: the newer id first
    const int c = rit("2024-05-01", 0, 0.23, 0.0);
    page.refresh();
    QCOMPARE(page.table->rowCount(), 3);
    QCOMPARE(page.table->row_id(0).toInt(), c);
    QCOMPARE(page.table->row_id(1).toInt(), b);
    QCOMPARE(page.table->row_id(2).toInt(), a);
    QCOMPARE(page.table->item(2, 0)->text(), QString("01-03-2024"));
    QCOMPARE(page.table->item(2, 3)->text(), QString("12.5"));
    QCOMPARE(page.table->item(1, 7)->text(), QString("€ 0,00")); // no allowance stored
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: 42.5 km — € 2,88"));
}

void TestKilometers::distance_shown_exactly_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("getoond");
    // 42.25 is exact in binary and a tie: to even. Qt's own formatting gives 42.3.
    QTest::newRow("tie to even") << 42.25 << "42.2";
    QTest::newRow("just above a tie") << 42.35 << "42.4";
    QTest::newRow("whole") << 30.0 << "30.0";
}

void TestKilometers::distance_shown_exactly() {
    QFETCH(double, km);
    QFETCH(QString, getoond);
    TestEnv env;
    rit("2024-03-01", km, 0.23, km * 0.23);
    KilometerPage page;
    page.refresh();
    QCOMPARE(page.table->item(0, 3)->text(), getoond);
    QCOMPARE(page.lbl_totaal->text().section(' ', 1, 1), getoond);
}

void TestKilometers::figures_announced_after_save_and_delete() {
    TestEnv env;
    const int id = rit("2024-02-02", 10, 0.23, 2.3);
    KilometerPage page;
    page.resize(1100, 500);
    page.show();
    page.refresh();
    QSignalSpy cijfers(&page, &Page::figuresChanged);

    on_dialog<KilometerDialog>(env.prompts(), [](KilometerDialog& d) {
        d.km->setValue(20);
        d._save();
    });
    QVERIFY(click_row_button(page.table, 0, "bewerk"));
    QCOMPARE(cijfers.count(), 1);
    QCOMPARE(page.table->item(0, 3)->text(), QString("20.0"));

    on_dialog<KilometerDialog>(env.prompts(), [](KilometerDialog& d) { d.reject(); });
    page._new();
    QCOMPARE(cijfers.count(), 1); // cancelled: nothing changed

    env.prompts().answer(false);
    QVERIFY(click_row_button(page.table, 0, "wis"));
    QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
    QCOMPARE(env.prompts().last().text, QString("Rit verwijderen?"));
    QCOMPARE(page.table->rowCount(), 1);
    QCOMPARE(cijfers.count(), 1); // not deleted: nothing announced
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 0, "wis"));
    QCOMPARE(page.table->rowCount(), 0);
    QVERIFY(!get_db().row("SELECT id FROM kilometers WHERE id = ?", {id}));
    QCOMPARE(cijfers.count(), 2); // a delete changes the figures as a save does
}

QTEST_MAIN(TestKilometers)
#include "test_kilometers.moc"

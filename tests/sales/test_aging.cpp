// Outstanding invoices: debtors and creditors, oldest first, days open coloured by age, totals.
#include "app/main_window.h"
#include "core/db.h"
#include "core/ui/register_table.h"
#include "sales/ui/aging_page.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QLabel>
#include <QTest>

namespace {
QStringList kolom(RegisterTable* t, int c) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, c)->text();
    return out;
}
} // namespace

class TestAging : public QObject {
    Q_OBJECT
private slots:
    void demo_database();
    void lists_only_open_oldest_first();
    void age_colours_data();
    void age_colours();
    void shown_through_main_window();
};

void TestAging::demo_database() {
    TestEnv env;
    AgingPage page;
    page.refresh();
    QCOMPARE(page.tbl_debiteuren->columnCount(), 6);
    QCOMPARE(page.tbl_debiteuren->rowCount(), 1);
    QCOMPARE(kolom(page.tbl_debiteuren, 0), QStringList{demo::F2024_002.nummer});
    QCOMPARE(page.tbl_debiteuren->item(0, 1)->text(), QString("01-02-2024"));
    QCOMPARE(page.tbl_debiteuren->item(0, 2)->text(), demo::KORENBLOEM.naam);
    QCOMPARE(page.tbl_debiteuren->item(0, 3)->text(), QString("€ 877,25"));
    QCOMPARE(page.tbl_debiteuren->item(0, 4)->text(), QString("135"));
    QCOMPARE(page.tbl_debiteuren->item(0, 5)->text(), QString("openstaand"));
    QCOMPARE(page.lbl_debiteuren_totaal->text(), QString("Totaal openstaand: € 877,25"));
    QCOMPARE(page.tbl_crediteuren->rowCount(), 0);
    QCOMPARE(page.lbl_crediteuren_totaal->text(), QString("Totaal te betalen: € 0,00"));
    QCOMPARE(page.tbl_crediteuren->horizontalHeaderItem(2)->text(), QString("Leverancier"));
}

void TestAging::lists_only_open_oldest_first() {
    TestEnv env;
    TestDocument zelfde("verkoop", demo::F2024_002.datum, {{1, 10.0}});
    zelfde.nummer = "F-ZELFDE"; // same date: after the older id
    insert_document(zelfde);
    TestDocument oud("verkoop", "2023-11-30", {{2, 50.0, "0%"}});
    oud.nummer = "F-OUD";
    insert_document(oud);
    insert_document({"verkoop", "2023-01-01", {{1, 10.0}}, "vervallen"});
    insert_document({"creditnota", "2023-01-01", {{1, 10.0}}, "openstaand"});
    TestDocument inkoop("inkoop", "2024-05-01", {{1, 100.0}});
    inkoop.nummer = "INK-OPEN";
    inkoop.leverancier = "Drukkerij Snel";
    inkoop.leverancier_id = 1; // the booking's own text is shown, not the register's name
    insert_document(inkoop);
    TestDocument los("inkoop", "2024-04-01", {{1, 10.0}});
    los.nummer = "INK-LOS";
    insert_document(los);

    AgingPage page;
    page.refresh();
    QCOMPARE(kolom(page.tbl_debiteuren, 0), (QStringList{"F-OUD", "F2024-002", "F-ZELFDE"}));
    QCOMPARE(page.lbl_debiteuren_totaal->text(), QString("Totaal openstaand: € 989,35"));
    QCOMPARE(kolom(page.tbl_crediteuren, 0), (QStringList{"INK-LOS", "INK-OPEN"}));
    QCOMPARE(kolom(page.tbl_crediteuren, 2), (QStringList{"–", "Drukkerij Snel"}));
    QCOMPARE(page.lbl_crediteuren_totaal->text(), QString("Totaal te betalen: € 133,10"));
}

void TestAging::age_colours_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("dagen");
    QTest::addColumn<QString>("kleur"); // empty: the table's own colour
    QTest::addColumn<bool>("vet");
    const QDate vandaag(2024, 6, 15);
    QTest::newRow("61 days") << vandaag.addDays(-61).toString(Qt::ISODate) << "61"
                             << "#dc2626" << true;
    QTest::newRow("60 days") << vandaag.addDays(-60).toString(Qt::ISODate) << "60"
                             << "#d97706" << false;
    QTest::newRow("31 days") << vandaag.addDays(-31).toString(Qt::ISODate) << "31"
                             << "#d97706" << false;
    QTest::newRow("30 days") << vandaag.addDays(-30).toString(Qt::ISODate) << "30"
                             << "" << false;
    QTest::newRow("future") << vandaag.addDays(4).toString(Qt::ISODate) << "-4"
                            << "" << false;
    QTest::newRow("not a date") << "15 juni"
                                << "0"
                                << "" << false;
}

void TestAging::age_colours() {
    QFETCH(QString, datum);
    QFETCH(QString, dagen);
    QFETCH(QString, kleur);
    QFETCH(bool, vet);
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    insert_document({"verkoop", datum, {{1, 1.0}}});
    AgingPage page;
    page.refresh();
    const QTableWidgetItem* cel = page.tbl_debiteuren->item(0, 4);
    QCOMPARE(cel->text(), dagen);
    QCOMPARE(cel->textAlignment(), int(Qt::AlignCenter));
    if (kleur.isEmpty())
        QCOMPARE(cel->data(Qt::ForegroundRole), QVariant());
    else
        QCOMPARE(cel->foreground().color(), QColor(kleur));
    QCOMPARE(cel->font().bold(), vet);
    if (vet) {
        QCOMPARE(cel->font().family(), QString("Segoe UI"));
        QCOMPARE(cel->font().pointSize(), 9);
    }
    QCOMPARE(page.tbl_debiteuren->item(0, 1)->text(),
             datum == "15 juni" ? datum : QDate::fromString(datum, Qt::ISODate).toString("dd-MM-yyyy"));
}

void TestAging::shown_through_main_window() {
    TestEnv env;
    MainWindow w;
    w._nav("aging");
    auto* page = qobject_cast<AgingPage*>(w.pages.value("aging"));
    QVERIFY(page);
    QCOMPARE(page->tbl_debiteuren->rowCount(), 1);
}

QTEST_MAIN(TestAging)
#include "test_aging.moc"

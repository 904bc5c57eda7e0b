#include "core/dates.h"

#include <QtTest>

class TestDates : public QObject {
    Q_OBJECT
private slots:
    void stored_dates_data();
    void stored_dates();
    void stored_form_of_a_day();
};

void TestDates::stored_dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: not a stored date
    QTest::addColumn<QString>("shown");
    QTest::newRow("stored form") << "2024-06-15" << QDate(2024, 6, 15) << "15-06-2024";
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29) << "29-02-2024";
    QTest::newRow("first day of the calendar") << "0001-01-01" << QDate(1, 1, 1) << "01-01-0001";
    QTest::newRow("no leap day") << "2023-02-29" << QDate() << "2023-02-29";
    QTest::newRow("month 13") << "2024-13-01" << QDate() << "2024-13-01";
    QTest::newRow("day 0") << "2024-06-00" << QDate() << "2024-06-00";
    QTest::newRow("year 0") << "0000-01-01" << QDate() << "0000-01-01";
    QTest::newRow("with a time") << "2024-06-15T10:00" << QDate() << "2024-06-15T10:00";
    QTest::newRow("with a time after a space") << "2024-05-01 10:00" << QDate() << "2024-05-01 10:00";
    QTest::newRow("slashes") << "2024/05/01" << QDate() << "2024/05/01";
    QTest::newRow("leading space") << " 2024-05-01" << QDate() << " 2024-05-01";
    QTest::newRow("trailing line break") << "2024-05-01\n" << QDate() << "2024-05-01\n";
    QTest::newRow("single digits") << "2024-5-1" << QDate() << "2024-5-1";
    QTest::newRow("shown form") << "15-06-2024" << QDate() << "15-06-2024";
    QTest::newRow("signed year") << "+024-06-15" << QDate() << "+024-06-15";
    QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٤-٠٦-١٥") << QDate()
                                  << QString::fromUtf8("٢٠٢٤-٠٦-١٥");
    QTest::newRow("empty") << "" << QDate() << "";
    QTest::newRow("null") << QString() << QDate() << QString();
}

void TestDates::stored_dates() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    QCOMPARE(parse_iso_datum(text), date);
    QCOMPARE(toon_datum(text), shown);
}

void TestDates::stored_form_of_a_day() {
    QCOMPARE(iso_datum(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    QCOMPARE(parse_iso_datum(iso_datum(QDate(1999, 12, 31))), QDate(1999, 12, 31));
}

QTEST_GUILESS_MAIN(TestDates)
#include "test_dates.moc"

#include "core/db.h"
#include "core/numbering.h"
#include "core/settings.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QtTest>

namespace {
// "nummer@datum@type" entries become invoices of an otherwise empty table.
void fill(Db& db, const QStringList& invoices) {
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
    for (const QString& entry : invoices) {
        const QStringList p = entry.split('@');
        TestDocument d(p[2], p[1]);
        d.nummer = p[0];
        insert_document(db, d);
    }
}
} // namespace

class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    void next_number_data();
    void next_number();
    void start_number_not_whole_fails();
    void numbers_at_the_end_of_their_range_data();
    void numbers_at_the_end_of_their_range();
};

void TestNumbering::next_number_data() {
    QTest::addColumn<QStringList>("invoices");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("startnr");
    QTest::addColumn<QString>("expected");
    // today: 2024-06-15
    QTest::newRow("first of year") << QStringList{"F2023-044@2023-12-30@verkoop"} << "verkoop"
                                   << ""
                                   << ""
                                   << "F2024-001";
    QTest::newRow("after highest") << QStringList{"F2024-001@2024-01-02@verkoop",
                                                  "F2024-009@2024-02-02@verkoop"}
                                   << "verkoop"
                                   << ""
                                   << ""
                                   << "F2024-010";
    QTest::newRow("start number") << QStringList{"F2024-003@2024-01-02@verkoop"} << "verkoop"
                                  << ""
                                  << "42"
                                  << "F2024-042";
    QTest::newRow("start below highest") << QStringList{"F2024-050@2024-01-02@verkoop"} << "verkoop"
                                         << ""
                                         << "42"
                                         << "F2024-051";
    QTest::newRow("four digits") << QStringList{"F2024-1233@2024-01-02@verkoop"} << "verkoop"
                                 << ""
                                 << ""
                                 << "F2024-1234";
    QTest::newRow("empty pattern") << QStringList{} << "verkoop"
                                   << ""
                                   << ""
                                   << "F2024-001";
    QTest::newRow("slash pattern counts on")
        << QStringList{"2024/001@2024-01-02@verkoop", "2024/002@2024-03-02@verkoop"} << "verkoop"
        << "{JAAR}/{NR}"
        << ""
        << "2024/003";
    QTest::newRow("nr in the middle") << QStringList{"INV/007/2024@2024-01-02@verkoop"} << "verkoop"
                                      << "INV/{NR}/{JAAR}"
                                      << ""
                                      << "INV/008/2024";
    QTest::newRow("last year's date, this year's number")
        << QStringList{"F2024-001@2023-12-31@verkoop"} << "verkoop"
        << ""
        << ""
        << "F2024-002";
    QTest::newRow("credit note") << QStringList{"CN-2024-003@2024-02-01@creditnota",
                                                "CN-2023-009@2023-02-01@creditnota"}
                                 << "creditnota"
                                 << ""
                                 << ""
                                 << "CN-2024-004";
    QTest::newRow("credit note new year") << QStringList{"CN-2023-009@2023-02-01@creditnota"} << "creditnota"
                                          << ""
                                          << ""
                                          << "CN-2024-001";
    QTest::newRow("purchase never restarts")
        << QStringList{"INK-011@2019-01-01@inkoop", "INK-002@2024-01-01@inkoop"} << "inkoop"
        << ""
        << ""
        << "INK-012";
    QTest::newRow("purchase first") << QStringList{} << "inkoop"
                                    << ""
                                    << ""
                                    << "INK-001";
    QTest::newRow("unreadable numbers skipped")
        << QStringList{"F2024-abc@2024-01-01@verkoop", "F2024- 004 @2024-01-01@verkoop"} << "verkoop"
        << ""
        << ""
        << "F2024-005";
}

void TestNumbering::next_number() {
    QFETCH(QStringList, invoices);
    QFETCH(QString, type);
    QFETCH(QString, format);
    QFETCH(QString, startnr);
    QFETCH(QString, expected);
    TestEnv env;
    Settings s = load_settings();
    if (!format.isEmpty()) s.set("factuur_format", format);
    s.set("factuur_startnr", startnr);
    save_settings(s);
    Db db = get_db();
    fill(db, invoices);
    QCOMPARE(genereer_factuurnummer(db, type), expected);
}

void TestNumbering::start_number_not_whole_fails() {
    TestEnv env;
    Settings s = load_settings();
    s.set("factuur_startnr", "12a");
    save_settings(s);
    Db db = get_db();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, genereer_factuurnummer(db, "verkoop"));
    QCOMPARE(genereer_factuurnummer(db, "inkoop"), demo::VOLGENDE_INKOOP);
}

void TestNumbering::numbers_at_the_end_of_their_range_data() {
    QTest::addColumn<QString>("bestaand");
    QTest::addColumn<QString>("startnr");
    QTest::newRow("highest number taken") << "F2024-9223372036854775807"
                                          << "";
    QTest::newRow("start at the end") << "F2024-9223372036854775807"
                                      << "9223372036854775807";
    QTest::newRow("beyond the range") << "F2024-99999999999999999999999"
                                      << "";
    QTest::newRow("start beyond the range") << ""
                                            << "99999999999999999999999";
    QTest::newRow("credit note at the end") << "CN-2024-9223372036854775807"
                                            << "";
}

void TestNumbering::numbers_at_the_end_of_their_range() {
    QFETCH(QString, bestaand);
    QFETCH(QString, startnr);
    TestEnv env;
    Settings s = load_settings();
    s.set("factuur_startnr", startnr);
    save_settings(s);
    Db db = get_db();
    const QString type = bestaand.startsWith("CN") ? "creditnota" : "verkoop";
    fill(db, bestaand.isEmpty() ? QStringList() : QStringList{bestaand + "@2024-01-02@" + type});
    // Either a number that is free and not negative, or a Dutch refusal; never a wrapped-around one.
    try {
        const QString nr = genereer_factuurnummer(db, type);
        QVERIFY2(!nr.contains("--") && !nr.contains("-9223372036854775808"), qPrintable(nr));
        QVERIFY(!db.row("SELECT 1 FROM facturen WHERE nummer = ?", {nr}));
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("nummer"), e.what());
    }
}

QTEST_GUILESS_MAIN(TestNumbering)
#include "test_numbering.moc"

// Odd data through the settings file, the invoice numbering and the euro notation: values of other
// JSON types, huge values and sequence numbers at the end of their range.
#include "core/db.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QFile>
#include <QtTest>
#include <limits>

namespace {} // namespace

class TestHostileCore : public QObject {
    Q_OBJECT
private slots:
    void settings_values_of_other_types_data();
    void settings_values_of_other_types();
    void huge_settings_values();
    void numbers_at_the_end_of_their_range_data();
    void numbers_at_the_end_of_their_range();
    void extreme_amounts_data();
    void extreme_amounts();
};

void TestHostileCore::settings_values_of_other_types_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << QByteArray("12") << "12";
    QTest::newRow("huge integer") << QByteArray("123456789012345678901234567890") << "1.2345678901234568e+29";
    QTest::newRow("negative") << QByteArray("-5") << "-5";
    // No text and no number: read as absent, never printed raw ("KvK: {"a":1}" on a PDF).
    QTest::newRow("boolean") << QByteArray("true") << "Mijn Bedrijf";
    QTest::newRow("null") << QByteArray("null") << "Mijn Bedrijf";
    QTest::newRow("list") << QByteArray("[1, \"a\"]") << "Mijn Bedrijf";
    QTest::newRow("object") << QByteArray("{\"a\": 1}") << "Mijn Bedrijf";
    QTest::newRow("escapes") << QByteArray("\"a\\u0000b\\n\\\"\"") << QString::fromUtf8("a\0b\n\"", 5);
}

void TestHostileCore::settings_values_of_other_types() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    TestEnv env;
    write_file(settings_file(), "{\"bedrijf_naam\": " + json + ", \"factuur_startnr\": " + json + "}");
    const Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam"), expected);
    QCOMPARE(s.value("app_naam"), QString("Velmora")); // the defaults stay beside it
    // Saved again, the value stays as it was read.
    save_settings(s);
    QCOMPARE(load_settings().value("bedrijf_naam"), expected);
    // A start number that is no whole number is refused in Dutch; a whole one counts.
    Db db = get_db();
    try {
        const QString nr = genereer_factuurnummer(db, "verkoop");
        QVERIFY(!nr.isEmpty());
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith("Startnummer"), e.what());
    }
}

void TestHostileCore::huge_settings_values() {
    TestEnv env;
    // Deeply nested and very long values load without bringing the program down.
    const int depth = 200000;
    write_file(settings_file(), "{\"bedrijf_naam\": \"" + QByteArray(20 * 1024 * 1024, 'x') +
                                    "\", \"logo_pad\": " + QByteArray(depth, '[') + QByteArray(depth, ']') +
                                    "}");
    const Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam").size(), 20 * 1024 * 1024);
    QCOMPARE(s.value("app_naam"), QString("Velmora"));
    QVERIFY(s.value("logo_pad").size() < 200); // nesting is cut at a depth the program can handle
    save_settings(s);
    QCOMPARE(load_settings().value("bedrijf_naam").size(), 20 * 1024 * 1024);
}

void TestHostileCore::numbers_at_the_end_of_their_range_data() {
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

void TestHostileCore::numbers_at_the_end_of_their_range() {
    QFETCH(QString, bestaand);
    QFETCH(QString, startnr);
    TestEnv env;
    Settings s = load_settings();
    s.set("factuur_startnr", startnr);
    save_settings(s);
    Db db = get_db();
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
    const QString type = bestaand.startsWith("CN") ? "creditnota" : "verkoop";
    if (!bestaand.isEmpty())
        db.exec("INSERT INTO facturen (nummer, datum, type) VALUES (?, '2024-01-02', ?)", {bestaand, type});
    // Either a number that is free and not negative, or a Dutch refusal; never a wrapped-around one.
    try {
        const QString nr = genereer_factuurnummer(db, type);
        QVERIFY2(!nr.contains("--") && !nr.contains("-9223372036854775808"), qPrintable(nr));
        QVERIFY(!db.row("SELECT 1 FROM facturen WHERE nummer = ?", {nr}));
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("nummer"), e.what());
    }
}

void TestHostileCore::extreme_amounts_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trillion") << 1e12 << QString::fromUtf8("€ 1.000.000.000.000,00");
    QTest::newRow("many decimals") << 0.125000000001 << QString::fromUtf8("€ 0,13");
    QTest::newRow("tie to even") << 0.125 << QString::fromUtf8("€ 0,12");
    QTest::newRow("largest") << std::numeric_limits<double>::max()
                             << QString::fromUtf8(
                                    "€ 179.769.313.486.231.570.814.527.423.731.704.356.798.070.567."
                                    "525.844.996.598.917.476.803.157.260.780.028.538.760.589.558."
                                    "632.766.878.171.540.458.953.514.382.464.234.321.326.889.464."
                                    "182.768.467.546.703.537.516.986.049.910.576.551.282.076.245."
                                    "490.090.389.328.944.075.868.508.455.133.942.304.583.236.903."
                                    "222.948.165.808.559.332.123.348.274.797.826.204.144.723.168."
                                    "738.177.180.919.299.881.250.404.026.184.124.858.368,00");
    QTest::newRow("smallest negative")
        << -std::numeric_limits<double>::denorm_min() << QString::fromUtf8("€ -0,00");
}

void TestHostileCore::extreme_amounts() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(fmt_eur(amount), expected);
    QCOMPARE(fmt_amount(amount), expected.mid(2));
}

QTEST_GUILESS_MAIN(TestHostileCore)
#include "test_hostile_core.moc"

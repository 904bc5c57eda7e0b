#include "core/document_totalen.h"
#include "core/money.h"
#include "core/status.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QtTest>
#include <limits>

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void fmt_eur_cases_data();
    void fmt_eur_cases();
    void fmt_decimaal_cases_data();
    void fmt_decimaal_cases();
    void totals_of_lines();
    void unknown_code_counts_as_21();
    void late_marker_data();
    void late_marker();
    void badge_colours();
};

void TestMoney::fmt_eur_cases_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("1200") << 1200.0 << QString::fromUtf8("€ 1.200,00");
    QTest::newRow("-1200") << -1200.0 << QString::fromUtf8("€ -1.200,00");
    QTest::newRow("milliard") << 1e9 << QString::fromUtf8("€ 1.000.000.000,00");
    QTest::newRow("zero") << 0.0 << QString::fromUtf8("€ 0,00");
    QTest::newRow("negative zero") << -0.0 << QString::fromUtf8("€ 0,00");
    QTest::newRow("0.125 ties to even") << 0.125 << QString::fromUtf8("€ 0,12");
    QTest::newRow("0.375 ties to even") << 0.375 << QString::fromUtf8("€ 0,38");
    QTest::newRow("2.675 below the half") << 2.675 << QString::fromUtf8("€ 2,67");
    QTest::newRow("-0.001 keeps sign") << -0.001 << QString::fromUtf8("€ -0,00");
    QTest::newRow("carry into thousands") << 999.995 << QString::fromUtf8("€ 1.000,00");
    QTest::newRow("hundreds") << 123.4 << QString::fromUtf8("€ 123,40");
    QTest::newRow("thousands") << 877.25 + 1000 << QString::fromUtf8("€ 1.877,25");
    QTest::newRow("trillion") << 1e12 << QString::fromUtf8("€ 1.000.000.000.000,00");
    QTest::newRow("many decimals") << 0.125000000001 << QString::fromUtf8("€ 0,13");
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

void TestMoney::fmt_eur_cases() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(fmt_eur(amount), text);
    QCOMPARE(fmt_amount(amount), text.mid(2));
}

void TestMoney::totals_of_lines() {
    const Totalen t = bereken_regels({{"Hosting", 3, 25.0, "21%"}, {"SEO", 1, 650.0, "21%"}});
    QCOMPARE(fmt_eur(t.netto), QString::fromUtf8("€ 725,00"));
    QCOMPARE(fmt_eur(t.btw), QString::fromUtf8("€ 152,25"));
    QCOMPARE(fmt_eur(t.bruto), QString::fromUtf8("€ 877,25"));
    QCOMPARE(bereken_regels({}), Totalen{});
    const Totalen mixed = bereken_regels({{"a", 2, 10.0, "9%"}, {"b", 1, 5.0, "0%"}});
    QCOMPARE(mixed.netto, 25.0);
    QCOMPARE(mixed.btw, 2 * 10.0 * 0.09);
}

void TestMoney::unknown_code_counts_as_21() {
    QCOMPARE(btw_rate("6%"), 0.21);
    QCOMPARE(btw_rate(""), 0.21);
    QCOMPARE(bereken_regels({{"oud", 1, 100.0, "6%"}}).btw, 100.0 * 0.21);
    QCOMPARE(btw_codes(), (QStringList{"21%", "9%", "0%"}));
}

void TestMoney::late_marker_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("days"); // 0: no marker
    // today is pinned at 2024-06-15
    QTest::newRow("today") << "2024-06-15"
                           << "openstaand" << 0;
    QTest::newRow("30 days") << "2024-05-16"
                             << "openstaand" << 0;
    QTest::newRow("31 days") << "2024-05-15"
                             << "openstaand" << 31;
    QTest::newRow("31 days vervallen") << "2024-05-15"
                                       << "vervallen" << 0;
    QTest::newRow("paid") << "2024-01-01"
                          << "betaald" << 0;
    QTest::newRow("future") << "2024-07-01"
                            << "openstaand" << 0;
    QTest::newRow("not a date") << "15-05-2024"
                                << "openstaand" << 0;
    // Only the stored form is a date: 2024-05-01 is 45 days old, these texts are no date at all.
    QTest::newRow("slashes") << "2024/05/01"
                             << "openstaand" << 0;
    QTest::newRow("with a time") << "2024-05-01 10:00"
                                 << "openstaand" << 0;
    QTest::newRow("leading space") << " 2024-05-01"
                                   << "openstaand" << 0;
    QTest::newRow("45 days") << "2024-05-01"
                             << "openstaand" << 45;
}

void TestMoney::late_marker() {
    QFETCH(QString, datum);
    QFETCH(QString, status);
    QFETCH(int, days);
    TestEnv env(false);
    QCOMPARE(te_laat_dagen(datum, status), days);
    if (days) QCOMPARE(te_laat_text(days), QString::fromUtf8("⚠ %1d").arg(days));
    QCOMPARE(dagen_open("2024-07-01"), -16);
    QCOMPARE(dagen_open(""), 0);
}

void TestMoney::badge_colours() {
    QCOMPARE(badge_colors("betaald").text, QString("#4ade80"));
    QCOMPARE(badge_colors("openstaand").text, QString("#fbbf24"));
    QCOMPARE(badge_colors("vervallen").text, QString("#f87171"));
    QCOMPARE(badge_colors("verlopen").text, QString("#8a90a8"));
    QCOMPARE(badge_colors("iets anders").background, QString("rgba(138,144,168,0.12)"));
}

void TestMoney::fmt_decimaal_cases_data() {
    QTest::addColumn<double>("waarde");
    QTest::addColumn<int>("decimalen");
    QTest::addColumn<QString>("tekst");
    // 3.125 and 0.125 are exact binary halves: ties go to the even neighbour.
    QTest::newRow("3.125 to even") << 3.125 << 2 << "3.12";
    QTest::newRow("0.375 to even") << 0.375 << 2 << "0.38";
    QTest::newRow("2.675 is below the half in binary") << 2.675 << 2 << "2.67";
    QTest::newRow("hours") << 1.5 << 2 << "1.50";
    QTest::newRow("km") << 12.5 << 1 << "12.5";
    QTest::newRow("stock level 2.5") << 2.5 << 0 << "2";
    QTest::newRow("stock level 3.5") << 3.5 << 0 << "4";
    QTest::newRow("negative") << -12.25 << 2 << "-12.25";
    QTest::newRow("rounds to zero: no sign") << -0.001 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
    QTest::newRow("large") << 1234567.891 << 2 << "1234567.89";
}

void TestMoney::fmt_decimaal_cases() {
    QFETCH(double, waarde);
    QFETCH(int, decimalen);
    QTEST(fmt_decimaal(waarde, decimalen), "tekst");
}

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"

#include "core/money.h"
#include "core/status.h"
#include "support/test_env.h"

#include <QtTest>

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void fmt_eur_cases_data();
    void fmt_eur_cases();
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
    QTest::newRow("0.125 ties to even") << 0.125 << QString::fromUtf8("€ 0,12");
    QTest::newRow("0.375 ties to even") << 0.375 << QString::fromUtf8("€ 0,38");
    QTest::newRow("2.675 below the half") << 2.675 << QString::fromUtf8("€ 2,67");
    QTest::newRow("-0.001 keeps sign") << -0.001 << QString::fromUtf8("€ -0,00");
    QTest::newRow("carry into thousands") << 999.995 << QString::fromUtf8("€ 1.000,00");
    QTest::newRow("hundreds") << 123.4 << QString::fromUtf8("€ 123,40");
    QTest::newRow("thousands") << 877.25 + 1000 << QString::fromUtf8("€ 1.877,25");
}

void TestMoney::fmt_eur_cases() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(fmt_eur(amount), text);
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

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"

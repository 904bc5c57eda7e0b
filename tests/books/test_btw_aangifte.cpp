// The VAT return figures: periods, boxes per rate, credit notes, input VAT from purchases and expenses.
#include "books/btw_aangifte.h"
#include "core/db.h"
#include "support/test_env.h"

#include <QtTest>

namespace {
struct Lijn {
    double aantal;
    double prijs;
    QVariant tarief;
};

void leeg() {
    Db db = get_db();
    db.exec("DELETE FROM factuur_regels");
    db.exec("DELETE FROM facturen");
    db.exec("DELETE FROM kosten");
}

void document(const QString& type, const QString& datum, const QList<Lijn>& lijnen,
              const QString& status = "openstaand") {
    static int n = 0;
    Db db = get_db();
    const qint64 id = db.insert("INSERT INTO facturen (nummer, datum, type, status) VALUES (?,?,?,?)",
                                {QString("T-%1").arg(++n), datum, type, status});
    for (const Lijn& l : lijnen)
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES "
                "(?,?,?,?,?)",
                {id, "regel", l.aantal, l.prijs, l.tarief});
}

void kosten(const QString& datum, double bedrag, const QVariant& tarief) {
    Db db = get_db();
    db.exec("INSERT INTO kosten (datum, categorie, bedrag, btw_tarief) VALUES (?,?,?,?)",
            {datum, "Overig", bedrag, tarief});
}

QVariant null_text() {
    return QVariant(QMetaType(QMetaType::QString));
}
} // namespace

class TestBtwAangifte : public QObject {
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void period_list();
    void empty_period_is_all_zero();
    void quarter_bounds_are_inclusive();
    void sales_boxes_and_unknown_rates();
    void credit_notes_subtract();
    void expenses_as_input_vat_data();
    void expenses_as_input_vat();
    void purchases_and_balance();
};

void TestBtwAangifte::periods_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<int>("kwartaal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("van");
    QTest::addColumn<QString>("tot");
    QTest::newRow("Q1") << 2024 << 1 << "Q1 2024"
                        << "2024-01-01"
                        << "2024-03-31";
    QTest::newRow("Q2") << 2024 << 2 << "Q2 2024"
                        << "2024-04-01"
                        << "2024-06-30";
    QTest::newRow("Q3") << 2025 << 3 << "Q3 2025"
                        << "2025-07-01"
                        << "2025-09-30";
    QTest::newRow("Q4") << 2025 << 4 << "Q4 2025"
                        << "2025-10-01"
                        << "2025-12-31";
    QTest::newRow("year") << 2026 << 0 << "Heel jaar 2026"
                          << "2026-01-01"
                          << "2026-12-31";
}

void TestBtwAangifte::periods() {
    QFETCH(int, jaar);
    QFETCH(int, kwartaal);
    const BtwPeriode p = btw_periode(jaar, kwartaal);
    QTEST(p.label, "label");
    QTEST(p.van, "van");
    QTEST(p.tot, "tot");
}

void TestBtwAangifte::period_list() {
    const QList<BtwPeriode> list = btw_periodes(2026);
    QCOMPARE(list.size(), 17);
    QCOMPARE(list.first().label, QString("Q1 2026"));
    QCOMPARE(list.at(3).label, QString("Q4 2026"));
    QCOMPARE(list.at(4).label, QString("Q1 2025"));
    QCOMPARE(list.at(15).label, QString("Q4 2023"));
    QCOMPARE(list.last().label, QString("Heel jaar 2026"));
    QCOMPARE(list.last().kwartaal, 0);
}

void TestBtwAangifte::empty_period_is_all_zero() {
    TestEnv env;
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2030, 2));
    QCOMPARE(a.periode, QString("Q2 2030"));
    QCOMPARE(a.omzet.size(), 3);
    for (const auto& [t, b] : a.omzet)
        QCOMPARE(b, std::make_pair(0.0, 0.0));
    QCOMPARE(a.vb_g, 0.0);
    QCOMPARE(a.vb_b, 0.0);
    QCOMPARE(a.te_betalen, 0.0);
}

void TestBtwAangifte::quarter_bounds_are_inclusive() {
    TestEnv env;
    leeg();
    document("verkoop", "2023-12-31", {{1, 1000, "21%"}});
    document("verkoop", "2024-01-01", {{1, 100, "21%"}});
    document("verkoop", "2024-03-31", {{1, 200, "21%"}}, "betaald");
    document("verkoop", "2024-04-01", {{1, 400, "21%"}});
    document("inkoop", "2024-03-31", {{1, 10, "21%"}});
    document("inkoop", "2024-04-01", {{1, 20, "21%"}});
    kosten("2024-03-31", 12.1, "21%");
    kosten("2024-04-01", 24.2, "21%");

    const BtwAangifte q1 = bereken_btw_aangifte(btw_periode(2024, 1));
    QCOMPARE(q1.omzet_van("21%").first, 300.0); // unpaid and paid alike
    QCOMPARE(q1.omzet_van("21%").second, 63.0);
    QCOMPARE(q1.inkoop_g, 10.0);
    QVERIFY(qAbs(q1.kosten_g - 10.0) < 1e-9);

    const BtwAangifte q2 = bereken_btw_aangifte(btw_periode(2024, 2));
    QCOMPARE(q2.omzet_van("21%").first, 400.0);
    QCOMPARE(q2.inkoop_g, 20.0);

    const BtwAangifte jaar = bereken_btw_aangifte(btw_periode(2024, 0));
    QCOMPARE(jaar.omzet_van("21%").first, 700.0); // not the document of 2023
}

void TestBtwAangifte::sales_boxes_and_unknown_rates() {
    TestEnv env;
    leeg();
    document(
        "verkoop", "2024-05-10",
        {{2, 50, "21%"}, {1, 200, "9%"}, {3, 10, "0%"}, {1, 1000, "6%"}, {1, 40, ""}, {1, 60, null_text()}});
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2));
    // Empty or null rates count as 21%; the 6% line is in no box.
    QCOMPARE(a.omzet_van("21%").first, 200.0);
    QCOMPARE(a.omzet_van("21%").second, 42.0);
    QCOMPARE(a.omzet_van("9%").first, 200.0);
    QCOMPARE(a.omzet_van("9%").second, 18.0);
    QCOMPARE(a.omzet_van("0%").first, 30.0);
    QCOMPARE(a.omzet_van("0%").second, 0.0);
    QCOMPARE(a.btw_verk, 60.0);
    QCOMPARE(a.te_betalen, 60.0);
}

void TestBtwAangifte::credit_notes_subtract() {
    TestEnv env;
    leeg();
    document("verkoop", "2024-02-01", {{1, 500, "9%"}});
    document("creditnota", "2024-02-15", {{2, 100, "9%"}});
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 1));
    QCOMPARE(a.omzet_van("9%").first, 300.0);
    QVERIFY(qAbs(a.omzet_van("9%").second - 27.0) < 1e-9);

    // A credit note larger than the sales makes the box negative.
    document("creditnota", "2024-03-01", {{1, 1000, "21%"}});
    const BtwAangifte b = bereken_btw_aangifte(btw_periode(2024, 1));
    QCOMPARE(b.omzet_van("21%").first, -1000.0);
    QCOMPARE(b.omzet_van("21%").second, -210.0);
    QVERIFY(b.te_betalen < 0);
}

void TestBtwAangifte::expenses_as_input_vat_data() {
    QTest::addColumn<double>("bedrag");
    QTest::addColumn<QVariant>("tarief");
    QTest::addColumn<double>("basis");
    QTest::addColumn<double>("btw");
    QTest::newRow("21%") << 121.0 << QVariant("21%") << 100.0 << 21.0;
    QTest::newRow("9%") << 109.0 << QVariant("9%") << 100.0 << 9.0;
    QTest::newRow("0%") << 121.0 << QVariant("0%") << 121.0 << 0.0;
    QTest::newRow("null counts as 21%") << 121.0 << null_text() << 100.0 << 21.0;
    QTest::newRow("unknown counts as 21%") << 121.0 << QVariant("6%") << 100.0 << 21.0;
}

void TestBtwAangifte::expenses_as_input_vat() {
    QFETCH(double, bedrag);
    QFETCH(QVariant, tarief);
    QFETCH(double, basis);
    QFETCH(double, btw);
    TestEnv env;
    leeg();
    kosten("2024-08-20", bedrag, tarief);
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 3));
    QVERIFY2(qAbs(a.kosten_g - basis) < 1e-9, qPrintable(QString::number(a.kosten_g, 'g', 17)));
    QVERIFY(qAbs(a.kosten_b - btw) < 1e-9);
    QCOMPARE(a.vb_g, a.kosten_g);
    QCOMPARE(a.vb_b, a.kosten_b);
    QCOMPARE(a.te_betalen, 0.0 - a.kosten_b);
}

void TestBtwAangifte::purchases_and_balance() {
    TestEnv env;
    leeg();
    document("verkoop", "2024-11-01", {{1, 1000, "21%"}});
    // An unknown rate on a purchase line counts at 21%, unlike on a sales line.
    document("inkoop", "2024-11-02", {{1, 100, "21%"}, {1, 100, "6%"}, {2, 50, "9%"}, {1, 30, "0%"}});
    kosten("2024-12-01", 121, "21%");
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 4));
    QCOMPARE(a.inkoop_g, 330.0);
    QVERIFY(qAbs(a.inkoop_b - 51.0) < 1e-9);
    QVERIFY(qAbs(a.vb_g - 430.0) < 1e-9);
    QVERIFY(qAbs(a.vb_b - 72.0) < 1e-9);
    QCOMPARE(a.btw_verk, 210.0);
    QVERIFY(qAbs(a.te_betalen - 138.0) < 1e-9);
}

QTEST_MAIN(TestBtwAangifte)
#include "test_btw_aangifte.moc"

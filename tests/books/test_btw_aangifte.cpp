// The VAT return figures: periods, boxes per rate, credit notes, input VAT from purchases and expenses;
// odd stored data (nulls, text where numbers belong, other date notations, huge amounts) and the
// workbook of such a return, with awkward names and targets that cannot be written.
#include "books/btw_aangifte.h"
#include "books/btw_export.h"
#include "core/db.h"
#include "core/money.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/xlsx_reader.h"

#include <QtTest>

namespace {
void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten"});
}

void kosten(const QString& datum, const QVariant& bedrag, const QVariant& tarief) {
    insert_expense({.datum = datum, .bedrag = bedrag, .btw_tarief = tarief.isValid() ? tarief : null_text()});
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
    void documents_count_in_cents_per_rate();
    void expenses_as_input_vat_data();
    void expenses_as_input_vat();
    void purchases_and_balance();
    void null_columns_count_as_zero();
    void odd_dates_are_in_no_period();
    void huge_amounts_in_return_and_workbook();
    void awkward_names_in_workbook_data();
    void awkward_names_in_workbook();
    void unwritable_workbook_data();
    void unwritable_workbook();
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
    insert_document({"verkoop", "2023-12-31", {{1, 1000, "21%"}}});
    insert_document({"verkoop", "2024-01-01", {{1, 100, "21%"}}});
    insert_document({"verkoop", "2024-03-31", {{1, 200, "21%"}}, "betaald"});
    insert_document({"verkoop", "2024-04-01", {{1, 400, "21%"}}});
    insert_document({"inkoop", "2024-03-31", {{1, 10, "21%"}}});
    insert_document({"inkoop", "2024-04-01", {{1, 20, "21%"}}});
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
    insert_document({"verkoop",
                     "2024-05-10",
                     {{2, 50, "21%"},
                      {1, 200, "9%"},
                      {3, 10, "0%"},
                      {1, 1000, "6%"},
                      {1, 40, ""},
                      {1, 60, null_text()}}});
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
    insert_document({"verkoop", "2024-02-01", {{1, 500, "9%"}}});
    insert_document({"creditnota", "2024-02-15", {{2, 100, "9%"}}});
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 1));
    QCOMPARE(a.omzet_van("9%").first, 300.0);
    QVERIFY(qAbs(a.omzet_van("9%").second - 27.0) < 1e-9);

    // A credit note larger than the sales makes the box negative.
    insert_document({"creditnota", "2024-03-01", {{1, 1000, "21%"}}});
    const BtwAangifte b = bereken_btw_aangifte(btw_periode(2024, 1));
    QCOMPARE(b.omzet_van("21%").first, -1000.0);
    QCOMPARE(b.omzet_van("21%").second, -210.0);
    QVERIFY(b.te_betalen < 0);
}

// Each document's rate is rounded as its totals are, so the boxes add up as shown: 409,60 + 1,12 is
// 410,72 (the unrounded lines gave 409,6008 + 1,125 and so 410,73). The drill-down lists each
// document once per rate and sums to its box exactly.
void TestBtwAangifte::documents_count_in_cents_per_rate() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-04-02", {{1, 1950.48, "21%"}, {1, 12.5, "9%"}}});
    insert_document({"verkoop", "2024-04-03", {{0.5, 0.03, "21%"}, {0.5, 0.03, "21%"}}});
    insert_document({"creditnota", "2024-04-04", {{1, 25.5, "21%"}}});
    insert_document(
        {"inkoop", "2024-04-05", {{0.75, 245.93, "21%"}, {0.25, 30.35, "6%"}, {3.5, 193.62, "9%"}}});
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2), true);
    // 21%: 1950,48 + 0,03 − 25,50 with 409,60 + 0,01 − 5,35.
    QCOMPARE(fmt_eur(a.omzet_van("21%").first), QString("€ 1.925,01"));
    QCOMPARE(fmt_eur(a.omzet_van("21%").second), QString("€ 404,26"));
    QCOMPARE(fmt_eur(a.omzet_van("9%").second), QString("€ 1,12"));
    QCOMPARE(fmt_eur(a.btw_verk), QString("€ 405,38"));
    // The purchase: 192,03 at 21% (the 6% line joins it) and 677,67 at 9%.
    QCOMPARE(fmt_eur(a.inkoop_g), QString("€ 869,70"));
    QCOMPARE(fmt_eur(a.inkoop_b), QString("€ 101,32"));

    const QList<Bijdrage> b21 = a.bijdragen.value("1a");
    QCOMPARE(b21.size(), 3);
    QCOMPARE(fmt_eur(b21[0].btw), QString("€ 409,60"));
    QCOMPARE(fmt_eur(b21[2].grondslag), QString("€ -25,50"));
    QCOMPARE(fmt_eur(b21[2].btw), QString("€ -5,35"));
    QCOMPARE(bijdragen_totaal(b21).grondslag, a.omzet_van("21%").first);
    QCOMPARE(bijdragen_totaal(b21).btw, a.omzet_van("21%").second);
    QCOMPARE(bijdragen_totaal(a.bijdragen.value("1b")).btw, a.omzet_van("9%").second);
    QCOMPARE(a.bijdragen.value("5b_inkoop").size(), 1);
    QCOMPARE(bijdragen_totaal(a.bijdragen.value("5b_inkoop")).btw, 0.0 - a.inkoop_b);

    // The first invoice alone: the case as the page showed it.
    clear_tables({"factuur_regels", "facturen"});
    insert_document({"verkoop", "2024-04-02", {{1, 1950.48, "21%"}, {1, 12.5, "9%"}}});
    const BtwAangifte een = bereken_btw_aangifte(btw_periode(2024, 2));
    QCOMPARE(fmt_eur(een.omzet_van("21%").second), QString("€ 409,60"));
    QCOMPARE(fmt_eur(een.omzet_van("9%").second), QString("€ 1,12"));
    QCOMPARE(fmt_eur(een.btw_verk), QString("€ 410,72"));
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
    insert_document({"verkoop", "2024-11-01", {{1, 1000, "21%"}}});
    // An unknown rate on a purchase line counts at 21%, unlike on a sales line.
    insert_document(
        {"inkoop", "2024-11-02", {{1, 100, "21%"}, {1, 100, "6%"}, {2, 50, "9%"}, {1, 30, "0%"}}});
    kosten("2024-12-01", 121, "21%");
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 4));
    QCOMPARE(a.inkoop_g, 330.0);
    QVERIFY(qAbs(a.inkoop_b - 51.0) < 1e-9);
    QVERIFY(qAbs(a.vb_g - 430.0) < 1e-9);
    QVERIFY(qAbs(a.vb_b - 72.0) < 1e-9);
    QCOMPARE(a.btw_verk, 210.0);
    QVERIFY(qAbs(a.te_betalen - 138.0) < 1e-9);
}

void TestBtwAangifte::null_columns_count_as_zero() {
    TestEnv env;
    leeg();
    // No quantity or price counts as 0, no rate as 21%, a text quantity as 0; a null status is no matter.
    insert_null_column_documents();
    BtwAangifte a;
    try {
        a = bereken_btw_aangifte(btw_periode(2024, 2));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QCOMPARE(a.omzet_van("21%"), std::make_pair(100.0, 21.0));
    QCOMPARE(a.omzet_van("9%"), std::make_pair(10.0, 0.9));
    QCOMPARE(a.inkoop_g, 50.0);
    QCOMPARE(a.inkoop_b, 10.5);
}

void TestBtwAangifte::odd_dates_are_in_no_period() {
    TestEnv env;
    leeg();
    for (const char* datum : {"15-05-2024", "2024/05/15", "gisteren", "", "2024-5-15"})
        insert_document({"verkoop", datum, {{1.0, 100.0, "21%"}}});
    kosten("mei", 10, "21%");
    try {
        QCOMPARE(bereken_btw_aangifte(btw_periode(2024, 0)).te_betalen, 0.0);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestBtwAangifte::huge_amounts_in_return_and_workbook() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-05-01", {{1.0, 1e12, "21%"}, {3.0, 0.1234567891234, "9%"}}});
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2));
    QCOMPARE(a.omzet_van("21%").second, 1e12 * 0.21);
    const QString path = env.path("btw.xlsx");
    const auto r = export_btw_xlsx(a, "Bedrijf", path);
    QVERIFY2(r.first, qPrintable(r.second));
    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.number("C5"), 1e12);
    QCOMPARE(x.number("D5"), 2.1e11);
    QCOMPARE(x.number("C6"), 0.37);
    QCOMPARE(x.number("D22"), 210000000000.03); // 5g
}

void TestBtwAangifte::awkward_names_in_workbook_data() {
    awkward_text_rows();
}

void TestBtwAangifte::awkward_names_in_workbook() {
    QFETCH(QString, naam);
    TestEnv env;
    const QString path = env.path("btw.xlsx");
    QVERIFY(export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), naam, path).first);
    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.text("A2"), naam.left(32767)); // a cell holds at most 32767 characters
}

void TestBtwAangifte::unwritable_workbook_data() {
    unwritable_target_rows();
}

void TestBtwAangifte::unwritable_workbook() {
    QFETCH(QString, kind);
    TestEnv env;
    const QString path = unwritable_target(env.work_dir(), kind, "btw.xlsx");
    const auto b = export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), "B", path);
    QVERIFY(!b.first);
    QVERIFY2(b.second.startsWith("Het Excel-bestand kan niet worden"), qPrintable(b.second));
    if (kind == "dir")
        QCOMPARE(read_file(path + "/binnen.txt"), QByteArray("oud"));
    else if (kind == "oldfile") {
        QCOMPARE(read_file(path), QByteArray("oud")); // the old workbook survives
        QVERIFY(QDir(path + ".part").removeRecursively());
        QVERIFY(export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), "B", path).first);
        QVERIFY(read_file(path).startsWith("PK")); // replaced by the new workbook
        QVERIFY(!QFile::exists(path + ".part"));
    } else
        QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

QTEST_MAIN(TestBtwAangifte)
#include "test_btw_aangifte.moc"

#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "support/test_env.h"

#include <QtTest>

class TestFactuurTotalenStore : public QObject {
    Q_OBJECT
private slots:
    void totals_of_many_invoices_match_one_by_one();
    void totals_of_a_selection_data();
    void totals_of_a_selection();
    void lines_are_summed_in_id_order();
};

void TestFactuurTotalenStore::totals_of_many_invoices_match_one_by_one() {
    TestEnv env;
    Db db = get_db();
    const QHash<int, Totalen> all = get_factuur_totalen(db);
    QCOMPARE(all.size(), 5);
    for (int id = 1; id <= 5; ++id)
        QCOMPARE(all.value(id), get_factuur_totalen(id));
    QCOMPARE(fmt_eur(all.value(2).bruto), QString::fromUtf8("€ 877,25"));
    const QHash<int, Totalen> some = get_factuur_totalen(db, {1, 3});
    QCOMPARE(some.keys().size(), 2);
    QCOMPARE(get_factuur_totalen(999), Totalen{});
}

void TestFactuurTotalenStore::totals_of_a_selection_data() {
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("van");
    QTest::addColumn<QString>("tot");
    QTest::addColumn<QList<int>>("ids");
    // demo invoices: 1..3 sales (2024-01-15, 02-01, 03-10), 4 and 5 purchases (01-10, 02-05)
    QTest::newRow("everything") << QStringList{} << QString() << QString() << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("sales") << QStringList{"verkoop"} << QString() << QString() << QList<int>{1, 2, 3};
    QTest::newRow("period, bounds inclusive") << QStringList{} << "2024-01-15"
                                              << "2024-02-05" << QList<int>{1, 2, 5};
    QTest::newRow("two types up to a day")
        << QStringList{"verkoop", "inkoop"} << QString() << "2024-01-31" << QList<int>{1, 4};
    QTest::newRow("no match") << QStringList{"creditnota"} << QString() << QString() << QList<int>{};
}

void TestFactuurTotalenStore::totals_of_a_selection() {
    QFETCH(QStringList, types);
    QFETCH(QString, van);
    QFETCH(QString, tot);
    QFETCH(QList<int>, ids);
    TestEnv env;
    Db db = get_db();
    const QHash<int, Totalen> got = get_factuur_totalen_selectie(db, types, van, tot);
    QList<int> keys = got.keys();
    std::sort(keys.begin(), keys.end());
    QCOMPARE(keys, ids);
    for (int id : ids)
        QCOMPARE(got.value(id), get_factuur_totalen(id));
}

// 0.282 + 0.3 + 0.093 is 0.67499999999999993 and 0.093 + 0.3 + 0.282 is 0.67500000000000004: the order
// of the sum decides the cent. Each invoice's lines must be added in id order however the invoices are
// found. Lines of the three invoices interleave, and the later invoice is dated first.
void TestFactuurTotalenStore::lines_are_summed_in_id_order() {
    TestEnv env;
    Db db = get_db();
    const auto invoice = [&db](const char* nummer, const char* datum, const char* type) {
        return int(
            db.insert("INSERT INTO facturen (nummer, datum, type) VALUES (?, ?, ?)", {nummer, datum, type}));
    };
    const int a = invoice("T-1", "2024-03-01", "verkoop");
    const int b = invoice("T-2", "2024-02-01", "verkoop");
    const int c = invoice("T-3", "2024-02-15", "inkoop");
    QList<Regel> regels_a, regels_b, regels_c;
    const auto line = [&db](int id, QList<Regel>& into, double prijs, const char* tarief) {
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
                "VALUES (?, 'x', 1, ?, ?)",
                {id, prijs, tarief});
        into.append({QStringLiteral("x"), 1, prijs, QString::fromLatin1(tarief)});
    };
    line(a, regels_a, 0.282, "21%");
    line(b, regels_b, 0.093, "21%");
    line(c, regels_c, 0.3, "21%");
    line(a, regels_a, 0.2, "9%");
    line(b, regels_b, 0.3, "21%");
    line(c, regels_c, 0.2, "6%");
    line(a, regels_a, 0.3, "21%");
    line(b, regels_b, 0.2, "9%");
    line(c, regels_c, 0.1, "0%");
    line(a, regels_a, 0.093, "21%");
    line(b, regels_b, 0.282, "21%");
    QVERIFY(bereken_regels(regels_a).netto != bereken_regels(regels_b).netto); // the order shows

    const QHash<int, Totalen> jaar = get_factuur_totalen_selectie(db, {}, "2024-01-01", "2024-12-31");
    const QHash<int, Totalen> soorten =
        get_factuur_totalen_selectie(db, {"verkoop", "inkoop"}, QString(), "2024-12-31");
    const QHash<int, Totalen> soorten_jaar =
        get_factuur_totalen_selectie(db, {"verkoop", "inkoop"}, "2024-01-01", "2024-12-31");
    const QHash<int, Totalen> alles = get_factuur_totalen(db);
    for (const auto& [id, regels] :
         {std::pair{a, regels_a}, std::pair{b, regels_b}, std::pair{c, regels_c}}) {
        const Totalen expected = bereken_regels(regels);
        QCOMPARE(jaar.value(id), expected);
        QCOMPARE(soorten.value(id), expected);
        QCOMPARE(soorten_jaar.value(id), expected);
        QCOMPARE(alles.value(id), expected);
        QCOMPARE(get_factuur_totalen(id), expected);
    }
}

QTEST_GUILESS_MAIN(TestFactuurTotalenStore)
#include "test_factuur_totalen_store.moc"

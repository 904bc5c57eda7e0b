// The line store on a real database file, for both line tables: stored order, replacing a
// document's lines, and lines that roll back with the caller's transaction.
#include "core/db.h"
#include "core/regels_store.h"
#include "support/test_env.h"

#include <QtTest>

Q_DECLARE_METATYPE(RegelTabel)

namespace {

// The line table and its key column as the test names them (its own constants, never input).
QString regel_tabel(RegelTabel t) {
    return t == RegelTabel::Offerte ? QStringLiteral("offerte_regels") : QStringLiteral("factuur_regels");
}
QString sleutel(RegelTabel t) {
    return t == RegelTabel::Offerte ? QStringLiteral("offerte_id") : QStringLiteral("factuur_id");
}

int document(Db& db, RegelTabel t, const QString& nummer) {
    if (t == RegelTabel::Offerte)
        return int(db.insert("INSERT INTO offertes (nummer, datum) VALUES (?, '2024-06-01')", {nummer}));
    return int(db.insert("INSERT INTO facturen (nummer, datum) VALUES (?, '2024-06-01')", {nummer}));
}

QStringList beschreven(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& r : regels)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.omschrijving).arg(r.aantal).arg(r.prijs).arg(r.btw_tarief);
    return out;
}

// Every case runs on both line tables.
void beide_tabellen() {
    QTest::addColumn<RegelTabel>("tabel");
    QTest::newRow("factuur_regels") << RegelTabel::Factuur;
    QTest::newRow("offerte_regels") << RegelTabel::Offerte;
}

void replace(Db& db, RegelTabel t, int id, const QList<Regel>& regels) {
    Transaction tx(db);
    replace_regels(db, t, id, regels);
    tx.commit();
}

} // namespace

class TestRegelsStore : public QObject {
    Q_OBJECT
private slots:
    void order_and_replace_data() { beide_tabellen(); }
    void order_and_replace();
    void rolls_back_with_the_callers_transaction_data() { beide_tabellen(); }
    void rolls_back_with_the_callers_transaction();
    void needs_a_transaction_data() { beide_tabellen(); }
    void needs_a_transaction();
};

void TestRegelsStore::order_and_replace() {
    QFETCH(RegelTabel, tabel);
    TestEnv env;
    Db db = get_db();
    const int a = document(db, tabel, "T-001");
    const int b = document(db, tabel, "T-002");

    // Stored order is the order given, not the text's: ids decide.
    replace(db, tabel, a, {{"Zeta", 2, 12.5, "9%"}, {"", 0, 0, "0%"}, {"Alfa", 1.25, 999999, "21%"}});
    replace(db, tabel, b, {{"Ander document", 1, 10, "21%"}});
    QCOMPARE(beschreven(load_regels(db, tabel, a)),
             (QStringList{"Zeta|2|12.5|9%", "|0|0|0%", "Alfa|1.25|999999|21%"}));
    // An empty description is stored as empty text, not as NULL.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE omschrijving = ''").arg(regel_tabel(tabel)))
            .toInt(),
        1);

    // Replacing leaves exactly the new lines, and the other document's alone.
    replace(db, tabel, a, {{"Nieuw", 3, 4, "21%"}});
    QCOMPARE(beschreven(load_regels(db, tabel, a)), QStringList{"Nieuw|3|4|21%"});
    QCOMPARE(beschreven(load_regels(db, tabel, b)), QStringList{"Ander document|1|10|21%"});
    replace(db, tabel, a, {});
    QVERIFY(load_regels(db, tabel, a).isEmpty());

    // NULL columns read as empty text and zero.
    db.exec(
        QStringLiteral("INSERT INTO %1 (%2, omschrijving, aantal, prijs, btw_tarief) VALUES (?, NULL, NULL, "
                       "NULL, NULL)")
            .arg(regel_tabel(tabel), sleutel(tabel)),
        {a});
    QCOMPARE(beschreven(load_regels(db, tabel, a)), QStringList{"|0|0|"});

    delete_regels(db, tabel, a);
    QVERIFY(load_regels(db, tabel, a).isEmpty());
    QCOMPARE(load_regels(db, tabel, b).size(), 1);
}

void TestRegelsStore::rolls_back_with_the_callers_transaction() {
    QFETCH(RegelTabel, tabel);
    TestEnv env;
    Db db = get_db();
    const int id = document(db, tabel, "T-001");
    const QList<Regel> oud{{"Eerste", 1, 100, "21%"}, {"Tweede", 2, 50, "9%"}};
    replace(db, tabel, id, oud);

    // The caller fails after the lines were written: its transaction takes them back.
    try {
        Transaction tx(db);
        replace_regels(db, tabel, id, {{"Nooit", 1, 1, "0%"}});
        db.exec("UPDATE bestaat_niet SET x = 1");
        tx.commit();
        QFAIL("the update should have failed");
    } catch (const DbError&) {
    }
    QCOMPARE(beschreven(load_regels(db, tabel, id)), beschreven(oud));

    // A line the database refuses halfway: nothing of the replacement stays, the old lines are back,
    // and the driver's text comes along.
    db.exec(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT ON %1 WHEN NEW.omschrijving = 'fout' "
                           "BEGIN SELECT RAISE(ABORT, 'regel geweigerd'); END")
                .arg(regel_tabel(tabel)));
    // Stored lines are rewritten in place, so an update is refused the same way.
    db.exec(
        QStringLiteral("CREATE TRIGGER weiger_wijziging BEFORE UPDATE ON %1 WHEN NEW.omschrijving = 'fout' "
                       "BEGIN SELECT RAISE(ABORT, 'regel geweigerd'); END")
            .arg(regel_tabel(tabel)));
    QString reden;
    try {
        Transaction tx(db);
        replace_regels(db, tabel, id, {{"goed", 1, 1, "21%"}, {"fout", 1, 1, "21%"}});
        tx.commit();
    } catch (const DbError& e) {
        reden = e.text();
    }
    QVERIFY2(reden.contains("regel geweigerd"), qPrintable(reden));
    QCOMPARE(beschreven(load_regels(db, tabel, id)), beschreven(oud));
}

void TestRegelsStore::needs_a_transaction() {
    QFETCH(RegelTabel, tabel);
    TestEnv env;
    Db db = get_db();
    const int id = document(db, tabel, "T-001");
    replace(db, tabel, id, {{"Blijft", 1, 5, "21%"}});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, replace_regels(db, tabel, id, {}));
    QCOMPARE(load_regels(db, tabel, id).size(), 1);
}

QTEST_MAIN(TestRegelsStore)
#include "test_regels_store.moc"

#include "core/db.h"
#include "core/paths.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {
// "name type notnull default pk" per column, as PRAGMA table_info reports them.
QStringList columns(Db& db, const QString& table) {
    QStringList out;
    // PRAGMA cannot take a bound table name; the names here are the test's own constants.
    for (const QSqlRecord& r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.value("name").toString(), r.value("type").toString(), r.value("notnull").toString(),
                        r.value("dflt_value").isNull() ? "-" : r.value("dflt_value").toString(),
                        r.value("pk").toString());
    return out;
}

int count(Db& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

const QString ID = "id INTEGER 0 - 1";
} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void schema_data();
    void schema();
    void new_database_is_seeded();
    void second_start_adds_nothing();
    void old_database_is_migrated_without_demo_data();
    void customers_without_invoices_get_no_demo_data();
    void deleted_accounts_come_back();
    void failed_statement_throws_driver_text();
    void uncommitted_transaction_rolls_back();
    void locked_database_fails_after_the_busy_timeout();
    void corrupt_file_fails_init();
};

void TestDatabase::schema_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("klanten") << "klanten"
                             << QStringList{ID,
                                            "naam TEXT 1 - 0",
                                            "email TEXT 0 - 0",
                                            "telefoon TEXT 0 - 0",
                                            "kvk TEXT 0 - 0",
                                            "btwnr TEXT 0 - 0",
                                            "adres TEXT 0 - 0",
                                            "stad TEXT 0 - 0",
                                            "postcode TEXT 0 - 0",
                                            "land TEXT 0 - 0",
                                            "zakelijk INTEGER 0 - 0",
                                            "vies_datum TEXT 0 - 0",
                                            "vies_resultaat TEXT 0 - 0",
                                            "vies_kenmerk TEXT 0 - 0"};
    QTest::newRow("producten") << "producten"
                               << QStringList{ID,
                                              "naam TEXT 1 - 0",
                                              "categorie TEXT 0 - 0",
                                              "prijs REAL 1 0 0",
                                              "btw_tarief TEXT 1 '21%' 0",
                                              "eenheid TEXT 0 'stuk' 0",
                                              "voorraad_aantal REAL 0 0 0",
                                              "min_voorraad REAL 0 0 0",
                                              "eenheid_inkoop TEXT 0 - 0",
                                              "soort TEXT 0 'dienst' 0"};
    QTest::newRow("facturen") << "facturen"
                              << QStringList{ID,
                                             "nummer TEXT 1 - 0",
                                             "datum TEXT 1 - 0",
                                             "klant_id INTEGER 0 - 0",
                                             "type TEXT 1 'verkoop' 0",
                                             "leverancier TEXT 0 - 0",
                                             "status TEXT 0 'openstaand' 0",
                                             "notities TEXT 0 - 0",
                                             "leverancier_id INTEGER 0 - 0",
                                             "grootboek_id INTEGER 0 - 0",
                                             "bijlage_pad TEXT 0 - 0",
                                             "betaaldatum TEXT 0 - 0",
                                             "btw_regeling TEXT 0 'binnenland' 0",
                                             "leverdatum TEXT 0 - 0",
                                             "leverdatum_tot TEXT 0 - 0",
                                             "definitief INTEGER 0 0 0",
                                             "definitief_op TEXT 0 - 0",
                                             "klant_gegevens TEXT 0 - 0"};
    QTest::newRow("factuur_regels") << "factuur_regels"
                                    << QStringList{ID,
                                                   "factuur_id INTEGER 1 - 0",
                                                   "omschrijving TEXT 0 - 0",
                                                   "aantal REAL 0 1 0",
                                                   "prijs REAL 0 0 0",
                                                   "btw_tarief TEXT 0 '21%' 0",
                                                   "soort TEXT 0 - 0"};
    QTest::newRow("kosten") << "kosten"
                            << QStringList{ID,
                                           "datum TEXT 1 - 0",
                                           "categorie TEXT 1 - 0",
                                           "omschrijving TEXT 0 - 0",
                                           "leverancier TEXT 0 - 0",
                                           "bedrag REAL 1 0 0",
                                           "btw_tarief TEXT 0 '21%' 0",
                                           "betaalwijze TEXT 0 'pin' 0",
                                           "aftrekbaar INTEGER 0 1 0",
                                           "grootboek_id INTEGER 0 - 0",
                                           "btw_regeling TEXT 0 'binnenland' 0"};
    QTest::newRow("offertes") << "offertes"
                              << QStringList{ID,
                                             "nummer TEXT 1 - 0",
                                             "datum TEXT 1 - 0",
                                             "geldig_tot TEXT 0 - 0",
                                             "klant_id INTEGER 0 - 0",
                                             "status TEXT 0 'concept' 0",
                                             "notities TEXT 0 - 0",
                                             "omgezet_factuur_id INTEGER 0 - 0"};
    QTest::newRow("offerte_regels") << "offerte_regels"
                                    << QStringList{ID,
                                                   "offerte_id INTEGER 1 - 0",
                                                   "omschrijving TEXT 0 - 0",
                                                   "aantal REAL 0 1 0",
                                                   "prijs REAL 0 0 0",
                                                   "btw_tarief TEXT 0 '21%' 0",
                                                   "soort TEXT 0 - 0"};
    QTest::newRow("kilometers") << "kilometers"
                                << QStringList{ID,
                                               "datum TEXT 1 - 0",
                                               "van TEXT 0 - 0",
                                               "naar TEXT 0 - 0",
                                               "km REAL 1 0 0",
                                               "tarief REAL 0 0.23 0",
                                               "doel TEXT 0 - 0",
                                               "kenteken TEXT 0 - 0",
                                               "vergoeding REAL 0 - 0"};
    QTest::newRow("voorraad") << "voorraad"
                              << QStringList{ID,
                                             "product_id INTEGER 0 - 0",
                                             "datum TEXT 1 - 0",
                                             "type TEXT 1 'inkoop' 0",
                                             "aantal REAL 1 0 0",
                                             "prijs_per_stuk REAL 0 0 0",
                                             "omschrijving TEXT 0 - 0"};
    QTest::newRow("leningen") << "leningen"
                              << QStringList{ID,
                                             "naam TEXT 1 - 0",
                                             "type TEXT 0 'lening' 0",
                                             "verstrekker TEXT 0 - 0",
                                             "startdatum TEXT 0 - 0",
                                             "einddatum TEXT 0 - 0",
                                             "hoofdsom REAL 0 0 0",
                                             "rente_pct REAL 0 0 0",
                                             "maandlast REAL 0 0 0",
                                             "saldo_huidig REAL 0 0 0",
                                             "omschrijving TEXT 0 - 0",
                                             "actief INTEGER 0 1 0"};
    QTest::newRow("inventaris") << "inventaris"
                                << QStringList{ID,
                                               "naam TEXT 1 - 0",
                                               "categorie TEXT 0 'Overig' 0",
                                               "aanschafdatum TEXT 0 - 0",
                                               "aanschafwaarde REAL 0 0 0",
                                               "afschrijving_jaren INTEGER 0 5 0",
                                               "restwaarde REAL 0 0 0",
                                               "serienummer TEXT 0 - 0",
                                               "locatie TEXT 0 - 0",
                                               "omschrijving TEXT 0 - 0",
                                               "actief INTEGER 0 1 0"};
    QTest::newRow("grootboek_rekeningen") << "grootboek_rekeningen"
                                          << QStringList{ID,
                                                         "code TEXT 1 - 0",
                                                         "naam TEXT 1 - 0",
                                                         "type TEXT 1 'kosten' 0",
                                                         "actief INTEGER 0 1 0",
                                                         "soort TEXT 0 - 0",
                                                         "rgs_code TEXT 0 - 0"};
    QTest::newRow("grootboek_rollen")
        << "grootboek_rollen" << QStringList{"rol TEXT 0 - 1", "rekening_id INTEGER 1 - 0"};
    QTest::newRow("leveranciers") << "leveranciers"
                                  << QStringList{ID,
                                                 "naam TEXT 1 - 0",
                                                 "email TEXT 0 - 0",
                                                 "telefoon TEXT 0 - 0",
                                                 "kvk TEXT 0 - 0",
                                                 "btwnr TEXT 0 - 0",
                                                 "adres TEXT 0 - 0",
                                                 "stad TEXT 0 - 0",
                                                 "postcode TEXT 0 - 0",
                                                 "iban TEXT 0 - 0",
                                                 "betalingstermijn TEXT 0 '30 dagen' 0",
                                                 "land TEXT 0 - 0"};
    QTest::newRow("bankimport") << "bankimport"
                                << QStringList{ID,
                                               "datum TEXT 0 - 0",
                                               "omschrijving TEXT 0 - 0",
                                               "bedrag REAL 0 - 0",
                                               "rekening TEXT 0 - 0",
                                               "type TEXT 0 'onbekend' 0",
                                               "gekoppeld_id INTEGER 0 - 0",
                                               "gekoppeld_type TEXT 0 - 0",
                                               "verwerkt INTEGER 0 0 0"};
    QTest::newRow("boekjaren") << "boekjaren"
                               << QStringList{ID, "jaar INTEGER 1 - 0", "gesloten INTEGER 0 0 0",
                                              "gesloten_op TEXT 0 - 0"};
    QTest::newRow("uren") << "uren"
                          << QStringList{ID,
                                         "datum TEXT 1 - 0",
                                         "klant_id INTEGER 0 - 0",
                                         "project TEXT 0 - 0",
                                         "omschrijving TEXT 0 - 0",
                                         "uren REAL 1 1 0",
                                         "tarief REAL 0 95 0",
                                         "btw_tarief TEXT 0 '21%' 0",
                                         "factureerbaar INTEGER 0 1 0",
                                         "gefactureerd INTEGER 0 0 0",
                                         "factuur_id INTEGER 0 - 0"};
    QTest::newRow("periodieke_facturen") << "periodieke_facturen"
                                         << QStringList{ID,
                                                        "naam TEXT 1 - 0",
                                                        "klant_id INTEGER 0 - 0",
                                                        "interval TEXT 0 'Maandelijks' 0",
                                                        "volgende_datum TEXT 0 - 0",
                                                        "omschrijving TEXT 0 - 0",
                                                        "prijs REAL 0 0 0",
                                                        "btw_tarief TEXT 0 '21%' 0",
                                                        "actief INTEGER 0 1 0"};
    QTest::newRow("_meta") << "_meta" << QStringList{"key TEXT 0 - 1", "value TEXT 0 - 0"};
}

void TestDatabase::schema() {
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    TestEnv env;
    Db db = get_db();
    QCOMPARE(columns(db, table), expected);
}

void TestDatabase::new_database_is_seeded() {
    TestEnv env;
    Db db = get_db();
    const int tables =
        db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
            .toInt();
    QCOMPARE(tables, 26); // with the change log and the filed returns
    QCOMPARE(count(db, "klanten"), demo::KLANTEN);
    QCOMPARE(count(db, "producten"), demo::PRODUCTEN);
    QCOMPARE(count(db, "facturen"), demo::FACTUREN.size());
    QCOMPARE(count(db, "factuur_regels"), demo::FACTUUR_REGELS);
    QCOMPARE(count(db, "grootboek_rekeningen"), demo::REKENINGEN);
    QCOMPARE(db.scalar("SELECT value FROM _meta WHERE key = 'initialized'").toString(), QString("1"));
    for (const demo::Klant& k : {demo::TECH_SOLUTIONS, demo::KORENBLOEM, demo::RIVIERZICHT}) {
        const auto r = db.row("SELECT naam, stad, email FROM klanten WHERE id = ?", {k.id});
        QVERIFY(r);
        QCOMPARE(r->value("naam").toString(), k.naam);
        QCOMPARE(r->value("stad").toString(), k.stad);
        QCOMPARE(r->value("email").toString(), k.email);
    }
    for (const demo::Factuur& f : demo::FACTUREN) {
        const auto r = db.row("SELECT f.nummer, f.datum, f.type, f.status, COALESCE(k.naam, f.leverancier) "
                              "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id WHERE f.id = ?",
                              {f.id});
        QVERIFY(r);
        QCOMPARE(r->value(0).toString(), f.nummer);
        QCOMPARE(r->value(1).toString(), f.datum);
        QCOMPARE(r->value(2).toString(), f.type);
        QCOMPARE(r->value(3).toString(), f.status);
        QCOMPARE(r->value(4).toString(), f.relatie);
    }
}

void TestDatabase::second_start_adds_nothing() {
    TestEnv env;
    init_db();
    Db db = get_db();
    QCOMPARE(count(db, "klanten"), demo::KLANTEN);
    QCOMPARE(count(db, "facturen"), demo::FACTUREN.size());
    QCOMPARE(count(db, "factuur_regels"), demo::FACTUUR_REGELS);
    QCOMPARE(count(db, "grootboek_rekeningen"), demo::REKENINGEN);
    QCOMPARE(count(db, "_meta"), 1);
}

void TestDatabase::old_database_is_migrated_without_demo_data() {
    TestEnv env(false);
    {
        Db db = get_db();
        db.exec(
            "CREATE TABLE facturen (id INTEGER PRIMARY KEY AUTOINCREMENT, nummer TEXT UNIQUE NOT NULL, "
            "datum TEXT NOT NULL, klant_id INTEGER, type TEXT NOT NULL DEFAULT 'verkoop', leverancier TEXT, "
            "status TEXT DEFAULT 'openstaand', notities TEXT)");
        db.exec("CREATE TABLE producten (id INTEGER PRIMARY KEY AUTOINCREMENT, naam TEXT NOT NULL, categorie "
                "TEXT, "
                "prijs REAL NOT NULL DEFAULT 0, btw_tarief TEXT NOT NULL DEFAULT '21%', eenheid TEXT DEFAULT "
                "'stuk')");
        db.exec(
            "CREATE TABLE bankimport (id INTEGER PRIMARY KEY AUTOINCREMENT, datum TEXT, omschrijving TEXT, "
            "bedrag REAL, rekening TEXT, type TEXT DEFAULT 'onbekend')");
        db.exec("INSERT INTO facturen (nummer, datum) VALUES ('OUD-1', '2020-01-01')");
        db.exec("INSERT INTO producten (naam) VALUES ('Oud product')");
    }
    init_db();
    Db db = get_db();
    QCOMPARE(count(db, "facturen"), 1);
    QCOMPARE(count(db, "klanten"), 0);
    QCOMPARE(db.scalar("SELECT value FROM _meta WHERE key = 'initialized'").toString(), QString("1"));
    const QString cols = columns(db, "facturen").join('\n');
    for (const char* c : {"leverancier_id", "grootboek_id", "bijlage_pad", "betaaldatum"})
        QVERIFY2(cols.contains(QString(c) + ' '), c);
    const QString bank = columns(db, "bankimport").join('\n');
    for (const char* c : {"verwerkt", "gekoppeld_id", "gekoppeld_type"})
        QVERIFY2(bank.contains(QString(c) + ' '), c);
    const auto p = db.row("SELECT voorraad_aantal, min_voorraad FROM producten");
    QVERIFY(p && !p->value(0).isNull() && !p->value(1).isNull());
    QCOMPARE(p->value(0).toDouble(), 0.0);
    // The indexes the lists and statements need arrive on an old database too.
    QStringList indexes;
    for (const QSqlRecord& r : db.rows("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"))
        indexes << r.value(0).toString();
    for (const char* i : {"idx_factuur_regels_factuur", "idx_facturen_type_datum", "idx_kosten_datum"})
        QVERIFY2(indexes.contains(QString(i)), i);
}

void TestDatabase::customers_without_invoices_get_no_demo_data() {
    TestEnv env(false);
    {
        Db db = get_db();
        db.exec("CREATE TABLE klanten (id INTEGER PRIMARY KEY AUTOINCREMENT, naam TEXT NOT NULL, email TEXT, "
                "telefoon TEXT, kvk TEXT, btwnr TEXT, adres TEXT, stad TEXT, postcode TEXT)");
        db.exec("INSERT INTO klanten (naam) VALUES ('Eigen klant')");
    }
    init_db();
    Db db = get_db();
    QCOMPARE(count(db, "facturen"), 0);
    QCOMPARE(count(db, "klanten"), 1);
}

void TestDatabase::deleted_accounts_come_back() {
    TestEnv env;
    {
        Db db = get_db();
        db.exec("DELETE FROM grootboek_rekeningen");
    }
    init_db();
    Db db = get_db();
    QCOMPARE(count(db, "grootboek_rekeningen"), demo::REKENINGEN);
    QCOMPARE(count(db, "facturen"), demo::FACTUREN.size());
}

void TestDatabase::failed_statement_throws_driver_text() {
    TestEnv env;
    Db db = get_db();
    try {
        db.exec("INSERT INTO facturen (nummer, datum) VALUES (?, ?)", {demo::F2024_001.nummer, "2024-05-01"});
        QFAIL("duplicate number accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains("UNIQUE"), qPrintable(e.text()));
    }
}

void TestDatabase::uncommitted_transaction_rolls_back() {
    TestEnv env;
    {
        Db db = get_db();
        Transaction tx(db);
        db.exec("DELETE FROM factuur_regels");
        db.exec("DELETE FROM facturen");
    }
    Db db = get_db();
    QCOMPARE(count(db, "facturen"), demo::FACTUREN.size());
    QCOMPARE(count(db, "factuur_regels"), demo::FACTUUR_REGELS);
}

void TestDatabase::locked_database_fails_after_the_busy_timeout() {
    TestEnv env; // waits about 100 ms for a lock
    Db other = get_db();
    other.exec("BEGIN EXCLUSIVE");
    Db db = get_db();
    QElapsedTimer waited;
    waited.start();
    try {
        db.exec("INSERT INTO klanten (naam) VALUES ('Wacht')");
        QFAIL("written past another connection's lock");
    } catch (const DbError& e) {
        QVERIFY2(e.text().contains("locked"), qPrintable(e.text()));
    }
    // It did wait for the lock, and not the 5 s a user's connection waits.
    QVERIFY2(waited.elapsed() >= 80 && waited.elapsed() < 4000,
             qPrintable(QString::number(waited.elapsed())));
    other.exec("ROLLBACK");
    db.exec("INSERT INTO klanten (naam) VALUES ('Wacht')");
    QCOMPARE(count(db, "klanten"), demo::KLANTEN + 1);
}

void TestDatabase::corrupt_file_fails_init() {
    TestEnv env(false);
    QFile f(db_file());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QVERIFY_THROWS_EXCEPTION(DbError, init_db());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"

// Database errors as the user reads them: real SQLite failures through a dialog's save, told in Dutch
// with what to do and the driver's own text as detail.
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/paths.h"
#include "core/ui/dialog_parts.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestDbFoutmelding : public QObject {
    Q_OBJECT
private slots:
    void save_failures_in_dutch_data();
    void save_failures_in_dutch();
    void own_texts_stay_as_they_are();
};

void TestDbFoutmelding::save_failures_in_dutch_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("sentence"); // the start of the Dutch text
    QTest::addColumn<QString>("driver");   // SQLite's own text, kept as detail
    QTest::newRow("disk full") << "full"
                               << "De schijf is vol: maak ruimte vrij en sla opnieuw op."
                               << "database or disk is full";
    QTest::newRow("read-only") << "readonly"
                               << "De administratie in "
                               << "attempt to write a readonly database";
    QTest::newRow("not a database") << "notadb"
                                    << "Het databasebestand "
                                    << "file is not a database";
    QTest::newRow("duplicate number") << "unique"
                                      << "Deze gegevens botsen met wat al is opgeslagen"
                                      << "UNIQUE constraint failed";
}

void TestDbFoutmelding::save_failures_in_dutch() {
    QFETCH(QString, situation);
    QFETCH(QString, sentence);
    QFETCH(QString, driver);
    TestEnv env;
    if (situation == "notadb") {
        QFile f(db_file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    const bool saved = save_or_fout(nullptr, [&] {
        Db db = get_db();
        if (situation == "full") {
            // No room for one more page, as on a full disk.
            db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar("PRAGMA page_count").toInt()));
            for (int i = 0; i < 200; ++i)
                db.exec("INSERT INTO klanten (naam) VALUES (?)", {QString(400, 'k')});
        }
        if (situation == "readonly") db.exec("PRAGMA query_only = 1");
        if (situation == "unique")
            db.exec("INSERT INTO facturen (nummer, datum, type) VALUES ('F2024-001', '', '')");
        db.exec("INSERT INTO klanten (naam) VALUES ('Nieuw')");
    });
    QVERIFY(!saved);
    const prompts::Asked box = env.prompts().last();
    QCOMPARE(box.title, QString("Fout"));
    QVERIFY2(box.text.startsWith(sentence), qPrintable(box.text));
    QVERIFY2(box.text.endsWith("\n\nMelding van de database: " + driver) ||
                 box.text.contains("\n\nMelding van de database: " + driver + ":"),
             qPrintable(box.text));
    if (situation == "readonly") QVERIFY(box.text.startsWith(alleen_lezen_melding()));
    if (situation == "notadb") {
        QVERIFY(box.text.contains(QDir::toNativeSeparators(db_file())));
        QVERIFY(box.text.contains("beschadigd") && box.text.contains("back-up"));
    }
}

void TestDbFoutmelding::own_texts_stay_as_they_are() {
    QCOMPARE(db_foutmelding(DbError("Factuur niet gevonden.")), QString("Factuur niet gevonden."));
}

QTEST_MAIN(TestDbFoutmelding)
#include "test_db_foutmelding.moc"

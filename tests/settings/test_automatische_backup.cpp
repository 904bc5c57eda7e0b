// Automatic backups: into the chosen folder, checked and listed, a failure noted for the dashboard until
// one succeeds, and a run killed half-way (kill -9) never damages the previous backup or the database.
#include "core/backup_melding.h"
#include "core/db.h"
#include "core/db_snapshot.h"
#include "core/paths.h"
#include "core/settings.h"
#include "settings/automatische_backup.h"
#include "settings/backup.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cstdio>

namespace {
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
const QDateTime START(QDate(2024, 6, 15), QTime(18, 0));

// Enough rows that one backup takes a while, so a kill lands inside one.
void fill(int rows) {
    Db db = get_db();
    Transaction tx(db);
    db.exec("CREATE TABLE IF NOT EXISTS ballast (id INTEGER PRIMARY KEY, tekst TEXT)");
    for (int i = 0; i < rows; ++i)
        db.exec("INSERT INTO ballast (tekst) VALUES (?)",
                {QString(400, QChar('a' + i % 26)) + QString::number(i)});
    tx.commit();
}
} // namespace

class TestAutomatischeBackup : public QObject {
    Q_OBJECT
private slots:
    void backups_are_made_checked_and_listed();
    void failure_shown_until_one_succeeds();
    void kill_during_backup_data();
    void kill_during_backup();
};

void TestAutomatischeBackup::backups_are_made_checked_and_listed() {
    TestEnv env;
    QCOMPARE(backup_map(load_settings()), QDir(env.data_dir()).filePath("backups"));
    const QString map = backup_map(load_settings());
    QVERIFY(automatische_backup_nodig(map, START));
    const BackupUitkomst een = maak_automatische_backup(map, START, {});
    QVERIFY2(een.ok, qPrintable(een.melding));
    QCOMPARE(QFileInfo(een.pad).fileName(), QString("velmora-backup-2024-06-15_180000.zip"));
    QVERIFY(!automatische_backup_nodig(map, START.addSecs(23 * 3600)));
    QVERIFY(automatische_backup_nodig(map, START.addDays(1)));
    const BackupUitkomst twee = maak_automatische_backup(map, START.addDays(1), {});
    QVERIFY(twee.ok);
    // A copy put there by hand is listed, not checked.
    QVERIFY(QFile::copy(twee.pad, QDir(map).filePath("velmora-backup-2024-06-17_090000.zip")));
    const QList<AutomatischeBackup> lijst = automatische_backups(map);
    QCOMPARE(lijst.size(), 3);
    QCOMPARE(lijst[0].moment, QDateTime(QDate(2024, 6, 17), QTime(9, 0)));
    QCOMPARE(lijst[0].controle, QString());
    QCOMPARE(lijst[1].pad, twee.pad);
    QCOMPARE(lijst[1].controle, QString("ok"));
    QCOMPARE(lijst[1].grootte, QFileInfo(twee.pad).size());
    QCOMPARE(nieuwste_goede_backup(map)->pad, lijst[0].pad);
    // The folder the user chose.
    Settings s = load_settings();
    s.set("backup_map", env.path("gesynchroniseerd"));
    save_settings(s);
    QCOMPARE(backup_map(load_settings()), env.path("gesynchroniseerd"));
}

void TestAutomatischeBackup::failure_shown_until_one_succeeds() {
    TestEnv env;
    const QString blocked = env.path("geen map");
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    const BackupUitkomst mislukt = maak_automatische_backup(blocked, START, {});
    QVERIFY(!mislukt.ok);
    QVERIFY2(laatste_backup_fout().startsWith("⚠ De automatische backup van 15-06-2024 18:00 is mislukt: "),
             qPrintable(laatste_backup_fout()));
    QVERIFY(maak_automatische_backup(env.path("wel een map"), START.addSecs(60), {}).ok);
    QCOMPARE(laatste_backup_fout(), QString());
}

void TestAutomatischeBackup::kill_during_backup_data() {
    QTest::addColumn<int>("after_ms");
    for (int ms : {0, 20, 60, 80, 100, 120, 150, 300})
        QTest::newRow(qPrintable(QString("%1 ms").arg(ms))) << ms;
}

void TestAutomatischeBackup::kill_during_backup() {
    QFETCH(int, after_ms);
    TestEnv env;
    fill(20000);
    const QString map = env.path("backups");
    const BackupUitkomst vorige = maak_automatische_backup(map, START, {});
    QVERIFY(vorige.ok);
    const QByteArray vorige_bytes = bytes_of(vorige.pad);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--backups-tot-kill", env.data_dir(), map});
    QVERIFY(child.waitForReadyRead(10000));
    QTest::qWait(after_ms);
    child.kill(); // SIGKILL: no clean-up runs
    QVERIFY(child.waitForFinished(10000));

    QCOMPARE(bytes_of(vorige.pad), vorige_bytes);
    QCOMPARE(controleer_backup(vorige.pad, true), QString());
    QCOMPARE(db_controle(db_file(), false), QString("ok"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM ballast").toInt(), 20000);
    // The next backup clears what the killed one left and succeeds.
    const BackupUitkomst volgende = maak_automatische_backup(map, START.addDays(30), {});
    QVERIFY2(volgende.ok, qPrintable(volgende.melding));
    for (const QString& name : QDir(map).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(moment_van_backup(name).has_value(), qPrintable(name));
}

int main(int argc, char** argv) {
    // The child of kill_during_backup: automatic backups one after another until it is killed.
    if (argc == 4 && qstrcmp(argv[1], "--backups-tot-kill") == 0) {
        QCoreApplication app(argc, argv);
        set_data_dir_for_tests(QString::fromLocal8Bit(argv[2]));
        const QString map = QString::fromLocal8Bit(argv[3]);
        std::puts("bezig");
        std::fflush(stdout);
        // Dated before the previous backup, so thinning out keeps that one: only a kill could harm it.
        for (int i = 1;; ++i)
            maak_automatische_backup(map, START.addDays(-i), {});
    }
    QCoreApplication app(argc, argv);
    TestAutomatischeBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_automatische_backup.moc"

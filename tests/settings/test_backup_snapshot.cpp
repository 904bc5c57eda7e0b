// Backups as snapshots with a manifest: a backup taken while another connection writes holds every row
// committed before it began and restores to a sound database; an archive that disagrees with its
// manifest is refused with every file as it was; an archive from before manifests still restores.
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/db_snapshot.h"
#include "core/paths.h"
#include "core/zip_archive.h"
#include "settings/backup.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <atomic>
#include <thread>

namespace {
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
// Every file under the folders a restore may write, with its bytes.
QMap<QString, QByteArray> folders(const TestEnv& env) {
    QMap<QString, QByteArray> out;
    for (const QString& root : {env.data_dir(), env.work_dir()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out.insert(p, bytes_of(p));
        }
    }
    return out;
}
QList<ZipEntry> entries_of(const QString& zip) {
    QString why;
    const auto e = read_zip(zip, &why);
    return e ? *e : QList<ZipEntry>{};
}
} // namespace

class TestBackupSnapshot : public QObject {
    Q_OBJECT
private slots:
    void backup_while_another_connection_writes();
    void manifest_mismatch_refused_data();
    void manifest_mismatch_refused();
    void backup_without_manifest_restores();
};

void TestBackupSnapshot::backup_while_another_connection_writes() {
    TestEnv env;
    set_busy_timeout_for_tests(2000); // the writer waits for the snapshot's read, as users' copies do
    get_db().exec("CREATE TABLE proef (id INTEGER PRIMARY KEY, tekst TEXT NOT NULL)");
    {
        Db db = get_db();
        const Bijlage b = bewaar_bijlage_data(db, "%PDF-1.4 bewaard\n", "bon.pdf");
        koppel_bijlage(db, DOC_FACTUUR, 1, SOORT_BIJLAGE, b, "2024-01-15");
    }
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        Db db(db_file());
        for (int i = 1; !stop; ++i) {
            db.exec("INSERT INTO proef (id, tekst) VALUES (?, ?)", {i, QString(200, QChar('a' + i % 26))});
            committed = i; // autocommit: the row is committed once exec returns
        }
    });
    while (committed < 200)
        std::this_thread::yield();
    QList<int> before;
    const QString zip = env.path("tijdens.zip");
    for (int round = 0; round < 3; ++round) {
        before << committed;
        const auto [ok, why] = maak_backup(zip, {});
        QVERIFY2(ok, qPrintable(why));
        QVERIFY(controleer_backup(zip, true).isEmpty());
    }
    stop = true;
    writer.join();
    set_busy_timeout_for_tests(100);

    const auto [ok, why] = zet_backup_terug(zip);
    QVERIFY2(ok, qPrintable(why));
    QCOMPARE(db_controle(db_file(), false), QString("ok"));
    Db db = get_db();
    const int rows = db.scalar("SELECT COUNT(*) FROM proef").toInt();
    QVERIFY2(rows >= before.last(), qPrintable(QString("%1 < %2").arg(rows).arg(before.last())));
    QCOMPARE(db.scalar("SELECT MAX(id) FROM proef").toInt(), rows); // no gap: whole commits only
    QCOMPARE(bytes_of(bijlage_bestand(document_bijlage(db, DOC_FACTUUR, 1, SOORT_BIJLAGE)->sha256)),
             QByteArray("%PDF-1.4 bewaard\n"));
}

void TestBackupSnapshot::manifest_mismatch_refused_data() {
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("reason");
    QTest::newRow("other bytes, same size") << "flip"
                                            << "Boekhoud/velmora_settings.json is veranderd";
    QTest::newRow("other size") << "grow"
                                << "Boekhoud/velmora_settings.json heeft een andere grootte";
    QTest::newRow("member not listed") << "extra"
                                       << "Boekhoud/velmora_logo.png staat er niet in";
    QTest::newRow("listed member missing") << "drop"
                                           << "Boekhoud/velmora_settings.json ontbreekt";
    QTest::newRow("stored attachment changed") << "blob"
                                               << "is veranderd";
    QTest::newRow("manifest unreadable") << "manifest"
                                         << "geen geldige lijst";
}

void TestBackupSnapshot::manifest_mismatch_refused() {
    QFETCH(QString, spoil);
    QFETCH(QString, reason);
    TestEnv env;
    {
        Db db = get_db();
        bewaar_bijlage_data(db, "%PDF-1.4 inkoop\n", "inkoop.pdf");
    }
    QFile s(settings_file());
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("{\"bedrijf_naam\": \"Uit de backup\"}");
    s.close();
    const QString zip = env.path("backup.zip");
    QVERIFY(maak_backup(zip, {}).first);

    QList<ZipEntry> e = entries_of(zip);
    QVERIFY(!e.isEmpty());
    for (qsizetype i = 0; i < e.size(); ++i) {
        ZipEntry& m = e[i];
        if (m.name == "Boekhoud/velmora_settings.json") {
            if (spoil == "flip") m.data[3] = m.data[3] == 'X' ? 'Y' : 'X';
            if (spoil == "grow") m.data += ' ';
        }
        if (spoil == "blob" && m.name.startsWith("Boekhoud/bijlagen/")) m.data[0] = 'X';
        if (spoil == "manifest" && m.name == BACKUP_MANIFEST) m.data = "[niet, de lijst";
    }
    if (spoil == "extra") e.append(ZipEntry{"Boekhoud/velmora_logo.png", "PNG"});
    if (spoil == "drop")
        e.removeIf([](const ZipEntry& m) { return m.name == "Boekhoud/velmora_settings.json"; });
    QString why;
    QVERIFY(write_zip(zip, e, &why));
    // What is there now differs from the backup, so a restore would show.
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("{\"bedrijf_naam\": \"Nu\"}");
    s.close();
    QVERIFY(QFile::remove(bijlage_bestand(QString::fromLatin1(
        QCryptographicHash::hash("%PDF-1.4 inkoop\n", QCryptographicHash::Sha256).toHex()))));
    get_db().exec("INSERT INTO klanten (naam) VALUES ('Na de backup')");

    const QMap<QString, QByteArray> before = folders(env);
    const auto [ok, error] = zet_backup_terug(zip);
    QVERIFY(!ok);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.startsWith("De backup klopt niet met zijn inhoudsopgave"), qPrintable(error));
    QCOMPARE(folders(env), before);
    QVERIFY(!controleer_backup(zip, false).isEmpty());
}

void TestBackupSnapshot::backup_without_manifest_restores() {
    TestEnv env;
    get_db().exec("INSERT INTO klanten (naam) VALUES ('Van vroeger')");
    const QString snapshot = env.path("oud.db");
    QCOMPARE(maak_db_snapshot(snapshot), QString());
    const QString zip = env.path("oud.zip");
    QString why;
    QVERIFY(write_zip(zip, QList<ZipEntry>{ZipEntry{BACKUP_DB, bytes_of(snapshot)}}, &why));
    get_db().exec("DELETE FROM klanten WHERE naam = 'Van vroeger'");
    QCOMPARE(controleer_backup(zip, true), QString());
    const auto [ok, error] = zet_backup_terug(zip);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM klanten WHERE naam = 'Van vroeger'").toInt(), 1);
}

QTEST_MAIN(TestBackupSnapshot)
#include "test_backup_snapshot.moc"

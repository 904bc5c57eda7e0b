#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/zip_archive.h"
#include "settings/administratie_wissen.h"
#include "settings/backup.h"
#include "support/plain_user_rights.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <zip.h>

namespace {
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// Every row of every table, in order, as text: two databases compare equal row by row.
QStringList dump_tables() {
    Db db = get_db();
    QStringList out;
    for (const QSqlRecord& t : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const QString table = t.value(0).toString();
        for (const QSqlRecord& r : db.rows("SELECT * FROM " + table + " ORDER BY rowid")) {
            QStringList cells{table};
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join('|');
        }
    }
    return out;
}
// A ZIP made with libzip directly, from name and content pairs; stored, unless deflated.
void make_zip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members,
              zip_int32_t method = ZIP_CM_STORE) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(za);
    QList<QByteArray> keep = {};
    for (const auto& [name, data] : members) {
        keep.append(data);
        zip_source_t* src =
            zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t i = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        zip_set_file_compression(za, zip_uint64_t(i), method, 0); // stored: bytes as they are, to spoil one
    }
    QCOMPARE(zip_close(za), 0);
}

void put_le(QByteArray& b, qsizetype at, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray le(quint64 v, int bytes) {
    QByteArray b(bytes, '\0');
    put_le(b, 0, v, bytes);
    return b;
}

// The first member's stated size (in its local and its central header) changed by `delta`.
QByteArray with_stated_size(QByteArray zip, qint64 delta) {
    const qsizetype central = zip.indexOf("PK\x01\x02");
    const auto at = [&](qsizetype i) {
        return quint32(quint8(zip[i])) | quint32(quint8(zip[i + 1])) << 8 |
               quint32(quint8(zip[i + 2])) << 16 | quint32(quint8(zip[i + 3])) << 24;
    };
    put_le(zip, 22, quint32(qint64(at(22)) + delta), 4);
    put_le(zip, central + 24, quint32(qint64(at(central + 24)) + delta), 4);
    return zip;
}

// A one-member archive, deflated, whose ZIP64 headers state `stated` bytes unpacked: a few kilobytes
// that claim to be a petabyte.
QByteArray zip64_claiming(const QByteArray& name, const QByteArray& data, quint64 stated) {
    const QByteArray zlib = qCompress(data);
    const QByteArray raw = zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4); // without Qt's length and zlib's frame
    const QByteArray extra = le(1, 2) + le(16, 2) + le(stated, 8) + le(quint64(raw.size()), 8);
    const QByteArray common = le(45, 2) + le(0, 2) + le(8, 2) + le(0, 2) + le(0x21, 2) + le(0, 4) +
                              le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) + le(quint64(name.size()), 2) +
                              le(quint64(extra.size()), 2);
    QByteArray out = le(0x04034b50, 4) + common + name + extra + raw;
    const qsizetype central_at = out.size();
    out += le(0x02014b50, 4) + le(45, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(0, 4) +
           name + extra;
    const qsizetype central_size = out.size() - central_at;
    out += le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2) + le(quint64(central_size), 4) +
           le(quint64(central_at), 4) + le(0, 2);
    return out;
}
} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void round_trip();
    void refused_data();
    void refused();
    void failed_backup_keeps_older_file();
    void leftovers_of_broken_restore_data();
    void leftovers_of_broken_restore();
    void reset_empties_and_counts_from_one();
    void demo_detection();
};

void TestBackup::round_trip() {
    TestEnv env;
    // Rows in every table the user fills.
    {
        Db db = get_db();
        db.exec("INSERT INTO leveranciers (naam, land) VALUES ('Leverancier X', 'NL')");
        db.exec("INSERT INTO kosten (datum, categorie, omschrijving, bedrag) VALUES ('2024-01-02', "
                "'Kantoor', 'Koffie', 3.5)");
        db.exec("INSERT INTO boekjaren (jaar, gesloten, gesloten_op) VALUES (2022, 1, '2023-01-05')");
    }
    insert_document({"inkoop", "2024-04-01", {{1, 10.0}}});
    const QString logo = QDir(env.data_dir()).filePath("velmora_logo.png");
    Settings s = load_settings();
    s.set("bedrijf_naam", "Bakkerij Één");
    s.set("logo_pad", logo);
    save_settings(s);
    write(env.path("factuur_layout.json"), "[]\n");
    write(logo, "\x89PNG fake");
    const QStringList tables = dump_tables();
    const QByteArray settings_bytes = bytes_of(settings_file());
    const QByteArray layout_bytes = bytes_of(env.path("factuur_layout.json"));

    const QString zip_path = env.path("backup.zip");
    const auto [ok, error] = maak_backup(zip_path, logo);
    QVERIFY2(ok, qPrintable(error));
    {
        ZipReader r(zip_path);
        QCOMPARE(r.names(),
                 QStringList({"Boekhoud/velmora.db", "Boekhoud/velmora_settings.json", "factuur_layout.json",
                              "Boekhoud/velmora_logo.png", "velmora_manifest.json"}));
    }

    // Change it all.
    wis_administratie_tabellen();
    insert_document({"verkoop", "2024-05-01", {{1, 1.0}}});
    s.set("bedrijf_naam", "Anders");
    save_settings(s);
    write(env.path("factuur_layout.json"), "{\"anders\": 1}");
    write(logo, "other");
    QVERIFY(dump_tables() != tables);

    const auto [back, why] = zet_backup_terug(zip_path);
    QVERIFY2(back, qPrintable(why));
    QCOMPARE(dump_tables(), tables);
    QCOMPARE(bytes_of(env.path("factuur_layout.json")), layout_bytes);
    QCOMPARE(bytes_of(logo), QByteArray("\x89PNG fake"));
    // The same machine: logo_pad already names the restored logo, so the file is byte for byte the same.
    QCOMPARE(QString::fromUtf8(bytes_of(settings_file())).split('\n'),
             QString::fromUtf8(settings_bytes).split('\n'));
    QCOMPARE(load_settings().value("bedrijf_naam"), QStringLiteral("Bakkerij Één"));
    QVERIFY(!QFile::exists(db_file() + "-journal"));
    QCOMPARE(QDir(env.data_dir()).entryList(QDir::Files | QDir::Hidden).filter("herstel").size(), 0);

    // A backup from another machine names its logo there; the restored settings point at the copy here.
    s.set("logo_pad", "C:/Elders/Boekhoud/velmora_logo.png");
    save_settings(s);
    QVERIFY(maak_backup(zip_path, logo).first);
    QVERIFY(zet_backup_terug(zip_path).first);
    QCOMPARE(load_settings().value("logo_pad"), logo);
}

void TestBackup::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("parent") << "../x"
                            << "ongeldige bestandsnaam";
    QTest::newRow("absolute") << "/x"
                              << "ongeldige bestandsnaam";
    QTest::newRow("drive") << "C:/x"
                           << "ongeldige bestandsnaam";
    QTest::newRow("backslash") << "Boekhoud\\x"
                               << "ongeldige bestandsnaam";
    QTest::newRow("inner parent") << "Boekhoud/../../x"
                                  << "ongeldige bestandsnaam";
    QTest::newRow("truncated") << "truncated"
                               << "ZIP";
    QTest::newRow("wrong crc") << "crc"
                               << "CRC";
    QTest::newRow("text as database") << "text"
                                      << "kan niet worden gelezen";
    QTest::newRow("database without tables") << "empty db"
                                             << "ontbreekt";
    QTest::newRow("accountant zip") << "accountant" << GEEN_VELMORA_BACKUP;
    QTest::newRow("no zip") << "nozip"
                            << "ZIP";
    QTest::newRow("database member holding more than it states") << "more"
                                                                 << "bevat niet de";
    QTest::newRow("database member holding less than it states") << "less"
                                                                 << "bevat niet de";
    QTest::newRow("a database of a petabyte stated") << "huge"
                                                     << "te weinig vrije ruimte voor Boekhoud/velmora.db";
}

void TestBackup::refused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestEnv env;
    write(env.path("factuur_layout.json"), "[]");
    Settings s = load_settings();
    s.set("bedrijf_naam", "Huidig");
    save_settings(s);
    const QString good = env.path("good.zip");
    QVERIFY(maak_backup(good, {}).first);
    const QByteArray db_bytes = bytes_of(db_file());
    const QByteArray settings_bytes = bytes_of(settings_file());
    const QByteArray layout_bytes = bytes_of(env.path("factuur_layout.json"));
    const QStringList data_files =
        QDir(env.data_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList work_files =
        QDir(env.work_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString zip = env.path("bad.zip");
    const QByteArray db_member = bytes_of(db_file());
    if (kind == "truncated") {
        const QByteArray all = bytes_of(good);
        write(zip, all.left(all.size() / 2));
    } else if (kind == "crc") {
        make_zip(zip, {{"Boekhoud/velmora.db", db_member}});
        // Flip one byte of the stored (uncompressed) data: the checksum no longer matches.
        QByteArray all = bytes_of(zip);
        const qsizetype at = all.indexOf("SQLite format 3") + 40;
        all[at] = char(all[at] ^ 0x5a);
        write(zip, all);
    } else if (kind == "text") {
        make_zip(zip, {{"Boekhoud/velmora.db", "dit is tekst, geen database\n"}});
    } else if (kind == "empty db") {
        const QString other = env.path("other.db");
        {
            Db o(other);
            o.exec("CREATE TABLE iets (id INTEGER)");
        }
        make_zip(zip, {{"Boekhoud/velmora.db", bytes_of(other)}});
    } else if (kind == "accountant") {
        make_zip(zip, {{"facturen.csv", "a;b\n"}, {"samenvatting.txt", "x"}});
    } else if (kind == "nozip") {
        write(zip, "geen zip");
    } else if (kind == "more" || kind == "less") {
        make_zip(zip, {{"Boekhoud/velmora.db", db_member}}, ZIP_CM_DEFLATE);
        write(zip, with_stated_size(bytes_of(zip), kind == "more" ? -4096 : 4096));
    } else if (kind == "huge") {
        write(zip, zip64_claiming("Boekhoud/velmora.db", db_member, quint64(1) << 50));
    } else {
        make_zip(zip, {{"Boekhoud/velmora.db", db_member}, {kind.toUtf8(), "kwaad"}});
    }

    const auto [ok, error] = zet_backup_terug(zip);
    QVERIFY(!ok);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(bytes_of(db_file()), db_bytes);
    QCOMPARE(QString::fromUtf8(bytes_of(settings_file())).split('\n'),
             QString::fromUtf8(settings_bytes).split('\n'));
    QCOMPARE(bytes_of(env.path("factuur_layout.json")), layout_bytes);
    QCOMPARE(QDir(env.data_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             data_files);
    QStringList now = QDir(env.work_dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    now.removeAll("bad.zip");
    now.removeAll("other.db");
    QCOMPARE(now, work_files);
}

void TestBackup::leftovers_of_broken_restore_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("left"); // hidden files left in the data and working folders
    QTest::addColumn<QStringList>("told"); // what the message must name; nothing told when empty
    QTest::newRow("copies beside files in place are removed") << "in place" << QStringList{} << QStringList{};
    QTest::newRow("a database set aside and never replaced comes back with its journal")
        << "db aside" << QStringList{} << QStringList{"velmora.db", "staat weer op zijn plaats"};
    QTest::newRow("two copies of a missing database are kept and named")
        << "two db copies"
        << QStringList{".velmora.db.voor-herstel-aaaaaa", ".velmora.db.voor-herstel-bbbbbb"}
        << QStringList{".velmora.db.voor-herstel-aaaaaa", ".velmora.db.voor-herstel-bbbbbb", "bewaard"};
    QTest::newRow("a missing settings file comes back, a layout's copy goes")
        << "settings aside" << QStringList{} << QStringList{"velmora_settings.json"};
}

// As a restore killed half-way leaves them: hidden copies beside the database, settings and layout.
void TestBackup::leftovers_of_broken_restore() {
    QFETCH(QString, kind);
    QFETCH(QStringList, left);
    QFETCH(QStringList, told);
    TestEnv env;
    write(env.path("factuur_layout.json"), "[]");
    Settings s = load_settings();
    s.set("bedrijf_naam", "Huidig");
    save_settings(s);
    const QByteArray db_bytes = bytes_of(db_file());
    const QByteArray settings_bytes = bytes_of(settings_file());
    const QDir data(env.data_dir());
    const auto beside = [&](const QString& name) { return data.filePath(name); };
    // An unrelated hidden file is never touched.
    write(beside(".velmora.db.iets-anders"), "x");
    write(beside(".velmora.db.herstel-qqqqqq"), "restored copy");
    write(beside(".velmora_settings.json.herstel-rrrrrr"), "{}");
    write(env.path(".factuur_layout.json.herstel-ssssss"), "[1]");
    write(env.path(".factuur_layout.json.voor-herstel-tttttt"), "[2]");
    if (kind == "in place") {
        write(beside(".velmora.db.voor-herstel-uuuuuu"), "older database");
        write(beside(".velmora.db-journal.voor-herstel-vvvvvv"), "older journal");
    } else if (kind == "db aside") {
        QVERIFY(QFile::rename(db_file(), beside(".velmora.db.voor-herstel-uuuuuu")));
        write(beside(".velmora.db-journal.voor-herstel-vvvvvv"), "its journal");
    } else if (kind == "two db copies") {
        QVERIFY(QFile::copy(db_file(), beside(".velmora.db.voor-herstel-aaaaaa")));
        QVERIFY(QFile::rename(db_file(), beside(".velmora.db.voor-herstel-bbbbbb")));
    } else if (kind == "settings aside") {
        QVERIFY(QFile::rename(settings_file(), beside(".velmora_settings.json.voor-herstel-wwwwww")));
    }

    const HerstelOpruiming opruiming = ruim_herstel_resten();
    const QString melding = herstel_melding(opruiming);
    QStringList found = data.entryList({".velmora*"}, QDir::Files | QDir::Hidden);
    found += QDir(env.work_dir()).entryList({".factuur*"}, QDir::Files | QDir::Hidden);
    found.removeAll(".velmora.db.iets-anders");
    QCOMPARE(found, left);
    QVERIFY(QFile::exists(beside(".velmora.db.iets-anders")));
    if (told.isEmpty()) QCOMPARE(melding, QString());
    for (const QString& part : told)
        QVERIFY2(melding.contains(part), qPrintable(melding));
    QCOMPARE(bytes_of(env.path("factuur_layout.json")), QByteArray("[]"));
    if (kind != "two db copies") QCOMPARE(bytes_of(db_file()), db_bytes);
    if (kind == "db aside")
        QCOMPARE(bytes_of(db_file() + "-journal"), QByteArray("its journal"));
    else
        QVERIFY(!QFile::exists(db_file() + "-journal"));
    QCOMPARE(bytes_of(settings_file()), settings_bytes);
}

void TestBackup::failed_backup_keeps_older_file() {
    TestEnv env;
    const QString zip = env.path("backup.zip");
    write(zip, "older backup");
    // A logo that cannot be read fails the backup.
    const QString unreadable = env.path("locked.png");
    write(unreadable, "x");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    PlainUserRights plain;
    const auto [ok2, error2] = maak_backup(zip, unreadable);
    QVERIFY(!ok2);
    QVERIFY(error2.contains("locked.png"));
    QCOMPARE(bytes_of(zip), QByteArray("older backup"));
}

void TestBackup::reset_empties_and_counts_from_one() {
    TestEnv env;
    const int accounts = get_db().scalar("SELECT MAX(id) FROM grootboek_rekeningen").toInt();
    Settings s = load_settings();
    s.set("smtp_pass", "geheim");
    s.set("gemini_api_key", "sleutel");
    save_settings(s);
    write(QDir(env.data_dir()).filePath("velmora_logo.png"), "p");
    write(QDir(env.data_dir()).filePath("velmora_logo.jpg"), "j");

    wis_administratie_tabellen();
    QVERIFY(wis_instellingen_en_logos().isEmpty());

    QCOMPARE(bytes_of(settings_file()), QByteArray("{}"));
    QCOMPARE(load_settings(), DEFAULT_SETTINGS());
    QVERIFY(!bytes_of(credentials_file()).contains("geheim"));
    QVERIFY(!QFile::exists(QDir(env.data_dir()).filePath("velmora_logo.png")));
    QVERIFY(!QFile::exists(QDir(env.data_dir()).filePath("velmora_logo.jpg")));
    QCOMPARE(insert_document({"verkoop", "2024-06-01", {{1, 1.0}}}), 1);
    Db db = get_db();
    QCOMPARE(db.insert("INSERT INTO klanten (naam) VALUES ('Nieuw')"), 1);
    QCOMPARE(db.insert("INSERT INTO producten (naam) VALUES ('Nieuw')"), 1);
    QCOMPARE(db.insert("INSERT INTO grootboek_rekeningen (code, naam, type) VALUES ('9999', 'x', 'kosten')"),
             accounts + 1);
}

void TestBackup::demo_detection() {
    TestEnv env;
    QVERIFY(alleen_voorbeeldgegevens());
    {
        Db db = get_db();
        db.exec("DELETE FROM klanten WHERE id = 3"); // fewer demo rows are still only demo rows
    }
    QVERIFY(alleen_voorbeeldgegevens());
    get_db().exec("INSERT INTO klanten (naam) VALUES ('Echte klant')");
    QVERIFY(!alleen_voorbeeldgegevens());
    get_db().exec("DELETE FROM klanten WHERE naam = 'Echte klant'");
    get_db().exec("UPDATE facturen SET nummer = 'F2024-099' WHERE id = 1");
    QVERIFY(!alleen_voorbeeldgegevens());
    get_db().exec("UPDATE facturen SET nummer = 'F2024-001' WHERE id = 1");
    get_db().exec("INSERT INTO uren (datum) VALUES ('2024-01-01')");
    QVERIFY(!alleen_voorbeeldgegevens());
}

QTEST_MAIN(TestBackup)
#include "test_backup.moc"

// The start-up sequence as a user meets it: a second copy on the same data, a copy that crashed,
// Qt's own texts in Dutch, a restore broken off, damaged settings and database files, and a read-only
// administration.
#include "app/administratie_slot.h"
#include "app/startup.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/amount_field.h"
#include "purchases/ui/kosten_dialog.h"
#include "settings/automatische_backup.h"
#include "support/plain_user_rights.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>

namespace {
// Runs the whole start-up; `while_running` runs inside the event loop, which then ends. The exit code.
int start_velmora(const std::function<void()>& while_running = {}) {
    QObject scope; // a refused start never runs the loop: its timer goes with this scope
    QTimer::singleShot(0, &scope, [&] {
        if (while_running) while_running();
        QCoreApplication::quit();
    });
    return run_velmora(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// Another copy of the program holding the administration: this test executable in its holding mode.
class OtherCopy {
public:
    explicit OtherCopy(const QString& dir) {
        process_.start(QCoreApplication::applicationFilePath(), {"--houd-administratie", dir});
        ready_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "genomen";
    }
    ~OtherCopy() {
        process_.kill();
        process_.waitForFinished();
    }
    bool ready() const { return ready_; }
    void crash() { // as a crash leaves it: the lock file stays, its process is gone
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool ready_ = false;
};

QStringList texts_of(const prompts::Responder& r) {
    QStringList out;
    for (const prompts::Asked& a : r.asked())
        out << a.title + ": " + a.text;
    return out;
}

// Restores write permission on leaving, so the temporary folders can go.
struct Writable {
    QString path;
    ~Writable() { QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner); }
};
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void second_copy_refused_crashed_copy_taken_over();
    void qt_texts_in_dutch();
    void broken_restore_put_right();
    void unreadable_settings_kept_aside_data();
    void unreadable_settings_kept_aside();
    void damaged_database_named_data();
    void damaged_database_named();
    void damaged_database_offers_newest_good_backup();
    void gone_attachments_told_once_backup_at_closing();
    void read_only_administration_opens_for_reading_data();
    void read_only_administration_opens_for_reading();
};

void TestStartup::second_copy_refused_crashed_copy_taken_over() {
    TestEnv env(false);
    OtherCopy other(env.data_dir());
    QVERIFY(other.ready());

    QCOMPARE(start_velmora(), 1);
    QCOMPARE(env.prompts().titles(), QStringList{"Velmora Pro"});
    QVERIFY2(env.prompts().last().text.startsWith(
                 QStringLiteral("Velmora Pro is al geopend op deze administratie (%1).")
                     .arg(QDir::toNativeSeparators(env.data_dir()))),
             qPrintable(env.prompts().last().text));
    // Nothing touched: no database, no settings, only the other copy's lock.
    QCOMPARE(QDir(env.data_dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"velmora.lock"});

    other.crash();
    env.prompts().clear();
    bool window_shown = false;
    QCOMPARE(start_velmora([&] { window_shown = !QApplication::topLevelWidgets().isEmpty(); }), 0);
    QVERIFY(window_shown);
    // Nothing to tell; a new administration only gets the first-run wizard.
    QCOMPARE(texts_of(env.prompts()), QStringList{"Welkom bij Velmora Pro — Eerste instelling: SetupWizard"});
    QVERIFY(QFile::exists(db_file()));
    QVERIFY(!QFile::exists(QDir(env.data_dir()).filePath("velmora.lock"))); // given back at the end
}

void TestStartup::qt_texts_in_dutch() {
    if (!QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_nl.qm")))
        QSKIP("Qt's Dutch translation (qt6-translations-l10n) is not installed");
    TestEnv env(false);
    QString yes, undo;
    QCOMPARE(start_velmora([&] {
                 yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
                 undo = QCoreApplication::translate("QLineEdit", "&Undo");
             }),
             0);
    QCOMPARE(yes, QString("&Ja"));
    QCOMPARE(undo, QString("&Ongedaan maken"));
}

// A restore killed after it set the database aside: the next start puts it back and says so.
void TestStartup::broken_restore_put_right() {
    TestEnv env;
    get_db().exec("INSERT INTO klanten (naam) VALUES ('Bewaard BV')");
    const QDir data(env.data_dir());
    QVERIFY(QFile::rename(db_file(), data.filePath(".velmora.db.voor-herstel-abc123")));
    write_file(data.filePath(".velmora.db.herstel-def456"), "half extracted");
    int kept = 0;
    QCOMPARE(start_velmora([&] {
                 kept = get_db().scalar("SELECT COUNT(*) FROM klanten WHERE naam = 'Bewaard BV'").toInt();
             }),
             0);
    QCOMPARE(kept, 1);
    QCOMPARE(env.prompts().titles().value(0), QString("Backup terugzetten"));
    const QString text = env.prompts().asked().first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(db_file())), qPrintable(text));
    QCOMPARE(data.entryList({"*herstel*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestStartup::unreadable_settings_kept_aside_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("invalid json") << QByteArray("{\"bedrijf_naam\": \"Jansen\",");
    QByteArray noise(2048, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 7) % 256);
    QTest::newRow("random bytes") << noise;
    QTest::newRow("an array") << QByteArray(R"(["bedrijf_naam", "Jansen"])");
}

void TestStartup::unreadable_settings_kept_aside() {
    QFETCH(QByteArray, content);
    TestEnv env;
    write_file(settings_file(), content);
    QString company;
    QCOMPARE(start_velmora([&] { company = load_settings().value("bedrijf_naam"); }), 0);
    QCOMPARE(company, QString("Mijn Bedrijf")); // it runs on the defaults

    const QStringList kept = QDir(env.data_dir()).entryList({"velmora_settings.onleesbaar-*.json"});
    QCOMPARE(kept.size(), 1);
    const QString kept_as = QDir(env.data_dir()).filePath(kept.first());
    QCOMPARE(read_file(kept_as), content);
    // On the defaults the company is no longer set up, so the wizard follows the warning.
    QCOMPARE(env.prompts().titles(),
             (QStringList{"Instellingen", "Welkom bij Velmora Pro — Eerste instelling"}));
    const QString text = env.prompts().asked().first().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(settings_file())) &&
                 text.contains(QDir::toNativeSeparators(kept_as)) && text.contains("standaardinstellingen"),
             qPrintable(text));
}

void TestStartup::damaged_database_named_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << "file";
    QTest::newRow("damaged pages") << "pages";
}

void TestStartup::damaged_database_named() {
    QFETCH(QString, damage);
    TestEnv env;
    QByteArray bytes = read_file(db_file());
    if (damage == "file") {
        bytes = QByteArray(16384, 'x');
    } else {
        const int size = get_db().scalar("PRAGMA page_size").toInt();
        for (qsizetype at = size; at < bytes.size(); ++at) // every page but the first, the schema's
            bytes[at] = char(0x5a);
    }
    write_file(db_file(), bytes);

    QCOMPARE(start_velmora(), 1);
    // Named at the start check first; without an automatic backup there is nothing to offer.
    QCOMPARE(env.prompts().titles(), (QStringList{"Database beschadigd", "Fout"}));
    const QString check = env.prompts().asked().first().text;
    QVERIFY2(check.startsWith("De database " + QDir::toNativeSeparators(db_file()) + " is beschadigd:") &&
                 check.contains("Er is geen automatische backup die in orde is."),
             qPrintable(check));
    const QString text = env.prompts().last().text;
    QVERIFY2(text.startsWith("De database kan niet worden geopend.\n\nHet databasebestand " +
                             QDir::toNativeSeparators(db_file()) + " is beschadigd. Zet een back-up terug"),
             qPrintable(text));
    QCOMPARE(read_file(db_file()), bytes); // left as it was, for whoever tries to rescue it
}

void TestStartup::damaged_database_offers_newest_good_backup() {
    TestEnv env;
    get_db().exec("INSERT INTO klanten (naam) VALUES ('Uit de backup')");
    const QString map = backup_map(load_settings());
    const QDateTime toen(QDate(2024, 6, 14), QTime(17, 30));
    QVERIFY(maak_automatische_backup(map, toen, {}).ok);
    // A newer one that does not check out is passed over.
    write_file(QDir(map).filePath(automatische_backup_naam(toen.addSecs(3600))), "geen zip");
    QByteArray bytes = read_file(db_file());
    bytes = QByteArray(16384, 'x');
    write_file(db_file(), bytes);

    env.prompts().answer(true); // put the backup back
    QCOMPARE(start_velmora(), 0);
    const QStringList titles = env.prompts().titles();
    QVERIFY2(titles.size() >= 2 && titles[0] == "Database beschadigd" && titles[1] == "Backup teruggezet",
             qPrintable(titles.join(", ")));
    const QString question = env.prompts().asked().first().text;
    QVERIFY2(question.contains(QDir::toNativeSeparators(db_file())) && question.contains("14-06-2024 17:30"),
             qPrintable(question));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM klanten WHERE naam = 'Uit de backup'").toInt(), 1);
    const QStringList kept = QDir(env.data_dir()).entryList({"velmora-beschadigd-*.db"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(read_file(QDir(env.data_dir()).filePath(kept.first())), bytes);
}

void TestStartup::gone_attachments_told_once_backup_at_closing() {
    TestEnv env;
    Settings s = load_settings();
    s.set("bedrijf_naam", "Jansen Advies"); // set up, so no wizard
    save_settings(s);
    const QString gone = env.path("verhuisd/kpn.pdf");
    get_db().exec("UPDATE facturen SET bijlage_pad = ? WHERE nummer = 'INK-002'", {gone});
    const QString map = QDir(env.data_dir()).filePath("backups");

    QCOMPARE(start_velmora(), 0);
    QCOMPARE(env.prompts().titles(), QStringList{"Bijlagen"});
    QVERIFY2(env.prompts().last().text.contains("INK-002: " + QDir::toNativeSeparators(gone)),
             qPrintable(env.prompts().last().text));
    // Closing made the automatic backup, checked.
    const QList<AutomatischeBackup> made = automatische_backups(map);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().controle, QString("ok"));

    env.prompts().clear();
    QCOMPARE(start_velmora(), 0);
    QCOMPARE(env.prompts().titles(), QStringList());
}

void TestStartup::read_only_administration_opens_for_reading_data() {
    QTest::addColumn<bool>("folder"); // the data folder is read-only, else the database file
    QTest::newRow("read-only database file") << false;
    QTest::newRow("read-only data folder") << true;
}

void TestStartup::read_only_administration_opens_for_reading() {
    QFETCH(bool, folder);
    TestEnv env;
    const QString target = folder ? env.data_dir() : db_file();
    const Writable restore{target};
    QVERIFY(
        QFile::setPermissions(target, QFile::permissions(target) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                                     QFile::WriteGroup | QFile::WriteOther)));
    PlainUserRights rights;
    if (!rights.active()) QSKIP("root cannot give up writing into read-only files here");

    QStringList during_run;
    QCOMPARE(start_velmora([&] {
                 during_run = texts_of(env.prompts()); // the pages showed without a word
                 KostenDialog dlg;
                 dlg.bedrag->setValue(12.5);
                 dlg.btn_opslaan->click();
                 QCOMPARE(dlg.result(), int(QDialog::Rejected)); // left open with what was typed
                 QCOMPARE(dlg.bedrag->value(), 12.5);
             }),
             0);
    QCOMPARE(during_run.size(), 1);
    QVERIFY2(during_run.first().startsWith("Alleen-lezen: " + alleen_lezen_melding()),
             qPrintable(during_run.first()));
    QVERIFY(alleen_lezen_melding().contains(QDir::toNativeSeparators(env.data_dir())));
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.startsWith(alleen_lezen_melding()),
             qPrintable(env.prompts().last().text));
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--houd-administratie") == 0) {
        QCoreApplication app(argc, argv);
        const AdministratieSlot slot(QString::fromLocal8Bit(argv[2]));
        std::puts(slot.uitkomst() == AdministratieSlot::Uitkomst::Genomen ? "genomen" : "niet genomen");
        std::fflush(stdout);
        std::getchar(); // holds it until killed, or until the test that started it is gone
        return 0;
    }
    QApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"

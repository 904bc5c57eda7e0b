#include "core/db.h"
#include "core/outside.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/settings.h"
#include "settings/automatische_backup.h"
#include "settings/ui/instellingen_page.h"
#include "support/pdf_text.h"
#include "support/plain_user_rights.h"
#include "support/smtp_server.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
} // namespace

class TestInstellingenPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }
    void preview_writes_nothing();
    void beginsaldo_refused_or_kept_data();
    void beginsaldo_refused_or_kept();
    void unwritable_settings_keep_the_fields();
    void refresh_takes_what_the_wizard_stored();
    void mail_test_data();
    void mail_test();
    void automatic_backups_listed_and_restored();
};

void TestInstellingenPage::preview_writes_nothing() {
    TestEnv env;
    save_settings(load_settings());
    const QByteArray settings_before = bytes_of(settings_file());
    const QByteArray credentials_before = bytes_of(credentials_file());
    InstellingenPage page;
    page.fields["bedrijf_naam"]->setText("Voorbeeldnaam Nieuw");
    page.fields["smtp_pass"]->setText("nog niet opgeslagen");
    page._ververs_preview();
    QVERIFY(!page.preview_pdf.isEmpty());
    QString words;
    for (const auto& w : pdftext::read_pdf(page.preview_pdf).words)
        words += w.text + ' ';
    QVERIFY2(words.contains("Voorbeeldnaam Nieuw"), qPrintable(words));
    QCOMPARE(bytes_of(settings_file()), settings_before);
    QCOMPARE(bytes_of(credentials_file()), credentials_before);
    QVERIFY(!page.preview->pixmap().isNull());
    // A new preview removes the one before.
    const QString first = page.preview_pdf;
    page._ververs_preview();
    QVERIFY(!QFile::exists(first));
}

void TestInstellingenPage::beginsaldo_refused_or_kept_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("opgeslagen");
    QTest::newRow("Dutch") << "1.250,50" << true;
    QTest::newRow("point") << "1250.50" << true;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("English") << "1,250.50" << false;
    QTest::newRow("inf") << "inf" << false;
}

void TestInstellingenPage::beginsaldo_refused_or_kept() {
    QFETCH(QString, tekst);
    QFETCH(bool, opgeslagen);
    TestEnv env;
    InstellingenPage page;
    QSignalSpy changed(&page, &Page::settingsChanged);
    page.fields["beginsaldo"]->setText(tekst);
    page._save();
    QCOMPARE(load_settings().value("beginsaldo") == tekst, opgeslagen);
    QCOMPARE(changed.size(), opgeslagen ? 1 : 0);
    QCOMPARE(page.fields["beginsaldo"]->text(), tekst);
    if (!opgeslagen) {
        QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
        QVERIFY(env.prompts().last().text.contains("Beginsaldo"));
        QVERIFY(!QFile::exists(settings_file()));
    }
}

void TestInstellingenPage::unwritable_settings_keep_the_fields() {
    TestEnv env;
    save_settings(load_settings());
    InstellingenPage page;
    QSignalSpy changed(&page, &Page::settingsChanged);
    page.fields["bedrijf_naam"]->setText("Nieuw BV");
    QFile::setPermissions(env.data_dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        PlainUserRights plain;
        page._save();
    }
    QFile::setPermissions(env.data_dir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
    QVERIFY(!env.prompts().titles().contains("Opgeslagen"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(page.fields["bedrijf_naam"]->text(), QStringLiteral("Nieuw BV"));
}

void TestInstellingenPage::refresh_takes_what_the_wizard_stored() {
    TestEnv env;
    InstellingenPage page; // built before the wizard ran
    Settings s = load_settings();
    s.set("bedrijf_naam", "Uit de wizard");
    save_settings(s);
    page.refresh();
    page._save();
    QCOMPARE(load_settings().value("bedrijf_naam"), QStringLiteral("Uit de wizard"));
    // Unsaved edits survive a visit.
    page.fields["bedrijf_stad"]->setText("Zwolle");
    page.refresh();
    QCOMPARE(page.fields["bedrijf_stad"]->text(), QStringLiteral("Zwolle"));
}

void TestInstellingenPage::mail_test_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("title");
    QTest::newRow("465 implicit TLS") << int(SmtpServer::Mode::ImplicitTls) << "465"
                                      << "geheim wachtwoord"
                                      << "SMTP";
    QTest::newRow("empty port STARTTLS") << int(SmtpServer::Mode::StartTls) << ""
                                         << "geheim wachtwoord"
                                         << "SMTP";
    QTest::newRow("wrong password") << int(SmtpServer::Mode::StartTls) << ""
                                    << "fout"
                                    << "SMTP fout";
}

void TestInstellingenPage::mail_test() {
    QFETCH(int, mode);
    QFETCH(QString, port);
    QFETCH(QString, password);
    QFETCH(QString, title);
    TestEnv env;
    SmtpServer server{SmtpServer::Mode(mode)};
    QVERIFY2(server.ok(), qPrintable(server.error()));
    const QString real = port == "465" ? "smtps://127.0.0.1:465" : "smtp://127.0.0.1:587";
    const QString local =
        (port == "465" ? "smtps://127.0.0.1:" : "smtp://127.0.0.1:") + QString::number(server.port());
    outside::set_endpoint_for_tests(real, local);
    InstellingenPage page;
    page.fields["smtp_host"]->setText("127.0.0.1");
    page.fields["smtp_port"]->setText(port);
    page.fields["smtp_user"]->setText("kees@velmora.test");
    page.fields["smtp_pass"]->setText(password); // typed, never saved
    page._test_smtp();
    outside::set_endpoint_for_tests(real, {});
    QCOMPARE(env.prompts().last().title, title);
    if (title == "SMTP") {
        QCOMPARE(env.prompts().last().text, QStringLiteral("✓ Verbinding geslaagd!"));
        QTRY_COMPARE(server.quits(), 1);
        QCOMPARE(server.received().size(), 0);
    }
    QVERIFY(!QFile::exists(settings_file()));
}

void TestInstellingenPage::automatic_backups_listed_and_restored() {
    TestEnv env;
    InstellingenPage page;
    QCOMPARE(page.backup_lijst->rowCount(), 0);
    QCOMPARE(page.backup_map_edit->placeholderText(),
             QDir::toNativeSeparators(QDir(env.data_dir()).filePath("backups")));

    // The folder typed in and saved is where the list looks.
    const QString map = env.path("gesynchroniseerd");
    QTest::keyClicks(page.backup_map_edit, map);
    page._save();
    QCOMPARE(load_settings().value("backup_map"), map);
    get_db().exec("INSERT INTO klanten (naam) VALUES ('In de backup')");
    QVERIFY(maak_automatische_backup(map, QDateTime(QDate(2024, 6, 14), QTime(18, 5)), {}).ok);
    get_db().exec("DELETE FROM klanten WHERE naam = 'In de backup'");
    page.refresh();
    QCOMPARE(page.backup_lijst->rowCount(), 1);
    QCOMPARE(page.backup_lijst->item(0, 0)->text(), QString("14-06-2024 18:05"));
    QVERIFY(page.backup_lijst->item(0, 1)->text().endsWith(" MB"));
    QCOMPARE(page.backup_lijst->item(0, 2)->text(), QString("✓ in orde"));

    auto* herstel = qobject_cast<QPushButton*>(page.backup_lijst->cellWidget(0, 3));
    QVERIFY(herstel);
    QCOMPARE(herstel->text(), QString("Herstel"));
    herstel->click(); // the question is answered No
    QCOMPARE(env.prompts().last().title, QString("Bevestigen"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM klanten WHERE naam = 'In de backup'").toInt(), 0);
    env.prompts().answer(true);
    herstel->click();
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM klanten WHERE naam = 'In de backup'").toInt(), 1);
    QCOMPARE(page.backup_status->text(),
             QString("✓ Backup teruggezet. Herstart de applicatie voor volledige werking."));
}

QTEST_MAIN(TestInstellingenPage)
#include "test_instellingen_page.moc"

// The mail dialog against a real local SMTP server.
#include "core/outside.h"
#include "core/settings.h"
#include "documents/ui/mail_dialog.h"
#include "support/smtp_server.h"
#include "support/test_env.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString USER = QStringLiteral("kees@velmora.test");
const QString PASS = QStringLiteral("geheim");

void configure(quint16 port, const QString& password = PASS) {
    Settings s = load_settings();
    s.set("smtp_host", "127.0.0.1");
    s.set("smtp_port", QString::number(port));
    s.set("smtp_user", USER);
    s.set("smtp_pass", password);
    save_settings(s);
}

} // namespace

class TestMailDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }

    void shows_what_it_was_given() {
        TestEnv env;
        MailDialog d(nullptr, "jan@klant.test", "Factuur F2024-001", "Beste Jan", "/tmp/x/factuur_123.pdf",
                     "Factuur_F2024-001.pdf");
        QCOMPARE(d.windowTitle(), QStringLiteral("E-mail versturen"));
        QVERIFY(d.minimumWidth() >= 560 && d.minimumHeight() >= 440);
        QCOMPARE(d.to_edit()->text(), QStringLiteral("jan@klant.test"));
        QCOMPARE(d.subject_edit()->text(), QStringLiteral("Factuur F2024-001"));
        QCOMPARE(d.body_edit()->toPlainText(), QStringLiteral("Beste Jan"));
        auto* label = d.findChild<QLabel*>("mail_bijlage");
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("📎 Bijlage: Factuur_F2024-001.pdf"));

        MailDialog unlabeled(nullptr, {}, {}, {}, "/tmp/x/factuur_123.pdf");
        QCOMPARE(unlabeled.findChild<QLabel*>("mail_bijlage")->text(),
                 QStringLiteral("📎 Bijlage: factuur_123.pdf"));
        MailDialog none(nullptr);
        QVERIFY(!none.findChild<QLabel*>("mail_bijlage"));
    }

    void empty_recipient_sends_nothing() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(server.port());
        MailDialog d(nullptr, "   ", "Onderwerp", "Tekst");
        d.show();
        QTest::mouseClick(d.send_button(), Qt::LeftButton);
        QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
        QCOMPARE(env.prompts().last().text, QStringLiteral("Vul een ontvanger in."));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(server.received().size(), 0);
    }

    void failure_keeps_everything_then_retry_succeeds() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(server.port(), "fout");
        const QString pdf = env.path("factuur_tmp.pdf");
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 test");
        f.close();

        MailDialog d(nullptr, "  jan@klant.test  ", "Factuur", "Beste Jan", pdf, "Factuur F2024-001.pdf");
        d.show();
        d.body_edit()->setPlainText("Beste Jan, aangepast");
        QTest::mouseClick(d.send_button(), Qt::LeftButton);
        QCOMPARE(env.prompts().last().title, QStringLiteral("Fout bij versturen"));
        QCOMPARE(env.prompts().last().text, QStringLiteral("Login denied"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.to_edit()->text(), QStringLiteral("  jan@klant.test  "));
        QCOMPARE(d.body_edit()->toPlainText(), QStringLiteral("Beste Jan, aangepast"));

        configure(server.port()); // the user fixes the password and tries again
        QTest::mouseClick(d.send_button(), Qt::LeftButton);
        QCOMPARE(env.prompts().last().title, QStringLiteral("Verstuurd"));
        QCOMPARE(env.prompts().last().text, QStringLiteral("E-mail verstuurd naar jan@klant.test"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(pdf)); // the caller's file is left alone

        const auto got = server.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].rcpt, QStringList{"jan@klant.test"});
        QVERIFY(got[0].data.contains("filename=\"Factuur F2024-001.pdf\""));
    }

    void cancel_sends_nothing() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(server.port());
        MailDialog d(nullptr, "jan@klant.test", "Onderwerp", "Tekst");
        d.show();
        auto buttons = d.findChildren<QPushButton*>();
        auto it = std::find_if(buttons.begin(), buttons.end(),
                               [](QPushButton* b) { return b->text() == "Annuleren"; });
        QVERIFY(it != buttons.end());
        QTest::mouseClick(*it, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(env.prompts().asked().isEmpty());
        QCOMPARE(server.received().size(), 0);
    }

    void not_configured_is_a_send_failure() {
        TestEnv env;
        MailDialog d(nullptr, "jan@klant.test", "Onderwerp", "Tekst");
        d.show();
        QTest::mouseClick(d.send_button(), Qt::LeftButton);
        QCOMPARE(env.prompts().last().title, QStringLiteral("Fout bij versturen"));
        QCOMPARE(env.prompts().last().text,
                 QStringLiteral("SMTP niet geconfigureerd. Stel SMTP in onder Instellingen."));
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(TestMailDialog)
#include "test_mail_dialog.moc"

// Sending through a real SMTP server on 127.0.0.1.
#include "core/outside.h"
#include "core/settings.h"
#include "documents/smtp_mail.h"
#include "support/smtp_server.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <curl/curl.h>

namespace {

const QString USER = QStringLiteral("kees@velmora.test");
const QString PASS = QStringLiteral("geheim wachtwoord");

void configure(const QString& port, const QString& password = PASS, const QString& van_naam = {},
               const QString& host = QStringLiteral("127.0.0.1")) {
    Settings s = load_settings();
    s.set("smtp_host", host);
    s.set("smtp_port", port);
    s.set("smtp_user", USER);
    s.set("smtp_pass", password);
    s.set("smtp_van_naam", van_naam);
    save_settings(s);
}

QString header(const QJsonObject& parsed, const QString& name) {
    for (const QJsonValue& h : parsed.value("headers").toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return {};
}

QByteArray payload(const QJsonObject& part) {
    return QByteArray::fromBase64(part.value("payload").toString().toLatin1());
}

QString lib_text(CURLcode code) {
    return QString::fromUtf8(curl_easy_strerror(code));
}

// Bytes that trip up careless encoders: every byte value, a lone "." line and CR/LF pairs.
QByteArray awkward_bytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    b += "\r\n.\r\n..\r\n\n\r\0end";
    b.append('\0');
    return b.repeated(40);
}

} // namespace

class TestMailSmtp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { outside::set_test_ca_bundle(SmtpServer::ca_file()); }
    void cleanupTestCase() { outside::set_test_ca_bundle({}); }

    void attachment_arrives_intact() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(QString::number(server.port()), PASS, QStringLiteral("Jansen, B.V."));
        const QString path = env.path("factuur.pdf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(awkward_bytes());
        f.close();

        const QString subject = QStringLiteral("Factuur F2024-001 — € 877,25");
        const QString body = QStringLiteral("Beste klant,\n\nHierbij de factuur.\n.\nGroet, Müller");
        const auto [ok, error] =
            send_mail_smtp("jan@klant.test", subject, body, path, QStringLiteral("Factuur F2024-001.pdf"));
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(error, QString());

        const auto got = server.received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].mail_from, USER);
        QCOMPARE(got[0].rcpt, QStringList{"jan@klant.test"});
        QVERIFY(got[0].authenticated);
        QCOMPARE(got[0].login, USER);
        // The password is in no form part of the message.
        QVERIFY(!got[0].data.contains(PASS.toUtf8()));
        QVERIFY(!got[0].data.contains(PASS.toUtf8().toBase64()));
        QVERIFY(
            got[0].data.contains("Content-Disposition: attachment; filename=\"Factuur F2024-001.pdf\"\r\n"));

        const QJsonObject m = SmtpServer::parse(got[0].data);
        QCOMPARE(m.value("from_count").toInt(), 1);
        QCOMPARE(m.value("from_display").toString(), QStringLiteral("Jansen, B.V."));
        QCOMPARE(m.value("from_addr").toString(), USER);
        QCOMPARE(header(m, "To"), QStringLiteral("jan@klant.test"));
        QCOMPARE(header(m, "Subject"), subject);
        QVERIFY(!header(m, "Date").isEmpty());
        QVERIFY(header(m, "Message-ID").endsWith(QStringLiteral("@velmora.test>")));
        const QJsonArray parts = m.value("parts").toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].toObject().value("type").toString(), QStringLiteral("text/plain"));
        QCOMPARE(parts[0].toObject().value("charset").toString(), QStringLiteral("utf-8"));
        QCOMPARE(parts[0].toObject().value("encoding").toString(), QStringLiteral("base64"));
        QCOMPARE(QString::fromUtf8(payload(parts[0].toObject())), QString(body).replace("\n", "\r\n"));
        const QJsonObject att = parts[1].toObject();
        QCOMPARE(att.value("type").toString(), QStringLiteral("application/octet-stream"));
        QCOMPARE(att.value("encoding").toString(), QStringLiteral("base64"));
        QCOMPARE(att.value("disposition").toString(), QStringLiteral("attachment"));
        QCOMPARE(att.value("filename").toString(), QStringLiteral("Factuur F2024-001.pdf"));
        QCOMPARE(payload(att), awkward_bytes());
        QCOMPARE(server.quits(), 1);
    }

    void implicit_tls_on_465() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::ImplicitTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        // Port 465 itself is not ours to take; only the implicit-TLS address is sent to the test server.
        outside::set_endpoint_for_tests("smtps://127.0.0.1:465",
                                        "smtps://127.0.0.1:" + QString::number(server.port()));
        configure("465");
        const auto [ok, error] = send_mail_smtp("jan@klant.test", "Test", "Tekst");
        outside::set_endpoint_for_tests("smtps://127.0.0.1:465", {});
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(server.received().size(), 1);
        QVERIFY(server.received()[0].authenticated);
    }

    void port_rules_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("url");
        QTest::newRow("465 implicit") << "465"
                                      << "smtps://mail.test:465";
        QTest::newRow("587") << "587"
                             << "smtp://mail.test:587";
        QTest::newRow("25") << "25"
                            << "smtp://mail.test:25";
        QTest::newRow("letters") << "58a7"
                                 << "smtp://mail.test:587";
        QTest::newRow("empty") << ""
                               << "smtp://mail.test:587";
        QTest::newRow("space inside") << "46 5"
                                      << "smtp://mail.test:587";
        QTest::newRow("minus") << "-465"
                               << "smtp://mail.test:587";
    }
    void port_rules() {
        QFETCH(QString, port);
        QFETCH(QString, url);
        QCOMPARE(smtp_url("mail.test", port), url);
    }

    void sender_name_falls_back_to_company() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(QString::number(server.port())); // smtp_van_naam empty, bedrijf_naam "Mijn Bedrijf"
        const auto [ok, error] = send_mail_smtp("jan@klant.test", "Test", "Tekst");
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(server.received().size(), 1);
        QVERIFY(server.received()[0].data.startsWith("From: Mijn Bedrijf <kees@velmora.test>\r\n"));
    }

    void vanished_attachment_sends_text_alone() {
        TestEnv env;
        SmtpServer server(SmtpServer::Mode::StartTls, USER, PASS);
        QVERIFY2(server.ok(), qPrintable(server.error()));
        configure(QString::number(server.port()));
        const QString path = env.path("weg.pdf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.close();
        QVERIFY(QFile::remove(path));
        const auto [ok, error] = send_mail_smtp("jan@klant.test", "Factuur", "Tekst", path, "Factuur.pdf");
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(server.received().size(), 1);
        const QJsonArray parts = SmtpServer::parse(server.received()[0].data).value("parts").toArray();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0].toObject().value("type").toString(), QStringLiteral("text/plain"));
    }

    void failures_data() {
        QTest::addColumn<int>("mode"); // -1: nothing listens
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("expected"); // the text the answer starts with
        QTest::newRow("wrong password")
            << int(SmtpServer::Mode::StartTls) << "fout" << true << lib_text(CURLE_LOGIN_DENIED);
        QTest::newRow("refused connection") << -1 << PASS << true << lib_text(CURLE_COULDNT_CONNECT);
        QTest::newRow("no STARTTLS") << int(SmtpServer::Mode::NoStartTls) << PASS << true
                                     << lib_text(CURLE_USE_SSL_FAILED);
        QTest::newRow("untrusted certificate")
            << int(SmtpServer::Mode::StartTls) << PASS << false << lib_text(CURLE_PEER_FAILED_VERIFICATION);
        QTest::newRow("implicit TLS untrusted") << int(SmtpServer::Mode::ImplicitTls) << PASS << false
                                                << lib_text(CURLE_PEER_FAILED_VERIFICATION);
        QTest::newRow("no login offered")
            << int(SmtpServer::Mode::NoAuth) << PASS << true << SMTP_GEEN_AANMELDING;
    }
    void failures() {
        QFETCH(int, mode);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(QString, expected);
        TestEnv env;
        std::unique_ptr<SmtpServer> server;
        quint16 port = SmtpServer::closed_port();
        if (mode >= 0) {
            server = std::make_unique<SmtpServer>(SmtpServer::Mode(mode), USER, PASS);
            QVERIFY2(server->ok(), qPrintable(server->error()));
            port = server->port();
        }
        configure(mode == int(SmtpServer::Mode::ImplicitTls) ? "465" : QString::number(port), password);
        const QString implicit_url = "smtps://127.0.0.1:" + QString::number(port);
        outside::set_endpoint_for_tests("smtps://127.0.0.1:465", implicit_url);
        if (!trusted) outside::set_test_ca_bundle(SmtpServer::other_ca_file());
        const auto [ok, error] = send_mail_smtp("jan@klant.test", "Test", "Tekst");
        outside::set_test_ca_bundle(SmtpServer::ca_file());
        outside::set_endpoint_for_tests("smtps://127.0.0.1:465", {});
        QVERIFY(!ok);
        QVERIFY2(error.startsWith(expected), qPrintable(error));
        QVERIFY(!error.contains(password));
        if (server) QCOMPARE(server->received().size(), 0);
    }

    void not_configured_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::newRow("no host") << "" << USER;
        QTest::newRow("blank host") << "  " << USER;
        QTest::newRow("no user") << "127.0.0.1"
                                 << "";
    }
    void not_configured() {
        QFETCH(QString, host);
        QFETCH(QString, user);
        TestEnv env;
        Settings s = load_settings();
        s.set("smtp_host", host);
        s.set("smtp_user", user);
        save_settings(s);
        const auto [ok, error] = send_mail_smtp("jan@klant.test", "Test", "Tekst");
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("SMTP niet geconfigureerd. Stel SMTP in onder Instellingen."));
    }
};

QTEST_MAIN(TestMailSmtp)
#include "test_mail_smtp.moc"

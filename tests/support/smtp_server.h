#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on 127.0.0.1 (Debian's aiosmtpd, run by tests/support/smtp_server.py) on a
// free port, stopped when the object goes. Its certificate for localhost/127.0.0.1 is signed by a
// test CA made with openssl once per test process.
class SmtpServer {
public:
    enum class Mode {
        StartTls,    // STARTTLS required, login after TLS
        ImplicitTls, // TLS from the first byte, login required
        NoStartTls,  // plain only, login offered
        NoAuth,      // STARTTLS, but no login offered
    };
    struct Received {
        QByteArray data; // the message as the server got it
        QString mail_from;
        QStringList rcpt;
        bool authenticated = false;
        QString login;
    };

    explicit SmtpServer(Mode mode, const QString& user = QStringLiteral("kees@velmora.test"),
                        const QString& password = QStringLiteral("geheim wachtwoord"));
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool ok() const { return port_ != 0; }
    QString error() const { return error_; }
    quint16 port() const { return port_; }
    QList<Received> received() const;
    int quits() const; // QUIT commands seen so far

    // A message read back by Python's e-mail parser: "headers" (decoded), "from_display",
    // "from_addr", "from_count" and "parts" (type, charset, disposition, filename, payload in base64).
    static QJsonObject parse(const QByteArray& message);

    // The CA that signed the server's certificate, and a CA that signed nothing we serve.
    static QString ca_file();
    static QString other_ca_file();
    // A port on 127.0.0.1 where nothing listens.
    static quint16 closed_port();

private:
    QProcess process_;
    QTemporaryDir out_;
    quint16 port_ = 0;
    QString error_;
};

#include "support/smtp_server.h"

#include "support/test_certificates.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString mode_name(SmtpServer::Mode mode) {
    switch (mode) {
    case SmtpServer::Mode::StartTls:
        return QStringLiteral("starttls");
    case SmtpServer::Mode::ImplicitTls:
        return QStringLiteral("implicit");
    case SmtpServer::Mode::NoStartTls:
        return QStringLiteral("nostarttls");
    case SmtpServer::Mode::NoAuth:
        return QStringLiteral("noauth");
    }
    return {};
}

// The script sits beside this file.
QString script_path() {
    return QStringLiteral(VELMORA_TEST_SUPPORT "/smtp_server.py");
}

} // namespace

QString SmtpServer::ca_file() {
    return test_certificates::ca_file();
}
QString SmtpServer::other_ca_file() {
    return test_certificates::other_ca_file();
}

quint16 SmtpServer::closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd); // bound but never listening: connections are refused
    return port;
}

SmtpServer::SmtpServer(Mode mode, const QString& user, const QString& password) {
    if (!test_certificates::error().isEmpty()) {
        error_ = test_certificates::error();
        return;
    }
    const QString script = script_path();
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's Python, the one that has aiosmtpd.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {script, mode_name(mode), test_certificates::server_cert(),
                    test_certificates::server_key(), out_.path(), user, password});
    if (!process_.waitForStarted(10000)) {
        error_ = process_.errorString();
        return;
    }
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(15000))
        line += process_.readAllStandardOutput();
    if (!line.startsWith("READY ")) {
        error_ = QString::fromLocal8Bit(line + process_.readAllStandardError());
        return;
    }
    port_ = quint16(line.mid(6).trimmed().toUInt());
}

SmtpServer::~SmtpServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel(); // the script stops when its input closes
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

int SmtpServer::quits() const {
    QFile f(QDir(out_.path()).filePath(QStringLiteral("quits")));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

QJsonObject SmtpServer::parse(const QByteArray& message) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("m.eml")));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(message);
    f.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script_path(), QStringLiteral("parse"), f.fileName()});
    if (!p.waitForFinished(30000)) return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QList<SmtpServer::Received> SmtpServer::received() const {
    QList<Received> out;
    const QDir dir(out_.path());
    for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        Received r;
        QFile eml(dir.filePath(name));
        if (eml.open(QIODevice::ReadOnly)) r.data = eml.readAll();
        QFile meta(dir.filePath(name.chopped(4) + QStringLiteral(".json")));
        if (meta.open(QIODevice::ReadOnly)) {
            const QJsonObject o = QJsonDocument::fromJson(meta.readAll()).object();
            r.mail_from = o.value("mail_from").toString();
            for (const QJsonValue& v : o.value("rcpt_tos").toArray())
                r.rcpt.append(v.toString());
            r.authenticated = o.value("authenticated").toBool();
            r.login = o.value("login").toString();
        }
        out.append(r);
    }
    return out;
}

#include "support/test_certificates.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace {

struct Certificates {
    QTemporaryDir dir;
    QString error;
    QString path(const QString& name) const { return dir.filePath(name); }
};

bool run_openssl(const QStringList& args, const QString& cwd, QString* error) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2")
                     .arg(args.join(u' '), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool make_ca(const QString& dir, const QString& name, QString* error) {
    return run_openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", name + ".key", "-out", name + ".pem", "-days", "3650", "-subj",
                        "/CN=Velmora test " + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                        "keyUsage=critical,keyCertSign,cRLSign"},
                       dir, error);
}

// Made once per test process; the server certificate names localhost and 127.0.0.1.
const Certificates& certificates() {
    static const std::unique_ptr<Certificates> certs = [] {
        auto c = std::make_unique<Certificates>();
        const QString d = c->dir.path();
        QFile ext(c->path("server.ext"));
        if (ext.open(QIODevice::WriteOnly))
            ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"
                      "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n");
        ext.close();
        if (make_ca(d, "ca", &c->error) && make_ca(d, "other_ca", &c->error) &&
            run_openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"},
                        d, &c->error))
            run_openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "server.pem", "-days", "3650", "-extfile", "server.ext"},
                        d, &c->error);
        return c;
    }();
    return *certs;
}

} // namespace

namespace test_certificates {
QString error() {
    return certificates().error;
}
QString ca_file() {
    return certificates().path("ca.pem");
}
QString other_ca_file() {
    return certificates().path("other_ca.pem");
}
QString server_cert() {
    return certificates().path("server.pem");
}
QString server_key() {
    return certificates().path("server.key");
}
} // namespace test_certificates

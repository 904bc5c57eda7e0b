#include "support/https_stub.h"

#include "core/outside.h"
#include "support/test_certificates.h"

#include <QFile>
#include <QJsonDocument>

HttpsStub::HttpsStub(const QString& script, const QString& endpoint_name, const QString& path)
    : endpoint_name_(endpoint_name) {
    if (!test_certificates::error().isEmpty()) {
        error_ = test_certificates::error();
        return;
    }
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(VELMORA_TEST_SUPPORT "/") + script, test_certificates::server_cert(),
                    test_certificates::server_key(), dir_.filePath(QStringLiteral("requests.log"))});
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000)) {
        error_ = script + QStringLiteral(": ") + QString::fromLocal8Bit(process_.readAllStandardError());
        return;
    }
    const int port = process_.readLine().trimmed().toInt();
    if (port <= 0) error_ = script + QStringLiteral(" gave no port");
    url_ = QStringLiteral("https://localhost:%1%2").arg(port).arg(path);
}

HttpsStub::~HttpsStub() {
    outside::set_endpoint_for_tests(endpoint_name_, {});
    outside::set_test_ca_bundle({});
    process_.kill();
    process_.waitForFinished(5000);
}

void HttpsStub::use(const QString& ca_file) {
    outside::set_endpoint_for_tests(endpoint_name_, url_);
    outside::set_test_ca_bundle(ca_file.isEmpty() ? test_certificates::ca_file() : ca_file);
}

QList<QJsonObject> HttpsStub::requests() const {
    QFile f(dir_.filePath(QStringLiteral("requests.log")));
    QList<QJsonObject> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

void HttpsStub::clear() {
    QFile::remove(dir_.filePath(QStringLiteral("requests.log")));
}

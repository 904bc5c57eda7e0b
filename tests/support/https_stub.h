#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A local HTTPS stand-in for an outside party: a script beside this file (built on https_stub.py),
// signed by the shared test CA, that logs every request as one JSON line.
class HttpsStub {
public:
    // Starts `script` for the party `endpoint_name` whose requests go to `path`; error() says why when
    // it could not.
    HttpsStub(const QString& script, const QString& endpoint_name, const QString& path);
    ~HttpsStub(); // stops it and points the party back at its real address
    HttpsStub(const HttpsStub&) = delete;
    HttpsStub& operator=(const HttpsStub&) = delete;

    QString error() const { return error_; }
    QString url() const { return url_; }
    // Points the party at the stub and trusts only `ca_file` (the test CA unless given).
    void use(const QString& ca_file = {});
    // The requests since the last clear, as the script logged them.
    QList<QJsonObject> requests() const;
    void clear();

private:
    QString endpoint_name_;
    QTemporaryDir dir_;
    QProcess process_;
    QString url_;
    QString error_;
};

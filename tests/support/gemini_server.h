#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The local HTTPS stand-in for the Gemini service (gemini_stub.py), signed by the shared test CA. The
// API key picks its answer: "goed", "fenced", "nul", "leeg", "http400", "geen_candidates", "geen_json",
// "komma", "druppel" (one byte a second); any other key gets "goed". Every request is logged.
class GeminiServer {
public:
    GeminiServer();  // starts the server; error() says why when it could not
    ~GeminiServer(); // stops it and points the AI endpoint back at the real service
    GeminiServer(const GeminiServer&) = delete;
    GeminiServer& operator=(const GeminiServer&) = delete;

    QString error() const { return error_; }
    static QString path(); // the service's request path, also the stub's
    // Points the AI endpoint at the server and trusts only `ca_file` (the test CA unless given).
    void use(const QString& ca_file = {});
    // The requests since the last clear: path, headers (name → value) and the body as sent.
    QList<QJsonObject> requests() const;
    void clear();

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString url_;
    QString error_;
};

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <curl/curl.h>

// One libcurl handle with the rules every exchange with an outside party keeps: only the protocols
// named, the certificate and host name verified (against the tests' CA where one is set), no
// redirects, no trace (it would show passwords and keys), no signals, and an error text that says
// what went wrong. The handle is cleaned up with the session.
class CurlSession {
public:
    explicit CurlSession(const char* protocols);
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    bool ok() const { return curl_ != nullptr; }
    CURL* handle() const { return curl_; }
    void set_url(const QString& url);
    void add_header(const QByteArray& line); // kept until the session ends
    // libcurl's short text for rc, with its detail when it adds something.
    QString error_text(CURLcode rc) const;

private:
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    QByteArray url_, ca_;
    char errbuf_[CURL_ERROR_SIZE] = {};
};

struct HttpsAnswer {
    bool ok = false; // the exchange completed (whatever the status)
    long status = 0; // the HTTP status
    QByteArray body; // at most max_bytes
    QString error;   // when not ok
};

// POSTs body over HTTPS within deadline_ms for the whole exchange; an answer longer than max_bytes
// ends the transfer as a failure.
HttpsAnswer https_post(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
                       long deadline_ms, qsizetype max_bytes);

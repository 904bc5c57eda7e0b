#include "core/curl_session.h"

#include "core/outside.h"

#include <mutex>

CurlSession::CurlSession(const char* protocols) {
    static std::once_flag ready;
    std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    if (!curl_) return;
    ca_ = outside::test_ca_bundle().toLocal8Bit();
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errbuf_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_.isEmpty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_.constData());
}

CurlSession::~CurlSession() {
    if (curl_) curl_easy_cleanup(curl_); // an SMTP session still open sends QUIT here
    curl_slist_free_all(headers_);
}

void CurlSession::set_url(const QString& url) {
    url_ = url.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
}

void CurlSession::add_header(const QByteArray& line) {
    headers_ = curl_slist_append(headers_, line.constData());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

QString CurlSession::error_text(CURLcode rc) const {
    QString text = QString::fromUtf8(curl_easy_strerror(rc));
    const QString detail = QString::fromUtf8(errbuf_).trimmed();
    if (!detail.isEmpty() && detail != text) text += QStringLiteral(": ") + detail;
    return text;
}

namespace {
struct Collected {
    QByteArray body;
    qsizetype max = 0;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* c = static_cast<Collected*>(user);
    const qsizetype n = qsizetype(size * count);
    if (c->body.size() + n > c->max) return 0; // ends the transfer
    c->body.append(data, n);
    return size * count;
}
} // namespace

HttpsAnswer https_post(const QString& url, const QList<QByteArray>& headers, const QByteArray& body,
                       long deadline_ms, qsizetype max_bytes) {
    HttpsAnswer answer;
    CurlSession s("https");
    if (!s.ok()) {
        answer.error = s.error_text(CURLE_FAILED_INIT);
        return answer;
    }
    CURL* c = s.handle();
    s.set_url(url);
    for (const QByteArray& h : headers)
        s.add_header(h);
    s.add_header("Expect:"); // no wait for a "100 Continue" before the body
    Collected collected;
    collected.max = max_bytes;
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, deadline_ms); // the whole exchange, not only silence
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collected);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(collected.body);
    answer.ok = rc == CURLE_OK;
    if (!answer.ok) answer.error = s.error_text(rc);
    return answer;
}

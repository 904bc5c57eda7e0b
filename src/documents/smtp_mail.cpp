#include "documents/smtp_mail.h"

#include "core/curl_session.h"
#include "core/outside.h"
#include "core/settings.h"
#include "documents/mail_message.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>

const QString SMTP_NIET_GECONFIGUREERD =
    QStringLiteral("SMTP niet geconfigureerd. Stel SMTP in onder Instellingen.");
const QString SMTP_GEEN_AANMELDING =
    QStringLiteral("De SMTP-server biedt geen aanmelding (AUTH) aan. De e-mail is niet verstuurd.");

namespace {

constexpr long TIMEOUT_SECONDS = 15;
constexpr long TEST_TIMEOUT_SECONDS = 10;

struct Transfer {
    QByteArray data;
    qsizetype pos = 0;
    bool logged_in = false; // the server answered 235 to our AUTH
};

size_t read_message(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), t->data.size() - t->pos);
    std::memcpy(buffer, t->data.constData() + t->pos, size_t(n));
    t->pos += n;
    return size_t(n);
}

// libcurl hands every server reply line to the header callback.
size_t server_line(char* buffer, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    if (n >= 3 && std::memcmp(buffer, "235", 3) == 0) static_cast<Transfer*>(user)->logged_in = true;
    return n;
}

// Runs after EHLO, STARTTLS and AUTH, before MAIL FROM. libcurl skips the login without a word
// when the server advertises no AUTH; we never send unauthenticated, so stop here.
int before_request(void* user, char*, char*, int, int) {
    return static_cast<Transfer*>(user)->logged_in ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

bool digits_only(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A recipient list that outlives the session using it.
struct Recipients {
    curl_slist* list = nullptr;
    ~Recipients() { curl_slist_free_all(list); }
};

// What sending and the connection test share: where to connect, TLS always and verified, the login,
// the time-outs, and how the answer reads.
struct Connection {
    QByteArray user, pass;
    CurlSession session{"smtp,smtps"};

    Connection(const Settings& s, const QString& host, const QString& login, long timeout,
               Transfer& transfer) {
        if (!session.ok()) return;
        // Tests map the address to their local server; users always get their own server.
        const QString real_url = smtp_url(host, s.value("smtp_port", "587"));
        user = login.toUtf8();
        pass = s.value("smtp_pass").toUtf8();
        CURL* c = session.handle();
        session.set_url(outside::endpoint(real_url, real_url));
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, server_line);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, before_request);
        curl_easy_setopt(c, CURLOPT_PREREQDATA, &transfer);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    }

    std::pair<bool, QString> outcome(CURLcode rc, const Transfer& transfer) const {
        if (rc == CURLE_OK) return {true, QString()};
        if (rc == CURLE_ABORTED_BY_CALLBACK && !transfer.logged_in) return {false, SMTP_GEEN_AANMELDING};
        return {false, session.error_text(rc)};
    }
};

} // namespace

QString smtp_url(const QString& host, const QString& port_text) {
    const QString p = port_text.trimmed();
    const QString port = digits_only(p) ? p : QStringLiteral("587");
    bool ok = false;
    const bool implicit_tls = port.toULongLong(&ok) == 465 && ok;
    const QString h = host.trimmed();
    const QString host_part = h.contains(u':') && !h.startsWith(u'[') ? u'[' + h + u']' : h;
    return (implicit_tls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + host_part + u':' + port;
}

std::pair<bool, QString> send_mail_smtp(const QString& to, const QString& subject, const QString& body,
                                        const QString& attachment_path, const QString& attachment_name) {
    const Settings s = load_settings();
    const QString host = s.value("smtp_host").trimmed();
    const QString user = mail_one_line(s.value("smtp_user")).trimmed();
    if (host.isEmpty() || user.isEmpty()) return {false, SMTP_NIET_GECONFIGUREERD};

    QString from_name = s.value("smtp_van_naam");
    if (from_name.isEmpty()) from_name = s.value("bedrijf_naam", "Velmora");

    MailMessage m;
    m.from_name = from_name;
    m.from_addr = user;
    m.to = to;
    m.subject = subject;
    m.body = body;
    m.date = QDateTime::currentDateTime();
    m.message_id = mail_new_message_id(user);
    if (!attachment_path.isEmpty() && QFileInfo::exists(attachment_path)) {
        QFile f(attachment_path);
        if (!f.open(QIODevice::ReadOnly)) return {false, f.errorString()};
        m.has_attachment = true;
        m.attachment = f.readAll();
        m.attachment_name =
            attachment_name.isEmpty() ? QFileInfo(attachment_path).fileName() : attachment_name;
    }

    Transfer transfer;
    transfer.data = build_mail_message(m);

    Recipients rcpt_list;
    Connection conn(s, host, user, TIMEOUT_SECONDS, transfer);
    if (!conn.session.ok()) return {false, conn.session.error_text(CURLE_FAILED_INIT)};
    CURL* c = conn.session.handle();

    const QByteArray mail_from = "<" + conn.user + ">";
    // The envelope recipient is the text as typed, but never with a line break in it.
    const QByteArray rcpt = mail_one_line(to).trimmed().toUtf8();
    rcpt_list.list = curl_slist_append(nullptr, rcpt.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mail_from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt_list.list);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read_message);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    // A stalled upload counts as a server that stopped answering.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, TIMEOUT_SECONDS);

    return conn.outcome(curl_easy_perform(c), transfer);
}

std::pair<bool, QString> test_smtp_verbinding(const Settings& s) {
    const QString host = s.value("smtp_host").trimmed();
    const QString user = mail_one_line(s.value("smtp_user")).trimmed();
    if (host.isEmpty() || user.isEmpty()) return {false, SMTP_NIET_GECONFIGUREERD};
    Transfer transfer;
    Connection conn(s, host, user, TEST_TIMEOUT_SECONDS, transfer);
    if (!conn.session.ok()) return {false, conn.session.error_text(CURLE_FAILED_INIT)};
    CURL* c = conn.session.handle();
    // NOOP without recipients: libcurl logs in, sends NOOP and ends with QUIT; no message goes out.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    return conn.outcome(curl_easy_perform(c), transfer);
}

#include "documents/mail_message.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace {

bool plain_ascii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// Encoded words of at most 39 bytes of UTF-8 each (52 base64 characters), never splitting a
// character, joined by folding white space.
QByteArray encoded_words(const QString& text, const QByteArray& separator) {
    QList<QByteArray> words;
    QByteArray chunk;
    const QList<uint> points = text.toUcs4();
    for (uint cp : points) {
        QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        if (chunk.size() + bytes.size() > 39) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty()) words.append(chunk);
    QByteArray out;
    for (const QByteArray& w : words) {
        if (!out.isEmpty()) out += separator;
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

bool needs_encoding(const QString& text) {
    // "=?" in plain text would be read as an encoded word; very long text could not be folded.
    return !plain_ascii(text) || text.contains(QLatin1String("=?")) || text.size() > 900;
}

QByteArray quoted_string(const QString& text) {
    QByteArray out = "\"";
    for (QChar c : text) {
        if (c == u'"' || c == u'\\') out += '\\';
        out += c.toLatin1();
    }
    return out + '"';
}

QByteArray base64_lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray crlf_text(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t.toUtf8();
}

QString random_boundary() {
    QString hex;
    for (int i = 0; i < 3; ++i)
        hex += QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
    // "=_" cannot occur in base64 text, so the boundary never collides with a part.
    return QStringLiteral("=_velmora_") + hex;
}

} // namespace

QString mail_one_line(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c.unicode() == 0x85)
            c = u' ';
    return out;
}

QByteArray mail_header_text(const QString& text) {
    const QString line = mail_one_line(text);
    if (!needs_encoding(line)) return line.toLatin1();
    return encoded_words(line, "\r\n ");
}

QByteArray mail_mailbox(const QString& name, const QString& addr) {
    const QString n = mail_one_line(name).trimmed();
    const QByteArray a = "<" + mail_one_line(addr).trimmed().toUtf8() + ">";
    if (n.isEmpty()) return a;
    if (needs_encoding(n)) return encoded_words(n, "\r\n ") + " " + a;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : n)
        if (specials.contains(c)) return quoted_string(n) + " " + a;
    return n.toLatin1() + " " + a;
}

QByteArray mail_to_header(const QString& to) {
    const QString line = mail_one_line(to).trimmed();
    static const QRegularExpression single(QStringLiteral("^([^<>]*)<([^<>]*)>$"));
    const QRegularExpressionMatch m = single.match(line);
    if (m.hasMatch()) {
        QString name = m.captured(1).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
            name = name.mid(1, name.size() - 2);
            name.replace(QStringLiteral("\\\""), QStringLiteral("\""))
                .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        return mail_mailbox(name, m.captured(2));
    }
    // Addresses themselves cannot be encoded; a list or a bare address goes as typed.
    return line.toUtf8();
}

QByteArray mail_filename_param(const QString& name) {
    const QString n = mail_one_line(name);
    // Folded inside the quotes (white space may fold there), so a long name keeps its line short.
    if (needs_encoding(n)) return "\"" + encoded_words(n, "\r\n ") + "\"";
    static const QString tspecials = QStringLiteral("()<>@,;:\\\"/[]?=");
    bool token = !n.isEmpty();
    for (QChar c : n)
        if (c == u' ' || tspecials.contains(c)) token = false;
    return token ? n.toLatin1() : quoted_string(n);
}

QByteArray mail_date(const QDateTime& when) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    const int abs_offset = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QChar(u'0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(t.hour(), 2, 10, QChar(u'0'))
        .arg(t.minute(), 2, 10, QChar(u'0'))
        .arg(t.second(), 2, 10, QChar(u'0'))
        .arg(QChar(offset < 0 ? u'-' : u'+'))
        .arg(abs_offset / 60, 2, 10, QChar(u'0'))
        .arg(abs_offset % 60, 2, 10, QChar(u'0'))
        .toLatin1();
}

QString mail_new_message_id(const QString& sender_addr) {
    QString domain = sender_addr.section(u'@', -1).trimmed();
    static const QRegularExpression dot_atom(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    if (!sender_addr.contains(u'@') || !dot_atom.match(domain).hasMatch())
        domain = QStringLiteral("velmora.local");
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@' + domain;
}

QByteArray build_mail_message(const MailMessage& m) {
    const QByteArray boundary = (m.boundary.isEmpty() ? random_boundary() : m.boundary).toLatin1();
    QByteArray out;
    out += "From: " + mail_mailbox(m.from_name, m.from_addr) + "\r\n";
    out += "To: " + mail_to_header(m.to) + "\r\n";
    out += "Subject: " + mail_header_text(m.subject) + "\r\n";
    out += "Date: " + mail_date(m.date) + "\r\n";
    out += "Message-ID: <" + mail_one_line(m.message_id).toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=\"utf-8\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64_lines(crlf_text(m.body));
    if (m.has_attachment) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=" + mail_filename_param(m.attachment_name) +
               "\r\n\r\n";
        out += base64_lines(m.attachment);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

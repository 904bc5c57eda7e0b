#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// One outgoing e-mail as plain values; build_mail_message turns it into the bytes handed to the
// SMTP server (multipart/mixed, CRLF line ends).
struct MailMessage {
    QString from_name; // display name; may be empty
    QString from_addr; // the login name, also the sender address
    QString to;        // the recipient text as the user typed it
    QString subject;
    QString body;
    bool has_attachment = false;
    QByteArray attachment;
    QString attachment_name;
    QDateTime date;     // the Date header
    QString message_id; // without angle brackets
    QString boundary;   // empty: a random one
};

QByteArray build_mail_message(const MailMessage& m);

// The pieces, apart for the tests.
// Turns every line break and other control character into a space, so a header stays one line.
QString mail_one_line(const QString& text);
// Header text: as is when it is plain printable ASCII, otherwise RFC 2047 encoded words (UTF-8,
// base64), folded over several lines where needed.
QByteArray mail_header_text(const QString& text);
// "name <addr>", with the name quoted where it holds a special character and encoded where it
// holds non-ASCII text; "<addr>" alone when the name is empty.
QByteArray mail_mailbox(const QString& name, const QString& addr);
// The recipient text for the To header: a single "name <addr>" is formatted as a mailbox, anything
// else goes as typed (on one line).
QByteArray mail_to_header(const QString& to);
// The filename parameter value: bare when it is a MIME token, else a quoted string.
QByteArray mail_filename_param(const QString& name);
// RFC 5322 date ("Sat, 15 Jun 2024 10:30:00 +0200"), independent of the locale.
QByteArray mail_date(const QDateTime& when);
// A fresh message id under the sender's domain.
QString mail_new_message_id(const QString& sender_addr);

#pragma once
#include <QString>
#include <utility>

class Settings;

// Sends one e-mail through the user's SMTP account (settings read anew at every call): implicit
// TLS on port 465, STARTTLS on every other port, certificate and host verified, login required.
// Answers (true, "") once the server accepted the message, else (false, the error text). An
// attachment path that does not exist is left out; the name defaults to the file's base name.
std::pair<bool, QString> send_mail_smtp(const QString& to, const QString& subject, const QString& body,
                                        const QString& attachment_path = {},
                                        const QString& attachment_name = {});

// Logs in to the SMTP account of the given settings (not the file: unsaved entries are tested) and ends
// with QUIT, within 10 s, the way send_mail_smtp would connect; no message is sent. (true, "") or
// (false, the error text).
std::pair<bool, QString> test_smtp_verbinding(const Settings& settings);

// Where send_mail_smtp connects: "smtps://host:465" for port 465, "smtp://host:port" otherwise; a
// port text that is not all digits means 587.
QString smtp_url(const QString& host, const QString& port_text);

// The refusal when host or login name is missing.
extern const QString SMTP_NIET_GECONFIGUREERD;
// The refusal when the server offers no login.
extern const QString SMTP_GEEN_AANMELDING;

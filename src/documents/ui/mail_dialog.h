#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Lets the user check recipient, subject and text before the message goes out through
// send_mail_smtp, with the given file attached. Stays open after a failed send.
class MailDialog : public QDialog {
    Q_OBJECT

public:
    MailDialog(QWidget* parent, const QString& to = {}, const QString& subject = {}, const QString& body = {},
               const QString& pdf_path = {}, const QString& pdf_label = {});

    QLineEdit* to_edit() const { return to_; }
    QLineEdit* subject_edit() const { return subject_; }
    QPlainTextEdit* body_edit() const { return body_; }
    QPushButton* send_button() const { return send_; }

private:
    void _build(const QString& to, const QString& subject, const QString& body);
    void _send();

    QString pdf_path_;
    QString pdf_label_;
    QLineEdit* to_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QPushButton* send_ = nullptr;
};

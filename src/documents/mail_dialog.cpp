// STANDIN: replaced by the real implementation at merge
#include "documents/mail_dialog.h"

MailDialog::MailDialog(QWidget* parent, const QString& to, const QString& subject, const QString& body,
                       const QString& pdf_path, const QString& pdf_label)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("E-mail versturen"));
    Q_UNUSED(to);
    Q_UNUSED(subject);
    Q_UNUSED(body);
    Q_UNUSED(pdf_path);
    Q_UNUSED(pdf_label);
}

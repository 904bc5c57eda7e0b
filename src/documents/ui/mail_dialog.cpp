#include "documents/ui/mail_dialog.h"

#include "core/look.h"
#include "core/ui/bezig_wachten.h"
#include "core/ui/prompts.h"
#include "documents/smtp_mail.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

MailDialog::MailDialog(QWidget* parent, const QString& to, const QString& subject, const QString& body,
                       const QString& pdf_path, const QString& pdf_label)
    : QDialog(parent), pdf_path_(pdf_path), pdf_label_(pdf_label) {
    _build(to, subject, body);
}

void MailDialog::_build(const QString& to, const QString& subject, const QString& body) {
    setWindowTitle(QStringLiteral("E-mail versturen"));
    setMinimumSize(560, 440);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("E-mail versturen"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto add_row = [layout](const QString& label, QLineEdit* edit) {
        auto* row = new QHBoxLayout;
        auto* l = new QLabel(label);
        l->setFixedWidth(90);
        row->addWidget(l);
        row->addWidget(edit);
        layout->addLayout(row);
    };
    to_ = new QLineEdit(to);
    to_->setObjectName(QStringLiteral("mail_aan"));
    add_row(QStringLiteral("Aan:"), to_);
    subject_ = new QLineEdit(subject);
    subject_->setObjectName(QStringLiteral("mail_onderwerp"));
    add_row(QStringLiteral("Onderwerp:"), subject_);

    if (!pdf_path_.isEmpty()) {
        const QString name = pdf_label_.isEmpty() ? QFileInfo(pdf_path_).fileName() : pdf_label_;
        auto* attachment = new QLabel(QStringLiteral("📎 Bijlage: ") + name);
        attachment->setObjectName(QStringLiteral("mail_bijlage"));
        attachment->setTextFormat(Qt::PlainText);
        attachment->setStyleSheet(QStringLiteral("color: " LOOK_BLUE_700 ";"));
        layout->addWidget(attachment);
    }

    body_ = new QPlainTextEdit;
    body_->setObjectName(QStringLiteral("mail_tekst"));
    body_->setPlainText(body);
    body_->setMinimumHeight(220);
    layout->addWidget(body_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"));
    send_ = new QPushButton(QStringLiteral("📧 Versturen"));
    send_->setObjectName(QStringLiteral("btn_primary"));
    send_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(send_);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(send_, &QPushButton::clicked, this, &MailDialog::_send);
}

void MailDialog::_send() {
    const QString to = to_->text().trimmed();
    const QString subject = subject_->text().trimmed();
    if (to.isEmpty()) {
        prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Vul een ontvanger in."));
        return;
    }
    // The recipient gets the file under the name the dialog showed.
    std::pair<bool, QString> uitkomst;
    bezig_wachten(
        this, [&] { uitkomst = send_mail_smtp(to, subject, body_->toPlainText(), pdf_path_, pdf_label_); });
    const auto& [ok, error] = uitkomst;
    if (!ok) {
        prompts::critical(this, QStringLiteral("Fout bij versturen"), error);
        return;
    }
    prompts::information(this, QStringLiteral("Verstuurd"), QStringLiteral("E-mail verstuurd naar ") + to);
    accept();
}

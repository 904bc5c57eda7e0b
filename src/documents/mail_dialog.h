#pragma once
#include <QDialog>
#include <QString>

class MailDialog : public QDialog {
    Q_OBJECT
public:
    MailDialog(QWidget* parent, const QString& to = {}, const QString& subject = {}, const QString& body = {},
               const QString& pdf_path = {}, const QString& pdf_label = {});
};

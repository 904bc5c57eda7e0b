#pragma once
#include <QList>
#include <QString>

// Small supplier invoices for the PDF readers, drawn at test time with the program's own PDF writer.
namespace invoice_pdfs {

// One text block on an A4 page: its left edge and its top (the baseline lies one font size lower), both
// in points from the page's top-left corner. Lines split at '\n' are set 1.2 font sizes apart.
struct Text {
    double x;
    double top;
    QString text;
    int page = 0;
    double size = 10;
};

// Writes the texts on as many pages as they need (at least `pages`); fails the running test when it
// cannot.
void write(const QString& path, const QList<Text>& texts, int pages = 1);
// One page that holds only a picture of an invoice, as a scanner makes it: no text layer.
void write_scan(const QString& path);
// A PDF that opens only with a password.
void write_encrypted(const QString& path);

} // namespace invoice_pdfs

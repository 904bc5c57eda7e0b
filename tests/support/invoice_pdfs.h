#pragma once
#include <QImage>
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
// One page that holds only a picture of an invoice, as a scanner makes it: no text layer. An empty
// `text` gives a blank scan.
void write_scan(const QString& path, const QString& text = QStringLiteral("Totaal incl. BTW  € 121,00"));
// A PDF that opens only with a password.
void write_encrypted(const QString& path);

} // namespace invoice_pdfs

namespace invoice_pdfs {

// Three supplier invoices of different make-up (labels beside or in their amounts, number and date
// in one block or apart, the supplier by e-mail, web address or first line), all with a number, a date,
// subtotal, VAT and total.
QList<Text> sample_invoice(int variant);
constexpr int SAMPLE_INVOICES = 3;

// The first page of a PDF rendered as a grey picture at `dpi`, as a scanner sees it; a null image when
// the file cannot be read.
QImage render_page(const QString& path, int dpi = 300);
// A scanner's or phone's picture of a page: turned by `degrees` (clockwise, about the centre, white
// filling the corners), with speckle noise (a fixed seed) and JPEG compression at `jpeg_quality`
// (0: none).
QImage degrade(const QImage& page, double degrees, double noise_share = 0.002, int jpeg_quality = 60);
// The picture as a phone's HEIC photo (HEVC at `quality`); fails the running test when it cannot.
void write_heic(const QString& path, const QImage& picture, int quality = 60);
// A4 pages that each hold only a picture, stretched over it: a scanned PDF without a text layer.
void write_picture_pdf(const QString& path, const QList<QImage>& pictures);

} // namespace invoice_pdfs

#include "support/invoice_pdfs.h"

#include "documents/pdf_voorbeeld.h"
#include "documents/pdf_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <hpdf.h>
#include <libheif/heif.h>

namespace invoice_pdfs {

void write(const QString& path, const QList<Text>& texts, int pages) {
    for (const Text& t : texts)
        pages = std::max(pages, t.page + 1);
    pdf::PdfWriter w;
    for (int p = 0; p < pages; ++p) {
        w.new_page();
        for (const Text& t : texts) {
            if (t.page != p) continue;
            const QStringList lines = t.text.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                w.text(t.x, pdf::A4_H_PT - t.top - t.size - i * 1.2 * t.size, lines[i], pdf::Font::Helvetica,
                       t.size, Qt::black);
            // A blank at the foot of the page ends the block (MuPDF drops it as empty text), so the
            // next text starts a block of its own even on the same line.
            w.text(0, 1, QStringLiteral(" "), pdf::Font::Helvetica, t.size, Qt::black);
        }
    }
    QString reason;
    QVERIFY2(w.save(path, &reason), qPrintable(reason));
}

void write_scan(const QString& path, const QString& text) {
    QImage scan(600, 800, QImage::Format_RGB32);
    scan.fill(Qt::white);
    {
        QPainter p(&scan);
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        p.drawText(40, 600, text);
    }
    pdf::PdfWriter w;
    w.new_page();
    QVERIFY(w.image(pdf::RasterImage{scan, QSizeF(scan.size())}, QRectF(0, 0, pdf::A4_W_PT, pdf::A4_H_PT)));
    QString reason;
    QVERIFY2(w.save(path, &reason), qPrintable(reason));
}

void write_encrypted(const QString& path) {
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    QVERIFY(doc);
    HPDF_Page page = HPDF_AddPage(doc);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, HPDF_GetFont(doc, "Helvetica", nullptr), 12);
    HPDF_Page_TextOut(page, 60, 200, "Totaal incl. BTW 121,00");
    HPDF_Page_EndText(page);
    const bool ok = HPDF_SetPassword(doc, "eigenaar", "geheim") == HPDF_OK &&
                    HPDF_SetEncryptionMode(doc, HPDF_ENCRYPT_R3, 16) == HPDF_OK &&
                    HPDF_SaveToFile(doc, path.toLocal8Bit().constData()) == HPDF_OK;
    HPDF_Free(doc);
    QVERIFY(ok);
}

QList<Text> sample_invoice(int variant) {
    switch (variant) {
    case 0:
        return {{60, 50, "Acme Trade B.V.\nHavenstraat 12\n1013 AB Amsterdam", 0, 12},
                {340, 50, "Factuurnummer: F2024-0042\nFactuurdatum: 05-03-2024"},
                {60, 200, "Omschrijving"},
                {400, 200, "Bedrag"},
                {60, 220, "Kantoorartikelen maart"},
                {400, 220, "100,00"},
                {330, 500, "Subtotaal"},
                {460, 500, "100,00"},
                {330, 520, "21% BTW"},
                {460, 520, "21,00"},
                {330, 540, "Totaal"},
                {460, 540, "121,00", 0, 11},
                {60, 780, "Vragen? Mail info@acme-trade.nl of bel 020 123 4567"}};
    case 1:
        return {{60, 45, "Bouwmarkt West", 0, 16},
                {60, 70, "www.bouwmarkt-west.nl"},
                {60, 140, "Factuur nr"},
                {160, 140, "BW-20331"},
                {60, 156, "Factuurdatum"},
                {160, 156, "12-04-2024"},
                {60, 230, "Artikel"},
                {300, 230, "Aantal"},
                {420, 230, "Prijs"},
                {60, 250, "Schroeven 4x40"},
                {300, 250, "10"},
                {420, 250, "1.234,56"},
                {300, 560, "Totaal excl. BTW € 1.234,56"},
                {300, 578, "Totaal BTW € 259,26"},
                {300, 596, "Te betalen € 1.493,82", 0, 12},
                {60, 790, "Bankrekening NL00BANK0123456789"}};
    default:
        return {{60, 48, "Drukkerij De Vries", 0, 14},       {60, 68, "Drukpers 7\n3511 KA Utrecht"},
                {330, 120, "Invoice number: INV-7781"},      {330, 136, "Factuurdatum: 2024-02-29"},
                {60, 240, "Drukwerk folders A5, 500 stuks"}, {450, 240, "250,00"},
                {300, 600, "Netto bedrag 250,00"},           {300, 618, "9% BTW 22,50"},
                {300, 636, "Totaal incl. BTW 272,50", 0, 12}};
    }
}

QImage render_page(const QString& path, int dpi) {
    return render_eerste_pagina(path, float(dpi) / 72.0f).convertToFormat(QImage::Format_Grayscale8);
}

QImage degrade(const QImage& page, double degrees, double noise_share, int jpeg_quality) {
    QImage out;
    if (std::abs(std::remainder(degrees, 90.0)) < 1e-9) {
        // Quarter turns keep every pixel (and change the picture's shape).
        out = page.transformed(QTransform().rotate(degrees)).convertToFormat(QImage::Format_Grayscale8);
    } else {
        out = QImage(page.size(), QImage::Format_Grayscale8);
        out.fill(Qt::white);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(out.width() / 2.0, out.height() / 2.0);
        p.rotate(degrees);
        p.translate(-page.width() / 2.0, -page.height() / 2.0);
        p.drawImage(0, 0, page);
    }
    QRandomGenerator random(20240305);
    const qint64 specks = qint64(double(out.width()) * out.height() * noise_share);
    for (qint64 i = 0; i < specks; ++i) {
        const int x = int(random.bounded(out.width())), y = int(random.bounded(out.height()));
        out.scanLine(y)[x] = random.bounded(2) ? 0 : 255;
    }
    if (jpeg_quality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        out.save(&buffer, "JPG", jpeg_quality);
        out = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_Grayscale8);
    }
    return out;
}

void write_heic(const QString& path, const QImage& picture, int quality) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    bool ok =
        heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
            heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + ptrdiff_t(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, quality);
        ok = heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(ctx, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(ctx);
    QVERIFY2(ok, "no HEIC written");
}

void write_picture_pdf(const QString& path, const QList<QImage>& pictures) {
    pdf::PdfWriter w;
    for (const QImage& picture : pictures) {
        w.new_page();
        QVERIFY(
            w.image(pdf::RasterImage{picture.convertToFormat(QImage::Format_RGB32), QSizeF(picture.size())},
                    QRectF(0, 0, pdf::A4_W_PT, pdf::A4_H_PT)));
    }
    QString reason;
    QVERIFY2(w.save(path, &reason), qPrintable(reason));
}

} // namespace invoice_pdfs

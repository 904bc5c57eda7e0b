#include "support/invoice_pdfs.h"

#include "documents/pdf_writer.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <hpdf.h>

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

void write_scan(const QString& path) {
    QImage scan(600, 800, QImage::Format_RGB32);
    scan.fill(Qt::white);
    {
        QPainter p(&scan);
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        p.drawText(40, 600, QStringLiteral("Totaal incl. BTW  € 121,00"));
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

} // namespace invoice_pdfs

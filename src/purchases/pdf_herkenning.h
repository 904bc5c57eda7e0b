#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "purchases/factuur_extractie.h"

// One text block of a PDF page as MuPDF groups it: the top-left corner of its box in points from the
// top-left of its own page, and its lines joined by line feeds, trimmed.
struct PdfBlok {
    int pagina = 0;
    double x = 0;
    double y = 0;
    QString tekst;
};

// The text blocks of every page in order, pooled; the page height is that of the last page.
struct PdfTekst {
    QList<PdfBlok> blokken;
    double pagina_hoogte = 800;
};

// What one read of a PDF may take: an invoice has a few pages and a few thousand characters, and its
// text is read in well under a second.
struct PdfGrenzen {
    int paginas = 50;
    qint64 tekens = 200000;
    int milliseconden = 3000;
};

// The text blocks of a PDF held in memory; nothing for a file that is no readable PDF (corrupt,
// encrypted, not a PDF at all) or that passes a limit, which `fout` then names in a Dutch sentence
// (it stays empty otherwise). A page without a text layer gives no blocks.
std::optional<PdfTekst> lees_pdf_tekst(const QByteArray& pdf, QString* fout = nullptr,
                                       const PdfGrenzen& grenzen = {});

// The figures, invoice number and date by the Dutch wording of the text; nothing when the file cannot
// be read. Never fills leverancier or regels. The rules work on the blocks alone, wherever they come
// from, in about n log n of their number.
std::optional<FactuurExtractie> parse_invoice_pdf(const QString& path);
FactuurExtractie parse_invoice_pdf(const PdfTekst& tekst);

// A guess of the supplier's name: an e-mail domain, a web domain at the top, the first line at the top
// left, or else the file name. Nothing when the file cannot be read.
std::optional<QString> detect_leverancier_pdf(const QString& path);
std::optional<QString> detect_leverancier_pdf(const PdfTekst& tekst, const QString& path);

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

#include "purchases/pdf_herkenning.h"

struct Pix;

// Offline text recognition (Tesseract, Dutch and English) of scanned pages and photos of invoices. The
// words come out as the same text blocks the text layer of a PDF gives: one block per run of words on
// a text line, in points from the top-left of the page, so the recognition rules read them unchanged.

// What one reading may cost; over a limit the reading stops with a Dutch sentence.
struct OcrGrenzen {
    int paginas = 20;                // pages read by OCR in one document
    qint64 pixels = 50'000'000;      // the largest picture accepted (width × height)
    qint64 werk_pixels = 12'000'000; // larger pictures are scaled down to this before reading
    int ms_per_pagina = 30'000;      // the deadline of one page
    int dpi = 300;                   // PDF pages are rendered at this resolution
};

// Shared between the reading (on a worker thread) and whoever waits for it.
struct OcrVoortgang {
    std::atomic<bool> annuleren{false};
    // Called on the reading's thread: page (from 1), pages in all, percent of that page.
    std::function<void(int pagina, int paginas, int procent)> gemeld;
};

struct OcrUitkomst {
    std::optional<PdfTekst> tekst; // none when cancelled or failed
    bool geannuleerd = false;
    QString fout;    // the Dutch sentence of a failure; empty otherwise
    int paginas = 0; // the pages read by OCR
};

// Which pages of a PDF have no usable text layer: too few letters and digits on them to be an invoice
// (a scan, or a scan with a stamp of text on it). `paginas` is the document's page count.
QList<int> paginas_zonder_tekst(const PdfTekst& tekst, int paginas);

// The page count of a PDF in memory; -1 when it cannot be read.
int pdf_pagina_aantal(const QByteArray& pdf);

// Whether a file name is that of a picture the reader takes (JPEG, PNG, TIFF, HEIC).
bool is_afbeelding_pad(const QString& pad);

class OcrLezer {
public:
    explicit OcrLezer(OcrGrenzen grenzen = {}, OcrVoortgang* voortgang = nullptr);

    // The given pages (from 0) of a PDF in memory, rendered and read; their blocks keep their page
    // numbers. The page height is that of the last page read.
    OcrUitkomst lees_pdf(const QByteArray& pdf, const QList<int>& paginas);
    // A photo or scan (JPEG, PNG, TIFF, HEIC) as one page, its width taken as that of an A4 page.
    OcrUitkomst lees_afbeelding(const QByteArray& data);

    // The turn (0, 90, 180, 270 degrees clockwise) the last page read was given to stand upright, and
    // the skew in degrees taken out after it; for tests and the benchmark.
    int laatste_draai() const { return draai_; }
    double laatste_scheefstand() const { return scheef_; }

    struct Motor; // the Tesseract engines of one reading

private:
    OcrUitkomst lees_grijs(Pix* grijs); // takes the picture over
    OcrGrenzen grenzen_;
    OcrVoortgang* voortgang_;
    int draai_ = 0;
    double scheef_ = 0;
};

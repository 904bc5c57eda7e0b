#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/money.h"
#include "purchases/factuur_extractie.h"
#include "purchases/ocr_lezer.h"

class Settings;

// "Importeer uit PDF" of a purchase invoice, decided apart from the editor: the editor hands in what it
// shows, the readers run, and the answer says what to show and what to put into the editor. Nothing
// is written anywhere.

struct PdfImportInvoer {
    QString bijlage_pad; // the editor's attachment; empty when none
    QDate datum;         // what the date field shows
    // What the date field can hold: a date outside would be silently clamped into it.
    QDate datum_min = QDate(2000, 1, 1);
    QDate datum_max = QDate(9999, 12, 31);
    bool nieuw = false;               // an invoice not stored yet
    QStringList leveranciers;         // the supplier names of the editor's list, in its order
    bool leverancier_gekozen = false; // the user has picked a supplier by hand
    // Runs an AI request; the editor blocks its input around it. Without it the request simply runs.
    std::function<void(const std::function<void()>&)> wacht;
    // Runs the text recognition of a scan or photo (`lees`, which reports progress and heeds a cancel
    // through the OcrVoortgang it gets); the editor runs it off its thread behind a progress dialog.
    // Without it the recognition runs here, to its end.
    std::function<OcrUitkomst(const std::function<OcrUitkomst(OcrVoortgang&)>& lees)> ocr;
    OcrGrenzen ocr_grenzen;
};

struct PdfMelding {
    bool waarschuwing = false; // a warning; otherwise an information box
    QString titel;
    QString tekst;
};

// The content of the summary shown after an import.
struct PdfSamenvatting {
    QString lezer; // "eigen parser" or "Gemini AI"
    std::optional<double> subtotaal;
    std::optional<double> btw;
    std::optional<double> totaal;
    bool validated = false;
    bool ocr = false; // the figures were read from a picture by text recognition
};

struct PdfImportResultaat {
    QList<PdfMelding> meldingen; // to show first, in this order
    bool toepassen = false;      // false: the editor stays exactly as it is
    // Only when toepassen:
    std::optional<QDate> datum;     // the new date of the date field; none keeps it
    QList<Regel> regels;            // replace every line of the editor
    std::optional<int> leverancier; // the index in `leveranciers` to select; none keeps the choice
    PdfSamenvatting samenvatting;
    bool via_ocr = false; // what was put in was read by text recognition: the user should check it
};

// Reads the attachment (a PDF, or a photo or scan as JPEG, PNG or TIFF) once and runs the readers the setting
// pdf_import_methode asks for ("eigen", "gemini", "fallback"; anything else counts as "eigen"), the AI reader
// only with a gemini_api_key and a PDF. The rule-based reader takes a PDF's text layer; pages without one,
// and pictures, are read by text recognition first. A cancelled recognition changes nothing and says nothing.
PdfImportResultaat importeer_pdf(const Settings& instellingen, const PdfImportInvoer& invoer);

// The steps, apart for tests.
// The lines to book for a result: its usable AI lines, or one line at the subtotal (split over two rates
// when the VAT lies between them).
QList<Regel> pdf_regels(const FactuurExtractie& resultaat);
// A date written as day-month-year or year-month-day (hyphens or slashes); none when it is no real
// date or lies outside [min, max].
std::optional<QDate> pdf_datum(const QString& tekst, const QDate& min, const QDate& max);

#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/money.h"
#include "purchases/factuur_extractie.h"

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
};

struct PdfImportResultaat {
    QList<PdfMelding> meldingen; // to show first, in this order
    bool toepassen = false;      // false: the editor stays exactly as it is
    // Only when toepassen:
    std::optional<QDate> datum;     // the new date of the date field; none keeps it
    QList<Regel> regels;            // replace every line of the editor
    std::optional<int> leverancier; // the index in `leveranciers` to select; none keeps the choice
    PdfSamenvatting samenvatting;
};

// Reads the attachment once and runs the readers the setting pdf_import_methode asks for ("eigen",
// "gemini", "fallback"; anything else counts as "eigen"), the AI reader only with a gemini_api_key.
PdfImportResultaat importeer_pdf(const Settings& instellingen, const PdfImportInvoer& invoer);

// The steps, apart for tests.
// The lines to book for a result: its usable AI lines, or one line at the subtotal (split over two rates
// when the VAT lies between them).
QList<Regel> pdf_regels(const FactuurExtractie& resultaat);
// A date written as day-month-year or year-month-day (hyphens or slashes); none when it is no real
// date or lies outside [min, max].
std::optional<QDate> pdf_datum(const QString& tekst, const QDate& min, const QDate& max);

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/money.h"
#include "purchases/leveranciers_store.h"

// A supplier's e-invoice (UBL 2.1 Invoice or CreditNote: SI-UBL, Peppol BIS) as the purchase editor
// takes it over.
struct UblInkoopfactuur {
    bool creditnota = false;
    QString nummer;
    QString datum;           // ISO date
    Leverancier leverancier; // id 0: as the file names it
    QList<Regel> regels;     // a credit note's prices negated, so it lowers the costs
    QByteArray pdf;          // the embedded PDF, empty when there is none
    QString pdf_naam;
    // The file's totals that differ from its lines in whole cents, one Dutch sentence each.
    QStringList afwijkingen;
};

// Reads the file: the invoice, or a Dutch message saying why it cannot be read (no XML, another
// document, a DOCTYPE, too large, an embedded PDF that does not decode). Never throws.
struct UblLeesResultaat {
    std::optional<UblInkoopfactuur> factuur;
    QString fout;
};
UblLeesResultaat lees_ubl_bestand(const QString& pad);
UblLeesResultaat lees_ubl(const QByteArray& xml);

// The largest file read; an e-invoice with its PDF is far smaller.
constexpr qint64 UBL_MAX_BYTES = 20 * 1024 * 1024;

// The index of the supplier that the invoice names: by VAT number, then KvK number, then name.
std::optional<qsizetype> zoek_leverancier(const QList<Leverancier>& leveranciers, const Leverancier& gezocht);

// Writes the embedded PDF, under its own name, into this run's temporary folder and returns its path, or
// an empty text when it cannot be written; saving the booking takes it into the attachment store.
QString bewaar_ubl_pdf(const UblInkoopfactuur& factuur);

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/money.h"
#include "purchases/leveranciers_store.h"

// One amount of the file that counts towards its net: an invoice line, or an allowance (negative) or a
// charge on the whole document.
struct UblPost {
    QString omschrijving;
    double aantal = 1;
    double prijs = 0;      // per unit, after the base quantity
    qint64 bedrag = 0;     // the file's net amount in cents; negative for a discount
    double procent = 21;   // VAT
    bool document = false; // an allowance or charge on the whole invoice, not a line
};

// A supplier's e-invoice (UBL 2.1 Invoice or CreditNote: SI-UBL, Peppol BIS) as the purchase editor
// takes it over.
struct UblInkoopfactuur {
    bool creditnota = false;
    QString nummer;
    QString datum;           // ISO date
    Leverancier leverancier; // id 0: as the file names it
    QList<Regel> regels;     // a credit note's prices negated, so it lowers the costs
    QList<UblPost> posten;   // every line, allowance and charge with the file's own amounts
    QByteArray pdf;          // the embedded PDF, empty when there is none
    QString pdf_naam;
    // The file's totals and line amounts that differ from its lines in whole cents, one Dutch sentence
    // each.
    QStringList afwijkingen;
    // The tax categories the file names (subtotals and lines, in order) and the purchase treatment they
    // give with the supplier's country (purchases/ubl_regeling.h).
    QStringList categorieen;
    QString regeling = QStringLiteral("binnenland");
};

// Reads the file: the invoice, or a Dutch message saying why it cannot be read (no XML, another
// document, a DOCTYPE, too large, nested deeper than UBL_MAX_DIEPTE, an embedded PDF that does not
// decode). Linear in the file. Never throws.
struct UblLeesResultaat {
    std::optional<UblInkoopfactuur> factuur;
    QString fout;
};
UblLeesResultaat lees_ubl_bestand(const QString& pad);
UblLeesResultaat lees_ubl(const QByteArray& xml);

// The largest file read; an e-invoice with its PDF is far smaller.
constexpr qint64 UBL_MAX_BYTES = 20 * 1024 * 1024;
// The deepest element nesting read; a real e-invoice stays below ten levels.
constexpr int UBL_MAX_DIEPTE = 100;

// What the purchase editor books for an invoice or a supplier's credit note (its amounts as the file
// gives them; the credit note's type makes them a reduction): lines it can hold whose net and VAT per
// rate equal the file's, and note lines naming the file's lines that were taken together; or a Dutch
// sentence saying why it cannot be booked (a VAT rate the program does not know, an amount no line
// holds). Where the file shifts the VAT to us (reverse charge, intra-community, import, out of scope) a
// line without a rate is booked at 21%, the rate we usually owe; the treatment charges none.
// A quantity with more than two decimals becomes 1 x the line amount with the quantity in the text; the
// lines of a VAT rate with a discount (a negative amount) become one line of their net.
struct UblBoeking {
    QList<Regel> regels;
    QStringList notities;
    QString fout;
};
UblBoeking ubl_boeking(const UblInkoopfactuur& factuur);

// The index of the supplier that the invoice names: by VAT number, then KvK number, then name.
std::optional<qsizetype> zoek_leverancier(const QList<Leverancier>& leveranciers, const Leverancier& gezocht);

// Writes the embedded PDF, under its own name, into this run's temporary folder and returns its path, or
// an empty text when it cannot be written; saving the booking takes it into the attachment store.
QString bewaar_ubl_pdf(const UblInkoopfactuur& factuur);

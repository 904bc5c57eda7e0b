#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One line of a bank statement as it is stored.
struct BankRegel {
    QString datum;        // ISO date when the file's date could be read, else the file's text
    QString omschrijving; // at most 200 characters
    double bedrag = 0;    // positive money in, negative money out; never 0 in whole cents
    bool operator==(const BankRegel&) const = default;
};

// A statement passed over because it is not in euro.
struct AfschriftInValuta {
    QString rekening; // its account (IBAN), when the file names it
    QString valuta;
    int regels = 0; // its entries, counted as skipped
};

// What a statement file gave: its lines, or a Dutch reason why none of it can be stored.
struct BankInlezing {
    QList<BankRegel> regels;
    int overgeslagen = 0; // records whose amount or date could not be read, and those of andere_valuta
    QString fout;         // empty when the file was read
    QList<AfschriftInValuta> andere_valuta;
};

// A date from a bank file as an ISO date: eight digits year-month-day, day-month-year or
// year-month-day with hyphens, day/month/year, month/day/year (four-digit years). A text none of
// these reads comes back unchanged.
QString bank_datum(const QString& text);

// A stored date for a list: day-month-year for an ISO date, any other text as it is.
QString bank_datum_label(const QString& stored);

// The first 200 characters (code points) of a description.
QString kort_omschrijving(const QString& text);

// An amount with a decimal comma or point, optionally signed, nothing else: no thousands
// separators, exponents, "nan" or "inf".
std::optional<double> lees_bedrag(const QString& text);

// An unsigned decimal with at most two decimals behind `punt` other than trailing zeros ("1000,00",
// "1000,", "1000") in whole cents, exactly.
std::optional<qint64> lees_centen(const QString& text, QChar punt);

// An amount in whole cents, rounded as fmt_eur shows it (the exact binary value, ties to even).
// Non-finite amounts give the largest value, so they never count as small.
qint64 centen(double amount);

// Why a statement in another currency than the euro is refused.
QString niet_in_euro(const QString& valuta);

// The non-empty texts, trimmed, joined by one space.
QString samengevoegd(const QStringList& parts);

// One statement of a standard statement file (camt.053, MT940) as far as its balances go.
struct Afschrift {
    std::optional<qint64> begin; // opening balance in cents
    std::optional<qint64> eind;  // closing balance in cents
    QString datum;               // ISO date of the closing balance, else of the opening one
    qint64 mutaties = 0;         // the sum of its entries in cents
    // Empty when opening balance plus entries gives the closing balance; else why the file is
    // refused: a statement that does not add up means part of the file is missing.
    QString controle() const;
};

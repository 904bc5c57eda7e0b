#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class Db;

// One sheet of the accountant's workbooks: a header row, then rows of texts and unrounded numbers
// (an invalid value is an empty cell).
struct AccountantBlad {
    QString naam;
    QStringList kop;
    QList<QVariantList> rijen;
    bool a1_vet = false; // only the journal's first cell is bold
};

// Each sheet of a year reads on its own connection.
AccountantBlad journaal_blad(int jaar); // "Journaalposten": invoices of every type, then expenses
AccountantBlad verkoop_blad(int jaar);  // "Verkoop"
AccountantBlad inkoop_blad(int jaar);   // "Inkoop"
AccountantBlad kosten_blad(int jaar);   // "Kosten"
// "BTW aangifte": per quarter every box of that quarter's VAT return (1a to 5f), then the payable.
AccountantBlad btw_blad(int jaar);
AccountantBlad btw_blad_van(Db& db, int jaar); // the same on the caller's connection

// Writes the sheets, in the order given, into one workbook; (true, path) or (false, the reason).
// Every text goes into a string cell, so nothing a user typed becomes a formula or a link.
std::pair<bool, QString> schrijf_accountant_werkmap(const QString& path, const QList<AccountantBlad>& bladen);

// The stored attachments of the year's documents (purchase PDFs, received e-invoices, sales invoices as
// they left) in one ZIP, named by date, document number and file name. (true, path) or (false, reason);
// a year without attachments writes an archive with only a README.txt.
std::pair<bool, QString> schrijf_bijlagen_zip(const QString& path, int jaar);

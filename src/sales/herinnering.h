#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

// The four reminder levels, in the order the dialog offers them.
const QStringList& HERINNERING_NIVEAUS();

// What a reminder letter says about one invoice.
struct HerinneringFactuur {
    QString nummer;
    QString datum;      // as stored
    QString klant_naam; // empty when the invoice has no customer (or it is gone)
    QString klant_email;
    double bruto = 0; // the whole gross total
};
// Nothing when the invoice no longer exists.
std::optional<HerinneringFactuur> load_herinnering_factuur(int factuur_id);

// The stored invoice date as the letter shows it: dd-MM-yyyy, or as stored when it is no date.
QString herinnering_datum(const QString& datum);
// Thirty days after the invoice date as dd-MM-yyyy, or "(zie factuur)" when it is no date.
QString herinnering_vervaldatum(const QString& datum);

// The letter of a level (one of HERINNERING_NIVEAUS; anything else reads as the first), line by line
// joined with "\n", without a line break after the last line.
QString herinnering_tekst(const HerinneringFactuur& factuur, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings);

// The e-mail subject: level, number and company.
QString herinnering_onderwerp(const HerinneringFactuur& factuur, const QString& niveau,
                              const Settings& settings);

// File names of the letter's PDF; characters a file name cannot hold become "-".
QString herinnering_bestandsnaam(const QString& nummer); // "Herinnering_<nummer>.pdf", proposed when saving
QString herinnering_bijlagenaam(const QString& nummer);  // "herinnering_<nummer>.pdf", the attachment

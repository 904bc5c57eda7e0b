#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "sales/incasso.h"

class Settings;

// The four reminder levels, in the order the dialog offers them.
const QStringList& HERINNERING_NIVEAUS();

// What a reminder letter says about one invoice.
struct HerinneringFactuur {
    QString nummer;
    QString datum;      // as stored
    QString klant_naam; // empty when the invoice has no customer (or it is gone)
    QString klant_email;
    double bruto = 0;      // the whole gross total
    bool zakelijk = false; // the customer buys as a business (klant_is_zakelijk); no customer: a consumer
    QDate termijn_eind;    // the last day of the earliest 14-day term sent; invalid when none was
};
// Nothing when the invoice no longer exists.
std::optional<HerinneringFactuur> load_herinnering_factuur(int factuur_id);

// The stored invoice date as the letter shows it: dd-MM-yyyy, or as stored when it is no date.
QString herinnering_datum(const QString& datum);
// Thirty days after the invoice date as dd-MM-yyyy, or "(zie factuur)" when it is no date.
QString herinnering_vervaldatum(const QString& datum);
// That day itself; invalid when the invoice date is no date.
QDate herinnering_vervaldag(const QString& datum);

// What the invoice costs its customer on `peildatum` (costs, interest, what is to be paid), with the
// KOR rule of the settings and the given rates, or those of wettelijke_rente_tabel().
IncassoStand herinnering_incasso(const HerinneringFactuur& factuur, const QDate& peildatum,
                                 const Settings& settings, const QList<RenteTarief>& tarieven);
IncassoStand herinnering_incasso(const HerinneringFactuur& factuur, const QDate& peildatum,
                                 const Settings& settings);

// The letter of a level (one of HERINNERING_NIVEAUS; anything else reads as the first), line by line
// joined with "\n", without a line break after the last line.
// The letter states the costs and interest of `stand`: a consumer's 14-day letter announces the costs
// and gives 14 days from the day after receipt in place of the level's own request; a letter once costs
// are owed lists them with the interest and the total to pay. The four-argument form works the state out
// for the letter's date with herinnering_incasso.
QString herinnering_tekst(const HerinneringFactuur& factuur, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings);
QString herinnering_tekst(const HerinneringFactuur& factuur, const QString& niveau, const QDate& brief_datum,
                          const Settings& settings, const IncassoStand& stand);

// The payment QR code's payload of the letter: what it asks to pay now, the invoice number as the
// remittance. Empty when there is no code to print (see epc_payload).
QByteArray herinnering_qr(const HerinneringFactuur& factuur, const IncassoStand& stand,
                          const Settings& settings);

// The e-mail subject: level, number and company.
QString herinnering_onderwerp(const HerinneringFactuur& factuur, const QString& niveau,
                              const Settings& settings);

// File names of the letter's PDF; characters a file name cannot hold become "-".
QString herinnering_bestandsnaam(const QString& nummer); // "Herinnering_<nummer>.pdf", proposed when saving
QString herinnering_bijlagenaam(const QString& nummer);  // "herinnering_<nummer>.pdf", the attachment

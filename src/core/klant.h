#pragma once
#include <QString>

// A customer as the store keeps it and a document prints it.
struct Klant {
    int id = 0;
    QString naam, email, telefoon, kvk, btwnr, adres, postcode, stad;
    QString land;         // ISO 3166-1 alpha-2; empty: from the VAT number's prefix, else NL
    bool zakelijk = true; // a business, not a consumer
    // The last VIES check of the VAT number: its date (ISO), its outcome ("geldig", "ongeldig" or the
    // message of a failed check) and the service's request identifier where it gave one.
    QString vies_datum, vies_resultaat, vies_kenmerk;
};

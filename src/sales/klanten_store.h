#pragma once
#include <QList>
#include <QString>
#include <optional>

struct Klant {
    int id = 0;
    QString naam, email, telefoon, kvk, btwnr, adres, postcode, stad;
    QString land;         // ISO 3166-1 alpha-2; empty: from the VAT number's prefix, else NL
    bool zakelijk = true; // a business, not a consumer
    // The last VIES check of the VAT number: its date (ISO), its outcome ("geldig", "ongeldig" or the
    // message of a failed check) and the service's request identifier where it gave one.
    QString vies_datum, vies_resultaat, vies_kenmerk;
};

// Every customer, by name in byte order (upper-case initials first), ties by id. Null reads as empty.
QList<Klant> load_klanten();
std::optional<Klant> load_klant(int id);
// Writes the fields as typed (the country as its ISO code); updates the row with the id or inserts. Returns
// the id.
int save_klant(const Klant& k, std::optional<int> id);
// Removes only the customer; documents keep their customer number.
void delete_klant(int id);

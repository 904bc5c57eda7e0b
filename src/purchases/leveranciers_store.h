#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct Leverancier {
    int id = 0;
    QString naam, email, telefoon, kvk, btwnr, adres, postcode, stad, iban, betalingstermijn;
    QString land; // ISO 3166-1 alpha-2; empty: from the VAT number's prefix, else NL
};

// The payment terms offered, in the order of the choice list.
const QStringList& BETALINGSTERMIJNEN();

// Every supplier, by name in byte order (upper-case initials first), ties by id. Null reads as empty.
QList<Leverancier> load_leveranciers();
// One supplier for editing; a null payment term reads as "30 dagen".
std::optional<Leverancier> load_leverancier(int id);
// Writes every column as given (callers trim); updates the row with the id or inserts. Returns the id.
int save_leverancier(const Leverancier& l, std::optional<int> id);
// Purchase invoices that link to the supplier by id.
int count_leverancier_facturen(int id);
void delete_leverancier(int id);

#pragma once
#include <QList>
#include <QString>
#include <optional>

struct Klant {
    int id = 0;
    QString naam, email, telefoon, kvk, btwnr, adres, postcode, stad;
};

// Every customer, by name in byte order (upper-case initials first), ties by id. Null reads as empty.
QList<Klant> load_klanten();
std::optional<Klant> load_klant(int id);
// Writes the eight fields as typed; updates the row with the id or inserts. Returns the id.
int save_klant(const Klant& k, std::optional<int> id);
// Removes only the customer; documents keep their customer number.
void delete_klant(int id);

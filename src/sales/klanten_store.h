#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/klant.h"

// Every customer, by name in byte order (upper-case initials first), ties by id. Null reads as empty.
QList<Klant> load_klanten();
std::optional<Klant> load_klant(int id);
// Writes the fields as typed (the country as its ISO code); updates the row with the id or inserts. Returns
// the id.
int save_klant(const Klant& k, std::optional<int> id);
// Removes only the customer; documents keep their customer number.
void delete_klant(int id);

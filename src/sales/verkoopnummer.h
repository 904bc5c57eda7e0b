#pragma once
#include <QString>

class Db;

// The next sales-invoice number on the caller's connection, for invoices the program makes by
// itself. A number that is already taken (a pattern without "{NR}" proposes the same one twice) is
// refused here with a reason the user can act on, rather than the database's own text.
QString vrij_verkoopnummer(Db& db);

#pragma once
#include <QString>
#include <exception>

class DbError;

// What a database error means for the user: a Dutch sentence that says what to do, with the driver's own
// text under it as detail. An error without a SQLite code is one of our own texts and stays as it is.
QString db_foutmelding(const DbError& e);

// The sentence every save gets while the administration is read-only; it names the data directory.
QString alleen_lezen_melding();
// SQLite refused a write because the database file or its folder is read-only.
bool is_alleen_lezen(const DbError& e);

// The user's text for any error: db_foutmelding for database errors, the message of other exceptions.
QString foutmelding(const std::exception& e);

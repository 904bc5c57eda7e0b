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

// The user's text for any error, always a Dutch sentence: db_foutmelding for database errors, our own
// failures (a plain std::runtime_error, a CsvError) as they are worded; any other exception comes from a
// library in its own words, so it gets a sentence of ours with its text only as detail.
QString foutmelding(const std::exception& e);
// The same after `wat`, a sentence that says what did not happen ("De offerte is niet omgezet.").
QString foutmelding(const QString& wat, const std::exception& e);

#pragma once
#include <QString>

class Db;
class Settings;

// The next document number for a type ("verkoop", "creditnota", anything else is a purchase).
// Proposes only; the caller inserts on the same connection. Throws std::runtime_error when the
// start-number setting is not a whole number.
QString genereer_factuurnummer(Db& db, const QString& type = QStringLiteral("verkoop"));
QString genereer_factuurnummer(Db& db, const QString& type, const Settings& settings);

// Reads the sequence number of an existing document: the text after its last hyphen as a whole
// number; -1 when there is none.
long long volgnummer_na_koppelteken(const QString& nummer);

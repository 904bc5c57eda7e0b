#pragma once
#include <QList>

#include "core/money.h"

class Db;

// The two tables that hold document lines. A fixed choice: the table and its key column are never
// taken from input.
enum class RegelTabel {
    Factuur, // factuur_regels: invoices, purchase bookings and credit notes
    Offerte, // offerte_regels: quotes
};

// A document's lines in stored (id) order. NULL reads as empty text or 0.
QList<Regel> load_regels(Db& db, RegelTabel tabel, int document_id);

// Replaces a document's lines with these, in this order: position by position, a stored line that
// differs is updated in place and one that is the same is left alone, so only real changes are written
// (and logged); stored lines beyond the new count are removed, further new ones inserted after them. Runs
// inside the caller's open transaction on the caller's connection, so the lines and the document are stored
// or rolled back together; without one it throws std::logic_error. Throws DbError when a statement fails.
void replace_regels(Db& db, RegelTabel tabel, int document_id, const QList<Regel>& regels);

// Removes a document's lines (on the caller's connection, inside its transaction if it has one).
void delete_regels(Db& db, RegelTabel tabel, int document_id);

#pragma once
#include <QString>

// A consistent copy of the live database through SQLite's online backup: one read transaction copies
// every page, so a commit of another connection is in the copy whole or not at all. The live file is
// never copied as a file. Writes a new file at target (replacing one there); answers "" or the reason.
QString maak_db_snapshot(const QString& target);

// "ok", or what SQLite's integrity check (quick when `snel`) reports for the database file at path;
// a file that cannot be read as a database answers the driver's text.
QString db_controle(const QString& path, bool snel);

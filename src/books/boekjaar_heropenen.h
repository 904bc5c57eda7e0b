#pragma once
#include <QList>

// Closed fiscal years lock the documents dated in them; reopening one is an explicit step that the
// change log records (the update of its `boekjaren` row), after which its documents can change again
// until it is closed once more.
QList<int> gesloten_boekjaren(); // newest first
// Throws DbError when the year is not closed or the database fails.
void heropen_boekjaar(int jaar);

#pragma once
#include <QString>
#include <QStringList>

// The tables a fresh start empties, in the order they are emptied. The chart of accounts and _meta stay.
const QStringList& WIS_TABELLEN();

// Empties those tables and sets their id counters back, so new records count from 1 again, in one
// transaction: on failure nothing changed and DbError says why.
void wis_administratie_tabellen();

// Whether those tables hold nothing but the demonstration records a new database starts with (as
// init_db made them: the same ids with the same names or numbers). Throws DbError when unreadable.
bool alleen_voorbeeldgegevens();

// Replaces the settings file by an empty object, removes both credentials and the copied logos. Answers
// what could not be removed, one line each (empty when all went).
QStringList wis_instellingen_en_logos();

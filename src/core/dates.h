#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// Dates are stored as text in the form yyyy-MM-dd and shown as dd-MM-yyyy. These are the only
// readers and writers of that form, so a list, a document and a date rule agree on what a date is.

// The day of a text that is exactly yyyy-MM-dd (ten characters, ASCII digits, a day that exists);
// invalid for anything else, such as "2024-5-1", "2024/05/01", "2024-05-01 10:00" or " 2024-05-01".
QDate parse_iso_datum(const QString& text);
// A stored date as the user reads it: dd-MM-yyyy when the text is a date in the stored form,
// otherwise the text as stored.
QString toon_datum(const QString& text);
// The stored form of a day: yyyy-MM-dd.
QString iso_datum(const QDate& date);
// "Januari" … "December".
const QStringList& MAAND_NAMEN();
// The text of a period choice: "Heel jaar" for 0, else the month name.
QString periode_tekst(int maand);

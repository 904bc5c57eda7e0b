#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/document_totalen.h"

class Db;

// Invoice totals from the stored lines, with the arithmetic of document_totalen: each invoice's lines
// summed per rate in id order, never by SQL.

// Totals of one stored invoice (own connection); zero for an id without lines.
Totalen get_factuur_totalen(int factuur_id);
// Totals of many invoices from one query. An empty id list means every invoice. Invoices without
// lines are absent from the result (their totals are zero).
QHash<int, Totalen> get_factuur_totalen(Db& db, const QList<int>& factuur_ids = {});
// Totals of the invoices of the given types (none: every type) dated from van to tot (ISO text,
// inclusive; an empty bound is open), from one query that reads only their lines.
QHash<int, Totalen> get_factuur_totalen_selectie(Db& db, const QStringList& types, const QString& van,
                                                 const QString& tot);

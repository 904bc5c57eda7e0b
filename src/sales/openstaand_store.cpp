#include "sales/openstaand_store.h"

#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QSqlRecord>

QList<OpenstaandeFactuur> load_openstaande_facturen(const QString& type) {
    Db db = get_db();
    const QList<QSqlRecord> rows = db.rows(
        "SELECT f.id, f.nummer, f.datum, f.status, f.leverancier, k.naam AS klant_naam FROM facturen f "
        "LEFT JOIN klanten k ON k.id = f.klant_id WHERE f.type = ? AND f.status = 'openstaand' "
        "ORDER BY f.datum, f.id",
        {type});
    QList<int> ids;
    ids.reserve(rows.size());
    for (const QSqlRecord& r : rows)
        ids << r.value("id").toInt();
    // An empty id list would mean every invoice.
    const QHash<int, Totalen> totalen = ids.isEmpty() ? QHash<int, Totalen>() : get_factuur_totalen(db, ids);
    const bool inkoop = type == QLatin1String("inkoop");
    QList<OpenstaandeFactuur> out;
    out.reserve(rows.size());
    for (const QSqlRecord& r : rows) {
        OpenstaandeFactuur f;
        f.id = r.value("id").toInt();
        f.nummer = r.value("nummer").toString();
        f.datum = r.value("datum");
        f.naam = r.value(inkoop ? "leverancier" : "klant_naam").toString();
        f.status = r.value("status").toString();
        f.bruto = totalen.value(f.id).bruto;
        out << f;
    }
    return out;
}

double openstaand_totaal(const QList<OpenstaandeFactuur>& rijen) {
    double totaal = 0;
    for (const OpenstaandeFactuur& f : rijen)
        totaal += f.bruto;
    return totaal;
}

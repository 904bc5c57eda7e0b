#include "assets/voorraad_store.h"

#include "assets/voorraad_waarde.h"
#include "core/db.h"

#include <QSqlRecord>

const QStringList& MUTATIE_TYPES() {
    static const QStringList types{"inkoop", "verkoop", "correctie", "retour"};
    return types;
}

QList<VoorraadProduct> load_voorraad_producten() {
    Db db = get_db();
    return map_records(
        db.rows("SELECT id, naam, categorie, prijs, voorraad_aantal, min_voorraad FROM producten "
                "ORDER BY naam, id"),
        [](const QSqlRecord& r) {
            VoorraadProduct p;
            p.id = r.value("id").toInt();
            p.naam = r.value("naam").toString();
            p.categorie = r.value("categorie").toString();
            p.voorraad = r.value("voorraad_aantal").toDouble();
            p.minimum = r.value("min_voorraad").toDouble();
            p.waarde = voorraad_waarde(r.value("voorraad_aantal"), r.value("prijs"));
            return p;
        });
}

bool is_laag(const VoorraadProduct& p) {
    return p.minimum > 0 && p.voorraad <= p.minimum;
}

QList<Mutatie> load_mutaties(int product_id) {
    Db db = get_db();
    return map_records(db.rows("SELECT datum, type, aantal, prijs_per_stuk, omschrijving FROM voorraad "
                               "WHERE product_id = ? ORDER BY datum DESC, id DESC",
                               {product_id}),
                       [](const QSqlRecord& r) {
                           Mutatie m;
                           m.datum = r.value("datum");
                           m.type = r.value("type").toString();
                           m.aantal = r.value("aantal").toDouble();
                           m.prijs_per_stuk = r.value("prijs_per_stuk").toDouble();
                           m.omschrijving = r.value("omschrijving").toString();
                           return m;
                       });
}

void save_mutatie(int product_id, const QString& datum, const QString& type, double aantal,
                  double prijs_per_stuk, const QString& omschrijving) {
    Db db = get_db();
    Transaction tx(db);
    const QSqlQuery q =
        db.exec("UPDATE producten SET voorraad_aantal = COALESCE(voorraad_aantal, 0) + ? WHERE id = ?",
                {aantal, product_id});
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Product niet gevonden"));
    db.exec("INSERT INTO voorraad (product_id, datum, type, aantal, prijs_per_stuk, omschrijving) "
            "VALUES (?,?,?,?,?,?)",
            {product_id, datum, type, aantal, prijs_per_stuk, bind_text(omschrijving)});
    tx.commit();
}

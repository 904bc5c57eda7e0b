#include "sales/producten_store.h"

#include "core/btw_regeling.h"
#include "core/db.h"
#include "core/money.h"

namespace {
Product from_record(const QSqlRecord& r) {
    Product p;
    p.id = r.value("id").toInt();
    p.naam = r.value("naam").toString();
    p.categorie = r.value("categorie").toString();
    p.prijs = r.value("prijs").toDouble();
    p.btw_tarief = r.value("btw_tarief").toString();
    p.eenheid = r.value("eenheid").toString();
    p.soort = r.value("soort").toString() == btw::GOED ? btw::GOED : btw::DIENST;
    return p;
}
} // namespace

QList<Product> load_producten() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM producten ORDER BY naam, id"), from_record);
}

std::optional<Product> load_product(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM producten WHERE id = ?", {id}), from_record);
}

int save_product(const Product& p, std::optional<int> id) {
    Db db = get_db();
    const QVariantList values{
        bind_text(p.naam),       bind_text(p.categorie), p.prijs,
        bind_text(p.btw_tarief), bind_text(p.eenheid),   p.soort == btw::GOED ? btw::GOED : btw::DIENST};
    if (id) {
        const QSqlQuery q = db.exec(
            "UPDATE producten SET naam=?, categorie=?, prijs=?, btw_tarief=?, eenheid=?, soort=? WHERE id=?",
            values + QVariantList{*id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Product niet gevonden"));
        return *id;
    }
    return int(db.insert(
        "INSERT INTO producten (naam, categorie, prijs, btw_tarief, eenheid, soort) VALUES (?,?,?,?,?,?)",
        values));
}

void delete_product(int id) {
    Db db = get_db();
    db.exec("DELETE FROM producten WHERE id = ?", {id});
}

double prijs_incl(const Product& p) {
    return p.prijs * (1.0 + btw_rate(p.btw_tarief));
}

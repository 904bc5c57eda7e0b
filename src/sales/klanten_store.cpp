#include "sales/klanten_store.h"

#include "core/btw_regeling.h"
#include "core/db.h"
#include "sales/klant_soort.h"

namespace {
Klant from_record(const QSqlRecord& r) {
    Klant k;
    k.id = r.value("id").toInt();
    k.naam = r.value("naam").toString();
    k.email = r.value("email").toString();
    k.telefoon = r.value("telefoon").toString();
    k.kvk = r.value("kvk").toString();
    k.btwnr = r.value("btwnr").toString();
    k.adres = r.value("adres").toString();
    k.postcode = r.value("postcode").toString();
    k.stad = r.value("stad").toString();
    // A row written before countries and kinds were kept reads as the migration would fill it.
    const QString land = btw::land_code(r.value("land").toString());
    k.land = land.isEmpty() ? btw::land_uit_btwnummer(k.btwnr) : land;
    k.zakelijk = klant_is_zakelijk(r.value("zakelijk"), k.kvk, k.btwnr);
    k.vies_datum = r.value("vies_datum").toString();
    k.vies_resultaat = r.value("vies_resultaat").toString();
    k.vies_kenmerk = r.value("vies_kenmerk").toString();
    return k;
}
} // namespace

QList<Klant> load_klanten() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM klanten ORDER BY naam, id"), from_record);
}

std::optional<Klant> load_klant(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM klanten WHERE id = ?", {id}), from_record);
}

int save_klant(const Klant& k, std::optional<int> id) {
    Db db = get_db();
    const QString land = btw::land_code(k.land);
    const QVariantList values{bind_text(k.naam),
                              bind_text(k.email),
                              bind_text(k.telefoon),
                              bind_text(k.kvk),
                              bind_text(k.btwnr),
                              bind_text(k.adres),
                              bind_text(k.postcode),
                              bind_text(k.stad),
                              land.isEmpty() ? btw::land_uit_btwnummer(k.btwnr) : land,
                              int(k.zakelijk),
                              bind_text(k.vies_datum),
                              bind_text(k.vies_resultaat),
                              bind_text(k.vies_kenmerk)};
    if (id) {
        const QSqlQuery q =
            db.exec("UPDATE klanten SET naam=?, email=?, telefoon=?, kvk=?, btwnr=?, adres=?, "
                    "postcode=?, stad=?, land=?, zakelijk=?, vies_datum=?, vies_resultaat=?, "
                    "vies_kenmerk=? WHERE id=?",
                    values + QVariantList{*id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Klant niet gevonden"));
        return *id;
    }
    return int(
        db.insert("INSERT INTO klanten (naam, email, telefoon, kvk, btwnr, adres, postcode, stad, land, "
                  "zakelijk, vies_datum, vies_resultaat, vies_kenmerk) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  values));
}

void delete_klant(int id) {
    Db db = get_db();
    db.exec("DELETE FROM klanten WHERE id = ?", {id});
}

#include "purchases/leveranciers_store.h"

#include "core/btw_regeling.h"
#include "core/db.h"

namespace {
Leverancier from_record(const QSqlRecord& r) {
    Leverancier l;
    l.id = r.value("id").toInt();
    l.naam = r.value("naam").toString();
    l.email = r.value("email").toString();
    l.telefoon = r.value("telefoon").toString();
    l.kvk = r.value("kvk").toString();
    l.btwnr = r.value("btwnr").toString();
    l.adres = r.value("adres").toString();
    l.postcode = r.value("postcode").toString();
    l.stad = r.value("stad").toString();
    l.iban = r.value("iban").toString();
    l.betalingstermijn = r.value("betalingstermijn").toString();
    l.land = btw::land_code(r.value("land").toString());
    if (l.land.isEmpty()) l.land = btw::land_uit_btwnummer(l.btwnr);
    return l;
}
} // namespace

const QStringList& BETALINGSTERMIJNEN() {
    static const QStringList terms{"14 dagen", "30 dagen", "60 dagen", "Direct"};
    return terms;
}

QList<Leverancier> load_leveranciers() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM leveranciers ORDER BY naam, id"), from_record);
}

std::optional<Leverancier> load_leverancier(int id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM leveranciers WHERE id = ?", {id});
    if (!r) return std::nullopt;
    Leverancier l = from_record(*r);
    if (r->value("betalingstermijn").isNull()) l.betalingstermijn = QStringLiteral("30 dagen");
    return l;
}

int save_leverancier(const Leverancier& l, std::optional<int> id) {
    Db db = get_db();
    const QVariantList values{bind_text(l.naam),
                              bind_text(l.email),
                              bind_text(l.telefoon),
                              bind_text(l.kvk),
                              bind_text(l.btwnr),
                              bind_text(l.adres),
                              bind_text(l.postcode),
                              bind_text(l.stad),
                              bind_text(l.iban),
                              bind_text(l.betalingstermijn),
                              btw::land_code(l.land).isEmpty() ? btw::land_uit_btwnummer(l.btwnr)
                                                               : btw::land_code(l.land)};
    if (id) {
        const QSqlQuery q = db.exec(
            "UPDATE leveranciers SET naam=?, email=?, telefoon=?, kvk=?, btwnr=?, adres=?, postcode=?, "
            "stad=?, iban=?, betalingstermijn=?, land=? WHERE id=?",
            values + QVariantList{*id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Leverancier niet gevonden"));
        return *id;
    }
    return int(
        db.insert("INSERT INTO leveranciers (naam, email, telefoon, kvk, btwnr, adres, postcode, stad, "
                  "iban, betalingstermijn, land) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                  values));
}

int count_leverancier_facturen(int id) {
    Db db = get_db();
    return db.scalar("SELECT COUNT(*) FROM facturen WHERE leverancier_id = ?", {id}).toInt();
}

void delete_leverancier(int id) {
    Db db = get_db();
    db.exec("DELETE FROM leveranciers WHERE id = ?", {id});
}

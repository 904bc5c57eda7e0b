#include "sales/klanten_store.h"

#include "core/db.h"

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
    return k;
}
} // namespace

QList<Klant> load_klanten() {
    Db db = get_db();
    QList<Klant> out;
    for (const QSqlRecord& r : db.rows("SELECT * FROM klanten ORDER BY naam, id"))
        out << from_record(r);
    return out;
}

std::optional<Klant> load_klant(int id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM klanten WHERE id = ?", {id});
    if (!r) return std::nullopt;
    return from_record(*r);
}

int save_klant(const Klant& k, std::optional<int> id) {
    Db db = get_db();
    // QString() would bind as NULL; an empty field is stored as empty text.
    auto text = [](const QString& s) { return QVariant(s.isNull() ? QStringLiteral("") : s); };
    const QVariantList values{text(k.naam),  text(k.email), text(k.telefoon), text(k.kvk),
                              text(k.btwnr), text(k.adres), text(k.postcode), text(k.stad)};
    if (id) {
        db.exec("UPDATE klanten SET naam=?, email=?, telefoon=?, kvk=?, btwnr=?, adres=?, postcode=?, stad=? "
                "WHERE id=?",
                values + QVariantList{*id});
        return *id;
    }
    return int(db.insert("INSERT INTO klanten (naam, email, telefoon, kvk, btwnr, adres, postcode, stad) "
                         "VALUES (?,?,?,?,?,?,?,?)",
                         values));
}

void delete_klant(int id) {
    Db db = get_db();
    db.exec("DELETE FROM klanten WHERE id = ?", {id});
}

#include "assets/leningen_store.h"

#include "core/db.h"

#include <QSqlRecord>

const QStringList& LENING_TYPES() {
    static const QStringList types{"hypotheek", "lening", "kredietlijn", "leasecontract", "overig"};
    return types;
}

namespace {
Lening from_record(const QSqlRecord& r) {
    Lening l;
    l.id = r.value("id").toInt();
    l.naam = r.value("naam");
    l.type = r.value("type");
    l.verstrekker = r.value("verstrekker");
    l.startdatum = r.value("startdatum");
    l.einddatum = r.value("einddatum");
    l.hoofdsom = r.value("hoofdsom");
    l.rente_pct = r.value("rente_pct");
    l.maandlast = r.value("maandlast");
    l.saldo_huidig = r.value("saldo_huidig");
    l.omschrijving = r.value("omschrijving");
    l.actief = r.value("actief");
    return l;
}
} // namespace

std::optional<Lening> load_lening(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM leningen WHERE id = ?", {id}), from_record);
}

QList<Lening> list_leningen() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM leningen ORDER BY naam, id"), from_record);
}

int save_lening(const Lening& l) {
    const QVariantList binds{l.naam,         l.type,         l.verstrekker, l.startdatum,
                             l.einddatum,    l.hoofdsom,     l.rente_pct,   l.maandlast,
                             l.saldo_huidig, l.omschrijving, l.actief};
    Db db = get_db();
    if (l.id != 0) {
        const QSqlQuery q = db.exec("UPDATE leningen SET naam=?, type=?, verstrekker=?, startdatum=?, "
                                    "einddatum=?, hoofdsom=?, rente_pct=?, maandlast=?, saldo_huidig=?, "
                                    "omschrijving=?, actief=? WHERE id=?",
                                    binds + QVariantList{l.id});
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Lening niet gevonden"));
        return l.id;
    }
    return int(
        db.insert("INSERT INTO leningen (naam, type, verstrekker, startdatum, einddatum, hoofdsom, "
                  "rente_pct, maandlast, saldo_huidig, omschrijving, actief) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                  binds));
}

void delete_lening(int id) {
    Db db = get_db();
    db.exec("DELETE FROM leningen WHERE id = ?", {id});
}

double leningen_saldo(const QList<Lening>& leningen) {
    double totaal = 0;
    for (const Lening& l : leningen)
        totaal += l.saldo_huidig.toDouble();
    return totaal;
}

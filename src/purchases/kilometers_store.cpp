#include "purchases/kilometers_store.h"

#include "core/db.h"

#include <QSqlRecord>

const QStringList& RIT_DOELEN() {
    static const QStringList doelen{"Zakelijk bezoek", "Vergadering", "Ophalen materiaal",
                                    "Bezorging",       "Opleiding",   "Overig zakelijk"};
    return doelen;
}

namespace {
Rit from_record(const QSqlRecord& r) {
    Rit k;
    k.id = r.value("id").toInt();
    k.datum = r.value("datum");
    k.van = r.value("van");
    k.naar = r.value("naar");
    k.km = r.value("km");
    k.tarief = r.value("tarief");
    k.doel = r.value("doel");
    k.kenteken = r.value("kenteken");
    k.vergoeding = r.value("vergoeding");
    return k;
}
} // namespace

std::optional<Rit> load_rit(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM kilometers WHERE id = ?", {id}), from_record);
}

QList<Rit> list_ritten() {
    Db db = get_db();
    return map_records(db.rows("SELECT * FROM kilometers ORDER BY datum DESC, id DESC"), from_record);
}

int save_rit(const Rit& k) {
    const QVariantList binds{k.datum, k.van, k.naar, k.km, k.tarief, k.doel, k.kenteken, k.vergoeding};
    Db db = get_db();
    if (k.id != 0) {
        const QSqlQuery q = db.exec("UPDATE kilometers SET datum=?, van=?, naar=?, km=?, tarief=?, doel=?, "
                                    "kenteken=?, vergoeding=? WHERE id=?",
                                    binds + QVariantList{k.id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Rit niet gevonden"));
        return k.id;
    }
    return int(db.insert("INSERT INTO kilometers (datum, van, naar, km, tarief, doel, kenteken, vergoeding) "
                         "VALUES (?,?,?,?,?,?,?,?)",
                         binds));
}

void delete_rit(int id) {
    Db db = get_db();
    db.exec("DELETE FROM kilometers WHERE id = ?", {id});
}

RittenTotaal ritten_totaal(const QList<Rit>& ritten) {
    RittenTotaal t;
    for (const Rit& r : ritten) {
        t.km += r.km.toDouble();
        t.vergoeding += r.vergoeding.toDouble();
    }
    return t;
}

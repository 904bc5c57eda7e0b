#include "core/rekeningen_store.h"

#include "core/db.h"

QList<QSqlRecord> get_rekeningen(const QString& type) {
    Db db = get_db();
    if (type.isEmpty())
        return db.rows("SELECT * FROM grootboek_rekeningen WHERE actief = 1 ORDER BY code, id");
    return db.rows("SELECT * FROM grootboek_rekeningen WHERE actief = 1 AND type = ? ORDER BY code, id",
                   {type});
}

const QStringList& REKENING_TYPES() {
    static const QStringList types{"kosten", "inkoop", "verkoop", "balans"};
    return types;
}

QString rekening_soort(const QString& type) {
    return type == QLatin1String("balans") ? QStringLiteral("balans") : QStringLiteral("winst_verlies");
}

namespace {
Rekening from_record(const QSqlRecord& r) {
    Rekening k;
    k.id = r.value("id").toInt();
    k.code = r.value("code").toString();
    k.naam = r.value("naam").toString();
    k.type = r.value("type").toString();
    k.actief = r.value("actief").toInt() != 0;
    k.rgs_code = r.value("rgs_code").toString();
    return k;
}
} // namespace

QList<Rekening> load_rekeningen(const QString& type) {
    Db db = get_db();
    const QList<QSqlRecord> rows =
        type.isEmpty()
            ? db.rows("SELECT * FROM grootboek_rekeningen ORDER BY code, id")
            : db.rows("SELECT * FROM grootboek_rekeningen WHERE type = ? ORDER BY code, id", {type});
    return map_records(rows, from_record);
}

std::optional<Rekening> load_rekening(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM grootboek_rekeningen WHERE id = ?", {id}), from_record);
}

int save_rekening(const Rekening& r, std::optional<int> id) {
    Db db = get_db();
    const QVariantList values{r.code,
                              r.naam,
                              r.type,
                              r.actief ? 1 : 0,
                              rekening_soort(r.type),
                              r.rgs_code.trimmed().isEmpty() ? QVariant() : QVariant(r.rgs_code.trimmed())};
    if (id) {
        const QSqlQuery q = db.exec("UPDATE grootboek_rekeningen SET code=?, naam=?, type=?, actief=?, "
                                    "soort=?, rgs_code=? WHERE id=?",
                                    values + QVariantList{*id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Rekening niet gevonden"));
        return *id;
    }
    return int(db.insert("INSERT INTO grootboek_rekeningen (code, naam, type, actief, soort, rgs_code) "
                         "VALUES (?,?,?,?,?,?)",
                         values));
}

int count_rekening_links(int id) {
    Db db = get_db();
    // Two counts added in C++: the links live in two tables.
    return db.scalar("SELECT COUNT(*) FROM facturen WHERE grootboek_id = ?", {id}).toInt() +
           db.scalar("SELECT COUNT(*) FROM kosten WHERE grootboek_id = ?", {id}).toInt();
}

void delete_rekening(int id) {
    Db db = get_db();
    db.exec("DELETE FROM grootboek_rekeningen WHERE id = ?", {id});
}

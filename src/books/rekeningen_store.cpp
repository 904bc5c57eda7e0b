#include "books/rekeningen_store.h"

#include "core/db.h"

QList<QSqlRecord> get_rekeningen(const QString& type) {
    Db db = get_db();
    if (type.isEmpty())
        return db.rows("SELECT * FROM grootboek_rekeningen WHERE actief = 1 ORDER BY code, id");
    return db.rows("SELECT * FROM grootboek_rekeningen WHERE actief = 1 AND type = ? ORDER BY code, id",
                   {type});
}

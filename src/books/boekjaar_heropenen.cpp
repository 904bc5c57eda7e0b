#include "books/boekjaar_heropenen.h"

#include "core/db.h"

QList<int> gesloten_boekjaren() {
    Db db = get_db();
    QList<int> out;
    for (const QSqlRecord& r :
         db.rows("SELECT DISTINCT jaar FROM boekjaren WHERE gesloten = 1 ORDER BY jaar DESC"))
        out.append(r.value(0).toInt());
    return out;
}

void heropen_boekjaar(int jaar) {
    Db db = get_db();
    Transaction tx(db);
    const QSqlQuery q = db.exec("UPDATE boekjaren SET gesloten = 0 WHERE jaar = ? AND gesloten = 1", {jaar});
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Boekjaar %1 is niet afgesloten.").arg(jaar));
    tx.commit();
}

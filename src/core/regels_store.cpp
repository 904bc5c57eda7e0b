#include "core/regels_store.h"

#include "core/db.h"

#include <QSqlError>
#include <stdexcept>

namespace {

struct Sql {
    const char* select;
    const char* remove;
    const char* insert;
};

const Sql& sql(RegelTabel tabel) {
    static const Sql factuur{
        "SELECT omschrijving, aantal, prijs, btw_tarief, soort FROM factuur_regels WHERE factuur_id = ? "
        "ORDER BY id",
        "DELETE FROM factuur_regels WHERE factuur_id = ?",
        "INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief, soort) VALUES "
        "(?,?,?,?,?,?)"};
    static const Sql offerte{
        "SELECT omschrijving, aantal, prijs, btw_tarief, soort FROM offerte_regels WHERE offerte_id = ? "
        "ORDER BY id",
        "DELETE FROM offerte_regels WHERE offerte_id = ?",
        "INSERT INTO offerte_regels (offerte_id, omschrijving, aantal, prijs, btw_tarief, soort) VALUES "
        "(?,?,?,?,?,?)"};
    switch (tabel) {
    case RegelTabel::Offerte:
        return offerte;
    case RegelTabel::Factuur:
        return factuur;
    }
    return factuur;
}

DbError fout(const QSqlQuery& q) {
    const QSqlError e = q.lastError();
    return DbError((e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed(),
                   e.nativeErrorCode().toInt());
}

} // namespace

QList<Regel> load_regels(Db& db, RegelTabel tabel, int document_id) {
    QSqlQuery q = db.exec(QString::fromLatin1(sql(tabel).select), {document_id});
    QList<Regel> out;
    while (next_row(q))
        out.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(),
                    q.value(3).toString(), q.value(4).toString()});
    return out;
}

void replace_regels(Db& db, RegelTabel tabel, int document_id, const QList<Regel>& regels) {
    if (!db.in_transaction()) throw std::logic_error("replace_regels needs the caller's transaction");
    delete_regels(db, tabel, document_id);
    // One statement prepared once and run per line: a long invoice is not parsed a thousand times.
    QSqlQuery q(db.handle());
    if (!q.prepare(QString::fromLatin1(sql(tabel).insert))) throw fout(q);
    for (const Regel& r : regels) {
        q.bindValue(0, document_id);
        q.bindValue(1, bind_text(r.omschrijving));
        q.bindValue(2, r.aantal);
        q.bindValue(3, r.prijs);
        q.bindValue(4, bind_text(r.btw_tarief));
        // A service stays NULL, as lines stored before goods were told apart.
        q.bindValue(5, r.soort == QLatin1String("goed") ? QVariant(r.soort)
                                                        : QVariant(QMetaType(QMetaType::QString)));
        if (!q.exec()) throw fout(q);
    }
}

void delete_regels(Db& db, RegelTabel tabel, int document_id) {
    db.exec(QString::fromLatin1(sql(tabel).remove), {document_id});
}

#include "core/regels_store.h"

#include "core/db.h"

#include <QSqlError>
#include <algorithm>
#include <stdexcept>

namespace {
// A line's kind as stored: goods by name, a service NULL (as lines stored before goods were told apart).
QVariant soort_waarde(const QString& soort) {
    return soort == QLatin1String("goed") ? QVariant(soort) : QVariant(QMetaType(QMetaType::QString));
}

struct Sql {
    const char* select;
    const char* remove;
    const char* insert;
    const char* stored; // id and fields of each stored line, in order
    const char* update; // one line by id
    const char* remove_one;
};

const Sql& sql(RegelTabel tabel) {
    static const Sql factuur{
        "SELECT omschrijving, aantal, prijs, btw_tarief, soort FROM factuur_regels WHERE factuur_id = ? "
        "ORDER BY id",
        "DELETE FROM factuur_regels WHERE factuur_id = ?",
        "INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief, soort) VALUES "
        "(?,?,?,?,?,?)",
        "SELECT id, omschrijving, aantal, prijs, btw_tarief, soort FROM factuur_regels WHERE factuur_id = ? "
        "ORDER BY id",
        "UPDATE factuur_regels SET omschrijving = ?, aantal = ?, prijs = ?, btw_tarief = ?, soort = ? WHERE "
        "id = ?",
        "DELETE FROM factuur_regels WHERE id = ?"};
    static const Sql offerte{
        "SELECT omschrijving, aantal, prijs, btw_tarief, soort FROM offerte_regels WHERE offerte_id = ? "
        "ORDER BY id",
        "DELETE FROM offerte_regels WHERE offerte_id = ?",
        "INSERT INTO offerte_regels (offerte_id, omschrijving, aantal, prijs, btw_tarief, soort) VALUES "
        "(?,?,?,?,?,?)",
        "SELECT id, omschrijving, aantal, prijs, btw_tarief, soort FROM offerte_regels WHERE offerte_id = ? "
        "ORDER BY id",
        "UPDATE offerte_regels SET omschrijving = ?, aantal = ?, prijs = ?, btw_tarief = ?, soort = ? WHERE "
        "id = ?",
        "DELETE FROM offerte_regels WHERE id = ?"};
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
    // Line by line in place: a stored line that stays as it was is not written, so the change log
    // records what changed and no more; lines beyond the new count go, new ones are added after.
    struct Bewaard {
        qint64 id;
        QVariant omschrijving, aantal, prijs, btw_tarief, soort;
    };
    QList<Bewaard> bewaard;
    {
        QSqlQuery s = db.exec(QString::fromLatin1(sql(tabel).stored), {document_id});
        while (next_row(s))
            bewaard.append(
                {s.value(0).toLongLong(), s.value(1), s.value(2), s.value(3), s.value(4), s.value(5)});
    }
    const auto gelijk = [](const Bewaard& b, const Regel& r) {
        return !b.omschrijving.isNull() && b.omschrijving.toString() == r.omschrijving &&
               !b.aantal.isNull() && b.aantal.toDouble() == r.aantal && !b.prijs.isNull() &&
               b.prijs.toDouble() == r.prijs && !b.btw_tarief.isNull() &&
               b.btw_tarief.toString() == r.btw_tarief &&
               (b.soort.toString() == QLatin1String("goed")) == (r.soort == QLatin1String("goed"));
    };
    const qsizetype beide = std::min(bewaard.size(), regels.size());
    if (beide > 0) {
        QSqlQuery u(db.handle());
        if (!u.prepare(QString::fromLatin1(sql(tabel).update))) throw fout(u);
        for (qsizetype i = 0; i < beide; ++i) {
            const Regel& r = regels.at(i);
            if (gelijk(bewaard.at(i), r)) continue;
            u.bindValue(0, bind_text(r.omschrijving));
            u.bindValue(1, r.aantal);
            u.bindValue(2, r.prijs);
            u.bindValue(3, bind_text(r.btw_tarief));
            u.bindValue(4, soort_waarde(r.soort));
            u.bindValue(5, bewaard.at(i).id);
            if (!u.exec()) throw fout(u);
        }
    }
    if (bewaard.size() > beide) {
        QSqlQuery d(db.handle());
        if (!d.prepare(QString::fromLatin1(sql(tabel).remove_one))) throw fout(d);
        for (qsizetype i = beide; i < bewaard.size(); ++i) {
            d.bindValue(0, bewaard.at(i).id);
            if (!d.exec()) throw fout(d);
        }
    }
    if (regels.size() > beide) {
        // One statement prepared once and run per line: a long invoice is not parsed a thousand times.
        QSqlQuery q(db.handle());
        if (!q.prepare(QString::fromLatin1(sql(tabel).insert))) throw fout(q);
        for (qsizetype i = beide; i < regels.size(); ++i) {
            const Regel& r = regels.at(i);
            q.bindValue(0, document_id);
            q.bindValue(1, bind_text(r.omschrijving));
            q.bindValue(2, r.aantal);
            q.bindValue(3, r.prijs);
            q.bindValue(4, bind_text(r.btw_tarief));
            q.bindValue(5, soort_waarde(r.soort));
            if (!q.exec()) throw fout(q);
        }
    }
}

void delete_regels(Db& db, RegelTabel tabel, int document_id) {
    db.exec(QString::fromLatin1(sql(tabel).remove), {document_id});
}

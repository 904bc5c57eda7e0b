#include "core/factuur_totalen_store.h"

#include "core/btw_regeling.h"
#include "core/db.h"

#include <QSet>

namespace {
// The position of a line's code in BTW_TARIEVEN as an SQL expression built from the table, so many
// lines can be read without turning every code into text first; unknown codes count as 21% as
// everywhere.
QString index_sql() {
    static const QString sql = [] {
        QString s = QStringLiteral("CASE btw_tarief");
        for (const auto& [code, rate] : BTW_TARIEVEN())
            s += QStringLiteral(" WHEN '%1' THEN %2").arg(code).arg(btw_index(code));
        return s + QStringLiteral(" ELSE %1 END").arg(btw_index(QString()));
    }();
    return sql;
}

QString lines_sql(const QString& where) {
    return QStringLiteral("SELECT factuur_id, aantal, prijs, %1 FROM factuur_regels %2 ORDER BY id")
        .arg(index_sql(), where);
}

// Sums lines into per-invoice totals with the arithmetic of document_totalen. Each invoice's lines
// must come in id order; lines of different invoices may interleave.
QHash<int, Totalen> sum_lines(QSqlQuery& q) {
    QHash<int, TotalenSom> sommen;
    int current = -1;
    TotalenSom* t = nullptr;
    while (next_row(q)) {
        const int id = q.value(0).toInt();
        if (id != current || !t) {
            current = id;
            t = &sommen[id];
        }
        t->tel(q.value(3).toInt(), q.value(1).toDouble() * q.value(2).toDouble());
    }
    QHash<int, Totalen> out;
    out.reserve(sommen.size());
    for (auto it = sommen.cbegin(); it != sommen.cend(); ++it)
        out.insert(it.key(), it.value().totalen());
    return out;
}

// Invoices whose treatment charges no VAT carry VAT 0: they are few, so one small query finds them
// and the line walks above stay as they are.
void zonder_btw(Db& db, QHash<int, Totalen>& totalen) {
    if (totalen.isEmpty()) return;
    // One invoice (a reminder, an editor) is looked up by its key, many by one walk.
    QSqlQuery q = totalen.size() == 1
                      ? db.exec(QStringLiteral("SELECT id, btw_regeling FROM facturen WHERE id = ?"),
                                {totalen.cbegin().key()})
                      : db.exec(QStringLiteral("SELECT id, btw_regeling FROM facturen "
                                               "WHERE btw_regeling IS NOT NULL AND btw_regeling <> ?"),
                                {btw::BINNENLAND});
    while (next_row(q)) {
        // Anything unknown counts as domestic, as the editors read it back.
        QString regeling = btw::verkoop_regeling(q.value(1).toString());
        if (regeling == btw::BINNENLAND) regeling = btw::inkoop_regeling(q.value(1).toString());
        if (btw::btw_in_rekening(regeling)) continue;
        const auto it = totalen.find(q.value(0).toInt());
        if (it != totalen.end()) *it = totalen_onder(*it, regeling);
    }
}

QHash<int, Totalen> met_regeling(Db& db, QHash<int, Totalen> totalen) {
    zonder_btw(db, totalen);
    return totalen;
}
} // namespace

Totalen get_factuur_totalen(int factuur_id) {
    Db db = get_db();
    return get_factuur_totalen(db, {factuur_id}).value(factuur_id);
}

QHash<int, Totalen> get_factuur_totalen(Db& db, const QList<int>& ids) {
    if (ids.isEmpty()) {
        QSqlQuery q = db.exec(lines_sql(QString()));
        return met_regeling(db, sum_lines(q));
    }
    if (ids.size() == 1) {
        QSqlQuery q = db.exec(lines_sql(QStringLiteral("WHERE factuur_id = ?")), {ids.first()});
        return met_regeling(db, sum_lines(q));
    }
    // Many ids: read every line once and keep those asked for; cheaper than a bound list of
    // thousands of placeholders and still one query.
    QSet<int> wanted(ids.begin(), ids.end());
    QHash<int, Totalen> all;
    {
        QSqlQuery q = db.exec(lines_sql(QString()));
        all = sum_lines(q);
    }
    for (auto it = all.begin(); it != all.end();)
        it = wanted.contains(it.key()) ? std::next(it) : all.erase(it);
    zonder_btw(db, all);
    return all;
}

QHash<int, Totalen> get_factuur_totalen_selectie(Db& db, const QStringList& types, const QString& van,
                                                 const QString& tot) {
    QStringList where;
    QVariantList binds;
    if (!types.isEmpty()) {
        QStringList marks;
        for (const QString& t : types) {
            marks << QStringLiteral("?");
            binds << t;
        }
        where << QStringLiteral("f.type IN (%1)").arg(marks.join(','));
    }
    if (!van.isEmpty()) {
        where << QStringLiteral("f.datum >= ?");
        binds << van;
    }
    if (!tot.isEmpty()) {
        where << QStringLiteral("f.datum <= ?");
        binds << tot;
    }
    if (where.isEmpty()) where << QStringLiteral("1");
    // A period (a first day given) holds a small part of the lines: go from its invoices, found through
    // their type-and-date (or date) index, to their lines through the line index, in the order those
    // indexes give (no sort; each invoice's lines together and in id order). Without a first day the
    // selection runs from the start and holds most lines: one walk over the lines in id order, each
    // invoice looked up by its key, is cheaper then.
    const bool period = !van.isEmpty();
    const QString from =
        period ? QStringLiteral("facturen f CROSS JOIN factuur_regels r ON r.factuur_id = f.id")
               : QStringLiteral("factuur_regels r CROSS JOIN facturen f ON f.id = r.factuur_id");
    const QString order = !period           ? QStringLiteral("r.id")
                          : types.isEmpty() ? QStringLiteral("f.datum, f.id, r.id")
                                            : QStringLiteral("f.type, f.datum, f.id, r.id");
    const QString sql =
        QStringLiteral("SELECT r.factuur_id, r.aantal, r.prijs, %1 FROM %2 WHERE %3 ORDER BY %4")
            .arg(index_sql(), from, where.join(QStringLiteral(" AND ")), order);
    QSqlQuery q = db.exec(sql, binds);
    return met_regeling(db, sum_lines(q));
}

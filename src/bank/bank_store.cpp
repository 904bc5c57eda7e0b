#include "bank/bank_store.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QSqlError>

namespace {

// A statement prepared once and run for many rows.
class Voorbereid {
public:
    Voorbereid(Db& db, const QString& sql) : q_(db.handle()) {
        if (!q_.prepare(sql)) throw fout(q_.lastError());
    }
    // Returns the number of rows changed.
    int run(const QVariantList& binds) {
        for (int i = 0; i < binds.size(); ++i)
            q_.bindValue(i, binds[i]);
        if (!q_.exec()) throw fout(q_.lastError());
        return q_.numRowsAffected();
    }

private:
    // With SQLite's code, so the user reads what it means in Dutch.
    static DbError fout(const QSqlError& e) {
        return DbError((e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed(),
                       e.nativeErrorCode().toInt());
    }
    QSqlQuery q_;
};

} // namespace

int bankregels_opslaan(const QList<BankRegel>& regels) {
    Db db = get_db();
    Transaction tx(db);
    Voorbereid insert(db,
                      QStringLiteral("INSERT INTO bankimport (datum, omschrijving, bedrag, type, verwerkt) "
                                     "VALUES (?, ?, ?, ?, 0)"));
    for (const BankRegel& r : regels)
        insert.run({bind_text(r.datum), bind_text(r.omschrijving), r.bedrag,
                    r.bedrag > 0 ? QStringLiteral("inkomst") : QStringLiteral("uitgave")});
    tx.commit();
    return int(regels.size());
}

QList<BankregelRij> bankregels(int limit) {
    Db db = get_db();
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT id, datum, omschrijving, bedrag, type, verwerkt FROM bankimport "
                               "ORDER BY datum DESC, id DESC LIMIT ?"),
                {limit});
    QList<BankregelRij> out;
    while (next_row(q))
        out.append({q.value(0).toInt(), als_tekst(q.value(1)), als_tekst(q.value(2)), q.value(3).toDouble(),
                    als_tekst(q.value(4)), q.value(5).toInt() != 0});
    return out;
}

void zet_verwerkt(int bankregel_id, bool verwerkt) {
    Db db = get_db();
    db.exec(QStringLiteral("UPDATE bankimport SET verwerkt = ? WHERE id = ?"),
            {verwerkt ? 1 : 0, bankregel_id});
}

QList<OpenBankregel> open_bankregels() {
    Db db = get_db();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT id, omschrijving, bedrag FROM bankimport WHERE verwerkt = 0 ORDER BY id"));
    QList<OpenBankregel> out;
    while (next_row(q))
        out.append({q.value(0).toInt(), als_tekst(q.value(1)), q.value(2).toDouble()});
    return out;
}

QList<Kandidaat> open_facturen() {
    Db db = get_db();
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT f.id, f.nummer, f.type, COALESCE(NULLIF(k.naam, ''), NULLIF(l.naam, ''), "
        "NULLIF(f.leverancier, ''), "
        "'–') FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
        "LEFT JOIN leveranciers l ON l.id = f.leverancier_id WHERE f.status = 'openstaand' ORDER BY f.id"));
    QList<Kandidaat> out;
    QList<int> ids;
    while (next_row(q)) {
        out.append(
            {q.value(0).toInt(), als_tekst(q.value(1)), als_tekst(q.value(2)), q.value(3).toString(), 0.0});
        ids << out.last().id;
    }
    if (ids.isEmpty()) return out; // an empty list would ask for every invoice
    const QHash<int, Totalen> totalen = get_factuur_totalen(db, ids);
    for (Kandidaat& k : out)
        k.bruto = totalen.value(k.id).bruto;
    return out;
}

void koppel(const QList<Koppeling>& koppelingen) {
    Db db = get_db();
    Transaction tx(db);
    Voorbereid regel(db, QStringLiteral("UPDATE bankimport SET gekoppeld_id = ?, gekoppeld_type = 'factuur', "
                                        "verwerkt = 1 WHERE id = ?"));
    Voorbereid factuur(db, QStringLiteral("UPDATE facturen SET status = 'betaald' WHERE id = ?"));
    // The day the money came in or went out is the payment date, unless the invoice has one already.
    Voorbereid betaaldatum(db, QStringLiteral("UPDATE facturen SET betaaldatum = ? WHERE id = ? AND "
                                              "(betaaldatum IS NULL OR betaaldatum = '')"));
    for (const Koppeling& k : koppelingen) {
        if (regel.run({k.factuur_id, k.bankregel_id}) == 0)
            throw DbError(QStringLiteral("De bankregel bestaat niet meer."));
        if (factuur.run({k.factuur_id}) == 0) throw DbError(QStringLiteral("De factuur bestaat niet meer."));
        // A bank date that could not be read stays out of the invoice.
        const QDate dag = parse_iso_datum(als_tekst(
            db.scalar(QStringLiteral("SELECT datum FROM bankimport WHERE id = ?"), {k.bankregel_id})));
        if (dag.isValid()) betaaldatum.run({iso_datum(dag), k.factuur_id});
    }
    tx.commit();
}

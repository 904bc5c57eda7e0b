#include "purchases/kosten_store.h"

#include "core/btw_regeling.h"

#include "core/dates.h"
#include "core/db.h"

#include <QSqlRecord>

const QStringList& KOSTEN_CATS() {
    static const QStringList cats{"Brandstof",    "Telefoon/Internet", "Kantoorartikelen", "Representatie",
                                  "Abonnementen", "Reiskosten",        "Verzekering",      "Huur",
                                  "Onderhoud",    "Marketing",         "Opleiding",        "Overig"};
    return cats;
}

const QList<std::pair<QString, QString>>& BETAALWIJZEN() {
    static const QList<std::pair<QString, QString>> list{{"Pin", "pin"},
                                                         {"Contant", "contant"},
                                                         {"Creditcard", "creditcard"},
                                                         {"Overboeking", "overboeking"},
                                                         {"Automatisch incasso", "automatisch incasso"}};
    return list;
}

QString betaalwijze_label(const QString& stored) {
    if (stored.isEmpty()) return {};
    return stored.left(1).toUpper() + stored.mid(1).toLower();
}

namespace {
const char* const COLUMNS = "id, datum, categorie, omschrijving, leverancier, bedrag, btw_tarief, "
                            "betaalwijze, aftrekbaar, grootboek_id, btw_regeling";

Kosten from_record(const QSqlRecord& r) {
    Kosten k;
    k.id = r.value("id").toInt();
    k.datum = r.value("datum");
    k.categorie = r.value("categorie");
    k.omschrijving = r.value("omschrijving");
    k.leverancier = r.value("leverancier");
    k.bedrag = r.value("bedrag");
    k.btw_tarief = r.value("btw_tarief");
    k.betaalwijze = r.value("betaalwijze");
    k.aftrekbaar = r.value("aftrekbaar");
    k.grootboek_id = r.value("grootboek_id");
    k.btw_regeling = btw::inkoop_regeling(r.value("btw_regeling").toString());
    return k;
}

// Qt binds an invalid QVariant as NULL, but be explicit for the nullable account tag.
QVariant or_null(const QVariant& v, QMetaType::Type type) {
    return v.isValid() ? v : QVariant(QMetaType(type));
}
} // namespace

std::optional<Kosten> load_kosten(int id) {
    Db db = get_db();
    return map_record(db.row(QStringLiteral("SELECT %1 FROM kosten WHERE id = ?").arg(COLUMNS), {id}),
                      from_record);
}

QList<Kosten> list_kosten(const QString& categorie) {
    Db db = get_db();
    const QList<QSqlRecord> rows =
        categorie.isEmpty()
            ? db.rows(QStringLiteral("SELECT %1 FROM kosten ORDER BY datum DESC, id DESC").arg(COLUMNS))
            : db.rows(QStringLiteral("SELECT %1 FROM kosten WHERE categorie = ? ORDER BY datum DESC, id DESC")
                          .arg(COLUMNS),
                      {categorie});
    return map_records(rows, from_record);
}

int save_kosten(const Kosten& k) {
    const QVariantList binds{k.datum,
                             k.categorie,
                             or_null(k.omschrijving, QMetaType::QString),
                             or_null(k.leverancier, QMetaType::QString),
                             k.bedrag,
                             k.btw_tarief,
                             k.betaalwijze,
                             k.aftrekbaar,
                             or_null(k.grootboek_id, QMetaType::Int),
                             btw::inkoop_regeling(k.btw_regeling)};
    Db db = get_db();
    if (k.id > 0) {
        QVariantList b = binds;
        b.append(k.id);
        const QSqlQuery q = db.exec(
            "UPDATE kosten SET datum = ?, categorie = ?, omschrijving = ?, leverancier = ?, bedrag = ?, "
            "btw_tarief = ?, betaalwijze = ?, aftrekbaar = ?, grootboek_id = ?, btw_regeling = ? WHERE id = "
            "?",
            b);
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Kosten niet gevonden"));
        return k.id;
    }
    return int(
        db.insert("INSERT INTO kosten (datum, categorie, omschrijving, leverancier, bedrag, btw_tarief, "
                  "betaalwijze, aftrekbaar, grootboek_id, btw_regeling) VALUES (?,?,?,?,?,?,?,?,?,?)",
                  binds));
}

void delete_kosten(int id) {
    Db db = get_db();
    db.exec("DELETE FROM kosten WHERE id = ?", {id});
}

double kosten_totaal(const QList<Kosten>& rows) {
    double sum = 0;
    for (const Kosten& k : rows)
        sum += k.bedrag.isNull() ? 0.0 : k.bedrag.toDouble();
    return sum;
}

QString kosten_datum_label(const QVariant& datum) {
    return toon_datum(datum.isNull() ? QString() : datum.toString());
}

#include "assets/inventaris_store.h"

#include "assets/boekwaarde.h"
#include "core/db.h"

#include <QSqlRecord>

const QStringList& INVENTARIS_CATS() {
    static const QStringList cats{"ICT / Hardware", "Software",    "Machines", "Voertuigen",
                                  "Meubilair",      "Gereedschap", "Overig"};
    return cats;
}

namespace {
Actief from_record(const QSqlRecord& r) {
    Actief a;
    a.id = r.value("id").toInt();
    a.naam = r.value("naam");
    a.categorie = r.value("categorie");
    a.aanschafdatum = r.value("aanschafdatum");
    a.aanschafwaarde = r.value("aanschafwaarde");
    a.afschrijving_jaren = r.value("afschrijving_jaren");
    a.restwaarde = r.value("restwaarde");
    a.serienummer = r.value("serienummer");
    a.locatie = r.value("locatie");
    a.omschrijving = r.value("omschrijving");
    a.actief = r.value("actief");
    return a;
}
} // namespace

double Actief::jaarlijkse_afschrijving() const {
    return ::jaarlijkse_afschrijving(aanschafwaarde, restwaarde, afschrijving_jaren);
}

double Actief::boekwaarde(const QDate& peildatum) const {
    return ::boekwaarde(aanschafwaarde, restwaarde, afschrijving_jaren, aanschafdatum, peildatum);
}

std::optional<Actief> load_actief(int id) {
    Db db = get_db();
    return map_record(db.row("SELECT * FROM inventaris WHERE id = ?", {id}), from_record);
}

QList<Actief> list_inventaris(const QString& categorie) {
    Db db = get_db();
    const QList<QSqlRecord> rows =
        categorie.isEmpty()
            ? db.rows("SELECT * FROM inventaris ORDER BY naam, id")
            : db.rows("SELECT * FROM inventaris WHERE categorie = ? ORDER BY naam, id", {categorie});
    return map_records(rows, from_record);
}

int save_actief(const Actief& a) {
    const QVariantList binds{
        a.naam,       a.categorie,   a.aanschafdatum, a.aanschafwaarde, a.afschrijving_jaren,
        a.restwaarde, a.serienummer, a.locatie,       a.omschrijving,   a.actief};
    Db db = get_db();
    if (a.id != 0) {
        const QSqlQuery q =
            db.exec("UPDATE inventaris SET naam=?, categorie=?, aanschafdatum=?, aanschafwaarde=?, "
                    "afschrijving_jaren=?, restwaarde=?, serienummer=?, locatie=?, omschrijving=?, actief=? "
                    "WHERE id=?",
                    binds + QVariantList{a.id});
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Actief niet gevonden"));
        return a.id;
    }
    return int(db.insert("INSERT INTO inventaris (naam, categorie, aanschafdatum, aanschafwaarde, "
                         "afschrijving_jaren, restwaarde, serienummer, locatie, omschrijving, actief) "
                         "VALUES (?,?,?,?,?,?,?,?,?,?)",
                         binds));
}

void delete_actief(int id) {
    Db db = get_db();
    db.exec("DELETE FROM inventaris WHERE id = ?", {id});
}

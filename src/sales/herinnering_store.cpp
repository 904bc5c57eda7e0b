#include "sales/herinnering_store.h"

#include "core/dates.h"
#include "core/db.h"
#include "sales/klant_soort.h"
#include "sales/klanten_store.h"

#include <QSqlRecord>

namespace {
QVariant datum_of_null(const QDate& d) {
    return d.isValid() ? QVariant(iso_datum(d)) : QVariant(QMetaType(QMetaType::QString));
}
} // namespace

int log_herinnering(const VerstuurdeHerinnering& b) {
    Db db = get_db();
    return int(db.insert(
        "INSERT INTO verstuurde_herinneringen (factuur_id, niveau, briefdatum, verzonden_op, verzendwijze, "
        "veertiendagenbrief, termijn_vanaf, termijn_tot_en_met, hoofdsom, kosten, kosten_btw, rente, "
        "te_voldoen) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {b.factuur_id, bind_text(b.niveau), iso_datum(b.briefdatum), iso_datum(b.verzonden_op),
         bind_text(b.verzendwijze), b.veertiendagenbrief ? 1 : 0, datum_of_null(b.termijn_vanaf),
         datum_of_null(b.termijn_tot_en_met), b.hoofdsom, b.kosten, b.kosten_btw, b.rente, b.te_voldoen}));
}

QList<VerstuurdeHerinnering> load_verstuurde_herinneringen(int factuur_id) {
    Db db = get_db();
    return map_records(
        db.rows("SELECT * FROM verstuurde_herinneringen WHERE factuur_id = ? ORDER BY verzonden_op, id",
                {factuur_id}),
        [](const QSqlRecord& r) {
            VerstuurdeHerinnering b;
            b.id = r.value("id").toInt();
            b.factuur_id = r.value("factuur_id").toInt();
            b.niveau = r.value("niveau").toString();
            b.briefdatum = parse_iso_datum(r.value("briefdatum").toString());
            b.verzonden_op = parse_iso_datum(r.value("verzonden_op").toString());
            b.verzendwijze = r.value("verzendwijze").toString();
            b.veertiendagenbrief = r.value("veertiendagenbrief").toInt() != 0;
            b.termijn_vanaf = parse_iso_datum(r.value("termijn_vanaf").toString());
            b.termijn_tot_en_met = parse_iso_datum(r.value("termijn_tot_en_met").toString());
            b.hoofdsom = r.value("hoofdsom").toDouble();
            b.kosten = r.value("kosten").toDouble();
            b.kosten_btw = r.value("kosten_btw").toDouble();
            b.rente = r.value("rente").toDouble();
            b.te_voldoen = r.value("te_voldoen").toDouble();
            return b;
        });
}

QHash<int, QDate> load_veertiendagen_termijnen() {
    Db db = get_db();
    QHash<int, QDate> out;
    for (const QSqlRecord& r : db.rows("SELECT factuur_id, termijn_tot_en_met FROM verstuurde_herinneringen "
                                       "WHERE veertiendagenbrief = 1")) {
        const QDate eind = parse_iso_datum(r.value(1).toString());
        if (!eind.isValid()) continue;
        const int id = r.value(0).toInt();
        auto it = out.find(id);
        if (it == out.end())
            out.insert(id, eind);
        else if (eind < *it)
            *it = eind;
    }
    return out;
}

QHash<int, bool> load_zakelijke_facturen() {
    Db db = get_db();
    QHash<int, bool> out;
    for (const QSqlRecord& r :
         db.rows("SELECT f.id, k.kvk, k.btwnr, k.zakelijk FROM facturen f LEFT JOIN klanten k ON "
                 "k.id = f.klant_id WHERE f.type = 'verkoop' AND f.status = 'openstaand'")) {
        out.insert(r.value("id").toInt(), klant_is_zakelijk(r.value("zakelijk"), r.value("kvk").toString(),
                                                            r.value("btwnr").toString()));
    }
    return out;
}

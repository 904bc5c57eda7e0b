#include "sales/periodieke_facturen_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "sales/facturen_store.h"
#include "sales/verkoopnummer.h"

#include <algorithm>

namespace {
QVariant or_null(const QVariant& v, QMetaType::Type type) {
    return v.isNull() || !v.isValid() ? QVariant(QMetaType(type)) : v;
}
QString iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

const QStringList& PERIODIEK_INTERVALLEN() {
    static const QStringList list{"Maandelijks", "Kwartaal", "Jaarlijks"};
    return list;
}

QDate volgende_periode(const QDate& datum, const QString& interval) {
    // QDate::addMonths keeps the day where the target month has it, else takes the month's last day.
    if (interval == QLatin1String("Maandelijks")) return datum.addMonths(1);
    if (interval == QLatin1String("Kwartaal")) return datum.addMonths(3);
    return datum.addMonths(12);
}

bool is_vervallen(const QString& volgende_datum, const QDate& vandaag) {
    const QDate d = parse_iso_datum(volgende_datum);
    return d.isValid() && d <= vandaag;
}

std::optional<Sjabloon> load_sjabloon(int id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM periodieke_facturen WHERE id = ?", {id});
    if (!r) return std::nullopt;
    Sjabloon s;
    s.naam = r->value("naam").toString();
    s.klant_id = r->value("klant_id");
    s.interval = r->value("interval");
    s.volgende_datum = r->value("volgende_datum");
    s.omschrijving = r->value("omschrijving");
    s.prijs = r->value("prijs");
    s.btw_tarief = r->value("btw_tarief");
    s.actief = r->value("actief").toInt() != 0;
    return s;
}

int save_sjabloon(const Sjabloon& s, std::optional<int> id) {
    Db db = get_db();
    const QVariantList values{bind_text(s.naam),
                              or_null(s.klant_id, QMetaType::Int),
                              or_null(s.interval, QMetaType::QString),
                              or_null(s.volgende_datum, QMetaType::QString),
                              or_null(s.omschrijving, QMetaType::QString),
                              or_null(s.prijs, QMetaType::Double),
                              or_null(s.btw_tarief, QMetaType::QString),
                              s.actief ? 1 : 0};
    if (id) {
        const QSqlQuery q = db.exec(
            "UPDATE periodieke_facturen SET naam = ?, klant_id = ?, interval = ?, volgende_datum = ?, "
            "omschrijving = ?, prijs = ?, btw_tarief = ?, actief = ? WHERE id = ?",
            values + QVariantList{*id});
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Sjabloon niet gevonden"));
        return *id;
    }
    return int(db.insert("INSERT INTO periodieke_facturen (naam, klant_id, interval, volgende_datum, "
                         "omschrijving, prijs, btw_tarief, actief) VALUES (?,?,?,?,?,?,?,?)",
                         values));
}

void delete_sjabloon(int id) {
    Db db = get_db();
    db.exec("DELETE FROM periodieke_facturen WHERE id = ?", {id});
}

QList<SjabloonRij> list_sjablonen(const QDate& vandaag) {
    Db db = get_db();
    QSqlQuery q = db.exec("SELECT p.id, p.naam, k.naam, p.interval, p.volgende_datum, p.prijs, p.actief "
                          "FROM periodieke_facturen p LEFT JOIN klanten k ON k.id = p.klant_id "
                          "ORDER BY p.volgende_datum, p.id");
    QList<SjabloonRij> out;
    while (next_row(q)) {
        SjabloonRij r;
        r.id = q.value(0).toInt();
        r.naam = q.value(1).toString();
        r.klant = q.value(2).toString();
        r.interval = q.value(3).toString();
        r.volgende_datum = q.value(4).toString();
        r.prijs = q.value(5).toDouble();
        r.actief = q.value(6).toInt() != 0;
        r.vervallen = is_vervallen(r.volgende_datum, vandaag);
        out.append(r);
    }
    return out;
}

QString sjablonen_info(const QList<SjabloonRij>& rijen) {
    const auto due =
        std::count_if(rijen.begin(), rijen.end(), [](const SjabloonRij& r) { return r.vervallen; });
    QString text = QStringLiteral("%1 sjablonen").arg(rijen.size());
    if (due > 0) text += QStringLiteral("  |  ⚡ %1 vervallen").arg(due);
    return text;
}

int maak_vervallen_facturen() {
    const QDate vandaag = today();
    Db db = get_db();
    Transaction tx(db);
    int count = 0;
    for (const QSqlRecord& r : db.rows("SELECT * FROM periodieke_facturen WHERE actief = 1 ORDER BY id")) {
        const QDate d = parse_iso_datum(r.value("volgende_datum").toString());
        if (!d.isValid() || d > vandaag) continue;
        const QString naam = r.value("naam").toString();
        const QString omschrijving = r.value("omschrijving").toString();
        FactuurRecord f;
        // On this connection, so the invoices of one run count on from each other.
        f.nummer = vrij_verkoopnummer(db);
        f.datum = iso(vandaag);
        f.klant_id = r.value("klant_id");
        f.notities = QStringLiteral("Periodiek: ") + naam;
        f.regels.append(
            {omschrijving.isEmpty() ? naam : omschrijving, 1, r.value("prijs").toDouble(),
             r.value("btw_tarief").isNull() ? QStringLiteral("21%") : r.value("btw_tarief").toString()});
        insert_factuur(db, f);
        const QVariant interval = r.value("interval");
        db.exec("UPDATE periodieke_facturen SET volgende_datum = ? WHERE id = ?",
                {iso(volgende_periode(d, interval.isNull() ? QStringLiteral("Maandelijks")
                                                           : interval.toString())),
                 r.value("id")});
        ++count;
    }
    tx.commit();
    return count;
}

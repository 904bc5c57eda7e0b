#include "sales/offertes_store.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/numbering.h"
#include "core/regels_store.h"
#include "sales/facturen_store.h"

#include <QDate>
#include <QHash>
#include <limits>

const QStringList& OFFERTE_STATUSSEN() {
    static const QStringList statussen{"concept", "verzonden", "geaccepteerd", "afgewezen", "verlopen"};
    return statussen;
}

std::optional<OfferteRecord> load_offerte(int offerte_id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM offertes WHERE id = ?", {offerte_id});
    if (!r) return std::nullopt;
    OfferteRecord o;
    o.id = offerte_id;
    o.nummer = r->value("nummer").toString();
    o.datum = r->value("datum").toString();
    o.geldig_tot = r->value("geldig_tot").toString();
    o.klant_id = r->value("klant_id");
    o.status = r->value("status").toString();
    o.notities = r->value("notities").toString();
    o.regels = load_regels(db, RegelTabel::Offerte, offerte_id);
    return o;
}

int save_offerte(const OfferteRecord& o) {
    Db db = get_db();
    Transaction tx(db);
    const QVariant id = o.id ? QVariant(*o.id) : QVariant(QMetaType(QMetaType::Int));
    // The table's uniqueness would refuse it too, but in the driver's words.
    if (db.row("SELECT 1 FROM offertes WHERE nummer = ? AND id IS NOT ?", {o.nummer, id}))
        throw DbError(QStringLiteral("Offertenummer %1 bestaat al.").arg(o.nummer));
    check_gekozen_klant(db, o.klant_id,
                        o.id ? db.scalar("SELECT klant_id FROM offertes WHERE id = ?", {id}) : QVariant());
    const QVariant klant = o.klant_id.isNull() ? QVariant(QMetaType(QMetaType::Int)) : o.klant_id;
    int offerte_id = 0;
    if (o.id) {
        const QSqlQuery q =
            db.exec("UPDATE offertes SET nummer = ?, datum = ?, geldig_tot = ?, klant_id = ?, "
                    "status = ?, notities = ? WHERE id = ?",
                    {o.nummer, o.datum, o.geldig_tot, klant, o.status, bind_text(o.notities), id});
        // Lines under the id of a quote deleted meanwhile would belong to nothing.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Offerte niet gevonden"));
        offerte_id = *o.id;
    } else {
        offerte_id =
            int(db.insert("INSERT INTO offertes (nummer, datum, geldig_tot, klant_id, status, notities) "
                          "VALUES (?,?,?,?,?,?)",
                          {o.nummer, o.datum, o.geldig_tot, klant, o.status, bind_text(o.notities)}));
    }
    replace_regels(db, RegelTabel::Offerte, offerte_id, o.regels);
    tx.commit();
    return offerte_id;
}

void delete_offerte(int offerte_id) {
    Db db = get_db();
    Transaction tx(db);
    delete_regels(db, RegelTabel::Offerte, offerte_id);
    db.exec("DELETE FROM offertes WHERE id = ?", {offerte_id});
    tx.commit();
}

QString volgend_offertenummer(Db& db) {
    const QString laatste = db.scalar("SELECT nummer FROM offertes ORDER BY id DESC LIMIT 1").toString();
    long long n = volgnummer_na_koppelteken(laatste);
    // No counter, or one that cannot grow: start again at 1 rather than wrap.
    n = (n < 0 || n == std::numeric_limits<long long>::max()) ? 1 : n + 1;
    const QString jaar = QString::number(today().year());
    const auto maak = [&](long long x) {
        return QStringLiteral("O%1-%2").arg(jaar).arg(x, 3, 10, QLatin1Char('0'));
    };
    // Numbers typed by hand may run ahead of the last-created quote; the save would refuse a taken one.
    while (n < std::numeric_limits<long long>::max() &&
           db.row("SELECT 1 FROM offertes WHERE nummer = ?", {maak(n)}))
        ++n;
    return maak(n);
}

QString volgend_offertenummer() {
    Db db = get_db();
    return volgend_offertenummer(db);
}

std::optional<QString> zet_om_naar_factuur(int offerte_id) {
    Db db = get_db();
    Transaction tx(db);
    const auto o = db.row("SELECT klant_id FROM offertes WHERE id = ?", {offerte_id});
    if (!o) return std::nullopt;
    FactuurRecord f;
    f.type = QStringLiteral("verkoop");
    f.datum = today().toString(Qt::ISODate);
    f.klant_id = o->value(0); // as stored: a customer deleted since stays the quote's
    f.status = QStringLiteral("openstaand");
    f.regels = load_regels(db, RegelTabel::Offerte, offerte_id);
    const int factuur_id = insert_factuur(db, f);
    db.exec("UPDATE offertes SET status = 'geaccepteerd', omgezet_factuur_id = ? WHERE id = ?",
            {factuur_id, offerte_id});
    const QString nummer = db.scalar("SELECT nummer FROM facturen WHERE id = ?", {factuur_id}).toString();
    tx.commit();
    return nummer;
}

QHash<int, Totalen> get_offerte_totalen(Db& db) {
    // One walk over every line in id order, each quote's lines summed as an invoice's are.
    QSqlQuery q = db.exec("SELECT offerte_id, aantal, prijs, btw_tarief FROM offerte_regels ORDER BY id");
    QHash<int, TotalenSom> sommen;
    while (next_row(q))
        sommen[q.value(0).toInt()].tel(btw_index(q.value(3).toString()),
                                       q.value(1).toDouble() * q.value(2).toDouble());
    QHash<int, Totalen> out;
    out.reserve(sommen.size());
    for (auto it = sommen.cbegin(); it != sommen.cend(); ++it)
        out.insert(it.key(), it.value().totalen());
    return out;
}

QList<OfferteRij> load_offertes_lijst() {
    Db db = get_db();
    const QHash<int, Totalen> totalen = get_offerte_totalen(db);
    QSqlQuery q = db.exec("SELECT o.id, o.nummer, o.datum, o.geldig_tot, k.naam, o.status "
                          "FROM offertes o LEFT JOIN klanten k ON k.id = o.klant_id ORDER BY o.id DESC");
    QList<OfferteRij> out;
    while (next_row(q)) {
        OfferteRij r;
        r.id = q.value(0).toInt();
        r.nummer = q.value(1).toString();
        r.datum = q.value(2).toString();
        r.geldig_tot = q.value(3).toString();
        r.klant = q.value(4).toString();
        if (r.klant.isEmpty()) r.klant = QStringLiteral("–");
        r.status = q.value(5).toString();
        r.bedrag = totalen.value(r.id).bruto;
        out.append(r);
    }
    return out;
}

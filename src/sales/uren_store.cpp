#include "sales/uren_store.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/money.h"
#include "sales/facturen_store.h"
#include "sales/verkoopnummer.h"

#include <QSet>
#include <algorithm>

namespace {
QVariant klant_of_null(const QVariant& klant_id) {
    return klant_id.isNull() || !klant_id.isValid() ? QVariant(QMetaType(QMetaType::Int)) : klant_id;
}

UrenStatus status_van(const QVariant& gefactureerd, const QVariant& factureerbaar) {
    if (gefactureerd.toInt() == 1) return UrenStatus::Gefactureerd;
    if (factureerbaar.toInt() == 1) return UrenStatus::Factureerbaar;
    return UrenStatus::Intern;
}

QString code_of_21(const QVariant& code) {
    return code.isNull() ? QStringLiteral("21%") : code.toString();
}
} // namespace

std::optional<UrenInvoer> load_uren(int id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM uren WHERE id = ?", {id});
    if (!r) return std::nullopt;
    UrenInvoer u;
    u.datum = r->value("datum").toString();
    u.klant_id = r->value("klant_id");
    u.project = r->value("project").toString();
    u.omschrijving = r->value("omschrijving").toString();
    const double uren = r->value("uren").toDouble();
    u.uren = uren == 0 ? 1 : uren;
    const double tarief = r->value("tarief").toDouble();
    u.tarief = tarief == 0 ? 95 : tarief;
    const QString code = r->value("btw_tarief").toString();
    u.btw_tarief = btw_codes().contains(code) ? code : QStringLiteral("21%");
    u.factureerbaar = r->value("factureerbaar").toInt() != 0;
    return u;
}

int save_uren(const UrenInvoer& u, std::optional<int> id) {
    Db db = get_db();
    const QVariantList values{bind_text(u.datum),
                              klant_of_null(u.klant_id),
                              bind_text(u.project),
                              bind_text(u.omschrijving),
                              u.uren,
                              u.tarief,
                              bind_text(u.btw_tarief),
                              u.factureerbaar ? 1 : 0};
    if (id) {
        const QSqlQuery q = db.exec("UPDATE uren SET datum = ?, klant_id = ?, project = ?, omschrijving = ?, "
                                    "uren = ?, tarief = ?, btw_tarief = ?, factureerbaar = ? WHERE id = ?",
                                    values + QVariantList{*id});
        // Deleted meanwhile: saying so keeps what was typed, an update of nothing would drop it.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Urenregel niet gevonden"));
        return *id;
    }
    return int(
        db.insert("INSERT INTO uren (datum, klant_id, project, omschrijving, uren, tarief, btw_tarief, "
                  "factureerbaar) VALUES (?,?,?,?,?,?,?,?)",
                  values));
}

void delete_uren(int id) {
    Db db = get_db();
    db.exec("DELETE FROM uren WHERE id = ?", {id});
}

QList<UrenRij> list_uren(const QVariant& klant_id, const QString& project_filter) {
    const QString project = project_filter.trimmed().toLower();
    QString sql = QStringLiteral("SELECT u.id, u.datum, k.naam, u.project, u.omschrijving, u.uren, u.tarief, "
                                 "u.btw_tarief, u.factureerbaar, u.gefactureerd "
                                 "FROM uren u LEFT JOIN klanten k ON k.id = u.klant_id WHERE 1 = 1");
    QVariantList binds;
    if (!klant_id.isNull() && klant_id.isValid()) {
        sql += QStringLiteral(" AND u.klant_id = ?");
        binds << klant_id;
    }
    if (!project.isEmpty()) {
        sql += QStringLiteral(" AND LOWER(u.project) LIKE ?");
        binds << QStringLiteral("%") + project + QStringLiteral("%");
    }
    sql += QStringLiteral(" ORDER BY u.datum DESC, u.id DESC");

    Db db = get_db();
    QSqlQuery q = db.exec(sql, binds);
    QList<UrenRij> out;
    while (next_row(q)) {
        UrenRij r;
        r.id = q.value(0).toInt();
        r.datum = q.value(1).toString();
        r.klant = q.value(2).toString();
        r.project = q.value(3).toString();
        r.omschrijving = q.value(4).toString();
        r.uren = q.value(5).toDouble();
        r.tarief = q.value(6).toDouble();
        r.btw_tarief = code_of_21(q.value(7));
        r.status = status_van(q.value(9), q.value(8));
        out.append(r);
    }
    return out;
}

UrenTotaal uren_totaal(const QList<UrenRij>& rijen) {
    UrenTotaal t;
    for (const UrenRij& r : rijen) {
        t.uren += r.uren;
        t.bedrag += r.bedrag();
    }
    return t;
}

UrenFactuur uren_naar_factuur(const QList<int>& ids) {
    QList<int> volgorde = ids;
    std::sort(volgorde.begin(), volgorde.end());
    volgorde.erase(std::unique(volgorde.begin(), volgorde.end()), volgorde.end());

    Db db = get_db();
    Transaction tx(db);
    // Read inside the transaction: what was invoiced since the ticks were set is left out.
    QList<QSqlRecord> entries;
    QSet<qlonglong> klanten;
    QVariant klant;
    for (int id : volgorde) {
        const auto r =
            db.row("SELECT id, klant_id, project, omschrijving, uren, tarief, btw_tarief FROM uren "
                   "WHERE id = ? AND factureerbaar = 1 AND COALESCE(gefactureerd, 0) != 1",
                   {id});
        if (!r) continue;
        entries.append(*r);
        if (!r->value("klant_id").isNull()) {
            klanten.insert(r->value("klant_id").toLongLong());
            klant = r->value("klant_id");
        }
    }
    UrenFactuur out;
    if (entries.isEmpty()) return out;
    if (klanten.size() > 1) {
        out.uitkomst = UrenFactuur::Uitkomst::MeerdereKlanten;
        return out;
    }

    FactuurRecord f;
    f.nummer = vrij_verkoopnummer(db);
    f.datum = today().toString(Qt::ISODate);
    f.klant_id = klant;
    f.notities = QStringLiteral("Gegenereerd vanuit urenregistratie");
    for (const QSqlRecord& r : entries) {
        QString tekst = r.value("omschrijving").toString();
        if (tekst.isEmpty()) tekst = r.value("project").toString();
        if (tekst.isEmpty()) tekst = QStringLiteral("Werkzaamheden");
        f.regels.append({tekst, r.value("uren").toDouble(), r.value("tarief").toDouble(),
                         code_of_21(r.value("btw_tarief"))});
    }
    out.factuur_id = insert_factuur(db, f);
    for (const QSqlRecord& r : entries)
        db.exec("UPDATE uren SET gefactureerd = 1, factuur_id = ? WHERE id = ?",
                {out.factuur_id, r.value("id")});
    tx.commit();
    out.uitkomst = UrenFactuur::Uitkomst::Aangemaakt;
    out.nummer = f.nummer;
    out.regels = int(entries.size());
    return out;
}

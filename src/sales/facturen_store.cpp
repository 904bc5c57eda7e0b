#include "sales/facturen_store.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/numbering.h"
#include "core/platform.h"
#include "core/settings.h"

#include <QDate>

namespace {

QVariant null_int() {
    return QVariant(QMetaType(QMetaType::Int));
}
QVariant null_text() {
    return QVariant(QMetaType(QMetaType::QString));
}

QVariant or_null(const QVariant& v, bool text) {
    if (v.isNull() || !v.isValid()) return text ? null_text() : null_int();
    return v;
}

} // namespace

std::optional<FactuurRecord> load_factuur(int factuur_id) {
    Db db = get_db();
    const auto r = db.row("SELECT * FROM facturen WHERE id = ?", {factuur_id});
    if (!r) return std::nullopt;
    FactuurRecord f;
    f.id = factuur_id;
    f.nummer = r->value("nummer").toString();
    f.type = r->value("type").toString();
    f.datum = r->value("datum").toString();
    f.klant_id = r->value("klant_id");
    f.leverancier = r->value("leverancier");
    f.leverancier_id = r->value("leverancier_id");
    f.grootboek_id = r->value("grootboek_id");
    f.status = r->value("status").isNull() ? QStringLiteral("openstaand") : r->value("status").toString();
    f.betaaldatum = r->value("betaaldatum");
    f.notities = r->value("notities").toString();
    f.bijlage_pad = r->value("bijlage_pad");
    for (const QSqlRecord& l : db.rows("SELECT omschrijving, aantal, prijs, btw_tarief FROM factuur_regels "
                                       "WHERE factuur_id = ? ORDER BY id",
                                       {factuur_id}))
        f.regels.append(
            {l.value(0).toString(), l.value(1).toDouble(), l.value(2).toDouble(), l.value(3).toString()});
    return f;
}

int save_factuur(const FactuurRecord& f) {
    Db db = get_db();
    Transaction tx(db);
    const bool verkoop = f.type != QLatin1String("inkoop");
    const QVariant klant = verkoop ? or_null(f.klant_id, false) : null_int();
    const QVariant lev = verkoop ? null_text() : or_null(f.leverancier, true);
    const QVariant lev_id = verkoop ? null_int() : or_null(f.leverancier_id, false);
    const QVariant rekening = or_null(f.grootboek_id, false);
    const QVariant betaald = or_null(f.betaaldatum, true);

    // A customer or supplier deleted while the editor was open would leave the invoice pointing at
    // nothing; an invoice that already pointed there keeps it.
    const auto weg = [&](const char* tabel, const char* kolom, const QVariant& ref) {
        if (ref.isNull()) return false;
        if (db.row(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(tabel)), {ref}))
            return false;
        return !f.id ||
               db.scalar(QStringLiteral("SELECT %1 FROM facturen WHERE id = ?").arg(QLatin1String(kolom)),
                         {*f.id}) != ref;
    };
    if (weg("klanten", "klant_id", klant))
        throw DbError(QStringLiteral("De gekozen klant bestaat niet meer. Kies een andere klant."));
    if (weg("leveranciers", "leverancier_id", lev_id))
        throw DbError(
            QStringLiteral("De gekozen leverancier bestaat niet meer. Kies een andere leverancier."));

    int id = 0;
    if (f.id) {
        id = *f.id;
        const QSqlQuery q = db.exec(
            "UPDATE facturen SET datum = ?, status = ?, betaaldatum = ?, klant_id = ?, leverancier = ?, "
            "leverancier_id = ?, grootboek_id = ?, notities = ? WHERE id = ?",
            {f.datum, f.status, betaald, klant, lev, lev_id, rekening, f.notities, id});
        // An invoice deleted meanwhile must not get orphan lines under its old id.
        if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Factuur niet gevonden"));
        db.exec("DELETE FROM factuur_regels WHERE factuur_id = ?", {id});
    } else {
        // Numbered on this connection, inside the transaction, so the number and the insert agree.
        const QString nummer = genereer_factuurnummer(db, f.type);
        id = int(db.insert(
            "INSERT INTO facturen (nummer, datum, klant_id, type, leverancier, leverancier_id, "
            "grootboek_id, status, betaaldatum, notities) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {nummer, f.datum, klant, f.type, lev, lev_id, rekening, f.status, betaald, f.notities}));
    }
    for (const Regel& r : f.regels)
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES "
                "(?,?,?,?,?)",
                {id, r.omschrijving, r.aantal, r.prijs, r.btw_tarief});
    if (!verkoop && !f.bijlage_pad.isNull() && !f.bijlage_pad.toString().isEmpty())
        db.exec("UPDATE facturen SET bijlage_pad = ? WHERE id = ?", {f.bijlage_pad.toString(), id});
    tx.commit();
    return id;
}

void delete_factuur(int factuur_id) {
    Db db = get_db();
    Transaction tx(db);
    db.exec("DELETE FROM factuur_regels WHERE factuur_id = ?", {factuur_id});
    db.exec("DELETE FROM facturen WHERE id = ?", {factuur_id});
    tx.commit();
}

namespace {
QList<Keuze> keuzes(const QString& sql) {
    Db db = get_db();
    QList<Keuze> out;
    for (const QSqlRecord& r : db.rows(sql))
        out.append({r.value(0).toInt(), r.value(1).toString()});
    return out;
}
} // namespace

QList<Keuze> klant_keuzes() {
    return keuzes(QStringLiteral("SELECT id, naam FROM klanten ORDER BY naam, id"));
}
QList<Keuze> leverancier_keuzes() {
    return keuzes(QStringLiteral("SELECT id, naam FROM leveranciers ORDER BY naam, id"));
}

QVariant klant_btwnr(int klant_id) {
    Db db = get_db();
    const auto r = db.row("SELECT btwnr FROM klanten WHERE id = ?", {klant_id});
    return r ? r->value(0) : QVariant();
}

QStringList wettelijke_waarschuwingen(const Settings& settings, std::optional<int> klant_id) {
    QStringList out;
    if (settings.value("bedrijf_btwnr").trimmed().isEmpty())
        out << QStringLiteral("Uw BTW-nummer ontbreekt in Instellingen (wettelijk verplicht op factuur)");
    if (settings.value("bedrijf_kvk").trimmed().isEmpty())
        out << QStringLiteral("Uw KvK-nummer ontbreekt in Instellingen (wettelijk verplicht)");
    if (klant_id && klant_btwnr(*klant_id).toString().trimmed().isEmpty())
        out << QStringLiteral("Klant heeft geen BTW-nummer (verplicht voor B2B-facturen)");
    return out;
}

std::optional<QString> factuur_nummer(int factuur_id) {
    Db db = get_db();
    const auto r = db.row("SELECT nummer FROM facturen WHERE id = ?", {factuur_id});
    if (!r) return std::nullopt;
    return r->value(0).toString();
}

QString factuur_bijlage(int factuur_id) {
    Db db = get_db();
    return db.scalar("SELECT bijlage_pad FROM facturen WHERE id = ?", {factuur_id}).toString();
}

bool is_betaald_of_verwerkt(const QString& status) {
    return status == QLatin1String("betaald") || status == QLatin1String("verlopen");
}

FactuurLijsten load_facturen_lijsten(const QString& type, int maand) {
    Db db = get_db();
    // The lines of this type's invoices only, in one query.
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {type}, QString(), QString());
    // Ties on the date keep the order of entry.
    QSqlQuery q = db.exec("SELECT f.id, f.nummer, f.datum, f.status, f.leverancier, k.naam "
                          "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                          "WHERE f.type = ? ORDER BY f.datum DESC, f.id",
                          {type});

    FactuurLijsten out;
    const bool inkoop = type == QLatin1String("inkoop");
    while (q.next()) {
        FactuurRij rij;
        rij.id = q.value(0).toInt();
        rij.nummer = q.value(1).toString();
        rij.datum = q.value(2).toString();
        if (maand > 0) {
            const QDate d = parse_iso_datum(rij.datum);
            if (!d.isValid() || d.month() != maand) continue;
        }
        rij.status = q.value(3).toString();
        rij.naam = q.value(inkoop ? 4 : 5).toString();
        if (rij.naam.isEmpty()) rij.naam = QStringLiteral("–");
        rij.totalen = totalen.value(rij.id);
        (is_betaald_of_verwerkt(rij.status) ? out.betaald : out.open).append(rij);
    }
    return out;
}

QString facturen_totaal_tekst(const QList<FactuurRij>& rijen) {
    double som = 0;
    for (const FactuurRij& r : rijen)
        som += r.totalen.bruto;
    return QStringLiteral("— %1 facturen  %2").arg(rijen.size()).arg(fmt_eur(som));
}

FactuurMail factuur_mail(int factuur_id, const Settings& settings) {
    Db db = get_db();
    const auto r =
        db.row("SELECT f.nummer, k.email, k.naam FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
               "WHERE f.id = ?",
               {factuur_id});
    const QString nummer = r ? r->value(0).toString() : QString();
    const QString naam = r ? r->value(2).toString() : QString();
    const QString bedrijf = settings.value("bedrijf_naam");
    FactuurMail m;
    m.to = r ? r->value(1).toString() : QString();
    m.subject = QStringLiteral("Factuur %1 — %2").arg(nummer, bedrijf);
    m.body = QStringLiteral("Geachte %1,\n\nHierbij ontvangt u factuur %2.\n\nMet vriendelijke groet,\n%3")
                 .arg(naam.isEmpty() ? QStringLiteral("relatie") : naam, nummer, bedrijf);
    // The attachment's name is a file name: "2024/002" must not read as a folder.
    m.pdf_label = platform::safe_file_name(nummer) + QStringLiteral(".pdf");
    return m;
}

#include "sales/facturen_store.h"

#include "core/bijlagen_store.h"
#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/numbering.h"
#include "core/platform.h"
#include "core/regels_store.h"
#include "core/settings.h"
#include "sales/definitief.h"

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
    if (const auto b = document_bijlage(db, DOC_FACTUUR, factuur_id, SOORT_BIJLAGE)) f.bijlage_naam = b->naam;
    f.regels = load_regels(db, RegelTabel::Factuur, factuur_id);
    f.btw_regeling = is_inkoop_type(f.type) ? btw::inkoop_regeling(r->value("btw_regeling").toString())
                                            : btw::verkoop_regeling(r->value("btw_regeling").toString());
    f.leverdatum = r->value("leverdatum").toString();
    f.leverdatum_tot = r->value("leverdatum_tot").toString();
    return f;
}

bool is_inkoop_type(const QString& type) {
    return type == QLatin1String("inkoop") || type == INKOOP_CREDITNOTA;
}

QString voorgestelde_regeling(Db& db, const QVariant& klant_id, const QString& datum,
                              const QList<Regel>& regels, const Settings& settings) {
    const bool kor = btw::kor_actief(settings, parse_iso_datum(datum));
    bool goederen = false;
    for (const Regel& r : regels)
        goederen = goederen || r.soort == btw::GOED;
    QString land, btwnr;
    bool zakelijk = true;
    if (!klant_id.isNull() && klant_id.isValid())
        if (const auto k = db.row("SELECT land, zakelijk, btwnr FROM klanten WHERE id = ?", {klant_id})) {
            btwnr = k->value(2).toString();
            land = k->value(0).toString().trimmed().isEmpty() ? btw::land_uit_btwnummer(btwnr)
                                                              : k->value(0).toString();
            zakelijk = k->value(1).isNull() || k->value(1).toInt() != 0;
        }
    return btw::stel_regeling_voor(land, zakelijk, btwnr, kor, goederen);
}

QString voorgestelde_inkoop_regeling(const QString& land) {
    const QString code = btw::land_code(land);
    if (code.isEmpty() || code == QLatin1String("NL")) return btw::BINNENLAND;
    return btw::is_eu_land(code) ? btw::EU : btw::BUITEN_EU;
}

namespace {
// The stored form of an invoice's party and optional columns: a sales invoice has a customer, a
// purchase a supplier; empty choices are NULL.
struct FactuurKolommen {
    bool verkoop;
    QVariant klant, lev, lev_id, rekening, betaald;
};

FactuurKolommen kolommen(const FactuurRecord& f) {
    const bool verkoop = !is_inkoop_type(f.type);
    return {verkoop,
            verkoop ? or_null(f.klant_id, false) : null_int(),
            verkoop ? null_text() : or_null(f.leverancier, true),
            verkoop ? null_int() : or_null(f.leverancier_id, false),
            or_null(f.grootboek_id, false),
            or_null(f.betaaldatum, true)};
}

// The stored value of a column of the invoice with this id; null for a new invoice.
QVariant bewaarde_kolom(Db& db, std::optional<int> id, const char* kolom) {
    if (!id) return {};
    return db.scalar(QStringLiteral("SELECT %1 FROM facturen WHERE id = ?").arg(QLatin1String(kolom)), {*id});
}

// The chosen row of `tabel` is gone, and the document did not point there already.
bool gekozen_weg(Db& db, const char* tabel, const QVariant& gekozen, const QVariant& bewaard) {
    if (gekozen.isNull() || !gekozen.isValid()) return false;
    if (db.row(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(QLatin1String(tabel)), {gekozen}))
        return false;
    return bewaard.isNull() || bewaard != gekozen;
}

// The chosen file goes into the attachment store, inside the invoice's transaction; the path stays as a
// note of where it came from. The file already taken in is not taken again, also when it is gone since.
QVariant datum_of_null(const QString& iso) {
    return iso.trimmed().isEmpty() ? null_text() : QVariant(iso.trimmed());
}

// The stored treatment: as chosen, a known code of the document's side; none chosen, the proposal.
QString regeling_van(Db& db, const FactuurRecord& f) {
    if (is_inkoop_type(f.type)) return btw::inkoop_regeling(f.btw_regeling);
    if (f.btw_regeling.isEmpty())
        return voorgestelde_regeling(db, f.klant_id, f.datum, f.regels, load_settings());
    return btw::verkoop_regeling(f.btw_regeling);
}

void bewaar_bijlage(Db& db, const FactuurKolommen& k, const FactuurRecord& f, int id) {
    // The links carry the document's date for the retention period.
    db.exec("UPDATE document_bijlagen SET document_datum = ? WHERE document_type = ? AND document_id = ? AND "
            "los = 0",
            {f.datum, DOC_FACTUUR, id});
    if (k.verkoop) return;
    const QString pad = f.bijlage_pad.toString();
    if (!pad.isEmpty()) {
        const bool al_bewaard =
            db.scalar("SELECT bijlage_pad FROM facturen WHERE id = ?", {id}).toString() == pad &&
            document_bijlage(db, DOC_FACTUUR, id, SOORT_BIJLAGE);
        if (!al_bewaard) {
            koppel_bijlage(db, DOC_FACTUUR, id, SOORT_BIJLAGE, bewaar_bijlage_bestand(db, pad), f.datum);
            db.exec("UPDATE facturen SET bijlage_pad = ? WHERE id = ?", {pad, id});
        }
    }
    if (!f.ubl_pad.isEmpty())
        koppel_bijlage(db, DOC_FACTUUR, id, SOORT_UBL_ONTVANGEN, bewaar_bijlage_bestand(db, f.ubl_pad),
                       f.datum);
}
} // namespace

int insert_factuur(Db& db, const FactuurRecord& f) {
    const FactuurKolommen k = kolommen(f);
    // Numbered on the caller's connection, inside its transaction, so the number and the insert agree.
    // A supplier's credit note is numbered among the purchases.
    const QString nummer = f.nummer.isEmpty()
                               ? genereer_factuurnummer(db, k.verkoop ? f.type : QStringLiteral("inkoop"))
                               : f.nummer;
    const QString regeling = regeling_van(db, f);
    const int id = int(
        db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, leverancier, leverancier_id, "
                  "grootboek_id, status, betaaldatum, notities, btw_regeling, leverdatum, leverdatum_tot) "
                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  {nummer, f.datum, k.klant, f.type, k.lev, k.lev_id, k.rekening, f.status, k.betaald,
                   f.notities, regeling, datum_of_null(f.leverdatum), datum_of_null(f.leverdatum_tot)}));
    replace_regels(db, RegelTabel::Factuur, id, f.regels);
    bewaar_bijlage(db, k, f, id);
    return id;
}

int save_factuur(const FactuurRecord& f) {
    Db db = get_db();
    Transaction tx(db);
    const FactuurKolommen k = kolommen(f);

    // A customer or supplier deleted while the editor was open would leave the invoice pointing at
    // nothing; an invoice that already pointed there keeps it.
    check_gekozen_klant(db, k.klant, bewaarde_kolom(db, f.id, "klant_id"));
    if (gekozen_weg(db, "leveranciers", k.lev_id, bewaarde_kolom(db, f.id, "leverancier_id")))
        throw DbError(
            QStringLiteral("De gekozen leverancier bestaat niet meer. Kies een andere leverancier."));

    if (!f.id) {
        // The editor's new invoices are always numbered by the program.
        FactuurRecord nieuw = f;
        nieuw.nummer.clear();
        const int id = insert_factuur(db, nieuw);
        tx.commit();
        return id;
    }
    const int id = *f.id;
    const QSqlQuery q = db.exec(
        "UPDATE facturen SET datum = ?, status = ?, betaaldatum = ?, klant_id = ?, leverancier = ?, "
        "leverancier_id = ?, grootboek_id = ?, notities = ?, btw_regeling = ?, leverdatum = ?, "
        "leverdatum_tot = ?, type = ? WHERE id = ?",
        {f.datum, f.status, k.betaald, k.klant, k.lev, k.lev_id, k.rekening, f.notities, regeling_van(db, f),
         datum_of_null(f.leverdatum), datum_of_null(f.leverdatum_tot), f.type, id});
    // An invoice deleted meanwhile must not get orphan lines under its old id.
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Factuur niet gevonden"));
    // A final or locked invoice keeps its lines when they are as stored (a status change).
    if (regels_herschrijven(db, id, f.regels)) replace_regels(db, RegelTabel::Factuur, id, f.regels);
    bewaar_bijlage(db, k, f, id);
    tx.commit();
    return id;
}

void check_gekozen_klant(Db& db, const QVariant& klant_id, const QVariant& bewaard) {
    if (gekozen_weg(db, "klanten", klant_id, bewaard))
        throw DbError(QStringLiteral("De gekozen klant bestaat niet meer. Kies een andere klant."));
}

int save_creditnota(const FactuurRecord& f) {
    Db db = get_db();
    Transaction tx(db);
    if (f.nummer.isEmpty()) throw DbError(QStringLiteral("Nummer verplicht."));
    // Numbers are unique over every kind of document; the table would refuse it in the driver's words.
    if (db.row("SELECT 1 FROM facturen WHERE nummer = ? AND id IS NOT ?",
               {f.nummer, f.id ? QVariant(*f.id) : null_int()}))
        throw DbError(QStringLiteral("Nummer %1 is al in gebruik.").arg(f.nummer));
    const QVariant klant = or_null(f.klant_id, false);
    check_gekozen_klant(db, klant, bewaarde_kolom(db, f.id, "klant_id"));
    if (!f.id) {
        FactuurRecord nieuw;
        nieuw.nummer = f.nummer;
        nieuw.type = QStringLiteral("creditnota");
        nieuw.status = QStringLiteral("betaald");
        nieuw.datum = f.datum;
        nieuw.klant_id = klant;
        nieuw.notities = f.notities;
        nieuw.regels = f.regels;
        const int id = insert_factuur(db, nieuw);
        tx.commit();
        return id;
    }
    const QSqlQuery q = db.exec("UPDATE facturen SET nummer = ?, datum = ?, klant_id = ?, notities = ? "
                                "WHERE id = ? AND type = 'creditnota'",
                                {f.nummer, f.datum, klant, bind_text(f.notities), *f.id});
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("Creditnota niet gevonden"));
    if (regels_herschrijven(db, *f.id, f.regels)) replace_regels(db, RegelTabel::Factuur, *f.id, f.regels);
    tx.commit();
    return *f.id;
}

void delete_factuur(int factuur_id) {
    Db db = get_db();
    Transaction tx(db);
    delete_regels(db, RegelTabel::Factuur, factuur_id);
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
    // A consumer has no VAT number to give.
    const auto zakelijk = [](int id) {
        const QVariant v = get_db().scalar("SELECT zakelijk FROM klanten WHERE id = ?", {id});
        return v.isNull() || v.toInt() != 0;
    };
    if (klant_id && klant_btwnr(*klant_id).toString().trimmed().isEmpty() && zakelijk(*klant_id))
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
    const auto b = document_bijlage(db, DOC_FACTUUR, factuur_id, SOORT_BIJLAGE);
    return b ? bijlage_kopie_om_te_openen(*b) : QString();
}

bool is_betaald_of_verwerkt(const QString& status) {
    return status == QLatin1String("betaald") || status == QLatin1String("verlopen");
}

FactuurLijsten load_facturen_lijsten(const QString& type, int maand) {
    Db db = get_db();
    // The lines of this type's invoices only, in one query.
    const bool inkoop = type == QLatin1String("inkoop");
    const QString credit = inkoop ? INKOOP_CREDITNOTA : type; // purchases list their credit notes too
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(
        db, inkoop ? QStringList{type, credit} : QStringList{type}, QString(), QString());
    // Ties on the date keep the order of entry.
    QSqlQuery q =
        db.exec("SELECT f.id, f.nummer, f.datum, f.status, f.leverancier, k.naam, f.type, f.btw_regeling "
                "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                "WHERE f.type IN (?, ?) ORDER BY f.datum DESC, f.id",
                {type, credit});

    FactuurLijsten out;
    while (next_row(q)) {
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
        rij.type = q.value(6).toString();
        rij.regeling = inkoop ? btw::inkoop_regeling(q.value(7).toString())
                              : btw::verkoop_regeling(q.value(7).toString());
        (is_betaald_of_verwerkt(rij.status) ? out.betaald : out.open).append(rij);
    }
    return out;
}

QString facturen_totaal_tekst(const QList<FactuurRij>& rijen) {
    double som = 0;
    for (const FactuurRij& r : rijen)
        som += r.type == INKOOP_CREDITNOTA ? -r.totalen.bruto : r.totalen.bruto;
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

std::optional<int> laatste_verkoopfactuur_id() {
    if (auto r = get_db().row("SELECT id FROM facturen WHERE type = 'verkoop' ORDER BY id DESC LIMIT 1"))
        return r->value(0).toInt();
    return std::nullopt;
}

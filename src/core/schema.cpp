// Creation, seeding and migration of the database at start-up.
#include "core/bijlagen_store.h"
#include "core/btw_regeling.h"
#include "core/db.h"
#include "core/wijzigingslog.h"

#include <QStringList>

namespace {

// Tables in their first form; columns added later arrive through the migrations below.
const char* const CREATE_TABLES[] = {
    R"(CREATE TABLE IF NOT EXISTS klanten (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, email TEXT, telefoon TEXT, kvk TEXT, btwnr TEXT,
        adres TEXT, stad TEXT, postcode TEXT))",
    R"(CREATE TABLE IF NOT EXISTS producten (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, categorie TEXT, prijs REAL NOT NULL DEFAULT 0,
        btw_tarief TEXT NOT NULL DEFAULT '21%', eenheid TEXT DEFAULT 'stuk'))",
    R"(CREATE TABLE IF NOT EXISTS facturen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        nummer TEXT UNIQUE NOT NULL, datum TEXT NOT NULL, klant_id INTEGER,
        type TEXT NOT NULL DEFAULT 'verkoop', leverancier TEXT,
        status TEXT DEFAULT 'openstaand', notities TEXT))",
    R"(CREATE TABLE IF NOT EXISTS factuur_regels (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        factuur_id INTEGER NOT NULL REFERENCES facturen(id) ON DELETE CASCADE,
        omschrijving TEXT, aantal REAL DEFAULT 1, prijs REAL DEFAULT 0, btw_tarief TEXT DEFAULT '21%'))",
    R"(CREATE TABLE IF NOT EXISTS kosten (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        datum TEXT NOT NULL, categorie TEXT NOT NULL, omschrijving TEXT, leverancier TEXT,
        bedrag REAL NOT NULL DEFAULT 0, btw_tarief TEXT DEFAULT '21%', betaalwijze TEXT DEFAULT 'pin',
        aftrekbaar INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS offertes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        nummer TEXT UNIQUE NOT NULL, datum TEXT NOT NULL, geldig_tot TEXT, klant_id INTEGER,
        status TEXT DEFAULT 'concept', notities TEXT, omgezet_factuur_id INTEGER))",
    R"(CREATE TABLE IF NOT EXISTS offerte_regels (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        offerte_id INTEGER NOT NULL REFERENCES offertes(id) ON DELETE CASCADE,
        omschrijving TEXT, aantal REAL DEFAULT 1, prijs REAL DEFAULT 0, btw_tarief TEXT DEFAULT '21%'))",
    R"(CREATE TABLE IF NOT EXISTS kilometers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        datum TEXT NOT NULL, van TEXT, naar TEXT, km REAL NOT NULL DEFAULT 0, tarief REAL DEFAULT 0.23,
        doel TEXT, kenteken TEXT, vergoeding REAL))",
    R"(CREATE TABLE IF NOT EXISTS voorraad (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        product_id INTEGER, datum TEXT NOT NULL, type TEXT NOT NULL DEFAULT 'inkoop',
        aantal REAL NOT NULL DEFAULT 0, prijs_per_stuk REAL DEFAULT 0, omschrijving TEXT))",
    R"(CREATE TABLE IF NOT EXISTS leningen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, type TEXT DEFAULT 'lening', verstrekker TEXT, startdatum TEXT, einddatum TEXT,
        hoofdsom REAL DEFAULT 0, rente_pct REAL DEFAULT 0, maandlast REAL DEFAULT 0,
        saldo_huidig REAL DEFAULT 0, omschrijving TEXT, actief INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS inventaris (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, categorie TEXT DEFAULT 'Overig', aanschafdatum TEXT,
        aanschafwaarde REAL DEFAULT 0, afschrijving_jaren INTEGER DEFAULT 5, restwaarde REAL DEFAULT 0,
        serienummer TEXT, locatie TEXT, omschrijving TEXT, actief INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS grootboek_rekeningen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        code TEXT NOT NULL, naam TEXT NOT NULL, type TEXT NOT NULL DEFAULT 'kosten', actief INTEGER DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS leveranciers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, email TEXT, telefoon TEXT, kvk TEXT, btwnr TEXT, adres TEXT, stad TEXT,
        postcode TEXT, iban TEXT, betalingstermijn TEXT DEFAULT '30 dagen'))",
    R"(CREATE TABLE IF NOT EXISTS bankimport (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        datum TEXT, omschrijving TEXT, bedrag REAL, rekening TEXT, type TEXT DEFAULT 'onbekend',
        gekoppeld_id INTEGER, gekoppeld_type TEXT, verwerkt INTEGER DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS boekjaren (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        jaar INTEGER NOT NULL, gesloten INTEGER DEFAULT 0, gesloten_op TEXT))",
    R"(CREATE TABLE IF NOT EXISTS uren (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        datum TEXT NOT NULL, klant_id INTEGER, project TEXT, omschrijving TEXT,
        uren REAL NOT NULL DEFAULT 1, tarief REAL DEFAULT 95, btw_tarief TEXT DEFAULT '21%',
        factureerbaar INTEGER DEFAULT 1, gefactureerd INTEGER DEFAULT 0, factuur_id INTEGER))",
    R"(CREATE TABLE IF NOT EXISTS periodieke_facturen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        naam TEXT NOT NULL, klant_id INTEGER, interval TEXT DEFAULT 'Maandelijks', volgende_datum TEXT,
        omschrijving TEXT, prijs REAL DEFAULT 0, btw_tarief TEXT DEFAULT '21%', actief INTEGER DEFAULT 1))",
    // Every reminder letter that stated collection costs, with how it went out: a consumer's costs may
    // only be charged once the term of a 14-day letter has passed.
    R"(CREATE TABLE IF NOT EXISTS verstuurde_herinneringen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        factuur_id INTEGER NOT NULL, niveau TEXT NOT NULL, briefdatum TEXT NOT NULL,
        verzonden_op TEXT NOT NULL, verzendwijze TEXT NOT NULL, veertiendagenbrief INTEGER NOT NULL DEFAULT 0,
        termijn_vanaf TEXT, termijn_tot_en_met TEXT, hoofdsom REAL DEFAULT 0, kosten REAL DEFAULT 0,
        kosten_btw REAL DEFAULT 0, rente REAL DEFAULT 0, te_voldoen REAL DEFAULT 0))",
};

const char* const MIGRATIONS_FIRST[] = {
    "ALTER TABLE facturen ADD COLUMN leverancier_id INTEGER",
    "ALTER TABLE facturen ADD COLUMN grootboek_id INTEGER",
    "ALTER TABLE kosten ADD COLUMN grootboek_id INTEGER",
    "ALTER TABLE producten ADD COLUMN voorraad_aantal REAL DEFAULT 0",
    "ALTER TABLE producten ADD COLUMN min_voorraad REAL DEFAULT 0",
    "ALTER TABLE producten ADD COLUMN eenheid_inkoop TEXT",
};

const char* const MIGRATIONS_SECOND[] = {
    "ALTER TABLE bankimport ADD COLUMN verwerkt INTEGER DEFAULT 0",
    "ALTER TABLE facturen ADD COLUMN bijlage_pad TEXT",
    "ALTER TABLE facturen ADD COLUMN betaaldatum TEXT",
    "ALTER TABLE bankimport ADD COLUMN gekoppeld_id INTEGER",
    "ALTER TABLE bankimport ADD COLUMN gekoppeld_type TEXT",
};

// VAT treatments: the country and kind of customers and suppliers, the kind of products and lines, a
// treatment and delivery date per document. Existing rows get their country and kind in init_db.
const char* const MIGRATIONS_VAT[] = {
    "ALTER TABLE klanten ADD COLUMN land TEXT",
    "ALTER TABLE klanten ADD COLUMN zakelijk INTEGER",
    "ALTER TABLE klanten ADD COLUMN vies_datum TEXT",
    "ALTER TABLE klanten ADD COLUMN vies_resultaat TEXT",
    "ALTER TABLE klanten ADD COLUMN vies_kenmerk TEXT",
    "ALTER TABLE leveranciers ADD COLUMN land TEXT",
    "ALTER TABLE producten ADD COLUMN soort TEXT DEFAULT 'dienst'",
    "ALTER TABLE facturen ADD COLUMN btw_regeling TEXT DEFAULT 'binnenland'",
    "ALTER TABLE facturen ADD COLUMN leverdatum TEXT",
    "ALTER TABLE facturen ADD COLUMN leverdatum_tot TEXT",
    "ALTER TABLE factuur_regels ADD COLUMN soort TEXT",
    "ALTER TABLE offerte_regels ADD COLUMN soort TEXT",
    "ALTER TABLE kosten ADD COLUMN btw_regeling TEXT DEFAULT 'binnenland'",
    // Double-entry view: an account is a balance or a profit-and-loss account, may carry an RGS
    // reference code, and the system roles (debtors, bank, VAT, ...) point at accounts.
    "ALTER TABLE grootboek_rekeningen ADD COLUMN soort TEXT",
    "ALTER TABLE grootboek_rekeningen ADD COLUMN rgs_code TEXT",
    "CREATE TABLE IF NOT EXISTS grootboek_rollen (rol TEXT PRIMARY KEY, rekening_id INTEGER NOT NULL)",
    "UPDATE grootboek_rekeningen SET soort = CASE WHEN type = 'balans' THEN 'balans' ELSE "
    "'winst_verlies' END WHERE soort IS NULL",
};

// Customers and suppliers from before: the country from the VAT number's prefix; a customer with a VAT
// or KvK number buys as a business.
void fill_countries_and_kinds(Db& db) {
    for (const char* table : {"klanten", "leveranciers"}) {
        const QString t = QString::fromUtf8(table);
        for (const QSqlRecord& r :
             db.rows(QStringLiteral("SELECT id, btwnr FROM %1 WHERE land IS NULL").arg(t)))
            db.exec(QStringLiteral("UPDATE %1 SET land = ? WHERE id = ?").arg(t),
                    {btw::land_uit_btwnummer(r.value(1).toString()), r.value(0)});
    }
    db.exec("UPDATE klanten SET zakelijk = CASE WHEN trim(coalesce(btwnr, '')) <> '' OR "
            "trim(coalesce(kvk, '')) <> '' THEN 1 ELSE 0 END WHERE zakelijk IS NULL");
}

// Indexes the lists and statements need on years of data. They change no column, so an older
// database simply gets them at its next start.
const char* const INDEXES[] = {
    "CREATE INDEX IF NOT EXISTS idx_factuur_regels_factuur ON factuur_regels (factuur_id)",
    "CREATE INDEX IF NOT EXISTS idx_facturen_type_datum ON facturen (type, datum)",
    "CREATE INDEX IF NOT EXISTS idx_facturen_datum ON facturen (datum)",
    "CREATE INDEX IF NOT EXISTS idx_kosten_datum ON kosten (datum)",
    "CREATE INDEX IF NOT EXISTS idx_kilometers_datum ON kilometers (datum)",
    "CREATE INDEX IF NOT EXISTS idx_bankimport_datum ON bankimport (datum)",
    "CREATE INDEX IF NOT EXISTS idx_verstuurde_herinneringen_factuur ON verstuurde_herinneringen "
    "(factuur_id)",
};

struct Account {
    const char* code;
    const char* naam;
    const char* type;
};
const Account DEFAULT_ACCOUNTS[] = {
    {"8000", "Verkoop algemeen", "verkoop"},   {"8010", "Verkoop diensten", "verkoop"},
    {"8020", "Verkoop producten", "verkoop"},  {"4000", "Inkoop algemeen", "inkoop"},
    {"4010", "Inkoop grondstoffen", "inkoop"}, {"4020", "Inkoop handelsgoederen", "inkoop"},
    {"4100", "IT kosten", "kosten"},           {"4110", "Telefoon / internet", "kosten"},
    {"4120", "Kantoorartikelen", "kosten"},    {"4130", "Brandstof", "kosten"},
    {"4140", "Reiskosten", "kosten"},          {"4150", "Representatie", "kosten"},
    {"4160", "Marketing / reclame", "kosten"}, {"4170", "Verzekering", "kosten"},
    {"4180", "Huur / lease", "kosten"},        {"4190", "Onderhoud", "kosten"},
    {"4200", "Opleiding / cursus", "kosten"},  {"4210", "Abonnementen", "kosten"},
    {"4300", "Overige kosten", "kosten"},
};

void try_exec(Db& db, const QString& sql) {
    try {
        db.exec(sql);
    } catch (const DbError&) {
        // A migration whose column exists already fails; that is expected.
    }
}

void insert_demo_data(Db& db) {
    struct Klant {
        const char *naam, *email, *telefoon, *kvk, *btwnr, *stad;
    };
    const Klant klanten[] = {
        {"Tech Solutions BV", "info@techsolutions.example.com", "020-1234567", "12345678", "NL123456789B01",
         "Amsterdam"},
        {"Bakkerij De Korenbloem", "info@korenbloem.example.com", "030-7654321", "87654321", "NL987654321B01",
         "Utrecht"},
        {"Studio Rivierzicht Architecten", "info@rivierzicht.example.com", "010-5551234", "11223344",
         "NL112233445B01", "Rotterdam"},
    };
    for (const auto& k : klanten)
        db.exec("INSERT INTO klanten (naam, email, telefoon, kvk, btwnr, stad) VALUES (?,?,?,?,?,?)",
                {k.naam, k.email, k.telefoon, k.kvk, k.btwnr, k.stad});

    struct Product {
        const char *naam, *categorie;
        double prijs;
        const char* eenheid;
    };
    const Product producten[] = {
        {"Webdesign pakket", "Diensten", 1200.0, "stuk"}, {"Hosting (maand)", "Diensten", 25.0, "maand"},
        {"SEO Optimalisatie", "Diensten", 650.0, "stuk"}, {"Printpapier A4", "Kantoor", 8.5, "pak"},
        {"Consultancy (uur)", "Diensten", 95.0, "uur"},
    };
    for (const auto& p : producten)
        db.exec("INSERT INTO producten (naam, categorie, prijs, btw_tarief, eenheid) VALUES (?,?,?,?,?)",
                {p.naam, p.categorie, p.prijs, "21%", p.eenheid});

    struct Regel {
        const char* omschrijving;
        double aantal, prijs;
    };
    struct Factuur {
        const char *nummer, *datum, *type;
        int klant_id;
        const char *leverancier, *status;
        QList<Regel> regels;
    };
    const QList<Factuur> facturen = {
        {"F2024-001", "2024-01-15", "verkoop", 1, nullptr, "betaald", {{"Webdesign pakket", 1, 1200.0}}},
        {"F2024-002",
         "2024-02-01",
         "verkoop",
         2,
         nullptr,
         "openstaand",
         {{"Hosting (maand)", 3, 25.0}, {"SEO Optimalisatie", 1, 650.0}}},
        {"F2024-003", "2024-03-10", "verkoop", 3, nullptr, "betaald", {{"Consultancy (uur)", 8, 95.0}}},
        {"INK-001", "2024-01-10", "inkoop", 0, "Staples BV", "betaald", {{"Printpapier A4", 10, 8.5}}},
        {"INK-002", "2024-02-05", "inkoop", 0, "KPN", "betaald", {{"Telefoon abonnement", 1, 45.0}}},
    };
    for (const auto& f : facturen) {
        QVariant klant = f.klant_id ? QVariant(f.klant_id) : QVariant(QMetaType(QMetaType::Int));
        QVariant lev = f.leverancier ? QVariant(QString::fromUtf8(f.leverancier))
                                     : QVariant(QMetaType(QMetaType::QString));
        qint64 id = db.insert(
            "INSERT INTO facturen (nummer, datum, klant_id, type, leverancier, status) VALUES (?,?,?,?,?,?)",
            {f.nummer, f.datum, klant, f.type, lev, f.status});
        for (const auto& r : f.regels)
            db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
                    "VALUES (?,?,?,?,?)",
                    {id, QString::fromUtf8(r.omschrijving), r.aantal, r.prijs, "21%"});
    }
}

} // namespace

void init_db() {
    Db db = get_db();
    Transaction tx(db);
    for (const char* sql : CREATE_TABLES)
        db.exec(QString::fromUtf8(sql));
    try_exec(db, "CREATE TABLE IF NOT EXISTS _meta (key TEXT PRIMARY KEY, value TEXT)");

    // Demo data only goes into a database that holds nothing of the user's yet.
    bool initialized = false;
    try {
        initialized = db.row("SELECT value FROM _meta WHERE key = 'initialized'").has_value();
    } catch (const DbError&) {
    }
    const bool no_invoices = db.scalar("SELECT COUNT(*) FROM facturen").toInt() == 0;
    const bool no_customers = db.scalar("SELECT COUNT(*) FROM klanten").toInt() == 0;
    if (!initialized && no_invoices && no_customers) insert_demo_data(db);
    try_exec(db, "INSERT OR IGNORE INTO _meta (key, value) VALUES ('initialized', '1')");

    for (const char* sql : MIGRATIONS_FIRST)
        try_exec(db, QString::fromUtf8(sql));
    db.exec("UPDATE producten SET voorraad_aantal = 0 WHERE voorraad_aantal IS NULL");
    db.exec("UPDATE producten SET min_voorraad = 0 WHERE min_voorraad IS NULL");

    if (db.scalar("SELECT COUNT(*) FROM grootboek_rekeningen").toInt() == 0)
        for (const auto& a : DEFAULT_ACCOUNTS)
            db.exec("INSERT INTO grootboek_rekeningen (code, naam, type, actief) VALUES (?,?,?,1)",
                    {a.code, a.naam, a.type});

    for (const char* sql : MIGRATIONS_SECOND)
        try_exec(db, QString::fromUtf8(sql));
    for (const char* sql : MIGRATIONS_VAT)
        try_exec(db, QString::fromUtf8(sql));
    fill_countries_and_kinds(db);
    for (const char* sql : INDEXES)
        db.exec(QString::fromUtf8(sql));
    // Attachments live inside the administration; files only named by a path are taken in once.
    maak_bijlagen_tabellen(db);
    db.exec(
        "CREATE TABLE IF NOT EXISTS backup_controles (bestand TEXT PRIMARY KEY, grootte INTEGER NOT NULL, "
        "uitkomst TEXT NOT NULL, gecontroleerd TEXT NOT NULL)");
    migreer_bijlage_paden(db);
    wijzigingslog::installeer(db, initialized || !no_invoices); // last: the triggers see every column
    tx.commit();
}

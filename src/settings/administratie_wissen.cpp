#include "settings/administratie_wissen.h"

#include "core/credential_store.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/wijzigingslog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

const QStringList& WIS_TABELLEN() {
    static const QStringList tables{"factuur_regels",
                                    "facturen",
                                    "klanten",
                                    "producten",
                                    "kosten",
                                    "kilometers",
                                    "offerte_regels",
                                    "offertes",
                                    "bankimport",
                                    "boekjaren",
                                    "voorraad",
                                    "inventaris",
                                    "leningen",
                                    "periodieke_facturen",
                                    "uren",
                                    "leveranciers",
                                    "verstuurde_herinneringen"};
    return tables;
}

void wis_administratie_tabellen() {
    Db db = get_db();
    Transaction tx(db);
    // A fresh start also empties final documents and closed years; the log begins a new chain.
    const wijzigingslog::SlotenOpen open;
    // The names come from the fixed list above, never from input.
    for (const QString& table : WIS_TABELLEN())
        db.exec(QStringLiteral("DELETE FROM ") + table);
    if (db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"))
        for (const QString& table : WIS_TABELLEN())
            db.exec("DELETE FROM sqlite_sequence WHERE name = ?", {table});
    wijzigingslog::wis_voor_nieuwe_start(db);
    tx.commit();
}

namespace {
// The demonstration rows by id: the customer's or product's name, the invoice's number.
const QHash<int, QString> DEMO_KLANTEN{
    {1, "Tech Solutions BV"}, {2, "Bakkerij De Korenbloem"}, {3, "Studio Rivierzicht Architecten"}};
const QHash<int, QString> DEMO_PRODUCTEN{{1, "Webdesign pakket"},
                                         {2, "Hosting (maand)"},
                                         {3, "SEO Optimalisatie"},
                                         {4, "Printpapier A4"},
                                         {5, "Consultancy (uur)"}};
const QHash<int, QString> DEMO_FACTUREN{
    {1, "F2024-001"}, {2, "F2024-002"}, {3, "F2024-003"}, {4, "INK-001"}, {5, "INK-002"}};
constexpr int DEMO_REGELS = 6;

bool only_demo(Db& db, const QString& sql, const QHash<int, QString>& demo) {
    for (const QSqlRecord& r : db.rows(sql))
        if (demo.value(r.value(0).toInt()) != r.value(1).toString() || r.value(0).toInt() == 0) return false;
    return true;
}
} // namespace

bool alleen_voorbeeldgegevens() {
    Db db = get_db();
    if (!only_demo(db, "SELECT id, naam FROM klanten", DEMO_KLANTEN) ||
        !only_demo(db, "SELECT id, naam FROM producten", DEMO_PRODUCTEN) ||
        !only_demo(db, "SELECT id, nummer FROM facturen", DEMO_FACTUREN))
        return false;
    if (db.scalar("SELECT COUNT(*) FROM factuur_regels WHERE id > ? OR factuur_id NOT IN (1, 2, 3, 4, 5)",
                  {DEMO_REGELS})
            .toInt() > 0)
        return false;
    for (const QString& table : WIS_TABELLEN()) {
        if (table == "klanten" || table == "producten" || table == "facturen" || table == "factuur_regels")
            continue;
        if (db.row(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1"))) return false;
    }
    return true;
}

QStringList wis_instellingen_en_logos() {
    QStringList failed;
    {
        QSaveFile f(settings_file());
        if (!f.open(QIODevice::WriteOnly) || f.write("{}", 2) != 2 || !f.commit())
            failed.append(QStringLiteral("Het instellingenbestand %1: %2")
                              .arg(QDir::toNativeSeparators(settings_file()), f.errorString()));
    }
    // Left in the store, the credentials would come back at the next load.
    for (const QString& key : CREDENTIAL_KEYS())
        if (!credentials::remove(key))
            failed.append(QStringLiteral("Het opgeslagen wachtwoord %1 in %2")
                              .arg(key, QDir::toNativeSeparators(credentials_file())));
    for (const char* ext : {".png", ".jpg", ".jpeg", ".svg"}) {
        QFile logo(QDir(data_dir()).filePath(QStringLiteral("velmora_logo") + QLatin1String(ext)));
        if (logo.exists() && !logo.remove())
            failed.append(QStringLiteral("Het logo %1: %2")
                              .arg(QDir::toNativeSeparators(logo.fileName()), logo.errorString()));
    }
    return failed;
}

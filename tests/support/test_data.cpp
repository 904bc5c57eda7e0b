#include "support/test_data.h"

#include "core/db.h"
#include "core/settings.h"

#include <optional>

namespace {
// INSERT of the valid values only; the column names are this file's own constants.
qint64 insert_row(Db& db, const QString& table, const QList<std::pair<QString, QVariant>>& values) {
    QStringList columns;
    QVariantList binds;
    for (const auto& [column, value] : values) {
        if (!value.isValid()) continue;
        columns << column;
        binds << value;
    }
    const QString marks = QStringList(binds.size(), QStringLiteral("?")).join(',');
    return db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks),
                     binds);
}
} // namespace

int insert_document(Db& db, const TestDocument& d) {
    static int counter = 0;
    const bool offerte = d.type == QStringLiteral("offerte");
    const QString nummer = d.nummer.isEmpty() ? QStringLiteral("T-%1").arg(++counter) : d.nummer;
    std::optional<Transaction> tx; // inside the caller's transaction when there is one
    if (!db.in_transaction()) tx.emplace(db);
    qint64 id = 0;
    if (offerte)
        id = insert_row(db, "offertes",
                        {{"nummer", nummer},
                         {"datum", d.datum},
                         {"geldig_tot", d.geldig_tot},
                         {"klant_id", d.klant_id},
                         {"status", d.status}});
    else
        id = insert_row(db, "facturen",
                        {{"nummer", nummer},
                         {"datum", d.datum},
                         {"type", d.type},
                         {"klant_id", d.klant_id},
                         {"leverancier", d.leverancier},
                         {"leverancier_id", d.leverancier_id},
                         {"status", d.status}});
    for (const TestLine& l : d.regels)
        insert_row(db, offerte ? "offerte_regels" : "factuur_regels",
                   {{offerte ? "offerte_id" : "factuur_id", id},
                    {"omschrijving", l.omschrijving},
                    {"aantal", l.aantal},
                    {"prijs", l.prijs},
                    {"btw_tarief", l.btw_tarief}});
    if (tx) tx->commit();
    return int(id);
}

int insert_document(const TestDocument& document) {
    Db db = get_db();
    return insert_document(db, document);
}

void vul_factuureisen_aan() {
    Settings s = load_settings();
    const std::pair<const char*, const char*> eigen[] = {
        {"bedrijf_naam", "Velmora Test BV"}, {"bedrijf_adres", "Kade 1"},
        {"bedrijf_postcode", "1000 AA"},     {"bedrijf_stad", "Amsterdam"},
        {"bedrijf_kvk", "12345678"},         {"bedrijf_btwnr", "NL001234567B01"}};
    for (const auto& [key, value] : eigen)
        if (s.value(key).trimmed().isEmpty()) s.set(key, value);
    save_settings(s);
    Db db = get_db();
    db.exec("UPDATE klanten SET adres = 'Dorpsstraat 2' WHERE adres IS NULL OR trim(adres) = ''");
    db.exec("UPDATE klanten SET stad = 'Utrecht' WHERE stad IS NULL OR trim(stad) = ''");
}

int insert_expense(const TestExpense& e) {
    Db db = get_db();
    return int(insert_row(db, "kosten",
                          {{"datum", e.datum},
                           {"categorie", e.categorie},
                           {"omschrijving", e.omschrijving},
                           {"leverancier", e.leverancier},
                           {"bedrag", e.bedrag},
                           {"btw_tarief", e.btw_tarief},
                           {"betaalwijze", e.betaalwijze},
                           {"aftrekbaar", e.aftrekbaar}}));
}

void insert_null_column_documents() {
    insert_document({"verkoop",
                     "2024-05-01",
                     {{null_real(), 100.0, "21%"},
                      {2.0, null_real(), "9%"},
                      {1.0, 100.0, null_text()},
                      {"veel", 50.0, "9%"},
                      {1.0, 10.0, "9%"}},
                     null_text()});
    insert_document({"inkoop", "2024-05-02", {{1.0, null_real(), null_text()}, {1.0, 50.0, "21%"}}});
    insert_expense({.datum = "2024-05-03", .bedrag = 121, .btw_tarief = null_text()});
    insert_expense({.datum = "2024-05-03", .bedrag = "duur", .btw_tarief = "21%"});
}

void set_setting(const QString& key, const QString& value) {
    Settings s = load_settings();
    s.set(key, value);
    save_settings(s);
}

void clear_tables(const QStringList& tables) {
    Db db = get_db();
    for (const QString& table : tables)
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
}

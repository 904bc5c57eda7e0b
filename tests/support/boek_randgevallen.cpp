#include "support/boek_randgevallen.h"

#include "core/db.h"
#include "core/settings.h"
#include "support/test_data.h"

int bankregel(const QString& datum, double bedrag, const QVariant& factuur) {
    Db db = get_db();
    return int(db.insert("INSERT INTO bankimport (datum, omschrijving, bedrag, gekoppeld_id, gekoppeld_type) "
                         "VALUES (?, 'regel', ?, ?, ?)",
                         {datum, bedrag, factuur, factuur.isValid() ? QVariant("factuur") : QVariant()}));
}

void kostenpost(const QString& datum, const QString& cat, double bedrag, const QString& tarief,
                const QString& regeling) {
    get_db().exec("INSERT INTO kosten (datum, categorie, omschrijving, bedrag, btw_tarief, btw_regeling) "
                  "VALUES (?, ?, 'k', ?, ?, ?)",
                  {datum, cat, bedrag, tarief, regeling});
}

void zet_regeling(int factuur, const QString& regeling) {
    get_db().exec("UPDATE facturen SET btw_regeling = ? WHERE id = ?", {regeling, factuur});
}

// Odd but possible books: every status, reverse charge, links before and after the invoice, a bank
// line that pays less than the invoice, sub-cent expenses and allowances, assets and loans.
void vul_boek_randgevallen() {
    clear_tables(
        {"facturen", "factuur_regels", "kosten", "kilometers", "bankimport", "inventaris", "leningen"});
    Settings s = load_settings();
    s.set("beginsaldo", "1.250,50");
    save_settings(s);
    insert_document({"verkoop", "2023-11-03", {{3, 33.33, "21%"}, {1, 10.0, "9%"}}, "openstaand"});
    const int betaald_later = insert_document({"verkoop", "2023-12-20", {{1, 250.0, "21%"}}, "betaald"});
    bankregel("2024-01-05", 300.0, betaald_later); // pays more than the invoice, in the next year
    const int vooruit = insert_document({"verkoop", "2024-03-10", {{2, 49.99, "21%"}}, "betaald"});
    bankregel("2024-03-01", 100.0, vooruit); // paid before the invoice date
    const int verlegd = insert_document({"verkoop", "2024-04-01", {{1, 1000.0, "21%"}}, "betaald"});
    zet_regeling(verlegd, "verlegd");
    insert_document({"verkoop", "2024-05-01", {{1, 80.0, "0%"}}, "verlopen"});
    insert_document({"creditnota", "2024-05-02", {{1, 33.33, "21%"}}});
    const int eu = insert_document({"inkoop", "2024-06-01", {{1, 500.0, "21%"}}, "openstaand"});
    zet_regeling(eu, "eu");
    const int inkoop = insert_document({"inkoop", "2024-06-02", {{7, 12.345, "9%"}}, "betaald"});
    bankregel("2024-06-30", -90.0, inkoop);
    insert_document({"inkoop", "2024-06-03", {{1, 40.0, "21%"}}, "betaald"});
    insert_document({"verkoop", "2024-07-01", {}, "openstaand"}); // no lines
    kostenpost("2024-02-01", "Brandstof", 10.01, "21%");
    kostenpost("2024-02-02", "Brandstof", 10.01, "21%");
    kostenpost("2024-02-03", "Onbekend", 3.333, "9%");
    kostenpost("2024-02-04", "Abonnementen", 25.0, "21%", "buiten_eu");
    kostenpost("2024-02-05", "Huur", -12.10, "21%");
    bankregel("2024-08-01", 55.55);
    bankregel("2024-08-02", -20.0, 999999);
    get_db().exec("INSERT INTO kilometers (datum, van, naar, km, vergoeding) VALUES "
                  "('2024-09-01', 'A', 'B', 12.5, 2.875), ('2024-09-02', 'B', 'A', 12.5, 2.875), "
                  "('2023-09-02', 'B', 'A', 10, 2.30)");
    get_db().exec(
        "INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde, afschrijving_jaren, restwaarde) "
        "VALUES ('Laptop', '2022-07-01', 1500, 3, 0), ('Bureau', 'geen datum', 400, 5, 0)");
    get_db().exec("INSERT INTO leningen (naam, einddatum, saldo_huidig) VALUES ('Bank', '2030-01-01', 5000)");
}

#include "core/db.h"
#include "core/document_totalen.h"
#include "core/settings.h"
#include "core/wijzigingslog.h"
#include "documents/factuur_document.h"
#include "sales/creditnotas_store.h"
#include "sales/definitief.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
#include "sales/klanten_store.h"
#include "sales/ui/crediteren_dialog.h"
#include "sales/ui/definitief_knoppen.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {
FactuurEisenInvoer compleet() {
    FactuurEisenInvoer in;
    in.bedrijf_naam = "Velmora Test BV";
    in.bedrijf_adres = "Kade 1";
    in.bedrijf_postcode = "1000 AA";
    in.bedrijf_stad = "Amsterdam";
    in.bedrijf_kvk = "12345678";
    in.bedrijf_btwnr = "NL001234567B01";
    Klant k;
    k.naam = "Bakkerij De Korenbloem";
    k.adres = "Dorpsstraat 2";
    k.stad = "Utrecht";
    k.btwnr = "NL987654321B01";
    in.klant = k;
    in.nummer = "F2024-010";
    in.datum = "2024-05-01";
    in.btw_regeling = "binnenland";
    in.regels = {{"Webdesign", 1, 100.0, "21%"}, {"Hosting", 3, 25.0, "9%"}};
    return in;
}

// Own details and the demo customers' addresses as a real administration has them.
void vul_gegevens_aan() {
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test BV");
    s.set("bedrijf_adres", "Kade 1");
    s.set("bedrijf_postcode", "1000 AA");
    s.set("bedrijf_stad", "Amsterdam");
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    save_settings(s);
    get_db().exec("UPDATE klanten SET adres = 'Dorpsstraat 2', postcode = '3500 AA'");
}

using Wijziging = std::function<void(FactuurRecord&)>;
} // namespace

class TestDefinitief : public QObject {
    Q_OBJECT
private slots:
    void requirement_check_data();
    void requirement_check();
    void complete_invoice_passes_the_check();
    void finalising_runs_the_check_and_keeps_the_customer();
    void final_invoice_refuses_changes_data();
    void final_invoice_refuses_changes();
    void final_invoice_keeps_status_and_payment_date();
    void drafts_change_as_before();
    void crediteren_gives_a_credit_note_equal_to_the_invoice();
    void crediteren_chosen_lines_through_the_dialog();
    void editor_of_a_final_invoice_is_read_only();
    void migration_makes_what_may_have_been_sent_final();
};

void TestDefinitief::requirement_check_data() {
    QTest::addColumn<int>("geval");
    QTest::addColumn<QString>("melding");
    const QStringList meldingen = {
        "Uw bedrijfsnaam ontbreekt (Instellingen).",
        "Uw adres ontbreekt (Instellingen: adres en plaats).",
        "Uw KvK-nummer ontbreekt (Instellingen).",
        "Uw btw-nummer ontbreekt (Instellingen).",
        "De factuur heeft geen klant, of de klant bestaat niet meer.",
        "De naam van de klant ontbreekt.",
        "Het adres van de klant ontbreekt (adres en plaats).",
        "Het factuurnummer ontbreekt.",
        "De factuurdatum ontbreekt.",
        "De leverdatum wijkt af van de factuurdatum maar is geen geldige datum.",
        "Er staan geen regels op de factuur.",
        "Regel 2: de omschrijving ontbreekt.",
        "Regel 1: het aantal ontbreekt.",
        "Regel 2: het btw-tarief ontbreekt of is onbekend.",
        "Het btw-nummer van de klant ontbreekt (verplicht bij btw verlegd en bij leveringen binnen de EU).",
        "Het btw-nummer van de klant ontbreekt (verplicht bij btw verlegd en bij leveringen binnen de EU).",
        "De verwijzing naar de gecrediteerde factuur ontbreekt.",
    };
    const char* namen[] = {
        "own name",      "own address",      "own KvK",       "own VAT number", "no customer",
        "customer name", "customer address", "number",        "date",           "delivery date",
        "no lines",      "line description", "line quantity", "line rate",      "reverse charge",
        "intra-EU",      "credit reference"};
    for (int i = 0; i < meldingen.size(); ++i)
        QTest::newRow(namen[i]) << i << meldingen.at(i);
}

void TestDefinitief::requirement_check() {
    QFETCH(int, geval);
    QFETCH(QString, melding);
    FactuurEisenInvoer in = compleet();
    const QList<std::function<void(FactuurEisenInvoer&)>> weg = {
        [](auto& i) { i.bedrijf_naam = " "; },
        [](auto& i) { i.bedrijf_stad.clear(); },
        [](auto& i) { i.bedrijf_kvk.clear(); },
        [](auto& i) { i.bedrijf_btwnr.clear(); },
        [](auto& i) { i.klant.reset(); },
        [](auto& i) { i.klant->naam.clear(); },
        [](auto& i) { i.klant->adres.clear(); },
        [](auto& i) { i.nummer.clear(); },
        [](auto& i) { i.datum = "geen datum"; },
        [](auto& i) { i.leverdatum = "2024-13-45"; },
        [](auto& i) { i.regels.clear(); },
        [](auto& i) { i.regels[1].omschrijving = ""; },
        [](auto& i) { i.regels[0].aantal = 0; },
        [](auto& i) { i.regels[1].btw_tarief = "19%"; },
        [](auto& i) {
            i.btw_regeling = "verlegd";
            i.klant->btwnr.clear();
        },
        [](auto& i) {
            i.btw_regeling = "eu";
            i.klant->btwnr.clear();
        },
        [](auto& i) { i.type = "creditnota"; },
    };
    weg.at(geval)(in);
    QCOMPARE(ontbrekende_factuureisen(in), QStringList{melding});
}

void TestDefinitief::complete_invoice_passes_the_check() {
    QVERIFY(ontbrekende_factuureisen(compleet()).isEmpty());
    FactuurEisenInvoer credit = compleet();
    credit.type = "creditnota";
    credit.referentie = "F2024-001";
    QVERIFY(ontbrekende_factuureisen(credit).isEmpty());
    // A delivery date of its own is fine when it is a date; a domestic customer needs no VAT number.
    FactuurEisenInvoer lever = compleet();
    lever.leverdatum = "2024-04-20";
    lever.klant->btwnr.clear();
    QVERIFY(ontbrekende_factuureisen(lever).isEmpty());
}

void TestDefinitief::finalising_runs_the_check_and_keeps_the_customer() {
    TestEnv env;
    const int id = demo::F2024_002.id;
    // The demo administration lacks the own KvK number and the customers' street.
    const auto [nee, waarom] = maak_definitief(id);
    QVERIFY(!nee);
    QVERIFY2(waarom.contains("Uw KvK-nummer ontbreekt (Instellingen)."), qPrintable(waarom));
    QVERIFY(waarom.contains("Het adres van de klant ontbreekt (adres en plaats)."));
    QVERIFY(!is_definitief(id));

    vul_gegevens_aan();
    const auto [ja, leeg] = maak_definitief(id);
    QVERIFY2(ja, qPrintable(leeg));
    QVERIFY(is_definitief(id));
    // The customer changes afterwards; the final invoice shows it as it was sent.
    Klant k = *load_klant(demo::KORENBLOEM.id);
    k.naam = "Nieuwe Naam BV";
    k.adres = "Elders 9";
    save_klant(k, k.id);
    const auto doc = load_factuur_document(id);
    QVERIFY(doc && doc->klant);
    QCOMPARE(doc->klant->naam, demo::KORENBLOEM.naam);
    QCOMPARE(doc->klant->adres, QString("Dorpsstraat 2"));
}

void TestDefinitief::final_invoice_refuses_changes_data() {
    QTest::addColumn<Wijziging>("wijziging");
    QTest::newRow("date") << Wijziging([](FactuurRecord& f) { f.datum = "2024-02-02"; });
    QTest::newRow("customer") << Wijziging([](FactuurRecord& f) { f.klant_id = demo::TECH_SOLUTIONS.id; });
    QTest::newRow("line added") << Wijziging([](FactuurRecord& f) {
        f.regels.append({"Extra", 1, 10.0, "21%"});
    });
    QTest::newRow("line removed") << Wijziging([](FactuurRecord& f) { f.regels.removeLast(); });
    QTest::newRow("description") << Wijziging([](FactuurRecord& f) { f.regels[0].omschrijving = "Anders"; });
    QTest::newRow("amount") << Wijziging([](FactuurRecord& f) { f.regels[0].prijs = 26.0; });
    QTest::newRow("rate") << Wijziging([](FactuurRecord& f) { f.regels[1].btw_tarief = "9%"; });
    QTest::newRow("notes") << Wijziging([](FactuurRecord& f) { f.notities = "later erbij"; });
}

void TestDefinitief::final_invoice_refuses_changes() {
    QFETCH(Wijziging, wijziging);
    TestEnv env;
    vul_gegevens_aan();
    const int id = demo::F2024_002.id;
    QVERIFY(maak_definitief(id).first);
    FactuurRecord f = *load_factuur(id);
    wijziging(f);
    try {
        save_factuur(f);
        QFAIL("a final invoice was changed");
    } catch (const DbError& e) {
        QCOMPARE(e.text(), wijzigingslog::melding_definitief());
    }
    const FactuurRecord na = *load_factuur(id);
    QCOMPARE(na.datum, demo::F2024_002.datum);
    QCOMPARE(na.regels.size(), 2);
    QCOMPARE(fmt_eur(bereken_regels(na.regels).bruto), fmt_eur(demo::F2024_002.bruto));

    // Neither the number nor the row itself can go, whichever way is tried.
    QVERIFY_THROWS_EXCEPTION(DbError, get_db().exec("UPDATE facturen SET nummer = 'X' WHERE id = ?", {id}));
    QVERIFY_THROWS_EXCEPTION(DbError, get_db().exec("UPDATE facturen SET definitief = 0 WHERE id = ?", {id}));
    QVERIFY_THROWS_EXCEPTION(DbError, delete_factuur(id));
    QVERIFY(load_factuur(id).has_value());
}

void TestDefinitief::final_invoice_keeps_status_and_payment_date() {
    TestEnv env;
    vul_gegevens_aan();
    const int id = demo::F2024_002.id;
    QVERIFY(maak_definitief(id).first);
    FactuurRecord f = *load_factuur(id);
    f.status = "betaald";
    f.betaaldatum = QString("2024-06-01");
    save_factuur(f);
    const FactuurRecord na = *load_factuur(id);
    QCOMPARE(na.status, QString("betaald"));
    QCOMPARE(na.betaaldatum.toString(), QString("2024-06-01"));
    QVERIFY(is_definitief(id));
}

void TestDefinitief::drafts_change_as_before() {
    TestEnv env;
    const int id = demo::F2024_002.id;
    FactuurRecord f = *load_factuur(id);
    f.datum = "2024-02-03";
    f.regels[0].prijs = 30.0;
    save_factuur(f);
    QCOMPARE(load_factuur(id)->regels[0].prijs, 30.0);
    delete_factuur(id);
    QVERIFY(!load_factuur(id));
}

void TestDefinitief::crediteren_gives_a_credit_note_equal_to_the_invoice() {
    TestEnv env;
    vul_gegevens_aan();
    const int id = demo::F2024_002.id;
    QVERIFY_THROWS_EXCEPTION(DbError, crediteer_factuur(id)); // a draft is changed, not credited
    QVERIFY(maak_definitief(id).first);
    const int cn = crediteer_factuur(id);
    const FactuurRecord f = *load_factuur(id);
    const FactuurRecord c = *load_factuur(cn);
    QCOMPARE(c.type, QString("creditnota"));
    QCOMPARE(c.klant_id.toInt(), f.klant_id.toInt());
    QCOMPARE(split_creditnota_notities(c.notities).referentie, f.nummer);
    QCOMPARE(c.regels.size(), f.regels.size());
    for (int i = 0; i < f.regels.size(); ++i) {
        QCOMPARE(c.regels[i].omschrijving, f.regels[i].omschrijving);
        QCOMPARE(c.regels[i].aantal, f.regels[i].aantal);
        QCOMPARE(c.regels[i].prijs, f.regels[i].prijs);
        QCOMPARE(c.regels[i].btw_tarief, f.regels[i].btw_tarief);
    }
    QVERIFY(bereken_regels(c.regels) == bereken_regels(f.regels));
    // The credit note meets the requirements too, its reference included.
    QVERIFY2(maak_definitief(cn).first, qPrintable(maak_definitief(cn).second));
}

void TestDefinitief::crediteren_chosen_lines_through_the_dialog() {
    TestEnv env;
    vul_gegevens_aan();
    const int id = demo::F2024_002.id;
    QVERIFY(maak_definitief(id).first);
    int cn = 0;
    on_dialog<CrediterenDialog>(env.prompts(), [&](CrediterenDialog& d) {
        QCOMPARE(d.lijst->count(), 2);
        d.lijst->item(0)->setCheckState(Qt::Unchecked);
        d._save();
        cn = d.creditnota_id();
    });
    QWidget parent;
    QVERIFY(crediteren_vragen(&parent, id));
    QVERIFY(cn > 0);
    const FactuurRecord c = *load_factuur(cn);
    QCOMPARE(c.regels.size(), 1);
    QCOMPARE(c.regels[0].omschrijving, load_factuur(id)->regels[1].omschrijving);
}

void TestDefinitief::editor_of_a_final_invoice_is_read_only() {
    TestEnv env;
    vul_gegevens_aan();
    const int id = demo::F2024_002.id;
    QVERIFY(maak_definitief(id).first);
    FactuurDialog d(nullptr, "verkoop", id);
    QVERIFY(!d.klant_combo->isEnabled());
    QVERIFY(!d.datum_edit->isEnabled());
    QVERIFY(!d.btn_regel->isEnabled());
    QVERIFY(d.status_combo->isEnabled());
    QVERIFY(d.betaaldatum_edit->isEnabled());
    QVERIFY(d.findChild<QPushButton*>("btn_crediteren"));
    QVERIFY(!d.findChild<QPushButton*>("btn_definitief"));
    // Only the status changes; the save goes through.
    d.status_combo->setCurrentText("betaald");
    d._save();
    QVERIFY2(env.prompts().asked().isEmpty(), qPrintable(env.prompts().asked().value(0).text));
    QCOMPARE(load_factuur(id)->status, QString("betaald"));
}

void TestDefinitief::migration_makes_what_may_have_been_sent_final() {
    TestEnv env(false); // today 2024-06-15
    {
        Db db = get_db();
        db.exec(
            "CREATE TABLE facturen (id INTEGER PRIMARY KEY AUTOINCREMENT, nummer TEXT UNIQUE NOT NULL, "
            "datum TEXT NOT NULL, klant_id INTEGER, type TEXT NOT NULL DEFAULT 'verkoop', leverancier TEXT, "
            "status TEXT DEFAULT 'openstaand', notities TEXT)");
        const char* rijen[][4] = {
            {"A", "2024-06-15", "verkoop", "betaald"},    {"B", "2024-06-15", "verkoop", "vervallen"},
            {"C", "2024-06-15", "verkoop", "verlopen"},   {"D", "2024-06-15", "verkoop", "geannuleerd"},
            {"E", "2024-06-14", "verkoop", "openstaand"}, {"F", "2024-06-15", "verkoop", "openstaand"},
            {"G", "2024-01-01", "inkoop", "betaald"},     {"H", "2024-03-01", "creditnota", "betaald"},
        };
        for (const auto& r : rijen)
            db.exec("INSERT INTO facturen (nummer, datum, type, status) VALUES (?,?,?,?)",
                    {r[0], r[1], r[2], r[3]});
    }
    init_db();
    Db db = get_db();
    QStringList vast;
    for (const QSqlRecord& r : db.rows("SELECT nummer FROM facturen WHERE definitief = 1 ORDER BY nummer"))
        vast << r.value(0).toString();
    QCOMPARE(vast, (QStringList{"A", "B", "C", "D", "E", "H"}));
    QCOMPARE(wijzigingslog::definitief_migratie_te_melden(), std::optional<int>(6));
    QCOMPARE(wijzigingslog::definitief_migratie_te_melden(), std::nullopt); // told once
    init_db(); // a second start makes nothing final again
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM facturen WHERE definitief = 1").toInt(), 6);
}

QTEST_MAIN(TestDefinitief)
#include "test_definitief.moc"

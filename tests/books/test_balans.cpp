// Balance sheet: the computation from a real database, also from odd stored data (nulls, other date
// notations, amounts beyond any double), and the page's rows and warning.
#include "books/balans_report.h"
#include "books/ui/balans_page.h"
#include "core/beginsaldo.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cmath>

namespace {

void leeg_maken() {
    clear_tables({"facturen", "factuur_regels", "kosten", "kilometers", "producten", "inventaris", "leningen",
                  "bankimport"});
}

void beginsaldo(const QString& tekst) {
    Settings s = load_settings();
    s.set("beginsaldo", tekst);
    save_settings(s);
}

void lening(const QVariant& einddatum, double saldo, int actief = 1) {
    get_db().exec("INSERT INTO leningen (naam, einddatum, saldo_huidig, actief) VALUES ('l', ?, ?, ?)",
                  {einddatum, saldo, actief});
}

QStringList label_teksten(const QWidget& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    return out;
}

} // namespace

class TestBalans : public QObject {
    Q_OBJECT
private slots:
    void lege_database();
    void een_open_factuur_sluit();
    void btw_nooit_negatief();
    void verlopen_factuur();
    void kas();
    void kas_telt_gekoppelde_betaling_eenmaal();
    void beginsaldo_lezen_data();
    void beginsaldo_lezen();
    void beginsaldo_in_de_balans();
    void leningen_splitsen();
    void vaste_activa_en_voorraad();
    void eerdere_maand();
    void verschil_in_centen_data();
    void verschil_in_centen();
    void lege_kolommen_blijven_eindig();
    void vreemde_datums();
    void bedragen_voorbij_elke_double();
    void elke_kant_eigen_totaal();
};

void TestBalans::lege_database() {
    TestEnv env;
    leeg_maken();
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(b.totaal_activa, 0.0);
    QCOMPARE(b.totaal_passiva, 0.0);
    QVERIFY(b.in_evenwicht);

    BalansPage page;
    page.refresh();
    QVERIFY(!page.waarschuwing());
    const QStringList teksten = label_teksten(page);
    for (const QString& t : teksten)
        if (t.startsWith("€")) QCOMPARE(t, QStringLiteral("€ 0,00"));
    QVERIFY(teksten.contains("Debet (activa)"));
    QVERIFY(teksten.contains("Credit (passiva)"));
    QVERIFY(teksten.contains("Naam onderneming:  Mijn Bedrijf"));
    QVERIFY(teksten.contains("Periode: Heel jaar"));
    QVERIFY(teksten.contains("  Beginvermogen"));
}

void TestBalans::een_open_factuur_sluit() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "openstaand"});
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(fmt_eur(b.debiteuren), QStringLiteral("€ 121,00"));
    QCOMPARE(fmt_eur(b.btw_te_betalen), QStringLiteral("€ 21,00"));
    QCOMPARE(fmt_eur(b.resultaat), QStringLiteral("€ 100,00"));
    QCOMPARE(fmt_eur(b.totaal_activa), QStringLiteral("€ 121,00"));
    QCOMPARE(fmt_eur(b.totaal_passiva), QStringLiteral("€ 121,00"));
    QVERIFY(b.in_evenwicht);
}

void TestBalans::btw_nooit_negatief() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "openstaand"});
    insert_document({"inkoop", "2024-03-02", {{1, 200.0}}, "openstaand"});
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(b.btw_te_betalen, 0.0);
    QCOMPARE(fmt_eur(b.crediteuren), QStringLiteral("€ 242,00"));
}

void TestBalans::verlopen_factuur() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "verlopen"});
    insert_document({"inkoop", "2024-03-02", {{1, 10.0}}, "verlopen"});
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(b.debiteuren, 0.0);
    QCOMPARE(b.crediteuren, 0.0);
    QCOMPARE(b.kas, 0.0);
    QCOMPARE(fmt_eur(b.btw_te_betalen), QStringLiteral("€ 18,90"));
    QCOMPARE(fmt_eur(b.resultaat), QStringLiteral("€ 90,00"));
}

void TestBalans::kas() {
    TestEnv env;
    leeg_maken();
    beginsaldo("250,50");
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "betaald"});     // +121
    insert_document({"inkoop", "2024-03-02", {{1, 10.0, "0%"}}, "betaald"}); // -10
    insert_document({"verkoop", "2024-03-03", {{1, 999.0}}, "vervallen"});   // neither open nor paid
    insert_document({"verkoop", "2025-01-01", {{1, 500.0}}, "betaald"});     // after the end date
    Db db = get_db();
    db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-04-01', 'X', 30.25)");
    db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2025-04-01', 'X', 1000)");
    db.exec("INSERT INTO bankimport (datum, bedrag) VALUES ('2024-05-01', -5)");
    db.exec("INSERT INTO bankimport (datum, bedrag) VALUES ('2025-05-01', 70)");
    db.exec("INSERT INTO bankimport (datum, bedrag) VALUES (NULL, 70)");
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).kas), QStringLiteral("€ 326,25"));
}

void TestBalans::kas_telt_gekoppelde_betaling_eenmaal() {
    TestEnv env;
    leeg_maken();
    const int verkoop = insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "betaald"});
    const int inkoop = insert_document({"inkoop", "2024-03-02", {{1, 50.0, "0%"}}, "betaald"});
    insert_document({"verkoop", "2024-03-03", {{1, 10.0, "0%"}}, "betaald"}); // paid by hand, not imported
    Db db = get_db();
    db.exec(
        "INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-03-10', 121, ?, "
        "'factuur')",
        {verkoop});
    db.exec(
        "INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-03-11', -50, ?, "
        "'factuur')",
        {inkoop});
    // A line linked to something else leaves the invoice of that id alone.
    db.exec(
        "INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-03-12', 0, ?, "
        "'kosten')",
        {verkoop + 2});
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).kas), QStringLiteral("€ 81,00"));
    // Before the bank line's date the paid invoice still counts itself.
    db.exec("UPDATE bankimport SET datum = '2024-04-02' WHERE gekoppeld_id = ?", {verkoop});
    QCOMPARE(fmt_eur(bereken_balans(2024, 3).kas), QStringLiteral("€ 81,00"));
}

void TestBalans::beginsaldo_lezen_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("geldig");
    QTest::addColumn<double>("waarde");
    QTest::newRow("komma") << "1250,75" << true << 1250.75;
    QTest::newRow("punt") << "99.5" << true << 99.5;
    QTest::newRow("leeg") << "" << true << 0.0;
    QTest::newRow("duizendtallen") << "1.250,75" << true << 1250.75;
    QTest::newRow("miljoen") << " 1.250.000,5 " << true << 1250000.5;
    QTest::newRow("negatief") << "-10" << true << -10.0;
    QTest::newRow("punt als decimaalteken") << "1.250" << true << 1.25;
    QTest::newRow("geen getal") << "veel" << false << 0.0;
    QTest::newRow("Engelse notatie") << "1,250.50" << false << 0.0;
    QTest::newRow("groep van twee") << "1.25,50" << false << 0.0;
    QTest::newRow("twee komma's") << "1,2,3" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
}

void TestBalans::beginsaldo_lezen() {
    QFETCH(QString, tekst);
    QFETCH(bool, geldig);
    QFETCH(double, waarde);
    const std::optional<double> gelezen = parse_beginsaldo(tekst);
    QCOMPARE(gelezen.has_value(), geldig);
    if (geldig) QCOMPARE(*gelezen, waarde);
}

void TestBalans::beginsaldo_in_de_balans() {
    TestEnv env;
    leeg_maken();
    beginsaldo("1.250,50");
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).kas), QStringLiteral("€ 1.250,50"));
    // A text no reader takes counts as no opening balance at all.
    beginsaldo("abc");
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).kas), QStringLiteral("€ 0,00"));
}

void TestBalans::leningen_splitsen() {
    TestEnv env; // today 2024-06-15
    leeg_maken();
    const QDate vandaag(2024, 6, 15);
    lening(vandaag.addDays(200).toString(Qt::ISODate), 1.0);
    lening(vandaag.addDays(365).toString(Qt::ISODate), 2.0);
    lening(vandaag.addDays(-10).toString(Qt::ISODate), 4.0);
    lening(vandaag.addDays(366).toString(Qt::ISODate), 10.0);
    lening(vandaag.addDays(400).toString(Qt::ISODate), 20.0);
    lening(QVariant(), 40.0);
    lening("31-12-2030", 80.0);
    lening(vandaag.addDays(10).toString(Qt::ISODate), 1000.0, 0); // inactive
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(b.kort_leningen, 7.0);
    QCOMPARE(b.lang_vreemd, 150.0);
}

void TestBalans::vaste_activa_en_voorraad() {
    TestEnv env;
    leeg_maken();
    Db db = get_db();
    const QString gekocht = QDate(2024, 6, 15).addDays(-547).toString(Qt::ISODate);
    db.exec("INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde, afschrijving_jaren, restwaarde, "
            "actief) "
            "VALUES ('laptop', ?, 1000, 3, 100, 1)",
            {gekocht});
    db.exec("INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde, actief) VALUES ('oud', ?, 500, 0)",
            {gekocht});
    db.exec("INSERT INTO producten (naam, prijs, voorraad_aantal) VALUES ('p', 12.5, 4)");
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(fmt_eur(b.vaste_activa), QStringLiteral("€ 550,72"));
    QCOMPARE(b.voorraad, 50.0);
    QVERIFY(!b.in_evenwicht); // nothing on the other side balances them
    QCOMPARE(fmt_eur(b.verschil), QStringLiteral("€ 600,72"));
}

void TestBalans::eerdere_maand() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-01-10", {{1, 100.0}}, "openstaand"});
    insert_document({"verkoop", "2024-03-10", {{1, 200.0}}, "openstaand"});
    insert_document({"inkoop", "2024-03-11", {{1, 50.0}}, "openstaand"});
    insert_document({"verkoop", "2024-03-12", {{1, 10.0, "0%"}}, "betaald"});
    get_db().exec("INSERT INTO producten (naam, prijs, voorraad_aantal) VALUES ('p', 3, 3)");
    lening("2030-01-01", 500.0);
    const Balans jan = bereken_balans(2024, 1);
    const Balans maart = bereken_balans(2024, 3);
    QCOMPARE(fmt_eur(jan.debiteuren), QStringLiteral("€ 121,00"));
    QCOMPARE(fmt_eur(maart.debiteuren), QStringLiteral("€ 363,00"));
    QCOMPARE(jan.crediteuren, 0.0);
    QCOMPARE(jan.kas, 0.0);
    QCOMPARE(maart.kas, 10.0);
    QCOMPARE(fmt_eur(jan.resultaat), QStringLiteral("€ 100,00"));
    QCOMPARE(fmt_eur(maart.resultaat), QStringLiteral("€ 160,00")); // March alone
    QCOMPARE(fmt_eur(maart.btw_te_betalen), QStringLiteral("€ 31,50"));
    QCOMPARE(jan.voorraad, maart.voorraad);
    QCOMPARE(jan.lang_vreemd, maart.lang_vreemd);
    QCOMPARE(jan.periode, QStringLiteral("Januari"));
}

void TestBalans::verschil_in_centen_data() {
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<bool>("waarschuwing");
    QTest::addColumn<QString>("verschil");
    QTest::newRow("0,01") << "0,01" << false << "";
    QTest::newRow("0,02") << "0,02" << true << "€ 0,02";
    QTest::newRow("-0,01") << "-0,01" << false << "";
    QTest::newRow("-0,02") << "-0,02" << true << "€ 0,02";
}

void TestBalans::verschil_in_centen() {
    QFETCH(QString, saldo);
    QFETCH(bool, waarschuwing);
    QFETCH(QString, verschil);
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "openstaand"});
    beginsaldo(saldo); // 121.01 - 121 is 0.0100000000000051 in doubles
    BalansPage page;
    page.refresh();
    QCOMPARE(page.waarschuwing() != nullptr, waarschuwing);
    if (waarschuwing)
        QCOMPARE(page.waarschuwing()->text(),
                 QStringLiteral("⚠  Balans niet in evenwicht — verschil: ") + verschil +
                     QStringLiteral("  (vaste activa en leningen kunnen niet automatisch worden berekend)"));
}

void TestBalans::lege_kolommen_blijven_eindig() {
    TestEnv env;
    leeg_maken();
    insert_null_column_documents();
    Db db = get_db();
    db.exec("INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES (NULL, NULL, NULL, "
            "NULL)");
    db.exec(
        "INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-05-05', NULL, "
        "NULL, 'factuur')");
    db.exec("INSERT INTO leningen (naam, saldo_huidig, einddatum, actief) VALUES ('L', NULL, NULL, 1)");
    db.exec("INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde, afschrijving_jaren, restwaarde) "
            "VALUES ('I', NULL, NULL, NULL, NULL)");
    Balans b;
    try {
        b = bereken_balans(2024, 5);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(std::isfinite(b.totaal_activa) && std::isfinite(b.totaal_passiva));
    QCOMPARE(b.kort_leningen + b.lang_vreemd, 0.0);
    QCOMPARE(b.vaste_activa, 0.0);
}

void TestBalans::vreemde_datums() {
    TestEnv env;
    leeg_maken();
    for (const char* datum : {"15-05-2024", "2024/05/15", "gisteren", "", "2024-5-15"})
        insert_document({"verkoop", datum, {{1.0, 100.0, "21%"}}});
    Db db = get_db();
    db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('mei', 'Overig', 10)");
    db.exec("INSERT INTO leningen (naam, saldo_huidig, einddatum) VALUES ('L', 5, '31-12-2024')");
    db.exec("INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde) VALUES ('I', '1-1-2020', 100)");
    try {
        QVERIFY(std::isfinite(bereken_balans(2024, 0).verschil));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestBalans::bedragen_voorbij_elke_double() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-05-01", {{1.0, 1e12, "21%"}, {3.0, 0.1234567891234, "9%"}}});
    // Amounts beyond any double leave no figure to compare: such a balance is never in balance.
    Db db = get_db();
    for (int i = 0; i < 2; ++i)
        db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-05-03', 'Overig', 1e308)");
    const Balans b = bereken_balans(2024, 5);
    QVERIFY(!std::isfinite(b.verschil));
    QVERIFY(!b.in_evenwicht);
}

void TestBalans::elke_kant_eigen_totaal() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 100.0}}, "openstaand"});
    beginsaldo("100"); // activa 221 (debiteuren 121, kas 100), passiva 121 (resultaat 100, BTW 21)
    BalansPage page;
    page.refresh();
    QVERIFY(page.waarschuwing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget*> links = page.findChildren<QWidget*>("links");
    const QList<QWidget*> rechts = page.findChildren<QWidget*>("rechts");
    QVERIFY(!links.isEmpty() && !rechts.isEmpty());
    // The last row is the totals row.
    QCOMPARE(label_teksten(*links.last()), (QStringList{"Totaal", QStringLiteral("€ 221,00")}));
    QCOMPARE(label_teksten(*rechts.last()), (QStringList{"Totaal", QStringLiteral("€ 121,00")}));
}

QTEST_MAIN(TestBalans)
#include "test_balans.moc"

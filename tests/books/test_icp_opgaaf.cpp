// The ICP return: one row per customer VAT number with goods and services, credit notes subtracted,
// goods by invoice date and services by delivery date, its total against box 3b, the rows that need a
// look, the page and its CSV and Excel files read back.
#include "app/main_window.h"
#include "books/btw_aangifte.h"
#include "books/icp_opgaaf.h"
#include "books/ui/icp_page.h"
#include "core/csv.h"
#include "core/db.h"
#include "core/money.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten", "klanten"});
}

int klant(const QString& naam, const QVariant& btwnr, const QString& land, const QVariant& vies_datum,
          const QVariant& vies_resultaat) {
    Db db = get_db();
    return int(db.insert("INSERT INTO klanten (naam, btwnr, land, zakelijk, vies_datum, vies_resultaat) "
                         "VALUES (?,?,?,1,?,?)",
                         {naam, btwnr, land, vies_datum, vies_resultaat}));
}

struct Regel {
    double aantal;
    double prijs;
    const char* tarief;
    QVariant soort; // "goed", "dienst" or null (a service)
};

// An intra-EU sales document (or another treatment) with lines of goods and services.
int document(const QString& type, const QString& datum, int klant_id, const QList<Regel>& regels,
             const QString& regeling = "eu", const QVariant& leverdatum = {}) {
    TestDocument d{type, datum};
    for (const Regel& r : regels)
        d.regels.append({r.aantal, r.prijs, r.tarief});
    d.klant_id = klant_id;
    const int id = insert_document(d);
    Db db = get_db();
    db.exec("UPDATE facturen SET btw_regeling = ?, leverdatum = ? WHERE id = ?",
            {regeling, leverdatum.isValid() ? leverdatum : QVariant(QMetaType(QMetaType::QString)), id});
    const QList<QVariant> ids = [&] {
        QList<QVariant> out;
        for (QSqlQuery q = db.exec("SELECT id FROM factuur_regels WHERE factuur_id = ? ORDER BY id", {id});
             next_row(q);)
            out << q.value(0);
        return out;
    }();
    for (int i = 0; i < regels.size(); ++i)
        db.exec(
            "UPDATE factuur_regels SET soort = ? WHERE id = ?",
            {regels[i].soort.isValid() ? regels[i].soort : QVariant(QMetaType(QMetaType::QString)), ids[i]});
    return id;
}

const IcpRij* rij(const IcpOpgaaf& o, const QString& klant) {
    for (const IcpRij& r : o.rijen)
        if (r.klant == klant) return &r;
    return nullptr;
}

// A quarter of mixed documents whose delivery dates all lie in the quarter of their invoice.
void gemengd() {
    const int de = klant("Müller GmbH", "DE 123.456.789", "DE", "2024-01-02", "geldig");
    const int be = klant("Dupont SA", "BE0123456789", "BE", "2024-01-02", "geldig");
    const int fr = klant("Vins SARL", "FR12345678901", "FR", QVariant(), QVariant());
    const int at = klant("Wien OG", "ATU1234", "AT", "2024-01-02", "geldig");
    const int nl = klant("Grensgeval BV", "NL123456789B01", "NL", "2024-01-02", "geldig");
    const int geen = klant("Zonder Nummer", QVariant(), "IT", "2024-01-02", "ongeldig");
    const int binnen = klant("Binnenland BV", "NL001234567B01", "NL", QVariant(), QVariant());
    // Goods and services on one invoice; rounding per rate: 3 × 33,333 = 99,999 → 100,00.
    document("verkoop", "2024-02-01", de,
             {{3, 33.333, "21%", "goed"}, {1, 0.005, "9%", "goed"}, {2, 12.345, "21%", "dienst"}});
    document("verkoop", "2024-02-10", de, {{1, 400, "21%", QVariant()}}, "eu", "2024-03-20");
    document("creditnota", "2024-03-01", de, {{1, 50, "21%", "goed"}});
    document("verkoop", "2024-02-15", be, {{10, 15.5, "9%", "dienst"}});
    document("verkoop", "2024-03-05", fr, {{1, 1000, "0%", "goed"}});
    document("verkoop", "2024-03-06", at, {{1, 10, "21%", "dienst"}});
    document("verkoop", "2024-03-07", nl, {{1, 20, "21%", "goed"}});
    document("verkoop", "2024-03-08", geen, {{1, 30, "21%", "dienst"}});
    // Not intra-EU: in no row.
    document("verkoop", "2024-03-09", binnen, {{1, 999, "21%", "goed"}}, "binnenland");
    document("verkoop", "2024-03-10", fr, {{1, 777, "21%", "goed"}}, "export");
}
} // namespace

class TestIcpOpgaaf : public QObject {
    Q_OBJECT
private slots:
    void periods();
    void vat_number_forms_data();
    void vat_number_forms();
    void rows_total_equals_box_3b();
    void flagged_rows();
    void services_follow_the_delivery_date();
    void page_shows_and_exports();
    void shown_through_main_window();
};

void TestIcpOpgaaf::periods() {
    const QList<BtwPeriode> p = icp_periodes(2024);
    QCOMPARE(p.size(), 16 + 24);
    QCOMPARE(p[0].label, QString("Q1 2024"));
    QCOMPARE(p[16].label, QString("Januari 2024"));
    QCOMPARE(p[17].van, QString("2024-02-01"));
    QCOMPARE(p[17].tot, QString("2024-02-29"));
    QCOMPARE(p[39].label, QString("December 2023"));
}

void TestIcpOpgaaf::vat_number_forms_data() {
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("geldig");
    QTest::newRow("DE") << "DE123456789" << true;
    QTest::newRow("DE with blanks and dots") << "de 123.456.789" << true;
    QTest::newRow("DE short") << "DE12345678" << false;
    QTest::newRow("BE") << "BE0123456789" << true;
    QTest::newRow("AT") << "ATU12345678" << true;
    QTest::newRow("AT without U") << "AT12345678" << false;
    QTest::newRow("FR letters") << "FRXY123456789" << true;
    QTest::newRow("EL") << "EL123456789" << true;
    QTest::newRow("GR is no prefix") << "GR123456789" << false;
    QTest::newRow("NL") << "NL123456789B01" << true;
    QTest::newRow("ES") << "ESX1234567Z" << true;
    QTest::newRow("IE") << "IE1234567WA" << true;
    QTest::newRow("outside EU") << "GB123456789" << false;
    QTest::newRow("digits only") << "123456789" << false;
    QTest::newRow("empty") << "" << false;
}

void TestIcpOpgaaf::vat_number_forms() {
    QFETCH(QString, nummer);
    QTEST(btwnummer_vorm_geldig(nummer), "geldig");
}

void TestIcpOpgaaf::rows_total_equals_box_3b() {
    TestEnv env;
    leeg();
    gemengd();
    const BtwPeriode q1 = btw_periode(2024, 1);
    const IcpOpgaaf o = bereken_icp_opgaaf(q1);
    QCOMPARE(o.periode, QString("Q1 2024"));
    QCOMPARE(o.rijen.size(), 6);
    const IcpRij* de = rij(o, "Müller GmbH");
    QVERIFY(de);
    QCOMPARE(de->btwnr, QString("DE123456789"));
    QCOMPARE(de->land, QString("DE"));
    // Goods 100,00 + 0,01 − 50; services 24,69 + 400.
    QCOMPARE(fmt_eur(de->goederen), QString("€ 50,01"));
    QCOMPARE(fmt_eur(de->diensten), QString("€ 424,69"));
    QCOMPARE(fmt_eur(rij(o, "Dupont SA")->diensten), QString("€ 155,00"));
    QCOMPARE(fmt_eur(rij(o, "Vins SARL")->goederen), QString("€ 1.000,00"));
    QVERIFY(!rij(o, "Binnenland BV"));

    const BtwAangifte a = bereken_btw_aangifte(q1);
    QCOMPARE(o.rubriek_3b, a.rubriek("3b").grondslag);
    QCOMPARE(fmt_eur(o.totaal), fmt_eur(a.rubriek("3b").grondslag));
    QVERIFY(o.gelijk_aan_3b());
    QCOMPARE(o.vergelijking(), QString("Gelijk aan rubriek 3b"));
    QCOMPARE(fmt_eur(o.goederen + o.diensten), fmt_eur(o.totaal));
    double som = 0;
    for (const IcpRij& r : o.rijen)
        som += r.totaal();
    QCOMPARE(fmt_eur(som), fmt_eur(o.totaal));
}

void TestIcpOpgaaf::flagged_rows() {
    TestEnv env;
    leeg();
    gemengd();
    const IcpOpgaaf o = bereken_icp_opgaaf(btw_periode(2024, 1));
    QCOMPARE(rij(o, "Müller GmbH")->meldingen, QStringList());
    QCOMPARE(rij(o, "Dupont SA")->meldingen, QStringList());
    QCOMPARE(rij(o, "Vins SARL")->meldingen, QStringList{"Geen geldige VIES-controle"});
    QCOMPARE(rij(o, "Wien OG")->meldingen, QStringList{"Btw-nummer heeft geen geldige vorm"});
    QCOMPARE(rij(o, "Grensgeval BV")->meldingen, QStringList{"Nederlands btw-nummer"});
    QCOMPARE(rij(o, "Zonder Nummer")->meldingen,
             (QStringList{"Btw-nummer ontbreekt", "Geen geldige VIES-controle"}));
    QCOMPARE(rij(o, "Zonder Nummer")->land, QString("IT"));
}

// Services count when they were delivered: an invoice of March for work of April is in Q2's ICP
// return and in Q1's box 3b, and the page says by how much they differ.
void TestIcpOpgaaf::services_follow_the_delivery_date() {
    TestEnv env;
    leeg();
    const int de = klant("Müller GmbH", "DE123456789", "DE", "2024-01-02", "geldig");
    document("verkoop", "2024-03-28", de, {{1, 100, "21%", "goed"}, {1, 250, "21%", "dienst"}}, "eu",
             "2024-04-10");
    document("verkoop", "2024-03-29", de, {{1, 40, "21%", "dienst"}}, "eu", "niet-een-datum");
    const IcpOpgaaf q1 = bereken_icp_opgaaf(btw_periode(2024, 1));
    QCOMPARE(q1.goederen, 100.0);
    QCOMPARE(q1.diensten, 40.0); // an unreadable delivery date: the invoice date
    QCOMPARE(q1.rubriek_3b, 390.0);
    QVERIFY(!q1.gelijk_aan_3b());
    QCOMPARE(q1.vergelijking(), QString("Verschil met rubriek 3b (€ 390,00): € -250,00"));
    const IcpOpgaaf q2 = bereken_icp_opgaaf(btw_periode(2024, 2));
    QCOMPARE(q2.rijen.size(), 1);
    QCOMPARE(q2.goederen, 0.0);
    QCOMPARE(q2.diensten, 250.0);
    const IcpOpgaaf april = bereken_icp_opgaaf(icp_maand(2024, 4));
    QCOMPARE(april.diensten, 250.0);
    QCOMPARE(bereken_icp_opgaaf(icp_maand(2024, 5)).rijen.size(), 0);
}

void TestIcpOpgaaf::page_shows_and_exports() {
    TestEnv env;
    leeg();
    gemengd();
    IcpPage page;
    QCOMPARE(page.combo->currentText(), QString("Q1 2024"));
    page.btn_berekenen->click();
    QVERIFY(page.opgaaf());
    QCOMPARE(page.table->rowCount(), 7); // six numbers and the total
    QCOMPARE(page.table->item(6, 2)->text(), QString("Totaal"));
    QCOMPARE(page.table->item(6, 5)->text(), fmt_eur(page.opgaaf()->totaal));
    QVERIFY(page.lbl_vergelijking->text().endsWith("Gelijk aan rubriek 3b"));
    for (int r = 0; r < 6; ++r)
        if (page.table->item(r, 2)->text() == "Wien OG")
            QCOMPARE(page.table->item(r, 6)->text(), QString("Btw-nummer heeft geen geldige vorm"));

    const QString csv = env.path("ICP_Q1_2024.csv");
    env.prompts().answer(csv);
    page.btn_csv->click();
    QCOMPARE(env.prompts().asked().at(0).text, QString("ICP_Q1_2024.csv"));
    QCOMPARE(env.prompts().last().title, QString("Opgeslagen"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QStringList> records = read_csv(QString::fromUtf8(f.readAll().mid(3)), ';');
    QCOMPARE(records.size(), 1 + 6 + 2);
    QCOMPARE(records[0],
             (QStringList{"Land", "Btw-nummer", "Klant", "Goederen", "Diensten", "Totaal", "Opmerking"}));
    QCOMPARE(records[1], (QStringList{"DE", "DE123456789", "Müller GmbH", "50,01", "424,69", "474,70", ""}));
    QCOMPARE(records.last()[2], QString("Rubriek 3b"));
    QCOMPARE(records.last()[6], QString("Gelijk aan rubriek 3b"));

    const QString xlsx = env.path("ICP_Q1_2024.xlsx");
    env.prompts().answer(xlsx);
    page.btn_xlsx->click();
    QCOMPARE(env.prompts().last().title, QString("Opgeslagen"));
    XlsxReader x(xlsx);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.text("A1"), QString("Opgaaf ICP Q1 2024"));
    QCOMPARE(x.text("B5"), QString("DE123456789"));
    QCOMPARE(x.number("D5"), 50.01);
    QCOMPARE(x.number("E5"), 424.69);
    QCOMPARE(x.text("C11"), QString("Totaal"));
    QCOMPARE(x.number("F11"), page.opgaaf()->totaal);
    QCOMPARE(x.number("F12"), page.opgaaf()->rubriek_3b);
    QCOMPARE(x.text("G12"), QString("Gelijk aan rubriek 3b"));
}

void TestIcpOpgaaf::shown_through_main_window() {
    TestEnv env;
    MainWindow w;
    w._nav("icp");
    auto* page = qobject_cast<IcpPage*>(w.pages.value("icp"));
    QVERIFY(page);
    QVERIFY(page->opgaaf()); // each visit recomputes
}

QTEST_MAIN(TestIcpOpgaaf)
#include "test_icp_opgaaf.moc"

// Every VAT treatment in its box of the return: sales, credit notes, purchases, a supplier's credit
// notes and expenses saved through their own stores, at each rate and for goods and services; the
// reverse charge owed and deducted again, the small-business scheme, the drill-down per box, and the
// workbooks that carry every box.
#include "books/accountant_export.h"
#include "books/btw_aangifte.h"
#include "books/btw_export.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "purchases/kosten_store.h"
#include "sales/facturen_store.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/xlsx_reader.h"

#include <QtTest>

namespace {
const QStringList VAKKEN{"1a", "1b", "1c", "1d", "1e", "2a", "3a", "3b", "3c", "4a", "4b"};

void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten"});
}

// The treatment and the lines' kind are written beside what the store saved, as the editors store them.
void zet_regeling(const char* tabel, int id, const QString& regeling) {
    Db db = get_db();
    db.exec(QStringLiteral("UPDATE %1 SET btw_regeling = ? WHERE id = ?").arg(QString::fromLatin1(tabel)),
            {regeling, id});
}

void zet_soort(int factuur_id, const QString& soort) {
    Db db = get_db();
    db.exec("UPDATE factuur_regels SET soort = ? WHERE factuur_id = ?", {soort, factuur_id});
}

// Saves one document or expense of the kind given, the way its editor does, and returns its id.
int bewaar(const QString& soort, const QString& datum, const QString& regeling, const QString& tarief,
           const QString& regelsoort, double bedrag) {
    if (soort == "kosten") {
        Kosten k;
        k.datum = datum;
        k.categorie = "Overig";
        k.omschrijving = "Onderaanneming";
        k.leverancier = "Bouw BV";
        k.bedrag = bedrag;
        k.btw_tarief = tarief;
        k.betaalwijze = "bank";
        k.aftrekbaar = 1;
        const int id = save_kosten(k);
        zet_regeling("kosten", id, regeling);
        return id;
    }
    int id = 0;
    if (soort == "inkoop_creditnota") {
        TestDocument d{soort, datum, {{1, bedrag, tarief}}};
        d.leverancier = "Bouw BV";
        id = insert_document(d);
    } else {
        FactuurRecord f;
        f.type = soort;
        f.datum = datum;
        // Two lines, so the document's rate is summed before it is rounded.
        f.regels = {{"deel 1", 1, bedrag / 4, tarief}, {"deel 2", 3, bedrag / 4, tarief}};
        if (soort == "inkoop") {
            f.leverancier = "Bouw BV";
            id = save_factuur(f);
        } else if (soort == "creditnota") {
            static int n = 0;
            f.nummer = QStringLiteral("CN-T%1").arg(++n);
            id = save_creditnota(f);
        } else
            id = save_factuur(f);
    }
    zet_regeling("facturen", id, regeling);
    zet_soort(id, regelsoort);
    return id;
}

void check_bijdragen(const BtwAangifte& a, const QString& sleutel, double grondslag, double btw) {
    const BijdrageTotaal t = bijdragen_totaal(a.bijdragen.value(sleutel));
    QVERIFY2(t.grondslag == grondslag, qPrintable(sleutel));
    QVERIFY2(t.btw == btw, qPrintable(sleutel));
}
} // namespace

class TestBtwRubrieken : public QObject {
    Q_OBJECT
private slots:
    void every_treatment_in_its_box_data();
    void every_treatment_in_its_box();
    void reverse_charge_reference_case();
    void small_business_scheme_deducts_nothing();
    void mixed_documents_sum_per_box();
    void workbook_carries_every_box();
    void accountant_sheet_carries_every_box();
};

void TestBtwRubrieken::every_treatment_in_its_box_data() {
    QTest::addColumn<QString>("soort");
    QTest::addColumn<QString>("regeling");
    QTest::addColumn<QString>("tarief");
    QTest::addColumn<QString>("regelsoort");
    QTest::addColumn<double>("bedrag");
    QTest::addColumn<QString>("vak");          // the box it goes in; empty for none
    QTest::addColumn<double>("grondslag");     // in that box
    QTest::addColumn<double>("btw");           // in that box
    QTest::addColumn<double>("voorbelasting"); // 5b
    QTest::addColumn<QString>("buiten");       // "buiten_eu_dienst" or "kor": listed apart, in no box

    const auto rij = [](const char* naam, const char* soort, const char* regeling, const char* tarief,
                        const char* regelsoort, double bedrag, const char* vak, double g, double b, double vb,
                        const char* buiten = "") {
        QTest::newRow(naam) << QString(soort) << QString(regeling) << QString(tarief) << QString(regelsoort)
                            << bedrag << QString(vak) << g << b << vb << QString(buiten);
    };
    // Sales.
    rij("sale domestic 21% goods", "verkoop", "binnenland", "21%", "goed", 100, "1a", 100, 21, 0);
    rij("sale domestic 21% services", "verkoop", "binnenland", "21%", "dienst", 100, "1a", 100, 21, 0);
    rij("sale domestic 9% goods", "verkoop", "binnenland", "9%", "goed", 100, "1b", 100, 9, 0);
    rij("sale domestic 9% services", "verkoop", "binnenland", "9%", "dienst", 100, "1b", 100, 9, 0);
    rij("sale domestic 0%", "verkoop", "binnenland", "0%", "goed", 100, "1e", 100, 0, 0);
    rij("sale reverse charge 21%", "verkoop", "verlegd", "21%", "dienst", 100, "1e", 100, 0, 0);
    rij("sale reverse charge 9%", "verkoop", "verlegd", "9%", "goed", 100, "1e", 100, 0, 0);
    rij("sale EU goods 21%", "verkoop", "eu", "21%", "goed", 100, "3b", 100, 0, 0);
    rij("sale EU services 21%", "verkoop", "eu", "21%", "dienst", 100, "3b", 100, 0, 0);
    rij("sale EU goods 9%", "verkoop", "eu", "9%", "goed", 100, "3b", 100, 0, 0);
    rij("sale EU services 0%", "verkoop", "eu", "0%", "dienst", 100, "3b", 100, 0, 0);
    rij("sale export 21%", "verkoop", "export", "21%", "goed", 100, "3a", 100, 0, 0);
    rij("sale export 0%", "verkoop", "export", "0%", "goed", 100, "3a", 100, 0, 0);
    rij("sale service outside EU", "verkoop", "buiten_eu_dienst", "21%", "dienst", 100, "", 0, 0, 0,
        "buiten_eu_dienst");
    rij("sale under KOR", "verkoop", "kor", "21%", "dienst", 100, "", 0, 0, 0, "kor");
    // Credit notes subtract in the box of their treatment.
    rij("credit domestic 21%", "creditnota", "binnenland", "21%", "goed", 100, "1a", -100, -21, 0);
    rij("credit domestic 9%", "creditnota", "binnenland", "9%", "dienst", 100, "1b", -100, -9, 0);
    rij("credit reverse charge", "creditnota", "verlegd", "21%", "dienst", 100, "1e", -100, 0, 0);
    rij("credit EU goods", "creditnota", "eu", "21%", "goed", 100, "3b", -100, 0, 0);
    rij("credit EU services", "creditnota", "eu", "9%", "dienst", 100, "3b", -100, 0, 0);
    rij("credit export", "creditnota", "export", "0%", "goed", 100, "3a", -100, 0, 0);
    rij("credit outside EU", "creditnota", "buiten_eu_dienst", "21%", "dienst", 100, "", 0, 0, 0,
        "buiten_eu_dienst");
    // Purchases: domestic VAT is input VAT; reverse charged to us it is owed and deducted again.
    rij("purchase domestic 21%", "inkoop", "binnenland", "21%", "goed", 100, "", 0, 0, 21);
    rij("purchase domestic 9%", "inkoop", "binnenland", "9%", "dienst", 100, "", 0, 0, 9);
    rij("purchase reverse charge 21%", "inkoop", "verlegd", "21%", "dienst", 100, "2a", 100, 21, 21);
    rij("purchase reverse charge 9%", "inkoop", "verlegd", "9%", "goed", 100, "2a", 100, 9, 9);
    rij("purchase EU goods 21%", "inkoop", "eu", "21%", "goed", 100, "4b", 100, 21, 21);
    rij("purchase EU services 9%", "inkoop", "eu", "9%", "dienst", 100, "4b", 100, 9, 9);
    rij("purchase outside EU services 21%", "inkoop", "buiten_eu", "21%", "dienst", 100, "4a", 100, 21, 21);
    rij("purchase import goods 9%", "inkoop", "buiten_eu", "9%", "goed", 100, "4a", 100, 9, 9);
    rij("purchase EU 0%", "inkoop", "eu", "0%", "goed", 100, "4b", 100, 0, 0);
    // A supplier's credit note lowers what its purchase raised.
    rij("purchase credit domestic", "inkoop_creditnota", "binnenland", "21%", "goed", 100, "", 0, 0, -21);
    rij("purchase credit reverse charge", "inkoop_creditnota", "verlegd", "21%", "dienst", 100, "2a", -100,
        -21, -21);
    rij("purchase credit EU", "inkoop_creditnota", "eu", "9%", "goed", 100, "4b", -100, -9, -9);
    rij("purchase credit outside EU", "inkoop_creditnota", "buiten_eu", "21%", "dienst", 100, "4a", -100, -21,
        -21);
    // Expenses: the amount paid holds domestic VAT; reverse charged, the amount is the base.
    rij("expense domestic 21%", "kosten", "binnenland", "21%", "", 121, "", 0, 0, 21);
    rij("expense reverse charge 21%", "kosten", "verlegd", "21%", "", 100, "2a", 100, 21, 21);
    rij("expense EU 9%", "kosten", "eu", "9%", "", 100, "4b", 100, 9, 9);
    rij("expense outside EU 21%", "kosten", "buiten_eu", "21%", "", 100, "4a", 100, 21, 21);
    rij("expense outside EU cents", "kosten", "buiten_eu", "21%", "", 12.35, "4a", 12.35, 2.59, 2.59);
}

void TestBtwRubrieken::every_treatment_in_its_box() {
    QFETCH(QString, soort);
    QFETCH(QString, regeling);
    QFETCH(QString, tarief);
    QFETCH(QString, regelsoort);
    QFETCH(double, bedrag);
    QFETCH(QString, vak);
    QFETCH(double, grondslag);
    QFETCH(double, btw);
    QFETCH(double, voorbelasting);
    QFETCH(QString, buiten);
    TestEnv env;
    leeg();
    bewaar(soort, "2024-05-14", regeling, tarief, regelsoort, bedrag);
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2), true);

    for (const QString& code : VAKKEN) {
        const BtwRubriek r = a.rubriek(code);
        const bool hier = code == vak;
        QVERIFY2(qAbs(r.grondslag - (hier ? grondslag : 0.0)) < 1e-9,
                 qPrintable(code + ": " + fmt_eur(r.grondslag)));
        QVERIFY2(qAbs(r.btw - (hier ? btw : 0.0)) < 1e-9, qPrintable(code + ": " + fmt_eur(r.btw)));
        // Every box opens exactly the lines it holds.
        const BijdrageTotaal t = bijdragen_totaal(a.bijdragen.value(code));
        QCOMPARE(t.grondslag, r.grondslag);
        QCOMPARE(t.btw, r.btw);
    }
    // 5a is the VAT of 1a-1d, 2a, 4a and 4b; the reverse charge owed is the VAT of its box.
    const double owed = vak.isEmpty() || vak == "1e" || vak.startsWith('3') ? 0.0 : btw;
    QVERIFY2(qAbs(a.rubriek("5a").btw - owed) < 1e-9, qPrintable(fmt_eur(a.rubriek("5a").btw)));
    QCOMPARE(a.btw_verk, a.rubriek("5a").btw);
    QVERIFY2(qAbs(a.vb_b - voorbelasting) < 1e-9, qPrintable(fmt_eur(a.vb_b)));
    QCOMPARE(a.rubriek("5b").btw, a.vb_b);
    QVERIFY(qAbs(a.te_betalen - (owed - voorbelasting)) < 1e-9);
    QCOMPARE(a.rubriek("5c").btw, a.te_betalen);
    QCOMPARE(a.rubriek("5g").btw, a.te_betalen);
    for (const char* leeg_vak : {"5d", "5e", "5f"})
        QCOMPARE(a.rubriek(leeg_vak).btw, 0.0);
    QCOMPARE(a.rubriek("1c").grondslag, 0.0);
    QCOMPARE(a.rubriek("1d").grondslag, 0.0);
    QCOMPARE(a.rubriek("3c").grondslag, 0.0);

    // The input VAT's rows: domestic purchases, domestic expenses and the reverse charge deducted.
    const double input = bijdragen_totaal(a.bijdragen.value("5b_inkoop")).btw +
                         bijdragen_totaal(a.bijdragen.value("5b_kosten")).btw +
                         bijdragen_totaal(a.bijdragen.value("5b_verlegd")).btw;
    QVERIFY(qAbs(input + voorbelasting) < 1e-9);
    check_bijdragen(a, "5b_verlegd", a.verlegd_g, 0.0 - a.verlegd_b);

    // Outside every box, and listed apart.
    const double teken = soort == "creditnota" ? -1.0 : 1.0;
    QCOMPARE(a.buiten_eu_dienst, buiten == "buiten_eu_dienst" ? teken * bedrag : 0.0);
    QCOMPARE(a.kor_omzet, buiten == "kor" ? teken * bedrag : 0.0);
    if (!buiten.isEmpty()) QCOMPARE(a.bijdragen.value(buiten).size(), 1);
    QCOMPARE(a.kor_voorbelasting, 0.0);
}

// A purchase of 100 reverse charged at 21%: 2a 100 / 21, 5a 21, 5b 21, 5g 0.
void TestBtwRubrieken::reverse_charge_reference_case() {
    TestEnv env;
    leeg();
    for (const QString soort : {"inkoop", "kosten"}) {
        const int id = bewaar(soort, "2024-08-01", "verlegd", "21%", "dienst", 100);
        const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 3));
        QCOMPARE(a.rubriek("2a").grondslag, 100.0);
        QCOMPARE(a.rubriek("2a").btw, 21.0);
        QCOMPARE(a.rubriek("5a").btw, 21.0);
        QCOMPARE(a.rubriek("5b").btw, 21.0);
        QCOMPARE(a.rubriek("5g").btw, 0.0);
        QCOMPARE(a.te_betalen, 0.0);
        if (soort == "inkoop")
            delete_factuur(id);
        else
            delete_kosten(id);
    }
}

// While the scheme applies nothing is deducted, also not the reverse charge owed; on the day after
// it ended input VAT counts again. Sales under the scheme stay out of every box.
void TestBtwRubrieken::small_business_scheme_deducts_nothing() {
    TestEnv env;
    leeg();
    Settings s = load_settings();
    s.set("kor_vanaf", "2024-01-01");
    s.set("kor_tot", "2024-05-31");
    save_settings(s);
    bewaar("inkoop", "2024-05-31", "verlegd", "21%", "dienst", 100);
    bewaar("kosten", "2024-04-10", "binnenland", "21%", "", 121);
    bewaar("inkoop", "2024-05-20", "binnenland", "9%", "goed", 100);
    bewaar("verkoop", "2024-05-02", "kor", "21%", "dienst", 500);
    BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2), true);
    QCOMPARE(a.rubriek("2a").btw, 21.0);
    QCOMPARE(a.rubriek("5a").btw, 21.0);
    QCOMPARE(a.vb_b, 0.0);
    QCOMPARE(a.te_betalen, 21.0);
    QVERIFY(qAbs(a.kor_voorbelasting - 51.0) < 1e-9);
    QCOMPARE(a.bijdragen.value("kor_voorbelasting").size(), 3);
    QCOMPARE(a.kor_omzet, 500.0);
    for (const QString& code : VAKKEN)
        if (code != "2a") QCOMPARE(a.rubriek(code).grondslag, 0.0);

    bewaar("inkoop", "2024-06-01", "verlegd", "21%", "dienst", 100);
    a = bereken_btw_aangifte(btw_periode(2024, 2));
    QCOMPARE(a.rubriek("2a").btw, 42.0);
    QCOMPARE(a.vb_b, 21.0);
    QCOMPARE(a.te_betalen, 21.0);
}

// Many treatments at once: each box is the sum of its documents, and the boxes make the balance.
void TestBtwRubrieken::mixed_documents_sum_per_box() {
    TestEnv env;
    leeg();
    bewaar("verkoop", "2024-10-01", "binnenland", "21%", "dienst", 1000);
    bewaar("verkoop", "2024-10-02", "eu", "21%", "goed", 250.5);
    bewaar("verkoop", "2024-10-03", "eu", "9%", "dienst", 120);
    bewaar("creditnota", "2024-10-04", "eu", "21%", "goed", 50.5);
    bewaar("verkoop", "2024-10-05", "export", "0%", "goed", 300);
    bewaar("verkoop", "2024-10-06", "verlegd", "21%", "dienst", 800);
    bewaar("verkoop", "2024-10-07", "buiten_eu_dienst", "21%", "dienst", 75);
    bewaar("inkoop", "2024-11-01", "eu", "21%", "goed", 200);
    bewaar("kosten", "2024-11-02", "buiten_eu", "21%", "", 30);
    bewaar("inkoop", "2024-11-03", "binnenland", "21%", "goed", 100);
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 4), true);
    QCOMPARE(fmt_eur(a.rubriek("1a").btw), QString("€ 210,00"));
    QCOMPARE(fmt_eur(a.rubriek("1e").grondslag), QString("€ 800,00"));
    QCOMPARE(fmt_eur(a.rubriek("3a").grondslag), QString("€ 300,00"));
    QCOMPARE(fmt_eur(a.rubriek("3b").grondslag), QString("€ 320,00"));
    QCOMPARE(a.bijdragen.value("3b").size(), 3);
    QCOMPARE(fmt_eur(a.rubriek("4a").btw), QString("€ 6,30"));
    QCOMPARE(fmt_eur(a.rubriek("4b").btw), QString("€ 42,00"));
    QCOMPARE(fmt_eur(a.buiten_eu_dienst), QString("€ 75,00"));
    QCOMPARE(fmt_eur(a.btw_verk), QString("€ 258,30")); // 210 + 6,30 + 42
    QCOMPARE(fmt_eur(a.vb_b), QString("€ 69,30"));      // 21 + 6,30 + 42
    QCOMPARE(fmt_eur(a.te_betalen), QString("€ 189,00"));
    for (const QString& code : VAKKEN)
        check_bijdragen(a, code, a.rubriek(code).grondslag, a.rubriek(code).btw);
}

void TestBtwRubrieken::workbook_carries_every_box() {
    TestEnv env;
    leeg();
    bewaar("verkoop", "2024-10-01", "binnenland", "21%", "dienst", 1000);
    bewaar("verkoop", "2024-10-02", "binnenland", "9%", "goed", 100);
    bewaar("verkoop", "2024-10-03", "verlegd", "21%", "dienst", 400);
    bewaar("verkoop", "2024-10-04", "export", "21%", "goed", 300);
    bewaar("verkoop", "2024-10-05", "eu", "21%", "goed", 250);
    bewaar("verkoop", "2024-10-06", "buiten_eu_dienst", "21%", "dienst", 75);
    bewaar("inkoop", "2024-10-07", "verlegd", "21%", "dienst", 100);
    bewaar("inkoop", "2024-10-08", "buiten_eu", "9%", "goed", 200);
    bewaar("kosten", "2024-10-09", "eu", "21%", "", 50);
    bewaar("kosten", "2024-10-10", "binnenland", "21%", "", 121);
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 4));
    const QString path = env.path("btw.xlsx");
    const auto r = export_btw_xlsx(a, "Bedrijf", path);
    QVERIFY2(r.first, qPrintable(r.second));
    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));

    const QStringList codes{"1a", "1b", "1c", "1d", "1e", "2a", "3a", "3b", "3c",
                            "4a", "4b", "5a", "5b", "5c", "5d", "5e", "5f", "5g"};
    for (int i = 0; i < codes.size(); ++i) {
        const QString rij = QString::number(5 + i);
        QCOMPARE(x.text("A" + rij), codes[i]);
        QVERIFY2(!x.text("B" + rij).isEmpty(), qPrintable(rij));
    }
    // Turnover and VAT where the box has them.
    QCOMPARE(x.number("C5"), 1000.0);
    QCOMPARE(x.number("D5"), 210.0);
    QCOMPARE(x.number("D6"), 9.0);
    QCOMPARE(x.number("C9"), 400.0);  // 1e: the reverse-charged sale
    QCOMPARE(x.number("C10"), 100.0); // 2a
    QCOMPARE(x.number("D10"), 21.0);
    QCOMPARE(x.number("C11"), 300.0); // 3a, no VAT column
    QVERIFY(!x.value("D11").isValid());
    QCOMPARE(x.number("C12"), 250.0); // 3b
    QCOMPARE(x.number("C14"), 200.0); // 4a
    QCOMPARE(x.number("D14"), 18.0);
    QCOMPARE(x.number("C15"), 50.0); // 4b
    QCOMPARE(x.number("D15"), 10.5);
    QCOMPARE(x.number("D16"), 268.5); // 5a: 210 + 9 + 21 + 18 + 10,50
    QCOMPARE(x.number("D17"), -70.5); // 5b: the expense's 21, then 21 + 18 + 10,50
    QCOMPARE(x.number("D18"), 198.0); // 5c
    for (const char* ref : {"D19", "D20", "D21", "C16"})
        QVERIFY2(!x.value(ref).isValid(), ref);
    QCOMPARE(x.number("D22"), 198.0); // 5g
    QCOMPARE(x.text("B24"), QString("Buiten de aangifte"));
    QCOMPARE(x.text("B25"), QString("Diensten aan ondernemers buiten de EU"));
    QCOMPARE(x.number("C25"), 75.0);
}

void TestBtwRubrieken::accountant_sheet_carries_every_box() {
    TestEnv env;
    leeg();
    bewaar("verkoop", "2024-02-01", "eu", "21%", "goed", 250);
    bewaar("inkoop", "2024-08-01", "verlegd", "21%", "dienst", 100);
    const AccountantBlad b = btw_blad(2024);
    QCOMPARE(b.rijen.size(), 4 * 18);
    QStringList codes;
    for (int i = 0; i < 18; ++i)
        codes << b.rijen[i][1].toString();
    QCOMPARE(codes, (QStringList{"1a", "1b", "1c", "1d", "1e", "2a", "3a", "3b", "3c", "4a", "4b", "5a", "5b",
                                 "5c", "5d", "5e", "5f", ""}));
    QCOMPARE(b.rijen[7], (QVariantList{"Q1", "3b", "Leveringen/diensten naar EU-landen", 250.0, QVariant()}));
    QCOMPARE(b.rijen[2 * 18 + 5], (QVariantList{"Q3", "2a", "Verlegd naar u (binnenland)", 100.0, 21.0}));
    QCOMPARE(b.rijen[2 * 18 + 17][4], QVariant(0.0)); // owed and deducted
}

QTEST_MAIN(TestBtwRubrieken)
#include "test_btw_rubrieken.moc"

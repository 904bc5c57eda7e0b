// The lines behind a statement's figures: they sum to the figure exactly, in the statement's own
// order, and the dialog lists and exports them.
#include "books/bijdragen_export.h"
#include "books/btw_aangifte.h"
#include "books/ui/bijdragen_dialog.h"
#include "books/ui/btw_page.h"
#include "books/ui/dubbelklik_rij.h"
#include "books/ui/winst_verlies_page.h"
#include "books/winst_verlies_report.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/money.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/xlsx_reader.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace {
int document(const QString& type, const QString& nummer, const QString& datum, const QVariant& klant_id,
             const QVariant& leverancier, const QList<std::tuple<double, double, QVariant>>& lijnen) {
    Db db = get_db();
    const qint64 id = db.insert("INSERT INTO facturen (nummer, datum, type, klant_id, leverancier) "
                                "VALUES (?,?,?,?,?)",
                                {nummer, datum, type, klant_id, leverancier});
    for (const auto& [aantal, prijs, tarief] : lijnen)
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES "
                "(?,?,?,?,?)",
                {id, "regel", aantal, prijs, tarief});
    return int(id);
}

void kosten(const QString& datum, const QString& categorie, const QString& omschrijving, double bedrag,
            const QString& tarief) {
    insert_expense({.datum = datum,
                    .categorie = categorie,
                    .omschrijving = omschrijving,
                    .leverancier = "Shell",
                    .bedrag = bedrag,
                    .btw_tarief = tarief});
}

// Awkward amounts on top of the demo data, so that a sum in another order would differ in its last bit.
void voeg_documenten_toe() {
    const int klant = get_db().scalar("SELECT MIN(id) FROM klanten").toInt();
    document("verkoop", "B-1", "2024-02-03", klant, {},
             {{3, 33.3333, "21%"}, {0.1, 0.7, "9%"}, {7, 0.01, "0%"}});
    document("verkoop", "B-2", "2024-03-31", klant, {}, {{1, 1e-3, "21%"}, {2, 17.17, "6%"}, {1, 0.1, {}}});
    document("creditnota", "CN-B", "2024-02-10", klant, {}, {{1, 12.345, "9%"}, {2, 3.3, "21%"}});
    document("inkoop", "INK-B", "2024-01-05", {}, "Groothandel", {{3, 0.3, "21%"}, {1, 9.99, "6%"}});
    kosten("2024-01-20", "Brandstof", "Tanken", 70.07, "21%");
    kosten("2024-02-20", "Brandstof", "Tanken", 0.3, "9%");
    kosten("2024-03-20", "Kantoor", "Papier", 12.1, "0%");
}
} // namespace

class TestBijdragen : public QObject {
    Q_OBJECT
private slots:
    void vat_rows_equal_their_lines();
    void vat_lines_carry_their_source();
    void pnl_categories_equal_their_expenses();
    void page_double_click_lists_the_lines();
    void export_read_back();
};

void TestBijdragen::vat_rows_equal_their_lines() {
    TestEnv env;
    voeg_documenten_toe();
    for (const BtwPeriode& p : btw_periodes(today().year())) {
        const BtwAangifte a = bereken_btw_aangifte(p, true);
        const BtwAangifte zonder = bereken_btw_aangifte(p);
        for (const char* tarief : {"21%", "9%", "0%"}) {
            const auto [g, b] = a.omzet_van(tarief);
            const BijdrageTotaal t = bijdragen_totaal(a.bijdragen.value(btw_omzet_rubriek(tarief)));
            // Exact, not within a tolerance: the same additions in the same order.
            QCOMPARE(t.grondslag, g);
            QCOMPARE(t.btw, b);
            QCOMPARE(zonder.omzet_van(tarief).first, g);
        }
        const BijdrageTotaal inkoop = bijdragen_totaal(a.bijdragen.value("5b_inkoop"));
        QCOMPARE(inkoop.grondslag, a.inkoop_g);
        QCOMPARE(inkoop.btw, 0.0 - a.inkoop_b);
        const BijdrageTotaal k = bijdragen_totaal(a.bijdragen.value("5b_kosten"));
        QCOMPARE(k.grondslag, a.kosten_g);
        QCOMPARE(k.btw, 0.0 - a.kosten_b);
        QCOMPARE(zonder.te_betalen, a.te_betalen);
        QVERIFY(zonder.bijdragen.isEmpty());
    }
}

void TestBijdragen::vat_lines_carry_their_source() {
    TestEnv env;
    voeg_documenten_toe();
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 1), true);
    // 9%: the sales line, then the credit note's line subtracted.
    const QList<Bijdrage> b9 = a.bijdragen.value("1b");
    QCOMPARE(b9.size(), 2);
    QCOMPARE(b9[0].document, QString("B-1"));
    QCOMPARE(b9[1].document, QString("CN-B"));
    QCOMPARE(b9[1].datum, QString("2024-02-10"));
    QCOMPARE(b9[1].grondslag, -12.35); // the credit note's 9% net, rounded as its totals round it
    QVERIFY(!b9[1].partij.isEmpty());
    // A rate outside the table is in no box; an empty rate counts as 21%.
    for (const QString& key : a.bijdragen.keys())
        for (const Bijdrage& b : a.bijdragen.value(key))
            QVERIFY(!(b.document == "B-2" && qFuzzyCompare(b.grondslag, 34.34)));
    // Input VAT is a deduction, one entry per purchase invoice; both its lines count (an unknown rate
    // at 21%): 0,90 + 9,99 at 21%.
    QList<Bijdrage> inkoop;
    for (const Bijdrage& b : a.bijdragen.value("5b_inkoop"))
        if (b.document == "INK-B") inkoop.append(b);
    QCOMPARE(inkoop.size(), 1);
    QCOMPARE(inkoop[0].partij, QString("Groothandel"));
    QCOMPARE(inkoop[0].grondslag, 10.89);
    QCOMPARE(inkoop[0].btw, -2.29);
    QList<Bijdrage> k;
    for (const Bijdrage& b : a.bijdragen.value("5b_kosten"))
        if (b.partij == "Shell") k.append(b);
    QCOMPARE(k.size(), 3);
    QCOMPARE(k[0].document, QString("Tanken"));
    QCOMPARE(k[2].btw, 0.0);
}

void TestBijdragen::pnl_categories_equal_their_expenses() {
    TestEnv env;
    voeg_documenten_toe();
    for (int maand = 0; maand <= 12; ++maand) {
        const WinstVerlies w = bereken_winst_verlies(2024, maand, true);
        for (const auto& [cat, bedrag] : w.kosten_rows)
            QCOMPARE(bijdragen_totaal(w.kosten_bijdragen.value(cat)).grondslag, bedrag);
        QCOMPARE(bereken_winst_verlies(2024, maand).resultaat, w.resultaat);
    }
}

void TestBijdragen::page_double_click_lists_the_lines() {
    TestEnv env;
    voeg_documenten_toe();
    BTWPage page;
    page.refresh();
    DubbelklikRij* rij = nullptr;
    for (auto* r : page.content->findChildren<DubbelklikRij*>())
        if (r->property("rubriek_tekst").toString() == "Belast met 9% BTW") rij = r;
    QVERIFY(rij);
    QString titel, totaal;
    int regels = -1;
    on_dialog<BijdragenDialog>(env.prompts(), [&](BijdragenDialog& dlg) {
        titel = dlg.windowTitle();
        regels = dlg.table->rowCount();
        totaal = dlg.lbl_totaal->text();
    });
    QTest::mouseDClick(rij, Qt::LeftButton);
    QCOMPARE(titel, QString("1b Belast met 9% BTW — Q1 2024"));
    QCOMPARE(regels, 2);
    const auto [g, b] = page.aangifte()->omzet_van("9%");
    QCOMPARE(totaal, QString("2 regels — grondslag %1, BTW %2").arg(fmt_eur(g), fmt_eur(b)));
}

void TestBijdragen::export_read_back() {
    TestEnv env;
    const QList<Bijdrage> lijst{{"F-1", "2024-01-02", "Klant; \"A\"", 0.1, 0.021},
                                {"F-2", "2024-01-03", "=SOM(1)", 0.2, 0.042}};
    const QString pad = env.path("bijdragen.xlsx");
    const auto [ok, tekst] = export_bijdragen_xlsx("1a Belast met 21% BTW — Q1 2024", lijst, true, pad);
    QVERIFY2(ok, qPrintable(tekst));
    XlsxReader x(pad);
    QVERIFY(x.ok());
    QCOMPARE(x.text("A1"), QString("1a Belast met 21% BTW — Q1 2024"));
    QCOMPARE(x.text("C4"), QString("Klant; \"A\""));
    QCOMPARE(x.text("C5"), QString("=SOM(1)"));
    QCOMPARE(x.number("D4"), 0.1);
    QCOMPARE(x.number("D6"), 0.1 + 0.2);
    QCOMPARE(x.number("E6"), 0.021 + 0.042);
    QCOMPARE(bijdragen_bestandsnaam("1a Belast/21% — Q1 2024"), QString("1a_Belast-21%_—_Q1_2024.xlsx"));
}

QTEST_MAIN(TestBijdragen)
#include "test_bijdragen.moc"

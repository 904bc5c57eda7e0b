// The ledger overview: the journal's sources, order, amounts and running balance, and the page's
// model-backed table with its colours.
#include "books/grootboek.h"
#include "books/ui/grootboek_model.h"
#include "books/ui/grootboek_page.h"
#include "core/db.h"
#include "core/money.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QBrush>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QtTest>

namespace {
void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten", "kilometers", "leveranciers"});
}

void kosten(const QString& datum, const QVariant& bedrag, const QVariant& leverancier = QVariant(),
            const QVariant& omschrijving = QStringLiteral("Papier")) {
    insert_expense({.datum = datum,
                    .categorie = "Kantoor",
                    .omschrijving = omschrijving,
                    .leverancier = leverancier.isValid() ? leverancier : null_text(),
                    .bedrag = bedrag,
                    .betaalwijze = "pin"});
}

void rit(const QString& datum, const QVariant& km, const QVariant& vergoeding,
         const QVariant& doel = "Klant") {
    Db db = get_db();
    db.exec("INSERT INTO kilometers (datum, van, naar, km, doel, kenteken, vergoeding) "
            "VALUES (?, 'Utrecht', 'Zwolle', ?, ?, 'AB-123-C', ?)",
            {datum, km, doel, vergoeding});
}

QStringList soorten(const Grootboek& g) {
    QStringList out;
    for (const JournaalPost& p : g.posten)
        out << p.soort;
    return out;
}

QString cel(const QAbstractItemModel* m, int r, int c, int role = Qt::DisplayRole) {
    const QVariant v = m->index(r, c).data(role);
    return role == Qt::ForegroundRole || role == Qt::BackgroundRole ? v.value<QColor>().name() : v.toString();
}
} // namespace

class TestGrootboek : public QObject {
    Q_OBJECT
private slots:
    void one_day_of_every_source_in_order();
    void amounts_and_running_balance();
    void parties_and_descriptions();
    void one_kind_alone_data();
    void one_kind_alone();
    void range_bounds();
    void km_text_data();
    void km_text();
    void bad_values();
    void page_table_and_totals();
};

void TestGrootboek::one_day_of_every_source_in_order() {
    TestEnv env;
    leeg();
    // Written in reverse: the journal orders by date, then sales, purchases, expenses, mileage.
    rit("2024-03-01", 10, 2.3);
    kosten("2024-03-01", 12.1);
    insert_document({"inkoop", "2024-03-01", {{1, 10.0}}, "betaald"});
    insert_document({"verkoop", "2024-03-01", {{1, 20.0}}, "betaald"});
    kosten("2024-02-28", 1.0);
    insert_document({"verkoop", "2024-03-02", {{1, 5.0}}, "betaald"});
    const Grootboek g = bereken_grootboek("2024-01-01", "2024-12-31", GrootboekSoort::Alle);
    QCOMPARE(soorten(g), (QStringList{"Kosten", "Verkoop", "Inkoop", "Kosten", "Kilometers", "Verkoop"}));
    QCOMPARE(g.posten[0].datum, QString("2024-02-28"));
}

void TestGrootboek::amounts_and_running_balance() {
    TestEnv env;
    leeg();
    const int open = insert_document({"verkoop", "2024-01-05", {{1, 1000.0}}, "openstaand"});
    insert_document({"verkoop", "2024-01-06", {{2, 50.0}}, "betaald"});
    insert_document({"inkoop", "2024-01-07", {{1, 100.0}}, "betaald"});
    insert_document({"verkoop", "2024-01-08", {{1, 300.0}}, "verlopen"});
    rit("2024-01-09", 12, null_real());
    kosten("2024-01-10", 200.0);
    const Grootboek g = bereken_grootboek("2024-01-01", "2024-12-31", GrootboekSoort::Alle);
    QCOMPARE(g.posten.size(), 6);
    QVERIFY(g.posten[0].open);
    QCOMPARE(g.posten[0].debet, 0.0);
    QVERIFY(g.posten[0].omschrijving.endsWith(" (openstaand)"));
    QVERIFY(g.posten[1].omschrijving.endsWith(" ✓"));
    QCOMPARE(fmt_eur(g.posten[1].debet), QString("€ 121,00"));
    QCOMPARE(fmt_eur(g.posten[2].credit), QString("€ 121,00"));
    // "verlopen" (archived by the year closing) is unpaid: no amount, highlighted.
    QVERIFY(g.posten[3].open);
    QVERIFY(g.posten[3].omschrijving.endsWith(" (openstaand)"));
    QCOMPARE(g.posten[3].debet, 0.0);
    QCOMPARE(g.posten[4].credit, 0.0);
    QCOMPARE(fmt_eur(g.posten[5].credit), QString("€ 200,00"));
    QStringList saldi;
    for (const JournaalPost& p : g.posten)
        saldi << fmt_eur(p.saldo);
    QCOMPARE(saldi, (QStringList{"€ 0,00", "€ 121,00", "€ 0,00", "€ 0,00", "€ 0,00", "€ -200,00"}));
    QCOMPARE(fmt_eur(g.ontvangen), QString("€ 121,00"));
    QCOMPARE(fmt_eur(g.uitgegeven), QString("€ 321,00"));
    QCOMPARE(fmt_eur(g.saldo), QString("€ -200,00"));
    Q_UNUSED(open);
}

void TestGrootboek::parties_and_descriptions() {
    TestEnv env;
    leeg();
    Db db = get_db();
    const qint64 lev = db.insert("INSERT INTO leveranciers (naam) VALUES ('Staples Nederland')");
    TestDocument gekoppeld{"inkoop", "2024-04-01", {{1, 1.0}}, "betaald"};
    gekoppeld.nummer = "INK-100";
    gekoppeld.leverancier_id = lev;
    gekoppeld.leverancier = "staples (tekst)";
    insert_document(gekoppeld);
    TestDocument los{"inkoop", "2024-04-02", {{1, 1.0}}, "openstaand"};
    los.nummer = "INK-101";
    los.leverancier = "KPN";
    insert_document(los);
    insert_document({"inkoop", "2024-04-03", {{1, 1.0}}}); // no supplier at all
    TestDocument klant{"verkoop", "2024-04-04", {{1, 1.0}}, "betaald"};
    klant.nummer = "F-9";
    klant.klant_id = demo::KORENBLOEM.id;
    insert_document(klant);
    kosten("2024-04-05", 3.0, "Bol", null_text());
    rit("2024-04-06", 12.25, 2.82, null_text());

    const Grootboek g = bereken_grootboek("2024-04-01", "2024-04-30", GrootboekSoort::Alle);
    QCOMPARE(g.posten.size(), 6);
    QCOMPARE(g.posten[0].omschrijving, QString("Inkoop INK-100 ✓"));
    QCOMPARE(g.posten[0].relatie, QString("Staples Nederland")); // the linked supplier before the text
    QCOMPARE(g.posten[1].omschrijving, QString("Inkoop INK-101 (openstaand)"));
    QCOMPARE(g.posten[1].relatie, QString("KPN"));
    QCOMPARE(g.posten[2].relatie, QString("–"));
    QCOMPARE(g.posten[3].omschrijving, QString("Factuur F-9 ✓"));
    QCOMPARE(g.posten[3].relatie, demo::KORENBLOEM.naam);
    QCOMPARE(g.posten[3].referentie, QString("F-9"));
    QCOMPARE(g.posten[4].omschrijving, QString("Kantoor: "));
    QCOMPARE(g.posten[4].relatie, QString("Bol"));
    QCOMPARE(g.posten[4].referentie, QString("pin"));
    QCOMPARE(g.posten[5].omschrijving, QString("Utrecht → Zwolle (12.25 km)"));
    QCOMPARE(g.posten[5].relatie, QString("–"));
    QCOMPARE(g.posten[5].referentie, QString("AB-123-C"));
}

void TestGrootboek::one_kind_alone_data() {
    QTest::addColumn<int>("soort");
    QTest::addColumn<QStringList>("verwacht");
    QTest::addColumn<QString>("ontvangen");
    QTest::newRow("verkoop") << int(GrootboekSoort::Verkoop) << QStringList{"Verkoop"} << "€ 12,10";
    QTest::newRow("inkoop") << int(GrootboekSoort::Inkoop) << QStringList{"Inkoop"} << "€ 0,00";
    QTest::newRow("kosten") << int(GrootboekSoort::Kosten) << QStringList{"Kosten", "Kosten"} << "€ 0,00";
    QTest::newRow("kilometers") << int(GrootboekSoort::Kilometers) << QStringList{"Kilometers"} << "€ 0,00";
}

void TestGrootboek::one_kind_alone() {
    QFETCH(int, soort);
    QFETCH(QStringList, verwacht);
    QFETCH(QString, ontvangen);
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-05-01", {{1, 10.0}}, "betaald"});
    insert_document({"inkoop", "2024-05-01", {{1, 10.0}}, "betaald"});
    kosten("2024-05-01", 5.0);
    kosten("2024-05-02", 6.0);
    rit("2024-05-01", 3, 0.69);
    const Grootboek g = bereken_grootboek("2024-01-01", "2024-12-31", GrootboekSoort(soort));
    QCOMPARE(soorten(g), verwacht);
    QCOMPARE(fmt_eur(g.ontvangen), ontvangen);
}

void TestGrootboek::range_bounds() {
    TestEnv env;
    leeg();
    for (const char* d : {"2024-02-29", "2024-03-01", "2024-03-31", "2024-04-01", "03-03-2024"})
        kosten(d, 1.0);
    QCOMPARE(bereken_grootboek("2024-03-01", "2024-03-31", GrootboekSoort::Alle).posten.size(), 2);
    QCOMPARE(bereken_grootboek("2024-03-01", "2024-03-01", GrootboekSoort::Alle).posten.size(), 1);
    // "Van" after "Tot": nothing, and the totals are zero.
    const Grootboek leeg_boek = bereken_grootboek("2024-04-01", "2024-03-01", GrootboekSoort::Alle);
    QVERIFY(leeg_boek.posten.isEmpty());
    QCOMPARE(leeg_boek.uitgegeven, 0.0);
}

void TestGrootboek::km_text_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("whole") << 12.0 << "12.0";
    QTest::newRow("two decimals") << 12.25 << "12.25";
    QTest::newRow("shortest form") << 0.1 << "0.1";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("negative") << -3.5 << "-3.5";
}

void TestGrootboek::km_text() {
    QFETCH(double, km);
    QFETCH(QString, tekst);
    QCOMPARE(km_tekst(km), tekst);
}

void TestGrootboek::bad_values() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-05-01", {{"twee", 10.0}, {1, null_real()}, {1, 10.0}}, "betaald"});
    kosten("2024-05-01", "veel");
    rit("2024-05-01", "ver", "niets");
    const Grootboek g = bereken_grootboek("2024-01-01", "2024-12-31", GrootboekSoort::Alle);
    QCOMPARE(g.posten.size(), 3);
    QCOMPARE(fmt_eur(g.posten[0].debet), QString("€ 12,10"));
    QCOMPARE(g.posten[1].credit, 0.0);
    QCOMPARE(g.posten[2].omschrijving, QString("Utrecht → Zwolle (0.0 km)"));
    QCOMPARE(g.posten[2].credit, 0.0);
}

void TestGrootboek::page_table_and_totals() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-01-05", {{1, 1000.0}}, "openstaand"});
    insert_document({"inkoop", "2024-01-07", {{1, 100.0}}, "betaald"});
    rit("2024-01-09", 12, 2.76);
    rit("2024-01-10", 4, null_real());
    GrootboekPage page;
    QCOMPARE(page.van->date(), QDate(2024, 1, 1));
    QCOMPARE(page.tot->date(), QDate(2024, 6, 15));
    page.refresh();
    const QAbstractItemModel* m = page.tabel->model();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(cel(m, 0, 0), QString("05-01-2024"));
    QCOMPARE(cel(m, 0, 1), QString("Verkoop"));
    QCOMPARE(cel(m, 0, 1, Qt::ForegroundRole), QString("#16a34a"));
    QVERIFY(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    // The open invoice: highlighted in every cell, "–" in both amount columns.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(cel(m, 0, c, Qt::BackgroundRole), QString("#fffbeb"));
    QCOMPARE(cel(m, 0, 5), QString("–"));
    QCOMPARE(cel(m, 0, 6), QString("–"));
    QCOMPARE(cel(m, 0, 5, Qt::ForegroundRole), QString("#aab0c4"));
    QCOMPARE(m->index(0, 5).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(cel(m, 1, 1, Qt::ForegroundRole), QString("#dc2626"));
    QCOMPARE(cel(m, 1, 6), QString("€ 121,00"));
    QCOMPARE(cel(m, 1, 6, Qt::ForegroundRole), QString("#dc2626"));
    QCOMPARE(cel(m, 1, 7), QString("€ -121,00"));
    QCOMPARE(cel(m, 1, 7, Qt::ForegroundRole), QString("#dc2626"));
    QCOMPARE(cel(m, 2, 1, Qt::ForegroundRole), QString("#7c3aed"));
    QVERIFY(cel(m, 2, 2).endsWith("(12.0 km)"));
    QCOMPARE(cel(m, 2, 6), QString("€ 2,76"));
    QCOMPARE(cel(m, 3, 6), QString("–"));
    QCOMPARE(page.lbl_ontvangen->text(), QString("Ontvangen: € 0,00"));
    QCOMPARE(page.lbl_uitgegeven->text(), QString("Uitgegeven: € 123,76"));
    QCOMPARE(page.lbl_saldo->text(), QString("Saldo: € -123,76"));
    QVERIFY(page.lbl_saldo->styleSheet().contains("#dc2626"));
    QCOMPARE(page.tabel->columnWidth(0), 85);
    QCOMPARE(page.tabel->columnWidth(7), 110);
    QCOMPARE(page.tabel->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);

    // "Kosten" alone: nothing received.
    page.soort->setCurrentText("Kosten");
    page.refresh();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(page.lbl_ontvangen->text(), QString("Ontvangen: € 0,00"));
    QVERIFY(page.lbl_saldo->styleSheet().contains("#16a34a"));
}

QTEST_MAIN(TestGrootboek)
#include "test_grootboek.moc"

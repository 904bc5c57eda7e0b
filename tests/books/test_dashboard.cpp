// The dashboard: its figures on the demo database and what changes them, the page's cards and tiles,
// and the window refreshing it only while it is seen.
#include "app/main_window.h"
#include "books/dashboard_cijfers.h"
#include "books/ui/dashboard_page.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

namespace {
const QDate VANDAAG(2024, 6, 15); // a Saturday; its week runs from Monday 10 to Sunday 16 June

void kosten(const QString& datum, const QVariant& bedrag) {
    insert_expense({.datum = datum, .bedrag = bedrag});
}

void bankregel(const QVariant& bedrag, const QVariant& gekoppeld_id, const QVariant& soort) {
    Db db = get_db();
    db.exec(
        "INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-03-12', ?, ?, ?)",
        {bedrag, gekoppeld_id, soort});
}

// The four cards as shown: caption, value, sub-text.
QList<QStringList> kaarten(DashboardPage& page) {
    QList<QStringList> out;
    for (int i = 0; i < page.kaarten->count(); ++i) {
        QWidget* card = page.kaarten->itemAt(i)->widget();
        out << QStringList{card->objectName(), card->findChild<QLabel*>("kpi_label")->text(),
                           card->findChild<QLabel*>("kpi_value")->text(),
                           card->findChild<QLabel*>("kpi_sub")->text()};
    }
    return out;
}

// Every figure of the computation as the page shows it, to compare two states at once.
QStringList getoond(const DashboardCijfers& d) {
    QStringList out{QString::number(d.aantal_verkoop), QString::number(d.te_laat)};
    for (double v : {d.s_net, d.s_vat, d.p_net, d.p_vat, d.e_jaar, d.winst, d.btw_saldo, d.ontvangen,
                     d.inkoop_betaald, d.kosten, d.bank, d.banksaldo, d.maand_som})
        out << fmt_eur(v);
    for (const DashboardCijfers::Recent& r : d.recent)
        out << r.nummer;
    return out;
}
} // namespace

class TestDashboard : public QObject {
    Q_OBJECT
private slots:
    void demo_database_figures();
    void linked_bank_line_counts_once();
    void credit_note_changes_nothing();
    void late_counts_from_thirty_days();
    void week_and_month_tiles();
    void expense_of_last_year_only_lowers_bank();
    void bad_values_count_as_zero();
    void recent_are_highest_ids();
    void refreshed_only_while_seen();
    void small_business_turnover_warning_data();
    void small_business_turnover_warning();
};

void TestDashboard::demo_database_figures() {
    TestEnv env;
    DashboardPage page;
    page.refresh();
    QCOMPARE(kaarten(page), (QList<QStringList>{{"kpi_green", "OMZET", "€ 2.685,00", "3 facturen"},
                                                {"kpi_gold", "WINST", "€ 2.555,00", "Na alle kosten"},
                                                {"kpi_red", "KOSTEN", "€ 130,00", "inkoop + overig"},
                                                {"kpi_blue", "TE LAAT", "1", "openstaand >30d"}}));
    QCOMPARE(page.lbl_btw_ontvangen->text(), QString("€ 563,85"));
    QCOMPARE(page.lbl_btw_betaald->text(), QString("–€ 27,30"));
    QCOMPARE(page.lbl_btw_saldo->text(), QString("€ 536,55"));
    QCOMPARE(page.lbl_omzet->text(), QString("€ 2.685,00"));
    QCOMPARE(page.lbl_kosten->text(), QString("€ 130,00"));
    QCOMPARE(page.lbl_winst->text(), QString("€ 2.555,00"));
    QVERIFY(page.lbl_winst->styleSheet().contains("#4ade80"));
    QCOMPARE(page.lbl_bank->text(), QString("€ 2.214,30"));
    QVERIFY(page.lbl_bank->styleSheet().contains("#16a34a"));
    QCOMPARE(page.lbl_bank_sub->text(),
             QString("Begin: € 0,00  +ontvangen: € 2.371,60  -inkoop: € 157,30  -kosten: € 0,00"));

    // The cards are made anew: a second refresh leaves four, not eight.
    page.refresh();
    QCOMPARE(page.kaarten->count(), 4);
}

void TestDashboard::linked_bank_line_counts_once() {
    TestEnv env;
    set_settings({{"beginsaldo", "100,50"}});
    // F2024-001 (paid, 1452.00) was received through the bank: the line counts, the invoice not again.
    bankregel(1452.0, demo::F2024_001.id, "factuur");
    // A line linked to something else, and one with no link, only count as bank movements.
    bankregel(-20.0, demo::INK_001.id, "kosten");
    bankregel(5.0, QVariant(), QVariant());
    const DashboardCijfers d = bereken_dashboard(0, VANDAAG);
    QCOMPARE(fmt_eur(d.ontvangen), QString("€ 919,60"));
    QCOMPARE(fmt_eur(d.inkoop_betaald), QString("€ 157,30"));
    QCOMPARE(fmt_eur(d.bank), QString("€ 1.437,00"));
    // 100.50 + 919.60 - 157.30 + 1437.00: the demo's 2214.30 plus the opening balance, minus 15 of
    // unlinked movements.
    QCOMPARE(fmt_eur(d.banksaldo), QString("€ 2.299,80"));

    DashboardPage page;
    page.refresh();
    QCOMPARE(page.lbl_bank_sub->text(), QString("Begin: € 100,50  +ontvangen: € 919,60  -inkoop: € 157,30  "
                                                "-kosten: € 0,00  ±bank: € 1.437,00"));
}

void TestDashboard::credit_note_changes_nothing() {
    TestEnv env;
    const QStringList voor = getoond(bereken_dashboard(0, VANDAAG));
    TestDocument cn{"creditnota", "2024-06-12", {{1, 500.0, "21%"}}, "betaald"};
    cn.klant_id = demo::TECH_SOLUTIONS.id;
    insert_document(cn);
    QCOMPARE(getoond(bereken_dashboard(0, VANDAAG)), voor);
}

void TestDashboard::late_counts_from_thirty_days() {
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    for (const char* datum : {"2024-05-16", "2024-05-17", "15-05-2024", "2024-5-1"})
        insert_document({"verkoop", datum, {{1, 10.0}}, "openstaand"});
    insert_document({"verkoop", "2024-01-01", {{1, 10.0}}, "vervallen"});
    // Exactly 30 days old counts, 29 days does not; dates that are no ISO date never do.
    QCOMPARE(bereken_dashboard(0, VANDAAG).te_laat, 1);
}

void TestDashboard::week_and_month_tiles() {
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    insert_document({"verkoop", "2024-06-09", {{1, 1.0}}});   // Sunday before: month only
    insert_document({"verkoop", "2024-06-10", {{1, 10.0}}});  // Monday
    insert_document({"verkoop", "2024-06-16", {{1, 100.0}}}); // Sunday
    insert_document({"verkoop", "2024-03-05", {{2, 50.0}}});
    insert_document({"verkoop", "2023-03-05", {{1, 999.0}}});
    insert_document({"verkoop", "2024-6-12", {{1, 5000.0}}}); // no ISO date: in no tile
    insert_document({"inkoop", "2024-06-11", {{1, 7000.0}}});

    DashboardPage page;
    page.refresh();
    QCOMPARE(page.lbl_week->text(), QString("€ 110,00"));
    QCOMPARE(page.lbl_week_sub->text(), QString("2 facturen deze week"));
    QCOMPARE(page.lbl_maand->text(), QString("€ 111,00"));
    QCOMPARE(page.lbl_maand_sub->text(), QString("3 facturen — Juni 2024"));

    page.maand_combo->setCurrentText("Maart"); // refreshes by itself
    QCOMPARE(page.lbl_maand->text(), QString("€ 100,00"));
    QCOMPARE(page.lbl_maand_sub->text(), QString("1 facturen — Maart 2024"));
    QCOMPARE(page.lbl_week->text(), QString("–"));
    QCOMPARE(page.lbl_week_sub->text(), QString("Selecteer 'Huidig' voor weekomzet"));
    // The unparsable date still counts in the totals.
    QCOMPARE(kaarten(page).first().at(2), QString("€ 6.210,00"));
}

void TestDashboard::expense_of_last_year_only_lowers_bank() {
    TestEnv env;
    kosten("2023-12-31", 121.0);
    kosten("2024-02-01", 60.5);
    const DashboardCijfers d = bereken_dashboard(0, VANDAAG);
    QCOMPARE(fmt_eur(d.e_jaar), QString("€ 60,50"));
    QCOMPARE(fmt_eur(d.winst - d.e_jaar), QString("€ 2.494,50"));
    QCOMPARE(fmt_eur(d.p_net + d.e_jaar), QString("€ 190,50"));
    QCOMPARE(fmt_eur(d.banksaldo), QString("€ 2.032,80"));
    // The summaries leave expenses out.
    QCOMPARE(fmt_eur(d.p_net), QString("€ 130,00"));
    QCOMPARE(fmt_eur(d.winst), QString("€ 2.555,00"));
}

void TestDashboard::bad_values_count_as_zero() {
    TestEnv env;
    set_settings({{"beginsaldo", "veel"}});
    kosten("2024-01-01", "twaalf");
    insert_document(
        {"verkoop", "2024-06-14", {{"drie", 10.0}, {null_real(), 5.0}, {1, 7.0, null_text()}}, "betaald"});
    bankregel(null_real(), QVariant(), QVariant());
    const DashboardCijfers d = bereken_dashboard(0, VANDAAG);
    // Only the line of 1 × 7.00 (at 21%: no rate counts as 21%) adds anything.
    QCOMPARE(fmt_eur(d.s_net), QString("€ 2.692,00"));
    QCOMPARE(fmt_eur(d.kosten), QString("€ 0,00"));
    QCOMPARE(fmt_eur(d.beginsaldo), QString("€ 0,00"));
    QCOMPARE(fmt_eur(d.banksaldo), QString("€ 2.222,77"));
    QVERIFY(d.heeft_bankregels);
}

void TestDashboard::recent_are_highest_ids() {
    TestEnv env;
    for (int i = 0; i < 5; ++i) {
        TestDocument f{
            "verkoop", QStringLiteral("2020-01-0%1").arg(i + 1), {{1, 100.0 * (i + 1)}}, "betaald"};
        f.nummer = QStringLiteral("N%1").arg(i);
        f.klant_id = i == 4 ? QVariant(99) : QVariant(demo::KORENBLOEM.id); // 99: no such customer
        insert_document(f);
    }
    insert_document({"inkoop", "2030-01-01", {{1, 1.0}}}); // purchases never show
    DashboardPage page;
    page.refresh();
    RegisterTable* t = page.recent;
    QCOMPARE(t->rowCount(), 6);
    QStringList nummers;
    for (int r = 0; r < t->rowCount(); ++r)
        nummers << t->item(r, 0)->text();
    // The most recently made, whatever their dates.
    QCOMPARE(nummers, (QStringList{"N4", "N3", "N2", "N1", "N0", "F2024-003"}));
    QCOMPARE(t->item(0, 1)->text(), QString("–"));
    QCOMPARE(t->item(0, 2)->text(), QString("€ 605,00"));
    QCOMPARE(t->item(0, 3)->data(RegisterDelegate::BadgeRole).toString(), QString("betaald"));
    QCOMPARE(t->item(5, 1)->text(), demo::RIVIERZICHT.naam);
}

void TestDashboard::refreshed_only_while_seen() {
    TestEnv env;
    MainWindow w;
    w.refresh_after_start(); // as start-up does
    auto* dashboard = static_cast<DashboardPage*>(w.pages.value("dashboard"));
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.685,00"));

    w._nav("kosten");
    insert_document({"verkoop", "2024-06-14", {{1, 15.0}}});
    emit w.pages.value("kosten")->figuresChanged();                // a save elsewhere
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.685,00")); // not computed behind the page

    w._nav("dashboard"); // the next visit shows the new figures
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.700,00"));
    insert_document({"verkoop", "2024-06-14", {{1, 5.0}}});
    emit w.pages.value("verkoop")->figuresChanged(); // while seen: at once
    QCOMPARE(dashboard->lbl_omzet->text(), QString("€ 2.705,00"));
}

void TestDashboard::small_business_turnover_warning_data() {
    QTest::addColumn<QString>("kor_vanaf");
    QTest::addColumn<QString>("kor_tot");
    QTest::addColumn<double>("verkoop");
    QTest::addColumn<double>("credit");
    QTest::addColumn<QString>("verkoop_datum");
    QTest::addColumn<QString>("melding"); // "", "nadert" or "hoger"
    QTest::newRow("no scheme") << ""
                               << "" << 25000.0 << 0.0 << "2024-03-01"
                               << "";
    QTest::newRow("below the warning") << "2023-01-01"
                                       << "" << 15999.99 << 0.0 << "2024-03-01"
                                       << "";
    QTest::newRow("at 16.000") << "2023-01-01"
                               << "" << 16000.0 << 0.0 << "2024-03-01"
                               << "nadert";
    QTest::newRow("at the limit") << "2023-01-01"
                                  << "" << 20000.0 << 0.0 << "2024-03-01"
                                  << "nadert";
    QTest::newRow("past the limit") << "2024-01-01"
                                    << "2024-12-31" << 20000.01 << 0.0 << "2024-03-01"
                                    << "hoger";
    QTest::newRow("credit notes lower it") << "2023-01-01"
                                           << "" << 21000.0 << 1500.0 << "2024-03-01"
                                           << "nadert";
    QTest::newRow("scheme ended") << "2023-01-01"
                                  << "2024-05-31" << 25000.0 << 0.0 << "2024-03-01"
                                  << "";
    QTest::newRow("last year's sales") << "2023-01-01"
                                       << "" << 25000.0 << 0.0 << "2023-12-31"
                                       << "";
}

void TestDashboard::small_business_turnover_warning() {
    QFETCH(QString, kor_vanaf);
    QFETCH(QString, kor_tot);
    QFETCH(double, verkoop);
    QFETCH(double, credit);
    QFETCH(QString, verkoop_datum);
    QFETCH(QString, melding);
    TestEnv env;
    clear_tables({"factuur_regels", "facturen"});
    Settings s = load_settings();
    s.set("kor_vanaf", kor_vanaf);
    s.set("kor_tot", kor_tot);
    save_settings(s);
    insert_document({"verkoop", verkoop_datum, {{1, verkoop, "21%"}}});
    if (credit > 0) insert_document({"creditnota", "2024-04-01", {{1, credit, "21%"}}});

    const DashboardCijfers d = bereken_dashboard(0, VANDAAG);
    QCOMPARE(d.kor_overschreden, melding == "hoger");
    QCOMPARE(d.kor_waarschuwing.isEmpty(), melding.isEmpty());
    if (!melding.isEmpty()) {
        QVERIFY2(d.kor_waarschuwing.contains(melding), qPrintable(d.kor_waarschuwing));
        QVERIFY(d.kor_waarschuwing.contains(fmt_eur(verkoop - credit)));
        QVERIFY(d.kor_waarschuwing.contains("€ 20.000,00"));
    }

    DashboardPage page;
    page.refresh();
    QCOMPARE(page.lbl_kor->isHidden(), melding.isEmpty());
    QCOMPARE(page.lbl_kor->text(), d.kor_waarschuwing);
}

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"

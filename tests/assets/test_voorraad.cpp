// Stock: movements change the product's running level in one transaction; the page shows levels,
// low stock and a product's movements.
#include "assets/ui/voorraad_mutatie_dlg.h"
#include "assets/ui/voorraad_page.h"
#include "assets/voorraad_store.h"
#include "books/balans_report.h"
#include "core/db.h"
#include "core/money.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTest>

namespace {
int product(const QString& naam, const QVariant& voorraad, const QVariant& minimum, double prijs = 10) {
    return int(get_db().insert(
        "INSERT INTO producten (naam, categorie, prijs, voorraad_aantal, min_voorraad) VALUES (?,?,?,?,?)",
        {naam, "Waren", prijs, voorraad, minimum}));
}

double niveau(int id) {
    return get_db().scalar("SELECT voorraad_aantal FROM producten WHERE id = ?", {id}).toDouble();
}

int mutaties() {
    return get_db().scalar("SELECT COUNT(*) FROM voorraad").toInt();
}

int rij_van(RegisterTable* t, const QString& naam) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == naam) return r;
    return -1;
}

void muteer(int id, const QString& type, double aantal, const QDate& datum = QDate(2024, 6, 15)) {
    VoorraadMutatieDlg d(nullptr, id, "x");
    d.type->setCurrentText(type);
    d.aantal->setValue(aantal);
    d.datum->setDate(datum);
    d._save();
    QCOMPARE(d.result(), int(QDialog::Accepted));
}
} // namespace

class TestVoorraad : public QObject {
    Q_OBJECT
private slots:
    void movements_change_the_running_level();
    void zero_refused_and_deleted_product_stores_nothing();
    void status_of_levels_data();
    void status_of_levels();
    void page_low_count_and_movements();
    void page_agrees_with_balance_sheet();
};

void TestVoorraad::movements_change_the_running_level() {
    TestEnv env;
    const int id = product("Bouten", 10.0, 0.0);
    // The type is a label only: a "retour" of -3 lowers, a "verkoop" of +2 raises.
    muteer(id, "retour", -3, QDate(2024, 5, 1));
    QCOMPARE(niveau(id), 7.0);
    muteer(id, "verkoop", 2, QDate(2024, 5, 1));
    QCOMPARE(niveau(id), 9.0);

    // A null level counts as 0.
    const int leeg = product("Moeren", null_real(), 0.0);
    VoorraadMutatieDlg d(nullptr, leeg, "Moeren");
    QCOMPARE(d.windowTitle(), QString("Voorraad muteren — Moeren"));
    QCOMPARE(d.type->currentText(), QString("inkoop"));
    QCOMPARE(d.aantal->minimum(), -9999.0);
    d.aantal->setValue(4.5);
    d.prijs->setValue(1.25);
    d.omschrijving->setText("  levering  ");
    d._save();
    QCOMPARE(niveau(leeg), 4.5);
    const QSqlRecord m = *get_db().row("SELECT * FROM voorraad WHERE product_id = ?", {leeg});
    QCOMPARE(m.value("datum").toString(), QString("2024-06-15"));
    QCOMPARE(m.value("type").toString(), QString("inkoop"));
    QCOMPARE(m.value("prijs_per_stuk").toDouble(), 1.25);
    QCOMPARE(m.value("omschrijving").toString(), QString("levering"));

    // Newest date first, same date by the newer id first.
    const QList<Mutatie> log = load_mutaties(id);
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].type, QString("verkoop"));
    QCOMPARE(log[1].type, QString("retour"));
}

void TestVoorraad::zero_refused_and_deleted_product_stores_nothing() {
    TestEnv env;
    const int id = product("Bouten", 10.0, 0.0);
    VoorraadMutatieDlg d(nullptr, id, "Bouten");
    d.omschrijving->setText("telling");
    d._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Aantal mag niet 0 zijn."));
    QCOMPARE(d.result(), 0);
    QCOMPARE(mutaties(), 0);

    get_db().exec("DELETE FROM producten WHERE id = ?", {id});
    d.aantal->setValue(5);
    d._save();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Product niet gevonden"));
    QCOMPARE(d.result(), 0);
    QCOMPARE(d.omschrijving->text(), QString("telling"));
    QCOMPARE(mutaties(), 0);
}

void TestVoorraad::status_of_levels_data() {
    QTest::addColumn<double>("voorraad");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QString>("getoond");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("kleur");
    QTest::newRow("at the minimum is low") << 5.0 << 5.0 << "5"
                                           << "⚠ Laag"
                                           << "#dc2626";
    QTest::newRow("above the minimum") << 6.0 << 5.0 << "6"
                                       << "OK"
                                       << "#16a34a";
    QTest::newRow("no minimum, empty") << 0.0 << 0.0 << "0"
                                       << "Leeg"
                                       << "#d97706";
    QTest::newRow("negative") << -2.0 << 0.0 << "-2"
                              << "Leeg"
                              << "#d97706";
    QTest::newRow("half rounds to even, down") << 2.5 << 0.0 << "2"
                                               << "OK"
                                               << "#16a34a";
    QTest::newRow("half rounds to even, up") << 3.5 << 0.0 << "4"
                                             << "OK"
                                             << "#16a34a";
}

void TestVoorraad::status_of_levels() {
    QFETCH(double, voorraad);
    QFETCH(double, minimum);
    QFETCH(QString, getoond);
    QFETCH(QString, status);
    QFETCH(QString, kleur);
    TestEnv env;
    clear_tables({"producten"});
    product("Artikel", voorraad, minimum, 10);
    VoorraadPage page;
    page.refresh();
    QCOMPARE(page.tbl_producten->item(0, 2)->text(), getoond);
    QCOMPARE(page.tbl_producten->item(0, 4)->text(),
             fmt_eur(voorraad * 10)); // the value uses the level unrounded
    QCOMPARE(page.tbl_producten->item(0, 5)->text(), status);
    QCOMPARE(page.tbl_producten->item(0, 5)->foreground().color(), QColor(kleur));
    const bool laag = status == "⚠ Laag";
    QCOMPARE(page.tbl_producten->item(0, 2)->background().color() == QColor("#fff0f0"), laag);
    QCOMPARE(page.lbl_laag->text(), laag ? QString("⚠ 1 product(en) onder minimumvoorraad") : QString());
}

void TestVoorraad::page_low_count_and_movements() {
    TestEnv env;
    const int id = product("Aaa schroeven", 10.0, 12.0);
    product("Aaa bouten", 1.0, 2.0);
    muteer(id, "retour", -2.5, QDate(2024, 4, 1));
    muteer(id, "inkoop", 5, QDate(2024, 5, 1));

    VoorraadPage page;
    page.resize(1100, 700);
    page.show();
    page.refresh();
    QCOMPARE(page.lbl_mutaties->text(), QString("Mutaties — klik op een product"));
    QCOMPARE(page.lbl_laag->text(), QString("⚠ 1 product(en) onder minimumvoorraad")); // 12.5 is above 12
    const int r = rij_van(page.tbl_producten, "Aaa schroeven");
    QCOMPARE(r, 1); // by name
    QCOMPARE(page.tbl_producten->item(r, 2)->text(), QString("12"));

    QTest::mouseClick(page.tbl_producten->viewport(), Qt::LeftButton, {},
                      page.tbl_producten->visualRect(page.tbl_producten->model()->index(r, 1)).center());
    QCOMPARE(page.lbl_mutaties->text(), QString("Mutaties — Aaa schroeven"));
    QCOMPARE(page.tbl_mutaties->rowCount(), 2);
    QCOMPARE(page.tbl_mutaties->item(0, 0)->text(), QString("01-05-2024"));
    QCOMPARE(page.tbl_mutaties->item(0, 2)->text(), QString("+5.00"));
    QCOMPARE(page.tbl_mutaties->item(0, 2)->foreground().color(), QColor("#16a34a"));
    QCOMPARE(page.tbl_mutaties->item(1, 1)->text(), QString("retour"));
    QCOMPARE(page.tbl_mutaties->item(1, 1)->foreground().color(), QColor("#7c3aed"));
    QCOMPARE(page.tbl_mutaties->item(1, 2)->text(), QString("-2.50"));
    QCOMPARE(page.tbl_mutaties->item(1, 2)->foreground().color(), QColor("#dc2626"));

    // "Mutatie" opens the dialog for that product only; saving empties the movements again.
    on_dialog<VoorraadMutatieDlg>(env.prompts(), [](VoorraadMutatieDlg& d) {
        d.aantal->setValue(1);
        d._save();
    });
    QVERIFY(click_row_button(page.tbl_producten, r, "mutatie"));
    QCOMPARE(env.prompts().last().title, QString("Voorraad muteren — Aaa schroeven"));
    QCOMPARE(niveau(id), 13.5);
    QCOMPARE(page.tbl_mutaties->rowCount(), 0);
    QCOMPARE(page.lbl_mutaties->text(), QString("Mutaties — klik op een product"));
    QCOMPARE(page.lbl_laag->text(), QString("⚠ 1 product(en) onder minimumvoorraad"));
}

void TestVoorraad::page_agrees_with_balance_sheet() {
    TestEnv env;
    clear_tables({"producten"});
    product("A", 2.5, 0.0, 20.0);
    product("B", -1.0, 0.0, 3.0);
    product("C", null_real(), 0.0, 7.0);
    VoorraadPage page;
    page.refresh();
    double som = 0;
    for (const VoorraadProduct& p : load_voorraad_producten())
        som += p.waarde;
    QCOMPARE(fmt_eur(som), fmt_eur(bereken_balans(2024, 0).voorraad));
    QCOMPARE(page.tbl_producten->item(0, 4)->text(), QString("€ 50,00"));
}

QTEST_MAIN(TestVoorraad)
#include "test_voorraad.moc"

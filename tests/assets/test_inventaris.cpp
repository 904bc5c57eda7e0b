// Fixed assets: depreciation and book value as the balance sheet computes them, the register's
// rows, filter and footer, and the dialog's rules.
#include "assets/boekwaarde.h"
#include "assets/inventaris_store.h"
#include "assets/ui/inventaris_dialog.h"
#include "assets/ui/inventaris_page.h"
#include "books/balans_report.h"
#include "core/db.h"
#include "core/money.h"
#include "core/ui/register_table.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>

namespace {
const QDate VANDAAG(2024, 6, 15);

int actief(const QString& naam, const QVariant& datum, double waarde, double rest, const QVariant& jaren,
           int in_gebruik = 1, const QVariant& cat = "Machines") {
    return int(get_db().insert("INSERT INTO inventaris (naam, categorie, aanschafdatum, aanschafwaarde, "
                               "afschrijving_jaren, restwaarde, actief) VALUES (?,?,?,?,?,?,?)",
                               {naam, cat, datum, waarde, jaren, rest, in_gebruik}));
}
} // namespace

class TestInventaris : public QObject {
    Q_OBJECT
private slots:
    void depreciation_and_book_value_data();
    void depreciation_and_book_value();
    void inactive_listed_grey_and_counted();
    void filter_limits_rows_count_and_totals();
    void dialog_save_reload_and_rules();
    void delete_asks_by_name();
};

void TestInventaris::depreciation_and_book_value_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("afschrijving");
    QTest::addColumn<QString>("boekwaarde");
    QTest::newRow("365 days") << VANDAAG.addDays(-365).toString(Qt::ISODate) << "€ 300,00"
                              << "€ 700,21";
    QTest::newRow("four years") << VANDAAG.addYears(-4).toString(Qt::ISODate) << "€ 300,00"
                                << "€ 100,00";
    QTest::newRow("today") << VANDAAG.toString(Qt::ISODate) << "€ 300,00"
                           << "€ 1.000,00";
    QTest::newRow("in the future") << VANDAAG.addDays(200).toString(Qt::ISODate) << "€ 300,00"
                                   << "€ 1.000,00";
    QTest::newRow("not a date") << "juni 2023"
                                << "€ 300,00"
                                << "€ 1.000,00";
}

void TestInventaris::depreciation_and_book_value() {
    QFETCH(QString, datum);
    QFETCH(QString, afschrijving);
    QFETCH(QString, boekwaarde);
    TestEnv env;
    actief("Laptop", datum, 1000, 100, 3);
    InventarisPage page;
    page.refresh();
    QCOMPARE(page.table->item(0, 4)->text(), afschrijving);
    QCOMPARE(page.table->item(0, 6)->text(), boekwaarde);
    // The balance sheet's fixed assets are the same book value.
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).vaste_activa), boekwaarde);
}

void TestInventaris::inactive_listed_grey_and_counted() {
    TestEnv env;
    actief("Bus", "2024-06-15", 20000, 0, 5, 0);
    actief("Auto", "2024-06-15", 10000, 0, null_real());
    InventarisPage page;
    page.refresh();
    QCOMPARE(page.table->rowCount(), 2);
    QCOMPARE(page.table->item(0, 0)->text(), QString("Auto"));
    QCOMPARE(page.table->item(0, 2)->text(), QString("15-06-2024"));
    QCOMPARE(page.table->item(0, 4)->text(), QString("€ 2.000,00")); // no life: 5 years
    QCOMPARE(page.table->item(0, 7)->text(), QString("Actief"));
    QCOMPARE(page.table->item(0, 7)->foreground().color(), QColor("#16a34a"));
    QCOMPARE(page.table->item(1, 0)->foreground().color(), QColor("#aab0c4"));
    QCOMPARE(page.table->item(1, 7)->text(), QString("Inactief"));
    QCOMPARE(page.table->item(1, 7)->foreground().color(), QColor("#aab0c4"));
    QCOMPARE(page.lbl_count->text(), QString("2 activa"));
    QCOMPARE(page.lbl_totaal->text(),
             QString("Totaal aanschafwaarde: € 30.000,00   |   Totaal boekwaarde: € 30.000,00"));
    QCOMPARE(fmt_eur(bereken_balans(2024, 0).vaste_activa), QString("€ 10.000,00")); // active only
}

void TestInventaris::filter_limits_rows_count_and_totals() {
    TestEnv env;
    actief("Pc", "2024-06-15", 800, 0, 4, 1, "ICT / Hardware");
    actief("Boor", "2024-06-15", 150, 0, 4, 1, "Gereedschap");
    actief("Server", "2024-06-15", 2000, 0, 4, 1, "ICT / Hardware");
    InventarisPage page;
    page.refresh();
    QCOMPARE(page.filter->count(), 8);
    QCOMPARE(page.filter->itemText(0), QString("Alle categorieën"));
    QCOMPARE(page.table->rowCount(), 3);
    page.filter->setCurrentText("ICT / Hardware");
    QCOMPARE(page.table->rowCount(), 2);
    QCOMPARE(page.table->item(0, 0)->text(), QString("Pc"));
    QCOMPARE(page.lbl_count->text(), QString("2 activa"));
    QCOMPARE(page.lbl_totaal->text(),
             QString("Totaal aanschafwaarde: € 2.800,00   |   Totaal boekwaarde: € 2.800,00"));
}

void TestInventaris::dialog_save_reload_and_rules() {
    TestEnv env;
    InventarisDialog d;
    QCOMPARE(d.windowTitle(), QString("Nieuw actief"));
    QCOMPARE(d.categorie->currentText(), QString("ICT / Hardware"));
    QCOMPARE(d.afschrijving_jaren->value(), 5);
    QCOMPARE(d.afschrijving_jaren->minimum(), 1);
    QVERIFY(d.actief->isChecked());
    d.naam->setText("   ");
    d.locatie->setText("Kantoor");
    d._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Naam is verplicht."));
    QCOMPARE(d.result(), 0);
    QCOMPARE(d.locatie->text(), QString("Kantoor"));

    d.naam->setText("  Heftruck ");
    d.categorie->setCurrentText("Machines");
    d.aanschafdatum->setDate(QDate(2023, 1, 2));
    d.aanschafwaarde->setValue(12000);
    d.restwaarde->setValue(500);
    d.afschrijving_jaren->setValue(8);
    d.serienummer->setText(" SN-1 ");
    d.actief->setChecked(false);
    d._save();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const int id = get_db().scalar("SELECT MAX(id) FROM inventaris").toInt();
    const QSqlRecord r = *get_db().row("SELECT * FROM inventaris WHERE id = ?", {id});
    QCOMPARE(r.value("naam").toString(), QString("Heftruck"));
    QCOMPARE(r.value("aanschafdatum").toString(), QString("2023-01-02"));
    QCOMPARE(r.value("serienummer").toString(), QString("SN-1"));
    QCOMPARE(r.value("afschrijving_jaren").toInt(), 8);
    QCOMPARE(r.value("actief").toInt(), 0);

    InventarisDialog again(nullptr, id);
    QCOMPARE(again.windowTitle(), QString("Actief bewerken"));
    QCOMPARE(again.categorie->currentText(), QString("Machines"));
    QCOMPARE(again.aanschafdatum->date(), QDate(2023, 1, 2));
    QCOMPARE(again.restwaarde->value(), 500.0);
    QVERIFY(!again.actief->isChecked());

    // A null category reads as "Overig", an unknown one leaves the first.
    get_db().exec("UPDATE inventaris SET categorie = NULL WHERE id = ?", {id});
    QCOMPARE(InventarisDialog(nullptr, id).categorie->currentText(), QString("Overig"));
    get_db().exec("UPDATE inventaris SET categorie = 'Kunst' WHERE id = ?", {id});
    QCOMPARE(InventarisDialog(nullptr, id).categorie->currentText(), QString("ICT / Hardware"));

    // Deleted while open: not written back.
    get_db().exec("DELETE FROM inventaris WHERE id = ?", {id});
    again._save();
    QCOMPARE(env.prompts().last().text, QString("Actief niet gevonden"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM inventaris").toInt(), 0);
}

void TestInventaris::delete_asks_by_name() {
    TestEnv env;
    actief("Kast", "2024-01-01", 300, 0, 5);
    InventarisPage page;
    page.resize(1200, 500);
    page.show();
    page.refresh();
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 0, "wis"));
    QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
    QCOMPARE(env.prompts().last().text, QString("Actief 'Kast' verwijderen?"));
    QCOMPARE(page.table->rowCount(), 0);
    QCOMPARE(page.lbl_count->text(), QString("0 activa"));
}

QTEST_MAIN(TestInventaris)
#include "test_inventaris.moc"

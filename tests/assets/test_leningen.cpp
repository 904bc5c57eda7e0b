// Loans: the dialog's defaults and loading rules, the register's rows and footer, and what the
// balance sheet takes from it.
#include "assets/leningen_store.h"
#include "assets/ui/leniingen_page.h"
#include "assets/ui/lening_dialog.h"
#include "books/balans_report.h"
#include "core/db.h"
#include "core/money.h"
#include "core/ui/register_table.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTest>

namespace {
int lening(const QString& naam, const QVariant& type, double saldo, int actief,
           const QVariant& einddatum = "2030-01-01") {
    return int(
        get_db().insert("INSERT INTO leningen (naam, type, verstrekker, startdatum, einddatum, hoofdsom, "
                        "rente_pct, maandlast, saldo_huidig, actief) VALUES (?,?,?,?,?,?,?,?,?,?)",
                        {naam, type, "Bank", "2020-01-01", einddatum, saldo, 3.125, 250.0, saldo, actief}));
}
} // namespace

class TestLeningen : public QObject {
    Q_OBJECT
private slots:
    void new_loan_saved_without_changes();
    void load_type_rules_data();
    void load_type_rules();
    void page_rows_and_footer_count_closed_loans();
    void name_required_and_deleted_loan_not_written();
};

void TestLeningen::new_loan_saved_without_changes() {
    TestEnv env;
    LeningDialog d;
    QCOMPARE(d.windowTitle(), QString("Nieuwe lening / hypotheek"));
    QCOMPARE(d.rente->decimals(), 3);
    QCOMPARE(d.rente->suffix(), QString(" %"));
    d.naam->setText(" Hypotheek kantoor ");
    d._save();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const QSqlRecord r = *get_db().row("SELECT * FROM leningen ORDER BY id DESC LIMIT 1");
    QCOMPARE(r.value("naam").toString(), QString("Hypotheek kantoor"));
    QCOMPARE(r.value("type").toString(), QString("hypotheek"));
    QCOMPARE(r.value("startdatum").toString(), QString("2024-06-15"));
    QCOMPARE(r.value("einddatum").toString(), QString("2034-06-15"));
    QCOMPARE(r.value("actief").toInt(), 1);
    QCOMPARE(r.value("saldo_huidig").toDouble(), 0.0);
}

void TestLeningen::load_type_rules_data() {
    QTest::addColumn<QVariant>("opgeslagen");
    QTest::addColumn<QString>("gekozen");
    QTest::newRow("lening") << QVariant("lening") << "lening";
    QTest::newRow("leasecontract") << QVariant("leasecontract") << "leasecontract";
    QTest::newRow("null") << null_text() << "lening";
    QTest::newRow("unknown") << QVariant("borgstelling") << "hypotheek";
}

void TestLeningen::load_type_rules() {
    QFETCH(QVariant, opgeslagen);
    QFETCH(QString, gekozen);
    TestEnv env;
    const int id = lening("X", opgeslagen, 100, 0, "eind 2030");
    LeningDialog d(nullptr, id);
    QCOMPARE(d.windowTitle(), QString("Lening bewerken"));
    QCOMPARE(d.type->currentText(), gekozen);
    QCOMPARE(d.rente->value(), 3.125);
    QCOMPARE(d.startdatum->date(), QDate(2020, 1, 1));
    QCOMPARE(d.einddatum->date(), QDate(2034, 6, 15)); // not a date: the default stays
    QVERIFY(!d.actief->isChecked());
}

void TestLeningen::page_rows_and_footer_count_closed_loans() {
    TestEnv env;
    lening("Krediet", "kredietlijn", 5000, 0);
    lening("Bedrijfspand", "hypotheek", 20000, 1, null_text());
    LeniingenPage page;
    page.refresh();
    QCOMPARE(page.table->columnCount(), 10);
    QCOMPARE(page.table->rowCount(), 2);
    QCOMPARE(page.table->item(0, 0)->text(), QString("Bedrijfspand"));
    QCOMPARE(page.table->item(0, 4)->text(), QString("€ 20.000,00"));
    QCOMPARE(page.table->item(0, 5)->text(), QString("3.12%")); // 3.125 to even
    QCOMPARE(page.table->item(0, 6)->text(), QString("€ 250,00"));
    QCOMPARE(page.table->item(0, 7)->text(), QString("–"));
    QCOMPARE(page.table->item(0, 8)->text(), QString("Actief"));
    QCOMPARE(page.table->item(1, 7)->text(), QString("01-01-2030"));
    QCOMPARE(page.table->item(1, 8)->text(), QString("Afgesloten"));
    QCOMPARE(page.table->item(1, 0)->foreground().color(), QColor("#aab0c4"));
    QCOMPARE(page.lbl_count->text(), QString("2 leningen"));
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal uitstaand saldo: € 25.000,00"));
    const Balans b = bereken_balans(2024, 0);
    QCOMPARE(fmt_eur(b.lang_vreemd + b.kort_leningen), QString("€ 20.000,00"));
}

void TestLeningen::name_required_and_deleted_loan_not_written() {
    TestEnv env;
    const int id = lening("Auto", "leasecontract", 900, 1);
    LeningDialog d(nullptr, id);
    d.naam->clear();
    d.omschrijving->setText("nieuw");
    d._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Naam is verplicht."));
    QCOMPARE(d.omschrijving->text(), QString("nieuw"));

    d.naam->setText("Auto");
    get_db().exec("DELETE FROM leningen WHERE id = ?", {id});
    d._save();
    QCOMPARE(env.prompts().last().text, QString("Lening niet gevonden"));
    QCOMPARE(d.result(), 0);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM leningen").toInt(), 0);

    // Deleting from the page asks by name.
    lening("Bus", "lening", 100, 1);
    LeniingenPage page;
    page.resize(1300, 500);
    page.show();
    page.refresh();
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 0, "wis"));
    QCOMPARE(env.prompts().last().text, QString("'Bus' verwijderen?"));
    QCOMPARE(page.table->rowCount(), 0);
}

QTEST_MAIN(TestLeningen)
#include "test_leningen.moc"

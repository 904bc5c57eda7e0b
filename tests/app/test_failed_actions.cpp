// Actions that fail the way a user meets it most, another program holding the database: every one says
// in Dutch what did not happen and why, and the database's own words come only at the end, as detail.
#include "bank/ui/bankimport_page.h"
#include "core/db.h"
#include "core/ui/register_table.h"
#include "sales/ui/factuur_dialog.h"
#include "sales/ui/offertes_page.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QtTest>
#include <functional>

namespace {
// Runs the action while another connection holds the database; `vergrendel` takes the lock, called
// once the action is ready to go (pages read the database while they are built).
using Actie = std::function<void(TestEnv&, const std::function<void()>& vergrendel)>;

void offerte_omzetten(TestEnv&, const std::function<void()>& vergrendel) {
    TestDocument o("offerte", "2024-05-01", {{1, 100.0}}, "verzonden");
    o.nummer = "O2024-001";
    o.geldig_tot = "2024-05-31";
    insert_document(o);
    OffertesPage page;
    page.resize(1200, 700);
    page.show();
    page.refresh();
    vergrendel();
    QVERIFY(click_row_button(page.table, 0, "factuur"));
}

void factuur_opslaan(TestEnv&, const std::function<void()>& vergrendel) {
    set_settings({{"bedrijf_btwnr", "NL000099998B57"}, {"bedrijf_kvk", "12345678"}});
    FactuurDialog dlg(nullptr, "verkoop");
    dlg._add_regel("Werk", 2, 30);
    vergrendel();
    dlg._save();
    QCOMPARE(dlg.result(), int(QDialog::Rejected)); // open with what was typed
}

void periodiek_aanmaken(TestEnv&, const std::function<void()>& vergrendel) {
    get_db().exec(
        "INSERT INTO periodieke_facturen (naam, klant_id, interval, volgende_datum, omschrijving, "
        "prijs, btw_tarief, actief) VALUES ('Hosting', 1, 'Maandelijks', '2024-06-01', 'Webhosting', "
        "25, '21%', 1)");
    PeriodiekeFacturenPage page;
    page.refresh();
    vergrendel();
    page._aanmaken_vervallen();
}

void bank_importeren(TestEnv& env, const std::function<void()>& vergrendel) {
    write_file(env.path("bank.csv"),
               read_file(QStringLiteral(VELMORA_FIXTURES "/bank/ing_nieuw_ongequote.csv")));
    BankimportPage page;
    page.refresh();
    page.bank->setCurrentText("ING");
    env.prompts().answer(env.path("bank.csv"));
    vergrendel();
    page._import_csv();
}
} // namespace

Q_DECLARE_METATYPE(Actie)

class TestFailedActions : public QObject {
    Q_OBJECT
private slots:
    void a_locked_database_reads_in_dutch_data();
    void a_locked_database_reads_in_dutch();
};

void TestFailedActions::a_locked_database_reads_in_dutch_data() {
    QTest::addColumn<Actie>("actie");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("wat"); // the first sentence: what did not happen
    QTest::newRow("quote to invoice") << Actie(offerte_omzetten) << "Fout"
                                      << "De offerte is niet omgezet naar een factuur.";
    QTest::newRow("invoice editor") << Actie(factuur_opslaan) << "Fout"
                                    << "De factuur is niet opgeslagen.";
    QTest::newRow("recurring invoices") << Actie(periodiek_aanmaken) << "Fout"
                                        << "De periodieke facturen zijn niet aangemaakt.";
    QTest::newRow("bank import") << Actie(bank_importeren) << "Importfout"
                                 << "De bankregels konden niet worden opgeslagen.";
}

void TestFailedActions::a_locked_database_reads_in_dutch() {
    QFETCH(Actie, actie);
    QFETCH(QString, titel);
    QFETCH(QString, wat);
    TestEnv env;
    std::optional<Db> ander;
    actie(env, [&] {
        ander.emplace(get_db());
        ander->exec("BEGIN EXCLUSIVE");
    });
    ander.reset();
    QVERIFY(!QTest::currentTestFailed());
    const prompts::Asked box = env.prompts().last();
    QCOMPARE(box.kind, prompts::Kind::Critical);
    QCOMPARE(box.title, titel);
    QVERIFY2(box.text.startsWith(wat + "\n\nDe database is in gebruik door een ander programma."),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith("\n\nMelding van de database: database is locked"), qPrintable(box.text));
    QCOMPARE(box.text.count("database is locked"), 1);
}

QTEST_MAIN(TestFailedActions)
#include "test_failed_actions.moc"

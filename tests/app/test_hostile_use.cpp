// The registers side by side, and a careless or hostile user against them and the invoice editor:
// the question before every delete, records that vanish while a dialog is open, a database another
// program holds locked, customers deleted under an open invoice.
#include "books/ui/rekening_dialog.h"
#include "books/ui/rekeningen_page.h"
#include "core/db.h"
#include "core/ui/regels_table.h"
#include "core/ui/register_table.h"
#include "purchases/ui/kosten_dialog.h"
#include "purchases/ui/kosten_page.h"
#include "purchases/ui/leverancier_dialog.h"
#include "purchases/ui/leveranciers_page.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/factuur_dialog.h"
#include "sales/ui/klant_dialog.h"
#include "sales/ui/klanten_page.h"
#include "sales/ui/product_dialog.h"
#include "sales/ui/producten_page.h"
#include "support/table_clicks.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// One register: a row only it holds, its page and the table the row shows in.
struct Register {
    QString tabel;
    QString insert; // one row, no binds
    QString vraag;  // the question before that row is deleted
    // Adds the invoice "KOPPEL-1" that refers to the row but must neither block its delete nor go
    // with it; empty where nothing refers to the register's rows without blocking.
    std::function<void(int id)> koppel;
    std::function<std::pair<std::unique_ptr<Page>, RegisterTable*>()> page;
    std::function<std::unique_ptr<QDialog>(int id)> dialog;
};

template <class P> std::pair<std::unique_ptr<Page>, RegisterTable*> page_with_table() {
    auto p = std::make_unique<P>();
    RegisterTable* t = p->table;
    return {std::move(p), t};
}

Register register_named(const QString& name) {
    if (name == "klanten")
        return {"klanten",
                "INSERT INTO klanten (naam) VALUES ('Weg BV')",
                "Klant 'Weg BV' verwijderen?",
                [](int id) {
                    get_db().exec("INSERT INTO facturen (nummer, datum, type, status, klant_id) VALUES "
                                  "('KOPPEL-1', '2024-05-01', 'verkoop', 'openstaand', ?)",
                                  {id});
                },
                page_with_table<KlantenPage>,
                [](int id) { return std::make_unique<KlantDialog>(nullptr, id); }};
    if (name == "producten")
        return {"producten",
                "INSERT INTO producten (naam, prijs, btw_tarief) VALUES ('Weg', 1, '21%')",
                "Product 'Weg' verwijderen?",
                {},
                page_with_table<ProductenPage>,
                [](int id) { return std::make_unique<ProductDialog>(nullptr, id); }};
    if (name == "leveranciers")
        return {"leveranciers",
                "INSERT INTO leveranciers (naam) VALUES ('Weg BV')",
                "Leverancier 'Weg BV' verwijderen?",
                [](int) { // named in the free text only, not linked
                    get_db().exec("INSERT INTO facturen (nummer, datum, type, leverancier) VALUES "
                                  "('KOPPEL-1', '2024-05-01', 'inkoop', 'Weg BV')");
                },
                page_with_table<LeveranciersPage>,
                [](int id) { return std::make_unique<LeverancierDialog>(nullptr, id); }};
    if (name == "kosten")
        return {"kosten",
                "INSERT INTO kosten (datum, categorie, omschrijving, bedrag) VALUES ('2024-06-01', 'Overig', "
                "'Weg', 5)",
                "Kosten verwijderen?",
                {},
                page_with_table<KostenPage>,
                [](int id) { return std::make_unique<KostenDialog>(nullptr, id); }};
    if (name == "grootboek_rekeningen")
        return {"grootboek_rekeningen",
                "INSERT INTO grootboek_rekeningen (code, naam, type) VALUES ('9999', 'Weg', 'kosten')",
                "Rekening 'Weg' verwijderen?",
                {},
                page_with_table<RekeningenPage>,
                [](int id) { return std::make_unique<RekeningDialog>(nullptr, id); }};
    return {"facturen",
            "INSERT INTO facturen (nummer, datum, type, status) VALUES ('WEG-1', '2024-06-01', 'verkoop', "
            "'openstaand')",
            "Factuur WEG-1 verwijderen?",
            {},
            [] {
                auto p = std::make_unique<FacturenPage>();
                RegisterTable* t = p->tbl_open;
                return std::pair<std::unique_ptr<Page>, RegisterTable*>{std::move(p), t};
            },
            {}};
}

int count(const QString& tabel) {
    return get_db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabel)).toInt();
}

int row_of(RegisterTable* t, int id) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->row_id(r).toInt() == id) return r;
    return -1;
}

// Every text the page shows: labels (counts, totals) and cells.
QStringList shown_on(QWidget& page) {
    QStringList out;
    for (const QLabel* l : page.findChildren<QLabel*>())
        out << l->text();
    for (const RegisterTable* t : page.findChildren<RegisterTable*>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

void add_registers() {
    QTest::addColumn<QString>("name");
    for (const char* n :
         {"klanten", "producten", "leveranciers", "kosten", "grootboek_rekeningen", "facturen"})
        QTest::newRow(n) << QString(n);
}

} // namespace

class TestHostileUse : public QObject {
    Q_OBJECT
private slots:
    // Every register asks before it deletes, deletes on Yes only and then lists afresh; a record that
    // refers to the deleted one does not block the delete and stays.
    void delete_asks_first_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        for (const char* n :
             {"klanten", "producten", "leveranciers", "kosten", "grootboek_rekeningen", "facturen"}) {
            QTest::addRow("%s yes", n) << QString(n) << true;
            QTest::addRow("%s no", n) << QString(n) << false;
        }
    }
    void delete_asks_first() {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        TestEnv env;
        const Register reg = register_named(name);
        const int id = int(get_db().insert(reg.insert));
        if (reg.koppel) reg.koppel(id);
        auto [page, table] = reg.page();
        page->refresh();
        const int rows = table->rowCount();
        const int before = count(reg.tabel);
        env.prompts().answer(yes);
        QVERIFY(click_row_button(table, row_of(table, id), "wis"));
        QCOMPARE(env.prompts().titles(), QStringList{"Verwijderen"});
        QCOMPARE(env.prompts().last().text, reg.vraag);
        QCOMPARE(count(reg.tabel), before - (yes ? 1 : 0));
        QCOMPARE(table->rowCount(), rows - (yes ? 1 : 0));
        QCOMPARE(row_of(table, id) >= 0, !yes);
        QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM facturen WHERE nummer = 'KOPPEL-1'").toInt(),
                 reg.koppel ? 1 : 0);
        // Counts and totals follow: the page shows what a fresh look at the database shows.
        const QStringList after = shown_on(*page);
        page->refresh();
        QCOMPARE(shown_on(*page), after);
    }

    void delete_on_locked_database_says_fout_and_keeps_row_data() { add_registers(); }
    void delete_on_locked_database_says_fout_and_keeps_row() {
        QFETCH(QString, name);
        TestEnv env;
        const Register reg = register_named(name);
        const int id = int(get_db().insert(reg.insert));
        auto [page, table] = reg.page();
        page->refresh();
        const int row = row_of(table, id);
        QVERIFY(row >= 0);
        const int before = count(reg.tabel);
        env.prompts().answer(true); // "verwijderen?"
        {
            Db other = get_db();
            other.exec("BEGIN IMMEDIATE"); // others may read, not write
            QVERIFY(click_row_button(table, row, "wis"));
            other.exec("ROLLBACK");
        }
        QCOMPARE(env.prompts().titles(), QStringList({"Verwijderen", "Fout"}));
        QVERIFY2(env.prompts().last().text.startsWith("De database is in gebruik door een ander programma. "
                                                      "Probeer het opnieuw."),
                 qPrintable(env.prompts().last().text));
        QVERIFY2(env.prompts().last().text.contains("locked"), qPrintable(env.prompts().last().text));
        QCOMPARE(count(reg.tabel), before);
        QCOMPARE(row_of(table, id), row);
    }

    void save_of_record_deleted_meanwhile_keeps_dialog_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"klanten", "producten", "leveranciers", "kosten", "grootboek_rekeningen"})
            QTest::newRow(n) << QString(n);
    }
    void save_of_record_deleted_meanwhile_keeps_dialog() {
        QFETCH(QString, name);
        TestEnv env;
        const Register reg = register_named(name);
        const int id = int(get_db().insert(reg.insert));
        std::unique_ptr<QDialog> dlg = reg.dialog(id);
        get_db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(reg.tabel), {id});
        const int before = count(reg.tabel);
        // each dialog's own save, as its "Opslaan" runs it
        if (auto* d = qobject_cast<KlantDialog*>(dlg.get())) d->_save();
        if (auto* d = qobject_cast<ProductDialog*>(dlg.get())) d->_save();
        if (auto* d = qobject_cast<LeverancierDialog*>(dlg.get())) d->_save();
        if (auto* d = qobject_cast<KostenDialog*>(dlg.get())) d->_save();
        if (auto* d = qobject_cast<RekeningDialog*>(dlg.get())) d->_save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QVERIFY2(env.prompts().last().text.contains("niet gevonden"), qPrintable(env.prompts().last().text));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(count(reg.tabel), before);
    }

    void customer_deleted_while_invoice_open_is_refused() {
        TestEnv env;
        Db db = get_db();
        const int klant = int(db.insert("INSERT INTO klanten (naam, btwnr) VALUES ('Aaa weg', 'NL1')"));
        FactuurDialog dlg(nullptr, "verkoop");
        const int at = dlg.klant_combo->findText("Aaa weg");
        QVERIFY(at >= 0);
        dlg.klant_combo->setCurrentIndex(at);
        dlg._add_regel("Werk", 2, 50);
        db.exec("DELETE FROM klanten WHERE id = ?", {klant});
        const int before = db.scalar("SELECT COUNT(*) FROM facturen").toInt();
        env.prompts().answer(true); // legal warnings
        dlg._save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QVERIFY2(env.prompts().last().text.contains("bestaat niet meer"),
                 qPrintable(env.prompts().last().text));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.tabel->rowCount(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM facturen").toInt(), before);
    }
};

QTEST_MAIN(TestHostileUse)
#include "test_hostile_use.moc"

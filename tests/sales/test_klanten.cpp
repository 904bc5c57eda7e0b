#include "app/main_window.h"
#include "books/ui/rekeningen_page.h"
#include "core/db.h"
#include "core/ui/page.h"
#include "core/ui/register_table.h"
#include "purchases/ui/leveranciers_page.h"
#include "sales/klanten_store.h"
#include "sales/ui/klant_dialog.h"
#include "sales/ui/klanten_page.h"
#include "sales/ui/producten_page.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_env.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
void clear_klanten() {
    Db db = get_db();
    db.exec("DELETE FROM klanten");
}

int add_klant(const QString& naam) {
    Db db = get_db();
    return int(db.insert("INSERT INTO klanten (naam) VALUES (?)", {naam}));
}

QStringList row_texts(RegisterTable* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount() - 1; ++c)
        out << t->item(row, c)->text();
    return out;
}
} // namespace

class TestKlanten : public QObject {
    Q_OBJECT
private slots:
    void saves_as_typed_and_loads_back() {
        TestEnv env;
        KlantDialog dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Nieuwe klant"));
        const QList<QLineEdit*> fields{dlg.inp_naam,  dlg.inp_email, dlg.inp_telefoon, dlg.inp_kvk,
                                       dlg.inp_btwnr, dlg.inp_adres, dlg.inp_postcode, dlg.inp_stad};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(QString(" veld %1 ").arg(i));
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.saved_id());

        KlantDialog again(nullptr, *dlg.saved_id());
        QCOMPARE(again.windowTitle(), QString("Klant bewerken"));
        const QList<QLineEdit*> loaded{again.inp_naam,  again.inp_email, again.inp_telefoon, again.inp_kvk,
                                       again.inp_btwnr, again.inp_adres, again.inp_postcode, again.inp_stad};
        for (int i = 0; i < loaded.size(); ++i)
            QCOMPARE(loaded[i]->text(), QString(" veld %1 ").arg(i));
        again.inp_stad->setText("Delft");
        again._save();
        QCOMPARE(again.saved_id(), dlg.saved_id());
        QCOMPARE(load_klant(*dlg.saved_id())->stad, QString("Delft"));
    }

    void empty_customer_is_saved_and_dashed() {
        TestEnv env;
        clear_klanten();
        KlantDialog dlg(nullptr);
        dlg._save();
        QVERIFY(dlg.saved_id());
        Db db = get_db();
        const auto r = db.row("SELECT * FROM klanten WHERE id = ?", {*dlg.saved_id()});
        for (const char* col : {"naam", "email", "telefoon", "kvk", "btwnr", "adres", "postcode", "stad"}) {
            QVERIFY2(!r->value(col).isNull(), col);
            QCOMPARE(r->value(col).toString(), QString());
        }
        KlantenPage page;
        page.refresh();
        QCOMPARE(row_texts(page.table, 0), QStringList(6, "–"));
    }

    void lists_by_name_capitals_first() {
        TestEnv env;
        clear_klanten();
        add_klant("appel");
        add_klant("Bakker");
        add_klant("Appel");
        KlantenPage page;
        page.refresh();
        QStringList names;
        for (int r = 0; r < page.table->rowCount(); ++r)
            names << page.table->item(r, 0)->text();
        QCOMPARE(names, QStringList({"Appel", "Bakker", "appel"}));
    }

    void lists_columns_of_the_demo_customer() {
        TestEnv env;
        KlantenPage page;
        page.refresh();
        QCOMPARE(page.table->rowCount(), 3);
        // demo customers carry no address; "Bakkerij ..." sorts first
        QCOMPARE(row_texts(page.table, 0),
                 QStringList({"Bakkerij De Korenbloem", "Utrecht", "info@korenbloem.example.com",
                              "030-7654321", "87654321", "NL987654321B01"}));
    }

    void edit_opens_from_button_and_double_click() {
        TestEnv env;
        KlantenPage page;
        page.refresh();
        QStringList titles;
        on_dialog<KlantDialog>(env.prompts(), [&](KlantDialog& d) {
            titles << d.windowTitle() + ":" + d.inp_naam->text();
            d.inp_naam->setText("aaa laatst");
            d._save();
        });
        QVERIFY(click_row_button(page.table, 0, "bewerk"));
        QCOMPARE(page.table->item(2, 0)->text(), QString("aaa laatst"));
        on_dialog<KlantDialog>(env.prompts(), [&](KlantDialog& d) {
            titles << d.windowTitle() + ":" + d.inp_naam->text();
            d.reject();
        });
        emit page.table->cellDoubleClicked(0, 3);
        QCOMPARE(titles, QStringList({"Klant bewerken:Bakkerij De Korenbloem",
                                      "Klant bewerken:Studio Rivierzicht Architecten"}));
    }

    // Long e-mail addresses, VAT numbers, cities and amounts are listed whole, not cut off; the
    // widths a page sets are the least a column gets.
    void long_texts_fit_their_columns_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("klanten") << "klanten";
        QTest::newRow("producten") << "producten";
        QTest::newRow("leveranciers") << "leveranciers";
        QTest::newRow("rekeningen") << "rekeningen";
    }
    void long_texts_fit_their_columns() {
        QFETCH(QString, key);
        TestEnv env;
        {
            Db db = get_db();
            db.exec("INSERT INTO klanten (naam, email, telefoon, kvk, btwnr, stad) VALUES ('A', "
                    "'facturen@voorbeeldbedrijf.nl', '+31 (0)20 123 45 67', '12345678 0000', "
                    "'NL123456789B01', 'Alphen aan den Rijn')");
            db.exec("INSERT INTO producten (naam, categorie, prijs, btw_tarief, eenheid) VALUES ('A', "
                    "'Diensten en advies', 123456.78, '21%', 'per kwartaal')");
            db.exec("INSERT INTO leveranciers (naam, email, btwnr, stad, betalingstermijn) VALUES ('A', "
                    "'facturen@voorbeeldbedrijf.nl', 'NL123456789B01', 'Alphen aan den Rijn', '30 dagen')");
            db.exec("INSERT INTO grootboek_rekeningen (code, naam, type) VALUES ('4100.200.300', 'A', "
                    "'kosten')");
        }
        std::unique_ptr<Page> page;
        if (key == "klanten") page = std::make_unique<KlantenPage>();
        if (key == "producten") page = std::make_unique<ProductenPage>();
        if (key == "leveranciers") page = std::make_unique<LeveranciersPage>();
        if (key == "rekeningen") page = std::make_unique<RekeningenPage>();
        auto* table = page->findChild<RegisterTable*>();
        QVERIFY(table);
        page->refresh();
        const int buttons = table->columnCount() - 1;
        for (int c = 0; c < buttons; ++c) {
            if (table->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) continue;
            for (int r = 0; r < table->rowCount(); ++r) {
                const int needed = table->sizeHintForIndex(table->model()->index(r, c)).width();
                QVERIFY2(table->columnWidth(c) >= needed, qPrintable(table->item(r, c)->text()));
            }
        }
        QCOMPARE(table->columnWidth(buttons), 140);
        if (key == "rekeningen") QCOMPARE(table->columnWidth(3), 70); // "Ja" needs less
    }

    // The four registers sit in the main window and reload on every visit.
    void registers_in_the_main_window() {
        TestEnv env;
        MainWindow w;
        QVERIFY(qobject_cast<KlantenPage*>(w.pages.value("klanten")));
        QVERIFY(qobject_cast<ProductenPage*>(w.pages.value("producten")));
        QVERIFY(qobject_cast<LeveranciersPage*>(w.pages.value("leveranciers")));
        QVERIFY(qobject_cast<RekeningenPage*>(w.pages.value("rekeningen")));
        auto* page = qobject_cast<KlantenPage*>(w.pages.value("klanten"));
        w._nav("klanten");
        QCOMPARE(page->table->rowCount(), 3);
        add_klant("Nieuw");
        w._nav("dashboard");
        w._nav("klanten");
        QCOMPARE(page->table->rowCount(), 4);
    }
};

QTEST_MAIN(TestKlanten)
#include "test_klanten.moc"

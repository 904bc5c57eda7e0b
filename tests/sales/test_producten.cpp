#include "core/db.h"
#include "core/ui/amount_field.h"
#include "core/ui/register_table.h"
#include "sales/producten_store.h"
#include "sales/ui/product_dialog.h"
#include "sales/ui/producten_page.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
int add_product(const QString& naam, double prijs, const QString& code) {
    Db db = get_db();
    return int(db.insert(
        "INSERT INTO producten (naam, categorie, prijs, btw_tarief, eenheid) VALUES (?, '', ?, ?, 'stuk')",
        {naam, prijs, code}));
}
} // namespace

class TestProducten : public QObject {
    Q_OBJECT
private slots:
    void lists_prices_incl_vat_data() {
        QTest::addColumn<double>("prijs");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("excl");
        QTest::addColumn<QString>("incl");
        QTest::newRow("9%") << 100.0 << "9%"
                            << "€ 100,00"
                            << "€ 109,00";
        QTest::newRow("0%") << 100.0 << "0%"
                            << "€ 100,00"
                            << "€ 100,00";
        QTest::newRow("unknown code counts as 21%") << 10.0 << "hoog"
                                                    << "€ 10,00"
                                                    << "€ 12,10";
    }
    void lists_prices_incl_vat() {
        QFETCH(double, prijs);
        QFETCH(QString, code);
        TestEnv env;
        add_product("AAA", prijs, code); // demo products all sort after it
        ProductenPage page;
        page.refresh();
        QCOMPARE(page.table->rowCount(), 6);
        QCOMPARE(page.table->item(0, 0)->text(), QString("AAA"));
        QCOMPARE(page.table->item(0, 3)->text(), code);
        QTEST(page.table->item(0, 2)->text(), "excl");
        QTEST(page.table->item(0, 4)->text(), "incl");
        QVERIFY(page.table->item(0, 4)->textAlignment() & Qt::AlignRight);
        QCOMPARE(page.table->item(0, 1)->text(), QString()); // empty category stays empty
    }

    void saves_and_loads_every_field() {
        TestEnv env;
        ProductDialog dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Nieuw product"));
        QCOMPARE(dlg.cmb_btw->currentText(), QString("21%"));
        QCOMPARE(dlg.inp_prijs->value(), 0.0);
        QCOMPARE(dlg.inp_prijs->maximum(), 999999.0);
        dlg.inp_naam->setText("Licentie");
        dlg.inp_categorie->setText("Software");
        dlg.inp_eenheid->setText("jaar");
        dlg.inp_prijs->setValue(49.95);
        dlg.cmb_btw->setCurrentText("9%");
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto p = load_product(*dlg.saved_id());
        QCOMPARE(p->naam, QString("Licentie"));
        QCOMPARE(p->categorie, QString("Software"));
        QCOMPARE(p->eenheid, QString("jaar"));
        QCOMPARE(p->prijs, 49.95);
        QCOMPARE(p->btw_tarief, QString("9%"));

        ProductDialog again(nullptr, *dlg.saved_id());
        QCOMPARE(again.windowTitle(), QString("Product bewerken"));
        QCOMPARE(again.inp_naam->text(), QString("Licentie"));
        QCOMPARE(again.inp_prijs->value(), 49.95);
        QCOMPARE(again.cmb_btw->currentText(), QString("9%"));
    }

    void typed_price_saved_as_typed() {
        TestEnv env;
        // The program's own default notation, set at start.
        const auto restore = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
        ProductDialog dlg(nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.inp_naam->setText("Uurtarief");
        dlg.inp_prijs->setFocus(Qt::TabFocusReason);
        dlg.inp_prijs->selectAll();
        QTest::keyClicks(dlg.inp_prijs, "1250.5"); // not € 12.505,00
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(load_product(*dlg.saved_id())->prijs, 1250.5);
    }

    void unknown_code_loads_as_21_and_stock_is_kept() {
        TestEnv env;
        const int id = add_product("Oud", 5.0, "6%");
        {
            Db db = get_db();
            db.exec("UPDATE producten SET voorraad_aantal = 7 WHERE id = ?", {id});
        }
        ProductDialog dlg(nullptr, id);
        QCOMPARE(dlg.cmb_btw->currentText(), QString("21%"));
        dlg.inp_naam->clear();
        dlg._save();
        Db db = get_db();
        const auto r = db.row("SELECT * FROM producten WHERE id = ?", {id});
        QCOMPARE(r->value("naam").toString(), QString());
        QVERIFY(!r->value("naam").isNull());
        QCOMPARE(r->value("btw_tarief").toString(), QString("21%"));
        QCOMPARE(r->value("voorraad_aantal").toDouble(), 7.0);
    }

    void bewerk_opens_double_click_does_not() {
        TestEnv env;
        ProductenPage page;
        page.refresh();
        QString title;
        on_dialog<ProductDialog>(env.prompts(), [&](ProductDialog& d) {
            title = d.windowTitle() + ":" + d.inp_naam->text();
            d.reject();
        });
        QVERIFY(click_row_button(page.table, 0, "bewerk"));
        QCOMPARE(title, QString("Product bewerken:Consultancy (uur)"));
        const qsizetype asked = env.prompts().asked().size();
        emit page.table->cellDoubleClicked(0, 0);
        QCOMPARE(env.prompts().asked().size(), asked); // no dialog opened, not even unseen
    }
};

QTEST_MAIN(TestProducten)
#include "test_producten.moc"

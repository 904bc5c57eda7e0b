#include "core/btw_regeling.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "purchases/leveranciers_store.h"
#include "sales/klanten_store.h"
#include "sales/producten_store.h"
#include "sales/ui/klant_dialog.h"
#include "sales/ui/product_dialog.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/ui/land_combo.h"

class TestBtwRegeling : public QObject {
    Q_OBJECT
private slots:
    void country_from_vat_number_data() {
        QTest::addColumn<QString>("btwnr");
        QTest::addColumn<QString>("land");
        QTest::newRow("Dutch") << "NL123456789B01"
                               << "NL";
        QTest::newRow("Belgian, lower case and blanks") << " be 0123.456.789"
                                                        << "BE";
        QTest::newRow("Greece writes EL") << "EL123456789"
                                          << "GR";
        QTest::newRow("outside the EU") << "CHE-123.456.789"
                                        << "CH";
        QTest::newRow("none") << ""
                              << "NL";
        QTest::newRow("digits only") << "123456789"
                                     << "NL";
    }
    void country_from_vat_number() {
        QFETCH(QString, btwnr);
        QFETCH(QString, land);
        QCOMPARE(btw::land_uit_btwnummer(btwnr), land);
    }

    void proposal_data() {
        QTest::addColumn<QString>("land");
        QTest::addColumn<bool>("zakelijk");
        QTest::addColumn<QString>("btwnr");
        QTest::addColumn<bool>("kor");
        QTest::addColumn<bool>("goederen");
        QTest::addColumn<QString>("regeling");
        QTest::newRow("Dutch business") << "NL" << true << "NL1B01" << false << false << btw::BINNENLAND;
        QTest::newRow("KOR before anything") << "DE" << true << "DE1" << true << true << btw::KOR;
        QTest::newRow("EU business with number") << "BE" << true << "BE1" << false << false << btw::EU;
        QTest::newRow("EU business without number")
            << "BE" << true << "" << false << false << btw::BINNENLAND;
        QTest::newRow("EU consumer") << "DE" << false << "" << false << true << btw::BINNENLAND;
        QTest::newRow("goods outside the EU") << "US" << false << "" << false << true << btw::EXPORT;
        QTest::newRow("service to business outside the EU")
            << "CH" << true << "" << false << false << btw::BUITEN_EU_DIENST;
        QTest::newRow("service to consumer outside the EU")
            << "US" << false << "" << false << false << btw::BINNENLAND;
    }
    void proposal() {
        QFETCH(QString, land);
        QFETCH(bool, zakelijk);
        QFETCH(QString, btwnr);
        QFETCH(bool, kor);
        QFETCH(bool, goederen);
        QFETCH(QString, regeling);
        QCOMPARE(btw::stel_regeling_voor(land, zakelijk, btwnr, kor, goederen), regeling);
    }

    void small_business_scheme_dates() {
        TestEnv env(false);
        Settings s;
        QVERIFY(!btw::kor_actief(s, QDate(2025, 1, 1)));
        s.set("kor_vanaf", "2025-01-01");
        QVERIFY(!btw::kor_actief(s, QDate(2024, 12, 31)));
        QVERIFY(btw::kor_actief(s, QDate(2025, 1, 1)));
        QVERIFY(btw::kor_actief(s, QDate(2030, 6, 1))); // no end: still on
        s.set("kor_tot", "2025-12-31");
        QVERIFY(btw::kor_actief(s, QDate(2025, 12, 31)));
        QVERIFY(!btw::kor_actief(s, QDate(2026, 1, 1)));
        s.set("kor_vanaf", "1-1-2025"); // not a date: no scheme
        QVERIFY(!btw::kor_actief(s, QDate(2025, 6, 1)));
    }

    // Customers and suppliers of a database from before countries and kinds: the country comes from the
    // VAT number, a customer with a VAT or KvK number is a business, and nothing else changes.
    void old_rows_migrate() {
        TestEnv env;
        {
            Db db = get_db();
            db.exec("DELETE FROM klanten");
            db.exec("ALTER TABLE klanten DROP COLUMN land");
            db.exec("ALTER TABLE klanten DROP COLUMN zakelijk");
            db.exec("ALTER TABLE leveranciers DROP COLUMN land");
            db.exec("INSERT INTO klanten (naam, btwnr, kvk) VALUES ('Belg', 'BE0123456789', NULL), "
                    "('Griek', 'EL999999999', ''), ('Consument', NULL, NULL), ('Alleen KvK', '', '1234')");
            db.exec("INSERT INTO leveranciers (naam, btwnr) VALUES ('Duits', 'DE123'), ('Geen', NULL)");
        }
        init_db();
        init_db(); // twice changes nothing more
        Db db = get_db();
        QStringList got;
        for (const QSqlRecord& r : db.rows("SELECT naam, land, zakelijk FROM klanten ORDER BY id"))
            got << r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
        QCOMPARE(got, QStringList({"Belg|BE|1", "Griek|GR|1", "Consument|NL|0", "Alleen KvK|NL|1"}));
        got.clear();
        for (const QSqlRecord& r : db.rows("SELECT naam, land FROM leveranciers ORDER BY id"))
            got << r.value(0).toString() + "|" + r.value(1).toString();
        QCOMPARE(got, QStringList({"Duits|DE", "Geen|NL"}));
    }

    void customer_country_and_kind_saved() {
        TestEnv env;
        KlantDialog dlg(nullptr);
        dlg.inp_naam->setText("Privé Müller");
        QTest::keyClicks(dlg.inp_btwnr, "DE811111111");
        dlg.inp_btwnr->editingFinished(); // leaving the field names the country
        QCOMPARE(dlg.cmb_land->code(), QString("DE"));
        dlg.chk_zakelijk->setChecked(false);
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const Klant k = *load_klant(*dlg.saved_id());
        QCOMPARE(k.land, QString("DE"));
        QVERIFY(!k.zakelijk);

        KlantDialog again(nullptr, *dlg.saved_id());
        QCOMPARE(again.cmb_land->code(), QString("DE"));
        QVERIFY(!again.chk_zakelijk->isChecked());
        again.cmb_land->setEditText("zz9"); // no country: refused, the dialog stays
        again._save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QVERIFY(again.result() != int(QDialog::Accepted));
        again.cmb_land->setEditText("us");
        again._save();
        QCOMPARE(load_klant(*dlg.saved_id())->land, QString("US"));
    }

    void product_kind_saved() {
        TestEnv env;
        ProductDialog dlg(nullptr);
        dlg.inp_naam->setText("Stoel");
        dlg.cmb_soort->setCurrentIndex(dlg.cmb_soort->findData(btw::GOED));
        dlg._save();
        QCOMPARE(load_product(*dlg.saved_id())->soort, btw::GOED);
        QCOMPARE(load_producten().first().soort, btw::DIENST); // the demo products are services
    }
};

QTEST_MAIN(TestBtwRegeling)
#include "test_btw_regeling.moc"

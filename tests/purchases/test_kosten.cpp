// Expenses: the dialog's defaults, loading and saving rules, and the page's filter, total and rows.
#include "app/main_window.h"
#include "core/db.h"
#include "core/rekeningen_store.h"
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/register_table.h"
#include "purchases/kosten_store.h"
#include "purchases/ui/kosten_dialog.h"
#include "purchases/ui/kosten_page.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

namespace {
int add_kosten(const QVariant& datum, const QVariant& cat, double bedrag, const QVariant& tarief = "21%",
               const QVariant& betaalwijze = "pin", int aftrekbaar = 1, const QVariant& omschrijving = "x") {
    return insert_expense({.datum = datum,
                           .categorie = cat,
                           .omschrijving = omschrijving,
                           .leverancier = "Shell",
                           .bedrag = bedrag,
                           .btw_tarief = tarief.isValid() ? tarief : null_text(),
                           .betaalwijze = betaalwijze.isValid() ? betaalwijze : null_text(),
                           .aftrekbaar = aftrekbaar});
}

QSqlRecord kosten_row(int id) {
    Db db = get_db();
    return *db.row("SELECT * FROM kosten WHERE id = ?", {id});
}

int count_kosten() {
    Db db = get_db();
    return db.scalar("SELECT COUNT(*) FROM kosten").toInt();
}

int rekening_id(const QString& code) {
    for (const QSqlRecord& r : get_rekeningen("kosten"))
        if (r.value("code").toString() == code) return r.value("id").toInt();
    return 0;
}
} // namespace

class TestKosten : public QObject {
    Q_OBJECT
private slots:
    void categories_and_payment_methods();
    void new_dialog_defaults();
    void save_refuses_zero_amount_data();
    void save_refuses_zero_amount();
    void save_and_reload_roundtrip();
    void typed_date_and_amount_saved_as_typed();
    void load_replaces_unknown_values_with_defaults();
    void account_tag_saved_and_reselected();
    void page_lists_formats_and_totals();
    void page_filter_limits_rows_and_total();
    void page_new_and_edit();
    void shown_through_main_window();
};

void TestKosten::categories_and_payment_methods() {
    QCOMPARE(KOSTEN_CATS().size(), 12);
    QCOMPARE(KOSTEN_CATS().first(), QString("Brandstof"));
    QCOMPARE(KOSTEN_CATS().at(1), QString("Telefoon/Internet"));
    QCOMPARE(KOSTEN_CATS().last(), QString("Overig"));
    QCOMPARE(BETAALWIJZEN().size(), 5);
    for (const auto& [shown, stored] : BETAALWIJZEN()) {
        QCOMPARE(stored, shown.toLower());
        QCOMPARE(betaalwijze_label(stored), shown);
    }
}

void TestKosten::new_dialog_defaults() {
    TestEnv env;
    KostenDialog dlg;
    QCOMPARE(dlg.windowTitle(), QString("Nieuwe kosten"));
    QCOMPARE(dlg.datum->date(), QDate(2024, 6, 15));
    QCOMPARE(dlg.datum->displayFormat(), QString("dd-MM-yyyy"));
    QCOMPARE(dlg.categorie->count(), 12);
    QCOMPARE(dlg.categorie->currentText(), QString("Brandstof"));
    QCOMPARE(dlg.rekening->currentText(), QString("— Geen rekening —"));
    QCOMPARE(dlg.bedrag->value(), 0.0);
    QCOMPARE(dlg.bedrag->prefix(), QString("€ "));
    QCOMPARE(dlg.bedrag->maximum(), 999999.0);
    QCOMPARE(dlg.btw->currentText(), QString("21%"));
    QCOMPARE(dlg.betaalwijze->currentText(), QString("Pin"));
    QVERIFY(dlg.aftrekbaar->isChecked());
    // The account list offers only expense accounts.
    for (int i = 1; i < dlg.rekening->count(); ++i)
        QVERIFY(dlg.rekening->itemText(i).startsWith("4"));
}

void TestKosten::save_refuses_zero_amount_data() {
    QTest::addColumn<double>("bedrag");
    QTest::addColumn<bool>("saved");
    QTest::newRow("0,00") << 0.0 << false;
    QTest::newRow("0,01") << 0.01 << true;
}

void TestKosten::save_refuses_zero_amount() {
    QFETCH(double, bedrag);
    QFETCH(bool, saved);
    TestEnv env;
    const int before = count_kosten();
    KostenDialog dlg;
    dlg.omschrijving->setText("Tanken");
    dlg.bedrag->setValue(bedrag);
    dlg._save();
    QCOMPARE(count_kosten(), before + (saved ? 1 : 0));
    QCOMPARE(dlg.result() == QDialog::Accepted, saved);
    if (!saved) {
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Warning);
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Voer een bedrag in."));
        QCOMPARE(dlg.omschrijving->text(), QString("Tanken")); // input kept
    }
}

void TestKosten::save_and_reload_roundtrip() {
    TestEnv env;
    KostenDialog dlg;
    dlg.datum->setDate(QDate(2024, 3, 7));
    dlg.categorie->setCurrentText("Telefoon/Internet");
    dlg.omschrijving->setText("  Abonnement maart  ");
    dlg.leverancier->setText(" KPN ");
    dlg.bedrag->setValue(60.5);
    dlg.btw->setCurrentText("9%");
    dlg.betaalwijze->setCurrentText("Automatisch incasso");
    dlg.aftrekbaar->setChecked(false);
    dlg._save();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    Db db = get_db();
    const int id = db.scalar("SELECT MAX(id) FROM kosten").toInt();
    const QSqlRecord r = kosten_row(id);
    QCOMPARE(r.value("datum").toString(), QString("2024-03-07"));
    QCOMPARE(r.value("categorie").toString(), QString("Telefoon/Internet"));
    QCOMPARE(r.value("omschrijving").toString(), QString("Abonnement maart"));
    QCOMPARE(r.value("leverancier").toString(), QString("KPN"));
    QCOMPARE(r.value("bedrag").toDouble(), 60.5);
    QCOMPARE(r.value("btw_tarief").toString(), QString("9%"));
    QCOMPARE(r.value("betaalwijze").toString(), QString("automatisch incasso"));
    QCOMPARE(r.value("aftrekbaar").toInt(), 0);
    QVERIFY(r.value("grootboek_id").isNull());

    KostenDialog again(nullptr, id);
    QCOMPARE(again.windowTitle(), QString("Kosten bewerken"));
    QCOMPARE(again.datum->date(), QDate(2024, 3, 7));
    QCOMPARE(again.categorie->currentText(), QString("Telefoon/Internet"));
    QCOMPARE(again.omschrijving->text(), QString("Abonnement maart"));
    QCOMPARE(again.bedrag->value(), 60.5);
    QCOMPARE(again.btw->currentText(), QString("9%"));
    QCOMPARE(again.betaalwijze->currentText(), QString("Automatisch incasso"));
    QVERIFY(!again.aftrekbaar->isChecked());

    // Editing updates the same row instead of adding one.
    const int before = count_kosten();
    again.bedrag->setValue(70);
    again._save();
    QCOMPARE(count_kosten(), before);
    QCOMPARE(kosten_row(id).value("bedrag").toDouble(), 70.0);
}

void TestKosten::typed_date_and_amount_saved_as_typed() {
    TestEnv env;
    // The program's own default notation, set at start.
    const auto restore = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    KostenDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Typed the way a Dutch user does: hyphens in the date, the keypad's point in the amount.
    dlg.datum->setFocus(Qt::TabFocusReason);
    dlg.datum->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(dlg.datum, "15-02-2026");
    dlg.bedrag->setFocus(Qt::TabFocusReason);
    dlg.bedrag->selectAll();
    QTest::keyClicks(dlg.bedrag, "25.50");
    dlg.btn_opslaan->click();
    QVERIFY(env.prompts().asked().isEmpty());
    Db db = get_db();
    const auto row = db.row("SELECT datum, bedrag FROM kosten ORDER BY id DESC LIMIT 1");
    QVERIFY(row);
    QCOMPARE(row->value("datum").toString(), QString("2026-02-15"));
    QCOMPARE(row->value("bedrag").toDouble(), 25.5);
}

void TestKosten::load_replaces_unknown_values_with_defaults() {
    TestEnv env;
    const int id = add_kosten("7 maart", "Snoep", 12.0, "6%", "PIN-BETALING", 0, null_text());
    {
        Db db = get_db();
        db.exec("UPDATE kosten SET leverancier = NULL WHERE id = ?", {id});
    }
    KostenDialog dlg(nullptr, id);
    QCOMPARE(dlg.datum->date(), QDate(2024, 6, 15));
    QCOMPARE(dlg.categorie->currentText(), QString("Brandstof"));
    QCOMPARE(dlg.omschrijving->text(), QString());
    QCOMPARE(dlg.leverancier->text(), QString());
    QCOMPARE(dlg.btw->currentText(), QString("21%"));
    QCOMPARE(dlg.betaalwijze->currentText(), QString("Pin"));
    QVERIFY(!dlg.aftrekbaar->isChecked());

    // Upper case stored payment method is still recognised.
    const int id2 = add_kosten("2024-01-02", "Huur", 5.0, "0%", "Contant");
    KostenDialog dlg2(nullptr, id2);
    QCOMPARE(dlg2.betaalwijze->currentText(), QString("Contant"));
    QCOMPARE(dlg2.btw->currentText(), QString("0%"));

    // Saving writes the defaults back.
    dlg._save();
    const QSqlRecord r = kosten_row(id);
    QCOMPARE(r.value("datum").toString(), QString("2024-06-15"));
    QCOMPARE(r.value("categorie").toString(), QString("Brandstof"));
    QCOMPARE(r.value("btw_tarief").toString(), QString("21%"));
    QCOMPARE(r.value("betaalwijze").toString(), QString("pin"));

    // A missing record leaves the defaults.
    KostenDialog missing(nullptr, 99999);
    QCOMPARE(missing.bedrag->value(), 0.0);
    QCOMPARE(missing.categorie->currentText(), QString("Brandstof"));
}

void TestKosten::account_tag_saved_and_reselected() {
    TestEnv env;
    const int brandstof = rekening_id("4130");
    QVERIFY(brandstof > 0);
    KostenDialog dlg;
    dlg.bedrag->setValue(50);
    dlg.rekening->setCurrentIndex(dlg.rekening->findData(brandstof));
    dlg._save();
    Db db = get_db();
    const int id = db.scalar("SELECT MAX(id) FROM kosten").toInt();
    QCOMPARE(kosten_row(id).value("grootboek_id").toInt(), brandstof);

    KostenDialog again(nullptr, id);
    QCOMPARE(again.rekening->currentData().toInt(), brandstof);
    QVERIFY(again.rekening->currentText().startsWith("4130"));

    // Once the account is inactive it is not offered, and the choice stays at "none".
    db.exec("UPDATE grootboek_rekeningen SET actief = 0 WHERE id = ?", {brandstof});
    KostenDialog inactive(nullptr, id);
    QCOMPARE(inactive.rekening->currentIndex(), 0);
}

void TestKosten::page_lists_formats_and_totals() {
    TestEnv env;
    {
        Db db = get_db();
        db.exec("DELETE FROM kosten");
    }
    KostenPage page;
    page.refresh();
    QCOMPARE(page.table->rowCount(), 0);
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 0,00"));

    const int a = add_kosten("2024-03-07", "Brandstof", 1234.5, "21%", "automatisch incasso", 1);
    const int b = add_kosten("2024-05-01", "Huur", 0.1, null_text(), null_text(), 0);
    const int c = add_kosten("gisteren", "Overig", 0.2);
    {
        Db db = get_db();
        db.exec("UPDATE kosten SET omschrijving = NULL, categorie = 'Overig' WHERE id = ?", {b});
    }
    page.refresh();
    QCOMPARE(page.table->columnCount(), 9);
    QCOMPARE(page.table->rowCount(), 3);
    // Newest date text first; a non-ISO text sorts as text.
    QCOMPARE(page.table->row_id(0).toInt(), c);
    QCOMPARE(page.table->item(0, 0)->text(), QString("gisteren"));
    QCOMPARE(page.table->row_id(1).toInt(), b);
    QCOMPARE(page.table->item(1, 0)->text(), QString("01-05-2024"));
    QCOMPARE(page.table->item(1, 2)->text(), QString());
    QCOMPARE(page.table->item(1, 5)->text(), QString("21%"));
    QCOMPARE(page.table->item(1, 6)->text(), QString());
    QCOMPARE(page.table->item(1, 7)->text(), QString("–"));
    QCOMPARE(page.table->row_id(2).toInt(), a);
    QCOMPARE(page.table->item(2, 0)->text(), QString("07-03-2024"));
    QCOMPARE(page.table->item(2, 4)->text(), QString("€ 1.234,50"));
    QVERIFY(page.table->item(2, 4)->textAlignment() & Qt::AlignRight);
    QCOMPARE(page.table->item(2, 6)->text(), QString("Automatisch incasso"));
    QCOMPARE(page.table->item(2, 7)->text(), QString("✓"));
    // 0.1 + 0.2 summed unrounded in list order, plus 1234.5, gross.
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 1.234,80"));
    QCOMPARE(page.table->delegate()->buttons_of_row(0), QStringList({"bewerk", "wis"}));
}

void TestKosten::page_filter_limits_rows_and_total() {
    TestEnv env;
    {
        Db db = get_db();
        db.exec("DELETE FROM kosten");
    }
    add_kosten("2024-01-05", "Telefoon/Internet", 30);
    add_kosten("2024-02-05", "Telefoon/Internet", 45);
    add_kosten("2024-02-06", "Brandstof", 80);
    KostenPage page;
    QCOMPARE(page.filter->currentText(), QString("Alle categorieën"));
    QCOMPARE(page.filter->count(), 13);
    page.refresh();
    QCOMPARE(page.table->rowCount(), 3);

    page.filter->setCurrentText("Telefoon/Internet"); // the filter refreshes by itself
    QCOMPARE(page.table->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        QCOMPARE(page.table->item(r, 1)->text(), QString("Telefoon/Internet"));
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 75,00"));

    page.filter->setCurrentText("Huur");
    QCOMPARE(page.table->rowCount(), 0);
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 0,00"));

    page.filter->setCurrentText("Alle categorieën");
    QCOMPARE(page.table->rowCount(), 3);
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 155,00"));
}

void TestKosten::page_new_and_edit() {
    TestEnv env;
    {
        Db db = get_db();
        db.exec("DELETE FROM kosten");
    }
    KostenPage page;
    page.show();
    page.refresh();

    on_dialog<KostenDialog>(env.prompts(), [](KostenDialog& d) {
        d.omschrijving->setText("Lunch klant");
        d.categorie->setCurrentText("Representatie");
        d.bedrag->setValue(42.35);
        d.btn_opslaan->click();
    });
    page.btn_nieuw->click();
    QCOMPARE(page.table->rowCount(), 1);
    QCOMPARE(page.table->item(0, 2)->text(), QString("Lunch klant"));
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 42,35"));

    // "Bewerk" opens the record; a rejected dialog changes nothing.
    on_dialog<KostenDialog>(env.prompts(), [](KostenDialog& d) {
        QCOMPARE(d.omschrijving->text(), QString("Lunch klant"));
        d.bedrag->setValue(99);
        d.btn_annuleren->click();
    });
    QVERIFY(click_row_button(page.table, 0, "bewerk"));
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 42,35"));

    on_dialog<KostenDialog>(env.prompts(), [](KostenDialog& d) {
        d.bedrag->setValue(50);
        d.btn_opslaan->click();
    });
    page._on_double(0);
    QCOMPARE(page.lbl_totaal->text(), QString("Totaal: € 50,00"));
    QCOMPARE(env.prompts().titles(), (QStringList{"Nieuwe kosten", "Kosten bewerken", "Kosten bewerken"}));
}

void TestKosten::shown_through_main_window() {
    TestEnv env;
    add_kosten("2024-04-04", "Huur", 750);
    MainWindow w;
    w._nav("kosten");
    auto* page = qobject_cast<KostenPage*>(w.pages.value("kosten"));
    QVERIFY(page);
    QVERIFY(page->table->rowCount() >= 1);
    // A delete inside the window also refreshes the dashboard without trouble.
    env.prompts().answer(true);
    const int before = page->table->rowCount();
    page->_delete(page->table->row_id(0).toInt());
    QCOMPARE(page->table->rowCount(), before - 1);
}

QTEST_MAIN(TestKosten)
#include "test_kosten.moc"

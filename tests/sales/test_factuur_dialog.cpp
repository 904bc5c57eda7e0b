// The invoice editor against a real database file: lines and totals, the legal check, payment
// dates, loading odd stored invoices, failed saves and the attachment and PDF buttons.
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "purchases/ui/leverancier_dialog.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/regel_cells.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Own VAT and KvK numbers set, so the legal check only looks at the customer.
void bedrijf_compleet() {
    set_settings({{"bedrijf_btwnr", "NL000099998B57"}, {"bedrijf_kvk", "12345678"}});
}

QString omschrijving(RegelsTable* t, int row) {
    return regel_cell_text(t, row, 0);
}

int aantal_facturen() {
    return get_db().scalar("SELECT COUNT(*) FROM facturen").toInt();
}

int factuur_id(const QString& nummer) {
    return get_db().scalar("SELECT id FROM facturen WHERE nummer = ?", {nummer}).toInt();
}

int voeg_leverancier_toe(const QString& naam) {
    return int(get_db().insert("INSERT INTO leveranciers (naam) VALUES (?)", {naam}));
}

} // namespace

class TestFactuurDialog : public QObject {
    Q_OBJECT
private slots:
    void totals_of_lines_and_panel();
    void removing_lines_follows_the_button();
    void tab_on_vat_choice_adds_a_line();
    void loaded_lines_are_clamped();
    void new_sales_invoice_is_numbered_and_stored();
    void legal_check_lists_warnings_in_order();
    void payment_date_rules_data();
    void payment_date_rules();
    void loading_a_paid_invoice_keeps_its_missing_payment_date();
    void expired_status_loads_as_open();
    void deleted_customer_falls_back_to_first();
    void purchase_supplier_by_name_or_first();
    void purchase_without_suppliers_cannot_be_saved();
    void new_supplier_refills_the_list();
    void failed_save_keeps_everything_data();
    void failed_save_keeps_everything();
    void invoice_deleted_meanwhile_gets_no_lines();
    void locked_database_stores_nothing();
    void attachment_upload_open_and_store();
    void pdf_and_print_of_stored_invoice();
};

void TestFactuurDialog::totals_of_lines_and_panel() {
    TestEnv env;
    FactuurDialog dlg(nullptr, "verkoop");
    QCOMPARE(dlg.windowTitle(), QString("Nieuwe factuur"));
    QCOMPARE(dlg.tabel->rowCount(), 0);
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 0,00"));

    dlg._add_regel("Hosting", 3, 25.0, "21%");
    QCOMPARE(regel_cell_text(dlg.tabel, 0, 4), QString("€ 15,75"));
    QCOMPARE(regel_cell_text(dlg.tabel, 0, 5), QString("€ 90,75"));
    dlg._add_regel("SEO", 1, 650.0, "21%");
    QCOMPARE(dlg.lbl_subtotaal->text(), QString("Subtotaal excl. BTW:   € 725,00"));
    QCOMPARE(dlg.lbl_btw->text(), QString("BTW:                   € 152,25"));
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 877,25"));

    // Quantities and prices read the Dutch way.
    QCOMPARE(regel_cell_text(dlg.tabel, 0, 1), QString("3,00"));
    QCOMPARE(regel_cell_text(dlg.tabel, 0, 2), QString("€ 25,00"));

    // Typing into a line recomputes at once; an unknown code given to _add_regel leaves 21%.
    type_in_regel_cell(dlg.tabel, 1, 1, "2");
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 1.663,75"));
    type_in_regel_cell(dlg.tabel, 1, 3, "9");
    QCOMPARE(regel_cell_text(dlg.tabel, 1, 3), QString("9%"));
    QCOMPARE(regel_cell_text(dlg.tabel, 1, 4), QString("€ 117,00"));
    dlg._add_regel("x", 1, 10, "6%");
    QCOMPARE(regel_cell_text(dlg.tabel, 2, 3), QString("21%"));

    // A line's gross is its net and VAT as shown, added up: 142,50 + 29,92 (of 29,925), as the PDF
    // prints it and the totals count it; the unrounded 172,425 showed as 172,43.
    FactuurDialog kort(nullptr, "verkoop");
    kort._add_regel("Onderhoud", 1, 142.5, "21%");
    QCOMPARE(regel_cell_text(kort.tabel, 0, 4), QString("€ 29,92"));
    QCOMPARE(regel_cell_text(kort.tabel, 0, 5), QString("€ 172,42"));
    QCOMPARE(kort.lbl_btw->text(), QString("BTW:                   € 29,92"));
    QCOMPARE(kort.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 172,42"));
    // Per rate the net is summed, then rounded, and its VAT taken: 193,50 + 12,50 with 40,63 + 1,12.
    type_in_regel_cell(kort.tabel, 0, 2, "193,50");
    kort._add_regel("Drukwerk", 1, 12.5, "9%");
    QCOMPARE(kort.lbl_subtotaal->text(), QString("Subtotaal excl. BTW:   € 206,00"));
    QCOMPARE(kort.lbl_btw->text(), QString("BTW:                   € 41,75"));
    QCOMPARE(kort.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 247,75"));
}

void TestFactuurDialog::removing_lines_follows_the_button() {
    TestEnv env;
    FactuurDialog dlg(nullptr, "verkoop");
    dlg.btn_regel->click();
    dlg.btn_regel->click();
    QCOMPARE(dlg.tabel->rowCount(), 2);
    type_in_regel_cell(dlg.tabel, 0, 0, "eerste");
    type_in_regel_cell(dlg.tabel, 1, 0, "tweede");
    type_in_regel_cell(dlg.tabel, 1, 2, "100");
    click_regel_wis(dlg.tabel, 0);
    QCOMPARE(dlg.tabel->rowCount(), 1);
    QCOMPARE(omschrijving(dlg.tabel, 0), QString("tweede"));
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 121,00"));
    click_regel_wis(dlg.tabel, 0);
    QCOMPARE(dlg.tabel->rowCount(), 0);
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 0,00"));
}

void TestFactuurDialog::tab_on_vat_choice_adds_a_line() {
    TestEnv env;
    FactuurDialog dlg(nullptr, "verkoop");
    dlg._add_regel("a", 1, 5);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QPointer<QComboBox> keuze = qobject_cast<QComboBox*>(open_regel_cell(dlg.tabel, 0, 3));
    QVERIFY(keuze);
    QTRY_VERIFY(keuze->hasFocus());
    QTest::keyClick(keuze, Qt::Key_Tab);
    QCOMPARE(dlg.tabel->rowCount(), 2);
    QVERIFY(keuze && keuze->hasFocus()); // consumed: the focus stays
    QCOMPARE(regel_cell_text(dlg.tabel, 1, 3), QString("21%"));
    // Not only on the last line.
    QTest::keyClick(keuze, Qt::Key_Tab);
    QCOMPARE(dlg.tabel->rowCount(), 3);

    // Any other key reaches the choice itself.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(keuze, &down);
    QCOMPARE(dlg.tabel->rowCount(), 3);
    QCOMPARE(keuze->currentText(), QString("9%"));
    QCOMPARE(dlg.regels().at(0).btw_tarief, QString("9%"));
    QCOMPARE(dlg.lbl_totaal->text(), QString("TOTAAL incl. BTW:      € 5,45"));
}

void TestFactuurDialog::loaded_lines_are_clamped() {
    TestEnv env;
    const int id = factuur_id("F2024-002");
    get_db().exec("UPDATE factuur_regels SET aantal = 12000, prijs = -5 WHERE factuur_id = ? AND prijs = 25",
                  {id});
    get_db().exec("UPDATE factuur_regels SET prijs = 2000000 WHERE factuur_id = ? AND prijs = 650", {id});
    FactuurDialog dlg(nullptr, "verkoop", id);
    QCOMPARE(dlg.windowTitle(), QString("Factuur bewerken"));
    const QList<Regel> regels = dlg.regels();
    QCOMPARE(regels.size(), 2);
    QCOMPARE(regels[0].aantal, 9999.0);
    QCOMPARE(regels[0].prijs, 0.0);
    QCOMPARE(regels[1].prijs, 999999.0);
    QCOMPARE(regel_cell_text(dlg.tabel, 0, 1), QString("9.999,00"));
    QCOMPARE(regel_cell_text(dlg.tabel, 1, 2), QString("€ 999.999,00"));
}

void TestFactuurDialog::new_sales_invoice_is_numbered_and_stored() {
    TestEnv env;
    bedrijf_compleet();
    FactuurDialog dlg(nullptr, "verkoop");
    QVERIFY(dlg.btn_pdf->isHidden() && dlg.btn_print->isHidden());
    QCOMPARE(dlg.klant_combo->currentText(), QString("Bakkerij De Korenbloem")); // by name
    dlg.klant_combo->setCurrentText("Tech Solutions BV");
    dlg.datum_edit->setDate(QDate(2024, 6, 1));
    dlg.grootboek_combo->setCurrentIndex(2);
    const QVariant rekening = dlg.grootboek_combo->currentData();
    dlg._add_regel("Eerste", 2, 50, "9%");
    dlg._add_regel("", 0, 0, "0%"); // stored as it is
    dlg.notities->setPlainText("<b>geen html</b>");
    dlg._save();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(env.prompts().asked().isEmpty());

    Db db = get_db();
    const auto f = db.row("SELECT * FROM facturen WHERE nummer = 'F2024-004'");
    QVERIFY(f);
    QCOMPARE(f->value("type").toString(), QString("verkoop"));
    QCOMPARE(f->value("datum").toString(), QString("2024-06-01"));
    QCOMPARE(f->value("klant_id").toInt(), 1);
    QVERIFY(f->value("leverancier").isNull() && f->value("leverancier_id").isNull());
    QCOMPARE(f->value("grootboek_id"), QVariant(rekening.toLongLong()));
    QCOMPARE(f->value("status").toString(), QString("openstaand"));
    QVERIFY(f->value("betaaldatum").isNull());
    QCOMPARE(f->value("notities").toString(), QString("<b>geen html</b>"));
    const auto regels = db.rows("SELECT omschrijving, aantal, prijs, btw_tarief FROM factuur_regels "
                                "WHERE factuur_id = ? ORDER BY id",
                                {f->value("id")});
    QCOMPARE(regels.size(), 2);
    QCOMPARE(regels[0].value(0).toString(), QString("Eerste"));
    QCOMPARE(regels[0].value(3).toString(), QString("9%"));
    QCOMPARE(regels[1].value(1).toDouble(), 0.0);

    // Reopened: same lines, the account back, and the PDF buttons shown. Saving again rewrites the
    // lines instead of adding to them and keeps the number.
    FactuurDialog again(nullptr, "verkoop", f->value("id").toInt());
    QVERIFY(!again.btn_pdf->isHidden() && !again.btn_print->isHidden());
    QCOMPARE(again.grootboek_combo->currentData(), rekening);
    QCOMPARE(again.klant_combo->currentText(), QString("Tech Solutions BV"));
    QCOMPARE(again.regels().size(), 2);
    again._save();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {f->value("id")}).toInt(),
             2);
    QCOMPARE(db.scalar("SELECT nummer FROM facturen WHERE id = ?", {f->value("id")}).toString(),
             QString("F2024-004"));
}

void TestFactuurDialog::legal_check_lists_warnings_in_order() {
    TestEnv env;
    get_db().exec("UPDATE klanten SET btwnr = NULL WHERE naam = 'Bakkerij De Korenbloem'");
    const int voor = aantal_facturen();
    FactuurDialog dlg(nullptr, "verkoop");
    dlg._add_regel("x", 1, 10);
    env.prompts().answer(false);
    dlg._save();
    QCOMPARE(env.prompts().last().title, QString("Wettelijke check"));
    QCOMPARE(env.prompts().last().text,
             QString("Let op — wettelijke factuurvereisten:\n\n"
                     "• Uw BTW-nummer ontbreekt in Instellingen (wettelijk verplicht op factuur)\n"
                     "• Uw KvK-nummer ontbreekt in Instellingen (wettelijk verplicht)\n"
                     "• Klant heeft geen BTW-nummer (verplicht voor B2B-facturen)\n"
                     "\nToch opslaan?"));
    QCOMPARE(aantal_facturen(), voor);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.tabel->rowCount(), 1);

    // Yes stores; with complete numbers and a customer with a VAT number nothing is asked.
    env.prompts().answer(true);
    dlg._save();
    QCOMPARE(aantal_facturen(), voor + 1);

    env.prompts().clear();
    bedrijf_compleet();
    FactuurDialog ok(nullptr, "verkoop");
    ok.klant_combo->setCurrentText("Tech Solutions BV");
    ok._save();
    QVERIFY(env.prompts().asked().isEmpty());
    QCOMPARE(aantal_facturen(), voor + 2);

    // Without any customer the check still runs, then the save is refused.
    get_db().exec("DELETE FROM klanten");
    FactuurDialog leeg(nullptr, "verkoop");
    leeg._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Selecteer een klant."));
    QCOMPARE(aantal_facturen(), voor + 2);
}

void TestFactuurDialog::payment_date_rules_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QDate>("zelf"); // a payment date typed by the user, or invalid
    QTest::addColumn<QVariant>("opgeslagen");
    QTest::newRow("betaald fills today") << "betaald" << QDate() << QVariant("2024-06-15");
    QTest::newRow("betaald keeps a typed date") << "betaald" << QDate(2024, 5, 2) << QVariant("2024-05-02");
    QTest::newRow("open stores none") << "openstaand" << QDate(2024, 5, 2) << QVariant();
    QTest::newRow("vervallen stores none") << "vervallen" << QDate(2024, 5, 2) << QVariant();
}

void TestFactuurDialog::payment_date_rules() {
    QFETCH(QString, status);
    QFETCH(QDate, zelf);
    QFETCH(QVariant, opgeslagen);
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-002");
    FactuurDialog dlg(nullptr, "verkoop", id);
    QCOMPARE(dlg.betaaldatum_edit->text(), QString("–"));
    if (zelf.isValid()) dlg.betaaldatum_edit->setDate(zelf);
    dlg.status_combo->setCurrentText("betaald"); // through "betaald" on the way
    dlg.status_combo->setCurrentText(status);
    if (zelf.isValid()) QCOMPARE(dlg.betaaldatum_edit->date(), zelf); // never overwritten
    dlg._save();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const auto r = get_db().row("SELECT status, betaaldatum FROM facturen WHERE id = ?", {id});
    QCOMPARE(r->value(0).toString(), status);
    QCOMPARE(r->value(1).isNull(), opgeslagen.isNull());
    if (!opgeslagen.isNull()) QCOMPARE(r->value(1).toString(), opgeslagen.toString());
}

void TestFactuurDialog::loading_a_paid_invoice_keeps_its_missing_payment_date() {
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-001"); // "betaald" without a payment date
    FactuurDialog dlg(nullptr, "verkoop", id);
    QCOMPARE(dlg.status_combo->currentText(), QString("betaald"));
    QCOMPARE(dlg.betaaldatum_edit->text(), QString("–"));
    dlg._save();
    QVERIFY(get_db().scalar("SELECT betaaldatum FROM facturen WHERE id = ?", {id}).isNull());

    get_db().exec("UPDATE facturen SET betaaldatum = '2024-02-03' WHERE id = ?", {id});
    FactuurDialog met(nullptr, "verkoop", id);
    QCOMPARE(met.betaaldatum_edit->date(), QDate(2024, 2, 3));
}

void TestFactuurDialog::expired_status_loads_as_open() {
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-003");
    get_db().exec("UPDATE facturen SET status = 'verlopen' WHERE id = ?", {id});
    FactuurDialog dlg(nullptr, "verkoop", id);
    QCOMPARE(dlg.status_combo->currentText(), QString("openstaand"));
    dlg._save();
    QCOMPARE(get_db().scalar("SELECT status FROM facturen WHERE id = ?", {id}).toString(),
             QString("openstaand"));
}

void TestFactuurDialog::deleted_customer_falls_back_to_first() {
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-001"); // Tech Solutions BV
    get_db().exec("DELETE FROM klanten WHERE id = 1");
    FactuurDialog dlg(nullptr, "verkoop", id);
    QCOMPARE(dlg.klant_combo->currentText(), QString("Bakkerij De Korenbloem"));
    dlg._save();
    QCOMPARE(get_db().scalar("SELECT klant_id FROM facturen WHERE id = ?", {id}).toInt(), 2);
}

void TestFactuurDialog::purchase_supplier_by_name_or_first() {
    TestEnv env;
    const int zeta = voeg_leverancier_toe("Zeta Groothandel");
    const int alfa = voeg_leverancier_toe("Alfa Kantoor");
    const int kpn = voeg_leverancier_toe("KPN");
    const int staples = factuur_id("INK-001"); // "Staples BV" has no supplier row
    const int kpn_boeking = factuur_id("INK-002");

    FactuurDialog dlg(nullptr, "inkoop", staples);
    QCOMPARE(dlg.leverancier_combo->currentText(), QString("Alfa Kantoor"));
    dlg._save();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(env.prompts().asked().isEmpty()); // no legal check for purchases
    auto r = get_db().row("SELECT leverancier, leverancier_id, klant_id, nummer FROM facturen WHERE id = ?",
                          {staples});
    QCOMPARE(r->value(0).toString(), QString("Alfa Kantoor"));
    QCOMPARE(r->value(1).toInt(), alfa);
    QVERIFY(r->value(2).isNull());
    QCOMPARE(r->value(3).toString(), QString("INK-001"));

    // By name when no id is stored; by id when it is, whatever the stored text says.
    FactuurDialog by_name(nullptr, "inkoop", kpn_boeking);
    QCOMPARE(by_name.leverancier_combo->currentText(), QString("KPN"));
    get_db().exec("UPDATE facturen SET leverancier_id = ?, leverancier = 'Oude naam' WHERE id = ?",
                  {zeta, kpn_boeking});
    FactuurDialog by_id(nullptr, "inkoop", kpn_boeking);
    QCOMPARE(by_id.leverancier_combo->currentText(), QString("Zeta Groothandel"));
    Q_UNUSED(kpn);

    // A new booking takes the next purchase number.
    FactuurDialog nieuw(nullptr, "inkoop");
    QCOMPARE(nieuw.windowTitle(), QString("Nieuwe factuur"));
    nieuw._add_regel("Papier", 2, 4.5);
    nieuw._save();
    QCOMPARE(get_db().scalar("SELECT type FROM facturen WHERE nummer = 'INK-003'").toString(),
             QString("inkoop"));
}

void TestFactuurDialog::purchase_without_suppliers_cannot_be_saved() {
    TestEnv env;
    const int voor = aantal_facturen();
    FactuurDialog dlg(nullptr, "inkoop");
    QCOMPARE(dlg.leverancier_combo->count(), 1);
    QCOMPARE(dlg.leverancier_combo->currentText(), QString("— Voeg eerst een leverancier toe —"));
    dlg._add_regel("iets", 1, 1);
    dlg._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text,
             QString("Selecteer een leverancier.\nVoeg eerst een leverancier toe via de knop '+ Nieuw'."));
    QCOMPARE(aantal_facturen(), voor);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestFactuurDialog::new_supplier_refills_the_list() {
    TestEnv env;
    voeg_leverancier_toe("Mediamarkt");
    FactuurDialog dlg(nullptr, "inkoop");
    on_dialog<LeverancierDialog>(env.prompts(), [](LeverancierDialog& l) {
        l.inp_naam->setText("Albert Heijn");
        l._save();
    });
    dlg.btn_nieuwe_leverancier->click();
    QCOMPARE(env.prompts().titles(), QStringList{"Nieuwe leverancier"});
    QCOMPARE(dlg.leverancier_combo->count(), 2);
    QCOMPARE(dlg.leverancier_combo->currentText(), QString("Albert Heijn")); // first by name

    dlg.leverancier_combo->setCurrentIndex(1);
    dlg.btn_nieuwe_leverancier->click(); // cancelled: list untouched
    QCOMPARE(env.prompts().titles().size(), 2);
    QCOMPARE(dlg.leverancier_combo->currentText(), QString("Mediamarkt"));
}

void TestFactuurDialog::failed_save_keeps_everything_data() {
    QTest::addColumn<QString>("formaat");
    QTest::addColumn<QString>("startnr");
    QTest::addColumn<QString>("reden"); // part of the shown text
    QTest::newRow("duplicate number") << "F2024-001"
                                      << ""
                                      << "UNIQUE";
    QTest::newRow("start number not whole") << "F{JAAR}-{NR}"
                                            << "12a"
                                            << "12a";
}

void TestFactuurDialog::failed_save_keeps_everything() {
    QFETCH(QString, formaat);
    QFETCH(QString, startnr);
    QFETCH(QString, reden);
    TestEnv env;
    bedrijf_compleet();
    set_settings({{"factuur_format", formaat}, {"factuur_startnr", startnr}});
    const int voor = aantal_facturen();
    const int regels_voor = get_db().scalar("SELECT COUNT(*) FROM factuur_regels").toInt();
    FactuurDialog dlg(nullptr, "verkoop");
    dlg._add_regel("Blijft staan", 2, 30);
    dlg.notities->setPlainText("getypt");
    dlg._save();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(reden), qPrintable(env.prompts().last().text));
    QVERIFY2(env.prompts().last().text.startsWith("De factuur is niet opgeslagen.\n\n"),
             qPrintable(env.prompts().last().text));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(aantal_facturen(), voor);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels").toInt(), regels_voor);
    QCOMPARE(omschrijving(dlg.tabel, 0), QString("Blijft staan"));
    QCOMPARE(dlg.notities->toPlainText(), QString("getypt"));
}

void TestFactuurDialog::invoice_deleted_meanwhile_gets_no_lines() {
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-002");
    FactuurDialog dlg(nullptr, "verkoop", id);
    {
        Db db = get_db();
        db.exec("DELETE FROM factuur_regels WHERE factuur_id = ?", {id});
        db.exec("DELETE FROM facturen WHERE id = ?", {id});
    }
    dlg._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains("Factuur niet gevonden"),
             qPrintable(env.prompts().last().text));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {id}).toInt(), 0);
}

void TestFactuurDialog::locked_database_stores_nothing() {
    TestEnv env;
    bedrijf_compleet();
    const int id = factuur_id("F2024-002");
    FactuurDialog dlg(nullptr, "verkoop", id);
    dlg._add_regel("Extra", 1, 10);
    {
        Db other = get_db();
        other.exec("BEGIN EXCLUSIVE");
        dlg._save();
        other.exec("ROLLBACK");
    }
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains("locked"), qPrintable(env.prompts().last().text));
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.tabel->rowCount(), 3);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {id}).toInt(), 2);
}

void TestFactuurDialog::attachment_upload_open_and_store() {
    TestEnv env;
    voeg_leverancier_toe("KPN");
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    const int id = factuur_id("INK-002");
    FactuurDialog dlg(nullptr, "inkoop", id);
    QCOMPARE(dlg.lbl_bijlage->text(), QString("Geen bijlage"));
    dlg.btn_openen->click();
    QCOMPARE(env.prompts().last().title, QString("Bijlage"));
    QCOMPARE(env.prompts().last().text, QString("Geen bijlage gekoppeld."));

    const QString pad = env.path("kpn juni.pdf");
    QFile f(pad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    env.prompts().answer(pad);
    dlg.btn_uploaden->click();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::OpenFile);
    QCOMPARE(env.prompts().last().title, QString("PDF bijlage kiezen"));
    QCOMPARE(
        env.prompts().last().text,
        QString("PDF (*.pdf);;Afbeeldingen (*.jpg *.jpeg *.png *.tif *.tiff *.heic);;Alle bestanden (*)"));
    QCOMPARE(dlg.lbl_bijlage->text(), QString("kpn juni.pdf"));
    dlg.btn_openen->click();
    QCOMPARE(handed, QStringList{"open:" + pad});
    dlg._save();
    QCOMPARE(get_db().scalar("SELECT bijlage_pad FROM facturen WHERE id = ?", {id}).toString(), pad);
    QVERIFY(QFileInfo::exists(pad)); // the user's file stays where it was; the books have their own copy
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM document_bijlagen WHERE document_id = ?", {id}).toInt(),
             1);

    // Reloaded it shows again; saving without a new choice keeps it; with the user's file gone, the
    // stored copy still opens, read-only, from the run's temporary folder.
    FactuurDialog again(nullptr, "inkoop", id);
    QCOMPARE(again.lbl_bijlage->text(), QString("kpn juni.pdf"));
    again._save();
    QCOMPARE(get_db().scalar("SELECT bijlage_pad FROM facturen WHERE id = ?", {id}).toString(), pad);
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM document_bijlagen WHERE document_id = ?", {id}).toInt(),
             1);
    QFile::remove(pad);
    FactuurDialog later(nullptr, "inkoop", id);
    QCOMPARE(later.lbl_bijlage->text(), QString("kpn juni.pdf"));
    later.btn_openen->click();
    QCOMPARE(handed.size(), 2);
    QVERIFY2(handed.last().startsWith("open:" + platform::run_temp_dir() + "/kpn juni_"),
             qPrintable(handed.last()));
    QFile copy(handed.last().mid(5));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("%PDF-1.4\n"));
}

void TestFactuurDialog::pdf_and_print_of_stored_invoice() {
    TestEnv env;
    vul_factuureisen_aan(); // leaving the program makes it final
    QStringList handed;
    platform::set_hand_over_for_tests([&](const QString& a, const QString& p) { handed << a + ":" + p; });
    set_settings({{"factuur_format", "{JAAR}/{NR}"}});
    const int id = factuur_id("F2024-002");
    get_db().exec("UPDATE facturen SET nummer = '2024/002' WHERE id = ?", {id});
    FactuurDialog dlg(nullptr, "verkoop", id);

    const QString doel = env.path("uit.pdf");
    env.prompts().answer(doel);
    dlg.btn_pdf->click();
    const QList<prompts::Asked> asked = env.prompts().asked();
    QCOMPARE(asked.at(0).kind, prompts::Kind::SaveFile);
    QCOMPARE(asked.at(0).title, QString("PDF opslaan"));
    QCOMPARE(asked.at(0).text, QString("2024-002.pdf")); // no folder from the number
    QCOMPARE(env.prompts().last().title, QString("PDF opgeslagen"));
    QCOMPARE(env.prompts().last().text, QString("Opgeslagen:\n") + doel);
    QVERIFY(QFileInfo(doel).size() > 0);
    // The PDF as it left the program is kept in the books.
    const auto kept = [&] {
        Db db = get_db();
        const auto b = document_bijlage(db, DOC_FACTUUR, id, SOORT_VERZONDEN_PDF);
        QFile f(b ? bijlage_bestand(b->sha256) : QString());
        return std::pair(b ? b->naam : QString(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    };
    QFile saved(doel);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(kept(), std::pair(QString("2024-002.pdf"), saved.readAll()));

    // Cancelled choice: nothing written or said.
    env.prompts().clear();
    dlg.btn_pdf->click();
    QCOMPARE(env.prompts().asked().size(), 1);

    dlg.btn_print->click();
    QCOMPARE(handed.size(), 1);
    QVERIFY(handed[0].startsWith("print:"));
    const QString tijdelijk = handed[0].mid(6);
    QVERIFY(tijdelijk.endsWith(".pdf"));
    QCOMPARE(QFileInfo(tijdelijk).absolutePath(), QFileInfo(platform::run_temp_dir()).absoluteFilePath());
    QVERIFY(QFileInfo(tijdelijk).size() > 0);
    dlg.btn_print->click();
    QCOMPARE(handed.size(), 2);
    QVERIFY(handed[1] != handed[0]); // a new name each time
    QFile printed(handed[1].mid(6));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QCOMPARE(kept().second, printed.readAll());
    printed.close();
    QFile::remove(tijdelijk);
    QFile::remove(handed[1].mid(6));
}

QTEST_MAIN(TestFactuurDialog)
#include "test_factuur_dialog.moc"

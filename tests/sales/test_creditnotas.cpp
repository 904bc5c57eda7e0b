// Credit notes through their real page and dialog on a real database file: what is stored, what the
// list shows and sums, the VAT return they lower, and the refusals that keep the dialog's input.
#include "books/btw_aangifte.h"
#include "core/db.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/facturen_store.h"
#include "sales/ui/creditnota_dialog.h"
#include "sales/ui/creditnotas_page.h"
#include "support/dialog_driver.h"
#include "support/regel_cells.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

int tel(const char* sql, const QVariantList& binds = {}) {
    return get_db().scalar(QString::fromLatin1(sql), binds).toInt();
}

int creditnota(const QString& nummer, const QString& datum, const QList<TestLine>& regels,
               const QVariant& notities = {}, const QVariant& klant = {}) {
    TestDocument d("creditnota", datum, regels, "betaald");
    d.nummer = nummer;
    d.klant_id = klant;
    const int id = insert_document(d);
    if (notities.isValid()) get_db().exec("UPDATE facturen SET notities = ? WHERE id = ?", {notities, id});
    return id;
}

QStringList rij(RegisterTable* t, int r) {
    QStringList out;
    for (int c = 0; c < t->columnCount() - 1; ++c)
        out << t->item(r, c)->text();
    return out;
}

std::pair<double, double> omzet_21(const BtwPeriode& p) {
    return bereken_btw_aangifte(p).omzet_van("21%");
}

} // namespace

class TestCreditnotas : public QObject {
    Q_OBJECT
private slots:
    void written_edited_and_deleted();
    void list_order_references_and_summary();
    void refused_saves_keep_the_input_data();
    void refused_saves_keep_the_input();
    void ubl_button_writes_a_credit_note();
};

void TestCreditnotas::written_edited_and_deleted() {
    TestEnv env;
    const BtwPeriode q2 = btw_periode(2024, 2);
    const auto voor = omzet_21(q2);
    CreditnotasPage page;
    page.resize(1200, 700);
    page.show();
    page.refresh();
    QCOMPARE(page.lbl_samenvatting->text(), QString("0 creditnota's  |  Totaal: € 0,00"));

    QString totaal, stijl;
    on_dialog<CreditnotaDialog>(env.prompts(), [&](CreditnotaDialog& d) {
        QCOMPARE(d.inp_nummer->text(), QString("CN-2024-001"));
        d.klant_combo->setCurrentIndex(d.klant_combo->findText(demo::KORENBLOEM.naam));
        d.inp_ref->setText(" F2024-002 ");
        d.inp_reden->setText("retour ");
        type_in_regel_cell(d.tabel, 0, 0, "Retour hosting");
        type_in_regel_cell(d.tabel, 0, 2, "100");
        totaal = d.lbl_totaal->text();
        stijl = d.lbl_totaal->styleSheet();
        d.btn_opslaan->click();
    });
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->text() == "+ Nieuwe creditnota") b->click();
    QCOMPARE(env.prompts().last().answer.toInt(), int(QDialog::Accepted));
    QCOMPARE(totaal, QString("Totaal incl. BTW: € 121,00"));
    QVERIFY(stijl.contains("#dc2626"));

    const auto cn = get_db().row("SELECT * FROM facturen WHERE nummer = 'CN-2024-001'");
    QVERIFY(cn);
    const int id = cn->value("id").toInt();
    QCOMPARE(cn->value("type").toString(), QString("creditnota"));
    QCOMPARE(cn->value("status").toString(), QString("betaald"));
    QCOMPARE(cn->value("datum").toString(), QString("2024-06-15"));
    QCOMPARE(cn->value("notities").toString(), QString("F2024-002 | retour"));
    for (const char* kolom : {"grootboek_id", "betaaldatum", "leverancier", "leverancier_id", "bijlage_pad"})
        QVERIFY2(cn->value(kolom).isNull(), kolom);
    QCOMPARE(rij(page.table, 0),
             (QStringList{"CN-2024-001", "15-06-2024", demo::KORENBLOEM.naam, "F2024-002", "€ 121,00"}));
    QCOMPARE(page.table->item(0, 4)->foreground().color(), QColor("#dc2626"));
    QCOMPARE(page.lbl_samenvatting->text(), QString("1 creditnota's  |  Totaal: € 121,00"));

    // The quarter's turnover at 21% and its VAT go down by the credit note.
    const auto na = omzet_21(q2);
    QCOMPARE(fmt_eur(voor.first - na.first), QString("€ 100,00"));
    QCOMPARE(fmt_eur(voor.second - na.second), QString("€ 21,00"));

    // Reopened, reference and reason stand apart again; the typed number is stored on an update,
    // the notes come back as they were, type and status stay.
    on_dialog<CreditnotaDialog>(env.prompts(), [](CreditnotaDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Creditnota bewerken"));
        QCOMPARE(d.inp_ref->text(), QString("F2024-002"));
        QCOMPARE(d.inp_reden->text(), QString("retour"));
        QCOMPARE(d.klant_combo->currentText(), demo::KORENBLOEM.naam);
        QCOMPARE(d.tabel->rowCount(), 1);
        d.inp_nummer->setText("CN-2024-010");
        d.btn_opslaan->click();
    });
    QVERIFY(click_row_button(page.table, 0, "bewerk"));
    const auto bewerkt =
        get_db().row("SELECT nummer, notities, type, status FROM facturen WHERE id = ?", {id});
    QCOMPARE(bewerkt->value(0).toString(), QString("CN-2024-010"));
    QCOMPARE(bewerkt->value(1).toString(), QString("F2024-002 | retour"));
    QCOMPARE(bewerkt->value(2).toString(), QString("creditnota"));
    QCOMPARE(bewerkt->value(3).toString(), QString("betaald"));
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {id}), 1);

    // Nothing typed in reference or reason: the bar alone.
    CreditnotaDialog leeg(nullptr);
    QCOMPARE(leeg.inp_nummer->text(), QString("CN-2024-011"));
    leeg._save();
    QCOMPARE(get_db().scalar("SELECT notities FROM facturen WHERE nummer = 'CN-2024-011'").toString(),
             QString(" | "));
    page.refresh();

    // "Wis" names the number; No keeps it, Yes removes it with its lines.
    QCOMPARE(page.table->item(1, 0)->text(), QString("CN-2024-010"));
    QVERIFY(click_row_button(page.table, 1, "wis"));
    QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
    QCOMPARE(env.prompts().last().text, QString("'CN-2024-010' verwijderen?"));
    QCOMPARE(page.table->rowCount(), 2);
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 1, "wis"));
    QCOMPARE(page.table->rowCount(), 1);
    QCOMPARE(tel("SELECT COUNT(*) FROM facturen WHERE id = ?", {id}), 0);
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {id}), 0);
}

void TestCreditnotas::list_order_references_and_summary() {
    TestEnv env;
    const int a =
        creditnota("CN-A", "2024-03-01", {{1, 100.0, "0%"}}, "F1 | te veel", demo::TECH_SOLUTIONS.id);
    creditnota("CN-B", "2024-05-01", {{1, 21.0, "0%"}}, "zonder streep");
    const int c = creditnota("CN-C", "2024-03-01", {}, null_text(), 99);
    creditnota("CN-D", "1 mei", {}, "a|b|c");
    CreditnotasPage page;
    page.refresh();

    QCOMPARE(page.table->rowCount(), 4); // the sales invoices are not listed
    QCOMPARE(rij(page.table, 0), (QStringList{"CN-B", "01-05-2024", "–", "zonder streep", "€ 21,00"}));
    // Same date: entered last first.
    QCOMPARE(rij(page.table, 1), (QStringList{"CN-C", "01-03-2024", "–", "", "€ 0,00"}));
    QCOMPARE(rij(page.table, 2),
             (QStringList{"CN-A", "01-03-2024", demo::TECH_SOLUTIONS.naam, "F1", "€ 100,00"}));
    // A date that is no ISO date is listed as stored, in text order.
    QCOMPARE(rij(page.table, 3), (QStringList{"CN-D", "1 mei", "–", "a", "€ 0,00"}));
    QCOMPARE(page.lbl_samenvatting->text(), QString("4 creditnota's  |  Totaal: € 121,00"));

    // Split at the first bar only; double-click opens the editor.
    on_dialog<CreditnotaDialog>(env.prompts(), [](CreditnotaDialog& d) {
        QCOMPARE(d.inp_ref->text(), QString("a"));
        QCOMPARE(d.inp_reden->text(), QString("b|c"));
        QCOMPARE(d.datum_edit->date(), QDate(2024, 6, 15)); // a date that is no ISO date leaves today
    });
    emit page.table->cellDoubleClicked(3, 2);
    QCOMPARE(env.prompts().last().title, QString("Creditnota bewerken"));

    // Without lines the total has its first text until a line exists.
    CreditnotaDialog zonder(nullptr, c);
    QCOMPARE(zonder.klant_combo->currentText(), QString("-- Selecteer klant --"));
    QCOMPARE(zonder.lbl_totaal->text(), QString("Totaal: € 0,00"));
    zonder.btn_regel->click();
    QCOMPARE(zonder.lbl_totaal->text(), QString("Totaal incl. BTW: € 0,00"));
    CreditnotaDialog met(nullptr, a);
    QCOMPARE(met.lbl_totaal->text(), QString("Totaal incl. BTW: € 100,00"));
}

void TestCreditnotas::refused_saves_keep_the_input_data() {
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("bewerk"); // an existing credit note renamed, rather than a new one
    QTest::newRow("a sales invoice's") << demo::F2024_001.nummer << false;
    QTest::newRow("a purchase's") << demo::INK_002.nummer << false;
    QTest::newRow("another credit note's") << "CN-2024-001" << false;
    QTest::newRow("renamed to another's") << demo::F2024_002.nummer << true;
}

void TestCreditnotas::refused_saves_keep_the_input() {
    QFETCH(QString, nummer);
    QFETCH(bool, bewerk);
    TestEnv env;
    creditnota("CN-2024-001", "2024-04-01", {{1, 10.0}});
    const int eigen = creditnota("CN-2024-002", "2024-04-02", {{1, 20.0}}, "F2024-003 | korting");
    const int facturen = tel("SELECT COUNT(*) FROM facturen");

    CreditnotaDialog d(nullptr, bewerk ? std::optional(eigen) : std::nullopt);
    d.inp_nummer->setText(nummer);
    d.inp_ref->setText("F2024-001");
    d._add_regel("extra", 2, 5, "9%");
    const int regels = d.tabel->rowCount();
    d._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Nummer %1 is al in gebruik.").arg(nummer));
    QVERIFY(d.result() != QDialog::Accepted);
    QCOMPARE(d.inp_nummer->text(), nummer);
    QCOMPARE(d.inp_ref->text(), QString("F2024-001"));
    QCOMPARE(d.tabel->rowCount(), regels);
    QCOMPARE(tel("SELECT COUNT(*) FROM facturen"), facturen);
    QCOMPARE(get_db().scalar("SELECT nummer FROM facturen WHERE id = ?", {eigen}).toString(),
             QString("CN-2024-002"));

    // No number; and a credit note deleted while its dialog was open is not written back.
    d.inp_nummer->setText("  ");
    d._save();
    QCOMPARE(env.prompts().last().text, QString("Nummer verplicht."));
    CreditnotaDialog weg(nullptr, eigen);
    delete_factuur(eigen);
    weg._save();
    QCOMPARE(env.prompts().last().text, QString("Creditnota niet gevonden"));
    QCOMPARE(weg.inp_ref->text(), QString("F2024-003"));
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {eigen}), 0);
    QCOMPARE(tel("SELECT COUNT(*) FROM facturen"), facturen - 1);
}

// The row's UBL button writes the credit note as a UBL CreditNote where the user chooses; without the
// company's particulars it names what is missing and writes nothing.
void TestCreditnotas::ubl_button_writes_a_credit_note() {
    TestEnv env;
    insert_document({"creditnota", "2024-05-02", {{1, 100.0, "21%"}}, "betaald"});
    CreditnotasPage page;
    page.resize(1200, 700);
    page.refresh();
    const QString pad = env.path("cn.xml");
    env.prompts().answer(pad);
    QVERIFY(click_row_button(page.table, 0, "ubl"));
    QVERIFY(!QFile::exists(pad));
    QCOMPARE(env.prompts().last().title, QString("UBL"));
    QVERIFY2(env.prompts().last().text.contains("KvK"), qPrintable(env.prompts().last().text));

    Settings s = load_settings();
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    s.set("bedrijf_iban", "NL91 ABNA 0417 1643 00");
    s.set("bedrijf_adres", "Kade 1");
    s.set("bedrijf_postcode", "1000 AA");
    s.set("bedrijf_stad", "Amsterdam");
    save_settings(s);
    Db db = get_db();
    db.exec("UPDATE klanten SET kvk = '87654321', adres = 'Dam 1', postcode = '1012 AB', stad = 'Amsterdam'");
    const int klant = db.scalar("SELECT MIN(id) FROM klanten").toInt();
    db.exec("UPDATE facturen SET klant_id = ? WHERE type = 'creditnota'", {klant});
    // Leaving the program makes it final, which needs the invoice it credits.
    db.exec("UPDATE facturen SET notities = 'F2024-001 | Retour' WHERE type = 'creditnota'");
    page.refresh();
    env.prompts().answer(pad);
    QVERIFY(click_row_button(page.table, 0, "ubl"));
    QFile f(pad);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(env.prompts().last().text));
    const QByteArray xml = f.readAll();
    QVERIFY(xml.contains("<CreditNote"));
    QVERIFY(xml.contains("381"));
}

QTEST_MAIN(TestCreditnotas)
#include "test_creditnotas.moc"

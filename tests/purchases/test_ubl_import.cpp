#include "core/db.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "documents/ubl_export.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ubl_import.h"
#include "purchases/ui/leverancier_dialog.h"
#include "sales/facturen_store.h"
#include "sales/klanten_store.h"
#include "sales/ui/factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// The program's own e-invoice of the mixed-rate invoice, the seller being "Velmora Test".
QString export_invoice(const TestEnv& env, int* invoice_id = nullptr) {
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test");
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    s.set("bedrijf_iban", "NL91ABNA0417164300");
    save_settings(s);
    Klant k = *load_klant(demo::TECH_SOLUTIONS.id);
    k.kvk = "87654321";
    k.adres = "Herengracht 1";
    k.postcode = "1015 BA";
    save_klant(k, k.id);
    TestDocument d{"verkoop",
                   "2024-05-02",
                   {{3, 120.5, "21%", "Advies"}, {2.5, 9.99, "9%", "Boek"}, {1, 40.0, "0%", "Export"}}};
    d.klant_id = k.id;
    const int id = insert_document(d);
    if (invoice_id) *invoice_id = id;
    const QString path = env.data_dir() + "/in.xml";
    const auto [ok, text] = generate_factuur_ubl(id, path);
    if (!ok) qWarning("%s", qPrintable(text));
    return path;
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_all(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

int count_invoices() {
    return get_db().scalar("SELECT COUNT(*) FROM facturen").toInt();
}

} // namespace

class TestUblImport : public QObject {
    Q_OBJECT
private slots:
    void own_export_reads_back_as_the_same_invoice();
    void supplier_found_by_vat_then_kvk_then_name();
    void unknown_supplier_is_offered_and_nothing_stored_until_save();
    void totals_that_differ_are_shown();
    void bad_input_data();
    void bad_input();
};

void TestUblImport::own_export_reads_back_as_the_same_invoice() {
    TestEnv env;
    int id = 0;
    const QString path = export_invoice(env, &id);
    const UblLeesResultaat r = lees_ubl_bestand(path);
    QVERIFY2(r.factuur, qPrintable(r.fout));
    const auto original = load_factuur(id);
    QCOMPARE(r.factuur->nummer, original->nummer);
    QCOMPARE(r.factuur->datum, original->datum);
    QCOMPARE(r.factuur->regels.size(), original->regels.size());
    for (int i = 0; i < original->regels.size(); ++i) {
        QCOMPARE(r.factuur->regels[i].omschrijving, original->regels[i].omschrijving);
        QCOMPARE(r.factuur->regels[i].aantal, original->regels[i].aantal);
        QCOMPARE(r.factuur->regels[i].prijs, original->regels[i].prijs);
        QCOMPARE(r.factuur->regels[i].btw_tarief, original->regels[i].btw_tarief);
    }
    QCOMPARE(r.factuur->afwijkingen, QStringList());
    QCOMPARE(r.factuur->leverancier.naam, QStringLiteral("Velmora Test"));
    QCOMPARE(r.factuur->leverancier.kvk, QStringLiteral("12345678"));
    QCOMPARE(r.factuur->leverancier.btwnr, QStringLiteral("NL001234567B01"));
    QCOMPARE(r.factuur->leverancier.iban, QStringLiteral("NL91ABNA0417164300"));
    QVERIFY(r.factuur->pdf.startsWith("%PDF"));
}

void TestUblImport::supplier_found_by_vat_then_kvk_then_name() {
    QList<Leverancier> lijst(3);
    lijst[0].naam = "Velmora Test";
    lijst[1].kvk = "12345678";
    lijst[2].btwnr = "nl 0012.34567.B01";
    Leverancier gezocht;
    gezocht.naam = "velmora test ";
    gezocht.kvk = "12345678";
    gezocht.btwnr = "NL001234567B01";
    QCOMPARE(zoek_leverancier(lijst, gezocht), std::optional<qsizetype>(2));
    lijst[2].btwnr.clear();
    QCOMPARE(zoek_leverancier(lijst, gezocht), std::optional<qsizetype>(1));
    lijst[1].kvk.clear();
    QCOMPARE(zoek_leverancier(lijst, gezocht), std::optional<qsizetype>(0));
    lijst[0].naam = "Ander";
    QCOMPARE(zoek_leverancier(lijst, gezocht), std::nullopt);
}

void TestUblImport::unknown_supplier_is_offered_and_nothing_stored_until_save() {
    TestEnv env;
    const QString path = export_invoice(env);
    const int before = count_invoices();
    const int suppliers_before = int(load_leveranciers().size());
    FactuurDialog dlg(nullptr, "inkoop");
    env.prompts().answer(true); // create the supplier
    on_dialog<LeverancierDialog>(env.prompts(), [](LeverancierDialog& d) {
        QCOMPARE(d.inp_kvk->text(), QStringLiteral("12345678"));
        d._save();
    });
    dlg._importeer_efactuur(path);
    QCOMPARE(int(load_leveranciers().size()), suppliers_before + 1);
    QCOMPARE(dlg.leverancier_combo->currentText(), QStringLiteral("Velmora Test"));
    QCOMPARE(dlg.regels().size(), 3);
    QCOMPARE(dlg.datum_edit->date(), QDate(2024, 5, 2));
    QVERIFY(dlg.notities->toPlainText().contains("Factuurnummer leverancier:"));
    const QString bijlage = dlg._bijlage_pad.toString();
    QVERIFY(bijlage.startsWith(platform::run_temp_dir())); // nothing in the data folder yet
    QVERIFY(read_all(bijlage).startsWith("%PDF"));
    QCOMPARE(count_invoices(), before); // nothing booked yet
    dlg._save();
    QCOMPARE(count_invoices(), before + 1);
}

void TestUblImport::totals_that_differ_are_shown() {
    TestEnv env;
    const QString path = export_invoice(env);
    QByteArray xml = read_all(path);
    const qsizetype at = xml.indexOf("<cbc:TaxInclusiveAmount currencyID=\"EUR\">");
    QVERIFY(at > 0);
    const qsizetype start = xml.indexOf('>', at) + 1;
    xml.replace(start, xml.indexOf('<', start) - start, "999.99");
    write_all(path, xml);
    const UblLeesResultaat r = lees_ubl_bestand(path);
    QVERIFY(r.factuur);
    QCOMPARE(r.factuur->afwijkingen.size(), 1);
    QVERIFY(r.factuur->afwijkingen[0].contains("€ 999,99"));

    FactuurDialog dlg(nullptr, "inkoop");
    dlg._importeer_efactuur(path); // the question for the unknown supplier is answered No
    QCOMPARE(env.prompts().last().title, QStringLiteral("Totalen wijken af"));
}

void TestUblImport::bad_input_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QByteArray inv =
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">";
    QTest::newRow("not XML") << QByteArray("%PDF-1.4 garbage") << "geen geldige XML";
    QTest::newRow("broken XML") << QByteArray(inv + "<cbc:ID>1</cbc:ID>") << "geen geldige XML";
    QTest::newRow("another document")
        << QByteArray("<Order xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Order-2\"/>")
        << "geen UBL-factuur";
    QTest::newRow("Invoice outside the UBL namespace")
        << QByteArray("<Invoice><ID>1</ID></Invoice>") << "geen UBL-factuur";
    QTest::newRow("entity declaration") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Invoice [<!ENTITY a "
                                                      "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
                                                      inv + "<cbc:ID>&b;</cbc:ID></Invoice>")
                                        << "DOCTYPE";
    QTest::newRow("base64 that does not decode")
        << QByteArray(inv + "<cac:AdditionalDocumentReference><cbc:ID>1</cbc:ID><cac:Attachment>"
                            "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\">@@@not base64@@@"
                            "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></"
                            "cac:AdditionalDocumentReference></Invoice>")
        << "PDF in het bestand is beschadigd";
    QTest::newRow("100 MB") << QByteArray() << "te groot";
}

void TestUblImport::bad_input() {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    TestEnv env;
    const QString path = env.data_dir() + "/bad.xml";
    if (data.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(100LL * 1024 * 1024));
    } else {
        write_all(path, data);
    }
    const UblLeesResultaat r = lees_ubl_bestand(path);
    QVERIFY(!r.factuur);
    QVERIFY2(r.fout.contains(message), qPrintable(r.fout));

    // In the editor: the message, and the lines, date and attachment as they were.
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._add_regel("bestaand", 1, 5.0);
    const QDate date = dlg.datum_edit->date();
    dlg._importeer_efactuur(path);
    QCOMPARE(env.prompts().last().title, QStringLiteral("E-factuur"));
    QCOMPARE(dlg.regels().size(), 1);
    QCOMPARE(dlg.datum_edit->date(), date);
    QVERIFY(dlg._bijlage_pad.isNull());
}

QTEST_MAIN(TestUblImport)
#include "test_ubl_import.moc"

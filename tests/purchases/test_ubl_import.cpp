#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/regels_table.h"
#include "documents/ubl_export.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ubl_import.h"
#include "purchases/ui/leverancier_dialog.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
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

// A supplier's invoice with its lines ("name|quantity|price|percent|line amount", the amount left out
// when empty), document allowances and charges, and totals of its own ("TagName=value" each).
QByteArray supplier_ubl(const QStringList& lines, const QStringList& totals,
                        const QString& seller = "Leverancier BV", const QStringList& allowances = {},
                        bool credit = false) {
    const QString root = credit ? "CreditNote" : "Invoice";
    QString x =
        QStringLiteral("<%1 xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:%1-2\" "
                       "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:"
                       "CommonAggregateComponents-2\" "
                       "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                       "<cbc:ID>L-1</cbc:ID><cbc:IssueDate>2024-05-02</cbc:IssueDate>")
            .arg(root);
    x += "<cac:AccountingSupplierParty><cac:Party>";
    if (!seller.isEmpty()) x += "<cac:PartyName><cbc:Name>" + seller + "</cbc:Name></cac:PartyName>";
    x += "</cac:Party></cac:AccountingSupplierParty>";
    for (const QString& a : allowances) {
        const QStringList f = a.split('|'); // charge|amount|percent|reason
        x += "<cac:AllowanceCharge><cbc:ChargeIndicator>" + f[0] + "</cbc:ChargeIndicator>" +
             "<cbc:AllowanceChargeReason>" + f[3] +
             "</cbc:AllowanceChargeReason><cbc:Amount currencyID=\"EUR\">" + f[1] +
             "</cbc:Amount><cac:TaxCategory><cbc:Percent>" + f[2] +
             "</cbc:Percent></cac:TaxCategory></cac:AllowanceCharge>";
    }
    x += "<cac:LegalMonetaryTotal>";
    for (const QString& t : totals) {
        const QString tag = t.section('=', 0, 0);
        x += "<cbc:" + tag + " currencyID=\"EUR\">" + t.section('=', 1) + "</cbc:" + tag + ">";
    }
    x += "</cac:LegalMonetaryTotal>";
    const QString line = credit ? "CreditNoteLine" : "InvoiceLine";
    const QString qty = credit ? "CreditedQuantity" : "InvoicedQuantity";
    for (const QString& l : lines) {
        const QStringList f = l.split('|');
        x += "<cac:" + line + "><cbc:ID>1</cbc:ID><cbc:" + qty + ">" + f[1] + "</cbc:" + qty + ">";
        if (!f[4].isEmpty())
            x += "<cbc:LineExtensionAmount currencyID=\"EUR\">" + f[4] + "</cbc:LineExtensionAmount>";
        x += "<cac:Item><cbc:Name>" + f[0] + "</cbc:Name><cac:ClassifiedTaxCategory><cbc:Percent>" + f[3] +
             "</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount "
             "currencyID=\"EUR\">" +
             f[2] + "</cbc:PriceAmount></cac:Price></cac:" + line + ">";
    }
    x += "</" + root + ">";
    return x.toUtf8();
}

// The booked lines as "text|quantity|price|code", joined by "; ".
QString describe(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& r : regels)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.omschrijving, fmt_decimaal(r.aantal, 3), fmt_decimaal(r.prijs, 2), r.btw_tarief);
    return out.join("; ");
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
    void booked_as_the_file_says_data();
    void booked_as_the_file_says();
    void editor_books_the_files_net_and_notes();
    void supplier_without_a_name_is_never_offered();
    void deep_nesting_is_refused_quickly();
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
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM bijlagen").toInt(), 0);
    dlg._save();
    QCOMPARE(count_invoices(), before + 1);
    // Saved, the embedded PDF and the e-invoice as received are the booking's stored files.
    const int id = get_db().scalar("SELECT MAX(id) FROM facturen").toInt();
    Db db = get_db();
    const auto pdf = document_bijlage(db, DOC_FACTUUR, id, SOORT_BIJLAGE);
    const auto ubl = document_bijlage(db, DOC_FACTUUR, id, SOORT_UBL_ONTVANGEN);
    QVERIFY(pdf && ubl);
    QCOMPARE(read_all(bijlage_bestand(pdf->sha256)), read_all(bijlage));
    QCOMPARE(read_all(bijlage_bestand(ubl->sha256)), read_all(path));
    QCOMPARE(ubl->naam, QFileInfo(path).fileName());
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

void TestUblImport::booked_as_the_file_says_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("booked");     // the editor's lines, or "fout: <part of the refusal>"
    QTest::addColumn<QStringList>("differ"); // a part of each difference shown
    const QStringList ok_totals{"LineExtensionAmount=1039.00", "TaxExclusiveAmount=1039.00",
                                "TaxInclusiveAmount=1257.19", "PayableAmount=1257.19"};
    QTest::newRow("consistent lines go as they are")
        << supplier_ubl({"Advies|8|120.00|21|960.00", "Boek|2|39.50|21|79.00"}, ok_totals)
        << "Advies|8.000|120.00|21%; Boek|2.000|39.50|21%" << QStringList();
    QTest::newRow("payable raised by 1000")
        << supplier_ubl({"Advies|8|120.00|21|960.00", "Boek|2|39.50|21|79.00"},
                        {"TaxExclusiveAmount=1039.00", "TaxInclusiveAmount=1257.19", "PayableAmount=2257.19"})
        << "Advies|8.000|120.00|21%; Boek|2.000|39.50|21%"
        << QStringList{"Te betalen: in het bestand € 2.257,19"};
    QTest::newRow("every total that differs is shown")
        << supplier_ubl({"Advies|1|100.00|21|100.00"},
                        {"LineExtensionAmount=90.00", "AllowanceTotalAmount=5.00", "ChargeTotalAmount=6.00",
                         "TaxExclusiveAmount=101.00", "TaxInclusiveAmount=122.00", "PayableAmount=123.00"})
        << "Advies|1.000|100.00|21%" << QStringList{"Som van de regels", "Kortingen",        "Toeslagen",
                                                    "Totaal excl. BTW",  "Totaal incl. BTW", "Te betalen"};
    QTest::newRow("line amount other than quantity x price")
        << supplier_ubl({"Advies|2|100.00|21|150.00"}, {"TaxExclusiveAmount=150.00"})
        << "2 × € 100,00 Advies|1.000|150.00|21%" << QStringList{"Regel 1 (Advies): in het bestand € 150,00"};
    QTest::newRow("discount line nets into one line per rate")
        << supplier_ubl({"Advies|8|120.00|21|960.00", "Korting|1|-150.00|21|-150.00", "Boek|2|39.50|9|79.00"},
                        {"TaxExclusiveAmount=889.00", "PayableAmount=1066.21"})
        << "Regels btw 21% na korting (zie notities)|1.000|810.00|21%; Boek|2.000|39.50|9%" << QStringList();
    QTest::newRow("quantities with three decimals")
        << supplier_ubl({"Uren|0.333|120.00|21|39.96", "Zand|1.125|10.00|9|11.25"},
                        {"TaxExclusiveAmount=51.21"})
        << "0,333 × € 120,00 Uren|1.000|39.96|21%; 1,125 × € 10,00 Zand|1.000|11.25|9%" << QStringList();
    QTest::newRow("document allowance and charge")
        << supplier_ubl({"Advies|1|100.00|21|100.00"},
                        {"AllowanceTotalAmount=10.00", "ChargeTotalAmount=5.00", "TaxExclusiveAmount=95.00",
                         "TaxInclusiveAmount=114.95"},
                        "Leverancier BV", {"false|10.00|21|Vaste klant", "true|5.00|21|Vracht"})
        << "Regels btw 21% na korting (zie notities)|1.000|95.00|21%" << QStringList();
    QTest::newRow("charge alone is a line of its own")
        << supplier_ubl({"Advies|1|100.00|21|100.00"},
                        {"ChargeTotalAmount=5.00", "TaxExclusiveAmount=105.00"}, "Leverancier BV",
                        {"true|5.00|9|Vracht"})
        << "Advies|1.000|100.00|21%; Vracht|1.000|5.00|9%" << QStringList();
    QTest::newRow("supplier's credit note")
        << supplier_ubl({"Retour|1|100.00|21|100.00"}, {}, "Leverancier BV", {}, true)
        << "Retour|1.000|100.00|21%" << QStringList();
    QTest::newRow("discounts larger than the lines")
        << supplier_ubl({"Advies|1|100.00|21|100.00", "Korting|1|-150.00|21|-150.00"}, {})
        << "fout: kortingen bij btw 21%" << QStringList();
    QTest::newRow("VAT rate the program does not know")
        << supplier_ubl({"Melk|1|1.00|6|1.00"}, {}) << "fout: btw-tarief van 6%" << QStringList();
    QTest::newRow("line larger than a line holds") << supplier_ubl({"Pand|1|2000000.00|21|2000000.00"}, {})
                                                   << "fout: hoogste bedrag van een regel" << QStringList();
    QTest::newRow("amount out of all proportion")
        << supplier_ubl({"X|1|1e300|21|"}, {}) << "fout: 10 miljard" << QStringList();
}

void TestUblImport::booked_as_the_file_says() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, booked);
    QFETCH(QStringList, differ);
    const UblLeesResultaat r = lees_ubl(xml);
    if (!r.factuur) {
        QVERIFY2(booked.startsWith("fout: ") && r.fout.contains(booked.mid(6)), qPrintable(r.fout));
        return;
    }
    const UblBoeking b = ubl_boeking(*r.factuur);
    if (booked.startsWith("fout: ")) {
        QVERIFY2(b.fout.contains(booked.mid(6)), qPrintable(b.fout));
        QVERIFY(b.regels.isEmpty());
        return;
    }
    QVERIFY2(b.fout.isEmpty(), qPrintable(b.fout));
    QCOMPARE(describe(b.regels), booked);
    QCOMPARE(r.factuur->afwijkingen.size(), differ.size());
    for (int i = 0; i < differ.size(); ++i)
        QVERIFY2(r.factuur->afwijkingen[i].contains(differ[i]), qPrintable(r.factuur->afwijkingen[i]));
    // Net and VAT per rate of what is booked are the file's own.
    qint64 file_net = 0;
    for (const UblPost& p : r.factuur->posten)
        file_net += p.bedrag;
    QCOMPARE(qint64(std::llround(bereken_regels(b.regels).netto * 100)), file_net);
}

// The discount of the file is booked, not dropped: € 889,00 as the file says, the lines in the notes.
void TestUblImport::editor_books_the_files_net_and_notes() {
    TestEnv env;
    const QString path = env.data_dir() + "/korting.xml";
    write_all(path, supplier_ubl({"Advies|8|120.00|21|960.00", "Korting vaste klant|1|-150.00|21|-150.00",
                                  "Boek|2|39.50|21|79.00", "Uren|0.333|120.00|9|39.96"},
                                 {"TaxExclusiveAmount=928.96", "TaxInclusiveAmount=1119.25"}));
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._importeer_efactuur(path); // the unknown supplier: answered No
    const Totalen t = bereken_regels(dlg.regels());
    QCOMPARE(fmt_eur(t.netto), QStringLiteral("€ 928,96"));
    QCOMPARE(fmt_eur(t.btw), QStringLiteral("€ 190,29"));
    const QString notes = dlg.notities->toPlainText();
    QVERIFY2(notes.contains("• Korting vaste klant: 1 × € -150,00 = € -150,00"), qPrintable(notes));
    QVERIFY(notes.contains("• Advies: 8 × € 120,00 = € 960,00"));
    QCOMPARE(dlg.regels()[1].omschrijving, QStringLiteral("0,333 × € 120,00 Uren"));
    dlg._importeer_efactuur(path); // read again: the notes stand once
    QCOMPARE(dlg.notities->toPlainText().count("Korting vaste klant"), 1);

    // A supplier's credit note is booked as one, at the file's amounts.
    write_all(path, supplier_ubl({"Retour|1|100.00|21|100.00"}, {}, "Leverancier BV", {}, true));
    dlg._importeer_efactuur(path);
    QCOMPARE(dlg.soort_combo->currentData().toString(), QStringLiteral("inkoop_creditnota"));
    QCOMPARE(fmt_eur(bereken_regels(dlg.regels()).netto), QStringLiteral("€ 100,00"));
}

void TestUblImport::supplier_without_a_name_is_never_offered() {
    TestEnv env;
    const QString path = env.data_dir() + "/naamloos.xml";
    write_all(path, supplier_ubl({"Advies|1|100.00|21|100.00"}, {}, ""));
    const int suppliers_before = int(load_leveranciers().size());
    FactuurDialog dlg(nullptr, "inkoop");
    dlg._importeer_efactuur(path);
    for (const auto& asked : env.prompts().asked())
        QVERIFY2(!asked.text.contains("Aanmaken"), qPrintable(asked.text));
    QCOMPARE(int(load_leveranciers().size()), suppliers_before);
    QCOMPARE(dlg.regels().size(), 1);
}

// Forty thousand levels took 22 seconds while the path text was rebuilt at every element.
void TestUblImport::deep_nesting_is_refused_quickly() {
    QByteArray xml = supplier_ubl({}, {});
    const QByteArray open = "<cac:InvoiceLine>", close = "</cac:InvoiceLine>";
    QByteArray deep;
    for (int i = 0; i < 40000; ++i)
        deep += open;
    for (int i = 0; i < 40000; ++i)
        deep += close;
    xml.insert(xml.lastIndexOf("</Invoice>"), deep);
    const UblLeesResultaat r = lees_ubl(xml);
    QVERIFY(!r.factuur);
    QVERIFY2(r.fout.contains("100 niveaus"), qPrintable(r.fout));

    // Ninety levels still read.
    xml = supplier_ubl({}, {});
    deep.clear();
    for (int i = 0; i < 90; ++i)
        deep += open;
    for (int i = 0; i < 90; ++i)
        deep += close;
    xml.insert(xml.lastIndexOf("</Invoice>"), deep);
    QVERIFY2(lees_ubl(xml).factuur, qPrintable(lees_ubl(xml).fout));
}

QTEST_MAIN(TestUblImport)
#include "test_ubl_import.moc"

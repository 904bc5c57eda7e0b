#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "documents/btw_per_tarief.h"
#include "documents/factuur_document.h"
#include "documents/factuur_pdf.h"
#include "documents/ubl_export.h"
#include "sales/factuur_document_laden.h"
#include "sales/klanten_store.h"
#include "sales/ui/facturen_page.h"
#include "support/pdf_text.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QFile>
#include <QMultiHash>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A written e-invoice read back: every leaf by its path below the root ("LegalMonetaryTotal/
// PayableAmount"), with the attributes as "path@name".
struct Ubl {
    QString root;
    QString root_ns;
    QMultiHash<QString, QString> leaf; // values() gives them last first
    QStringList values(const QString& path) const {
        QStringList v = leaf.values(path);
        std::reverse(v.begin(), v.end());
        return v;
    }
    QString value(const QString& path) const { return values(path).value(0); }
};

Ubl read_ubl(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader x(&f);
    Ubl u;
    QStringList stack;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (u.root.isEmpty()) {
                u.root = x.name().toString();
                u.root_ns = x.namespaceUri().toString();
                continue;
            }
            stack << x.name().toString();
            const QString p = stack.join('/');
            for (const auto& a : x.attributes())
                u.leaf.insert(p + '@' + a.name().toString(), a.value().toString());
        } else if (x.isCharacters() && !x.isWhitespace() && !stack.isEmpty()) {
            u.leaf.insert(stack.join('/'), x.text().toString());
        } else if (x.isEndElement() && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return x.hasError() ? Ubl{} : u;
}

qint64 cents(const QString& amount) {
    return qRound64(amount.toDouble() * 100);
}

void full_settings() {
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test & Zn");
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    s.set("bedrijf_iban", "NL91 ABNA 0417 1643 00");
    s.set("betaaltermijn", "14 dagen");
    save_settings(s);
}

void give_customers_kvk() {
    for (Klant k : load_klanten()) {
        k.kvk = QStringLiteral("8765432%1").arg(k.id);
        if (k.adres.isEmpty()) k.adres = QStringLiteral("Kade 1");
        if (k.postcode.isEmpty()) k.postcode = QStringLiteral("1000 AA");
        save_klant(k, k.id);
    }
}

QString tmp_file(const TestEnv& env, const QString& name) {
    return env.data_dir() + '/' + name;
}

} // namespace

class TestUblExport : public QObject {
    Q_OBJECT
private slots:
    void totals_and_rules_data();
    void totals_and_rules();
    void fractional_quantities_follow_the_rounding_rules();
    void pdf_list_row_and_e_invoice_show_one_total();
    void missing_data_gives_no_file_data();
    void missing_data_gives_no_file();
    void credit_note_refers_to_its_invoice_data();
    void credit_note_refers_to_its_invoice();
    void text_is_escaped();
};

void TestUblExport::totals_and_rules_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rates");
    QTest::newRow("F2024-001") << demo::F2024_001.id << 1;
    QTest::newRow("F2024-002") << demo::F2024_002.id << 1;
    QTest::newRow("F2024-003") << demo::F2024_003.id << 1;
    QTest::newRow("mixed rates") << -1 << 3;
}

void TestUblExport::totals_and_rules() {
    QFETCH(int, id);
    QFETCH(int, rates);
    TestEnv env;
    full_settings();
    give_customers_kvk();
    if (id < 0) {
        TestDocument d{
            "verkoop",
            "2024-05-02",
            {{3, 333.33, "21%"}, {1, 12.95, "9%"}, {2, 7.5, "0%"}, {1, 0.05, "21%"}, {1, -10.0, "9%"}}};
        d.klant_id = demo::KORENBLOEM.id;
        id = insert_document(d);
    }
    const QString path = tmp_file(env, "out.xml");
    const auto [ok, text] = generate_factuur_ubl(id, path);
    QVERIFY2(ok, qPrintable(text));
    const Ubl u = read_ubl(path);
    QCOMPARE(u.root, QStringLiteral("Invoice"));
    QCOMPARE(u.root_ns, QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"));

    // Every total is the sum of its parts, in cents.
    qint64 lines = 0;
    for (const QString& a : u.values("InvoiceLine/LineExtensionAmount"))
        lines += cents(a);
    const QStringList bases = u.values("TaxTotal/TaxSubtotal/TaxableAmount");
    const QStringList taxes = u.values("TaxTotal/TaxSubtotal/TaxAmount");
    const QStringList percents = u.values("TaxTotal/TaxSubtotal/TaxCategory/Percent");
    QCOMPARE(bases.size(), rates); // one subtotal per rate
    QCOMPARE(QSet<QString>(percents.begin(), percents.end()).size(), rates);
    qint64 base_sum = 0, tax_sum = 0;
    for (int i = 0; i < bases.size(); ++i) {
        base_sum += cents(bases[i]);
        tax_sum += cents(taxes[i]);
        QCOMPARE(cents(taxes[i]), qRound64(cents(bases[i]) * percents[i].toDouble() / 100.0));
    }
    QCOMPARE(base_sum, lines);
    QCOMPARE(cents(u.value("LegalMonetaryTotal/LineExtensionAmount")), lines);
    QCOMPARE(cents(u.value("LegalMonetaryTotal/TaxExclusiveAmount")), lines);
    QCOMPARE(cents(u.value("TaxTotal/TaxAmount")), tax_sum);
    QCOMPARE(cents(u.value("LegalMonetaryTotal/TaxInclusiveAmount")), lines + tax_sum);

    // The same figures as the printed invoice, which states the VAT per rate when there are several
    // and whose parts add up to its total.
    const auto document = load_factuur_document(id);
    const QList<BtwTarief> printed = btw_per_tarief(document->regels);
    QCOMPARE(printed.size(), rates);
    for (int i = 0; i < rates; ++i) {
        QCOMPARE(fmt_eur(double(cents(bases[i])) / 100), fmt_eur(printed[i].grondslag));
        QCOMPARE(fmt_eur(double(cents(taxes[i])) / 100), fmt_eur(printed[i].btw));
    }
    const Totalen t = get_factuur_totalen(id);
    QCOMPARE(fmt_eur(double(lines) / 100), fmt_eur(t.netto));
    QCOMPARE(fmt_eur(double(tax_sum) / 100), fmt_eur(t.btw));
    QCOMPARE(fmt_eur(double(lines + tax_sum) / 100), fmt_eur(t.bruto));

    // The rules, one by one.
    QCOMPARE(u.value("CustomizationID"),
             QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:nen.nl:nlcius:v1.0"));
    QCOMPARE(u.value("ProfileID"), QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
    QCOMPARE(u.value("InvoiceTypeCode"), QStringLiteral("380"));
    QCOMPARE(u.value("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID"), QStringLiteral("12345678"));
    QCOMPARE(u.value("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID@schemeID"),
             QStringLiteral("0106"));
    QCOMPARE(u.value("AccountingCustomerParty/Party/PartyLegalEntity/CompanyID@schemeID"),
             QStringLiteral("0106"));
    QVERIFY(!u.value("AccountingCustomerParty/Party/PartyLegalEntity/CompanyID").isEmpty());
    QVERIFY(!u.value("BuyerReference").isEmpty());
    QVERIFY((QStringList{"30", "58"}).contains(u.value("PaymentMeans/PaymentMeansCode")));
    QCOMPARE(u.value("PaymentMeans/PayeeFinancialAccount/ID"), QStringLiteral("NL91ABNA0417164300"));
    QCOMPARE(u.value("LegalMonetaryTotal/PayableAmount"), u.value("LegalMonetaryTotal/TaxInclusiveAmount"));
    QCOMPARE(u.value("DueDate"),
             QDate::fromString(u.value("IssueDate"), Qt::ISODate).addDays(14).toString(Qt::ISODate));
    for (const QString p : {"AccountingSupplierParty", "AccountingCustomerParty"})
        for (const QString f : {"StreetName", "CityName", "PostalZone"})
            QVERIFY2(!u.value(p + "/Party/PostalAddress/" + f).isEmpty(), qPrintable(p + f));
    for (const QString& c : u.values("InvoiceLine/Item/ClassifiedTaxCategory/ID"))
        QVERIFY(c == "S" || c == "Z");
    for (const QString& p : u.values("InvoiceLine/Price/PriceAmount"))
        QVERIFY2(p.toDouble() >= 0, qPrintable(p)); // a price is never negative
    for (const QString& q : u.values("InvoiceLine/InvoicedQuantity@unitCode"))
        QCOMPARE(q, QStringLiteral("C62"));

    // The embedded PDF is the very PDF of the invoice.
    const QString pdf_path = tmp_file(env, "out.pdf");
    QVERIFY(generate_factuur_pdf(id, pdf_path).first);
    QFile pdf(pdf_path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(u.value("AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject@mimeCode"),
             QStringLiteral("application/pdf"));
    QCOMPARE(QByteArray::fromBase64(
                 u.value("AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject").toLatin1()),
             pdf.readAll());
}

void TestUblExport::fractional_quantities_follow_the_rounding_rules() {
    // Two lines of 0.5 × € 0,03 are € 0,015 each: the rate's net is summed before rounding (€ 0,03),
    // on the printed invoice and in the e-invoice alike; the e-invoice's lines must add up to it, so
    // one of them goes to the other cent.
    TestEnv env;
    full_settings();
    give_customers_kvk();
    TestDocument d{"verkoop", "2024-05-02", {{0.5, 0.03, "21%"}, {0.5, 0.03, "21%"}}};
    d.klant_id = demo::TECH_SOLUTIONS.id;
    const int id = insert_document(d);
    const QString path = tmp_file(env, "frac.xml");
    QVERIFY(generate_factuur_ubl(id, path).first);
    const Ubl u = read_ubl(path);
    QCOMPARE(u.values("InvoiceLine/LineExtensionAmount"), (QStringList{"0.02", "0.01"}));
    QCOMPARE(u.value("TaxTotal/TaxSubtotal/TaxableAmount"), QStringLiteral("0.03"));
    QCOMPARE(u.value("LegalMonetaryTotal/TaxExclusiveAmount"), QStringLiteral("0.03"));
    QCOMPARE(fmt_eur(get_factuur_totalen(id).netto), QStringLiteral("€ 0,03"));
}

// A mixed-rate invoice with fractional quantities, whose e-invoice (lines rounded first) said € 971,03
// where its PDF said € 971,02: the PDF, its row on Verkoop and the e-invoice show one total.
void TestUblExport::pdf_list_row_and_e_invoice_show_one_total() {
    TestEnv env;
    full_settings();
    give_customers_kvk();
    TestDocument d{"verkoop",
                   "2024-05-02",
                   {{0.75, 245.93, "21%"}, {0.25, 30.35, "21%"}, {3.5, 193.62, "9%"}},
                   "openstaand"};
    d.nummer = "F2024-050";
    d.klant_id = demo::KORENBLOEM.id;
    const int id = insert_document(d);
    const QString totaal = QString::fromUtf8("€ 971,02");

    const QString pdf_path = tmp_file(env, "mix.pdf");
    QVERIFY(generate_factuur_pdf(id, pdf_path).first);
    const pdftext::Document pdf = pdftext::read_pdf(pdf_path);
    QVERIFY(pdf.ok);
    const auto label = pdf.find_line("TOTAAL incl. BTW");
    QCOMPARE(label.size(), 1);
    QStringList op_de_regel; // the words on the total's baseline
    for (const pdftext::Word& w : pdf.words)
        if (qAbs(w.baseline - label[0].baseline) < 0.5) op_de_regel << w.text;
    QVERIFY2(op_de_regel.join(' ').endsWith(totaal), qPrintable(op_de_regel.join(' ')));
    // The VAT per rate as printed: 21% over 192,03 is 40,33; 9% over 677,67 is 60,99.
    QVERIFY(!pdf.find_line(QString::fromUtf8("BTW 21% over € 192,03")).isEmpty());
    QVERIFY(!pdf.find_line(QString::fromUtf8("BTW 9% over € 677,67")).isEmpty());

    FacturenPage page("verkoop");
    page.refresh();
    int rij = -1;
    for (int r = 0; r < page.tbl_open->rowCount(); ++r)
        if (page.tbl_open->item(r, 0)->text() == d.nummer) rij = r;
    QVERIFY(rij >= 0);
    QCOMPARE(page.tbl_open->item(rij, 3)->text(), QString::fromUtf8("€ 869,70"));
    QCOMPARE(page.tbl_open->item(rij, 4)->text(), QString::fromUtf8("€ 101,32"));
    QCOMPARE(page.tbl_open->item(rij, 5)->text(), totaal);

    const QString xml_path = tmp_file(env, "mix.xml");
    QVERIFY(generate_factuur_ubl(id, xml_path).first);
    const Ubl u = read_ubl(xml_path);
    QCOMPARE(u.value("LegalMonetaryTotal/PayableAmount"), QStringLiteral("971.02"));
    QCOMPARE(u.values("TaxTotal/TaxSubtotal/TaxableAmount"), (QStringList{"192.03", "677.67"}));
    QCOMPARE(u.values("TaxTotal/TaxSubtotal/TaxAmount"), (QStringList{"40.33", "60.99"}));
    // The 21% lines add up to their taxable amount: 184,4475 and 7,5875 go out as 184,44 and 7,59.
    QCOMPARE(u.values("InvoiceLine/LineExtensionAmount"), (QStringList{"184.44", "7.59", "677.67"}));
}

void TestUblExport::missing_data_gives_no_file_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("klant_kvk");
    QTest::addColumn<QString>("klant_btwnr");
    QTest::addColumn<QString>("message"); // empty: the file is written
    QTest::newRow("seller KvK") << "bedrijf_kvk"
                                << "87654321"
                                << ""
                                << "KvK-nummer van uw bedrijf in bij Instellingen";
    QTest::newRow("seller IBAN") << "bedrijf_iban"
                                 << "87654321"
                                 << ""
                                 << "IBAN van uw bedrijf in bij Instellingen";
    QTest::newRow("seller address") << "bedrijf_stad"
                                    << "87654321"
                                    << ""
                                    << "adres (straat, postcode en plaats) van uw bedrijf";
    QTest::newRow("Dutch customer without KvK") << ""
                                                << ""
                                                << "NL999999999B01"
                                                << "KvK-nummer van klant Tech Solutions BV in bij Klanten";
    QTest::newRow("foreign customer without KvK") << ""
                                                  << ""
                                                  << "DE123456789"
                                                  << "";
}

void TestUblExport::missing_data_gives_no_file() {
    QFETCH(QString, setting);
    QFETCH(QString, klant_kvk);
    QFETCH(QString, klant_btwnr);
    QFETCH(QString, message);
    TestEnv env;
    full_settings();
    if (!setting.isEmpty()) {
        Settings s = load_settings();
        s.set(setting, "");
        save_settings(s);
    }
    Klant k = *load_klant(demo::TECH_SOLUTIONS.id);
    k.kvk = klant_kvk;
    k.btwnr = klant_btwnr;
    k.adres = "Herengracht 1";
    k.postcode = "1015 BA";
    save_klant(k, k.id);
    const QString path = tmp_file(env, "m.xml");
    const auto [ok, text] = generate_factuur_ubl(demo::F2024_001.id, path);
    if (message.isEmpty()) {
        QVERIFY2(ok, qPrintable(text));
        const Ubl u = read_ubl(path);
        QCOMPARE(u.value("AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode"),
                 QStringLiteral("DE"));
        QCOMPARE(u.value("AccountingCustomerParty/Party/PartyTaxScheme/CompanyID"),
                 QStringLiteral("DE123456789"));
        return;
    }
    QVERIFY(!ok);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY(!QFile::exists(path));
}

void TestUblExport::credit_note_refers_to_its_invoice_data() {
    QTest::addColumn<QString>("notities");
    QTest::addColumn<QString>("reference");
    QTest::newRow("existing invoice") << "Creditering van factuur F2024-001. | terugbetaald"
                                      << "F2024-001";
    QTest::newRow("unknown invoice") << "Creditering van factuur X-99"
                                     << "";
}

void TestUblExport::credit_note_refers_to_its_invoice() {
    QFETCH(QString, notities);
    QFETCH(QString, reference);
    TestEnv env;
    full_settings();
    give_customers_kvk();
    TestDocument d{"creditnota", "2024-05-02", {{1, 100.0, "21%"}}};
    d.klant_id = demo::TECH_SOLUTIONS.id;
    const int id = insert_document(d);
    get_db().exec("UPDATE facturen SET notities = ? WHERE id = ?", {notities, id});
    const QString path = tmp_file(env, "cn.xml");
    const auto [ok, text] = generate_factuur_ubl(id, path);
    QVERIFY2(ok, qPrintable(text));
    const Ubl u = read_ubl(path);
    QCOMPARE(u.root, QStringLiteral("CreditNote"));
    QCOMPARE(u.root_ns, QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"));
    QCOMPARE(u.value("CreditNoteTypeCode"), QStringLiteral("381"));
    QCOMPARE(u.value("BillingReference/InvoiceDocumentReference/ID"), reference);
    if (!reference.isEmpty())
        QCOMPARE(u.value("BillingReference/InvoiceDocumentReference/IssueDate"), demo::F2024_001.datum);
    QCOMPARE(u.value("CreditNoteLine/CreditedQuantity"), QStringLiteral("1"));
    QCOMPARE(u.value("LegalMonetaryTotal/PayableAmount"), QStringLiteral("121.00"));
    QVERIFY(!u.value("PaymentMeans/PaymentDueDate").isEmpty());
}

void TestUblExport::text_is_escaped() {
    TestEnv env;
    full_settings();
    give_customers_kvk();
    TestDocument d{"verkoop", "2024-05-02", {{1, 10.0, "21%", "<b>Tom & \"Jerry\"</b> ]]>"}}};
    d.klant_id = demo::TECH_SOLUTIONS.id;
    const int id = insert_document(d);
    const QString path = tmp_file(env, "esc.xml");
    QVERIFY(generate_factuur_ubl(id, path).first);
    const Ubl u = read_ubl(path);
    QCOMPARE(u.value("InvoiceLine/Item/Name"), QStringLiteral("<b>Tom & \"Jerry\"</b> ]]>"));
    QCOMPARE(u.value("AccountingSupplierParty/Party/PartyName/Name"), QStringLiteral("Velmora Test & Zn"));
}

QTEST_MAIN(TestUblExport)
#include "test_ubl_export.moc"

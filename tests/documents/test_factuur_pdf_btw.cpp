#include "core/settings.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "support/pdf_text.h"
#include "support/test_env.h"

#include <QtTest>

namespace {

FactuurDocument document(const QList<Regel>& regels, const QString& type = "verkoop") {
    FactuurDocument d;
    d.type = type;
    d.nummer = "F2024-010";
    d.datum = "2024-05-02";
    d.leverancier = "Klant BV";
    d.regels = regels;
    return d;
}

pdftext::Document draw(const TestEnv& env, const FactuurDocument& d) {
    Settings s = load_settings();
    s.set("bedrijf_iban", "NL91ABNA0417164300");
    const QString path = env.path("f.pdf");
    if (!draw_factuur_pdf(d, s, DEFAULT_BLOCKS(), path).first) return {};
    return pdftext::read_pdf(path);
}

} // namespace

class TestFactuurPdfBtw : public QObject {
    Q_OBJECT
private slots:
    void vat_per_rate_rows();
    void one_rate_keeps_its_single_row();
    void credit_note_title_and_reference();
    void invoice_keeps_its_number_label_and_status();
};

void TestFactuurPdfBtw::vat_per_rate_rows() {
    TestEnv env;
    const auto pdf = draw(env, document({{"A", 1, 9.0, "9%"}, {"B", 2, 500.0, "21%"}, {"C", 1, 40.0, "0%"}}));
    QVERIFY(pdf.ok);
    const QList<QString> labels{"BTW 21% over € 1.000,00", "BTW 9% over € 9,00", "BTW 0% over € 40,00"};
    const QList<QString> amounts{"€ 210,00", "€ 0,81", "€ 0,00"};
    double previous = 1e9;
    const auto iban = pdf.find_line("Betalen op");
    QCOMPARE(iban.size(), 1);
    for (int i = 0; i < labels.size(); ++i) {
        const auto row = pdf.find_line(labels[i]);
        QCOMPARE(row.size(), 1);
        QVERIFY(row[0].baseline < previous); // in the order 21, 9, 0, downwards
        previous = row[0].baseline;
        QVERIFY2(pdf.find_line(amounts[i]).size() >= 1, qPrintable(amounts[i]));
        QVERIFY(!row[0].box.intersects(iban[0].box));
    }
    QVERIFY(pdf.find_line("BTW").size() >= 3);
    const auto total = pdf.find_line("TOTAAL incl. BTW");
    QCOMPARE(total.size(), 1);
    QVERIFY(total[0].baseline < previous);
    QVERIFY(total[0].box.bottom() < iban[0].box.top()); // above the IBAN line, not over it
}

void TestFactuurPdfBtw::one_rate_keeps_its_single_row() {
    TestEnv env;
    const auto pdf = draw(env, document({{"A", 1, 9.0, "21%"}, {"B", 2, 500.0, "onbekend"}}));
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.find_line(" over ").size(), 0);
    QCOMPARE(pdf.find("FACTUUR").size(), 1);
    const QStringList rows{"Subtotaal excl. BTW", "€ 1.009,00", "€ 211,89", "TOTAAL incl. BTW", "€ 1.220,89"};
    for (const QString& r : rows)
        QVERIFY2(!pdf.find_line(r).isEmpty(), qPrintable(r));
}

void TestFactuurPdfBtw::credit_note_title_and_reference() {
    TestEnv env;
    FactuurDocument d = document({{"A", 1, 100.0, "21%"}}, "creditnota");
    d.nummer = "CN-2024-001";
    d.status = "betaald"; // every credit note is, so its status tells nothing
    d.referentie = "Creditering van factuur F2024-001";
    const auto pdf = draw(env, d);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.find("CREDITNOTA").size(), 1);
    QCOMPARE(pdf.find("FACTUUR").size(), 0);
    const auto nummer = pdf.find_line("Creditnotanummer:");
    QCOMPARE(nummer.size(), 1);
    QVERIFY(!pdf.find_line("CN-2024-001").isEmpty());
    QCOMPARE(pdf.find_line("Factuurnummer:").size(), 0);
    QCOMPARE(pdf.find_line("Status:").size(), 0);
    QCOMPARE(pdf.find_line("BETAALD").size(), 0);
    const auto ref = pdf.find_line("Referentie: Creditering van factuur F2024-001");
    QCOMPARE(ref.size(), 1);
    QVERIFY(ref[0].baseline < pdf.find_line("Datum:").value(0).baseline);
    QVERIFY(!pdf.find_line("€ 121,00").isEmpty()); // amounts as stored
}

void TestFactuurPdfBtw::invoice_keeps_its_number_label_and_status() {
    TestEnv env;
    FactuurDocument d = document({{"A", 1, 100.0, "21%"}});
    d.status = "betaald";
    const auto pdf = draw(env, d);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.find_line("Factuurnummer:").size(), 1);
    QCOMPARE(pdf.find_line("Creditnotanummer:").size(), 0);
    QCOMPARE(pdf.find_line("Status:").size(), 1);
    QCOMPARE(pdf.find_line("BETAALD").size(), 1);
}

QTEST_MAIN(TestFactuurPdfBtw)
#include "test_factuur_pdf_btw.moc"

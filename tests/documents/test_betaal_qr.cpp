// The payment QR code: the EPC credit-transfer payload, its checks, and the code on the invoice PDF read
// back with a scanner from a 300 dpi rendering.
#include "core/document_totalen.h"
#include "core/settings.h"
#include "documents/epc_qr.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/qr_code.h"
#include "support/pdf_text.h"
#include "support/qr_scan.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QtTest>

namespace {
const QString IBAN = QStringLiteral("NL91ABNA0417164300"); // a valid test IBAN

EpcOverboeking overboeking(double bedrag = 877.25) {
    return EpcOverboeking{QString(), QStringLiteral("Velmora Test B.V."), IBAN, bedrag,
                          QStringLiteral("F2024-002")};
}

Settings bedrijf(const QString& iban = IBAN) {
    Settings s = DEFAULT_SETTINGS();
    s.set("bedrijf_naam", "Velmora Test B.V.");
    s.set("bedrijf_iban", iban);
    return s;
}

FactuurDocument factuur(const QString& status = QStringLiteral("openstaand")) {
    FactuurDocument f;
    f.nummer = QStringLiteral("F2024-017");
    f.datum = QStringLiteral("2024-05-31");
    f.status = status;
    f.regels = {Regel{QStringLiteral("Webdesign"), 2, 500.0, QStringLiteral("21%")},
                Regel{QStringLiteral("Hosting"), 3, 25.0, QStringLiteral("9%")}};
    return f;
}

Layout met_qr(bool zichtbaar) {
    Layout l = DEFAULT_BLOCKS();
    (*find_block(l, QString::fromLatin1(QR_BLOCK)))["visible"] = zichtbaar;
    return l;
}
} // namespace

class TestBetaalQr : public QObject {
    Q_OBJECT
private slots:
    void payload_lines();
    void payload_left_out_data();
    void payload_left_out();
    void fields_are_kept_to_one_line_and_their_length();
    void iban_check_data();
    void iban_check();
    void invoice_code_scans_back();
    void invoice_without_code_data();
    void invoice_without_code();
    void symbol_is_a_qr_code_the_epc_allows();
};

void TestBetaalQr::payload_lines() {
    QCOMPARE(
        epc_payload(overboeking()),
        QByteArray("BCD\n002\n1\nSCT\n\nVelmora Test B.V.\nNL91ABNA0417164300\nEUR877.25\n\n\nF2024-002"));
    EpcOverboeking o = overboeking(40);
    o.bic = QStringLiteral("abnanl2a");
    o.iban = QStringLiteral("nl91 abna 0417 1643 00");
    QCOMPARE(
        epc_payload(o),
        QByteArray(
            "BCD\n002\n1\nSCT\nABNANL2A\nVelmora Test B.V.\nNL91ABNA0417164300\nEUR40.00\n\n\nF2024-002"));
    // Without remittance the payload ends with the amount: nothing after the last element.
    o.omschrijving.clear();
    o.bic = QStringLiteral("ABN"); // no BIC at all rather than a wrong one
    QCOMPARE(epc_payload(o),
             QByteArray("BCD\n002\n1\nSCT\n\nVelmora Test B.V.\nNL91ABNA0417164300\nEUR40.00"));
    // UTF-8, character set 1.
    o.naam = QStringLiteral("Café Zoë");
    QVERIFY(epc_payload(o).contains("\nCaf\xc3\xa9 Zo\xc3\xab\n"));
}

void TestBetaalQr::payload_left_out_data() {
    QTest::addColumn<QString>("iban");
    QTest::addColumn<double>("bedrag");
    QTest::addColumn<bool>("leeg");
    QTest::newRow("no IBAN") << QString() << 10.0 << true;
    QTest::newRow("IBAN with a wrong check") << "NL92ABNA0417164300" << 10.0 << true;
    QTest::newRow("zero") << IBAN << 0.0 << true;
    QTest::newRow("half a cent rounds to nothing") << IBAN << 0.004 << true;
    QTest::newRow("the smallest") << IBAN << 0.01 << false;
    QTest::newRow("negative (credit)") << IBAN << -25.0 << true;
    QTest::newRow("the largest") << IBAN << 999999999.99 << false;
    QTest::newRow("above the largest") << IBAN << 1000000000.0 << true;
    QTest::newRow("not a number") << IBAN << qQNaN() << true;
}

void TestBetaalQr::payload_left_out() {
    QFETCH(QString, iban);
    QFETCH(double, bedrag);
    QFETCH(bool, leeg);
    EpcOverboeking o = overboeking(bedrag);
    o.iban = iban;
    const QByteArray p = epc_payload(o);
    QCOMPARE(p.isEmpty(), leeg);
    if (!leeg) QVERIFY(p.contains("\nEUR" + QByteArray(bedrag < 1 ? "0.01" : "999999999.99") + "\n"));
}

void TestBetaalQr::fields_are_kept_to_one_line_and_their_length() {
    EpcOverboeking o = overboeking();
    o.naam = QString(80, QChar('N'));
    o.omschrijving = QStringLiteral("F1\nregel twee\r") + QString(200, QChar('x'));
    const QList<QByteArray> regels = epc_payload(o).split('\n');
    QCOMPARE(regels.size(), 11);
    QCOMPARE(regels[5], QByteArray(70, 'N'));
    QVERIFY(regels[10].startsWith("F1 regel twee xxx"));
    QCOMPARE(regels[10].size(), 140);
    // Seventy three-byte characters and 140 more do not fit in the 331 bytes: then there is no code.
    o.naam = QString(70, QChar(0x20AC));
    o.omschrijving = QString(140, QChar(0x20AC));
    QVERIFY(epc_payload(o).isEmpty());
}

void TestBetaalQr::iban_check_data() {
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("geldig");
    QTest::newRow("plain") << IBAN << IBAN;
    QTest::newRow("grouped, lower case") << "nl91 abna 0417 1643 00" << IBAN;
    QTest::newRow("German") << "DE89 3704 0044 0532 0130 00"
                            << "DE89370400440532013000";
    QTest::newRow("one digit off") << "NL91ABNA0417164301" << QString();
    QTest::newRow("too short") << "NL91ABNA" << QString();
    QTest::newRow("letters in the check") << "NLXXABNA0417164300" << QString();
}

void TestBetaalQr::iban_check() {
    QFETCH(QString, iban);
    QFETCH(QString, geldig);
    QCOMPARE(geldige_iban(iban), geldig);
}

void TestBetaalQr::invoice_code_scans_back() {
    TestEnv env(false);
    const FactuurDocument f = factuur();
    const QString pad = env.path("factuur.pdf");
    const auto [ok, uit] = draw_factuur_pdf(f, bedrijf(), met_qr(true), pad);
    QVERIFY2(ok, qPrintable(uit));
    QString fout;
    const auto gelezen = scan_qr(pad, 0, &fout);
    QVERIFY2(gelezen, qPrintable(fout));
    // The amount is the invoice's total as printed: 2 × 500 + 21 % and 3 × 25 + 9 %.
    const QByteArray verwacht =
        "BCD\n002\n1\nSCT\n\nVelmora Test B.V.\nNL91ABNA0417164300\nEUR1291.75\n\n\nF2024-017";
    QCOMPARE(epc_payload(epc_overboeking(bedrijf(), bereken_regels(f.regels).bruto, f.nummer)), verwacht);
    QCOMPARE(*gelezen, verwacht); // byte for byte
    QVERIFY(!pdftext::read_pdf(pad).find_line("€ 1.291,75").isEmpty());

    // In its block: the page is white outside the code's square, dark inside it somewhere.
    const LayoutBlock& b = *find_block(DEFAULT_BLOCKS(), QString::fromLatin1(QR_BLOCK));
    const double k = 72.0 / 25.4;
    const QRectF blok(block_number(b, "x") * k, block_number(b, "y") * k, block_number(b, "w") * k,
                      block_number(b, "h") * k);
    QCOMPARE(pdftext::pixel(pad, 0, blok.topLeft() + QPointF(1, 1)), QColor(Qt::white)); // quiet zone
    bool donker = false;
    for (double x = blok.left(); x < blok.right() && !donker; x += 1)
        donker = pdftext::pixel(pad, 0, QPointF(x, blok.center().y())).lightness() < 60;
    QVERIFY(donker);
}

void TestBetaalQr::invoice_without_code_data() {
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("zichtbaar");
    QTest::newRow("block hidden") << IBAN << "openstaand"
                                  << "verkoop" << false;
    QTest::newRow("no IBAN") << QString() << "openstaand"
                             << "verkoop" << true;
    QTest::newRow("paid") << IBAN << "betaald"
                          << "verkoop" << true;
    QTest::newRow("credit note") << IBAN << "openstaand"
                                 << "creditnota" << true;
    QTest::newRow("purchase") << IBAN << "openstaand"
                              << "inkoop" << true;
}

void TestBetaalQr::invoice_without_code() {
    QFETCH(QString, iban);
    QFETCH(QString, status);
    QFETCH(QString, type);
    QFETCH(bool, zichtbaar);
    TestEnv env(false);
    FactuurDocument f = factuur(status);
    f.type = type;
    const QString pad = env.path("factuur.pdf");
    QVERIFY(draw_factuur_pdf(f, bedrijf(iban), met_qr(zichtbaar), pad).first);
    QString fout;
    QVERIFY(!scan_qr(pad, 0, &fout));
}

// The symbol libqrencode makes: a real QR code within the versions the EPC allows.
void TestBetaalQr::symbol_is_a_qr_code_the_epc_allows() {
    const auto code = qr_encode(epc_payload(overboeking()));
    QVERIFY(code);
    QCOMPARE((code->size - 17) % 4, 0);                           // a real symbol: 21, 25, 29, ... modules
    QVERIFY(code->size <= 69);                                    // at most version 13, as the EPC allows
    QVERIFY(code->at(0, 0) && code->at(6, 0) && !code->at(7, 0)); // the top-left finder pattern
    QVERIFY(!qr_encode(QByteArray()));
}

QTEST_MAIN(TestBetaalQr)
#include "test_betaal_qr.moc"

// "Importeer uit PDF" decided apart from the editor: which readers run in which mode, the messages,
// the lines to book, the date and the supplier, on real PDFs and against the local AI stand-in.
#include "core/clock.h"
#include "core/document_totalen.h"
#include "core/settings.h"
#include "purchases/pdf_import.h"
#include "support/gemini_server.h"
#include "support/invoice_pdfs.h"
#include "support/test_files.h"

#include <QFile>
#include <QTest>
#include <memory>

using invoice_pdfs::Text;

namespace {

QString lines_text(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& g : regels)
        out << QStringLiteral("%1 %2x%3 %4")
                   .arg(g.omschrijving, QString::number(g.aantal, 'g', QLocale::FloatingPointShortest),
                        QString::number(g.prijs, 'g', QLocale::FloatingPointShortest), g.btw_tarief);
    return out.join("; ");
}

Settings settings(const QString& methode, const QString& key) {
    Settings s = DEFAULT_SETTINGS();
    s.set("pdf_import_methode", methode);
    s.set("gemini_api_key", key);
    return s;
}

std::optional<double> none() {
    return std::nullopt;
}

} // namespace

class TestPdfImport : public QObject {
    Q_OBJECT
    std::unique_ptr<GeminiServer> server_;
    QTemporaryDir dir_;

    QString file(const QString& name) const { return dir_.filePath(name); }

    PdfImportInvoer invoer(const QString& name) const {
        PdfImportInvoer in;
        in.bijlage_pad = name.isEmpty() ? QString() : file(name);
        in.datum = today();
        in.nieuw = true;
        return in;
    }

private slots:
    void initTestCase() {
        server_ = std::make_unique<GeminiServer>();
        QVERIFY2(server_->error().isEmpty(), qPrintable(server_->error()));
        // Figures that agree, with number, date and the supplier's e-mail.
        invoice_pdfs::write(file("validerend.pdf"),
                            {{330, 40, "Factuurnummer: F2024-0042\nFactuurdatum: 05-03-2024"},
                             {60, 500, "Subtotaal 100,00"},
                             {60, 520, "21% BTW 21,00"},
                             {60, 540, "Totaal 121,00"},
                             {60, 780, "Vragen? info@acme-trade.nl"}});
        QFile::copy(file("validerend.pdf"), file("HOOFDLETTERS.PDF"));
        // Goods at 21 % and 9 %: 15,00 VAT on 100,00.
        invoice_pdfs::write(file("gemengd.pdf"), {{60, 500, "Subtotaal 100,00"},
                                                  {60, 520, "Totaal btw 15,00"},
                                                  {60, 540, "Totaal incl. BTW 115,00"}});
        // Only a total: nothing to validate.
        invoice_pdfs::write(file("onvolledig.pdf"),
                            {{60, 500, "Te betalen € 121,00"}, {60, 780, "info@bouwmarkt-west.nl"}});
        invoice_pdfs::write_scan(file("scan.pdf"));
        invoice_pdfs::write_scan(file("lege_scan.pdf"), QString());
        write_file(file("tekst.pdf"), "Geen PDF\nTotaal 121,00\n");
    }
    void cleanupTestCase() { server_.reset(); }
    void init() {
        server_->clear();
        server_->use();
    }

    void readers_by_method_data() {
        QTest::addColumn<QString>("methode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("lezer"); // empty: stopped with the editor unchanged
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("eigen never asks") << "eigen"
                                          << "goed"
                                          << "onvolledig.pdf"
                                          << "eigen parser" << 0 << QStringList();
        QTest::newRow("fallback, rules validate: AI never asked") << "fallback"
                                                                  << "goed"
                                                                  << "validerend.pdf"
                                                                  << "eigen parser" << 0 << QStringList();
        QTest::newRow("fallback, no key: rules as they are") << "fallback"
                                                             << ""
                                                             << "onvolledig.pdf"
                                                             << "eigen parser" << 0 << QStringList();
        QTest::newRow("fallback, rules do not validate: AI") << "fallback"
                                                             << "goed"
                                                             << "onvolledig.pdf"
                                                             << "Gemini AI" << 1 << QStringList();
        QTest::newRow("fallback, AI error: rules stay") << "fallback"
                                                        << "http400"
                                                        << "onvolledig.pdf"
                                                        << "eigen parser" << 1 << QStringList{"Gemini fout"};
        QTest::newRow("fallback, AI beyond the editor: rules stay")
            << "fallback"
            << "reus"
            << "onvolledig.pdf"
            << "eigen parser" << 1 << QStringList{"Gemini fout"};
        QTest::newRow("fallback, scan: AI reads it") << "fallback"
                                                     << "fenced"
                                                     << "scan.pdf"
                                                     << "Gemini AI" << 1 << QStringList();
        QTest::newRow("gemini first") << "gemini"
                                      << "goed"
                                      << "validerend.pdf"
                                      << "Gemini AI" << 1 << QStringList();
        QTest::newRow("gemini error: rules") << "gemini"
                                             << "http400"
                                             << "validerend.pdf"
                                             << "eigen parser" << 1 << QStringList{"Gemini fout"};
        QTest::newRow("gemini without total: rules, silently") << "gemini"
                                                               << "leeg"
                                                               << "validerend.pdf"
                                                               << "eigen parser" << 1 << QStringList();
        QTest::newRow("gemini without key: rules") << "gemini"
                                                   << " "
                                                   << "validerend.pdf"
                                                   << "eigen parser" << 0 << QStringList();
        QTest::newRow("unknown method counts as eigen") << "Gemini"
                                                        << "goed"
                                                        << "onvolledig.pdf"
                                                        << "eigen parser" << 0 << QStringList();
        QTest::newRow("upper-case extension") << "eigen"
                                              << ""
                                              << "HOOFDLETTERS.PDF"
                                              << "eigen parser" << 0 << QStringList();
        QTest::newRow("scan, eigen: read by OCR") << "eigen"
                                                  << "goed"
                                                  << "scan.pdf"
                                                  << "eigen parser" << 0 << QStringList();
        QTest::newRow("scan, AI without total: OCR's total stays") << "fallback"
                                                                   << "leeg"
                                                                   << "scan.pdf"
                                                                   << "eigen parser" << 1 << QStringList();
        QTest::newRow("blank scan, eigen: nothing recognised") << "eigen"
                                                               << "goed"
                                                               << "lege_scan.pdf"
                                                               << "" << 0 << QStringList{"Importeer"};
        QTest::newRow("blank scan, AI without total") << "fallback"
                                                      << "leeg"
                                                      << "lege_scan.pdf"
                                                      << "" << 1 << QStringList{"Importeer"};
        QTest::newRow("blank scan, AI error") << "fallback"
                                              << "http400"
                                              << "lege_scan.pdf"
                                              << "" << 1 << QStringList{"Gemini fout", "Importeer"};
        QTest::newRow("text renamed to .pdf") << "fallback"
                                              << ""
                                              << "tekst.pdf"
                                              << "" << 0 << QStringList{"Importeer"};
        QTest::newRow("missing attachment file") << "fallback"
                                                 << "goed"
                                                 << "weg.pdf"
                                                 << "" << 0 << QStringList{"Importeer"};
    }
    void readers_by_method() {
        QFETCH(QString, methode);
        QFETCH(QString, key);
        QFETCH(QString, pdf);
        QFETCH(QString, lezer);
        QFETCH(int, requests);
        QFETCH(QStringList, titles);
        PdfImportInvoer in = invoer(pdf);
        int waits = 0;
        in.wacht = [&](const std::function<void()>& call) {
            ++waits;
            call();
        };
        const PdfImportResultaat r = importeer_pdf(settings(methode, key), in);
        QCOMPARE(server_->requests().size(), requests);
        QCOMPARE(waits, requests); // the editor blocks input exactly around each request
        QStringList got;
        for (const PdfMelding& m : r.meldingen) {
            got << m.titel;
            QVERIFY(m.waarschuwing);
            if (m.titel == "Gemini fout") {
                QVERIFY2(m.tekst.startsWith(key == "reus"
                                                ? "Gemini API fout:\nGemini gaf bij regel 1 een aantal"
                                                : "Gemini API fout:\nHTTP 400: {"),
                         qPrintable(m.tekst));
                QCOMPARE(m.tekst.endsWith("\n\nValt terug op eigen parser."), methode == "gemini");
            } else {
                QCOMPARE(m.tekst, QString("Geen bedragen herkend in PDF."));
            }
        }
        QCOMPARE(got, titles);
        QCOMPARE(r.toepassen, !lezer.isEmpty());
        if (lezer.isEmpty()) {
            QVERIFY(r.regels.isEmpty() && !r.datum && !r.leverancier);
            return;
        }
        QCOMPARE(r.samenvatting.lezer, lezer);
        // Only figures the rules took from recognised text are flagged for checking.
        const bool ocr = pdf == "scan.pdf" && lezer == "eigen parser";
        QCOMPARE(r.samenvatting.ocr, ocr);
        QCOMPARE(r.via_ocr, ocr);
        if (ocr) QCOMPARE(r.samenvatting.totaal, std::optional<double>(121.0));
        if (pdf == "onvolledig.pdf" && lezer == "eigen parser") {
            QCOMPARE(r.samenvatting.totaal, std::optional<double>(121.0));
            QVERIFY(!r.samenvatting.validated);
        }
    }

    void needs_a_pdf_attachment_data() {
        QTest::addColumn<QString>("pad");
        QTest::newRow("none") << "";
        QTest::newRow("not a pdf nor a picture") << "bon.docx";
        QTest::newRow("pdf only in the middle") << "bon.pdf.txt";
    }
    void needs_a_pdf_attachment() {
        QFETCH(QString, pad);
        const PdfImportResultaat r = importeer_pdf(settings("fallback", "goed"), invoer(pad));
        QCOMPARE(r.meldingen.size(), 1);
        QVERIFY(!r.meldingen[0].waarschuwing);
        QCOMPARE(r.meldingen[0].titel, QString("Importeer"));
        QCOMPARE(r.meldingen[0].tekst, QString("Upload eerst een PDF bijlage."));
        QVERIFY(!r.toepassen);
        QVERIFY(server_->requests().isEmpty());
    }

    // A file past the reader's limits is refused with the limit named; nothing is filled in and the AI
    // is not asked to read it either.
    void pdf_past_a_limit_changes_nothing() {
        QList<invoice_pdfs::Text> pages;
        for (int p = 0; p < 51; ++p)
            pages << invoice_pdfs::Text{60, 500, "Totaal 121,00", p};
        invoice_pdfs::write(file("dik.pdf"), pages, 51);
        const PdfImportResultaat r = importeer_pdf(settings("fallback", "goed"), invoer("dik.pdf"));
        QCOMPARE(r.meldingen.size(), 1);
        QCOMPARE(r.meldingen[0].titel, QString("Importeer"));
        QVERIFY2(r.meldingen[0].tekst.contains("meer dan 50 pagina's"), qPrintable(r.meldingen[0].tekst));
        QVERIFY(!r.toepassen && r.regels.isEmpty());
        QVERIFY(server_->requests().isEmpty());
    }

    void mixed_rates_are_split() {
        const PdfImportResultaat r = importeer_pdf(settings("eigen", ""), invoer("gemengd.pdf"));
        QCOMPARE(lines_text(r.regels), QString("Zie bijlage 1x50 21%; Zie bijlage 1x50 9%"));
        QCOMPARE(fmt_eur(bereken_regels(r.regels).btw), QString("€ 15,00")); // what the editor will show
        QCOMPARE(r.samenvatting.btw, std::optional<double>(15.0));
    }

    void usable_ai_lines_are_added() {
        const PdfImportResultaat r = importeer_pdf(settings("fallback", "goed"), invoer("onvolledig.pdf"));
        QCOMPARE(lines_text(r.regels), QString("Schroeven 4x12.5 21%; Handboek 1x50 9%"));
        QVERIFY(r.samenvatting.validated);
    }

    void date_only_on_a_field_showing_today_data() {
        QTest::addColumn<QDate>("field");
        QTest::addColumn<bool>("nieuw");
        QTest::addColumn<QDate>("expect"); // invalid: the field keeps its date
        QTest::newRow("new invoice") << today() << true << QDate(2024, 3, 5);
        QTest::newRow("existing invoice dated last week") << today().addDays(-7) << false << QDate();
        QTest::newRow("new invoice, date changed by hand") << today().addDays(1) << true << QDate();
    }
    void date_only_on_a_field_showing_today() {
        QFETCH(QDate, field);
        QFETCH(bool, nieuw);
        QFETCH(QDate, expect);
        PdfImportInvoer in = invoer("validerend.pdf");
        in.datum = field;
        in.nieuw = nieuw;
        const PdfImportResultaat r = importeer_pdf(settings("eigen", ""), in);
        QVERIFY(r.toepassen);
        QCOMPARE(r.datum.value_or(QDate()), expect);
    }

    void supplier_preselection_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("nieuw");
        QTest::addColumn<bool>("gekozen");
        QTest::addColumn<int>("index"); // -1: the choice stays
        // The rules read "Bouwmarkt West" from the e-mail address; the AI answers "Acme Trade".
        QTest::newRow("new, untouched: name from the PDF") << "" << true << false << 0;
        QTest::newRow("new, untouched: the AI's name, first match ignoring case")
            << "goed" << true << false << 2;
        QTest::newRow("picked by hand") << "goed" << true << true << -1;
        QTest::newRow("existing invoice") << "goed" << false << false << -1;
    }
    void supplier_preselection() {
        QFETCH(QString, key);
        QFETCH(bool, nieuw);
        QFETCH(bool, gekozen);
        QFETCH(int, index);
        PdfImportInvoer in = invoer("onvolledig.pdf");
        in.leveranciers = {"Bouwmarkt West B.V.", "Acme", "ACME TRADE Nederland", "Acme Trade"};
        in.nieuw = nieuw;
        in.leverancier_gekozen = gekozen;
        const PdfImportResultaat r = importeer_pdf(settings("fallback", key), in);
        QCOMPARE(r.leverancier.value_or(-1), index);
    }

    void lines_to_book_data() {
        QTest::addColumn<FactuurExtractie>("result");
        QTest::addColumn<QString>("lines");
        auto figures = [](std::optional<double> sub, std::optional<double> btw, double tot,
                          std::optional<QString> nr = std::nullopt) {
            FactuurExtractie r;
            r.subtotaal = sub;
            r.btw = btw;
            r.totaal = tot;
            r.factuurnr = nr;
            return r;
        };
        QTest::newRow("9 % with number") << figures(100, 9, 109, "F-12") << "Zie bijlage F-12 1x100 9%";
        QTest::newRow("only a total") << figures(none(), none(), 121) << "Zie bijlage 1x100 21%";
        QTest::newRow("1 % is 0 %") << figures(1000, 10, 1010) << "Zie bijlage 1x1000 0%";
        QTest::newRow("21 %") << figures(100, 21, 121) << "Zie bijlage 1x100 21%";
        QTest::newRow("25 % counts as 21 %") << figures(100, 25, 125) << "Zie bijlage 1x100 21%";
        QTest::newRow("10.5 % rounds to even 10: 9 %") << figures(100, 10.5, 110.5) << "Zie bijlage 1x100 9%";
        QTest::newRow("15 % between 9 and 21")
            << figures(100, 15, 115) << "Zie bijlage 1x50 21%; Zie bijlage 1x50 9%";
        QTest::newRow("5 % between 0 and 9")
            << figures(100, 5, 105) << "Zie bijlage 1x55.56 9%; Zie bijlage 1x44.44 0%";
        QTest::newRow("1.5 % rounds to 2: split")
            << figures(200, 3, 203) << "Zie bijlage 1x33.33 9%; Zie bijlage 1x166.67 0%";
        QTest::newRow("no subtotal: total minus VAT, at 9 %")
            << figures(none(), 9, 109) << "Zie bijlage 1x100 9%";
        QTest::newRow("no subtotal, mixed")
            << figures(none(), 15, 115) << "Zie bijlage 1x50 21%; Zie bijlage 1x50 9%";
        QTest::newRow("VAT above the total: total at 21 %")
            << figures(none(), 130, 121) << "Zie bijlage 1x100 21%";
        QTest::newRow("price rounded to cents") << figures(none(), none(), 100) << "Zie bijlage 1x82.64 21%";

        FactuurExtractie ai = figures(100, 9, 109);
        ai.regels = {{"Hout", 2, 10.004, "21%"},
                     {"", 1, 5, "21%"},
                     {"Gratis", 1, 0, "9%"},
                     {"Lijm", 1, 3, "5%"},
                     {"Verf", 1.5, 4.25, QString()}};
        QTest::newRow("AI lines: empty and free skipped, unknown rate 21 %, missing rate from the VAT")
            << ai << "Hout 2x10 21%; Lijm 1x3 21%; Verf 1.5x4.25 9%";
        FactuurExtractie unusable = figures(100, 21, 121);
        unusable.regels = {{"Gratis", 1, 0, "21%"}};
        QTest::newRow("AI lines all unusable: no lines") << unusable << "";
    }
    void lines_to_book() {
        QFETCH(FactuurExtractie, result);
        QTEST(lines_text(pdf_regels(result)), "lines");
    }

    void date_texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day first") << "05-03-2024" << QDate(2024, 3, 5);
        QTest::newRow("year first") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("slashes, no leading zeros") << "5/3/2024" << QDate(2024, 3, 5);
        QTest::newRow("year first with slashes") << "2024/03/05" << QDate(2024, 3, 5);
        QTest::newRow("spaces around the numbers") << "05 -03- 2024" << QDate(2024, 3, 5);
        QTest::newRow("first day the field holds") << "01-01-2000" << QDate(2000, 1, 1);
        QTest::newRow("two-digit year is year 24") << "05-03-24" << QDate();
        QTest::newRow("before the field's first day") << "31-12-1999" << QDate();
        QTest::newRow("no such day") << "31-02-2024" << QDate();
        QTest::newRow("written out") << "12 maart 2024" << QDate();
        QTest::newRow("two parts") << "05-2024" << QDate();
        QTest::newRow("four parts") << "05-03-2024-1" << QDate();
        QTest::newRow("not whole numbers") << "05-03-2024.5" << QDate();
    }
    void date_texts() {
        QFETCH(QString, text);
        QTEST(pdf_datum(text, QDate(2000, 1, 1), QDate(9999, 12, 31)).value_or(QDate()), "date");
    }
};

QTEST_MAIN(TestPdfImport)
#include "test_pdf_import.moc"

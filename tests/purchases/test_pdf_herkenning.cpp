// The rule-based reader of supplier invoices on real PDFs drawn at test time: figures, number, date
// and supplier name from the text blocks, and unreadable files.
#include "purchases/pdf_herkenning.h"
#include "support/invoice_pdfs.h"
#include "support/test_files.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

using invoice_pdfs::Text;

namespace {

QVariant opt(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}
QVariant opt(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
}

const QVariant NONE;

// Labels are drawn as one column and their amounts as a second one afterwards, the way table-like
// invoices come out: each then is a block of its own on the same row.
QList<Text> column_pairs(double top, const QStringList& labels, const QStringList& amounts, int page = 0) {
    QList<Text> out;
    for (int i = 0; i < labels.size(); ++i)
        out << Text{60, top + 20 * i, labels[i], page};
    for (int i = 0; i < amounts.size(); ++i)
        out << Text{450, top + 20 * i, amounts[i], page};
    return out;
}

// A PDF written by hand: `pages` pages that all run `content` with Helvetica as /F1, for shapes the
// program's own writer never makes (thousands of pages, millions of text operators).
QByteArray raw_pdf(int pages, const QByteArray& content) {
    QList<QByteArray> objects;
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(5 + i) + " 0 R ";
    objects << "<</Type/Catalog/Pages 2 0 R>>"
            << "<</Type/Pages/Kids[" + kids + "]/Count " + QByteArray::number(pages) + ">>"
            << "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream"
            << "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>";
    for (int i = 0; i < pages; ++i)
        objects << "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 3 0 R"
                   "/Resources<</Font<</F1 4 0 R>>>>>>";
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QList<Text> header(const QString& lines) {
    return {{60, 40, QStringLiteral("Leverancier B.V.")}, {330, 60, lines}};
}

} // namespace

class TestPdfHerkenning : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString pdf(const QString& name, const QList<Text>& texts) {
        const QString path = dir_.filePath(name);
        invoice_pdfs::write(path, texts);
        return path;
    }

private slots:
    void reads_the_figures_data() {
        QTest::addColumn<QList<Text>>("texts");
        QTest::addColumn<QVariant>("subtotaal");
        QTest::addColumn<QVariant>("btw");
        QTest::addColumn<QVariant>("totaal");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QVariant>("factuurnr");
        QTest::addColumn<QVariant>("datum");

        QTest::newRow("label and amount in a block each, stacked")
            << (header("Factuurnummer: F2024-0042\nFactuurdatum: 05-03-2024") +
                QList<Text>{
                    {60, 500, "Subtotaal 100,00"}, {60, 520, "21% BTW 21,00"}, {60, 540, "Totaal 121,00"}})
            << QVariant(100.0) << QVariant(21.0) << QVariant(121.0) << true << QVariant("F2024-0042")
            << QVariant("05-03-2024");
        // The VAT label's block holds the subtotal first, so the first amount of the block is 100,00.
        QTest::newRow("all labels and amounts in one block")
            << (header("Factuurdatum: 2024-03-05") +
                QList<Text>{{60, 500, "Subtotaal 100,00\n21% BTW 21,00\nTotaal 121,00"}})
            << QVariant(100.0) << QVariant(100.0) << QVariant(121.0) << false << NONE
            << QVariant("2024-03-05");
        QTest::newRow("labels left, amounts right, number and date beside their labels")
            << (QList<Text>{{60, 60, "Factuurnummer:\nFactuurdatum:"}, {160, 60, "F2024-0042\n05-03-2024"}} +
                column_pairs(500, {"Totaal excl. BTW", "21% BTW", "Totaal incl. BTW"},
                             {"100,00", "21,00", "€ 121,00"}))
            << QVariant(100.0) << QVariant(21.0) << QVariant(121.0) << true << QVariant("F2024-0042")
            << QVariant("05-03-2024");
        QTest::newRow("values under their labels") << QList<Text>{{60, 40, "Factuur nr. 2024-17"},
                                                                  {330, 40, "Datum 05/03/2024"},
                                                                  {60, 500, "Subtotaal\n100,00"},
                                                                  {200, 500, "BTW bedrag\n21,00"},
                                                                  {340, 500, "Totaal incl. BTW\n121,00"}}
                                                   << QVariant(100.0) << QVariant(21.0) << QVariant(121.0)
                                                   << true << QVariant("2024-17") << QVariant("05/03/2024");
        QTest::newRow("BTW 21% is no VAT label; written-out date not read")
            << (header("Invoice no: INV-88\nFactuurdatum: 12 maart 2024") +
                QList<Text>{{60, 500, "Totaal excl. BTW 100,00"},
                            {60, 520, "BTW 21% 21,00"},
                            {60, 540, "Totaal incl. BTW 121,00"}})
            << QVariant(100.0) << NONE << QVariant(121.0) << false << QVariant("INV-88") << NONE;
        // The only numeric date on the row is the due date.
        QTest::newRow("written-out date beside a numeric due date")
            << (QList<Text>{{60, 60, "Factuurdatum: 12 maart 2024"}, {330, 60, "Vervaldatum: 26-03-2024"}} +
                column_pairs(500, {"Te betalen"}, {"€ 1.200,00"}))
            << NONE << NONE << QVariant(1200.0) << false << NONE << QVariant("26-03-2024");
        QTest::newRow("ten cents off does not validate")
            << column_pairs(500, {"Subtotaal", "21% BTW", "Totaal incl. BTW"}, {"100,00", "21,10", "121,00"})
            << QVariant(100.0) << QVariant(21.10) << QVariant(121.0) << false << NONE << NONE;
        QTest::newRow("nine cents off validates")
            << column_pairs(500, {"Subtotaal", "21% BTW", "Totaal incl. BTW"}, {"100,00", "21,09", "121,00"})
            << QVariant(100.0) << QVariant(21.09) << QVariant(121.0) << true << NONE << NONE;
        // Page 1 has an amount further right at the height of page 2's total.
        QTest::newRow("totals on page two")
            << (QList<Text>{{60, 600, "Werkzaamheden maart"}, {480, 600, "450,00"}} +
                column_pairs(560, {"Totaal excl. BTW", "Totaal btw", "Totaal incl. BTW"},
                             {"100,00", "21,00", "121,00"}, 1))
            << QVariant(100.0) << QVariant(21.0) << QVariant(121.0) << true << NONE << NONE;
        QTest::newRow("total label in the top part ignored")
            << QList<Text>{{60, 100, "Te betalen 999,00"}, {60, 500, "Totaal 121,00"}} << NONE << NONE
            << QVariant(121.0) << false << NONE << NONE;
        QTest::newRow("no total label: lowest block, then rightmost")
            << QList<Text>{{60, 400, "Werk 10,00"},
                           {60, 500, "Materiaal 50,00"},
                           {60, 520, "Voorrijden"},
                           {400, 500, "75,00"}}
            << NONE << NONE << QVariant(75.0) << false << NONE << NONE;
        QTest::newRow("amounts below one euro never taken")
            << QList<Text>{{60, 480, "Subtotaal 0,50"},
                           {60, 500, "Totaal"},
                           {60, 520, "Bedankt"},
                           {300, 500, "121,00"},
                           {450, 500, "€ 0,99 korting"}}
            << NONE << NONE << QVariant(121.0) << false << NONE << NONE;
    }
    void reads_the_figures() {
        QFETCH(QList<Text>, texts);
        const std::optional<FactuurExtractie> r = parse_invoice_pdf(pdf("f.pdf", texts));
        QVERIFY(r);
        QTEST(opt(r->subtotaal), "subtotaal");
        QTEST(opt(r->btw), "btw");
        QTEST(opt(r->totaal), "totaal");
        QTEST(r->validated, "validated");
        QTEST(opt(r->factuurnr), "factuurnr");
        QTEST(opt(r->datum), "datum");
        QVERIFY(!r->leverancier && r->regels.isEmpty() && !r->is_fout());
    }

    void scanned_page_has_no_figures() {
        const QString path = dir_.filePath("scan.pdf");
        invoice_pdfs::write_scan(path);
        const std::optional<FactuurExtractie> r = parse_invoice_pdf(path);
        QVERIFY(r);
        QVERIFY(!r->subtotaal && !r->btw && !r->totaal && !r->factuurnr && !r->datum);
        QVERIFY(!r->validated);
    }

    void number_refuses_labels_and_registrations_data() {
        QTest::addColumn<QList<Text>>("texts");
        QTest::addColumn<QVariant>("factuurnr");
        QTest::newRow("value too short, next block of the label")
            << QList<Text>{{60, 60, "Factuurnummer: 12"}, {60, 120, "Factuurnummer 2024001"}}
            << QVariant("2024001");
        QTest::newRow("row: registration numbers skipped, left of the label counts")
            << QList<Text>{{300, 60, "Factuurnummer"}, {60, 60, "BTW-NR NL001"}, {160, 62, ": A-77\nmeer"}}
            << QVariant("A-77");
        QTest::newRow("row: lower-case value is no number")
            << QList<Text>{{60, 60, "Factuurnummer"}, {60, 80, "Klant 123"}, {200, 60, "f2024-9"}} << NONE;
    }
    void number_refuses_labels_and_registrations() {
        QFETCH(QList<Text>, texts);
        const std::optional<FactuurExtractie> r = parse_invoice_pdf(pdf("n.pdf", texts));
        QVERIFY(r);
        QTEST(opt(r->factuurnr), "factuurnr");
    }

    void supplier_name_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<Text>>("texts");
        QTest::addColumn<QVariant>("naam");
        QTest::newRow("e-mail domain")
            << "f.pdf"
            << QList<Text>{{60, 40, "Wij Leveren Alles"}, {60, 780, "Vragen? info@shop.acme-trade.nl"}}
            << QVariant("Acme Trade");
        QTest::newRow("long e-mail domain: web domain at the top")
            << "f.pdf"
            << QList<Text>{{60, 40, "Wij Leveren Alles"},
                           {330, 40, "www.bouwmarkt-west.nl"},
                           {60, 780, "facturen@heel-erg-lange-bedrijfsnaam-groep.nl"}}
            << QVariant("Bouwmarkt West");
        QTest::newRow("first line at the top left, small print skipped")
            << "f.pdf"
            << QList<Text>{{400, 30, "Drukkerij Oost"},
                           {60, 40,
                            "FACTUUR\nAB\n1234 AB Utrecht\nTel. 030 123\n12 Bomen\nDe Groene Tuin B.V."}}
            << QVariant("De Groene Tuin B.V.");
        QTest::newRow("no usable text: file name")
            << "factuur_2024_001_Acme.pdf" << QList<Text>{} << QVariant("Acme");
        QTest::newRow("file name of words and numbers only")
            << "Factuur-2024-nota.pdf" << QList<Text>{} << NONE;
    }
    void supplier_name() {
        QFETCH(QString, file);
        QFETCH(QList<Text>, texts);
        const QString path = dir_.filePath(file);
        if (texts.isEmpty())
            invoice_pdfs::write_scan(path);
        else
            invoice_pdfs::write(path, texts);
        QTEST(opt(detect_leverancier_pdf(path)), "naam");
    }

    // A hundred thousand one-point label blocks took 163 seconds while every candidate walked every block
    // for its row; the real row, found last, still gives its values.
    void many_label_blocks_are_read_through_a_sorted_index() {
        PdfTekst t;
        t.pagina_hoogte = 842;
        const char* labels[] = {"Totaal", "btw bedrag", "Factuurnummer:", "Factuurdatum"};
        for (int i = 0; i < 100000; ++i)
            t.blokken << PdfBlok{0, 40.0 + (i % 500), 400.0 + i * 0.004, QString::fromLatin1(labels[i % 4])};
        t.blokken << PdfBlok{0, 60, 300, "Totaal"} << PdfBlok{0, 450, 300, "121,00"}
                  << PdfBlok{0, 60, 320, "btw bedrag"} << PdfBlok{0, 450, 320, "21,00"}
                  << PdfBlok{0, 60, 100, "Factuurnummer:"} << PdfBlok{0, 200, 100, "F-2024-77"}
                  << PdfBlok{0, 60, 120, "Factuurdatum"} << PdfBlok{0, 200, 120, "05-03-2024"};
        const FactuurExtractie r = parse_invoice_pdf(t);
        QCOMPARE(opt(r.totaal), QVariant(121.0));
        QCOMPARE(opt(r.btw), QVariant(21.0));
        QCOMPARE(opt(r.factuurnr), QVariant(QStringLiteral("F-2024-77")));
        QCOMPARE(opt(r.datum), QVariant(QStringLiteral("05-03-2024")));
    }

    // What passes a limit is refused with a sentence that names it; a file within them reads.
    void limits_of_the_text_extraction_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("refusal");
        const QByteArray line = "BT /F1 10 Tf 60 700 Td (Totaal 121,00) Tj ET";
        QTest::newRow("within the limits") << raw_pdf(50, line) << 3000 << QString();
        QTest::newRow("20,000 pages") << raw_pdf(20000, line) << 3000 << "meer dan 50 pagina's";
        QByteArray ops = "BT /F1 1 Tf ";
        for (int i = 0; i < 2000000; ++i)
            ops += "(a) Tj ";
        ops += "ET";
        // The character limit stops it, or on a slow (sanitizer) build the deadline first.
        QTest::newRow("2 million text operators")
            << raw_pdf(1, ops) << 3000 << "meer dan 200.000 tekens|langer dan 3 seconden";
        QByteArray busy;
        for (int i = 0; i < 500000; ++i)
            busy += "q 1 0 0 1 0 0 cm Q ";
        QTest::newRow("deadline") << raw_pdf(1, busy + line) << 0 << "langer dan 0 seconden";
    }
    void limits_of_the_text_extraction() {
        QFETCH(QByteArray, pdf);
        QFETCH(int, milliseconds);
        QFETCH(QString, refusal);
        QString why;
        PdfGrenzen g;
        g.milliseconden = milliseconds;
        const std::optional<PdfTekst> t = lees_pdf_tekst(pdf, &why, g);
        if (refusal.isEmpty()) {
            QVERIFY2(t && why.isEmpty(), qPrintable(why));
            QCOMPARE(t->blokken.size(), 50);
            QCOMPARE(opt(parse_invoice_pdf(*t).totaal), QVariant(121.0));
            return;
        }
        QVERIFY(!t);
        QVERIFY2(why.contains(QRegularExpression(refusal)), qPrintable(why));
    }

    void unreadable_files_give_nothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("text renamed to .pdf") << "text";
        QTest::newRow("header only") << "header";
        QTest::newRow("first half of a PDF") << "half";
        QTest::newRow("password protected") << "encrypted";
    }
    void unreadable_files_give_nothing() {
        QFETCH(QString, kind);
        const QString path = dir_.filePath("factuur_Acme_" + kind + ".pdf");
        if (kind == "empty") write_file(path, {});
        if (kind == "text") write_file(path, "Factuur Acme\nTotaal incl. BTW 121,00\n");
        if (kind == "header") write_file(path, "%PDF-1.4\n" + QByteArray(500, 'x'));
        if (kind == "half") {
            invoice_pdfs::write(path, {{60, 500, "Totaal 121,00"}});
            write_file(path, read_file(path).left(read_file(path).size() / 2));
        }
        if (kind == "encrypted") invoice_pdfs::write_encrypted(path);
        QVERIFY(!parse_invoice_pdf(path));
        QVERIFY(!detect_leverancier_pdf(path)); // not even the file name
    }
};

QTEST_MAIN(TestPdfHerkenning)
#include "test_pdf_herkenning.moc"

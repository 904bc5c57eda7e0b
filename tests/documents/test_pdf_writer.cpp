#include "documents/pdf_writer.h"
#include "support/pdf_text.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace pdf;

class TestPdfWriter : public QObject {
    Q_OBJECT
private slots:
    void library_errors_in_dutch_data();
    void library_errors_in_dutch();
    void winansi_data();
    void winansi();
    void metrics_and_wrapping();
    void fit_data();
    void fit();
    void text_stays_on_the_page();
    void sixteen_bit_png_with_alpha();
    void table_layout();
    void unwritable_target_data();
    void unwritable_target();
};

void TestPdfWriter::winansi_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "Abc (1)" << QByteArray("Abc (1)");
    QTest::newRow("euro and accents")
        << QString::fromUtf8("€ é ë Ÿ – …") << QByteArray("\x80 \xe9 \xeb \x9f \x96 \x85");
    QTest::newRow("outside WinAnsi") << QString::fromUtf8("中 ł") << QByteArray("? ?");
    QTest::newRow("emoji is one character") << QString::fromUtf8("a\xf0\x9f\x98\x80"
                                                                 "b")
                                            << QByteArray("a?b");
    QTest::newRow("control characters") << QString::fromUtf8("a\nb\tc") + QChar(0) << QByteArray("a b c ");
}

void TestPdfWriter::winansi() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(to_winansi(text), bytes);
}

void TestPdfWriter::metrics_and_wrapping() {
    PdfWriter w;
    // Helvetica AFM widths: H 722, e 556, l 222, o 556.
    QCOMPARE(w.text_width("Hello", Font::Helvetica, 10), 22.78);
    QVERIFY(w.text_width("Hello", Font::HelveticaBold, 10) > 22.78);
    QCOMPARE(w.text_width(QString::fromUtf8("€"), Font::Helvetica, 10), 5.56);
    const QStringList lines =
        w.wrap("een twee drie vier vijf", Font::Helvetica, 10, w.text_width("een twee", Font::Helvetica, 10));
    QCOMPARE(lines, QStringList({"een twee", "drie vier", "vijf"}));
}

void TestPdfWriter::fit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("least");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("size");
    const QString dots(QChar(0x2026));
    // "Hello" is 22.78 pt wide at 10 pt.
    QTest::newRow("fits at its size") << "Hello" << 30.0 << 4.0 << "Hello" << 10.0;
    QTest::newRow("set smaller to fit") << "Hello" << 11.39 << 4.0 << "Hello" << 5.0;
    QTest::newRow("cut at the smallest size")
        << "Hello Hello Hello" << 40.0 << 8.0 << "Hello He" + dots << 8.0;
    QTest::newRow("no room at all") << "Hello" << 0.0 << 4.0 << QString() << 10.0;
    QTest::newRow("not even the dots fit") << "Hello" << 2.0 << 4.0 << QString() << 4.0;
    const QString tulp = QString::fromUtf8("\U0001F337"); // two UTF-16 units, shown as one "?"
    QTest::newRow("never half a character")
        << "ab" + tulp + tulp + tulp << 27.0 << 10.0 << "ab" + tulp + dots << 10.0;
}

void TestPdfWriter::fit() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(double, least);
    QFETCH(QString, shown);
    QFETCH(double, size);
    PdfWriter w;
    const PdfWriter::Fit f = w.fit(text, Font::Helvetica, 10, width, least);
    QCOMPARE(f.text, shown);
    QCOMPARE(f.size, size);
    QVERIFY(w.text_width(f.text, Font::Helvetica, f.size) <= width + 1e-9);
}

// Whatever a caller asks, no character's box (as MuPDF measures it) leaves the page.
void TestPdfWriter::text_stays_on_the_page() {
    QTemporaryDir dir;
    PdfWriter w;
    w.new_page();
    w.text(-50, 900, "links boven", Font::Helvetica, 20, Qt::black);
    w.text(580, -30, "rechts onder", Font::HelveticaBold, 30, Qt::black);
    w.text_in(Align::Right, 0, 10, 400, "rechts uitgelijnd voorbij de linkerrand", Font::Helvetica, 12,
              Qt::black);
    w.text(0, 300, QString(300, 'W'), Font::Helvetica, 12, Qt::black);
    const QString out = dir.filePath("p.pdf");
    QVERIFY(w.save(out, nullptr));
    const auto d = pdftext::read_pdf(out);
    QCOMPARE(d.words.size(), qsizetype(10));
    for (const auto& word : d.words)
        QVERIFY2(word.box.left() >= -0.01 && word.box.right() <= A4_W_PT + 0.01 && word.box.top() >= -0.01 &&
                     word.box.bottom() <= A4_H_PT + 0.01,
                 qPrintable(word.text));
}

void TestPdfWriter::sixteen_bit_png_with_alpha() {
    QTemporaryDir dir;
    QImage img(40, 20, QImage::Format_RGBA64);
    img.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixelColor(x, y, QColor(0, 0, 255));
    const QString png = dir.filePath("logo16.png");
    QVERIFY(img.save(png));
    const auto raster = load_raster_image(png);
    QVERIFY(raster);
    QCOMPARE(raster->natural, QSizeF(40, 20));
    QVERIFY(!load_raster_image(dir.filePath("none.png")));

    PdfWriter w;
    w.new_page();
    w.fill_rect(QRectF(0, A4_H_PT - 100, 200, 100), QColor(0, 255, 0));
    QVERIFY(w.image(*raster, QRectF(0, A4_H_PT - 100, 200, 100)));
    QString reason;
    const QString out = dir.filePath("out.pdf");
    QVERIFY2(w.save(out, &reason), qPrintable(reason));
    QCOMPARE(pdftext::pixel(out, 0, {50, 50}), QColor(0, 0, 255));
    QCOMPARE(pdftext::pixel(out, 0, {150, 50}), QColor(0, 255, 0));
}

void TestPdfWriter::table_layout() {
    QTemporaryDir dir;
    PdfWriter w;
    w.new_page();
    Table t;
    t.widths = {100, 50};
    t.align = {Align::Left, Align::Right};
    t.pad_left = t.pad_right = 4;
    t.pad_top = t.pad_bottom = 2;
    t.grid_width = 0.5;
    TableRow a;
    a.cells = {"links", "rechts"};
    TableRow b = a;
    b.size = 12;
    b.height = 30;
    b.cells = {"groot", "x"};
    t.rows = {a, b};
    QCOMPARE(t.row_height(0), 1.2 * 9 + 4);
    QCOMPARE(t.height(), 1.2 * 9 + 4 + 30);
    QCOMPARE(w.table(t, 50, 700), 700 - t.height());
    const QString out = dir.filePath("t.pdf");
    QVERIFY(w.save(out, nullptr));
    const auto d = pdftext::read_pdf(out);
    const auto links = d.find("links").value(0), rechts = d.find("rechts").value(0),
               groot = d.find("groot").value(0);
    QVERIFY(std::abs(links.x - 54) < 0.5);
    QVERIFY(std::abs(rechts.right - 196) < 0.5);
    QVERIFY(std::abs(links.baseline - (700 - 14.8 + 2 + 1.8)) < 0.5);
    QVERIFY(std::abs(groot.baseline - (700 - 14.8 - 30 + 2 + 2.4)) < 0.5);
    QCOMPARE(groot.size, 12.0);
}

void TestPdfWriter::unwritable_target_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("existing directory") << "dir";
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("under a file") << "underfile";
}

// A target that cannot be written: false with a Dutch reason, and whatever was there stays.
void TestPdfWriter::unwritable_target() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path;
    if (kind == "dir") {
        path = dir.filePath("f.pdf");
        QVERIFY(QDir().mkpath(path));
        write_file(path + "/binnen.txt", "oud");
    } else if (kind == "readonly") {
        if (geteuid() == 0) QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(dir.filePath("ro")));
        path = dir.filePath("ro/f.pdf");
        write_file(path, "oud");
        QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        write_file(dir.filePath("bestand"), "oud");
        path = dir.filePath("bestand/f.pdf");
    }
    PdfWriter w;
    w.new_page();
    w.text(50, 700, "Factuur", Font::Helvetica, 12, Qt::black);
    QString reason;
    const bool saved = w.save(path, &reason);
    if (kind == "readonly")
        QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved);
    QVERIFY2(reason.startsWith("PDF kon niet worden opgeslagen"), qPrintable(reason));
    if (kind == "dir") QCOMPARE(read_file(path + "/binnen.txt"), QByteArray("oud"));
    if (kind == "readonly") QCOMPARE(read_file(path), QByteArray("oud"));
    if (kind == "underfile") QCOMPARE(read_file(dir.filePath("bestand")), QByteArray("oud"));
}

void TestPdfWriter::library_errors_in_dutch_data() {
    QTest::addColumn<unsigned long>("code");
    QTest::addColumn<QString>("begin");
    QTest::newRow("font size") << 0x1050ul << "Een lettergrootte in de factuuropmaak is ongeldig.";
    QTest::newRow("out of range") << 0x1057ul << "Een blok van de factuuropmaak ligt buiten de pagina";
    QTest::newRow("image") << 0x1030ul << "Het logo kan niet in de PDF worden gezet.";
    QTest::newRow("memory") << 0x1015ul << "Er is niet genoeg geheugen";
    QTest::newRow("file") << 0x1017ul << "Het PDF-bestand kan niet worden geschreven.";
    QTest::newRow("anything else") << 0x1001ul << "De PDF kon niet worden gemaakt.";
}

void TestPdfWriter::library_errors_in_dutch() {
    QFETCH(unsigned long, code);
    QFETCH(QString, begin);
    const QString tekst = pdf::pdf_fout_tekst(code, 7);
    QVERIFY2(tekst.startsWith(begin), qPrintable(tekst));
    // The library's number stays, for whoever has to look into it.
    QVERIFY(tekst.endsWith(QStringLiteral("(PDF-fout %1, 7)").arg(code, 0, 16)));
}

QTEST_MAIN(TestPdfWriter)
#include "test_pdf_writer.moc"

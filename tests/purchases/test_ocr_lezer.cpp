// Reading scanned invoices and photos: text invoices rendered to degraded pictures give the same record
// as their text layer; pictures without an invoice give nothing; the limits, the cancel and the
// progress of a reading.
#include "core/settings.h"
#include "documents/pdf_writer.h"
#include "purchases/ocr_lezer.h"
#include "purchases/pdf_herkenning.h"
#include "purchases/pdf_import.h"
#include "support/invoice_pdfs.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Number, date, subtotal, VAT, total and supplier as the rules read them.
QStringList record(const std::optional<PdfTekst>& tekst, const QString& path) {
    if (!tekst) return QStringList(6, QStringLiteral("<geen tekst>"));
    const FactuurExtractie r = parse_invoice_pdf(*tekst);
    auto num = [](const std::optional<double>& v) {
        return v ? QString::number(*v, 'f', 2) : QStringLiteral("-");
    };
    return {r.factuurnr.value_or("-"),
            r.datum.value_or("-"),
            num(r.subtotaal),
            num(r.btw),
            num(r.totaal),
            detect_leverancier_pdf(*tekst, path).value_or("-")};
}

QString lines_text(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& g : regels)
        out << QStringLiteral("%1 %2x%3 %4").arg(g.omschrijving).arg(g.aantal).arg(g.prijs).arg(g.btw_tarief);
    return out.join("; ");
}

Settings eigen() {
    Settings s = DEFAULT_SETTINGS();
    s.set("pdf_import_methode", "eigen");
    return s;
}

// A picture of something else: shapes and a few strokes, no writing.
QImage shapes() {
    QImage img(1600, 1200, QImage::Format_RGB32);
    img.fill(QColor(235, 230, 220));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 6));
    p.setBrush(QColor(40, 90, 160));
    p.drawEllipse(QPoint(450, 500), 260, 200);
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(900, 250, 450, 380);
    p.setBrush(QColor(60, 150, 70));
    p.drawPolygon(QPolygon({QPoint(300, 1100), QPoint(700, 750), QPoint(1100, 1100)}));
    for (int i = 0; i < 12; ++i)
        p.drawLine(1200, 700 + i * 35, 1550, 760 + i * 30);
    return img;
}

} // namespace

class TestOcrLezer : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file(const QString& name) const { return dir_.filePath(name); }
    QImage page_ = {}; // sample invoice 0 at 300 dpi

    PdfImportInvoer invoer(const QString& path) const {
        PdfImportInvoer in;
        in.bijlage_pad = path;
        in.datum = QDate(2024, 6, 15);
        return in;
    }

private slots:
    void initTestCase() {
        invoice_pdfs::write(file("tekst0.pdf"), invoice_pdfs::sample_invoice(0));
        page_ = invoice_pdfs::render_page(file("tekst0.pdf"));
        QVERIFY(!page_.isNull());
    }

    // Each sample invoice as a skewed, speckled scan in a PDF, as a JPEG photo turned the other way,
    // as PNGs turned a quarter and upside down, and as a phone's HEIC photo: the fields that agree with the
    // text layer are counted over all.
    void same_record_as_the_text_layer() {
        int same = 0, fields = 0;
        QStringList misses;
        for (int v = 0; v < invoice_pdfs::SAMPLE_INVOICES; ++v) {
            const QString pdf = file(QStringLiteral("tekst%1.pdf").arg(v));
            invoice_pdfs::write(pdf, invoice_pdfs::sample_invoice(v));
            const QStringList expected = record(lees_pdf_tekst(read_all(pdf)), pdf);
            QVERIFY2(!expected.contains("-"), qPrintable(expected.join(" | "))); // the text path reads all
            const QImage page = invoice_pdfs::render_page(pdf);
            QVERIFY(!page.isNull());
            struct Case {
                QString name;
                double degrees;
                int quality;
                int turn; // what the reader must turn back
            };
            const QList<Case> cases{{"scan.pdf", 1.5, 60, 0},
                                    {"foto.jpg", -1.2, 50, 0},
                                    {"gedraaid.png", 90, 0, 270},
                                    {"ondersteboven.png", 180, 0, 180},
                                    {"foto.heic", 0.7, 0, 0}};
            for (const Case& c : cases) {
                const QString path = file(QStringLiteral("%1_%2").arg(v).arg(c.name));
                const QImage picture = invoice_pdfs::degrade(page, c.degrees, 0.002, c.quality);
                OcrLezer lezer;
                OcrUitkomst u;
                if (c.name.endsWith(".pdf")) {
                    invoice_pdfs::write_picture_pdf(path, {picture});
                    const QByteArray bytes = read_all(path);
                    const auto laag = lees_pdf_tekst(bytes);
                    QVERIFY(laag);
                    const QList<int> pages = paginas_zonder_tekst(*laag, pdf_pagina_aantal(bytes));
                    QCOMPARE(pages, QList<int>{0});
                    u = lezer.lees_pdf(bytes, pages);
                } else {
                    if (c.name.endsWith(".heic")) // a phone's photo has fewer pixels than a scan
                        invoice_pdfs::write_heic(path, picture.scaledToWidth(1650, Qt::SmoothTransformation));
                    else
                        QVERIFY(picture.save(path));
                    u = lezer.lees_afbeelding(read_all(path));
                }
                QVERIFY2(u.fout.isEmpty(), qPrintable(u.fout));
                QCOMPARE(u.paginas, 1);
                QCOMPARE(lezer.laatste_draai(), c.turn);
                if (c.turn == 0)
                    QVERIFY2(std::abs(std::abs(lezer.laatste_scheefstand()) - std::abs(c.degrees)) < 0.3,
                             qPrintable(QString::number(lezer.laatste_scheefstand())));
                const QStringList got = record(u.tekst, path);
                for (int i = 0; i < 6; ++i) {
                    ++fields;
                    if (got[i] == expected[i])
                        ++same;
                    else
                        misses << QStringLiteral("%1: %2 for %3")
                                      .arg(path.section('/', -1), got[i], expected[i]);
                }
            }
        }
        qInfo("OCR gave the text layer's value for %d of %d fields (%.0f %%)", same, fields,
              100.0 * same / fields);
        for (const QString& m : misses)
            qInfo("  %s", qPrintable(m));
        QVERIFY2(same * 10 >= fields * 9, qPrintable(misses.join("; ")));
    }

    void nothing_to_read_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank scanned page") << "leeg.pdf";
        QTest::newRow("photo of something else") << "vormen.jpg";
    }
    void nothing_to_read() {
        QFETCH(QString, name);
        const QString path = file(name);
        if (name.endsWith(".pdf")) {
            QImage blank(2480, 3508, QImage::Format_Grayscale8);
            blank.fill(Qt::white);
            invoice_pdfs::write_picture_pdf(path, {invoice_pdfs::degrade(blank, 0, 0.001, 60)});
        } else {
            QVERIFY(shapes().save(path, "JPG", 70));
        }
        const PdfImportResultaat r = importeer_pdf(eigen(), invoer(path));
        QVERIFY(!r.toepassen);
        QCOMPARE(r.meldingen.size(), 1);
        QCOMPARE(r.meldingen[0].tekst, QString("Geen bedragen herkend in PDF."));
    }

    void over_a_limit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pages");
        QTest::addColumn<qint64>("pixels");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("melding");
        QTest::newRow("pages")
            << "drie.pdf" << 2 << qint64(50'000'000) << 30'000
            << "Deze PDF heeft 3 pagina's zonder tekst; met OCR worden er hoogstens 2 gelezen.";
        QTest::newRow("pixels") << "groot.png" << 20 << qint64(8'000'000) << 30'000
                                << "De afbeelding is te groot om te lezen (meer dan 8 megapixel).";
        QTest::newRow("deadline") << "traag.png" << 20 << qint64(50'000'000) << 1
                                  << "Pagina 1 kon niet binnen 1 seconde worden gelezen.";
        QTest::newRow("not a picture")
            << "kapot.png" << 20 << qint64(50'000'000) << 30'000 << "De afbeelding kan niet worden gelezen.";
    }
    void over_a_limit() {
        QFETCH(QString, name);
        QFETCH(int, pages);
        QFETCH(qint64, pixels);
        QFETCH(int, ms);
        QFETCH(QString, melding);
        const QString path = file(name);
        if (name == "drie.pdf") {
            invoice_pdfs::write(path, {{60, 60, "x", 2}});
        } else if (name == "kapot.png") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x89PNG\r\n\x1a\n geen plaatje");
        } else {
            QVERIFY(page_.save(path));
        }
        PdfImportInvoer in = invoer(path);
        in.ocr_grenzen.paginas = pages;
        in.ocr_grenzen.pixels = pixels;
        in.ocr_grenzen.ms_per_pagina = ms;
        const PdfImportResultaat r = importeer_pdf(eigen(), in);
        QVERIFY(!r.toepassen);
        QCOMPARE(r.meldingen.size(), 1);
        QVERIFY(r.meldingen[0].waarschuwing);
        QCOMPARE(r.meldingen[0].titel, QString("Importeer"));
        QCOMPARE(r.meldingen[0].tekst, melding);
    }

    // Two scanned pages, a blank one and the invoice: each page reports its progress, the figures come
    // from the second; a cancel during the first page ends the import without a word.
    void progress_per_page_and_cancel() {
        const QString path = file("twee.pdf");
        QImage blank(page_.size(), QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        invoice_pdfs::write_picture_pdf(path, {blank, invoice_pdfs::degrade(page_, 0.8)});

        QList<QList<int>> reports;
        PdfImportInvoer in = invoer(path);
        int runs = 0;
        in.ocr = [&](const std::function<OcrUitkomst(OcrVoortgang&)>& lees) {
            ++runs;
            OcrVoortgang v;
            v.gemeld = [&](int pagina, int paginas, int procent) {
                reports << QList<int>{pagina, paginas, procent};
            };
            return lees(v);
        };
        const PdfImportResultaat r = importeer_pdf(eigen(), in);
        QCOMPARE(runs, 1);
        QVERIFY(r.toepassen);
        QVERIFY(r.via_ocr && r.samenvatting.ocr);
        QCOMPARE(r.samenvatting.totaal, std::optional<double>(121.0));
        QVERIFY(r.samenvatting.validated);
        QCOMPARE(r.datum, std::optional<QDate>()); // the field does not show today
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.first(), (QList<int>{1, 2, 0}));
        QCOMPARE(reports.last(), (QList<int>{2, 2, 100}));
        for (int i = 1; i < reports.size(); ++i) {
            QVERIFY(reports[i][1] == 2);
            QVERIFY(reports[i][0] > reports[i - 1][0] ||
                    (reports[i][0] == reports[i - 1][0] && reports[i][2] >= reports[i - 1][2]));
        }

        in.ocr = [&](const std::function<OcrUitkomst(OcrVoortgang&)>& lees) {
            OcrVoortgang v;
            v.gemeld = [&](int, int, int) { v.annuleren = true; };
            const OcrUitkomst u = lees(v);
            [&] { QVERIFY(u.geannuleerd && !u.tekst); }();
            return u;
        };
        const PdfImportResultaat weg = importeer_pdf(eigen(), in);
        QVERIFY(!weg.toepassen);
        QVERIFY(weg.meldingen.isEmpty());
    }

    // A covering letter with text and no figures, then the scanned invoice: only the scan is read, and
    // its figures join the letter's text.
    void letter_then_scan() {
        const QString path = file("brief_en_scan.pdf");
        {
            pdf::PdfWriter w;
            w.new_page();
            w.text(60, 760, "Geachte klant, hierbij ontvangt u de factuur van deze maand.",
                   pdf::Font::Helvetica, 11, Qt::black);
            w.new_page();
            const QImage scan = invoice_pdfs::degrade(page_, -0.6);
            QVERIFY(w.image(pdf::RasterImage{scan.convertToFormat(QImage::Format_RGB32), QSizeF(scan.size())},
                            QRectF(0, 0, pdf::A4_W_PT, pdf::A4_H_PT)));
            QString reason;
            QVERIFY2(w.save(path, &reason), qPrintable(reason));
        }
        QList<QList<int>> reports;
        PdfImportInvoer in = invoer(path);
        in.ocr = [&](const std::function<OcrUitkomst(OcrVoortgang&)>& lees) {
            OcrVoortgang v;
            v.gemeld = [&](int pagina, int paginas, int) { reports << QList<int>{pagina, paginas}; };
            return lees(v);
        };
        const PdfImportResultaat r = importeer_pdf(eigen(), in);
        QVERIFY(r.toepassen && r.via_ocr);
        QVERIFY(!reports.isEmpty());
        for (const QList<int>& report : reports)
            QCOMPARE(report, (QList<int>{1, 1})); // one page read, the second of the file
        QCOMPARE(r.samenvatting.subtotaal, std::optional<double>(100.0));
        QCOMPARE(r.samenvatting.totaal, std::optional<double>(121.0));
        QCOMPARE(lines_text(r.regels), QString("Zie bijlage F2024-0042 1x100 21%"));
    }

    // A PDF whose text layer holds the invoice is never read as a picture.
    void text_layer_first() {
        PdfImportInvoer in = invoer(file("tekst0.pdf"));
        in.ocr = [](const std::function<OcrUitkomst(OcrVoortgang&)>&) {
            [] { QFAIL("read by OCR"); }();
            return OcrUitkomst{};
        };
        const PdfImportResultaat r = importeer_pdf(eigen(), in);
        QVERIFY(r.toepassen);
        QVERIFY(!r.via_ocr && !r.samenvatting.ocr);
        QCOMPARE(r.samenvatting.totaal, std::optional<double>(121.0));
    }
};

QTEST_MAIN(TestOcrLezer)
#include "test_ocr_lezer.moc"

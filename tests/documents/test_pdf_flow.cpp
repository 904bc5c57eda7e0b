// Flowing documents: lines and paragraphs down the page and onto the next, tables that break between
// rows and keep to the margins, read back from the written PDF.
#include "documents/pdf_flow.h"
#include "support/pdf_text.h"
#include "support/test_env.h"

#include <QtTest>
#include <cmath>

namespace {
constexpr double MARGE = 20 * 72.0 / 25.4;
constexpr double MM5 = 5 * 72.0 / 25.4;

pdftext::Document opgeslagen(pdf::FlowDocument& doc, const QString& pad) {
    QString reden;
    if (!doc.save(pad, &reden)) qWarning("%s", qPrintable(reden));
    return pdftext::read_pdf(pad);
}
// Rendered colours come within a step or two of the colour drawn.
bool gelijk(const QColor& a, const char* hex) {
    const QColor b(hex);
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}
} // namespace

class TestPdfFlow : public QObject {
    Q_OBJECT
private slots:
    void lines_fill_a_page_and_continue();
    void paragraph_wraps_with_bold_runs();
    void table_breaks_between_rows();
    void narrow_columns_keep_their_width();
    void unwritable_target_reports_reason();
};

void TestPdfFlow::lines_fill_a_page_and_continue() {
    TestEnv env;
    pdf::FlowDocument doc;
    QStringList regels;
    for (int i = 1; i <= 60; ++i)
        regels << QStringLiteral("Regel%1").arg(i);
    doc.lines(regels, 10, MM5);
    const pdftext::Document pdf = opgeslagen(doc, env.path("brief.pdf"));
    QCOMPARE(pdf.page_count(), 2);
    QCOMPARE(pdf.find("Regel52").first().page, 0);
    QCOMPARE(pdf.find("Regel53").first().page, 1);
    const pdftext::Word eerste = pdf.find("Regel1").first();
    QVERIFY(std::abs(eerste.x - MARGE) < 0.01);
    QVERIFY(std::abs(eerste.baseline - (841.89 - MARGE)) < 0.05);
    QVERIFY(std::abs(pdf.find("Regel2").first().baseline - (eerste.baseline - MM5)) < 0.05);
    QVERIFY(pdf.find("Regel52").first().baseline >= MARGE - 0.05);
    QVERIFY(std::abs(pdf.find("Regel53").first().baseline - eerste.baseline) < 0.05);
    QCOMPARE(eerste.size, 10.0);
}

void TestPdfFlow::paragraph_wraps_with_bold_runs() {
    TestEnv env;
    pdf::FlowDocument doc;
    QString lang;
    for (int i = 0; i < 80; ++i)
        lang += QStringLiteral("woord%1 ").arg(i);
    doc.paragraph({{"Vet:", true}, {"  " + lang, false}}, 10, Qt::black, 4);
    doc.paragraph({{QString(), false}}, 10, Qt::black, 4);
    doc.paragraph({{"Daarna", false}}, 10, Qt::black, 4);
    const pdftext::Document pdf = opgeslagen(doc, env.path("p.pdf"));
    QCOMPARE(pdf.find("Vet:").first().font, QString("Helvetica-Bold"));
    QCOMPARE(pdf.find("woord0").first().font, QString("Helvetica"));
    double laagste = 1000;
    for (const pdftext::Word& w : pdf.words) {
        QVERIFY2(w.right <= 595.28 - MARGE + 0.5, qPrintable(w.text));
        if (w.text.startsWith("woord")) laagste = std::min(laagste, w.baseline);
    }
    QVERIFY(pdf.find("woord0").first().baseline - laagste > 3 * 12 - 0.1); // several lines
    // The empty paragraph takes a line of its own.
    QVERIFY(std::abs(laagste - pdf.find("Daarna").first().baseline - (2 * 12 + 8)) < 0.1);
}

void TestPdfFlow::table_breaks_between_rows() {
    TestEnv env;
    pdf::FlowDocument doc;
    QList<QStringList> rijen{{"Nr", "Tekst"}};
    for (int i = 1; i <= 90; ++i) // every fifth row wraps over several lines
        rijen << QStringList{QStringLiteral("r%1").arg(i),
                             i % 5 == 0 ? QString("lang ").repeated(60) + QStringLiteral("eind%1").arg(i)
                                        : "kort"};
    doc.table(rijen, 10);
    const pdftext::Document pdf = opgeslagen(doc, env.path("t.pdf"));
    QVERIFY(pdf.page_count() >= 2);
    for (int i = 5; i <= 90; i += 5) {
        // A row is never cut in two: its number and the end of its wrapped text are on one page.
        const pdftext::Word nr = pdf.find(QStringLiteral("r%1").arg(i)).first();
        const pdftext::Word eind = pdf.find(QStringLiteral("eind%1").arg(i)).first();
        QCOMPARE(eind.page, nr.page);
        QVERIFY(eind.baseline < nr.baseline);
        QVERIFY(eind.baseline >= MARGE);
    }
    QCOMPARE(pdf.find("Nr").first().font, QString("Helvetica-Bold"));
    QCOMPARE(pdf.find("r1").first().font, QString("Helvetica"));
    QCOMPARE(pdf.find("r1").first().size, 9.0);
    // The header on its fill, the rows alternating white and a light grey.
    const auto midden = [&](const QString& t) {
        const pdftext::Word w = pdf.find(t).first();
        return QPointF(w.x - 3, w.box.center().y());
    };
    QVERIFY(gelijk(pdftext::pixel(env.path("t.pdf"), 0, midden("Nr")), "#f5f6f9"));
    QVERIFY(gelijk(pdftext::pixel(env.path("t.pdf"), 0, midden("r1")), "#ffffff"));
    QVERIFY(gelijk(pdftext::pixel(env.path("t.pdf"), 0, midden("r2")), "#f9fafb"));
}

void TestPdfFlow::narrow_columns_keep_their_width() {
    TestEnv env;
    pdf::FlowDocument doc;
    doc.table({{"Datum", "Omschrijving", "Bedrag"}, {"2024-01-01", QString("x").repeated(400), "€ 1,00"}}, 0);
    const pdftext::Document pdf = opgeslagen(doc, env.path("n.pdf"));
    // The date and the amount are not squeezed; the long text wraps between them.
    const pdftext::Word datum = pdf.find("2024-01-01").first();
    const pdftext::Word bedrag = pdf.find("1,00").first();
    QVERIFY(bedrag.right <= 595.28 - MARGE);
    QVERIFY(bedrag.x > 400);
    QVERIFY(std::abs(datum.x - (MARGE + 6)) < 0.01);
    QCOMPARE(datum.size, 9.0);
}

void TestPdfFlow::unwritable_target_reports_reason() {
    TestEnv env;
    const auto [ok, tekst] =
        pdf::write_report_pdf(env.work_dir(), "Titel", {pdf::FlowItem::text("x")}, QDateTime());
    QVERIFY(!ok);
    QVERIFY2(tekst.contains(env.work_dir()), qPrintable(tekst));
}

QTEST_MAIN(TestPdfFlow)
#include "test_pdf_flow.moc"

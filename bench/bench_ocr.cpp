// Reading one scanned A4 invoice page at 300 dpi: orientation, deskew and recognition of a full page
// of text (a long invoice: header, forty lines, totals, small print), as a PDF without a text layer
// and as the same page turned a quarter in a PNG. peak_MB is the maximum resident set of this
// process, which does nothing else. Pin to two cores: `taskset -c 0,1 build-test/bench/bench_ocr`.
#include "purchases/ocr_lezer.h"
#include "support/invoice_pdfs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

QList<invoice_pdfs::Text> full_page() {
    QList<invoice_pdfs::Text> t = invoice_pdfs::sample_invoice(0);
    t.removeIf([](const invoice_pdfs::Text& x) { return x.top >= 200 && x.top < 780; });
    for (int i = 0; i < 40; ++i) {
        const double top = 200 + i * 12.5;
        t.append(
            {60, top, QStringLiteral("Artikel %1 kantoorartikelen, papier A4 80 grams").arg(1000 + i), 0, 9});
        t.append({330, top, QStringLiteral("%1 st").arg(i % 7 + 1), 0, 9});
        t.append(
            {400, top, QStringLiteral("%1,%2").arg(10 + i).arg(i % 10 * 11, 2, 10, QLatin1Char('0')), 0, 9});
    }
    t.append({330, 710, "Subtotaal"});
    t.append({460, 710, "100,00"});
    t.append({330, 725, "21% BTW"});
    t.append({460, 725, "21,00"});
    t.append({330, 740, "Totaal"});
    t.append({460, 740, "121,00"});
    t.append(
        {60, 800, "Betaling binnen 30 dagen op NL00BANK0123456789 onder vermelding van het factuurnummer."});
    return t;
}

struct Pages {
    QTemporaryDir dir;
    QByteArray scan_pdf, turned_png;
    Pages() {
        const QString pdf = dir.filePath("vol.pdf");
        invoice_pdfs::write(pdf, full_page());
        const QImage page = invoice_pdfs::render_page(pdf);
        invoice_pdfs::write_picture_pdf(dir.filePath("scan.pdf"), {invoice_pdfs::degrade(page, 1.2)});
        QFile f(dir.filePath("scan.pdf"));
        if (f.open(QIODevice::ReadOnly)) scan_pdf = f.readAll();
        QBuffer b(&turned_png);
        b.open(QIODevice::WriteOnly);
        invoice_pdfs::degrade(page, 90, 0.002, 0).save(&b, "PNG");
    }
};

Pages& pages() {
    static Pages p;
    return p;
}

void report(benchmark::State& state, const OcrUitkomst& u) {
    if (!u.tekst || !u.fout.isEmpty()) state.SkipWithError(qPrintable(u.fout.isEmpty() ? "no text" : u.fout));
    state.counters["blocks"] = u.tekst ? double(u.tekst->blokken.size()) : 0;
    state.counters["peak_MB"] = peak_mb();
}

} // namespace

static void BM_OcrScannedPdfPage(benchmark::State& state) {
    const QByteArray& pdf = pages().scan_pdf;
    OcrUitkomst u;
    for (auto _ : state) {
        OcrLezer lezer;
        u = lezer.lees_pdf(pdf, {0});
        benchmark::DoNotOptimize(u.paginas);
    }
    report(state, u);
}
BENCHMARK(BM_OcrScannedPdfPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_OcrQuarterTurnedPhoto(benchmark::State& state) {
    const QByteArray& png = pages().turned_png;
    OcrUitkomst u;
    for (auto _ : state) {
        OcrLezer lezer;
        u = lezer.lees_afbeelding(png);
        benchmark::DoNotOptimize(u.paginas);
    }
    report(state, u);
}
BENCHMARK(BM_OcrQuarterTurnedPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

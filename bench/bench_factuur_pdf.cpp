// One invoice of ten lines drawn to a PDF file through the default layout, on ten years of data:
// loaded and drawn, and drawn from what is already loaded (as a preview does).
#include "core/db.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "documents/factuur_document.h"
#include "documents/factuur_pdf.h"
#include "large_data.h"
#include "sales/factuur_document_laden.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
int add_ten_line_invoice() {
    Db db = get_db();
    Transaction tx(db);
    const int id = int(db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status) "
                                 "VALUES ('B2024-001', '2024-12-20', 2, 'verkoop', 'openstaand')"));
    for (int i = 0; i < 10; ++i)
        db.exec(
            "INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, QStringLiteral("Werkzaamheden week %1").arg(i + 1), 1.5 + i, 85.0, i % 3 ? "21%" : "9%"});
    tx.commit();
    return id;
}
} // namespace

static void BM_factuur_pdf_ten_lines(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    const int id = add_ten_line_invoice();
    const QString path = QDir::current().filePath("bench.pdf");
    for (auto _ : state) {
        auto r = generate_factuur_pdf(id, path);
        if (!r.first) state.SkipWithError(r.second.toUtf8().constData());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_factuur_pdf_ten_lines)->Unit(benchmark::kMillisecond);

static void BM_factuur_pdf_ten_lines_drawn_only(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    const auto factuur = load_factuur_document(add_ten_line_invoice());
    const Settings settings = load_settings();
    const Layout layout = load_layout();
    const QString path = QDir::current().filePath("bench.pdf");
    for (auto _ : state) {
        auto r = draw_factuur_pdf(*factuur, settings, layout, path);
        if (!r.first) state.SkipWithError(r.second.toUtf8().constData());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_factuur_pdf_ten_lines_drawn_only)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

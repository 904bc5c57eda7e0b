// The hours register and the recurring templates on ten years of data.
#include "core/ui/prompts.h"
#include "core/ui/register_table.h"
#include "large_data.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/uren_page.h"

#include <QApplication>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

// One visit to "Uren": the filter list and every entry rebuilt from the database, then painted.
static void BM_UrenPageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    UrenPage page;
    page.resize(1060, 720);
    page.show();
    page.refresh();
    QApplication::processEvents();
    for (auto _ : state) {
        page.refresh();
        QApplication::processEvents();
    }
    state.counters["rows"] = page.table->rowCount();
}
BENCHMARK(BM_UrenPageRefresh)->Unit(benchmark::kMillisecond);

static void BM_PeriodiekPageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    PeriodiekeFacturenPage page;
    page.resize(1060, 720);
    page.show();
    for (auto _ : state) {
        page.refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PeriodiekPageRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

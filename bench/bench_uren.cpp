// The hours register and the recurring templates on ten years of data.
#include "core/ui/prompts.h"
#include "core/ui/register_table.h"
#include "large_data.h"
#include "page_bench.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/uren_page.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One visit to "Uren": the filter list and every entry rebuilt from the database, then painted.
static void BM_UrenPageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    UrenPage page;
    time_page_refreshes(state, page);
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
    return run_widget_benchmarks(argc, argv);
}

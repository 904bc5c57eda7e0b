// One visit to "Offertes" and to "Creditnota's" on ten years of data (400 quotes, 300 credit notes):
// each page, shown, rebuilds its list with the totals from one query.
#include "core/ui/prompts.h"
#include "large_data.h"
#include "page_bench.h"
#include "sales/ui/creditnotas_page.h"
#include "sales/ui/offertes_page.h"

#include <QApplication>
#include <benchmark/benchmark.h>

static void BM_OffertesPageRefresh(benchmark::State& state) {
    BM_PageRefresh<OffertesPage>(state);
}
BENCHMARK(BM_OffertesPageRefresh)->Unit(benchmark::kMillisecond);

static void BM_CreditnotasPageRefresh(benchmark::State& state) {
    BM_PageRefresh<CreditnotasPage>(state);
}
BENCHMARK(BM_CreditnotasPageRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return run_widget_benchmarks(argc, argv);
}

// One visit to each of the outstanding, reminder, mileage, stock, fixed-asset and loan pages on ten
// years of data: the page, shown, rebuilds its lists from the database.
#include "assets/ui/inventaris_page.h"
#include "assets/ui/leniingen_page.h"
#include "assets/ui/voorraad_page.h"
#include "core/ui/prompts.h"
#include "large_data.h"
#include "page_bench.h"
#include "purchases/ui/kilometer_page.h"
#include "sales/ui/aging_page.h"
#include "sales/ui/herinneringen_page.h"

#include <QApplication>
#include <benchmark/benchmark.h>

BENCHMARK(BM_PageRefresh<AgingPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<HerinneringenPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<KilometerPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<VoorraadPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<InventarisPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<LeniingenPage>)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return run_widget_benchmarks(argc, argv);
}

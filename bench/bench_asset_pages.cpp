// One visit to each of the outstanding, reminder, mileage, stock, fixed-asset and loan pages on ten
// years of data: the page, shown, rebuilds its lists from the database.
#include "assets/ui/inventaris_page.h"
#include "assets/ui/leniingen_page.h"
#include "assets/ui/voorraad_page.h"
#include "core/ui/prompts.h"
#include "large_data.h"
#include "purchases/ui/kilometer_page.h"
#include "sales/ui/aging_page.h"
#include "sales/ui/herinneringen_page.h"

#include <QApplication>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

template <class P> static void BM_PageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    P page;
    page.resize(1060, 720);
    page.show();
    page.refresh();
    QApplication::processEvents();
    for (auto _ : state) {
        page.refresh();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PageRefresh<AgingPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<HerinneringenPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<KilometerPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<VoorraadPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<InventarisPage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRefresh<LeniingenPage>)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

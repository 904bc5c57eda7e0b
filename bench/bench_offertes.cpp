// One visit to "Offertes" and to "Creditnota's" on ten years of data (400 quotes, 300 credit notes):
// each page, shown, rebuilds its list with the totals from one query.
#include "core/ui/prompts.h"
#include "large_data.h"
#include "sales/ui/creditnotas_page.h"
#include "sales/ui/offertes_page.h"

#include <QApplication>
#include <QStyleFactory>
#include <benchmark/benchmark.h>

template <class P> static void refresh_page(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet; // a prompt must not block the run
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

static void BM_OffertesPageRefresh(benchmark::State& state) {
    refresh_page<OffertesPage>(state);
}
BENCHMARK(BM_OffertesPageRefresh)->Unit(benchmark::kMillisecond);

static void BM_CreditnotasPageRefresh(benchmark::State& state) {
    refresh_page<CreditnotasPage>(state);
}
BENCHMARK(BM_CreditnotasPageRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

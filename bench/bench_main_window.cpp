// The window and the sales list on ten years of data.
#include "app/main_window.h"
#include "core/ui/prompts.h"
#include "large_data.h"
#include "page_bench.h"
#include "sales/ui/facturen_page.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

// Start-up after init_db: the main window built and shown, every page refreshed once, painted once.
static void BM_MainWindowAllPagesRefreshed(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet; // a prompt must not block the run
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->refresh_after_start();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->pages.size());
        state.PauseTiming(); // closing the window is not part of the start
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowAllPagesRefreshed)->Unit(benchmark::kMillisecond);

// One visit to "Verkoop": the page, shown, rebuilds both lists from the database.
static void BM_VerkoopPageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    FacturenPage page(QStringLiteral("verkoop"));
    time_page_refreshes(state, page);
}
BENCHMARK(BM_VerkoopPageRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return run_widget_benchmarks(argc, argv);
}

// Peak memory of the program with every page refreshed once on ten years of data: the maximum
// resident set of this process, which does nothing else. Each repetition builds the window again, so
// a growing figure over the repetitions would show memory that is not given back.
#include "app/main_window.h"
#include "core/db.h"
#include "core/ui/prompts.h"
#include "large_data.h"

#include <QApplication>
#include <QStyleFactory>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

static double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

static void BM_PeakMemoryAllPagesRefreshed(benchmark::State& state) {
    prompts::Responder quiet;
    for (auto _ : state) {
        init_db();
        MainWindow window;
        window.show();
        window.refresh_after_start();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.pages.size());
    }
    state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_PeakMemoryAllPagesRefreshed)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create("Fusion"));
    // When the set still has to be generated here, its memory counts too; bench/run generates it first.
    use_large_data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

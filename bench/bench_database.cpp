// Start-up work on ten years of data.
#include "core/db.h"
#include "large_data.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

static void BM_InitDbOnLargeDatabase(benchmark::State& state) {
    use_large_data();
    for (auto _ : state)
        init_db();
}
BENCHMARK(BM_InitDbOnLargeDatabase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

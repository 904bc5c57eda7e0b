// The VAT return and the yearly statements on ten years of data.
#include "books/balans_report.h"
#include "books/btw_aangifte.h"
#include "books/winst_verlies_report.h"
#include "large_data.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

static void BM_BtwAangifteKwartaal(benchmark::State& state) {
    use_large_data();
    const BtwPeriode q4 = btw_periode(2024, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(bereken_btw_aangifte(q4).te_betalen);
}
BENCHMARK(BM_BtwAangifteKwartaal)->Unit(benchmark::kMillisecond);

static void BM_BtwAangifteJaar(benchmark::State& state) {
    use_large_data();
    const BtwPeriode jaar = btw_periode(2024, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bereken_btw_aangifte(jaar).te_betalen);
}
BENCHMARK(BM_BtwAangifteJaar)->Unit(benchmark::kMillisecond);

static void BM_WinstVerliesYear(benchmark::State& state) {
    use_large_data();
    for (auto _ : state)
        benchmark::DoNotOptimize(bereken_winst_verlies(2024, 0).resultaat);
}
BENCHMARK(BM_WinstVerliesYear)->Unit(benchmark::kMillisecond);

static void BM_BalansYear(benchmark::State& state) {
    use_large_data();
    for (auto _ : state)
        benchmark::DoNotOptimize(bereken_balans(2024, 0).verschil);
}
BENCHMARK(BM_BalansYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

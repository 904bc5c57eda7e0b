// The dashboard, the ledger and the yearly exports on ten years of data.
#include "books/accountant_export.h"
#include "books/boekhouder_export.h"
#include "books/ui/dashboard_page.h"
#include "books/ui/grootboek_page.h"
#include "core/ui/prompts.h"
#include "large_data.h"
#include "page_bench.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <benchmark/benchmark.h>

// One refresh of the dashboard while it is shown: every figure computed, the cards made anew.
static void BM_DashboardRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    DashboardPage page;
    time_page_refreshes(state, page);
}
BENCHMARK(BM_DashboardRefresh)->Unit(benchmark::kMillisecond);

// The ledger of the last year, all kinds, shown and painted.
static void BM_GrootboekYear(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    GrootboekPage page;
    page.van->setDate(QDate(2024, 1, 1));
    page.tot->setDate(QDate(2024, 12, 31));
    time_page_refreshes(state, page);
}
BENCHMARK(BM_GrootboekYear)->Unit(benchmark::kMillisecond);

// The accountant's package of five sheets for the last year, read and written.
static void BM_AccountantPakketYear(benchmark::State& state) {
    use_large_data();
    const QString pad = QDir::current().filePath("pakket.xlsx");
    for (auto _ : state) {
        const auto r =
            schrijf_accountant_werkmap(pad, {journaal_blad(2024), verkoop_blad(2024), inkoop_blad(2024),
                                             kosten_blad(2024), btw_blad(2024)});
        if (!r.first) state.SkipWithError(qPrintable(r.second));
    }
}
BENCHMARK(BM_AccountantPakketYear)->Unit(benchmark::kMillisecond);

// The accountant's ZIP of the last year, read and written.
static void BM_BoekhouderZipYear(benchmark::State& state) {
    use_large_data();
    const QString pad = QDir::current().filePath("export.zip");
    for (auto _ : state) {
        const auto r = schrijf_boekhouder_zip(pad, 2024, QDateTime::currentDateTime());
        if (!r.first) state.SkipWithError(qPrintable(r.second));
    }
}
BENCHMARK(BM_BoekhouderZipYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return run_widget_benchmarks(argc, argv);
}

// Opening the invoice editor on a stored invoice of 1,000 lines, on ten years of data: built, loaded,
// shown and painted once. dialog_MB is how much the resident set grew while the first one stood open
// (after an empty editor, so the one-time costs of fonts and style are not counted).
#include "core/ui/prompts.h"
#include "large_data.h"
#include "page_bench.h"
#include "sales/facturen_store.h"
#include "sales/ui/factuur_dialog.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double resident_mb() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

int stored_invoice(int lines) {
    const char* const codes[] = {"21%", "9%", "0%"};
    FactuurRecord f;
    f.datum = QStringLiteral("2024-12-20");
    f.klant_id = 2;
    for (int i = 0; i < lines; ++i)
        f.regels.append({QStringLiteral("Werkzaamheden week %1").arg(i % 52 + 1), 1.0 + i % 8,
                         12.5 + (i % 40) * 7.25, QString::fromLatin1(codes[i % 3])});
    return save_factuur(f);
}

} // namespace

static void BM_FactuurDialogOpen1000Lines(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    const int id = stored_invoice(int(state.range(0)));
    const auto open = [id] {
        auto dlg = std::make_unique<FactuurDialog>(nullptr, QStringLiteral("verkoop"), id);
        dlg->show();
        QApplication::processEvents(); // laid out and painted
        benchmark::DoNotOptimize(dlg->regels().size());
        return dlg;
    };
    // Measured once, on the first opening: later ones reuse what it freed. An empty editor opened
    // before takes the one-time costs (fonts, style) out of the figure.
    static const double grown = [&] {
        {
            FactuurDialog leeg(nullptr, QStringLiteral("verkoop"));
            leeg.show();
            QApplication::processEvents();
        }
        const double before = resident_mb();
        auto first = open();
        return resident_mb() - before;
    }();
    QApplication::processEvents();
    for (auto _ : state) {
        auto dlg = open();
        state.PauseTiming(); // closing is not part of opening
        dlg.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["dialog_MB"] = grown;
    state.counters["peak_MB"] = peak_mb();
}
BENCHMARK(BM_FactuurDialogOpen1000Lines)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return run_widget_benchmarks(argc, argv);
}

// Filling a register table of 10,000 rows with two row buttons and a badge.
#include "core/money.h"
#include "core/ui/register_table.h"

#include <QApplication>
#include <benchmark/benchmark.h>

static void BM_FillRegisterTable(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        RegisterTable table({"Nummer", "Datum", "Klant", "Bedrag", "Status", ""});
        table.set_buttons({RowButton::bewerk(), RowButton::wis()}, 140);
        table.setUpdatesEnabled(false);
        table.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            table.set_text(r, 0, QStringLiteral("F2024-%1").arg(r, 4, 10, QLatin1Char('0')));
            table.set_row_id(r, r + 1);
            table.set_text(r, 1, QStringLiteral("15-01-2024"));
            table.set_text(r, 2, QStringLiteral("Tech Solutions BV"));
            table.set_text(r, 3, fmt_eur(r * 12.5), Qt::AlignRight | Qt::AlignVCenter);
            table.set_badge(r, 4, r % 3 ? "betaald" : "openstaand", r % 7 == 0 ? 40 : 0);
        }
        table.setUpdatesEnabled(true);
        table.resize(1200, 800);
        table.grab(); // paint the visible rows once
        benchmark::DoNotOptimize(table.rowCount());
    }
}
BENCHMARK(BM_FillRegisterTable)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The change log's cost: saving an invoice with and without its log rows, and checking a long chain.
#include "core/db.h"
#include "core/paths.h"
#include "core/wijzigingslog.h"
#include "sales/facturen_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> nieuwe_administratie(bool sync) {
    auto dir = std::make_unique<QTemporaryDir>();
    set_data_dir_for_tests(dir->path());
    set_disk_sync_for_tests(sync);
    init_db();
    return dir;
}

void zonder_log() {
    Db db = get_db();
    for (const char* t : {"facturen", "factuur_regels"})
        for (const char* a : {"ins", "upd", "del"})
            db.exec(
                QStringLiteral("DROP TRIGGER IF EXISTS wl_%1_%2").arg(QLatin1String(t), QLatin1String(a)));
}

// A draft of ten lines saved again and again with a changed price, so its lines are rewritten each time.
void bewaar(benchmark::State& state, bool met_log) {
    const auto dir = nieuwe_administratie(state.range(0) != 0);
    if (!met_log) zonder_log();
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.klant_id = 1;
    for (int i = 0; i < 10; ++i)
        f.regels.append({QStringLiteral("Regel %1 met een gewone omschrijving").arg(i), 2, 40.0 + i, "21%"});
    f.id = save_factuur(f);
    int n = 0;
    for (auto _ : state) {
        f.regels[0].prijs = 40.0 + (++n % 7);
        save_factuur(f);
    }
}
} // namespace

static void BM_SaveInvoiceWithLog(benchmark::State& state) {
    bewaar(state, true);
}
static void BM_SaveInvoiceWithoutLog(benchmark::State& state) {
    bewaar(state, false);
}
// Argument: 1 syncs each commit to disk as users have it, 0 leaves it to the operating system.
BENCHMARK(BM_SaveInvoiceWithoutLog)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveInvoiceWithLog)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_CheckChainOf100000Rows(benchmark::State& state) {
    const auto dir = nieuwe_administratie(false);
    {
        Db db = get_db();
        Transaction tx(db);
        const QString oud = QStringLiteral("{\"id\":12,\"factuur_id\":7,\"omschrijving\":\"Consultancy "
                                           "(uur)\",\"aantal\":8.0,\"prijs\":95.0,"
                                           "\"btw_tarief\":\"21%\",\"soort\":\"dienst\"}");
        for (int i = 0; i < 100000; ++i)
            wijzigingslog::schrijf(db, QStringLiteral("factuur_regels"), i, QStringLiteral("update"), oud,
                                   QString(oud).replace(QStringLiteral("95.0"), QString::number(i)));
        tx.commit();
    }
    for (auto _ : state) {
        const wijzigingslog::KetenControle k = wijzigingslog::controleer_keten();
        if (!k.intact || k.rijen < 100000) state.SkipWithError("chain broken");
    }
}
BENCHMARK(BM_CheckChainOf100000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Backup, restore and the start check on ten years of data.
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/db_snapshot.h"
#include "core/paths.h"
#include "large_data.h"
#include "settings/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {
// One stored PDF-sized file per purchase invoice, when the benchmark asks for them.
void add_attachments(int count) {
    Db db = get_db();
    Transaction tx(db);
    QRandomGenerator random(7);
    const QList<QSqlRecord> ids =
        db.rows("SELECT id, datum FROM facturen WHERE type = 'inkoop' ORDER BY id LIMIT ?", {count});
    for (const QSqlRecord& r : ids) {
        QByteArray data(40 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        const Bijlage b = bewaar_bijlage_data(db, data, QStringLiteral("bon_%1.pdf").arg(r.value(0).toInt()));
        koppel_bijlage(db, DOC_FACTUUR, r.value(0).toInt(), SOORT_BIJLAGE, b, r.value(1).toString());
    }
    tx.commit();
}
} // namespace

static void BM_BackupLargeData(benchmark::State& state) {
    use_large_data();
    add_attachments(int(state.range(0)));
    const QString zip = QDir(data_dir()).filePath("../bench-backup.zip");
    for (auto _ : state) {
        const auto [ok, why] = maak_backup(zip, {});
        if (!ok) state.SkipWithError(why.toStdString().c_str());
    }
    state.counters["MB"] = double(QFileInfo(zip).size()) / (1 << 20);
}
BENCHMARK(BM_BackupLargeData)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond);

static void BM_RestoreLargeData(benchmark::State& state) {
    use_large_data();
    add_attachments(int(state.range(0)));
    const QString zip = QDir(data_dir()).filePath("../bench-backup.zip");
    if (!maak_backup(zip, {}).first) state.SkipWithError("no backup");
    for (auto _ : state) {
        // As on another computer: none of the stored files are there yet.
        state.PauseTiming();
        QDir(bijlagen_dir()).removeRecursively();
        state.ResumeTiming();
        const auto [ok, why] = zet_backup_terug(zip);
        if (!ok) state.SkipWithError(why.toStdString().c_str());
    }
}
BENCHMARK(BM_RestoreLargeData)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond);

// What the start does to the database: the quick check, then opening and migrating it.
static void BM_StartWithQuickCheck(benchmark::State& state) {
    use_large_data();
    for (auto _ : state) {
        if (db_controle(db_file(), true) != QLatin1String("ok")) state.SkipWithError("damaged");
        init_db();
    }
}
BENCHMARK(BM_StartWithQuickCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

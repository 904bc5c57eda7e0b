// One invoice of ten lines drawn to a PDF file through the default layout, on ten years of data.
#include "core/db.h"
#include "core/ui/prompts.h"
#include "documents/factuur_pdf.h"
#include "large_data.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

static void BM_factuur_pdf_ten_lines(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet;
    int id = 0;
    {
        Db db = get_db();
        Transaction tx(db);
        id = int(db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status) "
                           "VALUES ('B2024-001', '2024-12-20', 2, 'verkoop', 'openstaand')"));
        for (int i = 0; i < 10; ++i)
            db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {id, QStringLiteral("Werkzaamheden week %1").arg(i + 1), 1.5 + i, 85.0,
                     i % 3 ? "21%" : "9%"});
        tx.commit();
    }
    const QString path = QDir::current().filePath("bench.pdf");
    for (auto _ : state) {
        auto r = generate_factuur_pdf(id, path);
        if (!r.first) state.SkipWithError(r.second.toUtf8().constData());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_factuur_pdf_ten_lines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

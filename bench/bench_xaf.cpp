// The XAF audit file of one year of the ten-year data, and the memory its writing takes: the live heap
// while writing, above what it was before, for the normal year and for one year holding ten years of
// documents. Before timing, the trial balance of each of the ten years is checked against the profit
// and loss and the balance sheet to the cent.
#include "books/balans_report.h"
#include "books/grootboek_rollen.h"
#include "books/journaal_projectie.h"
#include "books/winst_verlies_report.h"
#include "books/xaf_export.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/paths.h"
#include "large_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>

namespace {

qint64 cent(double e) {
    return std::llround(e * 100);
}

// Empty when the year's trial balance equals the reports, else what differs.
QString verschillen(int jaar) {
    JaarProjectie p(jaar);
    p.doorloop([](const Boeking&) {});
    const QHash<QString, int>& r = p.rollen();
    auto saldo = [&](const QStringList& rollen) {
        QSet<int> ids;
        for (const QString& x : rollen)
            ids.insert(r.value(x));
        qint64 s = 0;
        for (int id : ids)
            s += p.saldi().value(id);
        return s;
    };
    const Proefbalans pb = bereken_proefbalans(jaar);
    const WinstVerlies wv = bereken_winst_verlies(jaar, 0);
    const Balans b = bereken_balans(jaar, 0);
    QStringList uit;
    if (pb.resultaat != cent(wv.resultaat)) uit << "resultaat";
    if (pb.totaal_debet != pb.totaal_credit) uit << "debet/credit";
    if (saldo({rol::DEBITEUREN}) != cent(b.debiteuren)) uit << "debiteuren";
    if (saldo({rol::CREDITEUREN}) != -cent(b.crediteuren)) uit << "crediteuren";
    if (saldo({rol::BANK, rol::KAS}) != cent(b.kas)) uit << "bank/kas";
    if (saldo({rol::VASTE_ACTIVA, rol::AFSCHRIJVING}) != cent(b.vaste_activa)) uit << "vaste activa";
    if (saldo({rol::VOORRAAD}) != cent(b.voorraad)) uit << "voorraad";
    if (saldo({rol::LENINGEN}) != -cent(b.lang_vreemd + b.kort_leningen)) uit << "leningen";
    if (saldo({rol::BTW_AFDRACHT, rol::btw_te_betalen("21%"), rol::btw_te_betalen("9%"), rol::VOORBELASTING,
               rol::VERLEGD_VERSCHULDIGD, rol::VERLEGD_AFTREKBAAR}) != -cent(b.btw_te_betalen))
        uit << "btw";
    return uit.join(", ");
}

double heap_mb() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Writes the year's file; the counters say how many transactions and how far the live heap rose.
void schrijf_jaar(benchmark::State& state, int jaar) {
    const QString pad = QDir::current().filePath("audit.xaf");
    double groei = 0;
    XafResultaat res;
    for (auto _ : state) {
        const double voor = heap_mb();
        double hoogste = voor;
        res = schrijf_xaf(jaar, pad, [&](int, int) {
            hoogste = std::max(hoogste, heap_mb());
            return true;
        });
        if (!res.ok) {
            state.SkipWithError(res.fout.toStdString().c_str());
            return;
        }
        groei = std::max(groei, hoogste - voor);
    }
    state.counters["transactions"] = res.boekingen;
    state.counters["lines"] = res.regels;
    state.counters["heap_growth_MB"] = groei;
    state.counters["file_MB"] = double(QFileInfo(pad).size()) / (1024.0 * 1024.0);
}

} // namespace

static void BM_XafYearOfTen(benchmark::State& state) {
    use_large_data();
    static bool gecontroleerd = false;
    if (!gecontroleerd) {
        const LargeDataSize size;
        for (int jaar = size.last_year - size.years + 1; jaar <= size.last_year; ++jaar)
            if (const QString v = verschillen(jaar); !v.isEmpty()) {
                state.SkipWithError(
                    QStringLiteral("proefbalans %1 wijkt af: %2").arg(jaar).arg(v).toStdString().c_str());
                return;
            }
        gecontroleerd = true;
    }
    schrijf_jaar(state, LargeDataSize{}.last_year);
}
BENCHMARK(BM_XafYearOfTen)->Unit(benchmark::kMillisecond);

// Ten years of documents in one year: ten times the transactions of the year above.
static void BM_XafTenfoldYear(benchmark::State& state) {
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("../bench-work-xaf10");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    set_data_dir_for_tests(dir);
    LargeDataSize size;
    size.years = 1;
    generate_large_data(size);
    init_db();
    QDir::setCurrent(dir);
    set_today_for_tests(QDate(size.last_year, 12, 31));
    if (const QString v = verschillen(size.last_year); !v.isEmpty()) {
        state.SkipWithError(QStringLiteral("proefbalans wijkt af: %1").arg(v).toStdString().c_str());
        return;
    }
    schrijf_jaar(state, size.last_year);
}
BENCHMARK(BM_XafTenfoldYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

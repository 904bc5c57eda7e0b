// The VAT return and the yearly statements on ten years of data.
#include "books/balans_report.h"
#include "books/btw_aangifte.h"
#include "books/winst_verlies_report.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "large_data.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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

namespace {
// The yardstick for the P&L: its figures from one statement over the year's invoice lines, expenses
// and trips, put in id order here and summed the way the P&L sums them (each invoice per rate, as
// its totals are).
WinstVerlies winst_verlies_in_one_statement(int jaar) {
    const auto [van, tot] = periode_grenzen(jaar, 0);
    struct Line {
        int factuur, id, type; // type: 0 verkoop, 1 creditnota, 2 inkoop, 3 other
        double aantal, prijs;
        int tarief; // position in BTW_TARIEVEN
    };
    struct Cost {
        int id;
        QString categorie, btw_tarief;
        double bedrag;
    };
    std::vector<Line> lines;
    std::vector<Cost> costs;
    std::vector<std::pair<int, double>> trips;
    {
        Db db = get_db();
        QSqlQuery q = db.exec(
            "SELECT 0, f.id, r.id, CASE f.type WHEN 'verkoop' THEN 0 WHEN 'creditnota' THEN 1 "
            "WHEN 'inkoop' THEN 2 ELSE 3 END, r.aantal, r.prijs, CASE r.btw_tarief WHEN '9%' THEN 1 "
            "WHEN '0%' THEN 2 ELSE 0 END FROM facturen f "
            "CROSS JOIN factuur_regels r ON r.factuur_id = f.id WHERE f.datum BETWEEN ? AND ? "
            "UNION ALL SELECT 1, id, categorie, btw_tarief, bedrag, NULL, NULL FROM kosten WHERE datum "
            "BETWEEN ? AND ? "
            "UNION ALL SELECT 2, id, NULL, NULL, vergoeding, NULL, NULL FROM kilometers WHERE datum "
            "BETWEEN ? AND ?",
            {van, tot, van, tot, van, tot});
        while (q.next()) {
            const int part = q.value(0).toInt();
            if (part == 0)
                lines.push_back({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                 q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toInt()});
            else if (part == 1)
                costs.push_back({q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toDouble()});
            else
                trips.push_back({q.value(1).toInt(), q.value(4).toDouble()});
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.factuur != b.factuur ? a.factuur < b.factuur : a.id < b.id;
    });
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.id < b.id; });
    std::sort(trips.begin(), trips.end());

    WinstVerlies w;
    double* per_type[] = {&w.verkoop, &w.credit, &w.inkoop, nullptr};
    for (std::size_t i = 0; i < lines.size();) {
        TotalenSom som;
        std::size_t j = i;
        for (; j < lines.size() && lines[j].factuur == lines[i].factuur; ++j)
            som.tel(lines[j].tarief, lines[j].aantal * lines[j].prijs);
        if (double* sum = per_type[lines[i].type]) *sum += som.totalen().netto;
        i = j;
    }
    w.omzet = w.verkoop - w.credit;
    w.bruto_marge = w.omzet - w.inkoop;
    for (const Cost& c : costs) {
        const double netto = kosten_netto(c.bedrag, c.btw_tarief);
        auto it = std::find_if(w.kosten_rows.begin(), w.kosten_rows.end(),
                               [&](const auto& g) { return g.first == c.categorie; });
        if (it == w.kosten_rows.end())
            w.kosten_rows.append({c.categorie, netto});
        else
            it->second += netto;
    }
    std::stable_sort(w.kosten_rows.begin(), w.kosten_rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& t : trips)
        w.km += t.second;
    double groepen = 0;
    for (const auto& g : w.kosten_rows)
        groepen += g.second;
    w.bedrijfskosten = groepen + w.km;
    w.resultaat = w.bruto_marge - w.bedrijfskosten;
    return w;
}

bool same_figures(const WinstVerlies& a, const WinstVerlies& b) {
    return a.verkoop == b.verkoop && a.credit == b.credit && a.inkoop == b.inkoop && a.km == b.km &&
           a.kosten_rows == b.kosten_rows && a.resultaat == b.resultaat;
}
} // namespace

static void BM_WinstVerliesYearOneStatement(benchmark::State& state) {
    use_large_data();
    if (!same_figures(winst_verlies_in_one_statement(2024), bereken_winst_verlies(2024, 0))) {
        state.SkipWithError("the single statement does not give the figures of the P&L");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(winst_verlies_in_one_statement(2024).resultaat);
}
BENCHMARK(BM_WinstVerliesYearOneStatement)->Unit(benchmark::kMillisecond);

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

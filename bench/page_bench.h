#pragma once
#include "core/ui/page.h"
#include "core/ui/prompts.h"
#include "large_data.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One visit to a page on the large data, as the window makes it: the page shown at a usual size and
// refreshed once, then every iteration rebuilds it from the database and lets it paint.
template <class P> void time_page_refreshes(benchmark::State& state, P& page) {
    page.resize(1060, 720);
    page.show();
    page.refresh();
    QApplication::processEvents();
    for (auto _ : state) {
        page.refresh();
        QApplication::processEvents();
    }
}

template <class P> void BM_PageRefresh(benchmark::State& state) {
    use_large_data();
    prompts::Responder quiet; // a prompt must not block the run
    P page;
    time_page_refreshes(state, page);
}

// The main of a benchmark that needs widgets: an offscreen Fusion application around the runs.
int run_widget_benchmarks(int argc, char** argv);

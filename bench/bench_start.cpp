// Start to window: the program started as a process on a fresh data directory (so with the demo
// data), timed until its window is shown with every page filled and the first events handled.
#include "app/startup.h"
#include "app/velmora_application.h"
#include "core/credential_store.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
constexpr const char* START_ONCE = "--start-once";

// The child: the real start-up on the given data directory, ended as soon as the event loop runs.
int start_once(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    set_data_dir_for_tests(QString::fromLocal8Bit(argv[2]));
    credentials::use_file_store_only(true); // no wait on a credential store that is not there
    QTimer::singleShot(0, &app, [] {
        QCoreApplication::processEvents(); // the first paint
        QCoreApplication::quit();
    });
    return run_velmora(app);
}

QString self;

void BM_StartToWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A company already set up: the first-run wizard would wait for the user.
        QTemporaryDir data, work;
        set_data_dir_for_tests(data.path());
        Settings s = load_settings();
        s.set("bedrijf_naam", "Bakkerij Van Dam");
        save_settings(s);
        set_data_dir_for_tests(QString());
        QProcess child;
        child.setWorkingDirectory(work.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        state.ResumeTiming();
        child.start(self, {QString::fromLatin1(START_ONCE), data.path()});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) state.SkipWithError("start failed");
    }
}
BENCHMARK(BM_StartToWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], START_ONCE) == 0) return start_once(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    credentials::use_file_store_only(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

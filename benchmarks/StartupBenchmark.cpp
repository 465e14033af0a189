// The main window to its first paint, against an empty QMainWindow on the same machine: the
// window's share of the program's start-up (run under Xvfb, or offscreen).
#include "MainWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

template <typename Window>
void FirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        Window window;
        window.resize(1280, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was not exposed");
            return;
        }
        // Painted once: the grab renders the whole window.
        benchmark::DoNotOptimize(window.grab());
    }
}

BENCHMARK_TEMPLATE(FirstPaint, QMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FirstPaint, MainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The settings store and the logs of a run go to a home of their own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

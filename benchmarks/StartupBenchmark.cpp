// Start-up to the first painted main window, process start included, against a minimal Qt
// program that opens one empty QMainWindow on the same machine (run under Xvfb, or offscreen).
// Each iteration starts this program again as a child that goes the program's way to its
// window and ends once the window and its 3D view have painted (the program makes the view
// after the window's first paint); the child reports, against the parent's clock, when its
// main() began and when each step ended, so the counters show where the difference goes:
//   load_ms    process start to main() (loading the libraries, static initialisers)
//   app_ms     the application object
//   setup_ms   settings store, folders, style sheet and translations (the program only)
//   window_ms  constructing the window
//   paint_ms   showing it until it is exposed and painted once, with its 3D view
#include "LanguageTable.h"
#include "MainWindow.h"
#include "SkinTable.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr const char* kChildFlag = "--first-paint-child=";
constexpr std::array<const char*, 5> kSteps = {"load_ms", "app_ms", "setup_ms", "window_ms", "paint_ms"};

double NowMilliseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// The child: starts at `startedAt` (the parent's clock when it launched this process), goes
/// to the first paint of the program's window ("main") or an empty QMainWindow ("plain"), and
/// prints the ends of the steps, in milliseconds since the launch, on one line.
int RunChild(int argc, char** argv, bool mainWindow, double startedAt)
{
    std::array<double, kSteps.size()> ends = {};
    ends[0] = NowMilliseconds() - startedAt;
    QApplication application(argc, argv);
    ends[1] = NowMilliseconds() - startedAt;
    if (mainWindow) {
        Tovo::ApplicationSettings::Settings& settings = Tovo::ApplicationSettings::Settings::Instance();
        settings.CreateFolders();
        SkinTable::ApplyStyleSheet(settings.Layout);
        LanguageTable::Install(settings);
    }
    ends[2] = NowMilliseconds() - startedAt;
    std::unique_ptr<QMainWindow> window = mainWindow
                                              ? std::make_unique<MainWindow>(MainWindow::ViewsMade::AfterFirstPaint)
                                              : std::make_unique<QMainWindow>();
    window->resize(1280, 900);
    ends[3] = NowMilliseconds() - startedAt;
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    // Painted once: the grab renders the whole window.
    benchmark::DoNotOptimize(window->grab());
    // The 3D view draws its first frame as its own window is exposed.
    const auto viewShown = [&window] {
        const auto* view = window->findChild<Tovo::Components::GLWidget*>();
        return view && view->windowHandle() && view->windowHandle()->isExposed();
    };
    if (mainWindow && !QTest::qWaitFor(viewShown))
        return 1;
    ends[4] = NowMilliseconds() - startedAt;
    for (double end : ends)
        std::printf("%.3f ", end);
    std::printf("\n");
    return 0;
}

/// Argument 0: the empty QMainWindow; 1: the program's main window.
void BM_StartToFirstPaint(benchmark::State& state)
{
    const bool mainWindow = state.range(0) != 0;
    std::array<double, kSteps.size()> sums = {};
    for (auto _ : state) {
        QProcess child;
        const double startedAt = NowMilliseconds();
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildFlag) + (mainWindow ? "main:" : "plain:") + QString::number(startedAt, 'f', 3)});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint its window");
            return;
        }
        const QList<QByteArray> ends = child.readAllStandardOutput().simplified().split(' ');
        if (ends.size() != int(kSteps.size())) {
            state.SkipWithError("the child reported no steps");
            return;
        }
        double previous = 0.0;
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            const double end = ends[int(i)].toDouble();
            sums[i] += end - previous;
            previous = end;
        }
    }
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        state.counters[kSteps[i]] = sums[i] / double(state.iterations());
}
BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The settings store and the logs of a run go to a home of their own, shared by the children.
    std::unique_ptr<QTemporaryDir> home;
    if (qEnvironmentVariableIsEmpty("VELISTRA_BENCHMARK_HOME")) {
        home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", home->path().toUtf8());
        qputenv("VELISTRA_BENCHMARK_HOME", home->path().toUtf8());
    }
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kChildFlag, std::strlen(kChildFlag)) == 0) {
            const char* mode = argv[i] + std::strlen(kChildFlag);
            const char* colon = std::strchr(mode, ':');
            if (colon == nullptr)
                return 2;
            argc = 1;
            return RunChild(argc, argv, std::strncmp(mode, "main", 4) == 0, std::atof(colon + 1));
        }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

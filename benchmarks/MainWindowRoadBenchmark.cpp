// The window's share of the main road: opening the 400-slice 512 x 512 DICOM series until the
// slice and 3D views are painted, and opening and saving the study made from it, each through
// the main window and through the study alone; and the action-state update of a study whose
// scene holds 100 objects. Run under Xvfb (the views draw with OpenGL).
#include "DicomSeriesFolder.h"
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Tovo::Studies::Study;

/// Accepts the window's one-time texture quality question and any message box, so that no run
/// waits for a person.
class Answerer
{
public:
    Answerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible())
                    continue;
                if (auto* quality = qobject_cast<Tovo::Components::TextureQualityDialog*>(widget))
                    quality->accept();
                else if (auto* box = qobject_cast<QMessageBox*>(widget))
                    box->accept();
            }
        });
        timer.start(10);
    }

private:
    QTimer timer;
};

std::wstring FirstSlice()
{
    return (Tovo::Bench::SeriesDir() + "/raw/slice000.dcm").toStdWString();
}

/// The study file made from the series, written once per run.
const std::wstring& StudyFile()
{
    static QTemporaryDir folder;
    static const std::wstring base = (folder.path() + "/series").toStdWString();
    static const std::wstring path = [] {
        Study study(false);
        study.SetDicomFolderToLoad(FirstSlice(), nullptr);
        study.Load(nullptr);
        study.SetSavePath(base, nullptr, true);
        study.SaveStudyFile();
        return study.GetStudyPath();
    }();
    return path;
}

/// Argument 0: the study alone; 1: through the window, up to the painted views.
void BM_OpenDicomSeries(benchmark::State& state)
{
    const bool throughWindow = state.range(0) != 0;
    Answerer answerer;
    std::unique_ptr<MainWindow> window;
    if (throughWindow) {
        window = std::make_unique<MainWindow>();
        window->resize(1280, 900);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
    }
    for (auto _ : state) {
        if (throughWindow) {
            window->OpenStudyAtStartup(FirstSlice());
            benchmark::DoNotOptimize(window->grab());
            state.PauseTiming();
            window->RefreshAfterStudyChange(nullptr, true);
            state.ResumeTiming();
        } else {
            Study study(false);
            study.SetDicomFolderToLoad(FirstSlice(), nullptr);
            benchmark::DoNotOptimize(study.Load(nullptr));
        }
    }
}
BENCHMARK(BM_OpenDicomSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Argument 0: the study alone; 1: through the window (open from the file, then "Save study").
void BM_OpenAndSaveStudy(benchmark::State& state)
{
    const bool throughWindow = state.range(0) != 0;
    const std::wstring& path = StudyFile();
    state.counters["study_MiB"] = QFile(QString::fromStdWString(path)).size() / 1048576.0;
    Answerer answerer;
    std::unique_ptr<MainWindow> window;
    if (throughWindow) {
        window = std::make_unique<MainWindow>();
        window->resize(1280, 900);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
    }
    for (auto _ : state) {
        if (throughWindow) {
            window->LoadStudyFile(path);
            window->GetAction("Save study")->trigger();
            state.PauseTiming();
            window->RefreshAfterStudyChange(nullptr, true);
            state.ResumeTiming();
        } else {
            Study study(false);
            study.SetStudyToLoad(path, nullptr);
            study.Load(nullptr);
            study.SetSavePath(path.substr(0, path.rfind(L'.')), nullptr, true);
            benchmark::DoNotOptimize(study.SaveStudyFile());
        }
    }
}
BENCHMARK(BM_OpenAndSaveStudy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// Every action's enabled and checked state recomputed for a study of 100 scene objects.
void BM_ActionStatesWith100Objects(benchmark::State& state)
{
    Answerer answerer;
    MainWindow window;
    window.show();
    auto* study = new Study(true);
    for (int i = 0; i < 100; ++i)
        study->GetActiveGeometry()->AddGeometryObject(0x20001 + i, L"object");
    window.RefreshAfterStudyChange(study, true);
    for (auto _ : state)
        window.StudyChanged();
}
BENCHMARK(BM_ActionStatesWith100Objects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Tovo::ApplicationSettings::Settings::Instance().CreateFolders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

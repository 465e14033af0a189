// The two reports of the sample study (scripts/make-sample-data.sh: the CT series of a lower jaw
// with its scan imported as the mandible), written by the main window below their dialogs, with
// the choices a user makes there: the six-view PDF, and the DICOM report of every cross-section of
// the lower arch. Run under Xvfb (the views draw with OpenGL).
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BasePrintWizard.h"
#include "tovo/components/PrintData.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

/// The sample data, written once per run; empty when the script fails.
QString SampleFolder()
{
    static QTemporaryDir folder;
    static const bool written = QProcess::execute(QStringLiteral(VELISTRA_SOURCE_DIR "/scripts/make-sample-data.sh"),
                                                  {folder.path()}) == 0;
    return written ? folder.path() : QString();
}

/// The first visible top-level widget of the kind, or null.
template <typename Widget>
Widget* Shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

/// Answers the questions that opening a series and importing a mesh may ask in modal loops of
/// their own (the texture quality once, message boxes) as soon as they show.
class Answerer
{
public:
    Answerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* quality = Shown<Tovo::Components::TextureQualityDialog>())
                quality->accept();
            if (auto* box = Shown<QMessageBox>())
                box->accept();
        });
        timer.start(10);
    }

private:
    QTimer timer;
};

/// Imports the jaw scan as the mandible through the menu entry, its file dialog and its options,
/// each answered once it shows.
void ImportJaw(MainWindow& window, const QString& path)
{
    window.GetAction("Import mandible 3D model file")->trigger();
    QFileDialog* files = nullptr;
    if (!QTest::qWaitFor([&] { return (files = window.findChild<QFileDialog*>()) && files->isVisible(); }, 30000))
        return;
    if (QWidget* focused = files->focusWidget())
        focused->clearFocus();
    files->selectFile(path);
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    Tovo::Components::STLImportDialog* options = nullptr;
    if (!QTest::qWaitFor(
            [&] { return (options = window.findChild<Tovo::Components::STLImportDialog*>()) && options->isVisible(); },
            30000))
        return;
    // The import runs inside the options' answer, behind the progress dialog.
    options->OkPushButtonClickedSlot();
}

/// The window at 1280 x 900 with the sample series open, its jaw scan imported as the mandible
/// and the lower arch drawn as the active panoramic curve; null when the sample cannot be made.
std::unique_ptr<MainWindow> SampleWindow(benchmark::State& state)
{
    const QString sample = SampleFolder();
    if (sample.isEmpty()) {
        state.SkipWithError("the sample data could not be written");
        return nullptr;
    }
    auto window = std::make_unique<MainWindow>();
    window->resize(1280, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError("the window was not shown");
        return nullptr;
    }
    window->OpenStudyAtStartup(QDir(sample).filePath(QStringLiteral("ct/s000.dcm")).toStdWString());
    if (!window->GetStudy()) {
        state.SkipWithError("the sample series did not open");
        return nullptr;
    }
    ImportJaw(*window, QDir(sample).filePath(QStringLiteral("jaw.stl")));
    if (window->GetStudy()->GetActiveGeometry()->GetObjects().empty()) {
        state.SkipWithError("the jaw scan was not imported");
        return nullptr;
    }
    Tovo::Layers::LayerContainer& volume = window->GetStudy()->GetLayerContainer();
    volume.GetParameters().m_Curves.m_nActiveCurve = 1;
    const float arch[5][3] = {{-28, 29.7f, 4}, {-16, -9.8f, 4}, {0, -21, 4}, {16, -9.8f, 4}, {28, 29.7f, 4}};
    for (const auto& a : arch)
        volume.AppendPanoramicPoint(Tovo::Math::Point(-a[0], a[1], a[2]), Tovo::Math::Vector(-1, 0, 0),
                                    Tovo::Math::Vector(0, 1, 0));
    return window;
}

void BM_SixViewPdf(benchmark::State& state)
{
    Answerer answerer;
    const std::unique_ptr<MainWindow> window = SampleWindow(state);
    if (!window)
        return;
    QTemporaryDir output;
    const QString path = output.filePath(QStringLiteral("case.pdf"));
    const QStringList patient = {QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("1980-01-02")};
    const QStringList caseData = {QStringLiteral("Case 17"), QStringLiteral("Dr. Kowalski")};
    for (auto _ : state) {
        QString error;
        if (!window->WriteSixViewPdf(path, patient, caseData, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            state.SkipWithError("the six-view PDF was not written");
            return;
        }
    }
    state.counters["pdf_KiB"] = QFileInfo(path).size() / 1024.0;
}
BENCHMARK(BM_SixViewPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DicomReport(benchmark::State& state)
{
    QTemporaryDir output;
    Tovo::ApplicationSettings::Settings::Instance().DicomReportLocation = output.path().toStdWString();
    Answerer answerer;
    const std::unique_ptr<MainWindow> window = SampleWindow(state);
    if (!window)
        return;
    Tovo::Components::PrintData choices;
    choices.study = window->GetStudy();
    choices.patientName = QStringLiteral("Anna Nowak");
    choices.allSlices = true;
    choices.lastSlice = Tovo::Components::BasePrintWizard::CrossSectionCount(window->GetStudy()) - 1;
    state.counters["cross_sections"] = choices.lastSlice + 1;
    const QDir folder(output.path());
    for (auto _ : state) {
        if (!window->WriteDicomReport(choices)) {
            state.SkipWithError("the DICOM report was not written");
            return;
        }
        state.PauseTiming();
        state.counters["pages"] = folder.entryList({QStringLiteral("*.jpg")}).size();
        for (const QString& file : folder.entryList(QDir::Files))
            QFile::remove(folder.filePath(file));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DicomReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

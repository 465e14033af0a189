// The two reports written from the sample study (scripts/make-sample-data.sh: the CT series of a
// lower jaw with its scan imported as the mandible) through the main window, their dialogs
// answered at once: the six-view PDF and the DICOM report of every cross-section of the lower
// arch. Run under Xvfb (the views draw with OpenGL).
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/PatientCaseDialog.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// Answers every dialog the reports and the mesh import show, so that no run waits for a person:
/// the file dialogs with the path, the forms and the wizards (the DICOM one for all
/// cross-sections) with their accept, the message boxes with OK.
class Answerer
{
public:
    Answerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { Answer(); });
        timer.start(5);
    }
    void SetPath(const QString& next) { path = next; }

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* quality = qobject_cast<Tovo::Components::TextureQualityDialog*>(widget)) {
                quality->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                box->accept();
            } else if (auto* form = qobject_cast<Tovo::Components::PatientCaseDialog*>(widget)) {
                form->accept();
            } else if (auto* wizard = qobject_cast<Tovo::Components::DICOMPrintWizard*>(widget)) {
                wizard->findChild<QCheckBox*>()->setChecked(true);
                wizard->accept();
            }
        }
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (QFileDialog* files : widget->findChildren<QFileDialog*>())
                Accept(files);
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (auto* options : widget->findChildren<Tovo::Components::STLImportDialog*>())
                if (options->isVisible())
                    options->OkPushButtonClickedSlot();
    }
    void Accept(QFileDialog* files)
    {
        if (!files->isVisible())
            return;
        if (QWidget* focused = files->focusWidget())
            focused->clearFocus();
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    }

    QString path;
    QTimer timer;
};

/// The sample data, written once per run.
const QTemporaryDir& Sample()
{
    static QTemporaryDir folder;
    static const bool written = QProcess::execute(QStringLiteral(VELISTRA_SOURCE_DIR "/scripts/make-sample-data.sh"),
                                                  {folder.path()}) == 0;
    (void)written;
    return folder;
}

/// The window at 1280 x 900 with the sample series open, its jaw scan imported as the mandible
/// and the lower arch drawn as the active panoramic curve.
std::unique_ptr<MainWindow> SampleWindow(Answerer& answerer)
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1280, 900);
    window->show();
    QTest::qWaitForWindowExposed(window.get());
    window->OpenStudyAtStartup(Sample().filePath(QStringLiteral("ct/s000.dcm")).toStdWString());
    answerer.SetPath(Sample().filePath(QStringLiteral("jaw.stl")));
    window->GetAction("Import mandible 3D model file")->trigger();
    QTest::qWaitFor([&] { return !window->GetStudy()->GetActiveGeometry()->GetObjects().empty(); }, 60000);
    Tovo::Layers::LayerContainer& volume = window->GetStudy()->GetLayerContainer();
    volume.GetParameters().m_Curves.m_nActiveCurve = 1;
    const float arch[5][3] = {{-28, 29.7f, 4}, {-16, -9.8f, 4}, {0, -21, 4}, {16, -9.8f, 4}, {28, 29.7f, 4}};
    for (const auto& a : arch)
        volume.AppendPanoramicPoint(Tovo::Utils::FlippedXZ(Tovo::Math::Point(-a[0], a[1], a[2])),
                                    Tovo::Math::Vector(-1, 0, 0), Tovo::Math::Vector(0, 1, 0));
    return window;
}

void BM_SixViewPdf(benchmark::State& state)
{
    QTemporaryDir output;
    Answerer answerer;
    const std::unique_ptr<MainWindow> window = SampleWindow(answerer);
    answerer.SetPath(output.filePath(QStringLiteral("case.pdf")));
    for (auto _ : state)
        window->GetAction("Generate PDF with six views")->trigger();
    state.counters["pdf_KiB"] = QFileInfo(output.filePath(QStringLiteral("case.pdf"))).size() / 1024.0;
}
BENCHMARK(BM_SixViewPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DicomReport(benchmark::State& state)
{
    QTemporaryDir output;
    Tovo::ApplicationSettings::Settings::Instance().DicomReportLocation = output.path().toStdWString();
    Answerer answerer;
    const std::unique_ptr<MainWindow> window = SampleWindow(answerer);
    state.counters["cross_sections"] =
        Tovo::Components::DICOMPrintWizard::CrossSectionCount(window->GetStudy());
    for (auto _ : state) {
        window->GetAction("Print DICOM report")->trigger();
        state.PauseTiming();
        state.counters["pages"] = QDir(output.path()).entryList({QStringLiteral("*.jpg")}).size();
        for (const QString& file : QDir(output.path()).entryList(QDir::Files))
            QFile::remove(QDir(output.path()).filePath(file));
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

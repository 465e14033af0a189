// Loads beside the main road: two studies compared, a jaw-motion recording into the current
// study, and single model files tried for the batch segmentation.
#include "MainWindow.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <new>

using Tovo::ApplicationSettings::Settings;
using Tovo::Studies::Study;

// Returns a study the caller owns, or null both for a cancelled dialog and for a load that gave
// nothing. Callers cannot tell the two apart and simply stop.
std::unique_ptr<Study> MainWindow::ChooseStudyForComparison()
{
    // Each extension becomes a pattern, joined by blanks as Qt's name filter expects: "abc" and
    // "xyz" give "*.abc *.xyz".
    QStringList patterns;
    for (const Settings::StudyFileType& type : Settings::Instance().GetStudyFileTypes())
        patterns << "*." + type.Extension;
    const QString path = QFileDialog::getOpenFileName(this, tr("Load study file"),
                                                      QString::fromStdWString(Settings::Instance().GetOpenPath()),
                                                      tr("Study files (%1)").arg(patterns.join(' ')), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return nullptr;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    return LoadStudyFromFile(path.toStdWString(), tr("Error during loading study file"), true);
}

void MainWindow::OpenStudyForComparisonActionTriggered()
{
    Settings::Instance().Save();
    // An open ordinary study is one side of the comparison, so one file is enough. With no study,
    // or with a comparison open, both sides come from files.
    const bool twoFiles = !currentStudy || currentStudy->IsComparison();
    if (!AskSaveModifiedStudy())
        return;
    // Until the refresh at the end the current study stays in place, so cancelling either choice
    // keeps it; a first study already loaded is freed on return.
    std::unique_ptr<Study> first = ChooseStudyForComparison();
    if (!first)
        return;
    std::unique_ptr<Study> second;
    if (twoFiles) {
        second = ChooseStudyForComparison();
        if (!second)
            return;
    }
    std::unique_ptr<Study> comparison = NewStudy();
    if (!comparison)
        return;
    // The order of the arguments is the order of the sides: the open study, or the file picked
    // first, comes first.
    if (twoFiles)
        comparison->CreateComparison(*first, *second);
    else
        comparison->CreateComparison(*currentStudy, *first);
    // The loaded studies are freed before the window turns to the comparison, not at the end of
    // the method. Resetting an empty second does nothing.
    first.reset();
    second.reset();
    // release() gives up ownership, so from here on the comparison belongs to the window's
    // refresh.
    RefreshAfterStudyChange(comparison.release(), true);
}

void MainWindow::LoadArticulatorFileActionTriggered()
{
    if (!currentStudy)
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Open articulator file"),
                                                      QString::fromStdWString(Settings::Instance().GetOpenPath()),
                                                      tr("Articulator files (*.txt)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    // The path has to be set before the worker starts, because the worker is given only the study.
    currentStudy->SetJawMotionToImport(path.toStdWString(), this);
    if (!RunLoadWorker(currentStudy.get(), tr("Loading articulator file")))
        return;
    // A worker that ran has not necessarily imported anything; the study itself holds the outcome.
    if (!currentStudy->IsJawMotionDone()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading articulator file") + "\n" + path);
        return;
    }
    StudyChanged();
    ViewsChanged();
}

// Loads the file into a study of its own that is freed on return, so the current study is not
// replaced. True means that the file loaded and its teeth are still to be segmented.
bool MainWindow::OpenModelFileForSegmentation(const std::wstring& path)
{
    if (path.empty())
        return false;
    std::unique_ptr<Study> study = NewStudy();
    if (!study)
        return false;
    study->SetFileToOpen(path, this);
    if (!RunLoadWorker(study.get(), tr("Loading model file")))
        return false;
    const QString name = QString::fromStdWString(Tovo::Utils::GetFileName(path));
    if (!study->IsLoaded()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading model file") + "\n" + name);
        return false;
    }
    const Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    // A study without an active scene counts as stage 0 and gets the same warning as a model that
    // cannot be segmented.
    const int stage = scene ? scene->GetSegmentationStage() : 0;
    if (stage == 0) {
        QMessageBox::warning(this, tr("Warning"),
                             tr("%1: automatic segmentation is not possible.\nTry manually define teeth contours.")
                                 .arg(name));
        return false;
    }
    // Stages 4 and 5 are refused as finished; any other stage but 0, such as 2, is accepted.
    if (stage == 4 || stage == 5) {
        QMessageBox::warning(this, tr("Warning"), tr("%1: teeth segmentation is finished!").arg(name));
        return false;
    }
    return true;
}

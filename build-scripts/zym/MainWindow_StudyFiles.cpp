// Opening, importing, saving and closing studies. Loads and saves run on the window's workers
// behind the progress dialog; a study that failed to load never replaces the current one.
#include "MainWindow.h"
#include "MainWindowThreadLoadStudy.h"
#include "MainWindowThreadSaveStudy.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/DicomLoader.h"
#include "tovo/layers/PatientName.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <new>

using Tovo::ApplicationSettings::Settings;
using Tovo::Studies::Study;

namespace {

/// Whether the path ends with "." and one of the study extensions, in any case.
bool HasStudyExtension(const QString& path)
{
    // The dot is part of the match, so with an extension "abc" the path "case.ABC" counts while
    // "caseabc" does not. OpenFileActionTriggered and OpenStudyAtStartup use the answer to choose
    // between loading a study and importing DICOM.
    for (const Settings::StudyFileType& type : Settings::Instance().GetStudyFileTypes()) {
        if (path.endsWith('.' + type.Extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

/// The path without a trailing study extension (in any case).
QString WithoutStudyExtension(const QString& path)
{
    // Only the one extension from GetStudyExtension is cut, once and by its length. With "abc" as
    // that extension, "case.v2.ABC" becomes "case.v2" and "case.v2" stays as it is, so a dot
    // inside a name is kept.
    const QString suffix = '.' + Settings::GetStudyExtension();
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path.left(path.size() - suffix.size()) : path;
}

/// Whether the study has a file of its own to be saved into. A study without one that was put
/// into a container is saved (in the container) but has no file yet.
bool HasOwnFile(const Study& study)
{
    return study.IsSaved() && !study.GetStudyPath().empty();
}

} // namespace

// ---- Giving up, closing and the history ----

bool MainWindow::AskSaveModifiedStudy()
{
    // True tells the caller that it may give the study up; false stops the operation that asked.
    // With nothing modified no question appears.
    if (currentStudy && currentStudy->IsModified()) {
        const QMessageBox::StandardButton answer = AskToSaveStudy();
        if (answer == QMessageBox::Yes) {
            if (HasOwnFile(*currentStudy))
                SaveStudyActionTriggered();
            else
                SaveStudyAsActionTriggered();
            // The modified flag decides, not the saving call. A study without a file only had its
            // "Save study as" dialog opened, which returns at once, so it is still modified here
            // and the operation stops; the user starts it again after saving.
            if (currentStudy->IsModified())
                return false;
        } else if (answer != QMessageBox::No) {
            // Cancel stops everything. No falls through instead, because it covers the shown study
            // alone and a superimposed original may still hold changes of its own.
            return false;
        }
    }
    // A shown superimposition stands in for the study it was built from, which is given up with
    // it: its changes are asked about the same way.
    if (!superimposedOriginal || !superimposedOriginal->IsModified())
        return true;
    const QMessageBox::StandardButton answer = AskToSaveStudy();
    if (answer != QMessageBox::Yes)
        return answer == QMessageBox::No;
    if (!HasOwnFile(*superimposedOriginal)) {
        // "Save study as" names a file for the shown study: the original is shown again to be
        // saved, and the operation that asked stops, as for any study without a file.
        CancelSuperImposeModelsActionTriggered();
        SaveStudyAsActionTriggered();
        return false;
    }
    if (!SaveStudy(*superimposedOriginal, QString::fromStdWString(superimposedOriginal->GetStudyPath())))
        QMessageBox::critical(this, tr("Saving error"), tr("Error during saving study file(s)"));
    StudyChanged();
    // As for the shown study, the modified flag after the save gives the answer, so an original
    // that still has changes keeps the caller from dropping it.
    return !superimposedOriginal->IsModified();
}

QMessageBox::StandardButton MainWindow::AskToSaveStudy()
{
    return QMessageBox::question(this, tr("Modified study"), tr("Do you want to save study ?"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
}

void MainWindow::CloseStudyActionTriggered()
{
    if (AskSaveModifiedStudy())
        RefreshAfterStudyChange(nullptr, true);
}

// ---- Opening ----

QFileDialog* MainWindow::FileDialog(QFileDialog*& field, const char* acceptedSlot)
{
    // The dialog is made on first use and kept in the caller's member, which the reference
    // parameter fills in. The signal is connected only at that moment: a second connection would
    // run the slot twice for one acceptance. A different slot passed later for the same member
    // would be ignored.
    if (!field) {
        field = new QFileDialog(this);
        connect(field, SIGNAL(accepted()), this, acceptedSlot);
    }
    return field;
}

void MainWindow::OpenStudyActionTriggered()
{
    Settings::Instance().Save();
    if (!AskSaveModifiedStudy())
        return;
    QFileDialog* dialog = FileDialog(openStudyDialog, SLOT(OpenFileActionTriggered()));
    dialog->setWindowTitle(tr("Load file"));
    dialog->setNameFilter(tr("Study or DICOM files (*)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // open() returns at once; the work goes on in OpenFileActionTriggered when the dialog is
    // accepted. After a rejection that slot does not run, so the current study stays.
    dialog->open();
}

void MainWindow::OpenFileActionTriggered()
{
    const QStringList files = openStudyDialog ? openStudyDialog->selectedFiles() : QStringList();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    const QString& path = files.first();
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    if (HasStudyExtension(path))
        LoadStudyFile(path.toStdWString());
    else
        ImportDicomFile(path.toStdWString());
}

std::unique_ptr<Study> MainWindow::NewStudy()
{
    // The nothrow form turns a failed allocation into null, which callers must test. The message
    // has been shown by then, so they just return.
    std::unique_ptr<Study> study(new (std::nothrow) Study(false));
    if (!study)
        QMessageBox::critical(this, tr("Loading error"), tr("Error during memory allocation"));
    return study;
}

bool MainWindow::RunLoadWorker(Study* study, const QString& label, Tovo::History::HistorySet* set)
{
    // The worker of the previous load is kept until here, and deleting it when there is none does
    // nothing. If the new one cannot be allocated the member becomes null, so it does not keep
    // pointing to the deleted object.
    delete loadStudyThread;
    loadStudyThread = new (std::nothrow) MainWindowThreadLoadStudy(this, study, set);
    if (!loadStudyThread) {
        ShowWorkerMemoryError();
        return false;
    }
    // Read before the worker runs, so that the test after it goes by what was asked for. Without a
    // study the kind is -1 and nothing is noted.
    const int kind = study ? study->GetLoadKind() : -1;
    if (!RunWorker(loadStudyThread, label, true))
        return false;
    // The settings store belongs to this thread: the worker's load only reports, and the
    // folder and the recent studies are noted here once it has finished.
    if (study && study->IsLoaded() && !study->GetStudyPath().empty() &&
        (kind == Study::StudyFileKind || kind == Study::OpenFileKind)) {
        Settings& settings = Settings::Instance();
        settings.SetOpenPath(Tovo::Utils::GetFolder(study->GetStudyPath()));
        settings.AddLastOpenedModel(study->GetStudyPath());
    }
    // True means that the worker was run, not that the study was read. Callers must still ask
    // IsLoaded or IsModelFileLoaded and show their own message.
    return true;
}

std::unique_ptr<Study> MainWindow::LoadStudyFromFile(const std::wstring& path, const QString& failure,
                                                     bool forComparison)
{
    // The study lives in this local pointer until it is loaded. The worker is only lent it, so
    // every early return destroys the unfinished study and leaves the current one in place. Null
    // tells the caller to stop.
    std::unique_ptr<Study> study = NewStudy();
    if (!study)
        return nullptr;
    if (forComparison) {
        study->SetSkipVolumeOnLoad();
        study->SetSkipObjectPreparationOnLoad();
    }
    study->SetStudyToLoad(path, this);
    if (!RunLoadWorker(study.get(), tr("Loading study file")))
        return nullptr;
    if (!study->IsLoaded()) {
        QMessageBox::critical(this, tr("Loading error"), failure + "\n" + QString::fromStdWString(path));
        return nullptr;
    }
    return study;
}

void MainWindow::LoadStudyFile(const std::wstring& path)
{
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path));
    std::unique_ptr<Study> study = LoadStudyFromFile(path, tr("Error during loading study file"));
    if (!study)
        return;
    // release() hands the study over: RefreshAfterStudyChange puts it in currentStudy, which owns
    // it from then on. The airways tab follows only afterwards, once the refresh has given it the
    // new study.
    RefreshAfterStudyChange(study.release(), true);
    if (airwaysTab)
        airwaysTab->FollowOpenedStudy();
}

void MainWindow::OpenStudyAtStartup(const std::wstring& path)
{
    if (path.empty())
        return;
    // The layouts must exist before a study is installed, since RefreshAfterStudyChange shows it
    // in one of them. They are made even if the load then fails.
    MakeViews();
    if (HasStudyExtension(QString::fromStdWString(path))) {
        if (std::unique_ptr<Study> study = LoadStudyFromFile(path, tr("Error during loading study file")))
            RefreshAfterStudyChange(study.release(), true);
        return;
    }
    Tovo::Layers::DicomLoader loader;
    if (!loader.LoadFile(path, true)) {
        QMessageBox::critical(this, tr("Loading error"),
                              tr("Selected file is not valid DICOM file") + "\n" + QString::fromStdWString(path));
        return;
    }
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path));
    std::unique_ptr<Study> study = NewStudy();
    if (!study)
        return;
    // At startup the whole folder is taken without a question, unlike in ImportDicomFile.
    study->SetDicomFolderToLoad(path, this);
    LoadDicomStudy(std::move(study), loader.GetPrintCaption());
}

// StudyChanged writes the full path as the action's text, so the text can be read back as the
// path. It is converted to a string of its own before the load, which keeps the path valid when
// the refresh rewrites the action texts.
void MainWindow::LastOpenedModel0ActionTriggered() { OpenLastOpenedModel(lastOpenedModelActions[0]->text().toStdWString()); }
void MainWindow::LastOpenedModel1ActionTriggered() { OpenLastOpenedModel(lastOpenedModelActions[1]->text().toStdWString()); }
void MainWindow::LastOpenedModel2ActionTriggered() { OpenLastOpenedModel(lastOpenedModelActions[2]->text().toStdWString()); }
void MainWindow::LastOpenedModel3ActionTriggered() { OpenLastOpenedModel(lastOpenedModelActions[3]->text().toStdWString()); }

void MainWindow::OpenLastOpenedModel(const std::wstring& path)
{
    if (!AskSaveModifiedStudy())
        return;
    if (std::unique_ptr<Study> study = LoadStudyFromFile(path, tr("Error during loading model file")))
        RefreshAfterStudyChange(study.release(), true);
}

// ---- DICOM ----

void MainWindow::ImportDICOMFilesActionTriggered()
{
    Settings::Instance().Save();
    if (!AskSaveModifiedStudy())
        return;
    QFileDialog* dialog = FileDialog(importDICOMDialog, SLOT(ImportDICOMFilesActionTriggeredStep2()));
    dialog->setWindowTitle(tr("Import DICOM files"));
    dialog->setNameFilter(tr("DICOM Files (*)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
}

void MainWindow::ImportDICOMFilesActionTriggeredStep2()
{
    const QStringList files = importDICOMDialog->selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty())
        ImportDicomFile(files.first().toStdWString());
}

void MainWindow::ImportDicomFile(const std::wstring& path)
{
    Tovo::Layers::DicomLoader loader;
    if (!loader.LoadFile(path, true)) {
        QMessageBox::critical(this, tr("Loading error"),
                              tr("Selected file is not valid DICOM file") + "\n" + QString::fromStdWString(path));
        return;
    }
    Settings& settings = Settings::Instance();
    settings.SetOpenPath(Tovo::Utils::GetFolder(path));
    std::unique_ptr<Study> study = NewStudy();
    if (!study)
        return;
    std::vector<std::wstring> names;
    Tovo::Utils::ListFolderFiles(names, path);
    // The question makes sense only when the chosen file may be one slice of a series. With 120
    // files in the folder and one frame in the file it can be asked; a lone file, or a file with
    // 60 frames, is loaded by itself.
    if (names.size() > 1 && loader.m_nNumberOfFrames == 1) {
        // Yes is the starting value so that the whole folder is imported when the setting turns
        // the question off.
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        if (settings.ShowImportDICOMInformationDialog) {
            answer = QMessageBox::question(
                this, tr("Found %1 DICOM files").arg(names.size()),
                tr("Patient: %1\n")
                        .arg(QString::fromStdString(Tovo::Layers::PatientNameInWords(loader.GetPatientLastName(),
                                                                                     loader.GetPatientFirstName()))) +
                    tr("Do you want to import all files from directory ?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
        }
        // Cancel, or closing the box, ends in the return below; the study made above is destroyed
        // with its pointer and the current study stays.
        if (answer == QMessageBox::Yes)
            study->SetDicomFolderToLoad(path, this);
        else if (answer == QMessageBox::No)
            study->SetDicomFilesToLoad(path, this);
        else
            return;
    } else {
        study->SetDicomFilesToLoad(path, this);
    }
    LoadDicomStudy(std::move(study), loader.GetPrintCaption());
}

void MainWindow::LoadDicomStudy(std::unique_ptr<Study> study, const std::string& scanDescription)
{
    if (!RunLoadWorker(study.get(), tr("Loading DICOMs")))
        return;
    if (!study->IsLoaded()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading DICOM file(s)"));
        return;
    }
    if (study->GetBrokenFileCount() > 0)
        QMessageBox::warning(this, tr("Loading warning"),
                             tr("%1 files are broken and have been replaced.").arg(study->GetBrokenFileCount()));
    study->SetScanDescription(scanDescription);
    RefreshAfterStudyChange(study.release(), true);
}

// ---- Saving ----

bool MainWindow::SaveStudy(Study& study, const QString& path, bool takeAsStudyPath)
{
    // The study gets its path without the extension, whether the caller had it or not. With "abc"
    // as the extension, both "D:/x/case.abc" and "D:/x/case" are passed on as "D:/x/case".
    study.SetSavePath(WithoutStudyExtension(path).toStdWString(), this, takeAsStudyPath);
    delete saveStudyThread;
    saveStudyThread = new (std::nothrow) MainWindowThreadSaveStudy(this, &study);
    if (!saveStudyThread) {
        ShowWorkerMemoryError();
        return false;
    }
    RunWorker(saveStudyThread, tr("Saving study"), true);
    return study.IsSaved();
}

void MainWindow::SaveStudyActionTriggered()
{
    if (!currentStudy)
        return;
    if (!HasOwnFile(*currentStudy)) {
        SaveStudyAsActionTriggered();
        return;
    }
    if (!SaveStudy(*currentStudy, QString::fromStdWString(currentStudy->GetStudyPath())))
        QMessageBox::critical(this, tr("Saving error"), tr("Error during saving study file(s)"));
    StudyChanged();
}

void MainWindow::SaveStudyAsActionTriggered()
{
    if (!currentStudy)
        return;
    const QString extension = Settings::GetStudyExtension();
    QFileDialog* dialog = FileDialog(saveStudyAsDialog, SLOT(SaveStudyAsActionTriggeredStep2()));
    dialog->setWindowTitle(tr("Save study as"));
    dialog->setNameFilter(tr("Study files (*.%1)").arg(extension));
    dialog->setDefaultSuffix(extension);
    // A study with a case record proposes the record's name (":" cannot stand in a file name).
    const Tovo::Studies::ClientAccount* record = currentStudy->GetClientAccount();
    // For example, a record named "12:30 A" with the extension "abc" proposes "12_30 A.abc".
    dialog->selectFile(record ? QString::fromStdWString(record->displayName).replace(':', '_') + '.' + extension
                              : tr("study.%1").arg(extension));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->open();
}

void MainWindow::SaveStudyAsActionTriggeredStep2()
{
    const QStringList files = saveStudyAsDialog->selectedFiles();
    // Control went back to the event loop while the dialog was open, so the study is looked up and
    // tested again rather than carried over from the first step.
    if (!currentStudy || files.isEmpty() || files.first().isEmpty())
        return;
    const QString& chosen = files.first();
    // Asked before the save, since afterwards a first successful save would count as well. A study
    // not yet saved leaves the folder alone.
    if (currentStudy->IsSaved())
        Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(chosen.toStdWString()));
    // The extension is appended, never put in place of another one, and a file the dialog did
    // not confirm is not replaced without asking.
    const QString target = WithoutStudyExtension(chosen) + '.' + Settings::GetStudyExtension();
    // With "abc" as the extension, "case.v2" gives the target "case.v2.abc", which the dialog has
    // not asked about, so the question comes here if that file exists. "case.abc" equals its
    // target and is not asked about twice. "case.ABC" differs from its target in case, so it can
    // be asked about again.
    if (target != chosen && QFileInfo::exists(target) &&
        QMessageBox::question(this, tr("Save study as"),
                              tr("%1 already exists.\nDo you want to replace it?").arg(target)) != QMessageBox::Yes)
        return;
    if (SaveStudy(*currentStudy, target))
        UpdateStudyTitle();
    else
        QMessageBox::critical(this, tr("Saving error"), tr("Error during saving study file") + "\n" + target);
    StudyChanged();
}

// ---- Model files ----

std::unique_ptr<Study> MainWindow::ChooseAndLoadModelFile()
{
    // Unlike the dialogs above, this one blocks until it is closed, so the method can return the
    // loaded study and a caller can ask for two files in a row. An empty path means that it was
    // cancelled.
    const QString path = QFileDialog::getOpenFileName(this, tr("Open model file"),
                                                      QString::fromStdWString(Settings::Instance().GetOpenPath()),
                                                      tr("Model files (*.t3m)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return nullptr;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    std::unique_ptr<Study> study = NewStudy();
    if (!study)
        return nullptr;
    study->SetFileToOpen(path.toStdWString(), this);
    if (!RunLoadWorker(study.get(), tr("Loading model file")))
        return nullptr;
    if (!study->IsLoaded()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading model file") + "\n" + path);
        return nullptr;
    }
    return study;
}

void MainWindow::LoadTOVOFileActionTriggered()
{
    if (!AskSaveModifiedStudy())
        return;
    std::unique_ptr<Study> study = ChooseAndLoadModelFile();
    if (!study)
        return;
    RefreshAfterStudyChange(study.release(), true);
    // Placed after the refresh, because StudyChanged sets this action itself and would overwrite
    // the state.
    if (QAction* articulator = GetAction("Open articulator file"))
        articulator->setEnabled(true);
}

void MainWindow::LoadTOVOFileForComparisonActionTriggered()
{
    // A study of its own is compared with one model file; without one, or beside a comparison,
    // two model files are compared.
    const bool twoFiles = !currentStudy || currentStudy->IsComparison();
    if (!AskSaveModifiedStudy())
        return;
    // Until the comparison is made the new studies are held in local pointers, so cancelling
    // either dialog or failing to load leaves the current study open.
    std::unique_ptr<Study> first = ChooseAndLoadModelFile();
    if (!first)
        return;
    std::unique_ptr<Study> second;
    if (twoFiles) {
        second = ChooseAndLoadModelFile();
        if (!second)
            return;
    }
    std::unique_ptr<Study> comparison = NewStudy();
    if (!comparison)
        return;
    // The sources do not outlive this method: first and second end with it, and the refresh below
    // deletes the current study. The comparison must therefore hold on its own whatever it shows.
    const bool made = twoFiles ? comparison->CreateComparison(*first, *second)
                               : comparison->CreateComparison(*currentStudy, *first);
    if (!made) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading model file"));
        return;
    }
    RefreshAfterStudyChange(comparison.release(), true);
}

void MainWindow::ReplaceTOVOFileActionTriggered()
{
    if (!currentStudy)
        return;
    QFileDialog* dialog = FileDialog(replaceModelFileDialog, SLOT(ReplaceTOVOFileActionTriggeredStep2()));
    dialog->setWindowTitle(tr("Open model file"));
    dialog->setNameFilter(tr("Model files (*.t3m *.zyq)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setDefaultSuffix(QStringLiteral("t3m"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
}

void MainWindow::ReplaceTOVOFileActionTriggeredStep2()
{
    const QStringList chosen = replaceModelFileDialog ? replaceModelFileDialog->selectedFiles() : QStringList();
    if (!currentStudy || chosen.isEmpty() || chosen.front().isEmpty())
        return;
    const QString path = chosen.front();
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    // The file is loaded into the current study itself, not into a new one, so there is no save
    // question and RefreshAfterStudyChange is not used. IsModelFileLoaded is the test here because
    // the study as a whole was there before.
    currentStudy->SetModelFileToReplace(path.toStdWString(), this);
    if (!RunLoadWorker(currentStudy.get(), tr("Loading model file")))
        return;
    if (!currentStudy->IsModelFileLoaded()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during loading model file") + "\n" + path);
        return;
    }
    StudyChanged();
    SceneChanged();
}

// ---- Not built in this edition's study road yet ----

void MainWindow::OpenNextModelActionTriggered() {}

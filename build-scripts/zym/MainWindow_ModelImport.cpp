// Importing mesh files into the current study's active scene: a file dialog, an options
// dialog, then the load on the worker behind the progress dialog. Also the imports into named
// objects, the reference brick and the new empty model.
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MissingTexture.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/geometry/importers/STLImporter.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFileDialog>
#include <QMessageBox>

#include <memory>

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::STLImportDialog;

namespace {

/// The first chosen file of the dialog; empty when none.
QString FirstChosenFile(const QFileDialog* dialog)
{
    // A null dialog counts as one with nothing chosen, so the later import steps can call this on
    // a field whose dialog was never made and simply stop on the empty path.
    const QStringList files = dialog ? dialog->selectedFiles() : QStringList();
    return files.isEmpty() ? QString() : files.first();
}

/// The settings colour of an object imported under its name; -1 for a name without one.
int NamedObjectColorIndex(const std::wstring& name)
{
    // The match is exact and case-sensitive: "Model" gives 81, while "model" or "brick" gives -1,
    // and the caller then leaves the object's colour as the import set it.
    if (name == L"Lego")
        return 80;
    if (name == L"Model")
        return 81;
    if (name == L"Set-up")
        return 82;
    return -1;
}

/// The first object of the scene with exactly that name; null when none has it.
Tovo::Geometry::GeometryObject* FirstObjectNamed(Tovo::Geometry::Geometry& scene, const std::wstring& name)
{
    // With several objects of the same name the earliest in the scene's list wins; the later ones
    // are neither returned nor touched by the callers.
    for (Tovo::Geometry::GeometryObject* object : scene.GetObjects()) {
        if (object->GetName() == name)
            return object;
    }
    return nullptr;
}

/// What keeps the reader from taking the STL file, in the user's words; empty when nothing does
/// (and for the other formats, whose readers tell it themselves).
QString StlFileFault(const QString& path)
{
    using Tovo::Geometry::Importers::STLImporter;
    // Other extensions leave before the check, so an empty result for an OBJ, PLY or WRL file
    // means "not checked here", not "readable".
    if (!Tovo::Geometry::Importers::HasExtension(path.toStdWString(), L".stl"))
        return QString();
    const STLImporter::FileCheck check = STLImporter::CheckFile(path.toStdWString());
    switch (check.fault) {
    case STLImporter::FileCheck::None:
        return QString();
    case STLImporter::FileCheck::Unreadable:
        return MainWindow::tr("The file cannot be read.");
    case STLImporter::FileCheck::Empty:
        return MainWindow::tr("The file is empty.");
    case STLImporter::FileCheck::NoHeader:
        return MainWindow::tr("The file is %1 bytes long, shorter than the 84-byte header of an STL file.")
            .arg(check.size);
    case STLImporter::FileCheck::TextFile:
        return MainWindow::tr("The file is a text STL file; only binary STL files can be imported.");
    case STLImporter::FileCheck::NoTriangles:
        return MainWindow::tr("The file holds no triangles.");
    // The one fault that leaves the switch instead of returning: its message depends on the sign
    // of missingBytes and is built below.
    case STLImporter::FileCheck::WrongSize:
        break;
    }
    // Positive means too short, negative too long. A binary STL of 10 triangles takes 84 + 10 * 50
    // = 584 bytes: a file of 534 bytes is reported as 50 short, and one of 600 has -16 missing,
    // negated so that the message says 16 more.
    return check.missingBytes > 0
               ? MainWindow::tr("The file is %1 bytes short of its %2 triangles.").arg(check.missingBytes).arg(check.triangles)
               : MainWindow::tr("The file has %1 bytes more than its %2 triangles.")
                     .arg(-check.missingBytes)
                     .arg(check.triangles);
}

} // namespace

// First step of each file import. The dialog is kept in the caller's field, because open() returns
// at once and the next step, run through acceptedSlot, reads the chosen file from that same field.
// The slot is given by its SLOT() text, so it must be declared as a slot of the window.
void MainWindow::OpenMeshFileDialog(QFileDialog*& field, const QString& title, const char* acceptedSlot)
{
    if (!currentStudy)
        return;
    QFileDialog* dialog = FileDialog(field, acceptedSlot);
    dialog->setWindowTitle(title);
    dialog->setNameFilter(tr("3D model files (%1)").arg(QStringLiteral("*.obj *.ply *.stl *.wrl")));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Set at each opening, not just the first: the import steps store the folder of the last
    // chosen file in the settings, and all the import dialogs start from there.
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setDefaultSuffix(QStringLiteral("stl"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
}

// Second step: takes the file from the dialog of the first one and leads on to acceptedSlot once
// the options are accepted. Cancelling the options ends the import with the scene untouched, since
// nothing has been loaded yet.
void MainWindow::OpenMeshOptionsDialog(QFileDialog* files, STLImportDialog*& field, const char* acceptedSlot)
{
    const QString path = FirstChosenFile(files);
    if (path.isEmpty())
        return;
    // A file the reader would refuse is named before the options are asked for.
    const QString fault = StlFileFault(path);
    if (!fault.isEmpty()) {
        Tovo::Utils::WriteLog("MainWindow::OpenMeshOptionsDialog %s: %s", path.toUtf8().constData(),
                              fault.toUtf8().constData());
        QMessageBox::critical(this, tr("Loading error"), fault + "\n" + path);
        return;
    }
    // The options dialog is made once and reused. The connection belongs inside this branch: made
    // at each opening, it would add up, and the second import would run its last step twice.
    if (!field) {
        field = new STLImportDialog(this);
        connect(field, SIGNAL(accepted()), this, acceptedSlot);
    }
    field->open();
}

bool MainWindow::RunMeshImport(const QString& path, Tovo::History::HistorySet* set)
{
    // This way out shows no message of its own; the error box below is only for a worker that ran
    // through without completing the import.
    if (!RunLoadWorker(currentStudy.get(), tr("Importing 3D model file"), set))
        return false;
    if (currentStudy->IsImportDone()) {
        CheckMissingTextures();
        return true;
    }
    QMessageBox::critical(this, tr("Loading error"), tr("Error during importing 3D model file") + "\n" + path);
    return false;
}

// Asks about each missing texture in turn, after the load. The image path stays empty when the
// user answers No or cancels the file dialog.
void MainWindow::CheckMissingTextures()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    for (const Tovo::Geometry::MissingTexture& missing : scene->CheckTextureFiles()) {
        QString image;
        if (QMessageBox::warning(this, missing.title, missing.question, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            image = QFileDialog::getOpenFileName(this, missing.dialogTitle,
                                                 QString::fromStdWString(missing.startFolder), missing.filter);
        // The order of the two conditions matters: ResolveMissingTexture runs for every entry,
        // also with an empty path when the user declined, and the second test only keeps the
        // warning from someone who chose no picture.
        if (!scene->ResolveMissingTexture(missing.object, image.toStdWString()) && !image.isEmpty()) {
            Tovo::Utils::WriteLog("MainWindow::CheckMissingTextures: %s cannot be read as a texture",
                                  image.toUtf8().constData());
            QMessageBox::warning(this, missing.title,
                                 tr("The texture picture cannot be read; the object is shown without its "
                                    "texture.") +
                                     "\n" + image);
        }
    }
}

// ---- Into the scene, as one undo step ----

void MainWindow::Import3DModelFileActionTriggered()
{
    // The chain is file dialog, options dialog, import; each step is started by the accepted
    // signal of the dialog before it, and the member dialogs carry the choices between them.
    OpenMeshFileDialog(import3DModelDialog, tr("Import 3D model file"), SLOT(Import3DModelFileActionTriggeredStep2()));
}

void MainWindow::Import3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(import3DModelDialog, import3DModelOptionsDialog, SLOT(Import3DModelFileActionTriggeredStep3()));
}

void MainWindow::Import3DModelFileActionTriggeredStep3()
{
    // The study is tested again because this runs from a dialog's signal, some time after the
    // first step tested it.
    const QString path = FirstChosenFile(import3DModelDialog);
    if (!currentStudy || path.isEmpty())
        return;
    // Stored before the load, so the next dialog opens in this folder even if the import fails.
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    Tovo::History::CommandsSet set(true);
    // The empty name marks an import without a target object, unlike the import into a named
    // object below.
    currentStudy->SetModelToImport(path.toStdWString(), import3DModelOptionsDialog->GetImportSettings(), std::wstring(),
                                   this);
    if (RunMeshImport(path, &set)) {
        set.NotifyStudyChanged();
        set.NotifyVolumeAndSceneChanged();
    } else {
        // Whatever the failed import had put into the scene goes again: nothing is left to undo.
        set.Rollback();
    }
}

// ---- As the mandible or the maxilla; the scene records the import itself ----

void MainWindow::ImportMandible3DModelFileActionTriggered()
{
    OpenMeshFileDialog(importMandibleDialog, tr("Import mandible 3D model file"),
                       SLOT(ImportMandible3DModelFileActionTriggeredStep2()));
}

void MainWindow::ImportMandible3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(importMandibleDialog, importMandibleOptionsDialog,
                          SLOT(ImportMandible3DModelFileActionTriggeredStep3()));
}

void MainWindow::ImportMandible3DModelFileActionTriggeredStep3()
{
    const QString path = FirstChosenFile(importMandibleDialog);
    if (!currentStudy || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    currentStudy->SetMandibleMeshToImport(path.toStdWString(), importMandibleOptionsDialog->GetImportSettings(), this);
    // No set is passed, so there is nothing here to push or roll back; on failure only the refresh
    // is left out.
    if (RunMeshImport(path, nullptr)) {
        StudyChanged();
        ViewsChanged();
    }
}

void MainWindow::ImportMaxilla3DModelFileActionTriggered()
{
    OpenMeshFileDialog(importMaxillaDialog, tr("Import maxilla 3D model file"),
                       SLOT(ImportMaxilla3DModelFileActionTriggeredStep2()));
}

void MainWindow::ImportMaxilla3DModelFileActionTriggeredStep2()
{
    OpenMeshOptionsDialog(importMaxillaDialog, importMaxillaOptionsDialog,
                          SLOT(ImportMaxilla3DModelFileActionTriggeredStep3()));
}

void MainWindow::ImportMaxilla3DModelFileActionTriggeredStep3()
{
    const QString path = FirstChosenFile(importMaxillaDialog);
    if (!currentStudy || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    currentStudy->SetMaxillaMeshToImport(path.toStdWString(), importMaxillaOptionsDialog->GetImportSettings(), this);
    if (RunMeshImport(path, nullptr)) {
        StudyChanged();
        ViewsChanged();
    }
}

// ---- Into a named object, in place of the earlier one ----

void MainWindow::Import3DModelFileToNamedActionTriggered(const std::wstring& name)
{
    // Kept in a member because the file dialog returns at once: the second step needs the name
    // after this call and its argument are gone.
    importTargetObjectName = name;
    OpenMeshFileDialog(importToNamedDialog, tr("Import 3D model file"),
                       SLOT(Import3DModelFileToNamedActionTriggeredStep2()));
}

void MainWindow::Import3DModelFileToNamedActionTriggeredStep2()
{
    const QString path = FirstChosenFile(importToNamedDialog);
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene || path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    // Collects the removal, the import and the colour. It stays owned here until PushSet takes it,
    // so the failure path can still play it back and then drop it.
    auto set = std::make_unique<Tovo::History::HistorySet>();
    if (Tovo::Geometry::GeometryObject* earlier = FirstObjectNamed(*scene, importTargetObjectName))
        scene->RemoveObjectById(earlier->GetObjectId(), set.get());
    // This chain has no options dialog; the mesh is read with default parameters.
    currentStudy->SetModelToImport(path.toStdWString(), Tovo::Geometry::Importers::ImportParameters(),
                                   importTargetObjectName, this);
    if (!RunMeshImport(path, set.get())) {
        // The earlier object comes back: a failed import leaves the scene as it was.
        set->Execute();
        return;
    }
    const int colorIndex = NamedObjectColorIndex(importTargetObjectName);
    // The object just imported is taken to be the last in the scene's list. For "Set-up" it gets
    // settings colour 82; a name without a colour skips this.
    if (colorIndex >= 0 && !scene->GetObjects().empty())
        scene->GetObjects().back()->SetColor(Settings::Instance().GetColor(colorIndex), set.get());
    // Removal, import and colour are one step: undone, the earlier object is back as it was.
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    StudyChanged();
    ViewsChanged();
}

// ---- The reference brick ----

void MainWindow::LoadBrick3DModel()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    // A second call adds no second brick: the one already there is selected, and no undo step is
    // made.
    if (Tovo::Geometry::GeometryObject* brick = FirstObjectNamed(*scene, L"brick")) {
        scene->SelectItemById(brick->GetObjectId());
        return;
    }
    auto set = std::make_unique<Tovo::History::HistorySet>();
    const Tovo::Geometry::Importers::ImportParameters options;
    if (!scene->ImportModelFile(L":/resources/brick.stl", &options, nullptr, -1, L"brick", set.get()) ||
        scene->GetObjects().empty()) {
        Tovo::Utils::WriteLog("MainWindow::LoadBrick3DModel the brick mesh was not imported (1)");
        // A failed import may have recorded nothing; the set is played back only when it holds
        // commands, and is dropped either way.
        if (set->GetCommandCount() > 0)
            set->Execute();
        return;
    }
    Tovo::Geometry::GeometryObject* brick = scene->GetObjects().back();
    // At the centre of the volume's section, in the scene's frame (x and z turned).
    const Tovo::Math::Point centre = currentStudy->GetLayerContainer().GetSectionCenter(1.0f, false);
    // A working copy: the moves below reach the object only through SetMatrix, which also records
    // them in the set.
    Tovo::Math::Matrix matrix = brick->GetParameters()->objectMatrix;
    // A section centre of (10, 20, 30) becomes a shift of (-10, 20, -30).
    matrix.Translate(-centre.x, centre.y, -centre.z);
    const Tovo::Studies::ClientAccount* account = currentStudy->GetClientAccount();
    // The half turn about x is only for an account whose jaw is "UJ"; with another jaw or no
    // account the brick keeps its imported orientation.
    if (account && account->jaw == L"UJ")
        matrix.RotateX(180.0f);
    brick->SetMatrix(matrix, set.get());
    brick->UpdateManipulatorAxes();
    // Light blue, as fractions of 1: about 173, 216 and 230 of 255, fully opaque.
    brick->SetColor(Tovo::Math::Color(0.678f, 0.847f, 0.902f, 1.0f), set.get());
    scene->SelectItemByIdAndKind(brick->GetObjectId(), true, set.get());
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    StudyChanged();
    ViewsChanged();
}

// ---- A new, empty model ----

void MainWindow::NewModelFileActionTrigered()
{
    // Must come first: the next call lets go of the current study, and a refusal here leaves
    // everything as it is.
    if (!AskSaveModifiedStudy())
        return;
    // The window is emptied before the new study is made, so if NewStudy gives null it stays
    // without a study.
    RefreshAfterStudyChange(nullptr, true);
    std::unique_ptr<Tovo::Studies::Study> study = NewStudy();
    if (!study)
        return;
    auto* scene = new Tovo::Geometry::Geometry();
    scene->SetGeometryName(tr("New model").toStdWString());
    scene->AddObserver(study.get());
    study->AddGeometry(scene);
    study->SetZeroModel(true);
    // release() gives up this method's ownership, so the study must not be used here after the
    // call.
    RefreshAfterStudyChange(study.release(), true);
}

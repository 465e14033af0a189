// The loading kinds that replace the model, bring in a jaw-motion recording or read a folder of
// study files, and the wax-up teeth added from the program's library.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>
#include <QString>

#include <new>

namespace Tovo::Studies {

namespace {

// Whether an object of the scene already carries the name.
bool HasObjectNamed(const Geometry::Geometry& scene, const std::wstring& name)
{
    for (const Geometry::GeometryObject* object : scene.GetObjects())
        if (object && object->GetName() == name)
            return true;
    return false;
}

} // namespace

void Study::SetModelFileToReplace(const std::wstring& path, Utils::Progress* progress)
{
    m_OpenPath = path;
    m_LoadKind = ReplaceModelKind;
    m_Progress = progress;
}

void Study::SetJawMotionToImport(const std::wstring& path, Utils::Progress* progress)
{
    m_JawMotionPath = path;
    m_LoadKind = JawMotionKind;
    m_Progress = progress;
}

void Study::SetStudyFolderToLoad(const std::wstring& path)
{
    m_OpenPath = path;
    m_LoadKind = StudyFolderKind;
}

bool Study::ReplaceTOVOFile()
{
    // The model file replaces the jaws of the scene the user sees, not of a scratch scene a
    // model-file load left behind.
    MakeActiveSceneCurrent();
    m_ModelFileLoaded = false;
    auto* temporary = new (std::nothrow) Geometry::Geometry();
    if (temporary == nullptr) {
        Utils::WriteLog("Study::ReplaceTOVOFile memory error");
        return false;
    }
    if (!temporary->LoadTOVOFile(m_OpenPath, m_Progress)) {
        delete temporary;
        return false;
    }
    if (m_CurrentScene)
        m_CurrentScene->ReplaceModelFileObjects(temporary);
    delete temporary;
    m_ModelFileLoaded = true;
    return true;
}

bool Study::ImportJawMotion()
{
    // The recording belongs to the scene the user sees, not to a scratch scene a model-file
    // load left behind.
    MakeActiveSceneCurrent();
    m_JawMotionDone = false;
    m_JawMotionDone = m_CurrentScene && m_CurrentScene->ImportJawMotionFile(m_JawMotionPath, m_Progress);
    return m_JawMotionDone;
}

bool Study::LoadStudyFolder()
{
    const std::wstring folder = Utils::GetFolder(m_OpenPath);
    std::vector<std::wstring> files;
    Utils::ListFolder(files, folder, L"*.zyq", true, false);
    const int count = static_cast<int>(files.size());
    Utils::ProgressScope progressScope(m_Progress, count);
    if (m_Progress && count > 0)
        m_Progress->SetRange(0, count);
    int number = 0;
    for (const std::wstring& file : files) {
        StartCurrentScene();
        m_StudyPath = folder + file;
        LoadStudyFile();
        if (m_Progress)
            m_Progress->SetValue(++number);
        // The scratch scene goes; scenes the file listed itself stay in the study.
        DropUnlistedCurrentScene();
        m_CurrentScene = nullptr;
        m_CurrentSceneNotListed = true;
    }
    CreateInitialAndFinalPositions();
    return false;
}

void Study::AddWaxUpTooth(const std::wstring& tooth, const Math::Matrix& placement, float height, bool visible)
{
    History::CommandsSet commands(true);
    m_ImportPath = L":/resources/waxup/" + tooth + L".stl";
    m_ImportName.clear();
    m_ImportSettings = Geometry::Importers::ImportParameters();
    m_Progress = nullptr;
    m_LoadKind = ModelKind;
    Geometry::Geometry* scene = GetActiveGeometry();
    if (scene == nullptr)
        return;
    // A tooth's object id is its FDI number times 256; a lower tooth's (quadrants 3 and 4) lies
    // in the mandible's id range, as the segmented teeth of that jaw do.
    const int fdi = QString::fromStdWString(tooth).toInt();
    int id = (fdi >= 30 ? 256 + fdi : fdi) * 256;
    while (scene->GetGeometryObject(id))
        ++id;
    SetImportedObjectCode(id);
    Load(&commands);
    Geometry::GeometryObject* object = scene->GetGeometryObject(id);
    if (object == nullptr)
        return;
    object->SetWaxUp(true);
    // Into the commands set: on its own the visibility would become a second undo step.
    object->SetVisible(visible, &commands);

    const QString word = QCoreApplication::translate("Study", "Tooth");
    const QString toothText = QString::fromStdWString(tooth);
    std::wstring name = QStringLiteral("%1: %2").arg(word, toothText).toStdWString();
    for (int counter = 1; HasObjectNamed(*scene, name); ++counter)
        name = QStringLiteral("%1: %2 (%3)").arg(word, toothText).arg(counter).toStdWString();
    object->SetName(name, false);

    Math::Matrix placed = placement;
    // Lower teeth (quadrants 3 and 4) face the other way in the library.
    if (tooth.empty() || (tooth[0] != L'1' && tooth[0] != L'2'))
        placed.RotateZ(180.0f);
    placed.Translate(0.0f, 0.0f, 8.0f - height);
    Math::Matrix matrix = scene->GetParameters().sceneMatrix;
    matrix.Invert();
    matrix.Multiply(placed);
    object->GetParameters()->objectMatrix = matrix;
    object->UpdateManipulatorAxes();

    commands.NotifyStudyChanged();
    commands.NotifyAllViewsChanged();
    // The slice views draw the new tooth's outline too.
    commands.NotifyVolumeAndSceneChanged();
}

} // namespace Tovo::Studies

// The loading kinds: everything that brings data into a study goes through Load.
#include "tovo/studies/Study.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>

#include <fstream>

namespace Tovo::Studies {

// Like the other setters here, this only records what to read and which kind it is; nothing is
// loaded until Load runs. The progress goes to the DICOM loader and m_Progress is left alone.
void Study::SetDicomFolderToLoad(const std::wstring& path, Utils::Progress* progress)
{
    m_DicomLoader.SetFolder(path, progress);
    m_LoadKind = DicomKind;
}

void Study::SetDicomFilesToLoad(const std::wstring& path, Utils::Progress* progress)
{
    // File and folder share one load kind, since the loader itself keeps which of the two it was
    // given.
    m_DicomLoader.SetFile(path, progress);
    m_LoadKind = DicomKind;
}

void Study::SetStudyToLoad(const std::wstring& path, Utils::Progress* progress)
{
    m_StudyPath = path;
    // The save path is set along with the study path, so the study is bound to the file it came
    // from. SetFileToOpen leaves both alone, and Load settles the study path there.
    m_SavePath = path;
    m_LoadKind = StudyFileKind;
    m_Progress = progress;
}

void Study::SetFileToOpen(const std::wstring& path, Utils::Progress* progress)
{
    m_OpenPath = path;
    m_LoadKind = OpenFileKind;
    m_Progress = progress;
}

void Study::SetMaxillaMeshToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                                   Utils::Progress* progress)
{
    // The three import setters share the path and settings fields, so only the last one called
    // before Load takes effect.
    m_ImportPath = path;
    m_ImportSettings = settings;
    m_LoadKind = MaxillaKind;
    m_Progress = progress;
}

void Study::SetMandibleMeshToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                                    Utils::Progress* progress)
{
    m_ImportPath = path;
    m_ImportSettings = settings;
    m_LoadKind = MandibleKind;
    m_Progress = progress;
}

void Study::SetModelToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                             const std::wstring& name, Utils::Progress* progress)
{
    m_ImportPath = path;
    m_ImportName = name;
    m_ImportSettings = settings;
    m_LoadKind = ModelKind;
    m_Progress = progress;
}

// Runs the load chosen by the last setter and returns whether it succeeded. The history set is
// used only when importing a model; the other kinds ignore it.
bool Study::Load(History::HistorySet* set)
{
    switch (m_LoadKind) {
    case DicomKind: {
        StartCurrentScene();
        if (!m_DicomLoader.Execute(&m_Volume)) {
            Utils::WriteLog("Error durring loading DICOMs");
            // The scene started for this load was never listed, so it is dropped on failure and
            // the listed scenes stay.
            DropUnlistedCurrentScene();
            return false;
        }
        ListCurrentScene();
        Utils::WriteLog("Study::Load dicom Set active geometry %u/%zu", m_ActiveIndex, m_Scenes.size());
        m_Volume.InitDisplayRanges(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, false);
        // Data from DICOM has no study file behind it yet, so the study counts as modified and
        // unsaved, the opposite of what MarkFileLoaded sets.
        m_Loaded = true;
        m_Modified = true;
        m_Saved = false;
        EnsureCephalometryPictures();
        CreateInitialAndFinalPositions();
        return true;
    }
    case StudyFileKind:
        StartCurrentScene();
        if (!LoadStudyFileIntoScratch())
            return false;
        // The file's pictures are numbered in their order before any picture is made for the
        // active scene: the custom layout's cells name them by those numbers.
        NumberPictures();
        EnsureCephalometryPictures();
        // Comes after the pictures are generated: it numbers the pictures again, now including the
        // new ones, and sets the study to unmodified although they were added.
        MarkFileLoaded();
        return true;
    case OpenFileKind: {
        if (IsStudyFile()) {
            StartCurrentScene();
            // The study file is read by way of m_StudyPath, so the opened path is swapped in for
            // the load. An earlier study path is put back whether the load worked or not; a study
            // that had none keeps the opened path.
            const std::wstring remembered = m_StudyPath;
            m_StudyPath = m_OpenPath;
            const bool ok = LoadStudyFileIntoScratch();
            if (!remembered.empty())
                m_StudyPath = remembered;
            if (!ok)
                return false;
        } else {
            StartCurrentScene();
            if (!LoadModelFile()) {
                DropUnlistedCurrentScene();
                return false;
            }
            // The loaded scene must be listed before m_CurrentScene is overwritten below,
            // otherwise nothing would refer to it any more.
            ListCurrentScene();
            // Later loads and imports that work "on the current scene" get a fresh, unlisted one.
            m_CurrentScene = new Geometry::Geometry();
            m_CurrentSceneNotListed = true;
            if (m_StudyPath.empty())
                m_StudyPath = m_OpenPath;
        }
        MarkFileLoaded();
        return true;
    }
    case ReplaceModelKind:
    case JawMotionKind:
    case MaxillaKind:
    case MandibleKind:
    case ModelKind: {
        const bool ok = m_LoadKind == ReplaceModelKind ? ReplaceTOVOFile()
                        : m_LoadKind == JawMotionKind  ? ImportJawMotion()
                        : m_LoadKind == MaxillaKind    ? ImportMaxillaMesh()
                        : m_LoadKind == MandibleKind   ? ImportMandibleMesh()
                                                       : ImportModel(set);
        // Set only on success and never cleared here, so a failed import does not hide earlier
        // changes.
        if (ok)
            m_Modified = true;
        return ok;
    }
    case StudyFolderKind:
        return LoadStudyFolder();
    default:
        return false;
    }
}

// Reads the study file into the scene begun by StartCurrentScene and lists it. A failure deletes
// all scenes, not just the one being filled, so the caller has nothing left to drop.
bool Study::LoadStudyFileIntoScratch()
{
    if (!LoadStudyFile()) {
        DeleteAllScenes();
        return false;
    }
    ListCurrentScene();
    return true;
}

void Study::MarkFileLoaded()
{
    m_Loaded = true;
    m_Modified = false;
    m_Saved = true;
    NumberPictures();
    CreateInitialAndFinalPositions();
}

// Decides by content, not by extension, whether the file to open is a study or a model file. A
// path that is empty, cannot be opened or holds fewer than four bytes is not a study file.
bool Study::IsStudyFile() const
{
    if (m_OpenPath.empty())
        return false;
    std::ifstream in(QFile::encodeName(QString::fromStdWString(m_OpenPath)).constData(), std::ios::binary);
    std::uint8_t b[4];
    if (!in || !in.read(reinterpret_cast<char*>(b), 4))
        return false;
    // The first three bytes form the tag, lowest byte first: 0x41 0x42 0x43 gives 0x434241. The
    // fourth byte has to be there but is not compared.
    const std::uint32_t tag = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16);
    for (const auto& type : ApplicationSettings::Settings::Instance().GetStudyFileTypes())
        if (type.Tag == tag)
            return true;
    return false;
}

bool Study::LoadModelFile()
{
    m_ModelFileLoaded = m_CurrentScene && m_CurrentScene->LoadTOVOFile(m_OpenPath, m_Progress);
    return m_ModelFileLoaded;
}

// Points the imports at the active scene. The unlisted scene that opening a model file leaves
// behind is dropped first, as its pointer is about to be replaced. Without an active scene
// m_CurrentScene becomes null, and the imports then return false.
void Study::MakeActiveSceneCurrent()
{
    DropUnlistedCurrentScene();
    m_CurrentScene = GetActiveGeometry();
    // The scene now belongs to the list, so a later DropUnlistedCurrentScene must not treat it as
    // a scratch scene.
    m_CurrentSceneNotListed = false;
}

bool Study::ImportMaxillaMesh()
{
    MakeActiveSceneCurrent();
    m_ImportDone = m_CurrentScene && m_CurrentScene->LoadMaxillaFile(m_ImportPath, m_ImportSettings, m_Progress);
    return m_ImportDone;
}

bool Study::ImportMandibleMesh()
{
    MakeActiveSceneCurrent();
    m_ImportDone = m_CurrentScene && m_CurrentScene->LoadMandibleFile(m_ImportPath, m_ImportSettings, m_Progress);
    return m_ImportDone;
}

bool Study::ImportModel(History::HistorySet* set)
{
    MakeActiveSceneCurrent();
    m_ImportDone = m_CurrentScene && m_CurrentScene->ImportModelFile(m_ImportPath, &m_ImportSettings, m_Progress,
                                                                     m_ImportedObjectCode, m_ImportName, set);
    // The code names this import only: a later import must not take it, whether this one
    // succeeded or not.
    m_ImportedObjectCode = -1;
    return m_ImportDone;
}

} // namespace Tovo::Studies

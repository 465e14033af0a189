// Construction, scene list and accessors of the study.
#include "tovo/studies/Study.h"

#include "tovo/studies/PersonalInformation.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/StudyObserver.h"

#include <QObject>

#include <utility>

namespace Tovo::Studies {

// Builds and tears down a study and keeps its list of scenes, which the study owns as raw
// pointers. One scene is current (the one being filled) and one is active (picked by index). A
// flag tells whether the current scene is already in the list, and so whether the list or the
// current-scene pointer is responsible for deleting it. Starting a scene drops an unlisted
// predecessor; listing it hands it to the list.
Study::Study(bool createScene)
    : m_StudyTypeTag(ApplicationSettings::Settings::Instance().GetStudyTypeTag()),
      m_NotifyContext(std::make_unique<QObject>())
{
    m_Volume.AddObserver(this);
    m_PersonalInformation = new PersonalInformation;
    if (createScene) {
        Geometry::Geometry* scene = StartCurrentScene();
        m_Scenes.push_back(scene);
        // StartCurrentScene leaves the flag set; if it stayed set, the next start would delete a
        // scene the list still holds.
        m_CurrentSceneNotListed = false;
    }
}

Study::~Study()
{
    DeleteAllScenes();
    delete m_PersonalInformation;
}

Geometry::Geometry* Study::GetGeometry(int index) const
{
    // Every negative index means the active one, not just -1. With an empty list, 0 < 0 fails and
    // the result is null.
    const std::uint32_t at = index < 0 ? m_ActiveIndex : static_cast<std::uint32_t>(index);
    return at < m_Scenes.size() ? m_Scenes[at] : nullptr;
}

Geometry::Geometry* Study::GetActiveGeometry() const
{
    return GetGeometry(-1);
}

void Study::SetActiveGeometry(std::uint32_t index)
{
    // Stored before the relays, so an observer that asks for the active scene gets the new one.
    // The index is not range-checked.
    m_ActiveIndex = index;
    UpdateGeometry();
    NotifyControls();
    UpdatePictures();
    if (Geometry::Geometry* scene = GetActiveGeometry()) {
        scene->InvalidateObjectsRenderData(true);
        // The picture planes' textures were made for the scene shown before.
        scene->SetPictureTexturesStale();
    }
}

void Study::AddGeometry(Geometry::Geometry* scene)
{
    m_Scenes.push_back(scene);
    if (m_CurrentScene == nullptr) {
        m_CurrentScene = scene;
        m_CurrentSceneNotListed = false;
    }
}

void Study::RemoveGeometry(std::uint32_t index)
{
    // Example: with scene 3 active, removing index 1 makes the active index 2, which is the same
    // scene.
    if (index >= m_Scenes.size())
        return;
    // The active index follows its scene when one in front of it goes.
    if (index == m_ActiveIndex)
        m_ActiveIndex = 0;
    else if (index < m_ActiveIndex)
        --m_ActiveIndex;
    Geometry::Geometry* scene = m_Scenes[index];
    // The current scene must never dangle: a removed current scene leaves none.
    if (scene == m_CurrentScene)
        m_CurrentScene = nullptr;
    delete scene;
    // The custom layout's cells name scenes by index: they follow the list (no undo step).
    m_CustomViewLayout.RemoveModelIndex(static_cast<std::int32_t>(index));
    m_Scenes.erase(m_Scenes.begin() + index);
}

void Study::SwapGeometries(std::uint32_t a, std::uint32_t b)
{
    // The active index stays put, so swapping the active entry makes the other scene active, with
    // no notification.
    if (a < m_Scenes.size() && b < m_Scenes.size())
        std::swap(m_Scenes[a], m_Scenes[b]);
}

void Study::AddObserver(StudyObserver* observer)
{
    if (observer)
        m_Observers.push_back(observer);
}

void Study::SetClientAccount(const ClientAccount& account)
{
    if (!m_ClientAccount)
        m_ClientAccount = std::make_unique<ClientAccount>();
    *m_ClientAccount = account;
}

void Study::SetSavePath(const std::wstring& basePath, Utils::Progress* progress, bool takeAsStudyPath)
{
    // The extension is appended unconditionally, so basePath must come without it.
    m_SavePath = basePath + L"." + ApplicationSettings::Settings::GetStudyExtension().toStdWString();
    m_Progress = progress;
    m_TakeSavePathAsStudyPath = takeAsStudyPath;
}

void Study::CreateInitialAndFinalPositions()
{
    for (Geometry::Geometry* scene : m_Scenes)
        if (scene)
            scene->CreateInitialAndFinalPositions();
}

Geometry::Geometry* Study::StartCurrentScene()
{
    DropUnlistedCurrentScene();
    auto* scene = new Geometry::Geometry();
    scene->AddObserver(this);
    scene->SetProgress(m_Progress);
    m_CurrentScene = scene;
    m_CurrentSceneNotListed = true;
    return scene;
}

void Study::DropUnlistedCurrentScene()
{
    // A listed scene is left alone, because the list deletes it.
    if (m_CurrentScene && m_CurrentSceneNotListed)
        delete m_CurrentScene;
    if (m_CurrentSceneNotListed)
        m_CurrentScene = nullptr;
}

void Study::ListCurrentScene()
{
    if (m_CurrentScene == nullptr || !m_CurrentSceneNotListed)
        return;
    m_Scenes.push_back(m_CurrentScene);
    m_CurrentSceneNotListed = false;
    // No observer is told here, unlike in SetActiveGeometry.
    m_ActiveIndex = static_cast<std::uint32_t>(m_Scenes.size() - 1);
}

void Study::DeleteAllScenes()
{
    // Must come first: the loop below reaches listed scenes only.
    DropUnlistedCurrentScene();
    for (Geometry::Geometry* scene : m_Scenes)
        delete scene;
    m_Scenes.clear();
    m_CurrentScene = nullptr;
    m_CurrentSceneNotListed = true;
}

} // namespace Tovo::Studies

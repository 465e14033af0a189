// Scenes the study builds from others or from its volume: the comparison of two studies, the
// superimposition study, and meshes made from the volume's display window or a mask set.
#include "tovo/studies/Study.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"

#include <QCoreApplication>

#include <memory>

namespace Tovo::Studies {

namespace {

/// Packed colours (red in the lowest byte) of the two compared studies' meshes.
constexpr std::uint32_t FirstStudyColor = 0xFFFF81FFu;
constexpr std::uint32_t SecondStudyColor = 0xFF67FFFFu;

/// Every part of the articulator and the registration.
constexpr int AllArticulatorParts = 0xFF;

} // namespace

// ----------------------------------------------------------------------------------------------
// Adds a mesh with id and name to comparison holding the visible meshes of source (may be null)
// where they stood there; false when it cannot be added or filled.
static bool AddComparedScene(Geometry::Geometry& comparison, const Geometry::Geometry* source, int id,
                             const std::wstring& name, std::uint32_t color)
{
    Geometry::GeometryObject* object = comparison.AddGeometryObject(id, name);
    if (!object)
        return false;
    if (source) {
        const Geometry::ArticulatorTransform articulator(const_cast<Geometry::Geometry*>(source), AllArticulatorParts);
        if (!object->MergeVisibleMeshes(source->GetObjects(), articulator, source->GetParameters().sceneMatrix))
            return false;
    }
    object->GetParameters()->color.SetRGBA(color);
    // The comparison scene's own matrix is undone, so the mesh shows where it stood.
    Math::Matrix placement = comparison.GetParameters().sceneMatrix;
    placement.Invert();
    object->GetParameters()->objectMatrix = placement;
    return true;
}

// Fills comparison with the visible meshes of first and second as "First study" and "Second
// study", the first current, and marks it as a comparison scene; false as AddComparedScene.
static bool FillComparisonScene(Geometry::Geometry& comparison, const Geometry::Geometry* first,
                                const Geometry::Geometry* second)
{
    if (!AddComparedScene(comparison, first, Geometry::GeometryObjectTypes::GetFirstStudyObjectId(), L"First study",
                          FirstStudyColor) ||
        !AddComparedScene(comparison, second, Geometry::GeometryObjectTypes::GetSecondStudyObjectId(),
                          L"Second study", SecondStudyColor))
        return false;
    comparison.GetParameters().currentItemIsObject = true;
    comparison.GetParameters().currentObjectId = Geometry::GeometryObjectTypes::GetFirstStudyObjectId();
    comparison.SetComparisonScene(true);
    comparison.OrderObjects();
    return true;
}

bool Study::CreateComparison(const Study& a, const Study& b)
{
    DropUnlistedCurrentScene();
    auto* scene = new Geometry::Geometry();
    scene->SetProgress(m_Progress);
    m_CurrentScene = scene;
    m_CurrentSceneNotListed = true;
    if (!FillComparisonScene(*scene, a.GetActiveGeometry(), b.GetActiveGeometry()))
        return false;
    m_Comparison = true;
    scene->SetGeometryName(QCoreApplication::translate("Study", "Comparison study").toStdWString());
    scene->AddObserver(this);
    ListCurrentScene();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::CreateSuperimposition(Geometry::Geometry* first, Geometry::Geometry* second)
{
    // A new study has no scene yet: it is built from the two scenes as a comparison is.
    if (!m_CurrentScene) {
        if (!first && !second)
            return false;
        auto* scene = new Geometry::Geometry();
        scene->SetProgress(m_Progress);
        if (!FillComparisonScene(*scene, first, second)) {
            delete scene;
            return false;
        }
        scene->AddObserver(this);
        m_CurrentScene = scene;
    }
    m_CurrentScene->SetComparisonScene(true);
    m_CurrentScene->OrderObjects();
    m_Comparison = true;
    for (Geometry::Geometry* scene : m_Scenes) {
        if (scene != m_CurrentScene)
            delete scene;
    }
    m_Scenes.assign(1, m_CurrentScene);
    m_CurrentSceneNotListed = false;
    m_ActiveIndex = 0;
    m_Superimposition = true;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::CreateVolumeObject(const std::wstring& name, int quality)
{
    if (!m_CurrentScene)
        return true;
    Math::Matrix placement = m_CurrentScene->GetParameters().sceneMatrix;
    placement.Invert();
    std::unique_ptr<Geometry::Geometry> built(
        m_Volume.CreateIsoSurface(m_CurrentScene->GetNextFreeObjectId(), name, placement, quality));
    if (!built)
        return false;
    m_CurrentScene->AppendGeometryObjects(built.get());
    UpdateDrawing();
    NotifyControls();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::CreateAirwaysObject(const std::wstring& name, Layers::LayerMaskContainer* maskSet,
                                Measurements::AirwaysMeasurement* airways)
{
    if (!m_CurrentScene)
        return true;
    Math::Matrix placement = m_CurrentScene->GetParameters().sceneMatrix;
    placement.Invert();
    std::unique_ptr<Geometry::Geometry> built(
        m_Volume.CreateIsoSurfaceFromMask(m_CurrentScene->GetNextFreeObjectId(), name, maskSet, placement, airways));
    if (!built)
        return false;
    built->SetGeometryName(name);
    m_CurrentScene->AppendGeometryObjects(built.get());
    UpdateDrawing();
    NotifyControls();
    if (Geometry::Geometry* active = GetActiveGeometry()) {
        active->GetParameters().distanceMapShown = true;
        active->GetParameters().distanceMapKind = 0;
    }
    return true;
}

} // namespace Tovo::Studies

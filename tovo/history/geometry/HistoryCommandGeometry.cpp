#include "tovo/history/geometry/HistoryCommandGeometry.h"

#include "tovo/geometry/Geometry.h"

#include <utility>

namespace Tovo::History::Geometry {

namespace {

constexpr int NoDistanceMap = 0;
constexpr int OcclusionDistanceMap = 1;
constexpr int CollisionDistanceMap = 2;

} // namespace

HistoryCommandGeometry::HistoryCommandGeometry(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                               const Tovo::Geometry::GeometryParameters* parameters)
    : HistoryCommand(owner), scene(scene), kind(kind)
{
    if (parameters)
        this->parameters = *parameters;
}

void HistoryCommandGeometry::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandGeometry::Swap()
{
    if (!scene)
        return;
    switch (kind) {
    case ParametersChanged:
        SwapParameters();
        break;
    case OcclusionMapUpdate:
        scene->StartOcclusionCalculation();
        break;
    case CollisionMapUpdate:
        scene->StartCollisionCalculation();
        break;
    case OcclusionMapShown:
        HideDistanceMap(OcclusionMapHidden);
        break;
    case CollisionMapShown:
        HideDistanceMap(CollisionMapHidden);
        break;
    case OcclusionMapHidden:
        ShowDistanceMap(OcclusionDistanceMap, OcclusionMapShown);
        break;
    case CollisionMapHidden:
        ShowDistanceMap(CollisionDistanceMap, CollisionMapShown);
        break;
    default:
        break;
    }
}

void HistoryCommandGeometry::SwapParameters()
{
    Tovo::Geometry::GeometryParameters current = scene->GetParameters();
    scene->SetParameters(parameters);
    parameters = std::move(current);

    const Tovo::Geometry::GeometryParameters& restored = scene->GetParameters();
    if (restored.occlusionContactOnly != parameters.occlusionContactOnly)
        scene->RecalculateOcclusionIfShown();
    if (restored.distanceMapKind != parameters.distanceMapKind) {
        if (restored.distanceMapKind == OcclusionDistanceMap)
            scene->StartOcclusionCalculation();
        else if (restored.distanceMapKind == CollisionDistanceMap)
            scene->StartCollisionCalculation();
    }
    scene->SetPictureTexturesStale();
}

void HistoryCommandGeometry::HideDistanceMap(int nextKind)
{
    scene->ClearDistanceMapColors();
    scene->GetParameters().distanceMapShown = false;
    scene->GetParameters().distanceMapKind = NoDistanceMap;
    kind = nextKind;
}

void HistoryCommandGeometry::ShowDistanceMap(int mapKind, int nextKind)
{
    if (mapKind == OcclusionDistanceMap)
        scene->StartOcclusionCalculation();
    else
        scene->StartCollisionCalculation();
    scene->GetParameters().distanceMapShown = true;
    scene->GetParameters().distanceMapKind = mapKind;
    kind = nextKind;
}

void HistoryCommandGeometry::EndUpdate()
{
    if (!scene)
        return;
    scene->EndHistoryUpdate();
    if (kind == ParametersChanged) {
        scene->UpdateState();
        scene->UpdateGeometry();
        scene->UpdatePictures();
    } else {
        scene->UpdateDrawing();
    }
}

void HistoryCommandGeometry::Release()
{
}

int HistoryCommandGeometry::GetKind() const
{
    return kind;
}

const Tovo::Geometry::GeometryParameters& HistoryCommandGeometry::GetParameters() const
{
    return parameters;
}

} // namespace Tovo::History::Geometry

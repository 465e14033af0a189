// Re-basing the scene on a new coordinate system: the scene matrix changes while every mesh,
// implant and the 3D text keeps its place in the world (its own matrix and pivots take the
// inverse change).

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/Implant.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

namespace {

// Gives the item's matrix and both pivots the change: world placements stay where they are.
void Rebase(MoveableParameters& item, const Math::Matrix& change)
{
    Math::Matrix matrix = change;
    matrix.Multiply(item.objectMatrix);
    item.objectMatrix = matrix;
    for (Math::Point& pivot : item.manipulatorPoints)
        pivot = pivot.Transform(change);
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetCoordinateSystem(const Math::Point& origin, const Math::Vector& a, const Math::Vector& b)
{
    Math::Matrix rotation;
    rotation.SetRotationFromAxes(a, b);
    if (!rotation.Invert()) {
        Utils::WriteLog("Geometry::SetCoordinateSystem axes span no frame");
        return;
    }
    Math::Matrix system;
    system.Translate(origin.x, origin.y, origin.z);
    system.Multiply(rotation);
    SetCoordinateSystemMatrix(system);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::SetCoordinateSystemMatrix(const Math::Matrix& system)
{
    Math::Matrix change = system;
    if (!change.Invert()) {
        Utils::WriteLog("Geometry::SetCoordinateSystemMatrix matrix does not invert");
        return false;
    }
    change.Multiply(m_Parameters.sceneMatrix); // N x S
    History::CommandsSet scope(true);
    RecordParameters(&scope, &scope);
    for (GeometryObject* object : m_Objects) {
        scope.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
            &scope, History::Geometry::HistoryCommandGeometryObject::Parameters, this, object,
            object->GetParameters()));
        Rebase(*object->GetParameters(), change);
    }
    for (Implants::Implant* implant : m_Implants) {
        scope.AddCommand(new History::Implants::HistoryCommandImplant(
            &scope, History::Implants::HistoryCommandImplant::State, this, implant));
        Rebase(*implant->GetParameters(), change);
    }
    // The 3D text is no object of the scene, but the scene draws it: a placed text stays too.
    if (GeometryObject* text = m_Text3D.GetMesh()) {
        text->RecordHistory(&scope);
        Rebase(*text->GetParameters(), change);
    }
    m_Parameters.sceneMatrix = system;
    m_Parameters.orientationPoints.clear();
    m_Parameters.pickMode = 0;
    StateModified();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    return true;
}

} // namespace Tovo::Geometry

/*
 * Edits the meshes of a scene as undoable steps. The functions that return bool first check that
 * there is something to edit and leave before opening a step if not. Otherwise they open a
 * CommandsSet, record the earlier state, change the data and send the notifications. Recording
 * must come before the change, or undo would bring back the edited state. BakeSceneMatrix opens no
 * step of its own but records into its caller's, so one step can span many meshes.
 */
#include "tovo/geometry/ObjectEdits.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/Matrix.h"
#include "tovo/utils/Log.h"

#include <new>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

/// The pick mode in which clicks add points to the drawn mesh.
constexpr int NewObjectPickMode = 28;
/// The pick mode in which clicks add points to the current mesh's picked-point list.
constexpr int ObjectPointsPickMode = 31;

} // namespace

void ObjectEdits::BakeSceneMatrix(Geometry& scene, GeometryObject& object, const Math::Matrix& inverseScene,
                                  bool resetPlacement, History::HistorySet& set)
{
    // The product takes a vertex from mesh space through the mesh's placement and object matrices,
    // then through the scene matrix.
    Math::Matrix m = scene.GetParameters().sceneMatrix;
    m.Multiply(object.GetMatrix());
    if (auto* command = new (std::nothrow)
            History::Geometry::HistoryCommandGeometryObject(&set, &scene, &object, object.GetParameters(), m))
        set.AddCommand(command);
    Vertex* vertices = object.GetVertices();
    for (int i = 0; i < object.GetVertexCount(); ++i)
        vertices[i].position = vertices[i].position.Transform(m);
    // The scene matrix is still applied when drawing, so its inverse here cancels it. With a scene
    // shift of 5 and an object shift of 2, a vertex at 1 is baked to 8 and, with an identity
    // placement, still drawn at 8 - 5 + 5 = 8.
    object.GetParameters()->objectMatrix = inverseScene;
    if (resetPlacement)
        object.GetParameters()->placementMatrix.SetIdentity();
    // Runs last so that it sees the new vertices together with the new matrices.
    object.RecalculateGeometry();
}

bool ObjectEdits::ApplyTransformations(Geometry& scene, bool all)
{
    // The flag wins over the selection, and a current mesh wins over a current group.
    std::vector<GeometryObject*> objects;
    if (all)
        objects = scene.GetObjects();
    else if (GeometryObject* object = scene.GetCurrentGeometryObject())
        objects.push_back(object);
    else if (GeometryGroup* group = scene.GetCurrentGroup())
        objects = scene.GetGroupObjects(group->GetId());
    if (objects.empty() || scene.IsObjectMovementsLocked()) {
        Utils::WriteLog("ObjectEdits::ApplyTransformations nothing to apply (%d)", static_cast<int>(objects.size()));
        return false;
    }
    History::CommandsSet scope(true);
    // The scene matrix does not change during the loop, so one inverse serves every mesh.
    Math::Matrix inverseScene = scene.GetParameters().sceneMatrix;
    inverseScene.Invert();
    for (GeometryObject* object : objects)
        BakeSceneMatrix(scene, *object, inverseScene, true, scope);
    scene.StateModified();
    scope.NotifyStudyChanged();
    scope.NotifyVolumeAndSceneChanged();
    return true;
}

bool ObjectEdits::StartNerveObjectPoints(Geometry& scene)
{
    GeometryObject* object = scene.GetCurrentGeometryObject();
    if (!object || !object->IsUserCreated())
        return false;
    History::CommandsSet scope(true);
    // The snapshot goes into the step before anything changes.
    scene.SetPickingMode(NewObjectPickMode, &scope);
    // Naming the existing mesh as the drawn one makes further clicks extend it.
    scene.GetParameters().newObjectId = object->GetObjectId();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    return true;
}

bool ObjectEdits::StartPickingObjectPoints(Geometry& scene)
{
    GeometryObject* object = scene.GetCurrentGeometryObject();
    if (!object)
        return false;
    History::CommandsSet scope(true);
    // The command is built from the parameter block while it still holds the old picked points, so
    // it must precede the clear.
    scope.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        &scope, History::Geometry::HistoryCommandGeometryObject::Parameters, &scene, object, object->GetParameters()));
    object->GetParameters()->pickedPoints.clear();
    scene.SetPickingMode(ObjectPointsPickMode, &scope);
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    return true;
}

bool ObjectEdits::SwapFirstPickedPoints(Geometry& scene)
{
    GeometryObject* object = scene.GetCurrentGeometryObject();
    if (!object || object->GetParameters()->pickedPoints.size() != 3)
        return false;
    History::CommandsSet scope(true);
    scope.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        &scope, History::Geometry::HistoryCommandGeometryObject::Parameters, &scene, object, object->GetParameters()));
    std::vector<Math::GeometryObjectPoint>& picked = object->GetParameters()->pickedPoints;
    // Picks A, B, C become B, A, C; a second call restores the first order.
    std::swap(picked[0], picked[1]);
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    return true;
}

} // namespace Tovo::Geometry

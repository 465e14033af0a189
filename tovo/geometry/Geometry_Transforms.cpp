// Transforms of the scene's current item from the slice views and the 3D-objects tab: a world
// matrix, typed angles and position, and the reset to the identity placement. A group moves
// every mesh whose outermost group it is, and its own pivot once.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Tovo::Geometry {

namespace {

using History::Geometry::HistoryCommandGeometryGroup;

// Largest number of picked points that still allows a transform.
constexpr std::size_t MaxPendingPickedPoints = 2;

// The inverse of matrix (identity when it does not invert).
Math::Matrix Inverse(Math::Matrix matrix)
{
    // The parameter is a by-value copy, so inverting it in place leaves the caller's matrix alone.
    // On failure a fresh identity is returned, and the products built from it simply lose that
    // factor.
    if (!matrix.Invert())
        return Math::Matrix();
    return matrix;
}

// a x b x c, each factor post-multiplied.
Math::Matrix Product(Math::Matrix a, const Math::Matrix& b, const Math::Matrix& c = Math::Matrix())
{
    // The order matters: with column points the rightmost factor acts first, so c is applied
    // before b and b before a. Two-factor calls leave c at its identity default.
    a.Multiply(b);
    a.Multiply(c);
    return a;
}

Math::Matrix Translation(const Math::Point& p)
{
    Math::Matrix matrix;
    matrix.Translate(p.x, p.y, p.z);
    return matrix;
}

// Translate(position) x RotateZ x RotateY x RotateX, angles in degrees.
Math::Matrix PoseMatrix(const Math::Vector& angles, const Math::Vector& position)
{
    // A point is turned about X, then Y, then Z, and moved last, so the position is not itself
    // rotated. With angles (0, 0, 180) and position (10, 0, 0), the point (1, 0, 0) turns to (-1,
    // 0, 0) and lands on (9, 0, 0).
    Math::Matrix matrix = Translation(position);
    matrix.RotateZ(angles.z);
    matrix.RotateY(angles.y);
    matrix.RotateX(angles.x);
    return matrix;
}

} // namespace

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetSceneLocalMatrix(const Math::Matrix& world) const
{
    // With S as the scene matrix this is S^-1 x world x S. Put in front of an object matrix M it
    // gives S x change x M = world x S x M, so the item moves by world as seen in the scene.
    return Product(Inverse(m_Parameters.sceneMatrix), world, m_Parameters.sceneMatrix);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsTransformAllowed(Moveable* item) const
{
    // A null item is refused before it is dereferenced. Two picked points still pass, a third
    // blocks the transform.
    return item && !item->IsLocked() && m_Parameters.planePoints.size() <= MaxPendingPickedPoints &&
           m_MovementsEnabled;
}

// ----------------------------------------------------------------------------------------------
std::vector<GeometryObject*> Geometry::GetOutermostGroupMeshes(const GeometryGroup* group) const
{
    // The pointers are borrowed from the scene and keep its order. Comparing the outermost group
    // brings in meshes of nested groups too, while ungrouped meshes (id -1) are left out.
    std::vector<GeometryObject*> meshes;
    for (GeometryObject* object : m_Objects)
        if (object->GetGroupId() != -1 && GetOutermostGroup(object) == group)
            meshes.push_back(object);
    return meshes;
}

// ----------------------------------------------------------------------------------------------
void Geometry::TransformGroupPivot(GeometryGroup* group, const Math::Matrix& change, History::HistorySet* set)
{
    // The undo command is created while the pivot still has its old value, so it has to stay ahead
    // of the assignment below.
    set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::State, this, group,
                                                    &group->GetGroupParameters()));
    MoveableParameters* parameters = group->GetParameters();
    // Only an active index of 1 selects the second point; any other value falls back to point 0.
    Math::Point& pivot = parameters->manipulatorPoints[parameters->activeManipulatorPoint == 1 ? 1 : 0];
    pivot = pivot.Transform(change);
}

// ----------------------------------------------------------------------------------------------
void Geometry::FinishTransformSet(std::unique_ptr<History::HistorySet> set, bool record)
{
    // Destroyed unrecorded: the commands are dropped, the changes stay.
    if (!record || set->GetCommandCount() == 0)
        return;
    // The parameters join the same set, making one undo step with the mesh commands. This must
    // come before release(), after which get() would return null.
    RecordParameters(set.get(), set.get());
    History::HistoryManager::GetInstance()->PushSet(set.release());
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearSetupContacts()
{
    // Both containers are emptied together so that the index never outlives the contacts.
    m_Parameters.virtualSetup.contacts.clear();
    m_Parameters.virtualSetup.contactIndex.clear();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseManipulator(const Math::Matrix& world, bool record)
{
    const Math::Matrix change = GetSceneLocalMatrix(world);
    auto set = std::make_unique<History::HistorySet>();
    if (GeometryObject* object = GetCurrentGeometryObject())
        object->TransformManipulator(change, set.get());
    else if (GeometryGroup* group = GetCurrentGroup())
        TransformGroupPivot(group, change, set.get());
    if (record && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseMatrix(const Math::Matrix& world, bool record)
{
    const Math::Matrix change = GetSceneLocalMatrix(world);
    GeometryObject* object = GetCurrentGeometryObject();
    // A current mesh takes precedence; the group is looked up only when there is none.
    GeometryGroup* group = object ? nullptr : GetCurrentGroup();
    if (object && IsTransformAllowed(object)) {
        auto set = std::make_unique<History::HistorySet>();
        object->Transform(change, set.get());
        FinishTransformSet(std::move(set), record);
    } else if (group && IsTransformAllowed(group)) {
        auto set = std::make_unique<History::HistorySet>();
        // All members receive the same change, which keeps their arrangement, and share one set,
        // so a single undo covers the whole group.
        for (GeometryObject* member : GetOutermostGroupMeshes(group))
            member->Transform(change, set.get());
        // Outside the loop, because the pivot belongs to the group and would otherwise move once
        // per member.
        TransformGroupPivot(group, change, set.get());
        FinishTransformSet(std::move(set), record);
    }
    ClearSetupContacts();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetActivePoseValues(const Math::Vector& angles, const Math::Vector& position, bool relative,
                                   bool record)
{
    const Math::Matrix pose = PoseMatrix(angles, position);
    const Math::Matrix inverseScene = Inverse(m_Parameters.sceneMatrix);
    // The change that gives a mesh the absolute pose: its new object matrix is pose x S^-1.
    auto absolute = [&](const GeometryObject* mesh) {
        // Applied in front of the object matrix, the last factor cancels it. With an identity
        // scene matrix, a mesh shifted 4 along x and a pose of 10 give a change of 6, and the mesh
        // ends at 10.
        return Product(pose, inverseScene, Inverse(mesh->GetParameters()->objectMatrix));
    };
    auto set = std::make_unique<History::HistorySet>();
    if (GeometryObject* object = GetCurrentGeometryObject()) {
        Math::Matrix change;
        if (relative) {
            // Turned and moved in the mesh's own manipulator frame about its pivot.
            Math::Matrix frame;
            frame.SetRotationFromAxes(object->GetAxisVector(Moveable::YArrow), object->GetAxisVector(Moveable::ZArrow));
            const Math::Point pivot = object->GetActiveManipulatorPoint();
            // Product takes three factors, so the chain of five is built in two steps: T(pivot) x
            // frame^-1 x pose x frame x T(-pivot). Read from the right, the pivot goes to the
            // origin, the axes into the manipulator frame, the pose acts there, and both steps are
            // undone. With a zero position the pivot stays put whatever the angles; with zero
            // angles as well the change is the identity.
            change = Product(Translation(pivot), Inverse(frame), pose);
            change = Product(change, frame, Translation(Math::Point(-pivot.x, -pivot.y, -pivot.z)));
        } else {
            change = absolute(object);
        }
        object->Transform(change, set.get());
    } else if (GeometryGroup* group = GetCurrentGroup()) {
        const Math::Point pivot = group->GetActiveManipulatorPoint();
        // No manipulator frame enters here, so a group turns about its pivot along the axes in
        // which the pivot is given.
        const Math::Matrix change =
            Product(Translation(pivot), pose, Translation(Math::Point(-pivot.x, -pivot.y, -pivot.z)));
        // The relative change is shared, whereas the absolute one is worked out per member because
        // it depends on that member's own object matrix.
        for (GeometryObject* member : GetOutermostGroupMeshes(group))
            member->Transform(relative ? change : absolute(member), set.get());
    }
    FinishTransformSet(std::move(set), record);
    ClearSetupContacts();
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ResetTransformOfObject(GeometryObject* object)
{
    if (!object)
        return false;
    auto* set = new History::HistorySet();
    // With S as the scene matrix and M as the object's matrix, the change S^-1 x M^-1 in front of
    // M leaves S^-1, which the scene matrix cancels to the identity. For shifts of 3 in S and 4 in
    // M the change is -7: 4 - 7 + 3 = 0.
    object->Transform(Product(Inverse(m_Parameters.sceneMatrix), Inverse(object->GetMatrix())), set);
    // The history manager takes over the raw pointer, so the set must not be touched after this
    // call.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateGeometry();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ResetTransformOfGroup(GeometryGroup* group)
{
    if (!group)
        return false;
    // One set collects the commands of all members, so the group's reset is undone as a whole.
    auto* set = new History::HistorySet();
    for (GeometryObject* member : GetOutermostGroupMeshes(group))
        member->ResetTransform(set);
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateGeometry();
    return true;
}

} // namespace Tovo::Geometry

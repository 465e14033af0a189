// Small item operations others call: the study reader's snapshot meshes, the 3D objects tab's
// check that grouped items share one placement, the current item's visibility, the implants
// in a safety-zone conflict and the set-up placement of a tooth mesh.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/implants/Implant.h"
#include "tovo/utils/Log.h"

#include <cmath>
#include <new>

namespace Tovo::Geometry {

namespace {

// Largest difference of a rotation or position component that still counts as equal.
constexpr float TransformTolerance = 0.001f;

bool AreClose(const Math::Point& a, const Math::Point& b)
{
    return std::fabs(a.x - b.x) <= TransformTolerance && std::fabs(a.y - b.y) <= TransformTolerance
           && std::fabs(a.z - b.z) <= TransformTolerance;
}

// Compares every transform that read gives with the first one; false when one cannot be read.
template <typename Items, typename Read>
bool ShareOneTransform(const Items& items, Read read)
{
    bool haveReference = false;
    Math::Point referenceRotation;
    Math::Point referencePosition;
    for (auto* item : items) {
        if (!item->IsVisible() || item->GetGroupId() != -1)
            continue;
        Math::Point rotation;
        Math::Point position;
        if (!read(item, rotation, position))
            return false;
        if (!haveReference) {
            referenceRotation = rotation;
            referencePosition = position;
            haveReference = true;
        } else if (!AreClose(rotation, referenceRotation) || !AreClose(position, referencePosition)) {
            return false;
        }
    }
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::AppendSnapshotObject(int id, const std::wstring& name, const Math::Matrix& matrix)
{
    auto* object = new (std::nothrow) GeometryObject(this, false);
    if (!object) {
        Utils::WriteLog("Geometry::AppendSnapshotObject memory error (%d)", id);
        return nullptr;
    }
    object->SetNameAndId(name, id);
    object->GetParameters()->objectMatrix = matrix;
    object->AddObserver(this);
    m_ObjectSnapshot.push_back(object);
    return object;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AreItemTransformsEqual() const
{
    // Meshes are compared with meshes and groups with groups: a group's placement is its own.
    const bool objects = ShareOneTransform(m_Objects, [this](const GeometryObject* o, Math::Point& r, Math::Point& p) {
        return GetObjectTransform(o, r, p);
    });
    return objects && ShareOneTransform(m_Groups, [this](const GeometryGroup* g, Math::Point& r, Math::Point& p) {
               return GetGroupTransform(g, r, p);
           });
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsCurrentItemVisible() const
{
    if (!m_Parameters.currentItemIsObject) {
        GeometryGroup* group = GetGroup(m_Parameters.currentGroupId);
        return group && group->IsVisible();
    }
    for (GeometryObject* object : m_Objects)
        if (object->GetObjectId() == m_Parameters.currentObjectId && object->GetGroupId() == -1)
            return object->IsVisible();
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsInObjectPairs(const Implants::Implant* implant) const
{
    // The safety-zone check keeps the conflicts on both implants of a pair.
    return implant && implant->HasSafetyZoneConflict();
}

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetSetupPlacement(const GeometryObject& object, const Math::Matrix& from,
                                         const Math::Matrix& to) const
{
    const int id = object.GetObjectId();
    const Brackets::BracketTooth* tooth = GeometryObjectTypes::IsToothId(id) ? GetToothOfObject(id) : nullptr;
    if (!tooth)
        return Math::Matrix();
    Math::Matrix placement = tooth->GetReferenceTransform(from);
    // A tooth without its axis and measurement points has no frame to move the mesh by.
    if (!placement.Invert()) {
        Utils::WriteLog("Geometry::GetSetupPlacement: no bracket frame for object %d", id);
        return Math::Matrix();
    }
    placement.Multiply(tooth->GetReferenceTransform(to));
    placement.Multiply(object.GetParameters()->objectMatrix);
    return placement;
}

} // namespace Tovo::Geometry

// The scene's display clipping as a point test: the ray hit tests hand it to their searches so
// that a hit on geometry that the clip planes cut away is not taken. The base planes are the
// ones the meshes are drawn clipped by.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cfloat>

namespace Tovo::Geometry {

namespace {

// The share of the scene box height each base plane cuts off its jaw's base.
constexpr float BaseShare = 0.3f;

} // namespace

// ----------------------------------------------------------------------------------------------
Geometry::BasePlanes Geometry::GetBasePlanes() const
{
    BasePlanes planes;
    // The scene box is in the world frame, where the meshes are drawn and picked (each object's
    // own matrix already placed it there): the planes are set at its heights. The lower plane
    // goes with the mandible as the articulator moves it, its normal taken from the moved points.
    const Math::BoundingBox box = GetBoundingBox();
    const float zMin = box.min.z;
    const float zMax = box.max.z;
    Math::Matrix articulator;
    GeometryObject* jaw = GetGeometryObject(0x10000);
    if (!jaw)
        jaw = GetGeometryObject(0x10700);
    if (jaw) {
        const ArticulatorTransform transform(const_cast<Geometry*>(this), ArticulatorTransform::ArticulatorFlag |
                                                                             ArticulatorTransform::RegistrationFlag);
        articulator = transform.GetObjectMatrix(jaw);
    }
    const float lowerHeight = zMin + BaseShare * (zMax - zMin);
    const Math::Point lowerPoint = Math::Point(0.0f, 0.0f, lowerHeight).Transform(articulator);
    const Math::Point lowerTip = Math::Point(0.0f, 0.0f, lowerHeight + 1.0f).Transform(articulator);
    planes.lower.SetFromPointAndNormal(lowerPoint, lowerTip - lowerPoint);
    planes.upper.SetFromPointAndNormal(Math::Point(0.0f, 0.0f, zMax - BaseShare * (zMax - zMin)),
                                       Math::Vector(0.0f, 0.0f, -1.0f));
    if (!m_Parameters.hideBases)
        return planes;
    // A plane cuts only while the scene has its jaw: a scene of one jaw keeps its teeth.
    for (const GeometryObject* object : m_Objects) {
        if (!object)
            continue;
        planes.lowerOn = planes.lowerOn || GeometryObjectTypes::IsMandibleId(object->GetObjectId());
        planes.upperOn = planes.upperOn || GeometryObjectTypes::IsMaxillaId(object->GetObjectId());
    }
    return planes;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsPointInsideClipRegion(const Math::Point& point, const Math::Matrix& matrix) const
{
    Math::Matrix inverse = matrix;
    inverse.Invert();
    const Math::Point q = point.Transform(inverse);
    const BasePlanes bases = GetBasePlanes();
    if ((bases.lowerOn && !bases.lower.IsInFront(q, DBL_EPSILON)) ||
        (bases.upperOn && !bases.upper.IsInFront(q, DBL_EPSILON)))
        return false;
    if (m_Parameters.extraClipPlaneEnabled != 0) {
        Math::Plane side;
        side.SetFromPointAndNormal(Math::Point(), Math::Vector(m_Parameters.extraClipPlaneEnabled == 1 ? 1.0f : -1.0f,
                                                               0.0f, 0.0f));
        if (!side.IsInFront(q, DBL_EPSILON))
            return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
std::function<bool(const Math::Point&)> Geometry::MakeClipPointFilter(const Math::Matrix& matrix) const
{
    return [this, matrix](const Math::Point& point) { return IsPointInsideClipRegion(point, matrix); };
}

} // namespace Tovo::Geometry

// The scene's display clipping as a point test: the ray hit tests hand it to their searches so
// that a hit on geometry that the clip planes cut away is not taken.

#include "tovo/geometry/Geometry.h"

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
    if (!m_Parameters.hideBases)
        return planes;
    for (const GeometryObject* object : m_Objects) {
        if (!object)
            continue;
        planes.lowerOn = planes.lowerOn || GeometryObjectTypes::IsMandibleId(object->GetObjectId());
        planes.upperOn = planes.upperOn || GeometryObjectTypes::IsMaxillaId(object->GetObjectId());
    }
    // The box already holds every mesh as it is drawn (its articulator, scene and own matrices),
    // so the planes are taken at its heights as they stand.
    const Math::BoundingBox box = GetBoundingBox();
    const float base = BaseShare * (box.max.z - box.min.z);
    planes.lower.SetFromPointAndNormal(Math::Point(0.0f, 0.0f, box.min.z + base), Math::Vector(0.0f, 0.0f, 1.0f));
    planes.upper.SetFromPointAndNormal(Math::Point(0.0f, 0.0f, box.max.z - base), Math::Vector(0.0f, 0.0f, -1.0f));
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

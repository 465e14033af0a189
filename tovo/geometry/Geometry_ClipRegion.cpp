// The scene's display clipping as a point test: the ray hit tests hand it to their searches so
// that a hit on geometry that the clip planes cut away is not taken.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cfloat>

namespace Tovo::Geometry {

namespace {

// The share of the scene box height each jaw-split plane keeps off its jaw's base.
constexpr float BaseShare = 0.3f;

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::IsPointInsideClipRegion(const Math::Point& point, const Math::Matrix& matrix) const
{
    Math::Matrix inverse = matrix;
    inverse.Invert();
    const Math::Point q = point.Transform(inverse);
    if (m_Parameters.hideBases) {
        const Math::BoundingBox box = GetBoundingBox();
        const float zMin = box.min.z;
        const float zMax = box.max.z;
        // Lower plane: placed with the mandible as drawn, its normal taken from the moved points.
        Math::Matrix mandible;
        GetMandibleMatrix(mandible);
        const Math::Point lowerPoint = Math::Point(0.0f, 0.0f, zMin + BaseShare * (zMax - zMin)).Transform(mandible);
        const Math::Point lowerTip =
            Math::Point(0.0f, 0.0f, zMin + BaseShare * (zMax - zMin) + 1.0f).Transform(mandible);
        Math::Plane lower;
        lower.SetFromPointAndNormal(lowerPoint, lowerTip - lowerPoint);
        // Upper plane: placed with the first object's matrix, its normal left as it is.
        Math::Matrix first;
        if (!m_Objects.empty() && m_Objects.front())
            first = m_Objects.front()->GetMatrix();
        Math::Plane upper;
        upper.SetFromPointAndNormal(Math::Point(0.0f, 0.0f, zMax - BaseShare * (zMax - zMin)).Transform(first),
                                    Math::Vector(0.0f, 0.0f, -1.0f));
        if (!lower.IsInFront(q, DBL_EPSILON) || !upper.IsInFront(q, DBL_EPSILON))
            return false;
    }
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

/*
 * Moves the four orientation points into world space, derives two perpendicular unit axes and an
 * origin from them, and hands that frame to the scene; any other number of points leaves the scene
 * as it is.
 */
#include "tovo/geometry/FrankfortPlane.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <vector>

namespace Tovo::Geometry {

void FrankfortPlane::Orient(Geometry& scene, bool porions)
{
    const std::vector<Math::GeometryObjectPoint>& points = scene.GetParameters().orientationPoints;
    if (points.size() != 4)
        return;
    Math::Point w[4];
    for (std::size_t i = 0; i < 4; ++i) {
        Math::Matrix world;
        scene.GetObjectMatrix(world, points[i].objectId);
        w[i] = points[i].point.Transform(world);
    }
    Math::Plane horizontal;
    horizontal.SetFromPoints(w[0], w[1], w[2]);
    const Math::Vector n = Math::Normalized(Math::Vector(horizontal.normal));
    const Math::Point& axisStart = porions ? w[1] : w[0];
    Math::Plane sagittal;
    // Adding n to the third point makes this plane contain both the axis and the horizontal
    // normal, so m is perpendicular to both.
    sagittal.SetFromPoints(axisStart, w[2], w[2] + n);
    const Math::Vector m = Math::Normalized(Math::Vector(sagittal.normal));
    Math::Plane across;
    across.SetFromPointAndNormal(w[3], w[2] - axisStart);
    scene.SetCoordinateSystem(across.IntersectLine(w[2], axisStart), m, n);
}

} // namespace Tovo::Geometry

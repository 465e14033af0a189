// Which picture plane lies under the cursor, and the orientation of the second picture.

#include "tovo/geometry/Geometry.h"

#include "tovo/math/Plane.h"

#include <cfloat>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
OpenGL::BigImageWithMatrix* Geometry::GetPictureUnderCursor(const Math::Point& cursor, const Math::Matrix& view,
                                                            float& depth)
{
    Math::Matrix toScreen = view;
    toScreen.Multiply(m_Parameters.sceneMatrix);
    OpenGL::BigImageWithMatrix* nearest = nullptr;
    // Starting at FLT_MAX lets the first plane that is hit become the nearest; on equal depth the
    // earlier plane stays.
    float nearestDepth = FLT_MAX;
    for (OpenGL::BigImageWithMatrix& plane : m_PicturePlanes) {
        Math::Point hit;
        if (!plane.Pick(toScreen, cursor, hit))
            continue;
        // Picking uses the view with the scene matrix, but the hit is brought to depth with the
        // view alone. Smaller z counts as nearer.
        const float z = hit.Transform(view).z;
        if (z < nearestDepth) {
            nearestDepth = z;
            nearest = &plane;
        }
    }
    // A depth of -1 marks a miss, so callers have to test the returned pointer before comparing
    // depths.
    depth = nearest ? nearestDepth : -1.0f;
    return nearest;
}

// ----------------------------------------------------------------------------------------------
Math::Vector Geometry::GetSecondPictureNormal() const
{
    const OpenGL::BigImage& picture = m_BigImages[1];
    Math::Plane plane;
    // The order of the corners decides which way the normal points. It is returned as the plane
    // holds it, without normalising.
    plane.SetFromPoints(picture.GetCorner(0), picture.GetCorner(1), picture.GetCorner(2));
    return Math::Vector(plane.normal);
}

} // namespace Tovo::Geometry

/*
 * Tests a cursor against polyline points and segments after taking them through a matrix and
 * setting z to 0, so that distances are measured in the view plane alone.
 */
#include "tovo/arches/ArchPolyline.h"

#include "tovo/math/Vector.h"

namespace Tovo::Arches {

bool IsOnProjectedPolyline(const std::vector<Math::Point>& points, const Math::Matrix& matrix, float x, float y)
{
    const Math::Point cursor(x, y, 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        Math::Point a = points[i - 1].Transform(matrix);
        Math::Point b = points[i].Transform(matrix);
        a.z = 0.0f;
        b.z = 0.0f;
        const Math::Vector along(b, a);
        const float length = along.Length();
        // Both ends can project onto one spot, and the division by length below needs a positive
        // value.
        if (length <= 0.0f)
            continue;
        const Math::Vector fromA(cursor, a);
        const Math::Vector fromB(cursor, b);
        // The cross product's length over the segment's length is the distance to the endless
        // line: 0.0005 / 0.1 = 0.005 is a hit. The two dot products then refuse a cursor beyond
        // either end.
        const float distance = fromA.Cross(along).Length() / length;
        if (distance < ArchHitDistance && fromA.Dot(along) >= 0.0f && fromB.Dot(along) <= 0.0f)
            return true;
    }
    return false;
}

int FindProjectedPoint(const std::vector<Math::Point>& points, const Math::Matrix& matrix, float x, float y)
{
    const Math::Point cursor(x, y, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        Math::Point p = points[i].Transform(matrix);
        p.z = 0.0f;
        if (Math::Vector(p, cursor).Length() < ArchHitDistance)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace Tovo::Arches

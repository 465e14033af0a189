/*
 * Cuts one triangle by a plane and returns the part in front. Corners are sorted by side, a cut
 * point is made on an edge whose ends differ, and one or two triangles are built that keep the
 * input's winding.
 */
#include "tovo/math/ClipTriangleByPlane.h"

#include "tovo/geometry/EdgeVertexMap.h"

#include <cfloat>

namespace Tovo::Math {

std::vector<Triangle> ClipTriangleByPlane(const Triangle& triangle, const Plane& plane,
                                          Geometry::EdgeVertexMap& edgeIds)
{
    const Point* p = triangle.points;
    const int* ids = triangle.indices;
    bool inFront[3];
    int frontCount = 0;
    for (int k = 0; k < 3; ++k) {
        inFront[k] = plane.IsInFront(p[k], DBL_EPSILON);
        frontCount += inFront[k] ? 1 : 0;
    }
    if (frontCount == 3)
        return {triangle};
    if (frontCount == 0)
        return {};

    // Slot k belongs to the edge from corner k to corner (k + 1) % 3; slots of uncrossed edges are
    // not read.
    Point cut[3];
    int cutIds[3] = {0, 0, 0};
    int crossings = 0;
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        if (inFront[k] != inFront[n]) {
            cut[k] = plane.IntersectLine(p[k], p[n]);
            cutIds[k] = edgeIds.GetId(ids[k], ids[n]);
            ++crossings;
        }
    }
    if (crossings != 2)
        return {};

    if (frontCount == 1) {
        const int l = inFront[0] ? 0 : (inFront[1] ? 1 : 2);
        const int before = (l + 2) % 3;
        return {Triangle(cut[before], p[l], cut[l], cutIds[before], ids[l], cutIds[l])};
    }
    // Corner l is behind. With l = 0 the remaining quad cut[0], p[1], p[2], cut[2] is split along
    // the diagonal p[2] to cut[0].
    const int l = !inFront[0] ? 0 : (!inFront[1] ? 1 : 2);
    const int next = (l + 1) % 3;
    const int e = (l + 2) % 3;
    return {Triangle(cut[l], p[next], p[e], cutIds[l], ids[next], ids[e]),
            Triangle(p[e], cut[e], cut[l], ids[e], cutIds[e], cutIds[l])};
}

} // namespace Tovo::Math

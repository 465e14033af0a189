#pragma once
// Where a slice plane cuts a scene mesh: the segments a slice view draws as the mesh outline.
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Geometry {
class GeometryObject;
}

namespace Tovo::Components {

class MeshSliceCut
{
public:
    struct Segment {
        Tovo::Math::Point a;
        Tovo::Math::Point b;
    };

    /// The cut of every face of object, its vertices placed by world, by plane (the scene's and
    /// the volume's millimetres). A face yields at most one segment: the edge
    /// lying in the plane, or the run between its two crossings; a face in the plane, or one
    /// only touching it, yields none. The mesh's box hierarchy, when built, skips every box the
    /// plane misses.
    static std::vector<Segment> Cut(const Tovo::Geometry::GeometryObject& object, const Tovo::Math::Matrix& world,
                                    const Tovo::Math::Plane& plane);

    /// The segment of one face with corners p (volume millimetres); false when there is none.
    static bool CutFace(const Tovo::Math::Point p[3], const Tovo::Math::Plane& plane, Segment& segment);
};

} // namespace Tovo::Components

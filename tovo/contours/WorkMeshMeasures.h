#pragma once
// Areas on a working jaw mesh.

#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"

#include <vector>

namespace Tovo::Contours {

/// Areas of triangles of a working mesh, in doubles: the side walls skip triangles too small to
/// keep, the edge planes and the notch repair weight normals by them.
class WorkMeshMeasures
{
public:
    /// Area of the triangle of working vertices a, b and c; 0 for one without extent.
    static double TriangleArea(const std::vector<Geometry::WorkVertex>& vertices, int a, int b, int c);
    /// Area of the working face.
    static double WorkFaceArea(const std::vector<Geometry::WorkFace>& faces,
                               const std::vector<Geometry::WorkVertex>& vertices, int face);
};

} // namespace Tovo::Contours

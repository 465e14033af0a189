/*
 * Computes triangle areas as half the length of the cross product of two edges; the face variant
 * only looks up the corners and passes them on. Indices are not checked.
 */
#include "tovo/contours/WorkMeshMeasures.h"

namespace Tovo::Contours {

double WorkMeshMeasures::TriangleArea(const std::vector<Geometry::WorkVertex>& vertices, int a, int b, int c)
{
    const Math::VectorD& pa = vertices[static_cast<size_t>(a)].position;
    const Math::VectorD& pb = vertices[static_cast<size_t>(b)].position;
    const Math::VectorD& pc = vertices[static_cast<size_t>(c)].position;
    // Edges (3, 0, 0) and (0, 4, 0) give a cross product of length 12 and so an area of 6. The
    // order of the corners does not matter.
    return 0.5 * (pb - pa).Cross(pc - pa).Length();
}

double WorkMeshMeasures::WorkFaceArea(const std::vector<Geometry::WorkFace>& faces,
                                      const std::vector<Geometry::WorkVertex>& vertices, int face)
{
    const int32_t* corners = faces[static_cast<size_t>(face)].corners;
    return TriangleArea(vertices, corners[0], corners[1], corners[2]);
}

} // namespace Tovo::Contours

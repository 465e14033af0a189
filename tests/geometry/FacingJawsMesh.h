#pragma once
// Facing jaw-like test meshes: closed slabs whose occlusal side is a height field over a
// rectangle, one lying under the other with its occlusal side up, in the scene's winding
// (negative signed volume) with smooth faces, so that the vertex normals point into the body.

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"

#include <functional>
#include <vector>

namespace Tovo::Test {

struct JawSlab {
    /// Occlusal height at (x, y).
    std::function<float(float, float)> height;
    /// Grid of the occlusal side: columns x rows vertices from origin, spacing apart.
    int columns = 20;
    int rows = 20;
    float spacing = 0.5f;
    float originX = 0.0f;
    float originY = 0.0f;
    /// Thickness of the slab behind its occlusal side.
    float thickness = 3.0f;
    /// true: the body lies above the occlusal side (an upper jaw); false: below it.
    bool upper = false;
};

/// Replaces the object's mesh by the slab (normals and box recomputed); false when the arrays
/// cannot be had. The occlusal side and the back side share the grid; side walls join them.
inline bool BuildJawSlab(Geometry::GeometryObject& object, const JawSlab& slab)
{
    const int perSide = slab.columns * slab.rows;
    std::vector<Geometry::Face> faces;
    const auto index = [&](int side, int c, int r) { return side * perSide + r * slab.columns + c; };
    for (int side = 0; side < 2; ++side)
        for (int r = 0; r + 1 < slab.rows; ++r)
            for (int c = 0; c + 1 < slab.columns; ++c) {
                const int a = index(side, c, r), b = index(side, c + 1, r), d = index(side, c, r + 1),
                          e = index(side, c + 1, r + 1);
                faces.emplace_back(a, b, e);
                faces.emplace_back(a, e, d);
            }
    // Border of the grid in order around it, joined to the back side by quads.
    std::vector<std::pair<int, int>> border;
    for (int c = 0; c + 1 < slab.columns; ++c)
        border.emplace_back(c, 0);
    for (int r = 0; r + 1 < slab.rows; ++r)
        border.emplace_back(slab.columns - 1, r);
    for (int c = slab.columns - 1; c > 0; --c)
        border.emplace_back(c, slab.rows - 1);
    for (int r = slab.rows - 1; r > 0; --r)
        border.emplace_back(0, r);
    for (size_t k = 0; k < border.size(); ++k) {
        const auto [c0, r0] = border[k];
        const auto [c1, r1] = border[(k + 1) % border.size()];
        faces.emplace_back(index(0, c0, r0), index(1, c0, r0), index(1, c1, r1));
        faces.emplace_back(index(0, c0, r0), index(1, c1, r1), index(0, c1, r1));
    }
    // The two sides were wound alike: turn the back side over.
    const int gridFaces = 2 * (slab.columns - 1) * (slab.rows - 1);
    for (int f = gridFaces; f < 2 * gridFaces; ++f)
        std::swap(faces[f].corners[1], faces[f].corners[2]);

    if (!object.CreateVertices(static_cast<unsigned>(2 * perSide)) ||
        !object.CreateFaces(static_cast<unsigned>(faces.size())))
        return false;
    Geometry::Vertex* vertices = object.GetVertices();
    for (int r = 0; r < slab.rows; ++r)
        for (int c = 0; c < slab.columns; ++c) {
            const float x = slab.originX + c * slab.spacing;
            const float y = slab.originY + r * slab.spacing;
            const float z = slab.height(x, y);
            vertices[index(0, c, r)].position = Math::Point(x, y, z);
            vertices[index(1, c, r)].position = Math::Point(x, y, slab.upper ? z + slab.thickness : z - slab.thickness);
        }
    for (Geometry::Face& face : faces)
        face.flags = Geometry::Face::SmoothFlag;
    if (!Geometry::HasSceneOrientation(Geometry::SignedVolume(vertices, faces.data(), static_cast<int>(faces.size()))))
        for (Geometry::Face& face : faces)
            std::swap(face.corners[1], face.corners[2]);
    std::copy(faces.begin(), faces.end(), object.GetFaces());
    object.RecalculateGeometry();
    return true;
}

} // namespace Tovo::Test

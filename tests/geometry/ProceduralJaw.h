#pragma once
// Procedural jaws for the tooth-contour engine tests: a height field over a grid of square cells
// (each cell split along its rising diagonal), either as an open sheet or closed into a slab with
// a flat bottom and side walls, in the scene's winding (a closed slab has negative signed volume).
// The default height is a gum band with dome-shaped crowns standing on it.

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Tovo::Test {

/// A crown on the gum band: a dome of the given height over a disc.
struct ProceduralCrown
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 3.0f;
    float height = 4.0f;
};

/// Grid, height and closing of a procedural jaw.
struct ProceduralJawShape
{
    int cellsX = 40;
    int cellsY = 12;
    float cell = 0.5f;
    /// Height of the flat gum around the crowns; the slab's bottom lies at bottom.
    float gum = 0.0f;
    float bottom = -3.0f;
    bool closed = true;
    std::vector<ProceduralCrown> crowns;

    /// Height of the surface at (x, y): the gum plus the highest crown dome there
    /// (height x cos^2 of the distance from the crown's centre, scaled to reach 0 at its radius).
    float Height(float x, float y) const
    {
        float h = gum;
        for (const ProceduralCrown& crown : crowns) {
            const float r = std::hypot(x - crown.x, y - crown.y);
            if (r < crown.radius) {
                const float c = std::cos(static_cast<float>(M_PI) * 0.5f * r / crown.radius);
                h = std::max(h, gum + crown.height * c * c);
            }
        }
        return h;
    }
    /// Index of top vertex (i, j), i along x.
    int TopVertex(int i, int j) const { return j * (cellsX + 1) + i; }
};

/// Builds the jaw into object (owner and id untouched); the faces of top cell (i, j) are
/// 2 x (j x cellsX + i) and the one after it. Closed slabs are wound as the scene's meshes are.
inline void BuildProceduralJaw(Geometry::GeometryObject& object, const ProceduralJawShape& shape)
{
    const int nx = shape.cellsX;
    const int ny = shape.cellsY;
    const int top = (nx + 1) * (ny + 1);
    std::vector<Math::Point> points;
    std::vector<std::array<int, 3>> faces;
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float x = static_cast<float>(i) * shape.cell;
            const float y = static_cast<float>(j) * shape.cell;
            points.emplace_back(x, y, shape.Height(x, y));
        }
    }
    // Top cells: corners a (i, j), b (i + 1, j), c (i + 1, j + 1), d (i, j + 1), diagonal a-c, facing
    // down into the slab.
    auto addCell = [&faces](int a, int b, int c, int d) {
        faces.push_back({a, c, b});
        faces.push_back({a, d, c});
    };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i)
            addCell(shape.TopVertex(i, j), shape.TopVertex(i + 1, j), shape.TopVertex(i + 1, j + 1),
                    shape.TopVertex(i, j + 1));
    }
    if (shape.closed) {
        for (int v = 0; v < top; ++v)
            points.emplace_back(points[static_cast<size_t>(v)].x, points[static_cast<size_t>(v)].y, shape.bottom);
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i)
                addCell(top + shape.TopVertex(i, j), top + shape.TopVertex(i, j + 1),
                        top + shape.TopVertex(i + 1, j + 1), top + shape.TopVertex(i + 1, j));
        }
        // The border of the top, walked once around, joined to the border of the bottom.
        std::vector<int> ring;
        for (int i = 0; i < nx; ++i)
            ring.push_back(shape.TopVertex(i, 0));
        for (int j = 0; j < ny; ++j)
            ring.push_back(shape.TopVertex(nx, j));
        for (int i = nx; i > 0; --i)
            ring.push_back(shape.TopVertex(i, ny));
        for (int j = ny; j > 0; --j)
            ring.push_back(shape.TopVertex(0, j));
        for (size_t k = 0; k < ring.size(); ++k) {
            const int a = ring[k];
            const int b = ring[(k + 1) % ring.size()];
            addCell(b, a, a + top, b + top);
        }
    }
    object.CreateVertices(static_cast<unsigned>(points.size()));
    object.CreateFaces(static_cast<unsigned>(faces.size()));
    for (size_t v = 0; v < points.size(); ++v)
        object.GetVertices()[v].position = points[v];
    for (size_t f = 0; f < faces.size(); ++f)
        object.GetFaces()[f] = Geometry::Face(faces[f][0], faces[f][1], faces[f][2]);
    object.RecalculateGeometry();
}

} // namespace Tovo::Test

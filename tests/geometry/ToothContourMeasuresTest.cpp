// Measures of a clipped crown's working mesh: triangle areas against Heron's formula, and the
// side-wall test of a contact chain whose bow out of the plane through its ends is set by hand.

#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovo::Test::ContourMeasures {
namespace {

using Contours::ToothContour;
using Contours::WorkMeshMeasures;
using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::VectorD;

WorkVertex At(double x, double y, double z) { return WorkVertex(VectorD(x, y, z), VectorD()); }

TEST(ToothContourMeasures, AreasFollowHeronsFormulaAndVanishForDegenerateTriangles)
{
    const std::vector<WorkVertex> vertices = {At(0, 0, 0), At(3, 0, 0), At(0, 4, 0), At(1.5, 2, 7), At(6, 0, 0)};
    // Heron's formula on the side lengths.
    auto heron = [&](int a, int b, int c) {
        const double x = (vertices[a].position - vertices[b].position).Length();
        const double y = (vertices[b].position - vertices[c].position).Length();
        const double z = (vertices[c].position - vertices[a].position).Length();
        const double s = (x + y + z) / 2;
        return std::sqrt(std::max(0.0, s * (s - x) * (s - y) * (s - z)));
    };
    EXPECT_DOUBLE_EQ(WorkMeshMeasures::TriangleArea(vertices, 0, 1, 2), 6.0);
    EXPECT_NEAR(WorkMeshMeasures::TriangleArea(vertices, 1, 2, 3), heron(1, 2, 3), 1e-12);
    EXPECT_EQ(WorkMeshMeasures::TriangleArea(vertices, 0, 1, 4), 0.0);
    EXPECT_EQ(WorkMeshMeasures::TriangleArea(vertices, 2, 2, 3), 0.0);
    const std::vector<WorkFace> faces = {WorkFace(0, 1, 2, 0), WorkFace(3, 1, 2, 0)};
    EXPECT_DOUBLE_EQ(WorkMeshMeasures::WorkFaceArea(faces, vertices, 0), 6.0);
    EXPECT_NEAR(WorkMeshMeasures::WorkFaceArea(faces, vertices, 1), heron(1, 2, 3), 1e-12);
}

TEST(ToothContourMeasures, ASideNeedsAWallOnlyWhenItsChainBowsOutMoreThanTheLimit)
{
    // A chain along x from (0, 0, 0) to (edges, 0, 0); with the centre at (5, 5, 0) the plane through
    // its ends and the projected centre is z = 0, so a vertex's height is its bow.
    struct Case {
        const char* name;
        int edges;
        int bowed;    // the vertex lifted (-1: none)
        double bow;
        int side;
        bool wall;
    };
    const Case cases[] = {
        {"nine edges never", 9, 4, 5.0, 0, false},
        {"ten edges, straight", 10, -1, 0.0, 0, false},
        {"ten edges, exactly at the limit", 10, 4, 0.8, 0, false},
        {"ten edges, past the limit", 10, 4, 0.81, 0, true},
        {"below the plane counts as well", 10, 6, -0.9, 1, true},
        {"no third side", 10, 4, 3.0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WorkVertex> vertices;
        for (int v = 0; v <= c.edges; ++v)
            vertices.push_back(At(v, 0, v == c.bowed ? c.bow : 0.0));
        ToothContour contour(nullptr);
        std::vector<Math::MeshEdge>& chain = c.side == 1 ? contour.GetLeftContactEdges() : contour.GetRightContactEdges();
        for (int e = 0; e < c.edges; ++e)
            chain.emplace_back(e, e + 1);
        EXPECT_EQ(contour.NeedsSideWall(vertices, VectorD(5, 5, 0), c.side), c.wall);
        // The other side's chain is empty.
        EXPECT_FALSE(contour.NeedsSideWall(vertices, VectorD(5, 5, 0), 1 - (c.side == 1)));
    }
}

} // namespace
} // namespace Tovo::Test::ContourMeasures

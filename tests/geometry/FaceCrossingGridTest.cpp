// The crossing test of grown meshes: a new triangle against the faces already there, each pair
// from a table (apart, pierced, sharing an edge or a corner, in one plane).
#include "tovo/geometry/FaceCrossingGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Tovo::Geometry::ClipVertex;
using Tovo::Geometry::FaceCrossingGrid;
using Tovo::Geometry::WorkFace;
using Tovo::Math::Point;

TEST(FaceCrossingGrid, FindsCrossingsButNotSharedCornersAndEdges)
{
    // The face in the grid: vertices 0, 1, 2 in the plane z = 0; 3 and 4 are further vertices.
    const std::vector<ClipVertex> vertices = {ClipVertex(Point(0, 0, 0)), ClipVertex(Point(4, 0, 0)),
                                              ClipVertex(Point(0, 4, 0)), ClipVertex(Point(1, 1, 2)),
                                              ClipVertex(Point(4, 4, 0))};
    struct Case {
        const char* name;
        std::array<int, 3> corners;
        std::array<Point, 3> points;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"apart above", {-1, -1, -1}, {Point(0, 0, 1), Point(4, 0, 1), Point(0, 4, 1)}, false},
        {"pierced through the middle", {-1, -1, -1}, {Point(1, 1, -1), Point(1, 1, 1), Point(3, 3, 1)}, true},
        {"touching the face from above", {-1, -1, -1}, {Point(1, 1, 0), Point(2, 1, 1), Point(1, 2, 1)}, true},
        {"sharing an edge, bent up", {0, 1, 3}, {Point(0, 0, 0), Point(4, 0, 0), Point(1, 1, 2)}, false},
        {"sharing an edge, flat beside", {1, 2, 4}, {Point(4, 0, 0), Point(0, 4, 0), Point(4, 4, 0)}, false},
        {"sharing an edge, folded onto it", {0, 1, -1}, {Point(0, 0, 0), Point(4, 0, 0), Point(1, 2, 0.01f)}, true},
        {"sharing a corner, apart", {0, -1, -1}, {Point(0, 0, 0), Point(-2, 0, 1), Point(0, -2, 1)}, false},
        {"sharing a corner, its far side through the face", {0, -1, -1},
         {Point(0, 0, 0), Point(1, 1, -1), Point(1, 2, 1)}, true},
        {"in the plane, overlapping", {-1, -1, -1}, {Point(1, 1, 0), Point(5, 1, 0), Point(1, 5, 0)}, true},
        {"in the plane, beside", {-1, -1, -1}, {Point(5, 0, 0), Point(9, 0, 0), Point(5, 4, 0)}, false},
        {"the same face", {2, 1, 0}, {Point(0, 4, 0), Point(4, 0, 0), Point(0, 0, 0)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WorkFace> faces = {WorkFace(0, 1, 2, WorkFace::FrontSide)};
        FaceCrossingGrid grid(vertices, faces, 1.0f);
        grid.AddFaces(WorkFace::FrontSide);
        EXPECT_EQ(grid.Crosses(c.corners, c.points), c.crosses);
    }
    // Removed faces and faces of another side code are not looked at.
    std::vector<WorkFace> faces = {WorkFace(0, 1, 2, WorkFace::BackSide), WorkFace(0, 1, 2, WorkFace::FrontSide)};
    faces[1].split = true;
    FaceCrossingGrid grid(vertices, faces, 1.0f);
    grid.AddFaces(WorkFace::FrontSide);
    EXPECT_FALSE(grid.Crosses({-1, -1, -1}, {Point(1, 1, -1), Point(1, 1, 1), Point(3, 3, 1)}));
    // A face added later is found, in any cell of its box.
    grid.Add(0);
    EXPECT_TRUE(grid.Crosses({-1, -1, -1}, {Point(3.5f, 0.2f, -1), Point(3.5f, 0.2f, 1), Point(3.9f, 0.05f, 1)}));
}

} // namespace

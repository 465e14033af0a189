// The crossing test of grown meshes: a new triangle against the faces already there, each pair
// from a table (apart, pierced, sharing an edge or a corner, in one plane).
#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using Tovo::Geometry::ClipVertex;
using Tovo::Geometry::FaceCrossingGrid;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::WorkFace;
using Tovo::Math::Point;
using Tovo::Math::VectorD;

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
    // Faces with a repeated corner (as a decoded soup may hold) pair their corners more than
    // three times: they count as sharing three, so as crossing.
    faces.push_back(WorkFace(0, 0, 1, WorkFace::FrontSide));
    grid.Add(2);
    EXPECT_TRUE(grid.Crosses({0, 0, 1}, {Point(0, 0, 0), Point(0, 0, 0), Point(4, 0, 0)}));
    // So does a triangle meeting one only at its repeated corner, and a triangle with a repeated
    // corner meeting a face there.
    EXPECT_TRUE(grid.Crosses({0, 3, -1}, {Point(0, 0, 0), Point(1, 1, 2), Point(-1, 2, 3)}));
    std::vector<WorkFace> plain = {WorkFace(0, 3, 4, WorkFace::FrontSide)};
    FaceCrossingGrid plainGrid(vertices, plain, 1.0f);
    plainGrid.AddFaces(WorkFace::FrontSide);
    EXPECT_TRUE(plainGrid.Crosses({0, 0, 2}, {Point(0, 0, 0), Point(0, 0, 0), Point(0, 4, 0)}));
}

// Every face the triangle crosses is listed, whichever way it crosses (pierced, folded onto a
// shared edge, pierced past a shared corner, overlapping in the plane), and no other: not a face
// apart, bent up from a shared edge, beside it in the plane, or removed.
TEST(FaceCrossingGrid, ListsEveryCrossedFace)
{
    const std::vector<Point> points = {
        Point(0, 0, 0),    Point(4, 0, 0), Point(0, 4, 0), Point(1, 1, -1), Point(1, 1, 1),      Point(3, 3, 1),
        Point(0, 0, 1),    Point(4, 0, 1), Point(0, 4, 1), Point(1, 1, 2),  Point(1, 2, 0.01f), Point(1, 2, 1),
        Point(5, 0, 0),    Point(9, 0, 0), Point(5, 4, 0), Point(1, 1, 0),  Point(5, 1, 0),      Point(1, 5, 0)};
    std::vector<ClipVertex> vertices;
    for (const Point& p : points)
        vertices.emplace_back(p);
    std::vector<WorkFace> faces = {
        WorkFace(3, 4, 5, WorkFace::FrontSide),    // 0: pierced through the middle
        WorkFace(6, 7, 8, WorkFace::FrontSide),    // 1: apart above
        WorkFace(0, 1, 9, WorkFace::FrontSide),    // 2: sharing an edge, bent up
        WorkFace(0, 1, 10, WorkFace::FrontSide),   // 3: sharing an edge, folded onto it
        WorkFace(0, 3, 11, WorkFace::FrontSide),   // 4: sharing a corner, its far side through
        WorkFace(12, 13, 14, WorkFace::FrontSide), // 5: in the plane, beside
        WorkFace(3, 4, 5, WorkFace::FrontSide),    // 6: pierced, but removed
        WorkFace(15, 16, 17, WorkFace::FrontSide), // 7: in the plane, overlapping
    };
    faces[6].split = true;
    // Cells about the faces' size; cells so small that some faces cover too many of them to be
    // listed in each, or all faces do; cells so small that every index is the outermost one.
    for (float cellSize : {1.0f, 0.1f, 0.01f, 1e-30f}) {
        SCOPED_TRACE(cellSize);
        FaceCrossingGrid grid(vertices, faces, cellSize);
        for (int f = 0; f < static_cast<int>(faces.size()); ++f)
            grid.Add(f);
        const std::array<Point, 3> triangle = {points[0], points[1], points[2]};
        std::vector<int> crossed = grid.CrossedFaces({0, 1, 2}, triangle);
        std::sort(crossed.begin(), crossed.end());
        EXPECT_EQ(crossed, (std::vector<int>{0, 3, 4, 7}));
        EXPECT_TRUE(grid.Crosses({0, 1, 2}, triangle));
        EXPECT_TRUE(grid.CrossedFaces({-1, -1, -1}, {Point(20, 0, 0), Point(21, 0, 0), Point(20, 1, 0)}).empty());
        // A small triangle through the pierced face (in the plane x = y), away from every other.
        EXPECT_EQ(grid.CrossedFaces({-1, -1, -1}, {Point(2.45f, 2.55f, 0.8f), Point(2.55f, 2.45f, 0.8f),
                                                   Point(2.55f, 2.45f, 0.85f)}),
                  (std::vector<int>{0}));
    }
}

// Neighbours in one plane, as a cut face's triangulation makes them: long slivers round a corner
// and along a straight side, in a plane tilted against every axis and far from the origin (float
// coordinates). Faces beside each other never cross; a sliver folded back over its neighbour does.
TEST(FaceCrossingGrid, FlatNeighboursInATiltedPlaneDoNotCross)
{
    const VectorD origin(31.7, -12.3, 48.9);
    VectorD u(0.8, 0.3, -0.52);
    u.Normalize();
    VectorD v = u.Cross(VectorD(0.1, 0.9, 0.4));
    v.Normalize();
    const auto at = [&](double x, double y) { return ClipVertex(Point::FromVectorD(origin + u.Scale(x) + v.Scale(y))); };
    // A fan round vertex 0 over a straight side of many points, and slivers beside it.
    std::vector<ClipVertex> vertices = {at(0, 0)};
    for (int i = 0; i <= 12; ++i)
        vertices.push_back(at(-3.0 + 0.5 * i, 4.0));
    vertices.push_back(at(3.0, 3.98));
    vertices.push_back(at(-3.0, 3.97));
    std::vector<WorkFace> faces;
    for (int i = 1; i <= 12; ++i)
        faces.emplace_back(0, i + 1, i, WorkFace::FrontSide);
    faces.emplace_back(0, 14, 13, WorkFace::FrontSide);
    faces.emplace_back(0, 1, 15, WorkFace::FrontSide);
    for (double foldCosine : {0.996, 1.0}) {
        SCOPED_TRACE(foldCosine);
        FaceCrossingGrid grid(vertices, faces, 1.0f, foldCosine);
        for (size_t f = 0; f < faces.size(); ++f) {
            const int32_t* c = faces[f].corners;
            EXPECT_FALSE(grid.Crosses({c[0], c[1], c[2]}, {vertices[static_cast<size_t>(c[0])].vertex.position,
                                                          vertices[static_cast<size_t>(c[1])].vertex.position,
                                                          vertices[static_cast<size_t>(c[2])].vertex.position}))
                << "face " << f;
            grid.Add(static_cast<int>(f));
        }
        // A sliver on the fan's first side folded back over the first fan face.
        const ClipVertex folded = at(-2.0, 3.9);
        EXPECT_TRUE(grid.Crosses({0, 1, -1}, {vertices[0].vertex.position, vertices[1].vertex.position,
                                              folded.vertex.position}));
    }
}

// The crossing check of a mesh whose faces come in parts known to be free of crossings: pairs
// within one part are passed over, every other pair is looked at. Faces 0 and 1 cross each other,
// and so do faces 2 and 3 (apart from the first two).
TEST(FaceCrossingGrid, CrossingsAcrossPartsAndOfOtherFacesAreFound)
{
    GeometryObject mesh(nullptr, false);
    const std::vector<Point> points = {Point(0, 0, 0),   Point(4, 0, 0),   Point(0, 4, 0),  Point(1, 1, -1),
                                       Point(1, 1, 1),   Point(2, 1.5f, 1), Point(10, 0, 0), Point(14, 0, 0),
                                       Point(10, 4, 0),  Point(11, 1, -1), Point(11, 1, 1), Point(12, 1.5f, 1)};
    ASSERT_TRUE(mesh.CreateVertices(static_cast<unsigned>(points.size())));
    ASSERT_TRUE(mesh.CreateFaces(4));
    for (size_t v = 0; v < points.size(); ++v)
        mesh.GetVertices()[v].position = points[v];
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < 3; ++k)
            mesh.GetFaces()[f].corners[k] = 3 * f + k;
    }
    struct Case {
        const char* name;
        std::vector<int8_t> parts;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"no parts", {}, true},
        {"each crossing within one part", {0, 0, 1, 1}, false},
        {"each crossing within one part, parts swapped", {1, 1, 0, 0}, false},
        {"a crossing across the parts", {0, 1, 0, 0}, true},
        {"a face of no part crossing the first part", {0, 0, -1, 0}, true},
        {"a face of no part crossing the second part", {0, 0, 1, -1}, true},
        {"two faces of no part crossing", {-1, -1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FaceCrossingGrid::CrossesItself(mesh, c.parts), c.crosses);
    }
}

} // namespace

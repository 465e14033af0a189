// Selecting the faces around a tooth, separating a clipped tooth from a procedural jaw along its
// cut edges and closing the holes the teeth leave: the pieces found are the analytic cell squares, and the jaw closed afterwards is
// watertight, consistently wound as the scene's meshes and keeps the slab's analytic volume.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/CrownJawScene.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Contours::ToothContour;
using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::MeshEdge;

// A flat closed slab 20 x 10 x 3 of 0.5 cells (no crowns): its volume is known exactly.
ProceduralJawShape FlatSlab()
{
    ProceduralJawShape shape;
    shape.cellsX = 40;
    shape.cellsY = 20;
    shape.cell = 0.5f;
    shape.bottom = -3.0f;
    return shape;
}
constexpr double FlatSlabVolume = 20.0 * 10.0 * 3.0;

using CrownJaw::WorkMesh;

// The top grid edges around the cells [i0, i1) x [j0, j1), walked once around.
std::vector<MeshEdge> SquareLoop(const ProceduralJawShape& shape, int i0, int j0, int i1, int j1)
{
    std::vector<int> ring;
    for (int i = i0; i < i1; ++i)
        ring.push_back(shape.TopVertex(i, j0));
    for (int j = j0; j < j1; ++j)
        ring.push_back(shape.TopVertex(i1, j));
    for (int i = i1; i > i0; --i)
        ring.push_back(shape.TopVertex(i, j1));
    for (int j = j1; j > j0; --j)
        ring.push_back(shape.TopVertex(i0, j));
    std::vector<MeshEdge> loop;
    for (size_t k = 0; k < ring.size(); ++k)
        loop.emplace_back(ring[k], ring[(k + 1) % ring.size()]);
    return loop;
}

// A contour whose clip states hold the loop's edges, a quarter of the loop each.
void SetCutEdges(ToothContour& contour, const std::vector<MeshEdge>& loop)
{
    contour.GetClipStates().assign(4, Contours::ToothContourClipState());
    for (size_t e = 0; e < loop.size(); ++e)
        contour.GetClipStates()[e * 4 / loop.size()].GetCutEdges().push_back(loop[e]);
}

// The top faces of the cells [i0, i1) x [j0, j1).
std::set<int> SquareFaces(const ProceduralJawShape& shape, int i0, int j0, int i1, int j1)
{
    std::set<int> faces;
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            faces.insert(2 * (j * shape.cellsX + i));
            faces.insert(2 * (j * shape.cellsX + i) + 1);
        }
    }
    return faces;
}

// The faces of the jaw (label 0), removed or not.
bool IsJawFace(const WorkFace& face)
{
    return face.label == 0;
}

TEST(ToothContourSelect, FacesInsideTheSphereAroundTheToothAreSelected)
{
    // Measurement points 1.5 from (10, 5, 0): a sphere of radius 3. Vertex (13, 5, 0) lies on it
    // (outside); the slab's bottom lies 3 below (outside). Without measurement points the contour
    // (four points 1 from the same centre) gives the same sphere.
    const ProceduralJawShape shape = FlatSlab();
    Geometry::Geometry scene;
    Brackets::BracketTooth tooth(&scene, 4);
    const Math::Point offsets[] = {{-1.5f, 0, 0}, {1.5f, 0, 0}, {0, -1.5f, 0}, {0, 1.5f, 0}};
    ToothContour contour(&scene);
    for (int i = 0; i < 4; ++i) {
        tooth.SetMeasurementPoint(i, Math::GeometryObjectPoint(Math::Point(10, 5, 0) + Math::Vector(offsets[i]), 0), true);
        contour.GetPoints().emplace_back(Math::Point(10, 5, 0) + Math::Vector(offsets[i]) * (1.0f / 1.5f), 0, 0);
    }
    const Brackets::BracketTooth* sources[] = {&tooth, nullptr};
    for (const Brackets::BracketTooth* source : sources) {
        SCOPED_TRACE(source ? "measurement points" : "contour");
        WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
        // A removed face inside flags nothing; its corners are flagged by its neighbours.
        const int removed = 2 * (10 * shape.cellsX + 20);
        mesh.faces[static_cast<size_t>(removed)].split = true;
        std::vector<int> selected = {-5};
        contour.SelectFacesAroundTooth(mesh.faces, mesh.vertices, selected, source, false);
        std::set<int> expected;
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            bool inside = true;
            for (int corner : mesh.faces[f].corners) {
                const Math::VectorD& p = mesh.vertices[static_cast<size_t>(corner)].position;
                inside = inside && (p.x - 10) * (p.x - 10) + (p.y - 5) * (p.y - 5) + p.z * p.z < 9.0;
            }
            if (inside)
                expected.insert(static_cast<int>(f));
        }
        EXPECT_EQ(std::set<int>(selected.begin(), selected.end()), expected);
        EXPECT_TRUE(std::is_sorted(selected.begin(), selected.end()));
        EXPECT_EQ(expected.count(removed), 1u);
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(shape.TopVertex(26, 10))].flag, 0);
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(shape.TopVertex(25, 10))].flag, 1);
        // Cells fully inside radius 3 around the centre: more than the inner square of side 4.
        EXPECT_GT(selected.size(), 2u * 8u * 8u);
    }
}

TEST(ToothContourSeparate, SlabIsClosedInTheScenesWinding)
{
    const WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(FlatSlab());
    EXPECT_TRUE(CrownJaw::IsClosedAndConsistent(mesh, IsJawFace));
    EXPECT_NEAR(CrownJaw::SignedVolume(mesh, IsJawFace), -FlatSlabVolume, 1e-9);
}

TEST(ToothContourSeparate, CutSquareBecomesTheToothAndTheRestStaysJaw)
{
    ProceduralJawShape shape = FlatSlab();
    shape.crowns.push_back({10.0f, 5.0f, 2.5f, 3.0f});
    WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
    ToothContour contour(nullptr);
    SetCutEdges(contour, SquareLoop(shape, 14, 4, 26, 16));
    constexpr int ToothCode = 4 + 11;
    ASSERT_TRUE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, ToothCode));
    const std::set<int> square = SquareFaces(shape, 14, 4, 26, 16);
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const bool inside = square.count(static_cast<int>(f)) == 1;
        EXPECT_EQ(static_cast<int>(mesh.faces[f].label), inside ? ToothCode : 0) << f;
        EXPECT_EQ(mesh.faces[f].sideCode, inside ? ToothCode : 0) << f;
        EXPECT_FALSE(mesh.faces[f].split);
    }

    // A second tooth beside it: the first keeps its faces, a smaller third piece of more than
    // 100 faces is cut off, neither tooth nor jaw.
    ToothContour second(nullptr);
    std::vector<MeshEdge> cuts = SquareLoop(shape, 2, 4, 12, 16);
    const std::vector<MeshEdge> small = SquareLoop(shape, 28, 4, 37, 12);
    cuts.insert(cuts.end(), small.begin(), small.end());
    SetCutEdges(second, cuts);
    ASSERT_TRUE(second.FindClipedTeeth(mesh.faces, mesh.vertices, 5 + 11));
    const std::set<int> secondSquare = SquareFaces(shape, 2, 4, 12, 16);
    const std::set<int> cutOff = SquareFaces(shape, 28, 4, 37, 12);
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const int face = static_cast<int>(f);
        const int expected = square.count(face)         ? ToothCode
                             : secondSquare.count(face) ? 5 + 11
                             : cutOff.count(face)       ? ToothContour::CutOffLabel
                                                        : 0;
        EXPECT_EQ(static_cast<int>(mesh.faces[f].label), expected) << f;
    }
}

TEST(ToothContourSeparate, OfTwoEqualPiecesTheOneWithTheFirstFaceStaysJaw)
{
    // An open sheet of 20 x 10 cells cut along the grid line i = 10: two pieces of 200 faces.
    ProceduralJawShape shape;
    shape.cellsX = 20;
    shape.cellsY = 10;
    shape.closed = false;
    WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
    ToothContour contour(nullptr);
    std::vector<MeshEdge> cut;
    for (int j = 0; j < shape.cellsY; ++j)
        cut.emplace_back(shape.TopVertex(10, j), shape.TopVertex(10, j + 1));
    SetCutEdges(contour, cut);
    ASSERT_TRUE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, 30));
    for (int j = 0; j < shape.cellsY; ++j) {
        for (int i = 0; i < shape.cellsX; ++i) {
            for (int half = 0; half < 2; ++half)
                EXPECT_EQ(static_cast<int>(mesh.faces[static_cast<size_t>(2 * (j * shape.cellsX + i) + half)].label),
                          i < 10 ? 0 : 30)
                    << i << ", " << j;
        }
    }
}

TEST(ToothContourSeparate, CutThatLeavesNoSecondBigPieceFailsAndChangesNothing)
{
    const ProceduralJawShape shape = FlatSlab();
    struct Case {
        const char* what;
        std::vector<MeshEdge> cuts;
    };
    std::vector<MeshEdge> open = SquareLoop(shape, 14, 4, 26, 16);
    open.pop_back();
    const Case cases[] = {{"a loop with a gap", open},
                          {"a piece of 100 faces or fewer", SquareLoop(shape, 10, 5, 17, 12)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
        ToothContour contour(nullptr);
        SetCutEdges(contour, c.cuts);
        LogCapture log;
        EXPECT_FALSE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, 20));
        EXPECT_TRUE(log.Lines().contains(QStringLiteral("ToothContour::FindClipedTeeth Failed 2")));
        for (const WorkFace& face : mesh.faces) {
            EXPECT_EQ(static_cast<int>(face.label), 0);
            EXPECT_EQ(face.sideCode, 0);
            EXPECT_FALSE(face.split);
        }
    }
    WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
    ToothContour none(nullptr);
    LogCapture log;
    EXPECT_FALSE(none.FindClipedTeeth(mesh.faces, mesh.vertices, 20));
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("FaileedContoursClipPlane")));
}

TEST(ToothContourHoles, HolesLeftByTeethCloseIntoAWatertightJawOfTheSameVolume)
{
    // Square holes whose border loops have an even count at every ring, and odd counts after
    // one or two rings; the flat fill keeps the slab's volume exactly.
    struct Case {
        int i0, j0, i1, j1;
    };
    for (const Case& c : {Case{14, 4, 26, 16}, Case{14, 4, 25, 16}, Case{14, 4, 27, 16}, Case{3, 3, 9, 20}}) {
        SCOPED_TRACE(testing::Message() << c.i1 - c.i0 << " x " << c.j1 - c.j0);
        const ProceduralJawShape shape = FlatSlab();
        WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
        ToothContour contour(nullptr);
        SetCutEdges(contour, SquareLoop(shape, c.i0, c.j0, c.i1, c.j1));
        ASSERT_TRUE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, 11));
        ASSERT_FALSE(CrownJaw::IsClosedAndConsistent(mesh, IsJawFace));
        const size_t faceCount = mesh.faces.size();
        ASSERT_TRUE(contour.CloseAllHoles(mesh.faces, mesh.vertices));
        EXPECT_GT(mesh.faces.size(), faceCount);
        EXPECT_TRUE(CrownJaw::IsClosedAndConsistent(mesh, IsJawFace));
        EXPECT_NEAR(CrownJaw::SignedVolume(mesh, IsJawFace), -FlatSlabVolume, 1e-9);
        for (size_t f = faceCount; f < mesh.faces.size(); ++f) {
            EXPECT_EQ(mesh.faces[f].flags, Geometry::Face::SmoothFlag);
            // The fill lies in the gum's plane and faces into the slab, as the gum does.
            EXPECT_NEAR(mesh.faces[f].normal.z, -1.0f, 1e-5f);
        }
    }
}

// A square loop of n edges in the plane z = 0, side 8, wound counter-clockwise from (0, 0).
std::vector<MeshEdge> SquareWorkLoop(std::vector<WorkVertex>& vertices, int n)
{
    std::vector<MeshEdge> loop;
    for (int k = 0; k < n; ++k) {
        const double s = 4.0 * k / n;
        const int side = static_cast<int>(s);
        const double t = s - side;
        const double x = side == 0 ? t : side == 1 ? 1.0 : side == 2 ? 1.0 - t : 0.0;
        const double y = side == 0 ? 0.0 : side == 1 ? t : side == 2 ? 1.0 : 1.0 - t;
        vertices.emplace_back(Math::VectorD(8.0 * x, 8.0 * y, 0.0), Math::VectorD());
        loop.emplace_back(k, (k + 1) % n);
    }
    return loop;
}

TEST(ToothContourHoles, FillRingsMoveTowardTheCentreByTheirShares)
{
    // 48 edges and a centre raised by 10: rings of 24, 12, 6 and 3 inner vertices, then a fan over
    // the last three edges; the ring vertices of corner (0, 0) move 0.1, 0.4, 0.7, 0.9 of the way
    // across and 0, 0.6, 0.85, 0.95 of the way up.
    std::vector<WorkFace> faces;
    std::vector<WorkVertex> vertices;
    const std::vector<MeshEdge> loop = SquareWorkLoop(vertices, 48);
    const Math::VectorD centre(4.0, 4.0, 10.0);
    ASSERT_TRUE(ToothContour::FillLoopByRings(faces, vertices, loop, centre));
    EXPECT_EQ(vertices.size(), 48u + 1u + 24u + 12u + 6u + 3u);
    EXPECT_EQ(faces.size(), 3u * (24u + 12u + 6u + 3u) + 3u);
    const double across[] = {0.1, 0.4, 0.7, 0.9};
    const double up[] = {0.0, 0.6, 0.85, 0.95};
    const size_t firsts[] = {49, 73, 85, 91};
    for (int r = 0; r < 4; ++r) {
        const Math::VectorD& p = vertices[firsts[r]].position;
        EXPECT_NEAR(p.x, 4.0 * across[r], 1e-6) << r;
        EXPECT_NEAR(p.y, 4.0 * across[r], 1e-6) << r;
        EXPECT_NEAR(p.z, 10.0 * up[r], 1e-6) << r;
    }
    EXPECT_EQ(vertices[48].position.z, 10.0);
}

TEST(ToothContourHoles, FillOfAnyLoopSizeMeetsTheLoopEdgeForEdge)
{
    // Whatever the loop's length (odd counts, powers of two that halve down to two edges), the
    // fill's edges pair up with each other and with the loop, each once, in opposite directions.
    for (int n : {3, 4, 5, 7, 8, 16, 17, 24, 31, 32, 48, 100}) {
        SCOPED_TRACE(n);
        std::vector<WorkFace> faces;
        std::vector<WorkVertex> vertices;
        const std::vector<MeshEdge> loop = SquareWorkLoop(vertices, n);
        ASSERT_TRUE(ToothContour::FillLoopByRings(faces, vertices, loop, Math::VectorD(4.0, 4.0, 1.0)));
        std::map<std::pair<int, int>, int> directed;
        for (const MeshEdge& edge : loop)
            ++directed[{edge.secondVertex, edge.firstVertex}];
        double area = 0.0;
        for (const WorkFace& face : faces) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_NE(face.corners[k], face.corners[(k + 1) % 3]);
                ++directed[{face.corners[k], face.corners[(k + 1) % 3]}];
            }
            const Math::VectorD& p0 = vertices[static_cast<size_t>(face.corners[0])].position;
            const Math::VectorD& p1 = vertices[static_cast<size_t>(face.corners[1])].position;
            const Math::VectorD& p2 = vertices[static_cast<size_t>(face.corners[2])].position;
            // Counter-clockwise loop seen from above: the fill faces upward.
            area += (p1 - p0).Cross(p2 - p0).z * 0.5;
        }
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
            EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
        }
        // Projected on the plane the fill covers the loop once: the polygon's area.
        double polygon = 0.0;
        for (const MeshEdge& edge : loop) {
            const Math::VectorD& a = vertices[static_cast<size_t>(edge.firstVertex)].position;
            const Math::VectorD& b = vertices[static_cast<size_t>(edge.secondVertex)].position;
            polygon += (a.x * b.y - b.x * a.y) * 0.5;
        }
        EXPECT_NEAR(area, polygon, 1e-9);
    }
}

// Loops that narrow or have notches, counter-clockwise seen from above: their corners, each side
// cut into edges of about 0.25 as a jaw's border has.
struct NotchedLoop
{
    const char* name;
    std::vector<std::pair<double, double>> corners;
};

void PrintTo(const NotchedLoop& loop, std::ostream* out)
{
    *out << loop.name;
}

class FillOfNotchedLoop : public ::testing::TestWithParam<NotchedLoop> {};

TEST_P(FillOfNotchedLoop, CoversTheLoopOnceWithoutFolding)
{
    std::vector<WorkVertex> vertices;
    std::vector<MeshEdge> loop;
    const auto& corners = GetParam().corners;
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto& [x0, y0] = corners[k];
        const auto& [x1, y1] = corners[(k + 1) % corners.size()];
        const int pieces = std::max(1, static_cast<int>(std::lround(std::hypot(x1 - x0, y1 - y0) / 0.25)));
        for (int i = 0; i < pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            vertices.emplace_back(Math::VectorD(x0 + t * (x1 - x0), y0 + t * (y1 - y0), 0.0), Math::VectorD());
        }
    }
    const int n = static_cast<int>(vertices.size());
    Math::VectorD centre;
    for (int k = 0; k < n; ++k) {
        loop.emplace_back(k, (k + 1) % n);
        centre += vertices[static_cast<size_t>(k)].position;
    }
    centre = centre.Scale(1.0 / n);
    centre.z = 1.0;
    std::vector<WorkFace> faces;
    ASSERT_TRUE(ToothContour::FillLoopByRings(faces, vertices, loop, centre));

    // Closed against the loop: every directed edge once and its reverse once.
    std::map<std::pair<int, int>, int> directed;
    for (const MeshEdge& edge : loop)
        ++directed[{edge.secondVertex, edge.firstVertex}];
    double covered = 0.0;
    for (const WorkFace& face : faces) {
        for (int k = 0; k < 3; ++k)
            ++directed[{face.corners[k], face.corners[(k + 1) % 3]}];
        const Math::VectorD& p0 = vertices[static_cast<size_t>(face.corners[0])].position;
        const Math::VectorD& p1 = vertices[static_cast<size_t>(face.corners[1])].position;
        const Math::VectorD& p2 = vertices[static_cast<size_t>(face.corners[2])].position;
        const double area = (p1 - p0).Cross(p2 - p0).z * 0.5;
        // A face turned the other way seen from above lies folded over its neighbours.
        EXPECT_GT(area, 0.0) << face.corners[0] << " " << face.corners[1] << " " << face.corners[2];
        covered += std::fabs(area);
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
    // Seen from above the fill covers the polygon once: the shoelace area of its corners.
    double polygon = 0.0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const auto& [x0, y0] = corners[k];
        const auto& [x1, y1] = corners[(k + 1) % corners.size()];
        polygon += (x0 * y1 - x1 * y0) * 0.5;
    }
    EXPECT_NEAR(covered, polygon, 1e-9 * polygon);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FillOfNotchedLoop,
    ::testing::Values(
        // Two holes joined by a neck 0.5 wide, as the holes of teeth in contact meet.
        NotchedLoop{"Dumbbell",
                    {{0, 0}, {4, 0}, {4, 1.75}, {6, 1.75}, {6, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 2.25}, {4, 2.25},
                     {4, 4}, {0, 4}}},
        // A strip of gum 0.5 wide reaching into the hole from its side.
        NotchedLoop{"Peninsula", {{0, 0}, {3.75, 0}, {3.75, 5}, {4.25, 5}, {4.25, 0}, {8, 0}, {8, 8}, {0, 8}}},
        NotchedLoop{"LShape", {{0, 0}, {8, 0}, {8, 2}, {2, 2}, {2, 8}, {0, 8}}}),
    [](const ::testing::TestParamInfo<NotchedLoop>& info) { return std::string(info.param.name); });

TEST(ToothContourHoles, ContactHoleClosesTheShorterArcAndTheRestClosesAfter)
{
    const ProceduralJawShape shape = FlatSlab();
    WorkMesh mesh = CrownJaw::MakeSmoothWorkMesh(shape);
    ToothContour contour(nullptr);
    SetCutEdges(contour, SquareLoop(shape, 14, 4, 26, 16));
    ASSERT_TRUE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, 11));

    // No contact edge, or a key on no border: nothing changes.
    const size_t faceCount = mesh.faces.size();
    contour.CloseContactHole(mesh.faces, mesh.vertices);
    std::vector<MeshEdge> loop;
    EXPECT_FALSE(contour.FindBorderLoopThrough(mesh.faces, mesh.vertices, loop, shape.TopVertex(1, 1), false));
    contour.SetContactEdge(MeshEdge(shape.TopVertex(1, 1), shape.TopVertex(2, 2)));
    contour.CloseContactHole(mesh.faces, mesh.vertices);
    EXPECT_EQ(mesh.faces.size(), faceCount);

    // The loop through a border vertex: the 48 edges of the square, chained.
    ASSERT_TRUE(contour.FindBorderLoopThrough(mesh.faces, mesh.vertices, loop, shape.TopVertex(20, 4), true));
    ASSERT_EQ(loop.size(), 48u);
    for (size_t e = 0; e < loop.size(); ++e)
        EXPECT_EQ(loop[e].secondVertex, loop[(e + 1) % loop.size()].firstVertex);
    EXPECT_EQ(contour.GetPlanePoints().size(), 96u);

    // Contact across a corner: (14, 7) and (17, 4) bound a 6-edge arc; it is closed by a bridge
    // of five edges, the rest of the hole stays open until everything is closed.
    contour.SetContactEdge(MeshEdge(shape.TopVertex(14, 7), shape.TopVertex(17, 4)));
    contour.CloseContactHole(mesh.faces, mesh.vertices);
    EXPECT_GT(mesh.faces.size(), faceCount);
    EXPECT_FALSE(CrownJaw::IsClosedAndConsistent(mesh, IsJawFace));
    std::vector<MeshEdge> rest;
    ASSERT_TRUE(contour.FindBorderLoopThrough(mesh.faces, mesh.vertices, rest, shape.TopVertex(20, 4), false));
    EXPECT_EQ(rest.size(), 48u - 6u + 5u);
    ASSERT_TRUE(contour.CloseAllHoles(mesh.faces, mesh.vertices));
    EXPECT_TRUE(CrownJaw::IsClosedAndConsistent(mesh, IsJawFace));
    EXPECT_NEAR(CrownJaw::SignedVolume(mesh, IsJawFace), -FlatSlabVolume, 1e-9);
}

} // namespace
} // namespace Tovo::Test

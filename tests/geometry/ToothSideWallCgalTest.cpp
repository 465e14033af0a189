// The wall that closes a clipped crown's side toward its neighbour, grown row by row from the
// stretch of the crown's border that faces the neighbour toward the plane halfway between the
// two crowns: checked against that plane (measured here from the crowns' centres) and by CGAL's
// Polygon Mesh Processing on the crown with its wall; and the steps and wall tests its rows use,
// against values worked out by hand.

#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/CrownJawScene.h"

#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace Tovo::Test::CrownJaw {
namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;

// Two clipped crowns whose ring contours come within GetParam() of each other.
class SideWall : public JawClipping, public ::testing::WithParamInterface<float> {
protected:
    // Half the angle of the crown's border stretch that faces the neighbour.
    static constexpr double FacingHalfAngle = 70.0 * M_PI / 180.0;

    void SetUp() override
    {
        centres = {{7.0f, 7.0f + 2.0f * Ring + GetParam()}};
        BuildScene();
        ASSERT_TRUE(Clip());
        const Geometry::GeometryObject* crown = scene.GetGeometryObject(11 << 8);
        ASSERT_NE(crown, nullptr);
        mesh = MakeWorkMesh(*crown);
        originalFaces = mesh.faces.size();
        originalVertices = mesh.vertices.size();
        between = 0.5 * (centres[0] + centres[1]);
    }

    // The stretch of the crown's border within FacingHalfAngle of the direction to the neighbour,
    // in the border's order.
    std::vector<MeshEdge> FacingStretch()
    {
        std::vector<MeshEdge> loop;
        ToothContour contour(nullptr);
        EXPECT_TRUE(contour.FindLongestBorderLoop(mesh.faces, mesh.vertices, loop, false));
        auto facing = [&](int v) {
            const VectorD& p = mesh.vertices[static_cast<size_t>(v)].position;
            return std::fabs(std::atan2(p.y - 5.0, p.x - centres[0])) < FacingHalfAngle;
        };
        // Start at the edge that enters the stretch.
        size_t start = 0;
        for (size_t e = 0; e < loop.size(); ++e) {
            if (facing(loop[e].secondVertex) && !facing(loop[e].firstVertex))
                start = (e + 1) % loop.size();
        }
        std::vector<MeshEdge> stretch;
        for (size_t k = 0; k < loop.size(); ++k) {
            const MeshEdge& edge = loop[(start + k) % loop.size()];
            if (!facing(edge.secondVertex))
                break;
            stretch.push_back(edge);
        }
        return stretch;
    }

    // The crown's faces with its wall as a triangle soup.
    std::vector<std::array<size_t, 3>> Triangles() const
    {
        std::vector<std::array<size_t, 3>> triangles;
        for (const WorkFace& face : mesh.faces)
            triangles.push_back({static_cast<size_t>(face.corners[0]), static_cast<size_t>(face.corners[1]),
                                 static_cast<size_t>(face.corners[2])});
        return triangles;
    }

    // The crown with its wall for CGAL (isolated vertices left out).
    CgalMesh WalledCrown() const
    {
        const std::vector<std::array<size_t, 3>> triangles = Triangles();
        std::vector<CgalKernel::Point_3> points;
        for (const WorkVertex& v : mesh.vertices)
            points.emplace_back(v.position.x, v.position.y, v.position.z);
        CgalMesh out;
        PMP::polygon_soup_to_polygon_mesh(points, triangles, out);
        return out;
    }

    WorkMesh mesh;
    size_t originalFaces = 0;
    size_t originalVertices = 0;
    double between = 0.0;
};

TEST_P(SideWall, GrowsFromTheFacingStretchUpToThePlaneBetweenTheCrowns)
{
    std::vector<MeshEdge> front = FacingStretch();
    ASSERT_GE(front.size(), 10u);
    const VectorD first = mesh.vertices[static_cast<size_t>(front.front().firstVertex)].position;
    const VectorD last = mesh.vertices[static_cast<size_t>(front.back().secondVertex)].position;
    // The plane between the crowns, and the two planes that bound the wall's room: through the
    // stretch's ends and the foot of their midpoint on the plane between; through that midpoint,
    // the stretch's mean and that foot.
    PlaneD q;
    q.SetFromPointAndNormal(VectorD(between, 5.0, 0.0), VectorD(1.0, 0.0, 0.0));
    const VectorD middle = (first + last).Scale(0.5);
    const VectorD foot(between, middle.y, middle.z);
    VectorD mean = last;
    for (const MeshEdge& edge : front)
        mean += mesh.vertices[static_cast<size_t>(edge.firstVertex)].position;
    mean = mean.Scale(1.0 / static_cast<double>(front.size() + 1));
    PlaneD r;
    r.SetFromPoints(first, last, foot);
    PlaneD s;
    s.SetFromPoints(middle, mean, foot);
    const VectorD centre(centres[0], 5.0, 1.9);

    ToothContour contour(nullptr);
    const std::array<double, 13> factors{0.2, 0.2, 0.2, 0.2, 0.3, 0.3, 0.3, 0.3, 0.3, 0.4, 0.4, 0.4, 0.5};
    std::vector<int> faceList;
    bool complete = false;
    for (double f : factors) {
        std::vector<VectorD> directions;
        std::vector<PlaneD> planes;
        ASSERT_TRUE(contour.BuildEdgePlanes(mesh.faces, mesh.vertices, front, directions, planes, false));
        ToothContour::CloseFrontCorners(mesh.faces, mesh.vertices, faceList, front, directions, planes, q, r, s,
                                        std::cos(130.0 * M_PI / 180.0), f);
        complete = ToothContour::AdvanceFrontRow(mesh.faces, mesh.vertices, faceList, front, directions, planes, q,
                                                 r, s, centre, f);
        if (complete)
            break;
    }
    EXPECT_TRUE(complete);
    ASSERT_GT(mesh.faces.size(), originalFaces);
    EXPECT_EQ(faceList.size(), mesh.faces.size() - originalFaces);

    // Every wall vertex lies between the crown and the plane between the crowns; the wall
    // reaches that plane.
    double nearest = 1e9;
    for (size_t v = originalVertices; v < mesh.vertices.size(); ++v) {
        const VectorD& p = mesh.vertices[v].position;
        EXPECT_LE(p.x, between + 1e-6) << v;
        EXPECT_GE(p.x, centres[0] + Ring * std::cos(FacingHalfAngle) - 0.2) << v;
        nearest = std::min(nearest, between - p.x);
    }
    EXPECT_LT(nearest, 0.1);

    // The crown with its wall stays one manifold, consistently oriented surface with a single
    // border and no self-intersections.
    EXPECT_TRUE(PMP::is_polygon_soup_a_polygon_mesh(Triangles()));
    const CgalMesh walled = WalledCrown();
    ASSERT_TRUE(walled.is_valid());
    EXPECT_FALSE(HasNonManifoldVertex(walled));
    EXPECT_EQ(SelfIntersections(walled), 0u);
    std::vector<CgalMesh::Halfedge_index> borders;
    PMP::extract_boundary_cycles(walled, std::back_inserter(borders));
    EXPECT_EQ(borders.size(), 1u);
}

// From crowns whose rings touch (the stretch's middle already on the plane between them) to a
// wide gap.
INSTANTIATE_TEST_SUITE_P(RingGaps, SideWall, ::testing::Values(0.0f, 0.1f, 0.3f, 0.6f));

TEST(SideWallSteps, AStepAlongASideEndsOnThePlaneItsShareNearerTheTarget)
{
    // Target x = 1; the limit planes are far from the point or behind the way, so they turn
    // nothing; with a share of 0.5 the step ends on x = 0.5, 0.15 along the way before it is put
    // on that plane.
    PlaneD target;
    target.SetFromPointAndNormal(VectorD(1, 0, 0), VectorD(1, 0, 0));
    PlaneD l1;
    l1.SetFromPointAndNormal(VectorD(0, 0, 0), VectorD(0, 1, 0));
    PlaneD l2;
    l2.SetFromPointAndNormal(VectorD(0, 0, 0), VectorD(0, 0, 1));
    struct Case {
        const char* name;
        VectorD p;
        VectorD direction;
        VectorD expected;
    };
    const double h = 0.15 / std::sqrt(2.0);
    const Case cases[] = {
        {"straight at the target", VectorD(0, 0, 0), VectorD(-1, 0, 0), VectorD(0.5, 0, 0)},
        {"slanting", VectorD(0, 0, 0), VectorD(-1, -1, 0), VectorD(0.5, h, 0)},
        {"on the target it stays", VectorD(1, 0, 0), VectorD(-1, 0, 0), VectorD(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorD direction = c.direction;
        const VectorD result = ToothContour::StepAlongSide(target, l2, l1, 0.0, c.p, direction, 0.5);
        EXPECT_NEAR((result - c.expected).Length(), 0.0, 1e-12);
    }
}

TEST(SideWallSteps, APointCloseAboveAPlaneIsKeptItsMinimumFromIt)
{
    // Plane z = 0; p one above it.
    PlaneD plane;
    plane.SetFromPointAndNormal(VectorD(0, 0, 0), VectorD(0, 0, 1));
    struct Case {
        const char* name;
        VectorD p;
        VectorD candidate;
        VectorD expected;
    };
    const Case cases[] = {
        {"feet closer than the minimum", VectorD(0, 0, 1), VectorD(0.01, 0, 0.5), VectorD(0, 0, 0.92)},
        {"feet far enough apart", VectorD(0, 0, 1), VectorD(0.5, 0, 0.5), VectorD(0.5, 0, 0.5)},
        {"p too near the plane", VectorD(0, 0, 0.4), VectorD(0.01, 0, 0.2), VectorD(0.01, 0, 0.2)},
        {"candidate across the plane", VectorD(0, 0, 1), VectorD(0.01, 0, -0.5), VectorD(0.01, 0, -0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR((ToothContour::KeepDistanceFromPlane(plane, c.p, c.candidate, 0.08) - c.expected).Length(), 0.0,
                    1e-12);
    }
}

TEST(SideWallSteps, WallTestsAgainstAnEdgeAlongXWithItsNormalUp)
{
    // Edge (0,0,0)-(1,0,0) with edge-plane normal +z: its wall is the plane y = 0; the
    // point wall through the edge's first vertex and q = (0,-1,0) is the plane x = 0.
    const std::vector<WorkVertex> vertices = {WorkVertex(VectorD(0, 0, 0), VectorD()),
                                              WorkVertex(VectorD(1, 0, 0), VectorD())};
    const MeshEdge edge(0, 1);
    PlaneD up;
    up.SetFromPointAndNormal(VectorD(0, 0, 0), VectorD(0, 0, 1));
    const bool sideA = ToothContour::IsInFrontOfEdgeWall(vertices, edge, up, VectorD(0.5, 0.3, 0));
    EXPECT_NE(ToothContour::IsInFrontOfEdgeWall(vertices, edge, up, VectorD(0.5, -0.3, 0)), sideA);
    EXPECT_EQ(ToothContour::IsInFrontOfEdgeWall(vertices, edge, up, VectorD(7, 0.3, -4)), sideA);
    const bool behind = ToothContour::IsBehindPointWall(vertices, VectorD(0, -1, 0), VectorD(0.5, -1, 0), edge, up);
    EXPECT_NE(ToothContour::IsBehindPointWall(vertices, VectorD(0, -1, 0), VectorD(-0.5, -1, 0), edge, up), behind);

    // Shifted plane: z = 0 moved one down through the foot of the reference; below means more
    // than 0.05 under z = -1.
    struct Case {
        double z;
        bool below;
    };
    for (const Case& c : {Case{0.0, false}, Case{-1.0, false}, Case{-1.04, false}, Case{-1.06, true}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(ToothContour::IsBelowShiftedPlane(VectorD(3, 2, c.z), up, VectorD(-5, 4, 9)), c.below);
    }
}

TEST(SideWallSteps, ASegmentCrossesTheWallOfAnotherEdgeOnlyWithinThatEdgesStrip)
{
    // A chain along x of three unit edges with normals up: the walls are the plane y = 0 between
    // the edges' ends.
    std::vector<WorkVertex> vertices;
    for (int v = 0; v < 4; ++v)
        vertices.emplace_back(VectorD(v, 0, 0), VectorD());
    const std::vector<MeshEdge> chain = {MeshEdge(0, 1), MeshEdge(1, 2), MeshEdge(2, 3)};
    PlaneD up;
    up.SetFromPointAndNormal(VectorD(0, 0, 0), VectorD(0, 0, 1));
    const std::vector<PlaneD> planes(3, up);
    const std::vector<VectorD> directions(3, VectorD(0, 1, 0));
    struct Case {
        const char* name;
        VectorD q;
        VectorD r;
        size_t n;
        bool crosses;
    };
    const Case cases[] = {
        {"through edge 2", VectorD(2.5, 1, 0), VectorD(2.5, -1, 0), 0, true},
        {"through edge 0, seen from edge 2", VectorD(0.5, 1, 3), VectorD(0.5, -1, -3), 2, true},
        {"through its own edge", VectorD(1.5, 1, 0), VectorD(1.5, -1, 0), 1, false},
        {"past the chain's end", VectorD(3.5, 1, 0), VectorD(3.5, -1, 0), 0, false},
        {"on one side", VectorD(2.5, 1, 0), VectorD(0.5, 2, 0), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToothContour::SegmentCrossesEdgeWalls(vertices, chain, planes, directions, c.q, c.r, c.n), c.crosses);
    }
}

} // namespace
} // namespace Tovo::Test::CrownJaw

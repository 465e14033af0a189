/*
 * Drives ClippingPlane through the steps that turn the section edges of a cut mesh into a cap.
 * Edges, and corner records where a section ends on a neighbouring plane, go in first; BuildShapes
 * links them into outer, inner and open shapes, MergeShapes joins the open ones and bridges holes
 * into their outer shape, and FillShapes writes triangles for both sides. The steps share the
 * section's own lists and refer to vertices by index, so each must get the same vertex list. The
 * last test cuts whole meshes and checks that the caps close both halves.
 */
#include "tests/support/TestSupport.h"
#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/EdgeVertexMap.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/ClipTriangleByPlane.h"
#include "tovo/math/ClippingPlane.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>

namespace ClippingPlaneTestCases {

using namespace Tovo;

using Geometry::ClipVertex;
using Geometry::WorkFace;
using Math::ClippingPlane;
using Math::MeshEdge;
using Math::Point;


using Triangles = std::vector<std::array<int, 3>>;

// Section plane z = height facing +z.
ClippingPlane HorizontalSection(float height)
{
    // The points run clockwise seen from +z, and this order gives the normal +z. Swapping the last
    // two would turn the plane over, and with it the meaning of outer and inner outlines in the
    // tests below.
    ClippingPlane section;
    section.SetPlane(Point(0, 0, height), Point(0, 1, height), Point(1, 0, height));
    return section;
}

std::vector<ClipVertex> WorkVertices(const std::vector<Point>& points)
{
    // Positions in this list are the vertex numbers that the edges, corner records and faces refer
    // to.
    std::vector<ClipVertex> vertices;
    for (const Point& p : points)
        vertices.emplace_back(p);
    return vertices;
}

// Adds the closed outline through the vertices in the given order.
void AddLoop(ClippingPlane& section, const std::vector<int>& loop)
{
    // The modulo closes the outline: {4, 5, 6, 7} gives the edges 4-5, 5-6, 6-7 and 7-4.
    for (size_t i = 0; i < loop.size(); ++i)
        section.AddEdge(MeshEdge(loop[i], loop[(i + 1) % loop.size()]));
}

// Area of the faces with the side code, and whether each faces along (side 10) or against
// (side 11) +z.
double CapArea(const std::vector<ClipVertex>& vertices, const std::vector<WorkFace>& faces, int side)
{
    // The area is signed, so a triangle turned the wrong way subtracts and shows up as missing
    // area. For (0, 0), (1, 0), (0, 1) the cross product has z = 1 and adds 0.5. Faces on the
    // front side therefore sum to a positive value, and those on the back side to a negative one.
    double area = 0.0;
    for (const WorkFace& face : faces) {
        if (face.sideCode != side)
            continue;
        const Point& p0 = vertices[face.corners[0]].vertex.position;
        const Point& p1 = vertices[face.corners[1]].vertex.position;
        const Point& p2 = vertices[face.corners[2]].vertex.position;
        const Math::Vector normal = Math::Vector(p2, p1).Cross(Math::Vector(p0, p1));
        area += 0.5 * normal.z;
    }
    return area;
}

std::vector<int> Vertices(const ClippingPlane::Shape& shape)
{
    // Drops the rest of each record so that a shape can be compared with a plain list of vertex
    // numbers.
    std::vector<int> result;
    for (const auto& corner : shape)
        result.push_back(corner.vertex);
    return result;
}


TEST(ClippingPlaneSquare, AnyEdgeOrderGivesOneOuterShapeAndTwoEarsInBothWindings)
{
    // Square running clockwise seen from +z: an outer shape for the normal +z.
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(0, 1, 0), Point(1, 1, 0), Point(1, 0, 0)});
    // The last two orders add opposite edges first, so two separate pieces exist for a while and a
    // later edge has to join them.
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
    const MeshEdge edges[4] = {MeshEdge(0, 1), MeshEdge(1, 2), MeshEdge(2, 3), MeshEdge(3, 0)};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << "edge order " << order[0] << order[1] << order[2] << order[3]);
        ClippingPlane section = HorizontalSection(0);
        for (int i : order)
            section.AddEdge(edges[i]);
        EXPECT_TRUE(section.BuildShapes(vertices));
        ASSERT_EQ(section.GetOuterShapes().size(), 1u);
        EXPECT_EQ(section.GetOuterShapes().front().size(), 4u);
        EXPECT_TRUE(section.GetInnerShapes().empty());
        // BuildShapes uses up the section edges as it links them into shapes. Later tests rely on
        // this when they read the list again after MergeShapes.
        EXPECT_TRUE(section.GetSectionEdges().empty());
        EXPECT_TRUE(section.MergeShapes(vertices));
        std::vector<WorkFace> faces;
        EXPECT_TRUE(section.FillShapes(vertices, faces));
        // Four corners need two triangles, and each is written once per side, with the front and
        // the back one next to each other.
        ASSERT_EQ(faces.size(), 4u);
        EXPECT_EQ(faces[0].sideCode, WorkFace::FrontSide);
        EXPECT_EQ(faces[1].sideCode, WorkFace::BackSide);
        EXPECT_NEAR(CapArea(vertices, faces, WorkFace::FrontSide), 1.0, 1e-6);
        EXPECT_NEAR(CapArea(vertices, faces, WorkFace::BackSide), -1.0, 1e-6);
    }
}

TEST(ClippingPlaneRing, HoleIsBridgedAndTheAnnulusFilledWithoutCoveringIt)
{
    // Outer 4 x 4 square clockwise, inner 1 x 1 square counter-clockwise (seen from +z).
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(0, 4, 0), Point(4, 4, 0), Point(4, 0, 0),
                                        Point(1.5f, 1.5f, 0), Point(2.5f, 1.5f, 0), Point(2.5f, 2.5f, 0),
                                        Point(1.5f, 2.5f, 0)});
    ClippingPlane section = HorizontalSection(0);
    // The hole goes in before the outline around it, so the winding and not the order of adding
    // must tell inner from outer.
    AddLoop(section, {4, 5, 6, 7});
    AddLoop(section, {0, 1, 2, 3});
    EXPECT_TRUE(section.BuildShapes(vertices));
    ASSERT_EQ(section.GetOuterShapes().size(), 1u);
    ASSERT_EQ(section.GetInnerShapes().size(), 1u);

    EXPECT_TRUE(section.MergeShapes(vertices));
    // A bridged hole leaves an empty entry behind; the list of inner shapes keeps its length, so
    // callers have to expect empty shapes in it.
    EXPECT_TRUE(section.GetInnerShapes().front().empty());
    // Outer, bridge out, hole round to the bridge end, bridge back: 4 + 4 + 2 records.
    EXPECT_EQ(section.GetOuterShapes().front().size(), 10u);
    ASSERT_EQ(section.GetSectionEdges().size(), 1u);
    // MergeShapes records the bridge as a section edge, directed from the outer shape (vertices 0
    // to 3) to the hole (4 to 7).
    const MeshEdge bridge = section.GetSectionEdges().front();
    EXPECT_LT(bridge.firstVertex, 4);
    EXPECT_GE(bridge.secondVertex, 4);

    std::vector<WorkFace> faces;
    EXPECT_TRUE(section.FillShapes(vertices, faces));
    EXPECT_NEAR(CapArea(vertices, faces, WorkFace::FrontSide), 15.0, 1e-5);
    // The area alone could come out right with one triangle over the hole and a gap elsewhere, so
    // the centroid of each triangle is checked against the hole too.
    for (const WorkFace& face : faces) {
        Point centre;
        for (int corner : face.corners) {
            centre.x += vertices[corner].vertex.position.x / 3;
            centre.y += vertices[corner].vertex.position.y / 3;
        }
        EXPECT_FALSE(centre.x > 1.5f && centre.x < 2.5f && centre.y > 1.5f && centre.y < 2.5f);
    }
}

TEST(ClippingPlaneRing, HoleInsideAFinelyDividedOutlineFindsItsOuterShape)
{
    // The section of a thin shell of a fine surface: an outer circle of radius 60 in 8,000 short
    // edges (clockwise seen from +z) around a hole of radius 20 in 2,000 (counter-clockwise).
    // Seen from the hole, each outer edge spans less than a thousandth of a radian.
    std::vector<Point> points;
    std::vector<int> outer, hole;
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < 8000; ++i) {
        // The negative angle makes the outer circle run clockwise and the positive one below makes
        // the hole run the other way; with equal signs both would be the same kind of shape.
        const double angle = -twoPi * i / 8000;
        outer.push_back(static_cast<int>(points.size()));
        points.emplace_back(static_cast<float>(60 * std::cos(angle)), static_cast<float>(60 * std::sin(angle)), 0.0f);
    }
    for (int i = 0; i < 2000; ++i) {
        const double angle = twoPi * i / 2000;
        hole.push_back(static_cast<int>(points.size()));
        // The hole is shifted by 5 along x, so it spans x from -15 to 25 and lies off centre, but
        // well inside the radius of 60.
        points.emplace_back(static_cast<float>(5 + 20 * std::cos(angle)), static_cast<float>(20 * std::sin(angle)), 0.0f);
    }
    const auto vertices = WorkVertices(points);
    ClippingPlane section = HorizontalSection(0);
    AddLoop(section, hole);
    AddLoop(section, outer);
    EXPECT_TRUE(section.BuildShapes(vertices));
    ASSERT_EQ(section.GetOuterShapes().size(), 1u);
    ASSERT_EQ(section.GetInnerShapes().size(), 1u);
    EXPECT_TRUE(section.MergeShapes(vertices));
    EXPECT_TRUE(section.GetInnerShapes().front().empty()) << "the hole was not bridged into the outer shape";
    // The bridge repeats one vertex at each end: 8000 + 2000 + 2 records.
    EXPECT_EQ(section.GetOuterShapes().front().size(), 10002u);
    std::vector<WorkFace> faces;
    EXPECT_TRUE(section.FillShapes(vertices, faces));
    // The circles' polygons: 8000/2 sin(2pi/8000) 60^2 less 2000/2 sin(2pi/2000) 20^2.
    const double area = 4000 * std::sin(twoPi / 8000) * 3600 - 1000 * std::sin(twoPi / 2000) * 400;
    // The area is about 10053, so the tolerance is about 1, while covering the hole by mistake
    // would add about 1257.
    EXPECT_NEAR(CapArea(vertices, faces, WorkFace::FrontSide), area, area * 1e-4);
}

TEST(ClippingPlaneOpenPieces, PiecesEndingOnTheSameNeighbourPlanesJoinIntoOneShape)
{
    // Hexagon (clockwise seen from +z) cut into two pieces by neighbouring planes 1 and 2.
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(-1, 1, 0), Point(0, 2, 0), Point(2, 2, 0),
                                        Point(3, 1, 0), Point(2, 0, 0)});
    ClippingPlane section = HorizontalSection(0);
    // The last argument names the neighbouring plane on which the vertex lies. Vertices 0 and 5
    // share plane 1, and 2 and 3 share plane 2; these matches are the only link between the two
    // pieces, as no edge 5-0 or 2-3 is added.
    section.AddCornerVertex(ClippingPlane::CornerRecord(0, 1, 1));
    section.AddCornerVertex(ClippingPlane::CornerRecord(2, 1, 2));
    section.AddCornerVertex(ClippingPlane::CornerRecord(3, 1, 2));
    section.AddCornerVertex(ClippingPlane::CornerRecord(5, 1, 1));
    section.AddCornerVertex(ClippingPlane::CornerRecord(5, 1, 7)); // second record of a vertex: ignored
    EXPECT_EQ(section.GetCorners().size(), 4u);
    section.AddEdge(MeshEdge(0, 1));
    section.AddEdge(MeshEdge(1, 2));
    section.AddEdge(MeshEdge(3, 4));
    section.AddEdge(MeshEdge(4, 5));
    EXPECT_TRUE(section.BuildShapes(vertices));
    // Both pieces end on recorded corners, so BuildShapes keeps them as open shapes and still
    // reports success.
    EXPECT_EQ(section.GetOpenShapes().size(), 2u);

    EXPECT_TRUE(section.MergeShapes(vertices));
    EXPECT_TRUE(section.GetOpenShapes().empty());
    ASSERT_EQ(section.GetOuterShapes().size(), 1u);
    // Piece 3-4-5 ends on plane 1, where piece 0-1-2 starts, so the second is appended to the
    // first. Vertex 2 then lies on plane 2 like the starting vertex 3, which closes the outline.
    EXPECT_EQ(Vertices(section.GetOuterShapes().front()), (std::vector<int>{3, 4, 5, 0, 1, 2}));
    std::vector<WorkFace> faces;
    EXPECT_TRUE(section.FillShapes(vertices, faces));
    // Six corners give four triangles for each side. The area of 6 is a 2 x 2 square and two
    // points of area 1 each.
    EXPECT_EQ(faces.size(), 8u);
    EXPECT_NEAR(CapArea(vertices, faces, WorkFace::FrontSide), 6.0, 1e-5);
}

TEST(ClippingPlaneDroppedOutlines, BrokenOutlinesAreDroppedAndReported)
{
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0)});
    {
        // Without corner records the ends 0 and 2 can never be joined to anything, so BuildShapes
        // itself drops the piece and returns false.
        SCOPED_TRACE("piece not ending on neighbouring planes");
        ClippingPlane section = HorizontalSection(0);
        section.AddEdge(MeshEdge(0, 1));
        section.AddEdge(MeshEdge(1, 2));
        EXPECT_FALSE(section.BuildShapes(vertices));
        EXPECT_TRUE(section.GetOpenShapes().empty());
        EXPECT_TRUE(section.GetOuterShapes().empty());
    }
    {
        // Both ends lie on plane 3, so BuildShapes accepts the piece and the failure comes one
        // step later: closed on itself, the outline has two corners and encloses nothing.
        SCOPED_TRACE("closed outline of two records");
        ClippingPlane section = HorizontalSection(0);
        section.AddCornerVertex(ClippingPlane::CornerRecord(0, 1, 3));
        section.AddCornerVertex(ClippingPlane::CornerRecord(1, 1, 3));
        section.AddEdge(MeshEdge(0, 1));
        EXPECT_TRUE(section.BuildShapes(vertices));
        EXPECT_EQ(section.GetOpenShapes().size(), 1u);
        EXPECT_FALSE(section.MergeShapes(vertices));
        EXPECT_TRUE(section.GetOuterShapes().empty());
        EXPECT_TRUE(section.GetInnerShapes().empty());
    }
    {
        SCOPED_TRACE("hole without an enclosing outline");
        ClippingPlane section = HorizontalSection(0);
        AddLoop(section, {0, 1, 2, 3}); // counter-clockwise: a hole
        EXPECT_TRUE(section.BuildShapes(vertices));
        EXPECT_EQ(section.GetInnerShapes().size(), 1u);
        // BuildShapes judges each outline by its winding alone; the missing outer shape is noticed
        // when MergeShapes looks for something to bridge the hole to.
        EXPECT_FALSE(section.MergeShapes(vertices));
    }
    {
        SCOPED_TRACE("self-intersecting outline cannot be filled completely");
        const auto bowTie = WorkVertices({Point(0, 0, 0), Point(2, 2, 0), Point(2, 0, 0), Point(0, 2, 0)});
        ClippingPlane section = HorizontalSection(0);
        // The edges 0-1 and 3-2 cross at (1, 1), and the two lobes turn opposite ways, so their
        // signed areas cancel. The results of the first two steps are left open here; only
        // FillShapes has to report the failure.
        AddLoop(section, {0, 1, 3, 2});
        section.BuildShapes(bowTie);
        section.MergeShapes(bowTie);
        std::vector<WorkFace> faces;
        EXPECT_FALSE(section.FillShapes(bowTie, faces));
    }
}

TEST(ClippingPlaneFill, NearlyCollinearCornerIsFilledAfterTheStrictPass)
{
    // The corner at vertex 1 is about 1 degree short of straight.
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(10, 0, 0), Point(20, 0.2f, 0)});
    ClippingPlane section = HorizontalSection(0);
    // The order 0, 2, 1 runs clockwise, which makes this sliver of area 1 an outer shape.
    // MergeShapes can be left out because there are no open pieces and no holes to join.
    AddLoop(section, {0, 2, 1});
    EXPECT_TRUE(section.BuildShapes(vertices));
    ASSERT_EQ(section.GetOuterShapes().size(), 1u);
    std::vector<WorkFace> faces;
    EXPECT_TRUE(section.FillShapes(vertices, faces));
    EXPECT_EQ(faces.size(), 2u);
}

TEST(ClippingPlaneFill, CornersRepeatedWhereAPlaneMeetsMeshVerticesAreClosedToo)
{
    // A clockwise square whose corners 1 and 2 each come twice, joined by edges of no length, as
    // a plane through mesh vertices leaves them: the cap uses every outline edge once and still
    // covers the square once.
    const auto vertices = WorkVertices({Point(0, 0, 0), Point(0, 1, 0), Point(0, 1, 0), Point(1, 1, 0),
                                        Point(1, 1, 0), Point(1, 0, 0)});
    const std::vector<int> loop{0, 1, 2, 3, 4, 5};
    ClippingPlane section = HorizontalSection(0);
    AddLoop(section, loop);
    EXPECT_TRUE(section.BuildShapes(vertices));
    EXPECT_TRUE(section.MergeShapes(vertices));
    std::vector<WorkFace> faces;
    EXPECT_TRUE(section.FillShapes(vertices, faces));
    // Six corners give four triangles per side even though two outline edges have no length, so
    // triangles without area are kept. Dropping them would leave the repeated vertices unconnected
    // to the cap.
    EXPECT_EQ(faces.size(), 2u * (loop.size() - 2));
    EXPECT_NEAR(CapArea(vertices, faces, WorkFace::FrontSide), 1.0, 1e-6);
    EXPECT_NEAR(CapArea(vertices, faces, WorkFace::BackSide), -1.0, 1e-6);
    // Each outline edge lies in exactly one cap triangle of each side.
    for (int side : {WorkFace::FrontSide, WorkFace::BackSide}) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const int a = loop[i];
            const int b = loop[(i + 1) % loop.size()];
            int uses = 0;
            for (const WorkFace& face : faces) {
                if (face.sideCode != side)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const int u = face.corners[k];
                    const int v = face.corners[(k + 1) % 3];
                    // Either direction counts as a use, because the triangles of the two sides run
                    // opposite ways round.
                    uses += (u == a && v == b) || (u == b && v == a) ? 1 : 0;
                }
            }
            EXPECT_EQ(uses, 1) << "edge " << a << "-" << b << " side " << side;
        }
    }
}

TEST(ClippingPlaneEdges, OffsetReverseAndSamePlane)
{
    ClippingPlane section = HorizontalSection(1);
    // The offset is added when an edge goes in, so changing it later leaves stored edges alone:
    // 5-6 becomes 105-106, while 7-8 stays as it is.
    section.SetIndexOffset(100);
    section.AddEdge(MeshEdge(5, 6));
    section.SetIndexOffset(0);
    section.AddEdge(MeshEdge(7, 8));
    section.ReverseEdges();
    ASSERT_EQ(section.GetSectionEdges().size(), 2u);
    // Reversing swaps the ends of each edge but keeps the order of the list, so the edge added
    // first is still at the front.
    EXPECT_EQ(section.GetSectionEdges().front().firstVertex, 106);
    EXPECT_EQ(section.GetSectionEdges().front().secondVertex, 105);
    EXPECT_EQ(section.GetSectionEdges().back().firstVertex, 8);

    const ClippingPlane copy = section; // deep copy
    section.ReverseEdges();
    EXPECT_EQ(copy.GetSectionEdges().front().firstVertex, 106);
    EXPECT_TRUE(copy.HasSamePlane(section));
    ClippingPlane near = HorizontalSection(1.0f + 1e-8f);
    EXPECT_TRUE(near.HasSamePlane(section));
    // The normals agree here, so the difference in height of 0.001 alone must be enough to tell
    // the planes apart.
    EXPECT_FALSE(HorizontalSection(1.001f).HasSamePlane(section));
}

TEST(ClippingPlaneSplit, SplitEdgeCarriesTheNeighbourOnTheHalfTheFlagNames)
{
    struct Case
    {
        MeshEdge stored;
        bool loneCornerInFront;
        MeshEdge firstHalf;  // inserted before
        MeshEdge secondHalf; // the old edge, shortened
        bool firstMarked;
    };
    // The flag refers to the order of the vertices in the call, not to the stored direction. When
    // it is true, the half that contains vertex 1 is marked, otherwise the half with vertex 2:
    // stored as 2-1 with the flag true, the marked half is 9-1, the second one.
    const std::vector<Case> cases{
        {MeshEdge(1, 2), false, MeshEdge(1, 9), MeshEdge(9, 2), false},
        {MeshEdge(1, 2), true, MeshEdge(1, 9), MeshEdge(9, 2), true},
        {MeshEdge(2, 1), true, MeshEdge(2, 9), MeshEdge(9, 1), false},
        {MeshEdge(2, 1), false, MeshEdge(2, 9), MeshEdge(9, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.firstVertex << "-" << c.stored.secondVertex << " flag "
                                        << c.loneCornerInFront);
        ClippingPlane section = HorizontalSection(0);
        // An unrelated edge in front shows that the halves take the place of the split edge, at
        // positions 1 and 2, and are not put at the start of the list.
        section.AddEdge(MeshEdge(5, 6));
        section.AddEdge(c.stored);
        EXPECT_TRUE(section.SplitSectionEdge(4, 1, 2, 9, c.loneCornerInFront));
        const std::vector<MeshEdge> edges(section.GetSectionEdges().begin(), section.GetSectionEdges().end());
        ASSERT_EQ(edges.size(), 3u);
        EXPECT_EQ(edges[1].firstVertex, c.firstHalf.firstVertex);
        EXPECT_EQ(edges[1].secondVertex, c.firstHalf.secondVertex);
        EXPECT_EQ(edges[2].firstVertex, c.secondHalf.firstVertex);
        EXPECT_EQ(edges[2].secondVertex, c.secondHalf.secondVertex);
        const MeshEdge& marked = c.firstMarked ? edges[1] : edges[2];
        const MeshEdge& plain = c.firstMarked ? edges[2] : edges[1];
        // The marked half carries the number of the neighbouring plane, and the new vertex gets a
        // corner record with the same number, as a later join of open pieces needs.
        EXPECT_EQ(marked.data, 4);
        EXPECT_TRUE(marked.flag);
        EXPECT_EQ(plain.data, 0);
        EXPECT_FALSE(plain.flag);
        ASSERT_EQ(section.GetCorners().size(), 1u);
        EXPECT_EQ(section.GetCorners().front().vertex, 9);
        EXPECT_EQ(section.GetCorners().front().neighbourPlane, 4);

        // Once split, the pair is done; an edge that is not there cannot be split.
        EXPECT_TRUE(section.SplitSectionEdge(4, 2, 1, 10, false));
        EXPECT_EQ(section.GetSectionEdges().size(), 3u);
        EXPECT_FALSE(section.SplitSectionEdge(4, 7, 8, 11, false));
    }
}

TEST(ClippingPlanePrism, TrimAndMarkUseTheNeighbouringPlanes)
{
    // This plane z = 0 (normal +z); previous side plane x = 0 facing +x, next y = 0 facing +y.
    ClippingPlane section = HorizontalSection(0);
    ClippingPlane previous;
    previous.SetPlane(Point(0, 0, 1), Point(0, 1, 0), Point(0, 0, 0));
    ClippingPlane next;
    next.SetPlane(Point(1, 0, 0), Point(0, 0, 1), Point(0, 0, 0));
    // The expectations below depend on which side of these planes counts as in front, so the
    // facing is confirmed first.
    ASSERT_GT(previous.GetPlane().normal.x, 0.9f);
    ASSERT_GT(next.GetPlane().normal.y, 0.9f);

    auto vertices = WorkVertices({Point(1, 1, 0), Point(2, 1, 0), Point(-1, 1, 0), Point(1, -1, 0),
                                  Point(1.5f, 2, 1), Point(1.5f, 2, -1), Point(-2, 1, 1), Point(-2, 1, 0.5f)});
    section.AddEdge(MeshEdge(0, 1)); // inside both neighbours
    section.AddEdge(MeshEdge(0, 2)); // ends behind the previous plane
    section.AddEdge(MeshEdge(3, 1)); // starts behind the next plane
    // Vertex 2 has x = -1 and vertex 3 has y = -1, so the last two edges each reach behind a
    // neighbour and go entirely. Trimming before marking also matters for the faces: vertices 2
    // and 3 no longer belong to a section edge.
    section.TrimSectionEdges(vertices, previous, next);
    ASSERT_EQ(section.GetSectionEdges().size(), 1u);
    EXPECT_EQ(section.GetSectionEdges().front().firstVertex, 0);

    // Vertex 0 also lies on the previous plane's section.
    previous.AddEdge(MeshEdge(0, 5));
    // Faces 0 and 1 contain the section edge 0-1, and their third corner, at z = 1 or z = -1,
    // decides the side. Face 2 has the same corners as face 0 but keeps its preset side, and face
    // 3 touches no section vertex, so it stays unclassified.
    std::vector<WorkFace> faces{WorkFace(0, 1, 4, 0), WorkFace(1, 0, 5, 0), WorkFace(0, 1, 4, 0),
                                WorkFace(3, 4, 5, 0), WorkFace(0, 4, 3, 0), WorkFace(0, 6, 7, 0)};
    faces[2].sideCode = WorkFace::BackSide; // already classified: kept
    section.MarkSectionFaces(vertices, faces, previous, next);
    // One section corner: the far side's midpoint decides, limited by the previous plane
    // when the corner is on its section too.
    EXPECT_EQ(faces[4].sideCode, WorkFace::FrontSide);
    // The midpoint of 6-7 is (-2, 1, 0.75), above this plane but behind the previous one at x = 0,
    // which makes the face a back one. For face 4 the midpoint (1.25, 0.5, 0.5) is in front of
    // both.
    EXPECT_EQ(faces[5].sideCode, WorkFace::BackSide);
    EXPECT_EQ(faces[0].sideCode, WorkFace::FrontSide);
    EXPECT_EQ(faces[1].sideCode, WorkFace::BackSide);
    EXPECT_EQ(faces[2].sideCode, WorkFace::BackSide);
    EXPECT_EQ(faces[3].sideCode, WorkFace::Unclassified);
    EXPECT_EQ(vertices[0].GetFlagByte(), 1);
    EXPECT_EQ(vertices[3].GetFlagByte(), 0);
}


struct Mesh
{
    std::vector<Point> points;
    Triangles triangles;

    // Quad a, b, c, d counter-clockwise seen from outside.
    void AddQuad(int a, int b, int c, int d)
    {
        // Both triangles share the diagonal a-c and run it in opposite directions, so they keep
        // the turning of the quad and BadEdgeCount finds the diagonal properly paired.
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
    }
};

Mesh Cube()
{
    Mesh mesh;
    // The bits of the index choose the signs of x, y and z: corner 5 (binary 101) is (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        mesh.points.emplace_back((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
    mesh.AddQuad(0, 2, 3, 1);
    mesh.AddQuad(4, 5, 7, 6);
    mesh.AddQuad(0, 1, 5, 4);
    mesh.AddQuad(3, 2, 6, 7);
    mesh.AddQuad(2, 0, 4, 6);
    mesh.AddQuad(1, 3, 7, 5);
    return mesh;
}

// Thick-walled tube around the z axis from z = -1 to 1.
Mesh Tube(int segments, float outer, float inner)
{
    Mesh mesh;
    // The points form four rings of equal length: outer bottom, outer top, inner bottom, inner
    // top. The lambdas below depend on this order, and their modulo leads the last segment back to
    // the first point of the same ring.
    for (float radius : {outer, inner}) {
        for (float z : {-1.f, 1.f}) {
            for (int i = 0; i < segments; ++i) {
                const double angle = 2.0 * 3.141592653589793 * i / segments;
                mesh.points.emplace_back(float(radius * std::cos(angle)), float(radius * std::sin(angle)), z);
            }
        }
    }
    auto ob = [segments](int i) { return i % segments; };
    auto ot = [segments](int i) { return segments + i % segments; };
    auto ib = [segments](int i) { return 2 * segments + i % segments; };
    auto it = [segments](int i) { return 3 * segments + i % segments; };
    for (int i = 0; i < segments; ++i) {
        mesh.AddQuad(ob(i), ob(i + 1), ot(i + 1), ot(i));
        // The inner wall runs the other way round than the outer one, because outside the solid
        // here means towards the axis.
        mesh.AddQuad(ib(i + 1), ib(i), it(i), it(i + 1));
        mesh.AddQuad(ot(i), ot(i + 1), it(i + 1), it(i));
        mesh.AddQuad(ob(i), ib(i), ib(i + 1), ob(i + 1));
    }
    return mesh;
}

double Volume(const std::vector<ClipVertex>& vertices, const Triangles& triangles)
{
    // Sums the signed volumes of the tetrahedra between the origin and each triangle. The total is
    // the enclosed volume only for a closed surface facing outward; facing inward it comes out
    // negative, and with a gap it depends on where the origin lies.
    double volume = 0.0;
    for (const auto& t : triangles) {
        const Point& a = vertices[t[0]].vertex.position;
        const Point& b = vertices[t[1]].vertex.position;
        const Point& c = vertices[t[2]].vertex.position;
        volume += (a.x * (double(b.y) * c.z - double(b.z) * c.y) - a.y * (double(b.x) * c.z - double(b.z) * c.x)
                   + a.z * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return volume;
}

// Closed and consistently oriented: every directed edge is used once and so is its reverse.
int BadEdgeCount(const Triangles& triangles)
{
    std::map<std::pair<int, int>, int> uses;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k)
            ++uses[{t[k], t[(k + 1) % 3]}];
    }
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        const auto reverse = uses.find({edge.second, edge.first});
        // A count above 1 means that two triangles run the same edge in the same direction, so one
        // of them is turned over or doubled. A missing reverse means an open edge; a lone triangle
        // gives 3.
        if (count != 1 || reverse == uses.end() || reverse->second != 1)
            ++bad;
    }
    return bad;
}

bool WriteBinaryStl(const QString& path, const std::vector<ClipVertex>& vertices, const Triangles& triangles)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // QDataStream writes big-endian by default and can write a float as eight bytes, while binary
    // STL needs little-endian values of four bytes, so both settings must come before the first
    // value.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.writeRawData(QByteArray(80, '\0').constData(), 80);
    out << quint32(triangles.size());
    for (const auto& t : triangles) {
        // The normal is written as zero, which leaves the order of the corners to tell which way
        // the facet faces.
        out << 0.f << 0.f << 0.f;
        for (int corner : t) {
            const Point& p = vertices[corner].vertex.position;
            out << p.x << p.y << p.z;
        }
        out << quint16(0);
    }
    return out.status() == QDataStream::Ok;
}

// The number after the label on admesh's report line (the "Original" column).
int AdmeshFigure(const QByteArray& report, const QByteArray& label)
{
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith(label)) {
            const QList<QByteArray> fields = line.mid(line.indexOf(':') + 1).simplified().split(' ');
            return fields.isEmpty() ? -1 : fields.first().toInt();
        }
    }
    // A label that is not found gives -1, so a check that expects 0 fails instead of passing on an
    // empty or changed report.
    return -1;
}

// The expected volumes are sectionArea times a height, so a mesh used here must have the same
// cross-section all the way from bottom to top.
struct CapCase
{
    const char* name;
    Mesh mesh;
    float height;
    double sectionArea;
    float top;
    float bottom;
};

class ClippingPlaneCap : public ::testing::TestWithParam<CapCase>
{
};


TEST_P(ClippingPlaneCap, CutMeshHalvesAreClosedByTheirCaps)
{
    const CapCase& c = GetParam();
    std::vector<ClipVertex> vertices = WorkVertices(c.mesh.points);
    ASSERT_NEAR(Volume(vertices, c.mesh.triangles), c.sectionArea * (c.top - c.bottom), 1e-4)
        << "test mesh is closed and faces outward";

    // Cut every triangle by the plane and its reverse; cut points are shared through the ids.
    ClippingPlane section = HorizontalSection(c.height);
    Math::Plane backPlane;
    // These are the points of HorizontalSection with the last two swapped, so this plane lies at
    // the same height but faces -z and keeps the lower part of each triangle.
    backPlane.SetFromPoints(Point(0, 0, c.height), Point(1, 0, c.height), Point(0, 1, c.height));
    const int original = static_cast<int>(vertices.size());
    // Numbering starts after the mesh's own vertices, so an index of at least original marks a cut
    // point. Both clips of all triangles use the same map, which gives neighbours and the two
    // halves the same number for a common cut point.
    Geometry::EdgeVertexMap ids(original);
    Triangles front;
    Triangles back;
    for (const auto& t : c.mesh.triangles) {
        const Math::Triangle triangle(c.mesh.points[t[0]], c.mesh.points[t[1]], c.mesh.points[t[2]], t[0], t[1], t[2]);
        for (bool isFront : {true, false}) {
            for (const Math::Triangle& piece :
                 Math::ClipTriangleByPlane(triangle, isFront ? section.GetPlane() : backPlane, ids)) {
                for (int k = 0; k < 3; ++k) {
                    if (piece.indices[k] >= static_cast<int>(vertices.size()))
                        vertices.resize(piece.indices[k] + 1, ClipVertex(piece.points[k]));
                }
                (isFront ? front : back).push_back({piece.indices[0], piece.indices[1], piece.indices[2]});
                // Only the front pieces supply section edges, as the back pieces would add each
                // one again. An edge between two cut points lies in the plane; the diagonal of a
                // piece split in two has an original corner at one end and is passed over.
                for (int k = 0; isFront && k < 3; ++k) {
                    const int a = piece.indices[k];
                    const int b = piece.indices[(k + 1) % 3];
                    if (a >= original && b >= original)
                        section.AddEdge(MeshEdge(a, b));
                }
            }
        }
    }
    // The edges run along the front part's border; its cap runs the other way.
    section.ReverseEdges();
    EXPECT_TRUE(section.BuildShapes(vertices));
    EXPECT_TRUE(section.MergeShapes(vertices));
    std::vector<WorkFace> cap;
    ASSERT_TRUE(section.FillShapes(vertices, cap));

    // The caps go crosswise: the front half lies above the plane, so its cap must face down and is
    // made of the back side triangles, while the back half takes the front side ones.
    for (const WorkFace& face : cap)
        (face.sideCode == WorkFace::BackSide ? front : back).push_back({face.corners[0], face.corners[1], face.corners[2]});
    EXPECT_NEAR(CapArea(vertices, cap, WorkFace::FrontSide), c.sectionArea, 1e-4);
    EXPECT_EQ(BadEdgeCount(front), 0);
    EXPECT_EQ(BadEdgeCount(back), 0);
    // For the cube cut at 0.3 this is 4 x 0.7 = 2.8, and the back half has 4 x 1.3 = 5.2.
    EXPECT_NEAR(Volume(vertices, front), c.sectionArea * (c.top - c.height), 1e-4);
    EXPECT_NEAR(Volume(vertices, back), c.sectionArea * (c.height - c.bottom), 1e-4);

    // An independent check of the front half: admesh finds no open edge and reverses no facet.
    const QString admesh = QStandardPaths::findExecutable("admesh");
    // A missing tool fails the test and does not skip it, so the machine running the tests needs
    // admesh on its path.
    ASSERT_FALSE(admesh.isEmpty()) << "admesh is missing (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("front.stl");
    ASSERT_TRUE(WriteBinaryStl(path, vertices, front));
    QByteArray report;
    ASSERT_EQ(Tovo::Test::RunProgram(admesh, {"--exact", "--normal-directions", path}, &report), 0) << report.constData();
    EXPECT_EQ(AdmeshFigure(report, "Total disconnected facets"), 0) << report.constData();
    EXPECT_EQ(AdmeshFigure(report, "Facets reversed"), 0) << report.constData();
    // An equal count shows that admesh read the whole file and that no facet was lost on the way.
    EXPECT_EQ(AdmeshFigure(report, "Number of facets"), static_cast<int>(front.size())) << report.constData();
}

// The cube gives a single outline, while the tube is cut through its wall and so needs a hole
// bridged. The tube's area is that of two 16-sided polygons, 16/2 sin(2pi/16) times 2^2 less 1^2.
// The lambda puts the case name into the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ClosedMeshes, ClippingPlaneCap,
    ::testing::Values(CapCase{"Cube", Cube(), 0.3f, 4.0, 1.f, -1.f},
                      CapCase{"Tube", Tube(16, 2.f, 1.f), -0.4f, 8.0 * std::sin(2.0 * 3.141592653589793 / 16) * 3.0,
                              1.f, -1.f}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

}  // namespace ClippingPlaneTestCases

// Plane cut, plane clip, prism clip, the edge-split cache and the edge check of mesh objects.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/NoisyTorusMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using Tovo::Geometry::ClipVertex;
using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::ClippingPlane;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

// Owns the parts a cut or clip hands over.
struct Parts {
    std::vector<GeometryObject*> list;
    ~Parts()
    {
        for (GeometryObject* part : list)
            delete part;
    }
};

// A closed noisy torus around the origin in the z = 0 plane, wound as an imported jaw.
std::unique_ptr<GeometryObject> Torus(int rings = 64, int sides = 16)
{
    return Tovo::Test::SceneNoisyTorus(rings, sides, 0.3f);
}

// A horizontal cut plane at height z, its front side above.
ClippingPlane HorizontalPlane(float z)
{
    ClippingPlane plane;
    plane.SetPlane(Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
    return plane;
}

// A vertical cut plane x = offset, its front side at larger x.
ClippingPlane VerticalPlane(float offset)
{
    ClippingPlane plane;
    plane.SetPlane(Point(offset, 0, 0), Point(offset, 0, 1), Point(offset, 1, 0));
    return plane;
}

// The directed pairs that a face-by-face ordered map of maps counts other than twice, in key order.
std::vector<std::pair<int, int>> BadPairsByMap(const GeometryObject& object)
{
    std::map<int, std::map<int, int>> counts;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k) {
            ++counts[c[k]][c[(k + 1) % 3]];
            ++counts[c[(k + 1) % 3]][c[k]];
        }
    }
    std::vector<std::pair<int, int>> bad;
    for (const auto& first : counts) {
        for (const auto& second : first.second) {
            if (second.second != 2)
                bad.emplace_back(first.first, second.first);
        }
    }
    return bad;
}

std::vector<std::pair<int, int>> BadPairs(GeometryObject& object)
{
    std::vector<std::pair<int, int>> bad;
    for (const auto& edge : object.GetBadEdges())
        bad.emplace_back(edge.firstVertex, edge.secondVertex);
    return bad;
}

// A square prism polygon of half-width h around (cx, cy) at z = bottom, clockwise or not.
std::vector<Point> Square(float cx, float cy, float h, float bottom, bool clockwise)
{
    std::vector<Point> square{Point(cx - h, cy - h, bottom), Point(cx + h, cy - h, bottom),
                              Point(cx + h, cy + h, bottom), Point(cx - h, cy + h, bottom)};
    if (clockwise)
        std::reverse(square.begin(), square.end());
    return square;
}

} // namespace

TEST(GeometryObjectCheckEdges, FindsOpenAndOverUsedEdgesInMapOrder)
{
    struct Case {
        const char* name;
        int removedFaces;   // faces dropped from the end of the closed torus
        bool addFin;        // a face sharing an existing edge (three faces on it)
        bool closed;
    };
    const Case cases[] = {
        {"closed", 0, false, true},
        {"one hole", 1, false, false},
        {"three holes", 3, false, false},
        {"fin", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto torus = Torus(12, 8);
        std::vector<Face> faces(torus->GetFaces(), torus->GetFaces() + torus->GetFaceCount() - c.removedFaces);
        if (c.addFin)
            faces.emplace_back(faces[0].corners[0], faces[0].corners[1], 40);
        ASSERT_TRUE(torus->CreateFaces(static_cast<unsigned>(faces.size())));
        std::copy(faces.begin(), faces.end(), torus->GetFaces());
        const auto expected = BadPairsByMap(*torus);
        EXPECT_EQ(torus->CheckEdges(true), c.closed);
        EXPECT_EQ(BadPairs(*torus), expected);
        EXPECT_EQ(expected.empty(), c.closed);
        // The bad-edge list is appended to, not replaced.
        torus->CheckEdges(false);
        EXPECT_EQ(torus->GetBadEdges().size(), 2 * expected.size());
    }
}

TEST(GeometryObjectCheckEdges, SameResultAsMapOnRandomSoup)
{
    GeometryObject object(nullptr, false);
    ASSERT_TRUE(object.CreateVertices(30));
    ASSERT_TRUE(object.CreateFaces(200));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> corner(0, 29);
    for (int f = 0; f < 200; ++f)
        object.GetFaces()[f] = Face(corner(random), corner(random), corner(random));
    const auto expected = BadPairsByMap(object);
    EXPECT_FALSE(object.CheckEdges(false));
    EXPECT_EQ(BadPairs(object), expected);
}

TEST(GeometryObjectEdgeSplitVertex, BothFacesOfAnEdgeShareOneVertexOnThePlane)
{
    std::vector<ClipVertex> vertices{ClipVertex(Point(0, 0, -1)), ClipVertex(Point(0, 0, 3)), ClipVertex(Point(5, 0, 0))};
    GeometryObject::EdgeSplitCache cache;
    const ClippingPlane plane = HorizontalPlane(1.0f);
    int found = -1;
    EXPECT_FALSE(GeometryObject::FindEdgeSplitVertex(cache, 1, 0, found));
    const int first = GeometryObject::GetEdgeSplitVertex(cache, plane.GetPlane(), vertices, 1, 0);
    const int second = GeometryObject::GetEdgeSplitVertex(cache, plane.GetPlane(), vertices, 0, 1);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, first);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[3].vertex.position.z, 1.0f, 1e-6f);
    EXPECT_EQ(vertices[3].index, 0);
    ASSERT_TRUE(GeometryObject::FindEdgeSplitVertex(cache, 0, 1, found));
    EXPECT_EQ(found, 3);
    EXPECT_FALSE(GeometryObject::FindEdgeSplitVertex(cache, 0, 2, found));
}

// An edge whose ends lie on the plane to rounding (one and two float steps above it) meets the
// plane's line five edge lengths back; its split stays on the edge, at the end nearer the plane.
TEST(GeometryObjectEdgeSplitVertex, StaysOnAnEdgeThatLiesAlongThePlane)
{
    const float above = std::nextafter(1.0f, 2.0f);
    std::vector<ClipVertex> vertices{ClipVertex(Point(0, 0, above)), ClipVertex(Point(5, 0, std::nextafter(above, 2.0f)))};
    GeometryObject::EdgeSplitCache cache;
    const int split = GeometryObject::GetEdgeSplitVertex(cache, HorizontalPlane(1.0f).GetPlane(), vertices, 0, 1);
    ASSERT_EQ(split, 2);
    EXPECT_EQ(vertices[2].vertex.position.x, 0.0f);
    EXPECT_EQ(vertices[2].vertex.position.z, above);
}

TEST(GeometryObjectCutByPlane, PartsAreClosedAndKeepTheVolume)
{
    struct Case {
        const char* name;
        ClippingPlane plane;
        Matrix extra;
    };
    Matrix turned;
    turned.RotateX(30.0f);
    turned.Translate(2.0f, -3.0f, 1.0f);
    const Case cases[] = {
        {"through both arms", VerticalPlane(0.3f), Matrix()},
        {"along the ring", HorizontalPlane(0.7f), Matrix()},
        {"through a vertex of every ring", HorizontalPlane(0.0f), Matrix()},
        {"placed object", VerticalPlane(4.0f), turned},
    };
    auto torus = Torus();
    const double volume = Tovo::Test::SignedVolume(*torus);
    ASSERT_TRUE(Tovo::Geometry::HasSceneOrientation(volume));
    torus->SetObjectId(0x1234);
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts;
        EXPECT_TRUE(torus->CutByPlane(Matrix(), c.extra, c.plane, parts.list));
        ASSERT_EQ(parts.list.size(), 2u);
        double sum = 0.0;
        for (GeometryObject* part : parts.list) {
            EXPECT_GT(part->GetFaceCount(), 0);
            EXPECT_EQ(part->GetObjectId(), 0x1234);
            EXPECT_TRUE(part->CheckEdges(false));
            const double partVolume = Tovo::Test::SignedVolume(*part);
            EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(partVolume)) << partVolume;
            sum += partVolume;
        }
        EXPECT_NEAR(sum, volume, 1e-3 * std::fabs(volume));
    }
}

TEST(GeometryObjectCutAndClip, PartsCarryTheTextureAndColoursOfTheirSourceFaces)
{
    // Marks are linear in the position, so those of a corner made on a cut edge, taken from its
    // source face, say where the corner lies.
    auto torus = Torus();
    ASSERT_TRUE(Tovo::Test::MarkPositions(*torus));
    Matrix turned;
    turned.RotateX(30.0f);
    turned.Translate(2.0f, -3.0f, 1.0f);
    Parts parts;
    ClippingPlane vertical = VerticalPlane(4.0f);
    ASSERT_TRUE(torus->CutByPlane(Matrix(), turned, vertical, parts.list));
    ClippingPlane horizontal = HorizontalPlane(0.7f);
    parts.list.push_back(torus->ClipInsideByPlane(Matrix(), Matrix(), horizontal, true));
    ASSERT_TRUE(torus->ClipByPrism(Matrix(), Matrix(), Square(25, 0, 3, -10, false), Point(0, 0, 20), parts.list,
                                   true, -1));
    ASSERT_EQ(parts.list.size(), 5u);
    for (size_t i = 0; i < parts.list.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(parts.list[i], nullptr);
        EXPECT_GT(parts.list[i]->GetFaceCount(), 0);
        EXPECT_LT(Tovo::Test::LargestMarkError(*parts.list[i]), 1e-3f);
    }
}

TEST(GeometryObjectCutByPlane, PlaneMissingTheObjectGivesWholeAndEmptyPart)
{
    auto torus = Torus();
    torus->SetObjectId(77);
    struct Case {
        const char* name;
        float offset;
        int wholeIndex;
    };
    // Beyond the far side everything is behind; on the near side everything is in front. A plane
    // touching the extreme corners counts them as in front.
    const Case cases[] = {{"beyond", 100.0f, 1}, {"before", -100.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClippingPlane plane = VerticalPlane(c.offset);
        Parts parts;
        EXPECT_TRUE(torus->CutByPlane(Matrix(), Matrix(), plane, parts.list));
        ASSERT_EQ(parts.list.size(), 2u);
        EXPECT_EQ(parts.list[static_cast<size_t>(c.wholeIndex)]->GetFaceCount(), torus->GetFaceCount());
        EXPECT_EQ(parts.list[static_cast<size_t>(1 - c.wholeIndex)]->GetFaceCount(), 0);
        EXPECT_EQ(parts.list[0]->GetObjectId(), 77);
        EXPECT_EQ(parts.list[1]->GetObjectId(), 77);
    }
}

TEST(GeometryObjectCutByPlane, CornerOnThePlaneCountsAsInFront)
{
    GeometryObject tetra(nullptr, false);
    ASSERT_TRUE(tetra.CreateVertices(4));
    ASSERT_TRUE(tetra.CreateFaces(4));
    const Point points[4] = {Point(0, 0, 0), Point(1, 0, 1), Point(0, 1, 1), Point(-1, -1, 1)};
    for (int v = 0; v < 4; ++v)
        tetra.GetVertices()[v].position = points[v];
    const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (int f = 0; f < 4; ++f)
        tetra.GetFaces()[f] = Face(faces[f][0], faces[f][1], faces[f][2]);
    ClippingPlane plane = HorizontalPlane(0.0f); // touches corner 0 only
    Parts parts;
    EXPECT_TRUE(tetra.CutByPlane(Matrix(), Matrix(), plane, parts.list));
    ASSERT_EQ(parts.list.size(), 2u);
    EXPECT_EQ(parts.list[0]->GetFaceCount(), 4);
    EXPECT_EQ(parts.list[1]->GetFaceCount(), 0);
}

TEST(GeometryObjectCutByPlane, OpenSectionIsReported)
{
    // Dropping the faces of one ring opens the tube where the plane crosses it: the section
    // there cannot be closed, and the cut says so.
    auto torus = Torus(32, 8);
    std::vector<Face> kept;
    for (int f = 0; f < torus->GetFaceCount(); ++f) {
        if (f / (2 * 8) != 0)
            kept.push_back(torus->GetFaces()[f]);
    }
    ASSERT_TRUE(torus->CreateFaces(static_cast<unsigned>(kept.size())));
    std::copy(kept.begin(), kept.end(), torus->GetFaces());
    // A plane along the arch crosses the missing ring, where its section breaks off.
    ClippingPlane plane = HorizontalPlane(0.7f);
    Parts parts;
    EXPECT_FALSE(torus->CutByPlane(Matrix(), Matrix(), plane, parts.list));
    ASSERT_EQ(parts.list.size(), 2u);
}

TEST(GeometryObjectClipInsideByPlane, KeepsTheFrontPartCappedOrLeavesTheSectionInThePlane)
{
    auto torus = Torus();
    torus->SetObjectId(5);
    {
        ClippingPlane plane = VerticalPlane(10.0f);
        bool closed = false;
        std::unique_ptr<GeometryObject> front(torus->ClipInsideByPlane(Matrix(), Matrix(), plane, true, &closed));
        ASSERT_TRUE(front);
        EXPECT_TRUE(closed);
        EXPECT_EQ(front->GetSourceId(), 5);
        EXPECT_TRUE(front->GetBadEdges().empty());
        for (int v = 0; v < front->GetVertexCount(); ++v)
            EXPECT_GE(front->GetVertices()[v].position.x, 10.0f - 1e-4f);
        EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(Tovo::Test::SignedVolume(*front)));
    }
    {
        ClippingPlane plane = VerticalPlane(10.0f);
        std::unique_ptr<GeometryObject> front(torus->ClipInsideByPlane(Matrix(), Matrix(), plane, false));
        ASSERT_TRUE(front);
        // The open section shows up as bad edges, and the plane holds it in the result's numbering.
        EXPECT_FALSE(front->GetBadEdges().empty());
        ASSERT_FALSE(plane.GetSectionEdges().empty());
        for (const auto& edge : plane.GetSectionEdges()) {
            ASSERT_LT(edge.firstVertex, front->GetVertexCount());
            ASSERT_LT(edge.secondVertex, front->GetVertexCount());
            EXPECT_NEAR(front->GetVertices()[edge.firstVertex].position.x, 10.0f, 1e-4f);
        }
    }
    ClippingPlane beyond = VerticalPlane(100.0f);
    EXPECT_EQ(torus->ClipInsideByPlane(Matrix(), Matrix(), beyond, true), nullptr);
}


TEST(GeometryObjectClipByPrism, RefusesShortPolygonsAndHiddenObjects)
{
    auto torus = Torus();
    Parts parts;
    const std::vector<Point> twoPoints{Point(0, 0, -10), Point(1, 0, -10)};
    EXPECT_FALSE(torus->CanClipByPrism(Matrix(), Matrix(), twoPoints, Point(0, 0, 20)));
    EXPECT_FALSE(torus->ClipByPrism(Matrix(), Matrix(), twoPoints, Point(0, 0, 20), parts.list, true, -1));
    torus->GetParameters()->visible = false;
    const auto square = Square(25, 0, 3, -10, false);
    EXPECT_TRUE(torus->CanClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20)));
    EXPECT_FALSE(torus->ClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20), parts.list, true, -1));
    EXPECT_TRUE(parts.list.empty());
}

TEST(GeometryObjectClipByPrism, CutsTheArchIntoClosedInsideAndOutsideParts)
{
    auto torus = Torus();
    const double volume = Tovo::Test::SignedVolume(*torus);
    std::vector<int> insideFaces;
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        const auto square = Square(25, 0, 3, -10, clockwise);
        EXPECT_TRUE(torus->CanClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20)));
        Parts parts;
        bool closed = false;
        ASSERT_TRUE(torus->ClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20), parts.list, true, -1, &closed));
        EXPECT_TRUE(closed);
        ASSERT_EQ(parts.list.size(), 2u);
        double sum = 0.0;
        for (GeometryObject* part : parts.list) {
            EXPECT_TRUE(part->CheckEdges(false));
            sum += Tovo::Test::SignedVolume(*part);
        }
        EXPECT_NEAR(sum, volume, 1e-3 * std::fabs(volume));
        // The inside part is the piece of the arm within the square.
        for (int v = 0; v < parts.list[0]->GetVertexCount(); ++v) {
            const Point& p = parts.list[0]->GetVertices()[v].position;
            EXPECT_LE(std::fabs(p.y), 3.0f + 1e-3f);
            EXPECT_GE(p.x, 22.0f - 1e-3f);
        }
        EXPECT_TRUE(parts.list[0]->GetParameters()->visible);
        EXPECT_FALSE(parts.list[1]->GetParameters()->visible);
        insideFaces.push_back(parts.list[0]->GetFaceCount());
    }
    EXPECT_EQ(insideFaces[0], insideFaces[1]);
}

TEST(GeometryObjectClipByPrism, InsideCornersAndWallsThroughVerticesGiveClosedParts)
{
    // The arm of the arch runs along y near x = 25; the vertices of one ring lie on y = 0. Walls
    // that run through mesh vertices leave two outline corners at one place, which the caps
    // must close all the same.
    struct Case {
        const char* name;
        std::vector<Point> polygon;
    };
    const Case cases[] = {
        {"inside corner",
         {Point(17, -6, -10), Point(33, -6, -10), Point(33, 0.5f, -10), Point(27, 0.5f, -10), Point(27, 6, -10),
          Point(17, 6, -10)}},
        {"two inside corners",
         {Point(17, -6, -10), Point(33, -6, -10), Point(33, 6, -10), Point(27, 6, -10), Point(27, -1, -10),
          Point(23, -1, -10), Point(23, 6, -10), Point(17, 6, -10)}},
        {"wall through a ring of vertices",
         {Point(17, -6, -10), Point(33, -6, -10), Point(33, 0, -10), Point(17, 0, -10)}},
        {"inside corner on a ring of vertices",
         {Point(17, -6, -10), Point(33, -6, -10), Point(33, 0, -10), Point(27, 0, -10), Point(27, 6, -10),
          Point(17, 6, -10)}},
    };
    auto torus = Torus();
    const double volume = Tovo::Test::SignedVolume(*torus);
    for (const Case& c : cases) {
        for (bool clockwise : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clockwise ? ", clockwise" : ", counter-clockwise"));
            std::vector<Point> polygon = c.polygon;
            if (clockwise)
                std::reverse(polygon.begin(), polygon.end());
            EXPECT_TRUE(torus->CanClipByPrism(Matrix(), Matrix(), polygon, Point(0, 0, 20)));
            Parts parts;
            bool closed = false;
            ASSERT_TRUE(torus->ClipByPrism(Matrix(), Matrix(), polygon, Point(0, 0, 20), parts.list, true, -1, &closed));
            EXPECT_TRUE(closed);
            ASSERT_EQ(parts.list.size(), 2u);
            double sum = 0.0;
            for (GeometryObject* part : parts.list) {
                EXPECT_TRUE(part->CheckEdges(false)) << part->GetBadEdges().size() / 2 << " bad edges";
                const double partVolume = Tovo::Test::SignedVolume(*part);
                EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(partVolume)) << partVolume;
                sum += partVolume;
            }
            EXPECT_NEAR(sum, volume, 1e-3 * std::fabs(volume));
        }
    }
}

TEST(GeometryObjectClipByPrism, PrismMissingOrHoldingTheObjectGivesOnePart)
{
    auto torus = Torus();
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        int expectedSide; // 10 inside, 11 outside
    };
    const Case cases[] = {
        {"missing", Square(100, 100, 3, -10, false), 11},
        {"holding", Square(0, 0, 50, -10, false), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(torus->CanClipByPrism(Matrix(), Matrix(), c.polygon, Point(0, 0, 20)));
        Parts parts;
        ASSERT_TRUE(torus->ClipByPrism(Matrix(), Matrix(), c.polygon, Point(0, 0, 20), parts.list, false, -1));
        ASSERT_EQ(parts.list.size(), 1u);
        EXPECT_EQ(parts.list[0]->GetFaceCount(), torus->GetFaceCount());
        // One code only: no part is recoloured or renamed.
        EXPECT_TRUE(parts.list[0]->GetParameters()->name.empty());
        EXPECT_EQ(parts.list[0]->GetParameters()->visible, c.expectedSide == 11);
    }
}

TEST(GeometryObjectCanClipByPrism, RefusesAPrismWhoseCapCutsTheSurface)
{
    auto torus = Torus();
    // The prism's bottom cap runs through the tube where its walls cross the surface.
    const auto square = Square(25, 0, 3, 4.0f, false);
    EXPECT_FALSE(torus->CanClipByPrism(Matrix(), Matrix(), square, Point(0, 0, 20)));
}

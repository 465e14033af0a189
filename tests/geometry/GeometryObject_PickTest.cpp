// The face pick through the mesh's box hierarchy against the full scan of every face: equal
// answers (face, depth and point, bit for bit) for thousands of rays, hits and misses.
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Renderable;
using Tovo::Math::BoundingBox;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

using Filter = std::function<bool(const Point&)>;

bool AcceptAll(const Point&)
{
    return true;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Ray {
    float x, y, depth;
};

// Picks one ray both ways and expects the same answer; true when it hit.
bool ExpectSamePick(GeometryObject& mesh, const Matrix& view, const Ray& ray, const Filter& filter)
{
    float hierarchyDepth = ray.depth, scanDepth = ray.depth;
    GeometryObjectPoint hierarchyHit(Point(7.0f, 7.0f, 7.0f), 99, 99), scanHit(Point(7.0f, 7.0f, 7.0f), 99, 99);
    const bool hierarchyFound = mesh.PickFace(ray.x, ray.y, hierarchyDepth, view, hierarchyHit, filter);
    // The reference: the scan of every face that the mesh storage keeps for meshes without a
    // hierarchy.
    const bool scanFound = mesh.Renderable::PickFace(ray.x, ray.y, scanDepth, view, scanHit, filter);
    const std::string where = "ray (" + std::to_string(ray.x) + ", " + std::to_string(ray.y) + ") below depth " +
        std::to_string(ray.depth);
    EXPECT_EQ(hierarchyFound, scanFound) << where;
    EXPECT_EQ(hierarchyHit.index, scanHit.index) << where;
    EXPECT_TRUE(SameBits(hierarchyDepth, scanDepth)) << where << ": " << hierarchyDepth << " vs " << scanDepth;
    EXPECT_TRUE(SameBits(hierarchyHit.point.x, scanHit.point.x) && SameBits(hierarchyHit.point.y, scanHit.point.y) &&
                SameBits(hierarchyHit.point.z, scanHit.point.z))
        << where;
    if (hierarchyFound && scanFound) {
        EXPECT_EQ(hierarchyHit.objectId, mesh.GetObjectId()) << where;
    }
    return scanFound;
}

// Whether some leaf of the hierarchy lists a face with a corner outside the leaf's box.
bool SomeLeafFaceReachesOut(const GeometryObject& mesh, const BoundingBox& box)
{
    if (!box.children.empty()) {
        return std::any_of(box.children.begin(), box.children.end(),
                           [&](const BoundingBox& child) { return SomeLeafFaceReachesOut(mesh, child); });
    }
    for (const int f : box.faces) {
        for (const int corner : mesh.GetFaces()[f].corners) {
            if (!box.Contains(mesh.GetVertices()[corner].position))
                return true;
        }
    }
    return false;
}

int HierarchyDepth(const BoundingBox& box)
{
    int deepest = 0;
    for (const BoundingBox& child : box.children)
        deepest = std::max(deepest, 1 + HierarchyDepth(child));
    return deepest;
}

// Views of the mesh: orthographic, at 1/40 scale, turned and moved; the last turns the depth
// axis so that the nearest hit has the largest z.
std::vector<Matrix> Views()
{
    std::vector<Matrix> views(4);
    views[0].Scale(1.0 / 40.0, 1.0 / 40.0, 1.0 / 40.0);
    views[1].Scale(1.0 / 40.0, 1.0 / 40.0, 1.0 / 40.0);
    views[1].RotateX(90.0f); // the arch seen edge on: the tube tops are grazed
    views[2].Translate(0.1f, -0.2f, 0.3f);
    views[2].Scale(1.0 / 35.0, 1.0 / 35.0, 1.0 / 50.0);
    views[2].RotateX(37.0f);
    views[2].RotateY(-21.0f);
    views[2].RotateZ(113.0f);
    views[3].Scale(1.0 / 40.0, 1.0 / 40.0, -1.0 / 40.0);
    views[3].RotateY(64.0f);
    return views;
}

// Rays over the mesh's screen box and a margin around it (misses), rays exactly through
// projected corners and edge midpoints (shared edges: equal depths on several faces), and rays
// in the band of the tube tops in the edge-on view (grazing). Half of them pick only nearer
// than a depth inside the mesh, as a ray starting inside it.
std::vector<Ray> Rays(const GeometryObject& mesh, const Matrix& view, int count, std::mt19937& random)
{
    Point low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    std::vector<Point> projected;
    for (int v = 0; v < mesh.GetVertexCount(); ++v) {
        const Point p = mesh.GetVertices()[v].position.Transform(view);
        projected.push_back(p);
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Point(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto depth = [&](int i) { return i % 2 == 0 ? 100000.0f : low.z + (high.z - low.z) * unit(random); };
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const float x = low.x - 0.05f + (high.x - low.x + 0.1f) * unit(random);
        const float y = low.y - 0.05f + (high.y - low.y + 0.1f) * unit(random);
        rays.push_back({x, y, depth(i)});
    }
    std::uniform_int_distribution<int> anyFace(0, mesh.GetFaceCount() - 1);
    for (int i = 0; i < count / 4; ++i) {
        const Face& face = mesh.GetFaces()[anyFace(random)];
        const Point& a = projected[static_cast<size_t>(face.corners[i % 3])];
        const Point& b = projected[static_cast<size_t>(face.corners[(i + 1) % 3])];
        rays.push_back({a.x, a.y, depth(i)});
        rays.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, depth(i)});
    }
    for (int i = 0; i < count / 4; ++i)
        rays.push_back({low.x + (high.x - low.x) * unit(random), high.y - 0.01f * unit(random), depth(i)});
    return rays;
}

// Hits share of a set of rays, to show that the rays do hit.
struct PickCount {
    int rays = 0;
    int hits = 0;
};

PickCount ExpectSamePicks(GeometryObject& mesh, const Matrix& view, const std::vector<Ray>& rays,
                          const Filter& filter)
{
    PickCount count;
    for (const Ray& ray : rays) {
        ++count.rays;
        count.hits += ExpectSamePick(mesh, view, ray, filter) ? 1 : 0;
        if (::testing::Test::HasFailure())
            break;
    }
    return count;
}

} // namespace

TEST(GeometryObjectPick, HierarchyPickEqualsTheScanOfEveryFace)
{
    GeometryObject mesh(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.rings = 600;
    shape.sides = 64;
    shape.noise = 1.5f;
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(mesh, shape));
    mesh.CalculateBoundBox();
    // The fixture has what the walk must get right: several levels, and leaf faces that reach
    // outside their leaf.
    ASSERT_GE(HierarchyDepth(mesh.GetBoundBox()), 3);
    ASSERT_TRUE(SomeLeafFaceReachesOut(mesh, mesh.GetBoundBox()));

    struct Case {
        const char* name;
        Filter filter;
    } cases[] = {
        {"every hit accepted", AcceptAll},
        // Refusing the hits of one half sends the walk past nearer faces to farther boxes.
        {"hits with positive x refused", [](const Point& p) { return p.x <= 0.0f; }},
    };
    std::mt19937 random(11);
    const std::vector<Matrix> views = Views();
    for (const Case& c : cases) {
        for (size_t v = 0; v < views.size(); ++v) {
            SCOPED_TRACE(std::string(c.name) + ", view " + std::to_string(v));
            const PickCount count = ExpectSamePicks(mesh, views[v], Rays(mesh, views[v], 250, random), c.filter);
            EXPECT_GT(count.hits, count.rays / 5);
            EXPECT_LT(count.hits, count.rays);
        }
    }
}

// A flat sheet seen face on: every face under a ray lies at the same depth, so each ray on a
// shared edge or corner, and each ray on the fan that covers the sheet again, is a tie that only
// the face index breaks. The faces are numbered in a shuffled order, so that the index does not
// follow the boxes, and the fan's long faces cross many leaves.
TEST(GeometryObjectPick, TiesOnAFlatSheetGoToTheLowestFaceIndex)
{
    constexpr int Side = 61; // vertices along each side of the grid
    constexpr float Spacing = 1.3f;
    GeometryObject mesh(nullptr, false);
    const int gridVertices = Side * Side;
    ASSERT_TRUE(mesh.CreateVertices(static_cast<unsigned>(gridVertices + 1)));
    for (int j = 0; j < Side; ++j) {
        for (int i = 0; i < Side; ++i)
            mesh.GetVertices()[j * Side + i].position = Point(-static_cast<float>(i) * Spacing, j * Spacing, 2.0f);
    }
    // The fan's hub, beyond one corner, in the sheet's plane.
    mesh.GetVertices()[gridVertices].position = Point(8.0f, -8.0f, 2.0f);
    std::vector<Face> faces;
    for (int j = 0; j + 1 < Side; ++j) {
        for (int i = 0; i + 1 < Side; ++i) {
            const int a = j * Side + i, b = a + 1, c = a + Side + 1, d = a + Side;
            // In the scene's winding for a sheet mirrored in x.
            faces.emplace_back(a, c, b);
            faces.emplace_back(a, d, c);
        }
    }
    // The fan covers the sheet again along its first row: each face spans many cells.
    for (int i = 0; i + 1 < Side; i += 6)
        faces.emplace_back(gridVertices, i, std::min(i + 6, Side - 1));
    std::vector<size_t> order(faces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    ASSERT_TRUE(mesh.CreateFaces(static_cast<unsigned>(faces.size())));
    for (size_t f = 0; f < faces.size(); ++f)
        mesh.GetFaces()[f] = faces[order[f]];
    mesh.CalculateNormals();
    mesh.UpdateBoundingBox();
    mesh.CalculateBoundBox();
    ASSERT_TRUE(SomeLeafFaceReachesOut(mesh, mesh.GetBoundBox()));

    Matrix view;
    view.Scale(1.0 / 50.0, 1.0 / 50.0, 1.0 / 50.0);
    view.Translate(36.0f, -36.0f, 0.0f);
    std::vector<Ray> rays;
    for (int v = 0; v < mesh.GetVertexCount(); ++v) {
        const Point p = mesh.GetVertices()[v].position.Transform(view);
        rays.push_back({p.x, p.y, 100000.0f});
    }
    for (int f = 0; f < mesh.GetFaceCount(); f += 3) {
        const Face& face = mesh.GetFaces()[f];
        const Point a = mesh.GetVertices()[face.corners[0]].position.Transform(view);
        const Point b = mesh.GetVertices()[face.corners[1]].position.Transform(view);
        rays.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 100000.0f});
    }
    const PickCount count = ExpectSamePicks(mesh, view, rays, AcceptAll);
    EXPECT_GT(count.hits, count.rays * 9 / 10);
}

// After the vertices move, the pick walks a hierarchy of the moved mesh, not the old one.
TEST(GeometryObjectPick, PickFollowsAnEditedMesh)
{
    GeometryObject mesh(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.rings = 120;
    shape.sides = 24;
    ASSERT_TRUE(Tovo::Test::BuildNoisyTorus(mesh, shape));
    Matrix view;
    view.Scale(1.0 / 40.0, 1.0 / 40.0, 1.0 / 40.0);
    std::mt19937 random(3);
    ExpectSamePicks(mesh, view, Rays(mesh, view, 200, random), AcceptAll);

    for (int v = 0; v < mesh.GetVertexCount(); ++v) {
        Point& p = mesh.GetVertices()[v].position;
        p = Point(p.x * 0.5f + 12.0f, p.y - 9.0f, p.z * 3.0f);
    }
    mesh.MeshEdited();
    const PickCount count = ExpectSamePicks(mesh, view, Rays(mesh, view, 200, random), AcceptAll);
    EXPECT_GT(count.hits, count.rays / 5);
}

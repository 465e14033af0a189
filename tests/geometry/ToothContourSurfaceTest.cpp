// Contour points moved over the surface of procedural jaws: on a flat sheet a dragged point's
// neighbours follow by the analytic shares of the drag; over a crown they stay on the mesh (a
// brute-force point-to-triangle distance) and on the face they name; the walk's failures; one
// drag is one undo step.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/ProceduralJaw.h"
#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Tovo::Test::ContourSurfaceWalk {
namespace {

using Contours::ToothContour;
using Math::GeometryObjectPoint;

constexpr int JawId = 0x10;

struct Vec {
    double x, y, z;
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator*(double f) const { return {x * f, y * f, z * f}; }
    double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double norm() const { return std::sqrt(dot(*this)); }
};

Vec Of(const Math::Point& p)
{
    return {p.x, p.y, p.z};
}

// Distance from p to the segment ab.
double SegmentDistance(const Vec& p, const Vec& a, const Vec& b)
{
    const Vec ab = b - a;
    const double t = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0, 1.0);
    return (p - (a + ab * t)).norm();
}

// Distance from p to triangle abc: the plane distance when p's foot falls inside (all three
// edge cross products agree with the normal), else the nearest of the three edges.
double TriangleDistance(const Vec& p, const Vec& a, const Vec& b, const Vec& c)
{
    const Vec n = (b - a).cross(c - a);
    const double area = n.norm();
    if (area > 0.0) {
        const Vec unit = n * (1.0 / area);
        const Vec foot = p - unit * (p - a).dot(unit);
        const bool inside = (b - a).cross(foot - a).dot(n) >= 0.0 && (c - b).cross(foot - b).dot(n) >= 0.0 &&
                            (a - c).cross(foot - c).dot(n) >= 0.0;
        if (inside)
            return std::fabs((p - a).dot(unit));
    }
    return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
}

double FaceDistance(const Geometry::GeometryObject& mesh, int face, const Math::Point& p)
{
    const int* c = mesh.GetFaces()[face].corners;
    const Geometry::Vertex* v = mesh.GetVertices();
    return TriangleDistance(Of(p), Of(v[c[0]].position), Of(v[c[1]].position), Of(v[c[2]].position));
}

double MeshDistance(const Geometry::GeometryObject& mesh, const Math::Point& p)
{
    double best = std::numeric_limits<double>::max();
    for (int f = 0; f < mesh.GetFaceCount(); ++f)
        best = std::min(best, FaceDistance(mesh, f, p));
    return best;
}

class ToothContourSurface : public ::testing::Test {
protected:
    void Build(const ProceduralJawShape& shape)
    {
        m_Shape = shape;
        m_Mesh = m_Scene.AddGeometryObject(JawId, L"jaw");
        ASSERT_TRUE(m_Mesh);
        BuildProceduralJaw(*m_Mesh, shape);
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    // The surface point above (x, y) with the face of the cell half it lies in.
    GeometryObjectPoint SurfacePoint(float x, float y) const
    {
        const int i = static_cast<int>(x / m_Shape.cell);
        const int j = static_cast<int>(y / m_Shape.cell);
        const float u = x / m_Shape.cell - static_cast<float>(i);
        const float w = y / m_Shape.cell - static_cast<float>(j);
        const int face = 2 * (j * m_Shape.cellsX + i) + (w > u ? 1 : 0);
        // The height on the flat triangle of that face.
        const Geometry::Vertex* v = m_Mesh->GetVertices();
        const int* c = m_Mesh->GetFaces()[face].corners;
        const Vec a = Of(v[c[0]].position), b = Of(v[c[1]].position), d = Of(v[c[2]].position);
        const Vec n = (b - a).cross(d - a);
        const double z = a.z - (n.x * (x - a.x) + n.y * (y - a.y)) / n.z;
        return GeometryObjectPoint(Math::Point(x, y, static_cast<float>(z)), JawId, face);
    }

    ToothContour& Contour(const std::vector<std::pair<float, float>>& places)
    {
        auto* contour = new ToothContour(&m_Scene);
        for (const auto& [x, y] : places)
            contour->GetPoints().push_back(SurfacePoint(x, y));
        m_Scene.GetToothContours()[3] = contour;
        return *contour;
    }

    Geometry::Geometry m_Scene;
    Geometry::GeometryObject* m_Mesh = nullptr;
    ProceduralJawShape m_Shape;
};

ProceduralJawShape FlatSheet()
{
    ProceduralJawShape shape;
    shape.closed = false;
    return shape;
}

// Seven points in a row across the sheet; the middle one is dragged with a span of 2: the first
// neighbours follow by 2/3 of the drag, the second by 1/3, the outer ones stay.
TEST_F(ToothContourSurface, OnAFlatSheetNeighboursFollowByTheirShareOfTheDrag)
{
    Build(FlatSheet());
    ToothContour& contour = Contour({{2.1f, 3.2f}, {4.1f, 3.2f}, {6.1f, 3.2f}, {8.1f, 3.2f}, {10.1f, 3.2f},
                                     {12.1f, 3.2f}, {14.1f, 3.2f}});
    const std::vector<GeometryObjectPoint> before = contour.GetPoints();
    const GeometryObjectPoint target = SurfacePoint(8.9f, 3.7f);
    EXPECT_TRUE(contour.DragPoint(3, 2, target));

    const Vec drag = Of(target.point) - Of(before[3].point);
    const double shares[] = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0, 2.0 / 3.0, 1.0 / 3.0, 0.0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const GeometryObjectPoint& p = contour.GetPoints()[static_cast<size_t>(i)];
        const Vec expected = Of(before[static_cast<size_t>(i)].point) + drag * shares[i];
        EXPECT_NEAR((Of(p.point) - expected).norm(), 0.0, 1e-4);
        EXPECT_EQ(p.objectId, JawId);
        EXPECT_EQ(p.index, SurfacePoint(p.point.x, p.point.y).index) << "the face under the point";
    }
}

// Over a crown dome the followers walk up and down the slope: each ends on the mesh, on the face
// it names, no farther in a straight line than its share of the drag (a walk over a bent surface
// cuts no corner) and not much nearer either.
TEST_F(ToothContourSurface, OverACrownTheFollowersStayOnTheSurface)
{
    ProceduralJawShape shape;
    shape.crowns = {{8.0f, 3.0f, 2.5f, 3.0f}};
    Build(shape);
    std::vector<std::pair<float, float>> ring;
    for (int k = 0; k < 12; ++k) {
        const double angle = 2.0 * M_PI * k / 12.0;
        ring.emplace_back(static_cast<float>(8.0 + 1.6 * std::cos(angle)), static_cast<float>(3.0 + 1.6 * std::sin(angle)));
    }
    ToothContour& contour = Contour(ring);
    const std::vector<GeometryObjectPoint> before = contour.GetPoints();
    // The first point is pulled outwards down the slope, over the wrap of the closed contour.
    const GeometryObjectPoint target = SurfacePoint(10.3f, 3.4f);
    EXPECT_TRUE(contour.DragPoint(0, 3, target));

    const double drag = (Of(target.point) - Of(before[0].point)).norm();
    for (int g = 1; g <= 3; ++g) {
        for (const int i : {12 - g, g}) {
            SCOPED_TRACE(i);
            const GeometryObjectPoint& p = contour.GetPoints()[static_cast<size_t>(i)];
            EXPECT_LT(MeshDistance(*m_Mesh, p.point), 1e-4);
            EXPECT_LT(FaceDistance(*m_Mesh, p.index, p.point), 1e-4);
            const double moved = (Of(p.point) - Of(before[static_cast<size_t>(i)].point)).norm();
            const double share = (1.0 - g / 4.0) * drag;
            EXPECT_LE(moved, share + 1e-4);
            EXPECT_GT(moved, 0.7 * share);
        }
    }
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(Of(contour.GetPoints()[static_cast<size_t>(i)].point).x, Of(before[static_cast<size_t>(i)].point).x);
}

// A span of 0 moves only the dragged point and answers false; a span past the contour's size is
// cut to the other points; a walk toward the point itself or off the sheet's border fails and
// leaves the point.
TEST_F(ToothContourSurface, TheWalksFailuresLeaveThePoint)
{
    Build(FlatSheet());
    ToothContour& contour = Contour({{2.1f, 3.2f}, {4.1f, 3.2f}, {6.1f, 3.2f}});
    const std::vector<GeometryObjectPoint> before = contour.GetPoints();
    EXPECT_FALSE(contour.DragPoint(1, 0, SurfacePoint(4.6f, 3.3f)));
    EXPECT_EQ(contour.GetPoints()[0].point, before[0].point);
    EXPECT_EQ(contour.GetPoints()[2].point, before[2].point);
    EXPECT_FLOAT_EQ(contour.GetPoints()[1].point.x, 4.6f);

    // Span 9 on three points is cut to 2: each of the two others follows from both sides, as
    // first neighbour (2/3) and as second (1/3), so by the whole drag.
    contour.EndPointDrag();
    const std::vector<GeometryObjectPoint> middle = contour.GetPoints();
    EXPECT_TRUE(contour.DragPoint(1, 9, SurfacePoint(4.6f, 4.3f)));
    for (const int i : {0, 2})
        EXPECT_NEAR(contour.GetPoints()[static_cast<size_t>(i)].point.y - middle[static_cast<size_t>(i)].point.y, 1.0, 1e-4);
    EXPECT_FALSE(contour.DragPoint(7, 1, SurfacePoint(4.6f, 4.3f)));

    GeometryObjectPoint point = SurfacePoint(1.1f, 1.2f);
    const GeometryObjectPoint start = point;
    struct Case {
        const char* name;
        Math::VectorD target;
    } cases[] = {
        {"toward itself", Math::VectorD(point.point)},
        {"past the border", Math::VectorD(-3.0, 1.2, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(contour.MovePointOnSurface(point, c.target));
        EXPECT_EQ(point.point, start.point);
        EXPECT_EQ(point.index, start.index);
    }
    // A point of a mesh the scene does not hold is left where it is, and that is no failure.
    GeometryObjectPoint elsewhere(Math::Point(1.0f, 1.0f, 0.0f), JawId + 1, 0);
    EXPECT_TRUE(contour.MovePointOnSurface(elsewhere, Math::VectorD(2.0, 1.0, 0.0)));
    EXPECT_EQ(elsewhere.point, Math::Point(1.0f, 1.0f, 0.0f));
}

// The moves of one drag make one undo step that puts back the point and its followers.
TEST_F(ToothContourSurface, OneDragIsOneUndoStep)
{
    Build(FlatSheet());
    ToothContour& contour = Contour({{2.1f, 3.2f}, {4.1f, 3.2f}, {6.1f, 3.2f}, {8.1f, 3.2f}, {10.1f, 3.2f}});
    const std::vector<GeometryObjectPoint> before = contour.GetPoints();
    EXPECT_TRUE(contour.DragPoint(2, 2, SurfacePoint(6.4f, 3.5f)));
    EXPECT_TRUE(contour.DragPoint(2, 2, SurfacePoint(6.9f, 4.2f)));
    contour.EndPointDrag();
    const std::vector<GeometryObjectPoint> after = contour.GetPoints();

    EXPECT_EQ(UndoAllSteps(), 1);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(contour.GetPoints()[i].point, before[i].point) << i;
        EXPECT_EQ(contour.GetPoints()[i].index, before[i].index) << i;
    }
    RedoAllSteps();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(contour.GetPoints()[i].point, after[i].point) << i;
}

} // namespace
} // namespace Tovo::Test::ContourSurfaceWalk

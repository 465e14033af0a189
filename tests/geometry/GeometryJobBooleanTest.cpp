// The mesh boolean on boxes whose unions and differences have volumes known in closed form:
// the result must be closed, wound as scene meshes are, and enclose exactly that volume.
#include "tovo/geometry/GeometryJobBoolean.h"

#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/MeshCutTestSupport.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using Tovo::Geometry::GeometryJobBoolean;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;
using Tovo::Test::IsClosedAndConsistent;

namespace {

class BooleanJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    GeometryObject* Box(const Point& low, const Point& high)
    {
        GeometryObject* box = Tovo::Test::AddOperand(*scene, L"Box");
        EXPECT_TRUE(Tovo::Test::MakeBox(*box, low, high));
        return box;
    }

    // Runs the operation and hands over the result (null when none).
    std::unique_ptr<GeometryObject> Combine(GeometryObject* a, GeometryObject* b, int operation, bool* flag = nullptr)
    {
        GeometryJobBoolean job(scene.get(), 0.01);
        job.SetOperands(a, b, operation);
        job.DoThreadJob();
        if (flag)
            *flag = job.GetResult();
        return std::unique_ptr<GeometryObject>(job.TakeResult());
    }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
};

TEST_F(BooleanJob, MissingOperandLeavesTheFlagAndBuildsNothing)
{
    GeometryObject* a = Box(Point(0, 0, 0), Point(10, 10, 10));
    GeometryJobBoolean job(scene.get(), 0.01);
    job.SetOperands(a, nullptr, GeometryJobBoolean::Union);
    job.DoThreadJob();
    EXPECT_TRUE(job.GetResult());
    EXPECT_EQ(job.TakeResult(), nullptr);
}

// Boxes A = [0, 10]^3 and B in several placements; the expected volumes are exact.
TEST_F(BooleanJob, BoxVolumesMatchTheClosedForm)
{
    struct Case {
        const char* name;
        Point low;
        Point high;
        double unionVolume;
        double differenceVolume;
        double restrictedVolume; // 0: no result
    };
    const Case cases[] = {
        // Overlap 5 x 7 x 8 = 280 in general position: no face of one lies in a face plane of the other.
        {"corner overlap", Point(5, 3, 2), Point(15, 13, 12), 1720.0, 720.0, 720.0},
        // A bar through A from side to side: a tunnel of 2 x 2 x 10 cross-section... through x.
        {"tunnel", Point(-2, 4, 4.5f), Point(12, 6, 6.5f), 1000.0 + 2 * 2 * 2 * 2, 1000.0 - 40.0, 960.0},
        // B inside A with its top in A's top (B's top faces lie in A's, one of them crossed by no
        // edge of A): the union is A, the difference A with a pocket open at the top.
        {"inside touching the top", Point(2, 3, 4), Point(6, 7, 10), 1000.0, 1000.0 - 96.0, 1000.0 - 96.0},
        // B wholly inside A: the union is A, the difference A with a cavity.
        {"inside", Point(3, 3, 3), Point(5, 6, 7), 1000.0, 1000.0 - 24.0, 0.0},
        // B apart from A: the union holds both, the difference is A, the restricted one nothing.
        {"apart", Point(20, 20, 20), Point(22, 23, 24), 1024.0, 1000.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryObject* a = Box(Point(0, 0, 0), Point(10, 10, 10));
        GeometryObject* b = Box(c.low, c.high);
        const double expected[3] = {c.unionVolume, c.differenceVolume, c.restrictedVolume};
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(operation);
            bool flag = false;
            const std::unique_ptr<GeometryObject> result = Combine(a, b, operation, &flag);
            if (expected[operation] == 0.0) {
                EXPECT_EQ(result, nullptr);
                continue;
            }
            ASSERT_NE(result, nullptr);
            EXPECT_TRUE(flag);
            EXPECT_TRUE(IsClosedAndConsistent(*result));
            EXPECT_NEAR(result->GetSignedVolume(), -expected[operation], 1e-4 * expected[operation]);
        }
        // The operands are read only.
        EXPECT_NEAR(a->GetSignedVolume(), -1000.0, 1e-3);
    }
}

// A box and an 18-sided prism standing beside it, its side facet nearest the box 0.0076 from the
// box's face (inside the tolerance) without touching it: the union encloses both, the difference
// the box. Where the tolerance cannot tell the near faces apart the job may refuse, but a result
// it gives is closed and encloses that volume.
TEST_F(BooleanJob, FacesNearerThanTheToleranceGiveTheExactVolumeOrNone)
{
    GeometryObject* a = Box(Point(0, 0, 0), Point(6.5f, 0.5f, 2));
    GeometryObject* b = Tovo::Test::AddOperand(*scene, L"Prism");
    ASSERT_TRUE(Tovo::Test::MakeCylinder(*b, Point(4, 1, 0), 0.5f, 8, 18));
    const double boxVolume = 6.5 * 0.5 * 2;
    // 18 triangles of radius 0.5 and angle 20 degrees, 8 high.
    const double prismVolume = 18 * 0.5 * 0.5 * 0.5 * std::sin(20 * M_PI / 180) * 8;
    const double expected[3] = {boxVolume + prismVolume, boxVolume, boxVolume};
    for (int operation = 0; operation < 3; ++operation) {
        SCOPED_TRACE(operation);
        bool flag = true;
        const std::unique_ptr<GeometryObject> result = Combine(a, b, operation, &flag);
        if (!result) {
            EXPECT_FALSE(flag);
            continue;
        }
        EXPECT_TRUE(flag);
        EXPECT_TRUE(IsClosedAndConsistent(*result));
        EXPECT_NEAR(-result->GetSignedVolume(), expected[operation], 1e-4 * expected[operation]);
    }
}

// Restricted difference drops the shells of A that the cut never reaches.
TEST_F(BooleanJob, RestrictedDifferenceKeepsOnlyTheShellTheCutReaches)
{
    GeometryObject* a = Box(Point(0, 0, 0), Point(10, 10, 10));
    GeometryObject* far = Box(Point(30, 0, 0), Point(40, 10, 10));
    GeometryObject* twoShells = Tovo::Test::AddOperand(*scene, L"Two shells");
    ASSERT_TRUE(twoShells->MergeMeshes({a, far}));
    GeometryObject* b = Box(Point(5, 3, 2), Point(15, 13, 12));
    const std::unique_ptr<GeometryObject> restricted = Combine(twoShells, b, GeometryJobBoolean::RestrictedDifference);
    ASSERT_NE(restricted, nullptr);
    EXPECT_TRUE(IsClosedAndConsistent(*restricted));
    EXPECT_NEAR(restricted->GetSignedVolume(), -720.0, 1e-3);
    const std::unique_ptr<GeometryObject> difference = Combine(twoShells, b, GeometryJobBoolean::Difference);
    ASSERT_NE(difference, nullptr);
    EXPECT_NEAR(difference->GetSignedVolume(), -1720.0, 1e-3);
}

// Faces away from the other operand skip the cut and join the result whole: a component of A far
// away, a component of B far away, B inside a fine sphere (the ray that decides inside or outside
// leaves through faces far from B) and a fine sphere cut at its side (its cut region borders on
// faces that share only a corner with it). In each the union is the difference plus B, the
// difference of the sphere is its restricted difference (which works on every face), and every
// face of A away from B comes out unchanged.
TEST_F(BooleanJob, FacesAwayFromTheCutJoinTheResultWhole)
{
    const auto merged = [this](std::initializer_list<GeometryObject*> parts) {
        GeometryObject* object = Tovo::Test::AddOperand(*scene, L"Parts");
        EXPECT_TRUE(object->MergeMeshes(parts));
        return object;
    };
    const auto sphere = [this]() {
        GeometryObject* object = Tovo::Test::AddOperand(*scene, L"Sphere");
        EXPECT_TRUE(Tovo::Test::MakeSphere(*object, Point(0, 0, 0), 10.0f, 40, 80));
        return object;
    };
    // A face as its corners, starting at the least, so that a face and its copy compare equal.
    using Corners = std::array<std::array<float, 3>, 3>;
    const auto cornersOf = [](const GeometryObject& mesh, int f) {
        Corners corners;
        for (int k = 0; k < 3; ++k) {
            const Point& p = mesh.GetVertices()[mesh.GetFaces()[f].corners[k]].position;
            corners[static_cast<size_t>(k)] = {p.x, p.y, p.z};
        }
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
        return corners;
    };
    struct Case {
        const char* name;
        GeometryObject* a;
        GeometryObject* b;
        double differenceVolume; // 0: the restricted difference's
    };
    const double sphereVolume = -sphere()->GetSignedVolume();
    const Case cases[] = {
        {"far component of A", merged({Box(Point(0, 0, 0), Point(10, 10, 10)), Box(Point(30, 0, 0), Point(40, 10, 10))}),
         Box(Point(5, 3, 2), Point(15, 13, 12)), 1720.0},
        {"far component of B", Box(Point(0, 0, 0), Point(10, 10, 10)),
         merged({Box(Point(5, 3, 2), Point(15, 13, 12)), Box(Point(30, 0, 0), Point(32, 2, 2))}), 720.0},
        {"inside a fine sphere", sphere(), Box(Point(-1, -1, -1), Point(1, 1, 1)), sphereVolume - 8.0},
        {"fine sphere cut at its side", sphere(), Box(Point(6, -1, -1), Point(12, 1, 1)), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<GeometryObject> difference = Combine(c.a, c.b, GeometryJobBoolean::Difference);
        const std::unique_ptr<GeometryObject> united = Combine(c.a, c.b, GeometryJobBoolean::Union);
        ASSERT_NE(difference, nullptr);
        ASSERT_NE(united, nullptr);
        EXPECT_TRUE(IsClosedAndConsistent(*difference));
        EXPECT_TRUE(IsClosedAndConsistent(*united));
        double expected = c.differenceVolume;
        if (expected == 0.0) {
            const std::unique_ptr<GeometryObject> restricted =
                Combine(c.a, c.b, GeometryJobBoolean::RestrictedDifference);
            ASSERT_NE(restricted, nullptr);
            EXPECT_EQ(difference->GetFaceCount(), restricted->GetFaceCount());
            expected = -restricted->GetSignedVolume();
        }
        EXPECT_NEAR(-difference->GetSignedVolume(), expected, 1e-6 * expected);
        EXPECT_NEAR(-united->GetSignedVolume(), expected - c.b->GetSignedVolume(), 1e-6 * expected);
        // Faces of A whose boxes lie more than a unit away from B's box.
        const Point& first = c.b->GetVertices()[0].position;
        Tovo::Math::BoundingBox away(first, first);
        for (int v = 1; v < c.b->GetVertexCount(); ++v)
            away.IncludePoint(c.b->GetVertices()[v].position);
        away.Expand(1.0f);
        std::set<Corners> farFaces;
        for (int f = 0; f < c.a->GetFaceCount(); ++f) {
            const Corners corners = cornersOf(*c.a, f);
            const auto point = [&corners](int k) {
                const std::array<float, 3>& p = corners[static_cast<size_t>(k)];
                return Point(p[0], p[1], p[2]);
            };
            if (!away.MayIntersectTriangle(point(0), point(1), point(2)))
                farFaces.insert(corners);
        }
        EXPECT_FALSE(farFaces.empty());
        for (const GeometryObject* result : {difference.get(), united.get()}) {
            size_t kept = 0;
            for (int f = 0; f < result->GetFaceCount(); ++f)
                kept += farFaces.count(cornersOf(*result, f));
            EXPECT_EQ(kept, farFaces.size());
        }
    }
}

// A short edge far from the cut still collapses: a box whose corner is split into two points
// 0.001 apart (two sliver faces along the short edge) comes out as the plain box does.
TEST_F(BooleanJob, ShortEdgesAwayFromTheCutCollapse)
{
    GeometryObject* plain = Box(Point(30, 0, 0), Point(40, 10, 10));
    std::vector<Point> points;
    for (int v = 0; v < plain->GetVertexCount(); ++v)
        points.push_back(plain->GetVertices()[v].position);
    std::vector<Tovo::Geometry::Face> faces(plain->GetFaces(), plain->GetFaces() + plain->GetFaceCount());
    // Face (v, n1, n2) takes the new corner v', and slivers (v, n1, v') and (v', n2, v) close the mesh.
    const int v = faces[0].corners[0];
    const int n1 = faces[0].corners[1];
    const int n2 = faces[0].corners[2];
    const int split = static_cast<int>(points.size());
    points.push_back(Point(points[static_cast<size_t>(v)].x + 0.001f, points[static_cast<size_t>(v)].y,
                           points[static_cast<size_t>(v)].z));
    faces[0].corners[0] = split;
    faces.emplace_back(v, n1, split);
    faces.emplace_back(split, n2, v);
    GeometryObject* sliver = Tovo::Test::AddOperand(*scene, L"Sliver");
    ASSERT_TRUE(Tovo::Test::SetSceneMesh(*sliver, points, faces));
    ASSERT_TRUE(IsClosedAndConsistent(*sliver));

    GeometryObject* b = Box(Point(5, 3, 2), Point(15, 13, 12));
    const double expected[2] = {2720.0, 1720.0};
    for (int operation : {GeometryJobBoolean::Union, GeometryJobBoolean::Difference}) {
        SCOPED_TRACE(operation);
        std::unique_ptr<GeometryObject> results[2];
        int index = 0;
        for (GeometryObject* far : {plain, sliver}) {
            GeometryObject* a = Tovo::Test::AddOperand(*scene, L"Two shells");
            ASSERT_TRUE(a->MergeMeshes({Box(Point(0, 0, 0), Point(10, 10, 10)), far}));
            results[index] = Combine(a, b, operation);
            ASSERT_NE(results[index], nullptr);
            EXPECT_TRUE(IsClosedAndConsistent(*results[index]));
            EXPECT_NEAR(-results[index]->GetSignedVolume(), expected[operation], 1e-3);
            ++index;
        }
        EXPECT_EQ(results[1]->GetFaceCount(), results[0]->GetFaceCount());
    }
}

// The result is placed in world space: operands moved by their matrices are combined where they
// stand, and the result carries the inverse of the scene matrix and a fresh id.
TEST_F(BooleanJob, OperandsAreCombinedWhereTheirMatricesPutThem)
{
    GeometryObject* a = Box(Point(0, 0, 0), Point(10, 10, 10));
    GeometryObject* b = Box(Point(0, 0, 0), Point(10, 10, 10));
    Tovo::Math::Matrix shift;
    shift.Translate(5, 3, 2);
    b->SetMatrix(shift, nullptr);
    const std::unique_ptr<GeometryObject> result = Combine(a, b, GeometryJobBoolean::Difference);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(result->GetSignedVolume(), -720.0, 1e-3);
    EXPECT_NE(result->GetObjectId(), a->GetObjectId());
    EXPECT_NE(result->GetObjectId(), b->GetObjectId());
}

} // namespace

namespace {

// Operands that defeat the cut (identical boxes, a box sharing a corner, one open triangle,
// zero-area and repeated faces, random triangle soup) may give no result, but never an open
// one, and the run always ends.
TEST_F(BooleanJob, DegenerateOperandsGiveAClosedResultOrNone)
{
    const auto mesh = [this](const std::vector<Point>& points, const std::vector<Tovo::Geometry::Face>& faces) {
        GeometryObject* object = Tovo::Test::AddOperand(*scene, L"Mesh");
        EXPECT_TRUE(Tovo::Test::SetSceneMesh(*object, points, faces));
        return object;
    };
    std::vector<Point> soupPoints;
    std::vector<Tovo::Geometry::Face> soupFaces;
    unsigned state = 7;
    for (int v = 0; v < 24; ++v) {
        float c[3];
        for (float& value : c) {
            state = state * 1103515245u + 12345u;
            value = static_cast<float>((state >> 8) % 1200) / 100.0f - 1.0f;
        }
        soupPoints.emplace_back(c[0], c[1], c[2]);
    }
    for (int f = 0; f < 20; ++f)
        soupFaces.emplace_back(f % 24, (f * 5 + 1) % 24, (f * 7 + 3) % 24);

    struct Case {
        const char* name;
        GeometryObject* b;
    };
    GeometryObject* a = Box(Point(0, 0, 0), Point(10, 10, 10));
    const Case cases[] = {
        {"same box", Box(Point(0, 0, 0), Point(10, 10, 10))},
        {"open triangle", mesh({Point(2, 2, -3), Point(8, 3, 14), Point(3, 8, 5)}, {{0, 1, 2}})},
        {"zero-area and repeated faces",
         mesh({Point(2, 2, 2), Point(12, 3, 4), Point(3, 12, 5), Point(7, 7, 3.5f)}, {{0, 1, 2}, {0, 1, 3}, {0, 1, 2}, {2, 1, 0}, {0, 0, 1}})},
        {"triangle soup", mesh(soupPoints, soupFaces)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(operation);
            bool flag = true;
            const std::unique_ptr<GeometryObject> result = Combine(a, c.b, operation, &flag);
            if (result) {
                EXPECT_TRUE(flag);
                EXPECT_TRUE(IsClosedAndConsistent(*result));
            } else {
                EXPECT_FALSE(flag);
            }
        }
    }
}

} // namespace

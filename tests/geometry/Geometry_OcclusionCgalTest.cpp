// The scene's occlusion distances on real-sized facing jaws against an independent search: every
// opposing vertex within reach found by CGAL's AABB tree (a box query over the other jaw's
// vertices), each pair judged by the contact rule in double precision; and the map on one core
// against the map spread over all.

#include "tests/geometry/FacingJawsMesh.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Simple_cartesian.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sched.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;

namespace {

using Kernel = CGAL::Simple_cartesian<double>;

struct WorldVertex {
    Kernel::Point_3 p;
    Kernel::Vector_3 n; // unit world direction of the vertex normal
};

// A vertex of the other jaw as an AABB-tree primitive.
struct VertexPrimitive {
    using Id = std::vector<WorldVertex>::const_iterator;
    using Point = Kernel::Point_3;
    using Datum = Kernel::Point_3;
    VertexPrimitive() = default;
    explicit VertexPrimitive(Id it) : m_Id(it) {}
    const Id& id() const { return m_Id; }
    Datum datum() const { return m_Id->p; }
    Point reference_point() const { return m_Id->p; }
    Id m_Id;
};
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, VertexPrimitive>>;

std::vector<WorldVertex> WorldVertices(const GeometryObject& object, const Matrix& m)
{
    const auto apply = [&m](double x, double y, double z) {
        return Kernel::Point_3(m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12],
                               m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13],
                               m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14]);
    };
    std::vector<WorldVertex> result;
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const auto& vertex = object.GetVertices()[v];
        const auto& q = vertex.position;
        const auto& n = vertex.normal;
        const Kernel::Point_3 p = apply(q.x, q.y, q.z);
        Kernel::Vector_3 d = apply(double(q.x) + n.x, double(q.y) + n.y, double(q.z) + n.z) - p;
        const double length = std::sqrt(d.squared_length());
        result.push_back({p, length > 0 ? d / length : d});
    }
    return result;
}

constexpr double Reach = 1.5;
constexpr double Facing = 0.7;
constexpr double NoContact = 10.0;

// Smallest contact value of every vertex of a against the vertices of b, with the two limits
// moved by shift (to find the vertices whose answer hangs on a rounding at a limit).
std::vector<double> Oracle(const std::vector<WorldVertex>& a, const std::vector<WorldVertex>& b, const Tree& treeOfB,
                           double shift, bool aIsFirst)
{
    std::vector<double> result(a.size(), NoContact);
    std::vector<VertexPrimitive::Id> near;
    for (size_t i = 0; i < a.size(); ++i) {
        near.clear();
        // The cube around the vertex holds every vertex within reach; the rule below keeps those.
        const Kernel::Vector_3 corner(Reach + 0.01, Reach + 0.01, Reach + 0.01);
        treeOfB.all_intersected_primitives(Kernel::Iso_cuboid_3(a[i].p - corner, a[i].p + corner),
                                           std::back_inserter(near));
        for (const auto& it : near) {
            // The rule is stated from the upper (first) jaw's vertex towards the lower one's.
            const WorldVertex& first = aIsFirst ? a[i] : *it;
            const WorldVertex& second = aIsFirst ? *it : a[i];
            Kernel::Vector_3 u = second.p - first.p;
            const double l = std::sqrt(u.squared_length());
            if (l >= Reach + shift || l == 0.0)
                continue;
            u = u / l;
            const double dotA = u * first.n;
            const double dotB = -(u * second.n);
            const double limit = Facing + shift;
            double value;
            if (dotA <= limit && dotB <= limit)
                value = l;
            else if (dotA > limit && dotB > limit)
                value = -l;
            else
                continue;
            result[i] = std::min(result[i], value);
        }
    }
    return result;
}

// 50 x 40 mm jaws on a 0.25 mm grid; cusps of 1.5 mm, the gap between them running from -0.25
// (biting into each other) to 1.45 mm; the upper grid is offset by half a step. The lower jaw is
// placed by a small turn and shift, as after a drag.
class FacingJaws : public testing::Test
{
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        upper = scene->AddGeometryObject(0, L"Maxilla");
        lower = scene->AddGeometryObject(0x10000, L"Mandible");
        Tovo::Test::JawSlab slab;
        slab.columns = 201;
        slab.rows = 161;
        slab.spacing = 0.25f;
        slab.originX = -25.0f;
        slab.originY = -20.0f;
        slab.thickness = 4.0f;
        const auto cusps = [](float x, float y) { return 1.5f * std::sin(x / 6.0f) * std::cos(y / 5.0f); };
        slab.height = cusps;
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, slab));
        slab.upper = true;
        slab.originX += 0.125f;
        slab.originY += 0.125f;
        slab.height = [cusps](float x, float y) { return cusps(x, y) + 0.6f + 0.85f * std::sin(x / 4.0f + y / 7.0f); };
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, slab));
        scene->OrderObjects();
        Matrix moved;
        moved.Translate(0.05f, -0.03f, 0.02f);
        moved.RotateX(0.3f);
        moved.RotateZ(-0.2f);
        lower->SetMatrix(moved, nullptr);
    }
    // The history keeps the lower jaw's move: drop it while the scene still exists.
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    GeometryObject* upper = nullptr;
    GeometryObject* lower = nullptr;
};

TEST_F(FacingJaws, DistancesMatchCgalPerVertex)
{
    scene->StartOcclusionCalculation();

    const auto worldUpper = WorldVertices(*upper, upper->GetMatrix());
    const auto worldLower = WorldVertices(*lower, lower->GetMatrix());
    Tree treeOfUpper, treeOfLower;
    for (auto it = worldUpper.begin(); it != worldUpper.end(); ++it)
        treeOfUpper.insert(VertexPrimitive(it));
    for (auto it = worldLower.begin(); it != worldLower.end(); ++it)
        treeOfLower.insert(VertexPrimitive(it));
    treeOfUpper.build();
    treeOfLower.build();

    int compared = 0, ambiguous = 0, contacts = 0, overlaps = 0;
    for (auto [object, world, other, tree, first] :
         {std::tuple{upper, &worldUpper, &worldLower, &treeOfLower, true},
          std::tuple{lower, &worldLower, &worldUpper, &treeOfUpper, false}}) {
        const auto strict = Oracle(*world, *other, *tree, -1e-5, first);
        const auto loose = Oracle(*world, *other, *tree, 1e-5, first);
        ASSERT_EQ(object->GetSecondaryColorCount(), object->GetVertexCount());
        for (size_t v = 0; v < world->size(); ++v) {
            if (std::abs(strict[v] - loose[v]) > 1e-5) {
                ++ambiguous;
                continue;
            }
            ++compared;
            contacts += strict[v] < NoContact;
            overlaps += strict[v] < 0;
            ASSERT_NEAR(object->GetSecondaryColors()[v].a, strict[v], 1e-5) << "jaw " << object->GetObjectId() << " vertex " << v;
        }
    }
    // A real bite: most occlusal vertices meet the other jaw, some reach into it, and only a
    // handful of answers hang on a rounding at a limit.
    EXPECT_GT(contacts, compared / 4);
    EXPECT_GT(overlaps, 100);
    EXPECT_LT(ambiguous, compared / 1000);
    std::printf("compared %d vertices, %d with contact, %d overlapping, %d at a limit\n", compared, contacts, overlaps,
                ambiguous);
}

// The map is spread over the cores the process may use; on one core it must come out the same,
// bit for bit (the distances are minima, which no order of taking them can change).
TEST_F(FacingJaws, MapOnOneCoreEqualsTheMapOnAll)
{
    scene->StartOcclusionCalculation();
    std::vector<float> onAll;
    for (const GeometryObject* jaw : {upper, lower})
        for (int v = 0; v < jaw->GetVertexCount(); ++v)
            onAll.push_back(jaw->GetSecondaryColors()[v].a);

    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    scene->StartOcclusionCalculation();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);

    size_t i = 0;
    for (const GeometryObject* jaw : {upper, lower})
        for (int v = 0; v < jaw->GetVertexCount(); ++v, ++i)
            ASSERT_EQ(jaw->GetSecondaryColors()[v].a, onAll[i]) << "jaw " << jaw->GetObjectId() << " vertex " << v;
    EXPECT_GT(std::count_if(onAll.begin(), onAll.end(), [](float d) { return d < 0.0f; }), 100);
}

} // namespace

// Collision colours when a mesh's colour array cannot be had: that mesh is shown without
// collision colours instead of colours worked out from an earlier map. This executable replaces
// the global allocation functions (FailingAllocator.cpp), so it holds nothing else.
#include "tests/geometry/BooleanShapes.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/LogCapture.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Color.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// While set, the first request of exactly this many bytes fails (and the size is cleared).
std::atomic<size_t> g_FailingSize{0};

bool FailsOnce(size_t size)
{
    size_t failing = size;
    return g_FailingSize.compare_exchange_strong(failing, 0);
}

using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;

// Counts the vertices of a mesh with white colours and with the collision colour (red).
void CountColours(const GeometryObject& mesh, int& white, int& red)
{
    white = red = 0;
    for (int v = 0; v < mesh.GetSecondaryColorCount(); ++v) {
        const Tovo::Math::Color& c = mesh.GetSecondaryColors()[v];
        white += c.r == 1.0f && c.g == 1.0f && c.b == 1.0f ? 1 : 0;
        red += c.r == 1.0f && c.g == 0.0f && c.b == 0.0f ? 1 : 0;
    }
}

TEST(CollisionColours, MeshWhoseColoursCannotBeHadIsShownWithoutThemAndTheOthersAreRedone)
{
    Tovo::Geometry::Geometry scene;
    GeometryObject* first = scene.AddGeometryObject(0x10000, L"first");
    GeometryObject* second = scene.AddGeometryObject(0x10001, L"second");
    // Two crossing cylinders with different vertex counts (so their colour arrays differ in size).
    ASSERT_TRUE(Tovo::Test::MakeCylinder(*first, Point(0, 0, 0), 2.0f, 10.0f, 300));
    ASSERT_TRUE(Tovo::Test::MakeCylinder(*second, Point(1.5f, 0, 2), 2.0f, 10.0f, 250));

    ASSERT_TRUE(scene.CalculateCollisions());
    ASSERT_GT(scene.GetCollidingFaceCount(), 0);
    int white = 0, red = 0;
    CountColours(*first, white, red);
    ASSERT_GT(red, 0);
    ASSERT_EQ(first->GetSecondaryColorCount(), first->GetVertexCount());

    // The first mesh's colour array fails: it loses its colours; the second, now colliding with
    // nothing, is white all over.
    const Tovo::Test::LogCapture log;
    Tovo::Test::SetAllocationFailure(&FailsOnce);
    g_FailingSize = sizeof(Tovo::Math::Color) * static_cast<size_t>(first->GetVertexCount());
    EXPECT_TRUE(scene.CalculateCollisions());
    Tovo::Test::SetAllocationFailure(nullptr);
    EXPECT_EQ(g_FailingSize.load(), 0u);
    EXPECT_EQ(first->GetSecondaryColorCount(), 0);
    EXPECT_EQ(scene.GetCollidingFaceCount(), 0);
    CountColours(*second, white, red);
    EXPECT_EQ(white, second->GetVertexCount());
    EXPECT_EQ(log.Count("Renderable::CreateVertexSecondaryColors memory error"), 1) << log.Printed();

    // With memory again both are coloured.
    ASSERT_TRUE(scene.CalculateCollisions());
    CountColours(*first, white, red);
    EXPECT_GT(red, 0);
}

} // namespace

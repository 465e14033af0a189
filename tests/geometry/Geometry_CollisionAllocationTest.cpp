// Collision colours when a mesh's colour array cannot be had: that mesh is shown without
// collision colours instead of colours worked out from an earlier map. This executable replaces
// the global allocation functions, so it holds nothing else.
#include "tests/geometry/BooleanShapes.h"
#include "tests/opengl/LogCapture.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Color.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// While set, the first request of exactly this many bytes fails (and the size is cleared).
std::atomic<size_t> g_FailingSize{0};

void* Allocate(size_t size) noexcept
{
    size_t failing = size;
    if (size != 0 && g_FailingSize.compare_exchange_strong(failing, 0))
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size)
{
    void* memory = Allocate(size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

} // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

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
    g_FailingSize = sizeof(Tovo::Math::Color) * static_cast<size_t>(first->GetVertexCount());
    EXPECT_TRUE(scene.CalculateCollisions());
    EXPECT_EQ(g_FailingSize.load(), 0u);
    EXPECT_EQ(first->GetSecondaryColorCount(), 0);
    EXPECT_EQ(scene.GetCollidingFaceCount(), 0);
    CountColours(*second, white, red);
    EXPECT_EQ(white, second->GetVertexCount());
    EXPECT_EQ(log.Count("Renderable::CreateVertexSecondaryColors memory error"), 1) << log.Text();

    // With memory again both are coloured.
    ASSERT_TRUE(scene.CalculateCollisions());
    CountColours(*first, white, red);
    EXPECT_GT(red, 0);
}

} // namespace

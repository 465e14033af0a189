// An implant layer whose new mesh cannot be allocated keeps its old mesh whole: its faces never
// index vertices of the new, shorter vertex array. This executable replaces the global
// allocation functions (FailingAllocator.cpp), so it holds nothing else.
#include "tests/support/FailingAllocator.h"
#include "tovo/implants/ImplantLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

namespace {

using Tovo::Implants::ImplantLayer;

// While armed: the first request of the face array's byte size after one of the vertex array's
// byte size fails, so the vertices of the new mesh are had and its faces are not.
std::atomic<bool> g_Armed{false};
std::atomic<bool> g_VerticesHad{false};
std::atomic<std::size_t> g_VertexBytes{0};
std::atomic<std::size_t> g_FaceBytes{0};

bool FailsTheFacesAfterTheVertices(std::size_t size)
{
    if (!g_Armed)
        return false;
    if (size == g_VertexBytes)
        g_VerticesHad = true;
    return g_VerticesHad && size == g_FaceBytes;
}

TEST(ImplantLayerAllocation, FacesThatCannotBeHadLeaveTheOldMeshWhole)
{
    // The old mesh: a two-segment body of 36 sides; the new one a single segment of 8 sides.
    ImplantLayer layer;
    layer.SetSides(36);
    layer.SetHeights({4.0, 6.0});
    layer.SetRadii({2.0, 2.0, 1.5});
    ASSERT_TRUE(layer.Generate());
    const int oldVertices = layer.GetVertexCount();
    const int oldFaces = layer.GetFaceCount();

    ImplantLayer smaller;
    smaller.SetSides(8);
    smaller.SetHeights({3.0});
    smaller.SetRadii({1.0, 1.0});
    ASSERT_TRUE(smaller.Generate());
    ASSERT_LT(smaller.GetVertexCount(), oldVertices);
    g_VertexBytes = static_cast<std::size_t>(smaller.GetVertexCount()) * sizeof(Tovo::Geometry::Vertex);
    g_FaceBytes = static_cast<std::size_t>(smaller.GetFaceCount()) * sizeof(Tovo::Geometry::Face);

    layer.SetSides(8);
    layer.SetHeights({3.0});
    layer.SetRadii({1.0, 1.0});
    g_Armed = true;
    Tovo::Test::SetAllocationFailure(FailsTheFacesAfterTheVertices);
    const bool built = layer.Generate();
    Tovo::Test::SetAllocationFailure(nullptr);
    g_Armed = false;
    ASSERT_TRUE(g_VerticesHad) << "the failure met no allocation of the new vertices";

    EXPECT_FALSE(built);
    EXPECT_EQ(layer.GetVertexCount(), oldVertices);
    EXPECT_EQ(layer.GetFaceCount(), oldFaces);
    const Tovo::Geometry::Face* faces = layer.GetFaces();
    for (int f = 0; f < layer.GetFaceCount(); ++f)
        for (int corner : faces[f].corners)
            ASSERT_LT(corner, layer.GetVertexCount()) << "face " << f;

    // Once memory is there again the new mesh is built.
    ASSERT_TRUE(layer.Generate());
    EXPECT_EQ(layer.GetVertexCount(), smaller.GetVertexCount());
    EXPECT_EQ(layer.GetFaceCount(), smaller.GetFaceCount());
}

} // namespace

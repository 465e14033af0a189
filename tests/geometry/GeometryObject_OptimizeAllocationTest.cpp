// Mesh thinning when memory runs out: every large allocation the thinning makes is failed in
// turn, and each run must either leave the mesh exactly as it was (and say so) or give the same
// mesh as a run without failures. This executable replaces the global allocation functions
// (FailingAllocator.cpp), so it holds nothing else.
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Requests of at least this many bytes are counted while armed; the one numbered failAt fails.
// Small requests (log lines, file objects) always succeed.
constexpr size_t LargeRequest = 4096;
std::atomic<bool> g_Armed{false};
std::atomic<int> g_LargeRequests{0};
std::atomic<int> g_FailAt{-1};

bool FailsTheCountedRequest(size_t size)
{
    return g_Armed && size >= LargeRequest && g_LargeRequests++ == g_FailAt;
}

using Tovo::Geometry::GeometryObject;

// Every field of the mesh and its per-face and per-vertex records.
struct MeshCopy {
    std::vector<Tovo::Geometry::Vertex> vertices;
    std::vector<Tovo::Geometry::Face> faces;
    std::vector<Tovo::Geometry::FaceTextureCoordinates> textures;
    std::vector<Tovo::Math::Color> primary;
    std::vector<Tovo::Math::Color> secondary;

    explicit MeshCopy(const GeometryObject& o)
        : vertices(o.GetVertices(), o.GetVertices() + o.GetVertexCount()),
          faces(o.GetFaces(), o.GetFaces() + o.GetFaceCount()),
          textures(o.GetTextureCoordinates(), o.GetTextureCoordinates() + o.GetTextureCoordinateCount()),
          primary(o.GetPrimaryColors(), o.GetPrimaryColors() + o.GetPrimaryColorCount()),
          secondary(o.GetSecondaryColors(), o.GetSecondaryColors() + o.GetSecondaryColorCount())
    {
    }
};

bool operator==(const Tovo::Math::Color& a, const Tovo::Math::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void ExpectSameMesh(const MeshCopy& actual, const MeshCopy& expected)
{
    ASSERT_EQ(actual.vertices.size(), expected.vertices.size());
    ASSERT_EQ(actual.faces.size(), expected.faces.size());
    ASSERT_EQ(actual.textures.size(), expected.textures.size());
    ASSERT_EQ(actual.primary.size(), expected.primary.size());
    ASSERT_EQ(actual.secondary.size(), expected.secondary.size());
    int differences = 0;
    for (size_t v = 0; v < expected.vertices.size(); ++v) {
        const auto& a = actual.vertices[v];
        const auto& e = expected.vertices[v];
        differences += !(a.position == e.position && a.displacement == e.displacement && a.normal == e.normal);
        differences += !(actual.primary.empty() || actual.primary[v] == expected.primary[v]);
        differences += !(actual.secondary.empty() || actual.secondary[v] == expected.secondary[v]);
    }
    for (size_t f = 0; f < expected.faces.size(); ++f) {
        const auto& a = actual.faces[f];
        const auto& e = expected.faces[f];
        for (int k = 0; k < 3; ++k)
            differences += a.corners[k] != e.corners[k];
        differences += !(a.normal == e.normal && a.flags == e.flags);
        for (int i = 0; i < 6 && !actual.textures.empty(); ++i)
            differences += actual.textures[f].values[i] != expected.textures[f].values[i];
    }
    EXPECT_EQ(differences, 0);
}

std::unique_ptr<GeometryObject> MarkedTorus()
{
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.rings = 240; // 28,800 faces: the face bit sets are above LargeRequest too
    shape.sides = 60;
    shape.noise = 0.0f;
    EXPECT_TRUE(Tovo::Test::BuildNoisyTorus(*object, shape));
    EXPECT_TRUE(Tovo::Test::MarkPositions(*object));
    return object;
}

} // namespace

TEST(GeometryObjectOptimizeTriangles, FailedAllocationLeavesTheMeshAsItWasOrChangesNothingInTheResult)
{
    auto reference = MarkedTorus();
    ASSERT_TRUE(reference->OptimizeTriangles(1.0f, 5.0f, nullptr));
    const MeshCopy expected(*reference);
    const MeshCopy original(*MarkedTorus());

    Tovo::Test::SetAllocationFailure(&FailsTheCountedRequest);
    int failures = 0;
    int successes = 0;
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE(failAt);
        auto object = MarkedTorus();
        g_LargeRequests = 0;
        g_FailAt = failAt;
        g_Armed = true;
        const bool done = object->OptimizeTriangles(1.0f, 5.0f, nullptr);
        g_Armed = false;
        const bool failed = g_LargeRequests > failAt;
        if (!failed) {
            EXPECT_TRUE(done);
            break;
        }
        // A failure either stops the thinning with the mesh untouched, or is met by compacting in
        // place, which must give the same mesh.
        ExpectSameMesh(MeshCopy(*object), done ? expected : original);
        (done ? successes : failures) += 1;
    }
    Tovo::Test::SetAllocationFailure(nullptr);
    EXPECT_GE(failures, 4);  // the backups, bit sets, index map and list pool
    EXPECT_GE(successes, 2); // the exact-size face and vertex arrays
}

// The border search of a crown whose border is broken by an edge of more than two faces: the
// edge is logged, and the chain runs along the whole stretch on both sides of its first edge.
#include "tests/support/LogCapture.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/MeshEdge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;

// A hexagonal crown top: centre 6, ring 0..5 counter-clockwise from +z, faces (6, i, i + 1).
// Its border runs clockwise: 1→0, 0→5, 5→4, 4→3, 3→2, 2→1. On the ring edge 3-4 stand flaps
// (3, 4, w) wound like the crown face on that edge, so the edge has 1 + flaps faces; each flap
// adds the border edges 3→w and w→4.
void BuildCrown(GeometryObject& crown, int flaps)
{
    const int vertexCount = 7 + flaps;
    ASSERT_TRUE(crown.CreateVertices(static_cast<unsigned>(vertexCount)));
    for (int i = 0; i < 6; ++i) {
        const double angle = 3.141592653589793 * i / 3.0;
        crown.GetVertices()[i] = Tovo::Geometry::Vertex(
            Point(static_cast<float>(10.0 * std::cos(angle)), static_cast<float>(10.0 * std::sin(angle)), 0.0f));
    }
    crown.GetVertices()[6] = Tovo::Geometry::Vertex(Point(0.0f, 0.0f, 2.0f));
    for (int k = 0; k < flaps; ++k)
        crown.GetVertices()[7 + k] = Tovo::Geometry::Vertex(Point(-7.5f, -8.7f - 3.0f * k, -4.0f));
    std::vector<Face> faces;
    for (int i = 0; i < 6; ++i)
        faces.emplace_back(6, i, (i + 1) % 6);
    for (int k = 0; k < flaps; ++k)
        faces.emplace_back(3, 4, 7 + k);
    ASSERT_TRUE(crown.CreateFaces(static_cast<unsigned>(faces.size())));
    std::copy(faces.begin(), faces.end(), crown.GetFaces());
}

std::vector<std::pair<int, int>> Pairs(const std::vector<Tovo::Math::MeshEdge>& chain)
{
    std::vector<std::pair<int, int>> pairs;
    for (const Tovo::Math::MeshEdge& edge : chain)
        pairs.emplace_back(edge.firstVertex, edge.secondVertex);
    return pairs;
}

struct BorderCase {
    const char* name;
    int flaps;
    std::vector<std::pair<int, int>> chain;
    int logged;  // lines "edge connected with 3 triangles"
};

class CrownBorderLoop : public ::testing::TestWithParam<BorderCase> {};

TEST_P(CrownBorderLoop, ChainsTheWholeStretchAndLogsAnEdgeOfMoreThanTwoFaces)
{
    const BorderCase& c = GetParam();
    GeometryObject crown(nullptr, false);
    BuildCrown(crown, c.flaps);
    const Tovo::Test::LogCapture log;
    std::vector<Tovo::Math::MeshEdge> chain;
    ASSERT_TRUE(crown.GetLargestBorderLoop(chain));
    EXPECT_EQ(Pairs(chain), c.chain);
    EXPECT_EQ(log.Count("edge connected with 3 triangles"), c.logged) << log.Printed();
}

INSTANTIATE_TEST_SUITE_P(
    Crowns, CrownBorderLoop,
    ::testing::Values(
        // The closed loop, from the first border edge of vertex 0.
        BorderCase{"CleanLoop", 0, {{1, 0}, {0, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}}, 0},
        // Edge 3-4 has two faces: the border is the loop 3→7→4 in place of 4→3, which does not
        // close (both run from 3 to 4); the stretch 3→2→1 before the first edge is kept.
        BorderCase{"OneFlap", 1, {{3, 2}, {2, 1}, {1, 0}, {0, 5}, {5, 4}}, 0},
        // Edge 3-4 has three faces (logged for each of them); the flaps' edges end in 4 as the
        // stretch does and are left out.
        BorderCase{"TwoFlapsOnOneEdge", 2, {{3, 2}, {2, 1}, {1, 0}, {0, 5}, {5, 4}}, 3}),
    [](const ::testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

} // namespace

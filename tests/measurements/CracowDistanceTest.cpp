// The derived distances of the Cracow analysis against plane geometry worked out by hand:
// perpendicular and oblique crossings, a vertical line, heights that do not count, and lines
// that never meet, which give no distance rather than an infinite one.

#include "tovo/measurements/CracowDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Tovo::Test {
namespace {

using Math::Point;
using Measurements::CracowDistance;

TEST(CracowDistance, MeetsTheLineInTheOcclusalPlaneOrGivesNothingForParallelLines)
{
    const struct {
        const char* what;
        Point origin, from, to, a, b;
        std::optional<double> expected;
    } cases[] = {
        {"a vertical line x = 5 from the origin along x", {0, 0, 0}, {1, 1, 0}, {3, 1, 0}, {5, -2, 0}, {5, 7, 0}, 5.0},
        {"the diagonal to x + y = 4 meets it at (2, 2)", {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0},
         2.0 * std::sqrt(2.0)},
        {"behind the origin counts as a distance too", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-3, 0.5f, 0}, {-3, 9, 0}, 3.0},
        {"heights are dropped", {1, 1, 12}, {0, 0, -4}, {0, 2, 9}, {-5, 6, 3}, {5, 6, -8}, 5.0},
        {"parallel lines never meet", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 1, 0}, std::nullopt},
        {"the same line has no single crossing", {0, 0, 0}, {0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}, std::nullopt},
        {"parallel vertical lines", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, std::nullopt},
        {"a direction without length", {0, 0, 0}, {1, 1, 0}, {1, 1, 5}, {2, 0, 0}, {2, 1, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<float> distance = CracowDistance::Along(c.origin, c.from, c.to, c.a, c.b);
        ASSERT_EQ(distance.has_value(), c.expected.has_value()) << c.what;
        if (distance) {
            EXPECT_TRUE(std::isfinite(*distance)) << c.what;
            EXPECT_NEAR(*distance, *c.expected, 1e-5) << c.what;
        }
    }
}

} // namespace
} // namespace Tovo::Test

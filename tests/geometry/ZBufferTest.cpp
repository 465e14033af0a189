// The software depth buffer: scan conversion checked against the exact geometry of random
// triangles, the depth window, the written and allowed grids and the allocation limits.

#include "tovo/geometry/geometryjob/ZBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using Tovo::Geometry::ZBuffer;
using Tovo::Math::Point;

namespace {

// A buffer with the written grid, cleared for keep-highest drawing inside (0, 1).
ZBuffer WrittenBuffer(int width, int height, float emptyDepth = 0.0f, float limitDepth = 1.0f)
{
    ZBuffer buffer;
    EXPECT_TRUE(buffer.Allocate(width, height, true));
    buffer.Clear(emptyDepth, limitDepth);
    return buffer;
}

size_t Cell(const ZBuffer& buffer, int x, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(buffer.columns) + static_cast<size_t>(x);
}

int WrittenCount(const ZBuffer& buffer)
{
    return static_cast<int>(std::count(buffer.written.begin(), buffer.written.end(), uint8_t(1)));
}

// Signed distances of a cell point from the three edge lines of a triangle, positive inside.
struct LatticeTriangle {
    double x[3];
    double y[3];

    double EdgeDistance(int k, double px, double py) const
    {
        const int n = (k + 1) % 3, o = (k + 2) % 3;
        const double ex = x[n] - x[k], ey = y[n] - y[k];
        const double length = std::hypot(ex, ey);
        const double cross = ex * (py - y[k]) - ey * (px - x[k]);
        const double side = ex * (y[o] - y[k]) - ey * (x[o] - x[k]);
        return (side > 0 ? cross : -cross) / length;
    }
    double Inside(double px, double py) const
    {
        return std::min({EdgeDistance(0, px, py), EdgeDistance(1, px, py), EdgeDistance(2, px, py)});
    }
    double Outside(double px, double py) const
    {
        // Distance from the closed triangle (0 inside).
        if (Inside(px, py) >= 0)
            return 0;
        double best = 1e300;
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            const double ex = x[n] - x[k], ey = y[n] - y[k];
            const double t = std::clamp(((px - x[k]) * ex + (py - y[k]) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            best = std::min(best, std::hypot(px - x[k] - t * ex, py - y[k] - t * ey));
        }
        return best;
    }
};

} // namespace

// Random triangles of a plane of depths, partly off the grid: every cell more than one cell
// inside the triangle (on the integer lattice the vertices are truncated to) holds the plane's
// depth there, every cell more than one cell outside stays empty.
TEST(ZBufferDraw, RandomTrianglesCoverTheirLatticeTriangleWithThePlaneDepth)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-8.0f, 40.0f);
    std::uniform_real_distribution<float> slope(-0.005f, 0.005f);
    constexpr int Width = 37, Height = 29;
    constexpr float Scale = 1.0f;
    int checkedInside = 0;
    for (int run = 0; run < 400; ++run) {
        SCOPED_TRACE("triangle " + std::to_string(run));
        const bool keepLowest = run % 2 == 1;
        ZBuffer buffer = keepLowest ? WrittenBuffer(Width, Height, 1.0f, 0.0f) : WrittenBuffer(Width, Height);
        const float p = slope(random), q = slope(random);
        Point corners[3];
        LatticeTriangle lattice;
        for (int k = 0; k < 3; ++k) {
            corners[k].x = coordinate(random);
            corners[k].y = coordinate(random);
            lattice.x[k] = static_cast<int>(corners[k].x * Scale);
            lattice.y[k] = static_cast<int>(corners[k].y * Scale);
            corners[k].z = 0.5f + p * static_cast<float>(lattice.x[k]) + q * static_cast<float>(lattice.y[k]);
        }
        const double area = (lattice.x[1] - lattice.x[0]) * (lattice.y[2] - lattice.y[0])
                            - (lattice.y[1] - lattice.y[0]) * (lattice.x[2] - lattice.x[0]);
        buffer.DrawTriangle(corners[0], corners[1], corners[2], keepLowest, Scale);
        if (area == 0.0)
            continue;
        const double tolerance = 1.5 * (std::fabs(p) + std::fabs(q)) + 1e-5;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const size_t cell = Cell(buffer, x, y);
                if (lattice.Inside(x, y) > 1.0) {
                    ++checkedInside;
                    ASSERT_EQ(buffer.written[cell], 1) << "cell " << x << "," << y;
                    ASSERT_NEAR(buffer.depth[cell], 0.5 + p * x + q * y, tolerance) << "cell " << x << "," << y;
                } else if (lattice.Outside(x, y) > 1.0) {
                    ASSERT_EQ(buffer.written[cell], 0) << "cell " << x << "," << y;
                    ASSERT_EQ(buffer.depth[cell], buffer.emptyDepth) << "cell " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(checkedInside, 10000);
}

// The lattice triangle (0, 0), (4, 0), (0, 4): both edge ends are included, so exactly the
// cells with x + y <= 4 are written, whatever the vertex order.
TEST(ZBufferDraw, SmallTriangleIncludesItsEdges)
{
    const Point a(0.2f, 0.7f, 0.5f), b(4.9f, 0.0f, 0.5f), c(0.0f, 4.5f, 0.5f);
    const Point orders[][3] = {{a, b, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    for (const auto& order : orders) {
        ZBuffer buffer = WrittenBuffer(8, 8);
        buffer.DrawTriangle(order[0], order[1], order[2], false, 1.0f);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(buffer.written[Cell(buffer, x, y)], x + y <= 4 ? 1 : 0) << x << "," << y;
    }
}

// Triangles whose three vertices lie beyond one side of the grid draw nothing, even where an
// edge crosses it; truncation toward zero puts −0.5 in column 0.
TEST(ZBufferDraw, RejectionAndTruncation)
{
    struct Case {
        const char* name;
        Point a, b, c;
        int writtenCells;
    };
    const Case cases[] = {
        {"all left of column 0", {-1, -5, 0.5f}, {-1, 20, 0.5f}, {-3, 4, 0.5f}, 0},
        {"all below row 0", {-5, -1, 0.5f}, {20, -2, 0.5f}, {4, -1, 0.5f}, 0},
        {"all at or past the last row", {-5, 10, 0.5f}, {20, 10, 0.5f}, {4, 30, 0.5f}, 0},
        {"all at or past the last column", {10, -5, 0.5f}, {10, 20, 0.5f}, {30, 4, 0.5f}, 0},
        {"corners at -0.5 land in column and row 0", {-0.5f, -0.5f, 0.5f}, {0.5f, 0.9f, 0.5f}, {0.9f, -0.9f, 0.5f}, 1},
        {"crossing the whole grid", {-20, -20, 0.5f}, {60, -20, 0.5f}, {-20, 60, 0.5f}, 100},
        {"one row: both chains end on the last vertex", {1, 3, 0.5f}, {7, 3.5f, 0.5f}, {4, 3.2f, 0.5f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZBuffer buffer = WrittenBuffer(10, 10);
        buffer.DrawTriangle(c.a, c.b, c.c, false, 1.0f);
        EXPECT_EQ(WrittenCount(buffer), c.writtenCells);
    }
    ZBuffer row = WrittenBuffer(10, 10);
    row.DrawTriangle({1, 3, 0.5f}, {7, 3.5f, 0.5f}, {4, 3.2f, 0.5f}, false, 1.0f);
    EXPECT_EQ(row.written[Cell(row, 4, 3)], 1);
}

// The window is strict on both bounds and against the stored depth, in both directions.
TEST(ZBufferDraw, DepthWindowIsStrict)
{
    struct Case {
        const char* name;
        bool keepLowest;
        float emptyDepth, limitDepth;
        float first, second;
        float expected;
    };
    const Case cases[] = {
        {"highest: inside", false, 0.0f, 1.0f, 0.5f, 0.25f, 0.5f},
        {"highest: higher wins", false, 0.0f, 1.0f, 0.25f, 0.75f, 0.75f},
        {"highest: limit refused", false, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f},
        {"highest: empty bound refused", false, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f},
        {"lowest: lower wins", true, 1.0f, 0.0f, 0.75f, 0.25f, 0.25f},
        {"lowest: limit refused", true, 1.0f, 0.0f, 0.0f, -0.5f, 1.0f},
        {"lowest: equal depth keeps the first", true, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZBuffer buffer = WrittenBuffer(6, 6, c.emptyDepth, c.limitDepth);
        for (float z : {c.first, c.second})
            buffer.DrawTriangle({0, 0, z}, {5, 0, z}, {0, 5, z}, c.keepLowest, 1.0f);
        EXPECT_EQ(buffer.depth[Cell(buffer, 1, 1)], c.expected);
        EXPECT_EQ(buffer.written[Cell(buffer, 1, 1)], c.expected != c.emptyDepth ? 1 : 0);
        EXPECT_EQ(buffer.depth[Cell(buffer, 5, 5)], c.emptyDepth);
    }
}

// SetRange moves the window without touching the cells; Clear refills them and the written
// grid but keeps the allowed grid; the bounds survive Free and a new Allocate.
TEST(ZBufferState, RangeClearAndAllocateKeepWhatTheySay)
{
    ZBuffer buffer = WrittenBuffer(4, 3, -2.0f, 2.0f);
    EXPECT_EQ(buffer.rows, 3);
    EXPECT_EQ(buffer.columns, 4);
    buffer.DrawTriangle({0, 0, 1}, {9, 0, 1}, {0, 9, 1}, false, 1.0f);
    buffer.SetRange(5.0f, 6.0f);
    EXPECT_EQ(buffer.depth[0], 1.0f);
    EXPECT_EQ(buffer.written[0], 1);
    ASSERT_TRUE(buffer.SetAllowedFromDepthRange(buffer, 0.5f, 1.5f));
    buffer.Clear(3.0f, 4.0f);
    EXPECT_EQ(buffer.depth[0], 3.0f);
    EXPECT_EQ(buffer.written[0], 0);
    EXPECT_EQ(buffer.allowed[0], 1);
    buffer.Free();
    EXPECT_EQ(buffer.rows, 0);
    EXPECT_TRUE(buffer.depth.empty() && buffer.allowed.empty() && buffer.written.empty());
    buffer.DrawTriangle({0, 0, 3.5f}, {9, 0, 3.5f}, {0, 9, 3.5f}, false, 1.0f);
    ASSERT_TRUE(buffer.Allocate(2, 2, false));
    EXPECT_EQ(buffer.depth, std::vector<float>(4, 3.0f));
    EXPECT_TRUE(buffer.written.empty() && buffer.allowed.empty());
    EXPECT_EQ(buffer.limitDepth, 4.0f);
}

TEST(ZBufferState, GridsBeyondTheByteLimitOrNegativeFailEmpty)
{
    for (const auto& size : {std::pair{65536, 8192}, std::pair{-1, 5}, std::pair{46341, 46341}}) {
        ZBuffer buffer = WrittenBuffer(3, 3);
        EXPECT_FALSE(buffer.Allocate(size.first, size.second, true)) << size.first << "x" << size.second;
        EXPECT_EQ(buffer.rows, 0);
        EXPECT_EQ(buffer.columns, 0);
        EXPECT_TRUE(buffer.depth.empty() && buffer.leftX.empty());
        buffer.DrawTriangle({0, 0, 0.5f}, {9, 0, 0.5f}, {0, 9, 0.5f}, false, 1.0f);
    }
}

// The allowed grid takes the strict range of another buffer of the same size; a mismatch keeps
// the old grid; masked drawing without one changes nothing.
TEST(ZBufferMask, AllowedGridFromAnotherBuffersDepths)
{
    ZBuffer source = WrittenBuffer(3, 1);
    source.depth = {0.1f, 0.2f, 0.3f};
    ZBuffer target = WrittenBuffer(3, 1);
    ZBuffer masked = WrittenBuffer(3, 1);
    masked.DrawTriangleMasked({0, 0, 0.5f}, {2, 0, 0.5f}, {0, 9, 0.5f}, false, 1.0f);
    EXPECT_EQ(WrittenCount(masked), 0);
    EXPECT_EQ(masked.depth, std::vector<float>(3, 0.0f));

    ASSERT_TRUE(target.SetAllowedFromDepthRange(source, 0.1f, 0.3f));
    EXPECT_EQ(target.allowed, (std::vector<uint8_t>{0, 1, 0}));
    ZBuffer other = WrittenBuffer(1, 3);
    EXPECT_FALSE(target.SetAllowedFromDepthRange(other, 0.0f, 1.0f));
    EXPECT_EQ(target.allowed, (std::vector<uint8_t>{0, 1, 0}));

    target.DrawTriangleMasked({0, 0, 0.5f}, {2, 0, 0.5f}, {0, 9, 0.5f}, false, 1.0f);
    EXPECT_EQ(target.written, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(target.depth, (std::vector<float>{0.0f, 0.5f, 0.0f}));
}

// Keep-lowest masked drawing on one row (the third vertex lies far below, so the row's span runs
// from the first vertex to the second): a triangle sloping below the limit withdraws the cells
// where it does, writes the others of the same span, and no later triangle writes a withdrawn cell; a
// depth stored there earlier stays although its written flag goes.
TEST(ZBufferMask, PassingBeyondTheLimitWithdrawsCellsForGood)
{
    ZBuffer buffer = WrittenBuffer(10, 1, 1.0f, 0.0f);
    ASSERT_TRUE(buffer.SetAllowedFromDepthRange(buffer, 0.5f, 1.5f));
    buffer.DrawTriangleMasked({0, 0, 0.8f}, {9, 0, 0.8f}, {0, 20, 0.8f}, true, 1.0f);
    EXPECT_EQ(WrittenCount(buffer), 10);
    // From 0.45 down by 0.1 per column: columns 0 to 4 stay above 0, 5 to 9 dip below it.
    buffer.DrawTriangleMasked({0, 0, 0.45f}, {9, 0, -0.45f}, {0, 20, 0.45f}, true, 1.0f);
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        const bool withdrawn = x >= 5;
        EXPECT_EQ(buffer.allowed[static_cast<size_t>(x)], withdrawn ? 0 : 1);
        EXPECT_EQ(buffer.written[static_cast<size_t>(x)], withdrawn ? 0 : 1);
        EXPECT_NEAR(buffer.depth[static_cast<size_t>(x)], withdrawn ? 0.8f : 0.45f - 0.1f * x, 1e-5f);
    }
    buffer.DrawTriangleMasked({0, 0, 0.2f}, {9, 0, 0.2f}, {0, 20, 0.2f}, true, 1.0f);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(buffer.written[static_cast<size_t>(x)], x < 5 ? 1 : 0) << x;
    EXPECT_EQ(buffer.depth[7], 0.8f);
}

// The depth-column filter, the gap estimate and the closed solid built between two depth images.

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/support/MeshCheck.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/geometryjob/ZBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::ZBuffer;

namespace {

constexpr int32_t EmptyStart = 1000;
constexpr int32_t EmptyEnd = -1000;

// Columns [start, end) of a grid, filled where mask is set; empty cells hold the empty values.
struct Columns {
    int width;
    int height;
    std::vector<int32_t> start;
    std::vector<int32_t> end;
    std::vector<uint8_t> mask;

    Columns(int w, int h)
        : width(w), height(h), start(static_cast<size_t>(w * h), EmptyStart),
          end(static_cast<size_t>(w * h), EmptyEnd), mask(static_cast<size_t>(w * h), 0)
    {
    }
    void Fill(int x, int y, int32_t s, int32_t e)
    {
        const size_t n = static_cast<size_t>(y * width + x);
        start[n] = s;
        end[n] = e;
        mask[n] = 1;
    }
    void Filter() { GeometryObject::FilterZBufferPair(start.data(), end.data(), mask.data(), width, height, EmptyStart, EmptyEnd); }
    bool Exists(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool LiesIn(int x, int y, int d) const
    {
        if (!Exists(x, y))
            return false;
        const size_t n = static_cast<size_t>(y * width + x);
        return start[n] <= d && d < end[n];
    }
};

// What the filter promises for every filled cell: start and end supported by at least three of
// (edge neighbours holding that depth, the column continuing), no depth shared with a corner
// neighbour alone, and no column end meeting a neighbour's start or the other way round.
void ExpectFilteredInvariants(const Columns& c)
{
    const int ex[4] = {-1, 1, 0, 0}, ey[4] = {0, 0, -1, 1};
    const int cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
    const int shared[4][2] = {{2, 0}, {2, 1}, {3, 1}, {3, 0}};
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            const size_t n = static_cast<size_t>(y * c.width + x);
            if (!c.mask[n]) {
                EXPECT_EQ(c.start[n], EmptyStart);
                EXPECT_EQ(c.end[n], EmptyEnd);
                continue;
            }
            const int s = c.start[n], e = c.end[n];
            ASSERT_LT(s, e);
            int startSupport = s + 1 < e ? 1 : 0, endSupport = e - 2 >= s ? 1 : 0;
            for (int k = 0; k < 4; ++k) {
                startSupport += c.LiesIn(x + ex[k], y + ey[k], s);
                endSupport += c.LiesIn(x + ex[k], y + ey[k], e - 1);
            }
            EXPECT_GE(startSupport, 3);
            EXPECT_GE(endSupport, 3);
            for (int k = 0; k < 4; ++k) {
                for (int d = s; d < e; ++d) {
                    const bool cornerOnly = c.LiesIn(x + cx[k], y + cy[k], d)
                        && !c.LiesIn(x + ex[shared[k][0]], y + ey[shared[k][0]], d)
                        && !c.LiesIn(x + ex[shared[k][1]], y + ey[shared[k][1]], d);
                    EXPECT_FALSE(cornerOnly) << "corner " << k << " depth " << d;
                }
            }
            for (int k = 0; k < 8; ++k) {
                const int nx = x + (k < 4 ? ex[k] : cx[k - 4]), ny = y + (k < 4 ? ey[k] : cy[k - 4]);
                if (!c.Exists(nx, ny))
                    continue;
                const size_t m = static_cast<size_t>(ny * c.width + nx);
                EXPECT_NE(e, c.start[m]) << "end meets the start of neighbour " << k;
                EXPECT_NE(s, c.end[m]) << "start meets the end of neighbour " << k;
            }
        }
    }
}

TEST(ZBufferPairFilter, LoneColumnIsEmptied)
{
    Columns c(3, 3);
    c.Fill(1, 1, 0, 5);
    c.Filter();
    EXPECT_EQ(c.mask[4], 0);
    EXPECT_EQ(c.start[4], EmptyStart);
    EXPECT_EQ(c.end[4], EmptyEnd);
}

TEST(ZBufferPairFilter, SupportedBlockStaysUnchanged)
{
    Columns c(6, 5);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x)
            c.Fill(x, y, 2, 6);
    const Columns before = c;
    c.Filter();
    EXPECT_EQ(c.start, before.start);
    EXPECT_EQ(c.end, before.end);
    EXPECT_EQ(c.mask, before.mask);
}

TEST(ZBufferPairFilter, BlocksMeetingAtACornerNoLongerShareDepthsThere)
{
    Columns c(4, 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            c.Fill(x, y, 0, 6);
            c.Fill(x + 2, y + 2, 0, 6);
        }
    c.Filter();
    ExpectFilteredInvariants(c);
    for (int d = 0; d < 6; ++d)
        EXPECT_FALSE(c.LiesIn(1, 1, d) && c.LiesIn(2, 2, d)) << "depth " << d;
}

TEST(ZBufferPairFilter, RandomColumnsEndWithEveryInvariantHeld)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> base(0, 3), height(1, 6), fill(0, 9);
        Columns c(14, 11);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (fill(random) < 8) {
                    const int s = base(random);
                    c.Fill(x, y, s, s + height(random));
                }
        c.Filter();
        ExpectFilteredInvariants(c);
    }
}

// A row of nine filled columns ending at 10, starting at 0 except two: start 4 at x = 0 and 8 at
// x = 6. The grid's centre is (4, 0).
Columns GapRow()
{
    Columns c(9, 1);
    for (int x = 0; x < 9; ++x)
        c.Fill(x, 0, x == 0 ? 4 : x == 6 ? 8 : 0, 10);
    return c;
}

TEST(ZBufferGapEstimate, InterpolatesBetweenTheStartsMetOnBothSides)
{
    Columns c = GapRow();
    std::vector<int32_t> out(9, -7);
    // From x = 2 the walk towards the centre's far side meets start 8 at x = 6 and the other walk
    // start 4 at x = 0: 4 + round(4 · 2 / 6).
    EXPECT_EQ(GeometryObject::EstimateZBufferGap(2, 0, 9, 1, 10, -1, c.start.data(), c.end.data(), out.data(),
                                                 c.mask.data()),
              5);
    // The cell lies on the grid's border (one row): the lowest end seen is written out.
    EXPECT_EQ(out[2], 10);
}

TEST(ZBufferGapEstimate, CentreCellLooksAlongItsRow)
{
    Columns c = GapRow();
    std::vector<int32_t> out(9, -7);
    // The centre (4, 0) has no direction of its own: forward (+x) meets 8 two cells away, backward
    // meets 4 four cells away: 8 + round(−4 · 2 / 6).
    EXPECT_EQ(GeometryObject::EstimateZBufferGap(4, 0, 9, 1, 10, -1, c.start.data(), c.end.data(), out.data(),
                                                 c.mask.data()),
              7);
}

TEST(ZBufferGapEstimate, WalksLeavingAtOnceGiveTheLimit)
{
    // Centre (2, 3); from (2, 1) the walks go to (2, 0) and (2, 2), both empty.
    Columns c(5, 4);
    c.Fill(2, 1, 0, 3);
    std::vector<int32_t> out(20, -7);
    EXPECT_EQ(GeometryObject::EstimateZBufferGap(2, 1, 5, 4, 12, -1, c.start.data(), c.end.data(), out.data(),
                                                 c.mask.data()),
              12);
    EXPECT_EQ(out[7], 12);
    EXPECT_EQ(GeometryObject::EstimateZBufferGap(2, 1, 5, 4, 12, -5, nullptr, c.end.data(), out.data(),
                                                 c.mask.data()),
              -5);
}

// Depth images with top clear 1000 (limit −1000) and bottom clear −1000 (limit 1000); a column
// from b to b + h.
struct BufferPair {
    ZBuffer top;
    ZBuffer bottom;
    BufferPair(int w, int h)
    {
        EXPECT_TRUE(top.Allocate(w, h, false) && bottom.Allocate(w, h, false));
        top.Clear(1000.0f, -1000.0f);
        bottom.Clear(-1000.0f, 1000.0f);
    }
    void Column(int x, int y, float b, float h)
    {
        const size_t cell = static_cast<size_t>(y * top.columns + x);
        bottom.depth[cell] = b;
        top.depth[cell] = b + h;
    }
};

// Every directed edge appears once and its reverse once: closed, manifold and consistently oriented.
bool HasPairedDirectedEdges(const GeometryObject& object)
{
    std::map<std::pair<int, int>, int> edges;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ++edges[{c[k], c[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1)
            return false;
    }
    return true;
}

void ExpectClosedByVtkAndAdmesh(const GeometryObject& object, double expectedVolume, double tolerance)
{
    EXPECT_TRUE(HasPairedDirectedEdges(object));
    const Tovo::Test::VtkMeshReport vtk = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(object));
    ASSERT_TRUE(vtk.ran) << "python3-vtk9 is missing";
    EXPECT_EQ(vtk.boundaryEdges, 0);
    EXPECT_EQ(vtk.nonManifoldEdges, 0);
    EXPECT_NEAR(std::fabs(vtk.volume), expectedVolume, tolerance);
    const Tovo::Test::AdmeshReport admesh = Tovo::Test::CheckMeshWithAdmesh(object);
    ASSERT_TRUE(admesh.ran) << "admesh is missing";
    EXPECT_EQ(admesh.disconnectedFacets, 0);
    EXPECT_EQ(admesh.facetsReversed, 0);
}

// A 5 × 4 block of columns 3 levels high inside an 8 × 6 image, cells 0.5 × 0.4 × 0.25.
BufferPair BlockBuffers()
{
    BufferPair pair(8, 6);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 6; ++x)
            pair.Column(x, y, 10.0f, 0.75f);
    return pair;
}

TEST(ZBufferSolid, BlockGivesTheClosedVoxelSurfaceWithTheColumnVolume)
{
    BufferPair pair = BlockBuffers();
    std::unique_ptr<GeometryObject> solid(
        GeometryObject::CreateVoxelObjectFromZBuffers(pair.top, pair.bottom, 0.5f, 0.4f, 0.25f, nullptr));
    ASSERT_NE(solid, nullptr);
    // 20 top and 20 bottom quads, 18 border quads on each of 3 levels; the vertices of a
    // 5 × 4 × 3 box surface.
    EXPECT_EQ(solid->GetFaceCount(), 2 * (40 + 54));
    EXPECT_EQ(solid->GetVertexCount(), 2 * 30 + 18 * 2);
    const double columnSum = 20 * 3 * 0.5 * 0.4 * 0.25;
    EXPECT_NEAR(solid->GetSignedVolume(), -columnSum, 1e-4) << "a solid in the scene's winding";
    ExpectClosedByVtkAndAdmesh(*solid, columnSum, 1e-3);
    // Levels are shifted back to the depths: the block runs from 10 to 10.75.
    const Tovo::Math::BoundingBox box = solid->GetBoundingBox();
    EXPECT_NEAR(box.min.z, 10.0f, 1e-4);
    EXPECT_NEAR(box.max.z, 10.75f, 1e-4);
}

TEST(ZBufferSolid, SmoothedSolidKeepsTheCountsAndStaysClosed)
{
    BufferPair voxelPair = BlockBuffers();
    BufferPair smoothPair = BlockBuffers();
    std::unique_ptr<GeometryObject> voxels(
        GeometryObject::CreateVoxelObjectFromZBuffers(voxelPair.top, voxelPair.bottom, 0.5f, 0.4f, 0.25f, nullptr));
    std::unique_ptr<GeometryObject> smooth(GeometryObject::CreateObjectFromZTopAndBottomZBuffers(
        smoothPair.top, smoothPair.bottom, 0.5f, 0.4f, 0.25f, nullptr));
    ASSERT_NE(voxels, nullptr);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->GetFaceCount(), voxels->GetFaceCount());
    EXPECT_EQ(smooth->GetVertexCount(), voxels->GetVertexCount());
    for (int f = 0; f < smooth->GetFaceCount(); ++f)
        ASSERT_TRUE(smooth->GetFaces()[f].flags & Tovo::Geometry::Face::SmoothFlag);
    // Ten smoothing passes round a block only three voxels high strongly; it must not collapse.
    const double columnSum = 20 * 3 * 0.5 * 0.4 * 0.25;
    const double volume = -smooth->GetSignedVolume();
    EXPECT_LT(volume, columnSum);
    EXPECT_GT(volume, 0.05 * columnSum);
    ExpectClosedByVtkAndAdmesh(*smooth, volume, 1e-3 * columnSum);
}

TEST(ZBufferSolid, RandomDepthFieldsGiveClosedSolids)
{
    for (bool slope : {false, true}) {
        for (unsigned seed : {11u, 12u, 13u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " slope " << slope);
            std::mt19937 random(seed);
            std::uniform_real_distribution<float> base(5.0f, 5.6f), height(0.3f, 1.5f);
            std::uniform_int_distribution<int> fill(0, 9);
            BufferPair pair(24, 18);
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 24; ++x)
                    if (fill(random) < 9)
                        pair.Column(x, y, base(random), height(random));
            Tovo::ApplicationSettings::Settings::Instance().CreateWaferSlope = slope;
            std::unique_ptr<GeometryObject> solid(
                GeometryObject::CreateVoxelObjectFromZBuffers(pair.top, pair.bottom, 0.1f, 0.1f, 0.1f, nullptr));
            Tovo::ApplicationSettings::Settings::Instance().CreateWaferSlope = false;
            ASSERT_NE(solid, nullptr);
            ASSERT_GT(solid->GetFaceCount(), 0);
            // Closed and manifold. The slope can move distinct vertices onto one position, which
            // point-merging checkers then see as a pinch: with the slope only the topology is checked.
            if (slope)
                EXPECT_TRUE(HasPairedDirectedEdges(*solid));
            else
                ExpectClosedByVtkAndAdmesh(*solid, std::fabs(Tovo::Test::SignedVolume(*solid)), 1e-3);
        }
    }
}

TEST(ZBufferSolid, SlopeMovesOnlyPositionsNotTheSurface)
{
    BufferPair flatPair = BlockBuffers();
    BufferPair slopePair = BlockBuffers();
    // A rim one level higher at the front row makes the estimate find a start above 0.
    for (int x = 1; x < 6; ++x) {
        flatPair.Column(x, 1, 10.25f, 0.5f);
        slopePair.Column(x, 1, 10.25f, 0.5f);
    }
    std::unique_ptr<GeometryObject> flat(
        GeometryObject::CreateVoxelObjectFromZBuffers(flatPair.top, flatPair.bottom, 0.5f, 0.4f, 0.25f, nullptr));
    Tovo::ApplicationSettings::Settings::Instance().CreateWaferSlope = true;
    std::unique_ptr<GeometryObject> sloped(
        GeometryObject::CreateVoxelObjectFromZBuffers(slopePair.top, slopePair.bottom, 0.5f, 0.4f, 0.25f, nullptr));
    Tovo::ApplicationSettings::Settings::Instance().CreateWaferSlope = false;
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(sloped, nullptr);
    EXPECT_EQ(sloped->GetFaceCount(), flat->GetFaceCount());
    EXPECT_EQ(sloped->GetVertexCount(), flat->GetVertexCount());
    EXPECT_TRUE(HasPairedDirectedEdges(*sloped));
    EXPECT_NE(std::fabs(Tovo::Test::SignedVolume(*sloped)), std::fabs(Tovo::Test::SignedVolume(*flat)));
}

TEST(ZBufferSolid, EmptyOrMismatchedInputs)
{
    {
        BufferPair a(100, 80), b(80, 100);
        EXPECT_EQ(GeometryObject::CreateObjectFromZTopAndBottomZBuffers(a.top, b.bottom, 0.1f, 0.1f, 0.1f, nullptr),
                  nullptr);
    }
    struct Case {
        const char* name;
        float height;
        bool lone;
    };
    for (const Case& c : {Case{"lone column", 0.75f, true}, Case{"thin block", 0.09f, false}}) {
        SCOPED_TRACE(c.name);
        BufferPair pair = BlockBuffers();
        if (c.lone) {
            pair = BufferPair(8, 6);
            pair.Column(3, 3, 10.0f, c.height);
        } else {
            for (int y = 1; y < 5; ++y)
                for (int x = 1; x < 6; ++x)
                    pair.Column(x, y, 10.0f, c.height);
        }
        std::unique_ptr<GeometryObject> solid(GeometryObject::CreateObjectFromZTopAndBottomZBuffers(
            pair.top, pair.bottom, 0.1f, 0.1f, 0.1f, nullptr));
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->GetFaceCount(), 0);
        EXPECT_EQ(solid->GetVertexCount(), 0);
    }
}

} // namespace

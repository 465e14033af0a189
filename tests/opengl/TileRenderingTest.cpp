// Tiled rendering's state machine and view-volume arithmetic, and the placement of value labels.

#include "tovo/math/Vector.h"
#include "tovo/opengl/TileRendering.h"
#include "tovo/opengl/ValueLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace TileRenderingTestCases {

using namespace Tovo::OpenGL;

// The sides of an orthographic view volume.
struct Sides {
    double left, right, bottom, top;
};

// The current tile's part of the view volume `view`.
Sides TileSides(Sides view)
{
    GetTileOrthoSides(view.left, view.right, view.bottom, view.top);
    return view;
}

void ExpectSides(const Sides& actual, const Sides& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
}

// Ends any tiling a test left running (the state is one per process).
class TileRendering : public testing::Test {
protected:
    void SetUp() override { EndTiling(); }
    void TearDown() override { EndTiling(); }
    static void EndTiling()
    {
        for (int guard = 0; guard < 100000 && NextTile(); ++guard) {
        }
    }
};

TEST_F(TileRendering, TileCountRoundsBothSidesUpAndRefusesEmptyTiles)
{
    const struct {
        int width, height, tileWidth, tileHeight, count;
    } cases[] = {
        {2000, 1000, 800, 600, 6}, {1600, 1200, 800, 600, 4}, {1601, 1200, 800, 600, 6},
        {1, 1, 1, 1, 1},           {100, 100, 800, 600, 1},  {0, 0, 800, 600, 0},
        {100, 100, 0, 600, 0},     {100, 100, 800, 0, 0},    {100, 100, -8, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.tileWidth << "x" << c.tileHeight);
        EXPECT_EQ(GetTileCount(c.width, c.height, c.tileWidth, c.tileHeight), c.count);
    }
}

TEST_F(TileRendering, TilesRunAlongEachRowFromTheTopThenTilingEnds)
{
    ASSERT_TRUE(BeginTileRendering(2000, 1000, 800, 600));
    std::vector<std::pair<int, int>> offsets{{GetTileOffsetX(), GetTileOffsetY()}};
    int moves = 0;
    while (NextTile()) {
        ++moves;
        offsets.emplace_back(GetTileOffsetX(), GetTileOffsetY());
    }
    EXPECT_EQ(moves, 5);
    const std::vector<std::pair<int, int>> expected{{0, 0}, {800, 0}, {1600, 0}, {0, 600}, {800, 600}, {1600, 600}};
    EXPECT_EQ(offsets, expected);
    // Ended: no further tile, and the view volume passes through unchanged.
    EXPECT_FALSE(NextTile());
    ExpectSides(TileSides({-1, 3, -2, 2}), {-1, 3, -2, 2});
}

TEST_F(TileRendering, NextTileWithoutTilingIsFalse)
{
    EXPECT_FALSE(NextTile());
    EXPECT_FALSE(NextTile());
}

TEST_F(TileRendering, TileVolumesCoverTheViewVolumeQuarterByQuarter)
{
    // 2 x 2 tiles of a 400 x 200 picture over the view volume x -10..30, y -5..15.
    ASSERT_TRUE(BeginTileRendering(400, 200, 200, 100));
    const Sides expected[] = {{-10, 10, 5, 15}, {10, 30, 5, 15}, {-10, 10, -5, 5}, {10, 30, -5, 5}};
    int tile = 0;
    do {
        SCOPED_TRACE(tile);
        ASSERT_LT(tile, 4);
        ExpectSides(TileSides({-10, 30, -5, 15}), expected[tile]);
        ++tile;
    } while (NextTile());
    EXPECT_EQ(tile, 4);
}

TEST_F(TileRendering, SingleTileAndPartialEdgeTiles)
{
    // One tile equal to the view: the volume is unchanged, and one NextTile ends it.
    ASSERT_TRUE(BeginTileRendering(1, 1, 1, 1));
    ExpectSides(TileSides({-3, 7, -1, 4}), {-3, 7, -1, 4});
    EXPECT_FALSE(NextTile());

    // 300 x 100 in 200 x 100 tiles: the second tile reaches past the picture's right side by
    // the part of the window the picture does not fill.
    ASSERT_TRUE(BeginTileRendering(300, 100, 200, 100));
    ASSERT_TRUE(NextTile());
    const Sides second = TileSides({0, 300, 0, 100});
    EXPECT_DOUBLE_EQ(second.left, 200.0);
    EXPECT_DOUBLE_EQ(second.right, 400.0);
    EXPECT_FALSE(NextTile());
}

TEST_F(TileRendering, NonPositiveSizesAreRefusedAndLeaveTilingOff)
{
    const int sizes[][4] = {{0, 100, 10, 10}, {100, 0, 10, 10}, {100, 100, 0, 10}, {100, 100, 10, -1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << " " << s[1] << " " << s[2] << " " << s[3]);
        EXPECT_FALSE(BeginTileRendering(s[0], s[1], s[2], s[3]));
        EXPECT_FALSE(NextTile());
    }
}

// The label anchor worked out independently: for any invertible affine model view M (moved to
// p), the anchor sits in eye space at M·0 + (-0.01 n, -(L + 0.05), -0.1), L = |M·(0.8, 0.8, 0.8)
// - M·0|; its device coordinates are the projection of that point.
Point ExpectedAnchor(const Matrix& modelView, const Matrix& projection, const Point& p, int n)
{
    Matrix m = modelView;
    m.Translate(p.x, p.y, p.z);
    const auto apply = [](const Matrix& a, const double v[4], double out[4]) {
        for (int row = 0; row < 4; ++row)
            out[row] = a.m[row] * v[0] + a.m[4 + row] * v[1] + a.m[8 + row] * v[2] + a.m[12 + row] * v[3];
    };
    const double origin[4] = {0, 0, 0, 1};
    const double far[4] = {0.8, 0.8, 0.8, 1};
    double e[4], f[4];
    apply(m, origin, e);
    apply(m, far, f);
    const double length = std::sqrt((f[0] - e[0]) * (f[0] - e[0]) + (f[1] - e[1]) * (f[1] - e[1]) +
                                    (f[2] - e[2]) * (f[2] - e[2]));
    const double eye[4] = {e[0] - 0.01 * n, e[1] - (length + 0.05), e[2] - 0.1, 1.0};
    double clip[4];
    apply(projection, eye, clip);
    return Point(static_cast<float>(clip[0] / clip[3]), static_cast<float>(clip[1] / clip[3]),
                 static_cast<float>(clip[2] / clip[3]));
}

TEST(ValueLabel, AnchorSitsLeftPerCharacterAndBelowByTheZoomedStep)
{
    Matrix perspective;  // glFrustum(-1, 1, -1, 1, 1, 100)
    perspective.m[0] = 1.0;
    perspective.m[5] = 1.0;
    perspective.m[10] = -101.0 / 99.0;
    perspective.m[11] = -1.0;
    perspective.m[14] = -200.0 / 99.0;
    perspective.m[15] = 0.0;
    Matrix orthographic;
    orthographic.Scale(0.1, 0.1, -0.01);

    Matrix rigid;
    rigid.Translate(1.0f, -2.0f, -30.0f);
    rigid.RotateZ(30.0f);
    rigid.RotateX(-20.0f);
    Matrix zoomed = rigid;
    zoomed.Scale(3.0, 3.0, 3.0);
    Matrix stretched = rigid;
    stretched.Scale(2.0, 0.5, 1.5);

    const struct {
        const char* name;
        const Matrix* modelView;
        const Matrix* projection;
        Point p;
        int characters;
    } cases[] = {
        {"rigid, perspective", &rigid, &perspective, Point(2, 1, -3), 5},
        {"zoomed, perspective", &zoomed, &perspective, Point(2, 1, -3), 5},
        {"stretched, orthographic", &stretched, &orthographic, Point(-4, 0.5f, 2), 12},
        {"no text", &rigid, &orthographic, Point(0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point anchor;
        ASSERT_TRUE(GetValueLabelAnchor(*c.modelView, *c.projection, c.p, c.characters, anchor));
        const Point expected = ExpectedAnchor(*c.modelView, *c.projection, c.p, c.characters);
        EXPECT_NEAR(anchor.x, expected.x, 1e-4);
        EXPECT_NEAR(anchor.y, expected.y, 1e-4);
    }

    // Zooming in lengthens the step below the point on the screen.
    Point near, far;
    ASSERT_TRUE(GetValueLabelAnchor(zoomed, orthographic, Point(), 0, near));
    ASSERT_TRUE(GetValueLabelAnchor(rigid, orthographic, Point(), 0, far));
    Point nearPoint = Point().Transform(zoomed);
    Point farPoint = Point().Transform(rigid);
    EXPECT_GT(nearPoint.Transform(orthographic).y - near.y, farPoint.Transform(orthographic).y - far.y);
}

TEST(ValueLabel, SingularModelViewGivesNoAnchor)
{
    Matrix flat;
    flat.Scale(1.0, 1.0, 0.0);
    Point anchor(7, 7, 7);
    EXPECT_FALSE(GetValueLabelAnchor(flat, Matrix(), Point(), 3, anchor));
    EXPECT_EQ(anchor, Point(7, 7, 7));
}

} // namespace

}  // namespace TileRenderingTestCases

// The slice stack shared by the render pass and the ray query, and picking voxels of an
// asymmetric phantom (16 x 12 x 10 voxels of 0.5 x 0.25 x 1 mm) through it.

#include "VolumeTestFixture.h"

#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/VolumeSlices.h"
#include "tovo/math/VolumePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace VolumeRayQueryTestCases {

using namespace Tovo::Layers;

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::VolumePoint;
using Tovo::Test::MakePhantom;
using Tovo::Test::PhantomValue;
using Tovo::Test::Sample16;
using Tovo::Test::SetClipBox;

namespace {

constexpr std::uint32_t kWidth = Tovo::Test::kPhantomWidth, kHeight = Tovo::Test::kPhantomHeight,
                        kLayers = Tovo::Test::kPhantomLayers;

struct Rotation {
    const char* name;
    float aboutY, aboutX; // degrees, applied as R = Ry x Rx
};

Matrix MakeRotation(const Rotation& r)
{
    return Tovo::Test::RotationYX(r.aboutY, r.aboutX);
}

// The view's full transform: the rotation, then an orthographic scale into NDC.
Matrix MakeView(const Matrix& rotation)
{
    return Tovo::Test::ScaledView(rotation, 0.05);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The slice stack
// ---------------------------------------------------------------------------------------------

TEST(VolumeSliceStack, AxisFacingTheViewerMostIsSliced)
{
    struct Case {
        Rotation rotation;
        VolumeSlices::Axis axis;
        std::uint32_t count;
        bool fromPositive;
    } cases[] = {
        {{"straight down z", 0, 0}, VolumeSlices::AxisZ, kLayers, true},
        {{"from behind", 180, 0}, VolumeSlices::AxisZ, kLayers, false},
        {{"44 degrees about y", 44, 0}, VolumeSlices::AxisZ, kLayers, true},
        {{"46 degrees about y", 46, 0}, VolumeSlices::AxisX, kWidth, false},
        {{"-60 degrees about y", -60, 0}, VolumeSlices::AxisX, kWidth, true},
        {{"70 degrees about x", 0, 70}, VolumeSlices::AxisY, kHeight, true},
        {{"-70 degrees about x", 0, -70}, VolumeSlices::AxisY, kHeight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation.name);
        const VolumeSlices slices(MakeRotation(c.rotation), kWidth, kHeight, kLayers, 0.5f, 0.25f,
                                  1.0f, true);
        EXPECT_EQ(slices.GetAxis(), c.axis);
        EXPECT_EQ(slices.GetCount(), c.count);
        EXPECT_EQ(slices.FromPositiveEnd(), c.fromPositive);
    }
}

TEST(VolumeSliceStack, TiesGoToTheEarlierAxisOfTheTest)
{
    // |zz| = |zx| > |zy|: the comparisons are strict, so x is sliced.
    Matrix tie;
    for (double& v : tie.m)
        v = 0.0;
    tie.m[15] = 1.0;
    tie.m[2] = 0.6;  // z of R(1, 0, 0)
    tie.m[6] = 0.1;  // z of R(0, 1, 0)
    tie.m[10] = 0.6; // z of R(0, 0, 1)
    EXPECT_EQ(VolumeSlices(tie, 4, 4, 4, 1, 1, 1, true).GetAxis(), VolumeSlices::AxisX);
    tie.m[6] = 0.6;
    tie.m[2] = 0.1;
    EXPECT_EQ(VolumeSlices(tie, 4, 4, 4, 1, 1, 1, true).GetAxis(), VolumeSlices::AxisX);
}

TEST(VolumeSliceStack, SlicesRunBackToFrontWithTheirTexturePlacement)
{
    // Along z, 10 slices of 1 mm. Positions and stack textures of both layouts, and the 3D
    // texture coordinate r (1 at -z) that both give the ray query.
    struct Case {
        const char* what;
        Rotation rotation;
        bool texture3D;
        float first, last;       // slice positions along z (mm)
        std::uint32_t firstTexture;
        float firstR, lastR;
    } cases[] = {
        {"3D, from +z", {"", 0, 0}, true, 5.0f, -4.0f, 0, 0.0f, 1.0f},
        {"3D, from -z", {"", 180, 0}, true, -5.0f, 4.0f, 9, 1.0f, 0.0f},
        {"stack, from +z", {"", 0, 0}, false, 4.0f, -5.0f, 0, 0.0f, 1.0f},
        {"stack, from -z", {"", 180, 0}, false, -5.0f, 4.0f, 9, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VolumeSlices slices(MakeRotation(c.rotation), kWidth, kHeight, kLayers, 0.5f, 0.25f,
                                  1.0f, c.texture3D);
        Point corners[4], texture[4];
        std::uint32_t stack = 0;
        slices.GetSlice(0, corners, texture, stack);
        EXPECT_FLOAT_EQ(corners[0].z, c.first);
        EXPECT_EQ(stack, c.firstTexture);
        EXPECT_FLOAT_EQ(texture[0].z, c.firstR);
        // In-plane: corner 0 is (x-, y-) with s = 1, t = 0; corner 2 is (x+, y+) with s = 0, t = 1.
        EXPECT_FLOAT_EQ(corners[0].x, -4.0f);
        EXPECT_FLOAT_EQ(corners[0].y, -1.5f);
        EXPECT_FLOAT_EQ(corners[2].x, 4.0f);
        EXPECT_FLOAT_EQ(corners[2].y, 1.5f);
        EXPECT_FLOAT_EQ(texture[0].x, 1.0f);
        EXPECT_FLOAT_EQ(texture[0].y, 0.0f);
        EXPECT_FLOAT_EQ(texture[2].x, 0.0f);
        EXPECT_FLOAT_EQ(texture[2].y, 1.0f);
        slices.GetSlice(kLayers - 1, corners, texture, stack);
        EXPECT_FLOAT_EQ(corners[1].z, c.last);
        EXPECT_EQ(stack, kLayers - 1 - c.firstTexture);
        EXPECT_FLOAT_EQ(texture[1].z, c.lastR);
    }
}

TEST(VolumeSliceStack, StackTexturesAndCoordinatesAlongYAndX)
{
    // y slices from +y: stack texture k = n - 1 - i at (k - n / 2) vy; t = 1 at +y.
    const VolumeSlices ySlices(MakeRotation({"", 0, 70}), kWidth, kHeight, kLayers, 0.5f, 0.25f,
                               1.0f, false);
    Point corners[4], texture[4];
    std::uint32_t stack = 0;
    ySlices.GetSlice(0, corners, texture, stack);
    EXPECT_EQ(stack, kHeight - 1);
    EXPECT_FLOAT_EQ(corners[0].y, (11 - 6) * 0.25f);
    EXPECT_FLOAT_EQ(texture[0].y, 1.0f);
    // Its 2D coordinates: s = 1 at x-, t = 1 at z- (corner 0 is (x-, z-)).
    const Point st = ySlices.GetStackTextureCoordinate(texture[0]);
    EXPECT_FLOAT_EQ(st.x, 1.0f);
    EXPECT_FLOAT_EQ(st.y, 1.0f);

    // x slices from -x: texture k = n - 1 - i; s = 1 at -x; 2D s = 0 at y-, t = 1 at z-.
    const VolumeSlices xSlices(MakeRotation({"", 60, 0}), kWidth, kHeight, kLayers, 0.5f, 0.25f,
                               1.0f, false);
    ASSERT_EQ(xSlices.GetAxis(), VolumeSlices::AxisX);
    ASSERT_FALSE(xSlices.FromPositiveEnd());
    xSlices.GetSlice(0, corners, texture, stack);
    EXPECT_EQ(stack, kWidth - 1);
    EXPECT_FLOAT_EQ(corners[0].x, -4.0f);
    EXPECT_FLOAT_EQ(texture[0].x, 1.0f);
    const Point xst = xSlices.GetStackTextureCoordinate(texture[2]); // corner (y+, z+)
    EXPECT_FLOAT_EQ(xst.x, 1.0f);
    EXPECT_FLOAT_EQ(xst.y, 0.0f);
}

TEST(VolumeSliceStack, SingleSliceSamplesItsOnlyVoxelsMiddle)
{
    const VolumeSlices slices(Matrix(), 4, 4, 1, 1, 1, 1, true);
    Point corners[4], texture[4];
    std::uint32_t stack = 0;
    slices.GetSlice(0, corners, texture, stack);
    EXPECT_FLOAT_EQ(texture[0].z, 0.5f);
    EXPECT_FALSE(std::isnan(texture[3].z));
}

// A slice narrowed to a texture box keeps the texture coordinate of every point: its corners
// lie where the whole box places those coordinates (s = 1 at -x, t = 1 at +y, r = 1 at -z), at
// the slice's own depth, for every slicing axis and direction; the unit box leaves it whole.
TEST(VolumeSliceStack, CroppedSliceKeepsEachPointsTextureCoordinate)
{
    constexpr float vx = 0.5f, vy = 0.25f, vz = 1.0f;
    const float half[3] = {kWidth * vx * 0.5f, kHeight * vy * 0.5f, kLayers * vz * 0.5f};
    const Rotation rotations[] = {{"down z", 0, 0},      {"from behind", 180, 0}, {"x from -x", 60, 0},
                                  {"x from +x", -60, 0}, {"y", 0, 70},            {"y from -y", 0, -70}};
    const struct {
        float low[3], high[3];
    } boxes[] = {{{0.25f, 0.125f, 0.3f}, {0.5f, 0.75f, 0.9f}}, {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}};
    for (const Rotation& rotation : rotations) {
        const VolumeSlices slices(MakeRotation(rotation), kWidth, kHeight, kLayers, vx, vy, vz, true);
        const int axis = slices.GetAxis();
        for (const auto& box : boxes) {
            for (std::uint32_t i : {0u, slices.GetCount() / 3, slices.GetCount() - 1}) {
                SCOPED_TRACE(std::string(rotation.name) + ", slice " + std::to_string(i) + ", box from " +
                             std::to_string(box.low[0]));
                Point corners[4], texture[4], whole[4], wholeTexture[4];
                std::uint32_t stack = 0;
                slices.GetSlice(i, whole, wholeTexture, stack);
                slices.GetSlice(i, corners, texture, stack);
                slices.CropSlice(corners, texture, box.low, box.high);
                int cornersSeen = 0;
                for (int k = 0; k < 4; ++k) {
                    const float st[3] = {texture[k].x, texture[k].y, texture[k].z};
                    const float wholeSt[3] = {wholeTexture[k].x, wholeTexture[k].y, wholeTexture[k].z};
                    int corner = 0;
                    for (int b = 0; b < 3; ++b) {
                        if (b == axis) {
                            EXPECT_EQ(st[b], wholeSt[b]);
                            continue;
                        }
                        // Each corner goes to the box's end on its own side.
                        EXPECT_EQ(st[b], wholeSt[b] == 0.0f ? box.low[b] : box.high[b]) << "axis " << b;
                        corner = corner * 2 + (wholeSt[b] == 0.0f ? 0 : 1);
                    }
                    cornersSeen |= 1 << corner;
                    const float depth[3] = {whole[k].x, whole[k].y, whole[k].z};
                    const Point expected(axis == 0 ? depth[0] : (1.0f - 2.0f * st[0]) * half[0],
                                         axis == 1 ? depth[1] : (2.0f * st[1] - 1.0f) * half[1],
                                         axis == 2 ? depth[2] : (1.0f - 2.0f * st[2]) * half[2]);
                    EXPECT_NEAR(corners[k].x, expected.x, 1e-4f);
                    EXPECT_NEAR(corners[k].y, expected.y, 1e-4f);
                    EXPECT_NEAR(corners[k].z, expected.z, 1e-4f);
                }
                EXPECT_EQ(cornersSeen, 15);
            }
        }
    }
}

// The texture step towards the viewer leads from a point of a slice to the texture coordinate
// that the next slice towards the viewer has where the view ray through the point meets it, for
// every slicing axis and direction and obliquely; a single slice has no step.
TEST(VolumeSliceStack, TextureStepTowardsTheViewerLandsOnTheNextSlice)
{
    const Rotation rotations[] = {{"down z", 0, 0},       {"from behind", 180, 0}, {"x from -x", 60, 0},
                                  {"x from +x", -60, 0},  {"y", 0, 70},            {"y from -y", 0, -70},
                                  {"oblique z", 30, -25}, {"oblique x", 55, 20},   {"oblique y", -20, 60}};
    for (const Rotation& rotation : rotations) {
        SCOPED_TRACE(rotation.name);
        const Matrix r = MakeRotation(rotation);
        const VolumeSlices slices(r, kWidth, kHeight, kLayers, 0.5f, 0.25f, 1.0f, true);
        const int axis = slices.GetAxis();
        // Towards the viewer: view z grows away from it.
        Matrix inverse = r;
        ASSERT_TRUE(inverse.Invert());
        const Point towards = Point(0.0f, 0.0f, -1.0f).Transform(inverse);
        const auto component = [](const Point& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; };
        for (std::uint32_t i : {0u, slices.GetCount() / 2, slices.GetCount() - 2}) {
            Point c[4], t[4], n[4], nt[4];
            std::uint32_t stack = 0;
            slices.GetSlice(i, c, t, stack);
            slices.GetSlice(i + 1, n, nt, stack);
            // A point inside slice i and its texture coordinate (the quad is a parallelogram with
            // affine texture coordinates).
            const Point p = c[0] + (c[3] - c[0]) * 0.3f + (c[1] - c[0]) * 0.6f;
            const Point tp = t[0] + (t[3] - t[0]) * 0.3f + (t[1] - t[0]) * 0.6f;
            const float along = (component(n[0], axis) - component(p, axis)) / component(towards, axis);
            ASSERT_GT(along, 0.0f) << "slice " << i + 1 << " is not nearer the viewer";
            const Point q = p + Tovo::Math::Vector(towards) * along;
            // Where q lies on the next slice, in its edge fractions.
            const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
            const float fa = (component(q, a) - component(n[0], a)) / (component(n[3], a) - component(n[0], a));
            const float fb = (component(q, b) - component(n[0], b)) / (component(n[1], b) - component(n[0], b));
            const Point expected = nt[0] + (nt[3] - nt[0]) * fa + (nt[1] - nt[0]) * fb;
            const Tovo::Math::Vector& step = slices.GetTextureStepTowardsViewer();
            EXPECT_NEAR(tp.x + step.x, expected.x, 1e-5f) << "slice " << i;
            EXPECT_NEAR(tp.y + step.y, expected.y, 1e-5f) << "slice " << i;
            EXPECT_NEAR(tp.z + step.z, expected.z, 1e-5f) << "slice " << i;
        }
    }
    const VolumeSlices single(Matrix(), 4, 4, 1, 1, 1, 1, true);
    EXPECT_EQ(single.GetTextureStepTowardsViewer().Length(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Picking
// ---------------------------------------------------------------------------------------------

class VolumeRayQuery : public Tovo::Test::PhantomVolumeTest {
protected:
    // Picks at the screen position of a volume point.
    bool PickAt(const Matrix& rotation, const Point& where, VolumePoint& out, bool clip = true)
    {
        const Matrix view = MakeView(rotation);
        const Point screen = where.Transform(view);
        return volume.PickVolumePoint(rotation, screen.x, screen.y, view, out, clip);
    }
};

TEST_F(VolumeRayQuery, RayThroughAKnownVoxelPicksItFromEveryDirection)
{
    // Only the one voxel lies in the 3D window, so the pick must find exactly that voxel behind
    // whatever slices lie in front of it. The corner voxels include the far and near layers
    // (texture coordinate 1 at one end of the stack).
    const Rotation rotations[] = {{"down z", 0, 0},         {"from behind", 180, 0},
                                  {"x slices", 90, 0},      {"x slices reversed", -90, 0},
                                  {"y slices", 0, 90},      {"y slices reversed", 0, -90},
                                  {"slightly oblique", 10, 8}};
    const std::uint32_t voxels[][3] = {{3, 2, 1}, {12, 9, 7}, {0, 0, 0}, {15, 11, 9}, {8, 0, 5}};
    for (const Rotation& r : rotations) {
        const Matrix rotation = MakeRotation(r);
        for (const auto& v : voxels) {
            SCOPED_TRACE(testing::Message() << r.name << ": voxel " << v[0] << ", " << v[1] << ", " << v[2]);
            const std::uint16_t value = PhantomValue(v[0], v[1], v[2]);
            volume.SetVolumeRange(value, value);
            const Point centre = volume.VoxelToPoint(Point(v[0] + 0.5f, v[1] + 0.5f, v[2] + 0.5f));
            VolumePoint out;
            ASSERT_TRUE(PickAt(rotation, centre, out));
            EXPECT_EQ(Sample16(out), value);
            // The hit lies on the ray, within the voxel's reach.
            const Point at = volume.PointToVoxel(out.point);
            EXPECT_NEAR(at.x, v[0] + 0.5f, 1.01f);
            EXPECT_NEAR(at.y, v[1] + 0.5f, 1.01f);
            EXPECT_NEAR(at.z, v[2] + 0.5f, 1.01f);
        }
    }
}

TEST_F(VolumeRayQuery, FrontVoxelIsPickedWhenEverythingIsVisible)
{
    // Looking down z from -z, the first voxel on the ray is layer 9 (the -z end).
    const Point centre = volume.VoxelToPoint(Point(5.5f, 7.5f, 9.5f));
    VolumePoint out;
    ASSERT_TRUE(PickAt(Matrix(), centre, out));
    EXPECT_EQ(Sample16(out), PhantomValue(5, 7, 9));
    EXPECT_NEAR(out.point.x, centre.x, 1e-3f);
    EXPECT_NEAR(out.point.y, centre.y, 1e-3f);
}

TEST_F(VolumeRayQuery, MissesLeaveThePointAsItWas)
{
    VolumePoint out(Point(1, 2, 3), 4, 5);
    struct Case {
        const char* what;
        Point where;
        std::uint16_t low, high;
    } cases[] = {
        {"outside the projected volume", Point(6, 0, 0), 0, 65535},
        {"every voxel outside the window", Point(0, 0, 0), 100, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        volume.SetVolumeRange(c.low, c.high);
        EXPECT_FALSE(PickAt(Matrix(), c.where, out));
        EXPECT_TRUE(out.point == Point(1, 2, 3));
        EXPECT_EQ(out.sample, 4);
        EXPECT_EQ(out.flags, 5);
    }
}

TEST_F(VolumeRayQuery, ClipBoxHidesTheRemovedPart)
{
    // Keep z >= 0: looking from -z the first visible slice is the one at or just behind z = 0.
    SetClipBox(volume, Point(-4, -1.5f, 0), Point(4, 1.5f, 5));
    const Point where(1.2f, -0.3f, -4.5f);
    VolumePoint out;
    ASSERT_TRUE(PickAt(Matrix(), where, out));
    EXPECT_GE(out.point.z, 0.0f);
    EXPECT_LE(out.point.z, 1.0f + 1e-4f);
    const std::uint32_t layer = (Sample16(out) - PhantomValue(0, 0, 0)) / 4096;
    EXPECT_TRUE(layer == 4 || layer == 5) << layer;
    // Without the clip-box test the front layer is found.
    ASSERT_TRUE(PickAt(Matrix(), where, out, false));
    EXPECT_EQ((Sample16(out) - PhantomValue(0, 0, 0)) / 4096, 9u);

    // Keep x <= 0: a pick over the removed half finds nothing, since every slice is cut there.
    SetClipBox(volume, Point(-4, -1.5f, -5), Point(0, 1.5f, 5));
    EXPECT_FALSE(PickAt(Matrix(), where, out));
    EXPECT_TRUE(PickAt(Matrix(), Point(-1.2f, -0.3f, 0), out));
}

TEST_F(VolumeRayQuery, SingleLayerVolumeIsPickable)
{
    MakePhantom(volume, 4, 4, 1);
    volume.UpdateValueRange();
    volume.ResetClipBox(nullptr);
    VolumePoint out;
    ASSERT_TRUE(PickAt(Matrix(), volume.VoxelToPoint(Point(1.5f, 2.5f, 0.5f)), out));
    EXPECT_EQ(Sample16(out), PhantomValue(1, 2, 0));
}

TEST_F(VolumeRayQuery, EmptyVolumePicksNothing)
{
    volume.Clear();
    VolumePoint out;
    EXPECT_FALSE(volume.PickVolumePoint(Matrix(), 0.0f, 0.0f, MakeView(Matrix()), out, false));
}

}  // namespace VolumeRayQueryTestCases

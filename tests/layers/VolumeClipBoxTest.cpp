// The clip box's handles, hover test and face drag, the slice-triangle hit test and the
// clipping of triangle lists, on an asymmetric phantom (16 x 12 x 10 voxels of 0.5 x 0.25 x 1 mm:
// the box spans x +-4, y +-1.5, z +-5).

#include "VolumeTestFixture.h"

#include "tovo/geometry/EdgeVertexMap.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Plane.h"
#include "tovo/math/VolumePoint.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace VolumeClipBoxTestCases {

using namespace Tovo::Layers;

using Tovo::Math::BoundingBox;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Triangle;
using Tovo::Math::Vector;
using Tovo::Math::VolumePoint;
using Tovo::Test::ExpectPointNear;
using Tovo::Test::PhantomValue;
using Tovo::Test::Sample16;
using Tovo::Test::ScaledView;


// Orthographic view straight down z (view z grows away from the viewer): NDC = 0.1 x mm.
Matrix ScaleView(double scale = 0.1)
{
    return ScaledView(Matrix(), scale);
}

class VolumeClipBox : public Tovo::Test::PhantomVolumeTest {
protected:
    void SetClipBox(const Point& lo, const Point& hi) { Tovo::Test::SetClipBox(volume, lo, hi); }
};


TEST_F(VolumeClipBox, HandlesAreFaceCentresInFaceOrder)
{
    SetClipBox(Point(-3, -1, -4), Point(1, 1.5f, 2));
    Point handles[6];
    volume.GetClipBoxHandles(handles);
    const Point expected[6] = {Point(-3, 0.25f, -1), Point(1, 0.25f, -1), Point(-1, -1, -1),
                               Point(-1, 1.5f, -1), Point(-1, 0.25f, -4), Point(-1, 0.25f, 2)};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ExpectPointNear(handles[i], expected[i]);
    }
}

TEST_F(VolumeClipBox, HoverFindsAnyHandleWithinTheRadiusWhateverItsDepth)
{
    // Scale 1: radius 0.32 mm = 0.032 in NDC. Handle 0 lies at (-4, 0, 0) -> NDC (-0.4, 0);
    // handles 4 and 5 (z -5 and +5) both project to the centre, one far behind the other.
    const Matrix view = ScaleView();
    struct Case {
        float x, y, scale;
        bool over;
    } cases[] = {
        {-0.4f, 0.0f, 1.0f, true},     // on handle 0
        {-0.4f, 0.031f, 1.0f, true},   // just inside the radius
        {-0.4f, 0.033f, 1.0f, false},  // just outside
        {-0.4f, 0.031f, 2.0f, false},  // a larger scale shrinks the radius
        {0.0f, 0.0f, 1.0f, true},      // over the stacked z handles
        {0.2f, 0.05f, 1.0f, false},    // between handles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " scale " << c.scale);
        EXPECT_EQ(volume.IsOverClipBoxHandle(c.x, c.y, view, c.scale), c.over);
    }
    EXPECT_EQ(volume.GetClipBoxDragFace(), 6); // hovering stores nothing
}

TEST_F(VolumeClipBox, DragMovesTheGrabbedFaceWithinItsLimits)
{
    // Starting box: x -2 .. 2, y -1 .. 1, z -3 .. 3 inside the volume x +-4, y +-1.5, z +-5.
    const Matrix view = ScaleView();
    struct Case {
        const char* what;
        int face;
        float x, y; // cursor in NDC
        Point lo, hi;
    } cases[] = {
        {"no face grabbed", 6, -0.3f, 0.0f, Point(-2, -1, -3), Point(2, 1, 3)},
        {"min x follows the cursor", 0, -0.3f, 0.05f, Point(-3, -1, -3), Point(2, 1, 3)},
        {"min x stops at the volume", 0, -0.9f, 0.0f, Point(-4, -1, -3), Point(2, 1, 3)},
        {"min x stops short of max x", 0, 0.5f, 0.0f, Point(2 - 0.0001f, -1, -3), Point(2, 1, 3)},
        {"max x stops short of min x", 1, -0.5f, 0.0f, Point(-2, -1, -3), Point(-2 + 0.0001f, 1, 3)},
        {"max y follows the cursor", 3, 0.3f, 0.12f, Point(-2, -1, -3), Point(2, 1.2f, 3)},
        {"max y stops at the volume", 3, 0.0f, 0.5f, Point(-2, -1, -3), Point(2, 1.5f, 3)},
        {"min y follows the cursor", 2, 0.0f, -0.13f, Point(-2, -1.3f, -3), Point(2, 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetClipBox(Point(-2, -1, -3), Point(2, 1, 3));
        volume.SetClipBoxDragFace(c.face);
        volume.DragClipBoxFace(c.x, c.y, view);
        ExpectPointNear(volume.GetClipBox().min, c.lo);
        ExpectPointNear(volume.GetClipBox().max, c.hi);
    }
}

TEST_F(VolumeClipBox, DragOfZFacesUsesTheDepthPlaneSeenEdgeOn)
{
    // Turned 90 degrees about y the z axis lies along the screen's x: the z faces are dragged
    // through the X screen plane.
    Matrix view = ScaleView();
    view.RotateY(90.0f);
    SetClipBox(Point(-2, -1, -3), Point(2, 1, 3));
    const Point maxZ = Point(0, 0, 3).Transform(view);
    volume.SetClipBoxDragFace(5);
    // Move the cursor one millimetre further along the face's screen direction.
    const Point further = Point(0, 0, 4).Transform(view);
    volume.DragClipBoxFace(further.x, maxZ.y, view);
    EXPECT_NEAR(volume.GetClipBox().max.z, 4.0f, 1e-3f);
    EXPECT_NEAR(volume.GetClipBox().min.z, -3.0f, 1e-6f);
}

TEST_F(VolumeClipBox, MaxFaceOfABoxBeyondTheVolumeEndsAtTheVolume)
{
    // The box's min x lies beyond the volume's max x: both limits conflict and the volume wins.
    SetClipBox(Point(5, -1, -3), Point(6, 1, 3));
    volume.SetClipBoxDragFace(1);
    volume.DragClipBoxFace(0.0f, 0.0f, ScaleView());
    EXPECT_FLOAT_EQ(volume.GetClipBox().max.x, 4.0f);
}

// ---------------------------------------------------------------------------------------------
// Slice-triangle hit test
// ---------------------------------------------------------------------------------------------

class SliceTriangle : public VolumeClipBox {
protected:
    // A triangle of the z slice at depth z (mm) with index coordinates from the volume's own
    // convention; corners in the given order.
    void MakeTriangle(const Point (&corners)[3])
    {
        for (int k = 0; k < 3; ++k) {
            positions[k] = corners[k];
            indices[k] = volume.PointToVoxel(corners[k]);
        }
    }
    bool Pick(float x, float y, float& depth, VolumePoint& out, bool clip = false)
    {
        Matrix inverse = view;
        inverse.Invert();
        return volume.PickSliceTriangle(x, y, depth, view, inverse, positions, indices, out, clip);
    }
    // 1/8 keeps the screen corners exact, so points on edges are tested exactly.
    Matrix view = ScaleView(0.125);
    Point positions[3], indices[3];
};

TEST_F(SliceTriangle, CounterClockwiseTriangleGivesTheVoxelUnderTheCursor)
{
    // z = 2 mm is layer coordinate 5 - 2 = 3: the slice shows layer 3. On screen the corners are
    // (-0.5, -0.1875), (0.5, -0.1875), (0.5, 0.1875), counter-clockwise. The cursor positions are
    // exact binary fractions that fall inside voxels, not on their borders.
    MakeTriangle({Point(-4, -1.5f, 2), Point(4, -1.5f, 2), Point(4, 1.5f, 2)});
    struct Case {
        const char* what;
        float x, y;
        bool hit;
    } cases[] = {
        {"inside", 0.1f, -0.05f, true},
        {"on the corner's x (rectangle border)", 0.5f, 0.01f, true},
        {"on the hypotenuse", 0.15625f, 0.05859375f, true},
        {"on the bottom edge", -0.09375f, -0.1875f, true},
        {"left of the hypotenuse", -0.25f, 0.1f, false},
        {"outside the rectangle", 0.51f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float depth = 10000.0f;
        VolumePoint out(Point(9, 9, 9), 7, 7);
        EXPECT_EQ(Pick(c.x, c.y, depth, out), c.hit);
        if (!c.hit) {
            EXPECT_EQ(depth, 10000.0f);
            EXPECT_EQ(out.sample, 7);
            continue;
        }
        ExpectPointNear(out.point, Point(c.x * 8, c.y * 8, 2.0f), 1e-3f);
        EXPECT_NEAR(depth, 0.25f, 1e-6f);
        // Index coordinates are truncated, as the voxel's own (c, r, l) box is [c, c + 1).
        const Point v = volume.PointToVoxel(out.point);
        const auto expected = PhantomValue(static_cast<std::uint32_t>(std::min(v.x, 15.0f)),
                                           static_cast<std::uint32_t>(std::min(v.y, 11.0f)),
                                           static_cast<std::uint32_t>(v.z));
        EXPECT_EQ(Sample16(out), expected);
    }
}

TEST_F(SliceTriangle, ClockwiseTriangleNeverHits)
{
    MakeTriangle({Point(-4, -1.5f, 2), Point(4, 1.5f, 2), Point(4, -1.5f, 2)});
    float depth = 10000.0f;
    VolumePoint out;
    EXPECT_FALSE(Pick(0.1f, -0.05f, depth, out));
    // Behind an earlier hit the depth test answers first: true, nothing changed.
    depth = 0.1f;
    EXPECT_TRUE(Pick(0.1f, -0.05f, depth, out));
    EXPECT_EQ(depth, 0.1f);
}

TEST_F(SliceTriangle, NearerOfTwoOverlappingSlicesWinsInEitherOrder)
{
    const Point near[3] = {Point(-4, -1.5f, -2), Point(4, -1.5f, -2), Point(4, 1.5f, -2)};
    const Point far[3] = {Point(-4, -1.5f, 3), Point(4, -1.5f, 3), Point(4, 1.5f, 3)};
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        float depth = 10000.0f;
        VolumePoint out;
        MakeTriangle(nearFirst ? near : far);
        EXPECT_TRUE(Pick(0.1f, -0.05f, depth, out));
        MakeTriangle(nearFirst ? far : near);
        EXPECT_TRUE(Pick(0.1f, -0.05f, depth, out));
        EXPECT_NEAR(out.point.z, -2.0f, 1e-4f);
        EXPECT_NEAR(depth, -0.25f, 1e-6f);
        // (0.8, -0.4, -2) mm: column 8 - 1.6, row 6 - 1.6, layer 5 + 2.
        EXPECT_EQ(Sample16(out), PhantomValue(6, 4, 7));
    }
}

TEST_F(SliceTriangle, HitAtTheSameDepthKeepsTheEarlierHit)
{
    MakeTriangle({Point(-4, -1.5f, 2), Point(4, -1.5f, 2), Point(4, 1.5f, 2)});
    float depth = 0.25f;
    VolumePoint out(Point(1, 2, 3), 4, 5);
    EXPECT_TRUE(Pick(0.1f, -0.05f, depth, out));
    ExpectPointNear(out.point, Point(1, 2, 3));
    EXPECT_EQ(out.sample, 4);
    EXPECT_EQ(out.flags, 5);
}

TEST_F(SliceTriangle, VoxelOutsideTheWindowOrVolumeGivesNoHit)
{
    MakeTriangle({Point(-4, -1.5f, 2), Point(4, -1.5f, 2), Point(4, 1.5f, 2)});
    float depth = 10000.0f;
    VolumePoint out;
    volume.SetVolumeRange(0, PhantomValue(6, 4, 3) - 1); // the voxel hit lies above the window
    EXPECT_FALSE(Pick(0.1f, -0.05f, depth, out));
    EXPECT_EQ(depth, 10000.0f);
    volume.SetVolumeRange(0, 65535);

    // Index coordinates beyond the volume (layer 12) find no voxel.
    for (Point& index : indices)
        index.z = 12.5f;
    EXPECT_FALSE(Pick(0.1f, -0.05f, depth, out));
    // Negative ones down to -1 (exclusive) truncate to 0; at -1 they find none.
    for (Point& index : indices)
        index.z = -0.5f;
    EXPECT_TRUE(Pick(0.1f, -0.05f, depth, out));
    EXPECT_EQ(Sample16(out), PhantomValue(6, 4, 0));
    depth = 10000.0f;
    for (Point& index : indices)
        index.z = -1.0f;
    EXPECT_FALSE(Pick(0.1f, -0.05f, depth, out));
}

TEST_F(SliceTriangle, ClipBoxTestRejectsHitsOutsideTheBoxBoundsIncluded)
{
    MakeTriangle({Point(-4, -1.5f, 2), Point(4, -1.5f, 2), Point(4, 1.5f, 2)});
    SetClipBox(Point(-4, -1.5f, -5), Point(0, 1.5f, 5)); // keeps x <= 0
    struct Case {
        float x;
        bool clip, hit;
    } cases[] = {{0.1f, true, false}, {0.1f, false, true}, {-0.1f, true, true}, {0.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " clip " << c.clip);
        float depth = 10000.0f;
        VolumePoint out;
        EXPECT_EQ(Pick(c.x, -0.1f, depth, out, c.clip), c.hit);
    }
}

// ---------------------------------------------------------------------------------------------
// Clipping of triangle lists
// ---------------------------------------------------------------------------------------------

TEST(VolumeClipTriangles, PlaneWithEveryCornerInsideCopiesTheList)
{
    const std::vector<Triangle> square = {Triangle(Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), 0, 1, 2),
                                          Triangle(Point(1, 1, 0), Point(0, 1, 0), Point(0, 0, 0), 2, 3, 0)};
    Tovo::Math::Plane plane;
    plane.SetFromPointAndNormal(Point(-1, 0, 0), Vector(1, 0, 0));
    Tovo::Geometry::EdgeVertexMap corners(4);
    const auto result = LayerContainer::ClipTriangles(square, plane, corners);
    ASSERT_EQ(result.size(), 2u);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(result[t].indices[k], square[t].indices[k]);
            EXPECT_TRUE(result[t].points[k] == square[t].points[k]);
        }
    EXPECT_EQ(corners.GetNextId(), 4);
    EXPECT_TRUE(LayerContainer::ClipTriangles({}, plane, corners).empty());
}

TEST(VolumeClipTriangles, CutEdgeSharedByTwoTrianglesGetsOneCornerIndex)
{
    // The square's diagonal (0, 2) is cut by the plane x = 0.25 in both triangles.
    const std::vector<Triangle> square = {Triangle(Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), 0, 1, 2),
                                          Triangle(Point(1, 1, 0), Point(0, 1, 0), Point(0, 0, 0), 2, 3, 0)};
    Tovo::Math::Plane plane;
    plane.SetFromPointAndNormal(Point(0.25f, 0, 0), Vector(1, 0, 0));
    Tovo::Geometry::EdgeVertexMap corners(4);
    const auto result = LayerContainer::ClipTriangles(square, plane, corners);
    // Every kept point lies on the kept side; new corners are 4 and up; the diagonal's cut point
    // has one index wherever it appears.
    std::set<int> diagonalIds;
    float area = 0.0f;
    for (const Triangle& t : result) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(t.points[k].x, 0.25f - 1e-6f);
            if (t.indices[k] >= 4 && std::fabs(t.points[k].x - t.points[k].y) < 1e-6f)
                diagonalIds.insert(t.indices[k]);
        }
        area += 0.5f * std::fabs((t.points[1] - t.points[0]).Cross(t.points[2] - t.points[0]).z);
    }
    EXPECT_EQ(diagonalIds.size(), 1u);
    EXPECT_NEAR(area, 0.75f, 1e-5f);
}

}  // namespace VolumeClipBoxTestCases

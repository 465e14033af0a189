// The volume container: defaults, queries, the coordinate convention, flips and the image window.

#include "CountingObserver.h"
#include "VolumePhantom.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <gtest/gtest.h>

#include <cmath>

using Tovo::Layers::Layer;
using Tovo::Layers::LayerContainer;
using Tovo::Math::Point;
using Tovo::Test::CountingObserver;
using Tovo::Test::MakePhantom;
using Tovo::Test::PhantomValue;

// A fresh container is read through its getters and its parameter block, so the values here are
// what other tests rely on when they count undo steps back to the start. An active mask index of
// -1 selects no mask set, hence the null pointer, and a volume without layers counts as
// normalized.
TEST(LayerContainerDefaults, NewVolumeHasDocumentedParameters)
{
    LayerContainer volume;
    float x = 0, y = 0, z = 0;
    volume.GetVoxelSizes(0, x, y, z);
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.3f);
    EXPECT_FLOAT_EQ(z, 0.4f);
    const auto& p = volume.GetParameters();
    EXPECT_EQ(p.m_nImageRangeLow, 0);
    EXPECT_EQ(p.m_nImageRangeHigh, 4095);
    EXPECT_EQ(p.m_nVolumeRangeLow, 0);
    EXPECT_EQ(p.m_nVolumeRangeHigh, 4095);
    EXPECT_FLOAT_EQ(p.m_fSliceStep, 1.0f);
    EXPECT_FLOAT_EQ(p.m_fSliceSize, 45.0f);
    EXPECT_EQ(p.m_nSlicesColumns, 1);
    EXPECT_EQ(p.m_nSlicesRows, 1);
    EXPECT_EQ(p.m_nActiveMask, -1);
    EXPECT_FLOAT_EQ(p.m_fMaskBrushSize, 1.0f);
    EXPECT_EQ(volume.GetActiveMask(), nullptr);
    EXPECT_EQ(volume.GetClipBoxDragFace(), 6);
    EXPECT_TRUE(volume.IsNormalized());
}

// The three outputs are the two in-plane sizes followed by the size along the viewing direction.
// Orientation 1 yields x, z, y and orientation 2 yields y, z, x; the cases 5 and -1 show that
// values outside 0 to 2 behave like orientation 0.
TEST(LayerContainerVoxelSizes, OrientationPermutesAxes)
{
    LayerContainer volume;
    volume.SetVoxelSizes(1.0f, 2.0f, 3.0f);
    // Sizes 1, 2 and 3 all differ, so each wrong permutation gives a wrong number. The floats are
    // small whole numbers that are copied, not computed, which is why exact comparison works
    // below.
    const struct { int orientation; float a, b, c; } cases[] = {
        {0, 1, 2, 3}, {1, 1, 3, 2}, {2, 2, 3, 1}, {5, 1, 2, 3}, {-1, 1, 2, 3}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.orientation);
        float a = 0, b = 0, c = 0;
        volume.GetVoxelSizes(t.orientation, a, b, c);
        EXPECT_EQ(a, t.a);
        EXPECT_EQ(b, t.b);
        EXPECT_EQ(c, t.c);
    }
}

// Each of the three failing reads exceeds exactly one index by one, so a missing bound check on
// any single axis is noticed.
TEST(LayerContainerQueries, VoxelValuesAndOutOfRange)
{
    LayerContainer volume;
    MakePhantom(volume, 6, 5, 4);
    std::uint16_t v = 0;
    ASSERT_TRUE(volume.GetVoxelValue(5, 4, 3, v));
    EXPECT_EQ(v, PhantomValue(5, 4, 3));
    EXPECT_FALSE(volume.GetVoxelValue(6, 0, 0, v));
    EXPECT_FALSE(volume.GetVoxelValue(0, 5, 0, v));
    EXPECT_FALSE(volume.GetVoxelValue(0, 0, 4, v));
    // With four layers the last index is 3; asking for layer 4 yields null, so callers have to
    // check the pointer before using it.
    EXPECT_EQ(volume.GetLayer(4), nullptr);

    // The volume window includes both ends; the sample is written even when outside it.
    volume.GetParameters().m_nVolumeRangeLow = PhantomValue(1, 0, 0);
    // The phantom grows with the column, so this window spans columns 1 to 3 of the first row and
    // column 4 is the first sample above it.
    volume.GetParameters().m_nVolumeRangeHigh = PhantomValue(3, 0, 0);
    EXPECT_TRUE(volume.GetVoxelValueInVolumeRange(3, 0, 0, v));
    EXPECT_TRUE(volume.GetVoxelValueInVolumeRange(1, 0, 0, v));
    EXPECT_FALSE(volume.GetVoxelValueInVolumeRange(4, 0, 0, v));
    EXPECT_EQ(v, PhantomValue(4, 0, 0));
}

// The two layers share the width and differ only in height (512 and 400), so a check that looks at
// the width alone would accept them.
TEST(LayerContainerNormalized, MixedLayerSizesAreRejected)
{
    LayerContainer volume;
    volume.AddLayer()->Allocate(512, 512, 16);
    volume.AddLayer()->Allocate(512, 400, 16);
    EXPECT_FALSE(volume.IsNormalized());
    // These stay uninitialised on purpose of the check below: only the return value says whether
    // the dimensions may be read.
    std::uint32_t a, b, c;
    EXPECT_FALSE(volume.GetVolumeDimensions(0, a, b, c));
    // A box operation treats it as empty: the box is the transformed origin.
    Tovo::Math::BoundingBox box;
    Tovo::Math::Matrix m;
    // The shift makes the collapsed box recognisable: an untouched or default box would not lie at
    // (1, 2, 3).
    m.Translate(1, 2, 3);
    volume.GetBoundingBox(box, m);
    EXPECT_EQ(box.min, Point(1, 2, 3));
    EXPECT_EQ(box.max, Point(1, 2, 3));
}

TEST(LayerContainerCoordinates, EmptyVolumeMapsOriginToZero)
{
    LayerContainer volume;
    // The start value 9 proves that the call writes all three indices even when there is no voxel
    // to point at.
    int c = 9, r = 9, l = 9;
    volume.GetVoxelIndices(Point(0, 0, 0), c, r, l);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(l, 0);
}

// Column 0 lies at +x, row 0 at -y and layer 0 at +z; every corner of the box is probed with
// the phantom so that any axis flipped in the mapping shows as a wrong sample.
TEST(LayerContainerCoordinates, CornersOfThePhantomFollowTheConvention)
{
    LayerContainer volume;
    // Three different counts, together with three different spacings, make a mix-up of two axes
    // visible as well as a flip.
    const std::uint32_t W = 6, H = 5, N = 4;
    MakePhantom(volume, W, H, N, 0.5f, 0.25f, 1.0f);
    // Half extents of the centred box: 6 * 0.5 * 0.5 = 1.5 in x, 5 * 0.5 * 0.25 = 0.625 in y and 4
    // * 0.5 * 1 = 2 in z.
    const float ex = W * 0.5f * 0.5f, ey = H * 0.5f * 0.25f, ez = N * 0.5f * 1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number choose the side in x, y and z, so 0 to 7 visits
        // each corner once.
        const float sx = corner & 1 ? 1.0f : -1.0f;
        const float sy = corner & 2 ? 1.0f : -1.0f;
        const float sz = corner & 4 ? 1.0f : -1.0f;
        SCOPED_TRACE(corner);
        // The factor 0.95 keeps the probe off the face but inside the outermost voxel. In x it
        // gives 1.425, and the voxel at that side spans 1.0 to 1.5.
        const Point p(sx * ex * 0.95f, sy * ey * 0.95f, sz * ez * 0.95f);
        int c = -1, r = -1, l = -1;
        volume.GetVoxelIndices(p, c, r, l);
        const std::uint32_t ec = sx > 0 ? 0 : W - 1;
        const std::uint32_t er = sy < 0 ? 0 : H - 1;
        const std::uint32_t el = sz > 0 ? 0 : N - 1;
        EXPECT_EQ(c, int(ec));
        EXPECT_EQ(r, int(er));
        EXPECT_EQ(l, int(el));
        // Reading the sample ties the computed indices to the stored data; correct indices alone
        // would not show that the layers are stored in the same order.
        std::uint16_t v = 0;
        ASSERT_TRUE(volume.GetVoxelValue(c, r, l, v));
        EXPECT_EQ(v, PhantomValue(ec, er, el));
    }
}

// VoxelToPoint and GetVoxelIndices have to be inverses of each other; a change to the convention
// in one of them must be made in the other too.
TEST(LayerContainerCoordinates, VoxelCentresRoundTripAndOutsidePointsStayOutside)
{
    LayerContainer volume;
    MakePhantom(volume, 7, 5, 3, 0.3f, 0.4f, 0.6f);
    for (int l = 0; l < 3; ++l)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 7; ++c) {
                // Adding 0.5 addresses the middle of the voxel. A whole number would lie on the
                // border between two voxels, where float rounding could pick either neighbour.
                const Point centre = volume.VoxelToPoint(Point(c + 0.5f, r + 0.5f, l + 0.5f));
                int cc, rr, ll;
                volume.GetVoxelIndices(centre, cc, rr, ll);
                ASSERT_EQ(cc, c);
                ASSERT_EQ(rr, r);
                ASSERT_EQ(ll, l);
            }
    // Half a voxel beyond the +x face (column side 0) is column -1, not column 0.
    int c, r, l;
    // The half extent is 7 * 0.5 * 0.3 = 1.05, so the point at 1.2 has the column coordinate -0.5.
    // Rounding down gives -1; a plain cast to int would cut it to 0 and report a voxel that was
    // not hit.
    volume.GetVoxelIndices(Point(7 * 0.5f * 0.3f + 0.15f, 0, 0), c, r, l);
    EXPECT_EQ(c, -1);
    // The same probe for rows, on the other side because row 0 lies at -y: the face is at -1.0 and
    // the point at -1.2, again half a voxel out.
    volume.GetVoxelIndices(Point(0, -(5 * 0.5f * 0.4f) - 0.2f, 0), c, r, l);
    EXPECT_EQ(r, -1);
    volume.GetVoxelIndices(Point(0, 0, 3 * 0.5f * 0.6f + 0.3f), c, r, l);
    EXPECT_EQ(l, -1);
}

// The box is centred on the origin before the matrix is applied, and the result is the
// axis-aligned box around the transformed one.
TEST(LayerContainerBoundingBox, HalfExtentsUnderAMatrix)
{
    LayerContainer volume;
    MakePhantom(volume, 8, 6, 4, 0.5f, 0.25f, 1.0f);
    Tovo::Math::BoundingBox box;
    Tovo::Math::Matrix m;
    m.Translate(10, 0, 0);
    // Order matters: translating first and rotating second turns the box about its own centre,
    // which stays at x = 10. The other way round the centre would swing onto the y axis.
    m.RotateZ(90);
    volume.GetBoundingBox(box, m);
    // Extents 2 x 0.75 x 2; a quarter turn about z swaps x and y.
    EXPECT_NEAR(box.min.x, 10 - 0.75f, 1e-3);
    EXPECT_NEAR(box.max.x, 10 + 0.75f, 1e-3);
    EXPECT_NEAR(box.min.y, -2.0f, 1e-3);
    EXPECT_NEAR(box.max.y, 2.0f, 1e-3);
    EXPECT_NEAR(box.min.z, -2.0f, 1e-3);
    EXPECT_NEAR(box.max.z, 2.0f, 1e-3);
}

TEST(LayerContainerFlips, EachFlipReversesExactlyOneAxisAndTwiceRestores)
{
    // Three different sizes, so a flip that uses the extent of the wrong axis reads wrong samples.
    // The odd width and layer count also cover a middle column and a middle layer that stay in
    // place.
    const std::uint32_t W = 5, H = 4, N = 3;
    enum Flip { RightLeft, FrontBack, HeadFoot };
    for (Flip flip : {RightLeft, FrontBack, HeadFoot}) {
        SCOPED_TRACE(int(flip));
        LayerContainer volume;
        MakePhantom(volume, W, H, N);
        // Runs the selected flip once. The texture flag is set beforehand because each flip has to
        // clear it: textures made from the old sample order would otherwise still count as
        // current.
        auto apply = [&] {
            volume.SetTexturesCreated(true);
            if (flip == RightLeft)
                EXPECT_TRUE(volume.SwapRightLeftPixels());
            else if (flip == FrontBack)
                EXPECT_TRUE(volume.SwapFrontWithBack());
            else
                volume.ReverseLayers();
            EXPECT_FALSE(volume.AreTexturesCreated());
        };
        apply();
        for (std::uint32_t l = 0; l < N; ++l)
            for (std::uint32_t r = 0; r < H; ++r)
                for (std::uint32_t c = 0; c < W; ++c) {
                    std::uint16_t v = 0;
                    volume.GetVoxelValue(c, r, l, v);
                    // The expected sample is the one mirrored along a single axis. For the
                    // right-left flip with W = 5, column 0 must hold what was in column 4, while
                    // row and layer are unchanged.
                    const std::uint16_t expected =
                        flip == RightLeft ? PhantomValue(W - 1 - c, r, l)
                        : flip == FrontBack ? PhantomValue(c, H - 1 - r, l)
                                            : PhantomValue(c, r, N - 1 - l);
                    ASSERT_EQ(v, expected) << c << "," << r << "," << l;
                }
        // The second run must undo the first. Voxel (1, 2) is enough to tell: a leftover flip
        // would show column 3, row 1 or, in layers 0 and 2, the opposite layer.
        apply();
        for (std::uint32_t l = 0; l < N; ++l) {
            std::uint16_t v = 0;
            volume.GetVoxelValue(1, 2, l, v);
            EXPECT_EQ(v, PhantomValue(1, 2, l));
        }
    }
    // Without layers there is nothing to swap, which both pixel flips report as false.
    LayerContainer empty;
    EXPECT_FALSE(empty.SwapFrontWithBack());
    EXPECT_FALSE(empty.SwapRightLeftPixels());
}

TEST(LayerAllocate, SameSizeKeepsBufferAndZeroes)
{
    Layer layer;
    ASSERT_TRUE(layer.Allocate(4, 3, 12));
    // The address is kept to tell reuse of the buffer from a new allocation of equal size.
    const std::uint16_t* buffer = layer.GetData();
    // A marker that has to be gone after the next Allocate, which clears the samples even though
    // it keeps the memory.
    layer.GetData()[5] = 77;
    ASSERT_TRUE(layer.Allocate(4, 3, 16));
    EXPECT_EQ(layer.GetData(), buffer);
    EXPECT_EQ(layer.GetData()[5], 0);
    EXPECT_EQ(layer.GetBitsStored(), 16u);
    // A byte count beyond 32 bits fails and leaves the layer unchanged.
    EXPECT_FALSE(layer.Allocate(70000, 70000, 16));
    // 70000 * 70000 samples of two bytes are 9.8 billion bytes. Multiplied in 32 bits this would
    // wrap to about 1.2 billion, a size that could be allocated but is far too small.
    EXPECT_EQ(layer.GetWidth(), 4u);
    EXPECT_EQ(layer.GetData(), buffer);
    // Receives the accepted bit count. The calls probe both ends of the range: 8 passes, 7 and 17
    // do not.
    int bits = 0;
    EXPECT_TRUE(Layer::IsValidBitsStored(8, bits));
    EXPECT_EQ(bits, 8);
    EXPECT_FALSE(Layer::IsValidBitsStored(17, bits));
    EXPECT_FALSE(Layer::IsValidBitsStored(7, bits));
    std::uint16_t v;
    // Columns run from 0 to 3, so 4 is the first one outside; v is not read after the refusal.
    EXPECT_FALSE(layer.GetValue(4, 0, v));
}

// With no samples the range is inverted, minimum 0xFFFF and maximum 0, so the first real sample
// would replace both.
TEST(LayerMinMax, EmptyLayerAndOwnerRange)
{
    Layer free;
    free.UpdateMinMax();
    EXPECT_EQ(free.GetMinValue(), 0xFFFF);
    EXPECT_EQ(free.GetMaxValue(), 0);
    LayerContainer volume;
    MakePhantom(volume, 3, 3, 2);
    volume.UpdateValueRange();
    // An owned layer answers the volume-wide range, not its own.
    EXPECT_EQ(volume.GetLayer(0)->GetMaxValue(), PhantomValue(2, 2, 1));
    // The phantom's largest sample sits in the last voxel, so layer 0 alone peaks at (2, 2, 0)
    // while the whole volume peaks at (2, 2, 1).
    EXPECT_EQ(volume.GetLayer(0)->GetLayerMaxValue(), PhantomValue(2, 2, 0));
}

// Both arguments act on the current window: the first changes its width at the high end, the
// second moves it. The width survives a shift that meets a limit, and the window is at least one
// value wide.
TEST(LayerContainerShiftImageRange, WindowStaysInsideTheSampleRange)
{
    // The history is shared between tests, so steps left by others are dropped first.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    // Traced: 100..200 moved by -150 would start at -50 and stops at 0..100. 65000..65500 moved by
    // 100 has room for only 35. Narrowing 300..400 by 500 leaves 300..301. In the sixth row the
    // high end already touches 65535, so the shift has no room and the low end stays at 65500. The
    // last row is empty at the top and can only grow downwards.
    const struct { int lo, hi, widen, shift, elo, ehi; } cases[] = {
        {100, 200, 0, -150, 0, 100},
        {65000, 65500, 0, 100, 65035, 65535},
        {100, 200, 100000, 0, 100, 65535},
        {0, 65535, 5000, 0, 0, 65535},
        {300, 400, -500, 0, 300, 301},
        {65500, 65535, -100, 50, 65500, 65501},
        {65535, 65535, 0, 0, 65534, 65535},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.lo << ".." << t.hi << " w" << t.widen << " s" << t.shift);
        LayerContainer volume;
        // Writing the parameters directly sets the start window without going through the range
        // setters.
        volume.GetParameters().m_nImageRangeLow = static_cast<std::uint16_t>(t.lo);
        volume.GetParameters().m_nImageRangeHigh = static_cast<std::uint16_t>(t.hi);
        volume.ShiftImageRange(t.widen, t.shift, true);
        EXPECT_EQ(volume.GetParameters().m_nImageRangeLow, t.elo);
        EXPECT_EQ(volume.GetParameters().m_nImageRangeHigh, t.ehi);
    }
    // Empties the shared history again, so that no step recorded here outlives the volumes of the
    // loop.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

// Notifications sent between BeginHistoryUpdate and EndHistoryUpdate are dropped, not postponed:
// the counters are still 1 after the update has ended.
TEST(LayerContainerObservers, ForwardedUnlessAHistoryStepRuns)
{
    LayerContainer volume;
    CountingObserver observer;
    volume.AddObserver(&observer);
    // A null observer has to be tolerated; the notifications that follow would otherwise run into
    // it.
    volume.AddObserver(nullptr);
    volume.NotifyControls();
    volume.NotifyVolumeImages();
    volume.Notify3DView();
    volume.NotifyModified();
    EXPECT_EQ(observer.controls + observer.images + observer.view3d + observer.modified, 4);
    volume.BeginHistoryUpdate();
    volume.NotifyControls();
    volume.NotifyModified();
    volume.EndHistoryUpdate();
    EXPECT_EQ(observer.controls, 1);
    EXPECT_EQ(observer.modified, 1);
}

// The active set is looked up by index on each call, so it follows changes to the index as well as
// to the list.
TEST(LayerContainerMaskSets, ActiveMaskFollowsIndexAndList)
{
    LayerContainer volume;
    auto* a = new Tovo::Layers::LayerMaskContainer(&volume);
    auto* b = new Tovo::Layers::LayerMaskContainer(&volume);
    volume.InsertMaskSet(0, a);
    // An index past the end appends: 99 puts the set at position 1.
    volume.InsertMaskSet(99, b);
    ASSERT_EQ(volume.GetMaskSets().size(), 2u);
    EXPECT_EQ(volume.GetMaskSets()[1], b);
    // Inserting a set registers one observer on it, which removal has to take off again.
    EXPECT_EQ(a->GetObservers().size(), 1u);
    volume.GetParameters().m_nActiveMask = 1;
    EXPECT_EQ(volume.GetActiveMask(), b);
    // Two sets have the indices 0 and 1; an index equal to the count gives null instead of reading
    // past the list.
    volume.GetParameters().m_nActiveMask = 2;
    EXPECT_EQ(volume.GetActiveMask(), nullptr);
    EXPECT_TRUE(volume.RemoveMaskSet(a));
    EXPECT_TRUE(a->GetObservers().empty());
    EXPECT_FALSE(volume.RemoveMaskSet(a));
    // After removal the set belongs to the caller. Deleting it while it is still listed would
    // leave the volume with a dangling pointer; b stays in the volume and is not deleted here.
    delete a;
}

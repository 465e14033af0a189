// Layer filters: range, sharpen, swap, mask, buffer copy and the projections.

#include "VolumePhantom.h"

#include "tovo/layers/LayerFilterDICOMBuffer.h"
#include "tovo/layers/LayerFilterFill.h"
#include "tovo/layers/LayerFilterMIPAverage.h"
#include "tovo/layers/LayerFilterMIPMax.h"
#include "tovo/layers/LayerFilterMask.h"
#include "tovo/layers/LayerFilterRange.h"
#include "tovo/layers/LayerFilterSharpen.h"
#include "tovo/layers/LayerFilterSwap.h"
#include "tovo/layers/LayerMask.h"

#include <gtest/gtest.h>

#include <vector>

namespace LayerFilterTestCases {

using namespace Tovo::Layers;

using Tovo::Test::MakePhantom;
using Tovo::Test::PhantomValue;

namespace {

// Allocates a 16-bit layer and copies the values row by row. Samples without a value stay 0
// because Allocate clears the buffer, so an empty list gives a black target. The list must not
// hold more than w * h values, since the loop does not check.
Layer& Fill(Layer& layer, std::uint32_t w, std::uint32_t h, std::vector<std::uint16_t> values)
{
    layer.Allocate(w, h, 16);
    for (std::size_t i = 0; i < values.size(); ++i)
        layer.GetData()[i] = values[i];
    return layer;
}

} // namespace

// A range whose low end exceeds its high end is not swapped into order: neither 4 nor 5 is
// selected afterwards.
TEST(LayerFilterRange, InvertedRangeIsRefused)
{
    LayerFilterRange filter;
    EXPECT_FALSE(filter.AddRange(5, 4));
    EXPECT_FALSE(filter.IsSelected(4));
    EXPECT_FALSE(filter.IsSelected(5));
    // Without a range everything becomes 0 and the mask stays empty.
    Layer src, dst;
    // The samples include both ends of the 16-bit range, so "nothing selected" is not confused
    // with a default range.
    Fill(src, 3, 1, {7, 65535, 0});
    Fill(dst, 3, 1, {});
    ASSERT_TRUE(filter.Apply(src, dst));
    EXPECT_EQ(dst.GetData()[0], 0);
    EXPECT_EQ(dst.GetData()[1], 0);
    LayerMask mask;
    mask.Create(3, 1);
    ASSERT_TRUE(filter.ApplyToMask(src, mask));
    EXPECT_TRUE(mask.IsEmpty());
}

// The ranges are added from high to low, so the result must not depend on the order of insertion.
// Source and target are the same layer, which requires each sample to be read before it is
// overwritten.
TEST(LayerFilterRange, ModeOneInPlaceClampsAboveAndFillsGaps)
{
    LayerFilterRange filter;
    ASSERT_TRUE(filter.AddRange(300, 400));
    ASSERT_TRUE(filter.AddRange(100, 200));
    filter.SetMode(true);
    Layer layer;
    // With 100..200 and 300..400 in this mode, 250 lies in the gap and 50 below everything, and
    // both become the lowest bound 100. 450 and 65535 lie above and become 400. Samples on a bound
    // are kept.
    Fill(layer, 7, 1, {250, 450, 50, 100, 200, 300, 65535});
    ASSERT_TRUE(filter.Apply(layer, layer));
    const std::uint16_t expected[] = {100, 400, 100, 100, 200, 300, 400};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(layer.GetData()[i], expected[i]) << i;
    // The layer's own range has to describe the filtered samples, not the old 50..65535.
    EXPECT_EQ(layer.GetLayerMinValue(), 100);
    EXPECT_EQ(layer.GetLayerMaxValue(), 400);

    LayerMask mask;
    Layer src;
    // Probes each bound and its outer neighbour: 100, 200, 300 and 400 are in, 99, 201 and 401 are
    // out. The clamping of Apply has no part here, so 401 stays unset although Apply would turn it
    // into 400.
    Fill(src, 3, 3, {99, 100, 200, 201, 300, 400, 401, 150, 0});
    mask.Create(3, 3);
    ASSERT_TRUE(filter.ApplyToMask(src, mask));
    const bool bits[] = {false, true, true, false, true, true, false, true, false};
    for (std::uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(mask.GetBit(i % 3, i / 3), bits[i]) << i;
    LayerMask small;
    // A mask of another size than the layer is refused, because its bits would not line up with
    // the samples.
    small.Create(2, 2);
    EXPECT_FALSE(filter.ApplyToMask(src, small));
}

// The kernel weighs the centre with c and each of the eight neighbours with n. It needs a full
// neighbourhood, so only inner samples are computed.
TEST(LayerFilterSharpen, KernelBordersAndSmallLayers)
{
    Layer src, dst;
    // The neighbours are 0 and add nothing, so the result 2000 shows the centre weight of the
    // default type directly: 2 * 1000.
    Fill(src, 3, 3, {0, 0, 0, 0, 1000, 0, 0, 0, 0});
    Fill(dst, 3, 3, {});
    LayerFilterSharpen filter;
    ASSERT_TRUE(filter.Apply(src, dst));
    EXPECT_EQ(dst.GetData()[4], 2000);

    // Flat layers stay flat for every strength (c + 8n = 1).
    for (std::int8_t type = 0; type <= 6; ++type) {
        SCOPED_TRACE(int(type));
        Fill(src, 4, 4, std::vector<std::uint16_t>(16, 1234));
        Fill(dst, 4, 4, {});
        filter.SetType(type);
        ASSERT_TRUE(filter.Apply(src, dst));
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(dst.GetData()[i], 1234, 1);
    }

    // Type 5 of a bright dot next to dark: negative results clamp to 0, the border is copied.
    filter.SetType(5);
    // In a 4 x 3 layer only the indices 5 and 6 are inner samples. Index 5 gives 900 - 35 = 865.
    // Index 6 is 0 with neighbours adding up to 128, so it would be -128; stored without the clamp
    // it would wrap to 65408.
    Fill(src, 4, 3, {9, 8, 7, 6, 5, 100, 0, 4, 3, 2, 1, 0});
    Fill(dst, 4, 3, {});
    ASSERT_TRUE(filter.Apply(src, dst));
    EXPECT_EQ(dst.GetData()[5], 9 * 100 - (9 + 8 + 7 + 5 + 0 + 3 + 2 + 1));
    EXPECT_EQ(dst.GetData()[6], 0);
    for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11})
        EXPECT_EQ(dst.GetData()[i], src.GetData()[i]) << i;

    // A 2 x 2 layer consists of border only. That is no error: the samples are copied and the call
    // succeeds.
    Fill(src, 2, 2, {1, 2, 3, 4});
    Fill(dst, 2, 2, {});
    ASSERT_TRUE(filter.Apply(src, dst));
    EXPECT_EQ(dst.GetData()[3], 4);
    Layer other;
    // The target must already have the size of the source; the filter refuses a mismatch instead
    // of resizing.
    Fill(other, 3, 2, {});
    EXPECT_FALSE(filter.Apply(src, other));
}

// The default mode mirrors each row, mode false exchanges rows. Both work in place.
TEST(LayerFilterSwap, OddWidthAndSingleRow)
{
    Layer layer;
    // With three columns the middle one has no partner, so 2 and 5 stay where they are.
    Fill(layer, 3, 2, {1, 2, 3, 4, 5, 6});
    LayerFilterSwap mirror;
    ASSERT_TRUE(mirror.Apply(layer));
    const std::uint16_t mirrored[] = {3, 2, 1, 6, 5, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layer.GetData()[i], mirrored[i]);
    LayerFilterSwap rows;
    rows.SetMode(false);
    ASSERT_TRUE(rows.Apply(layer));
    // The rows are exchanged on the already mirrored layer: 3 2 1 / 6 5 4 becomes 6 5 4 / 3 2 1.
    EXPECT_EQ(layer.GetData()[0], 6);
    EXPECT_EQ(layer.GetData()[3], 3);
    EXPECT_EQ(layer.GetLayerMaxValue(), 6);
    // A single row has no partner; the call still succeeds and changes nothing.
    Fill(layer, 3, 1, {1, 2, 3});
    ASSERT_TRUE(rows.Apply(layer));
    EXPECT_EQ(layer.GetData()[0], 1);
}

TEST(LayerFilterMask, CopiesMaskedSamplesAndSetsRange)
{
    Layer src, dst;
    Fill(src, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Fill(dst, 3, 3, {});
    LayerMask mask;
    mask.Create(3, 3);
    // Bit (2, 2) is sample 2 * 3 + 2 = 8 and bit (0, 1) is sample 3, so 9 and 4 are the two values
    // that pass through.
    mask.SetBit(2, 2, true);
    mask.SetBit(0, 1, true);
    LayerFilterMask filter;
    filter.SetFillValue(100);
    filter.SetRangeMax(500);
    // Without a mask the filter cannot decide what to copy, so the plain Apply fails.
    EXPECT_FALSE(filter.Apply(src, dst));
    ASSERT_TRUE(filter.ApplyWithMask(src, mask, dst));
    const std::uint16_t expected[] = {100, 100, 100, 4, 100, 100, 100, 100, 9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dst.GetData()[i], expected[i]) << i;
    // The range is set from the fill value and the given maximum, not measured: the copied 4 lies
    // below the minimum and no sample reaches 500.
    EXPECT_EQ(dst.GetLayerMinValue(), 100);
    EXPECT_EQ(dst.GetLayerMaxValue(), 500);
}

// The sample count must equal width * height exactly. With no buffer, or with 3 samples for a 2 x
// 2 layer, nothing is applied.
TEST(LayerFilterDICOMBuffer, CopiesOnlyMatchingCounts)
{
    const std::uint16_t buffer[] = {5, 9, 2, 7};
    Layer layer;
    layer.Allocate(2, 2, 16);
    LayerFilterDICOMBuffer filter;
    EXPECT_FALSE(filter.Apply(layer));
    filter.SetBuffer(buffer, 3);
    EXPECT_FALSE(filter.Apply(layer));
    filter.SetBuffer(buffer, 4);
    ASSERT_TRUE(filter.Apply(layer));
    EXPECT_EQ(layer.GetData()[3], 7);
    // Copying measures the range anew, here 2..9, so the layer needs no separate update.
    EXPECT_EQ(layer.GetLayerMinValue(), 2);
    EXPECT_EQ(layer.GetLayerMaxValue(), 9);
    LayerFilterFill fill;
    fill.SetValue(42);
    ASSERT_TRUE(fill.Apply(layer));
    EXPECT_EQ(layer.GetData()[0], 42);
    EXPECT_EQ(layer.GetLayerMinValue(), 42);
}

// The source and orientation must be set before Apply, which sizes the output itself. Each output
// pixel is compared with a projection worked out directly from the phantom.
TEST(LayerFilterProjection, AverageAndMaximumAlongEachOrientation)
{
    const std::uint32_t W = 5, H = 4, N = 3;
    LayerContainer volume;
    MakePhantom(volume, W, H, N, 0.5f, 0.25f, 1.0f);
    for (int orientation = 0; orientation < 3; ++orientation) {
        SCOPED_TRACE(orientation);
        LayerFilterMIPMax maxFilter;
        maxFilter.SetSource(&volume, orientation);
        LayerFilterMIPAverage averageFilter;
        averageFilter.SetSource(&volume, orientation);
        Layer maxOut, averageOut;
        ASSERT_TRUE(maxFilter.Apply(maxOut));
        ASSERT_TRUE(averageFilter.Apply(averageOut));
        // The number of samples along the ray: layers for orientation 0, rows for 1 and columns
        // for 2.
        const std::uint32_t count = orientation == 0 ? N : orientation == 1 ? H : W;
        for (std::uint32_t y = 0; y < maxOut.GetHeight(); ++y)
            for (std::uint32_t x = 0; x < maxOut.GetWidth(); ++x) {
                // The phantom grows along every axis: the maximum is the last position.
                auto at = [&](std::uint32_t p) {
                    // Puts the ray position p on the projected axis. The output axes are column
                    // and row, column and layer, or row and layer, for the orientations 0, 1 and
                    // 2.
                    return orientation == 0   ? PhantomValue(x, y, p)
                           : orientation == 1 ? PhantomValue(x, p, y)
                                              : PhantomValue(p, x, y);
                };
                // Needs more than 16 bits while adding up. The division below drops the fraction,
                // and the filter has to do the same to match exactly.
                std::uint32_t sum = 0;
                for (std::uint32_t p = 0; p < count; ++p)
                    sum += at(p);
                ASSERT_EQ(maxOut.GetData()[y * maxOut.GetWidth() + x], at(count - 1));
                ASSERT_EQ(averageOut.GetData()[y * averageOut.GetWidth() + x], sum / count);
            }
    }
    LayerFilterMIPMax maxFilter;
    maxFilter.SetSource(&volume, 1);
    // Orientation 1 keeps columns and layers, so the pixel spacing is 0.5 and 1.0; the row spacing
    // 0.25 belongs to the projected axis.
    EXPECT_FLOAT_EQ(maxFilter.GetSpacingX(), 0.5f);
    EXPECT_FLOAT_EQ(maxFilter.GetSpacingY(), 1.0f);
    LayerFilterMIPMax noSource;
    Layer out;
    EXPECT_FALSE(noSource.Apply(out));
}

}  // namespace LayerFilterTestCases

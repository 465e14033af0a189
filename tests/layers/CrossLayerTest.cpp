// Cross layers of the volume: sizes, exact copies and resampled layers.

#include "VolumePhantom.h"

#include "tovo/layers/LayerContainer.h"

#include <gtest/gtest.h>

using Tovo::Layers::Layer;
using Tovo::Layers::LayerContainer;
using Tovo::Test::MakePhantom;
using Tovo::Test::PhantomValue;

TEST(CrossLayerRounding, PowersOfTwoFrom8To4096)
{
    // Each pair is an input and its result. Powers of two in range stay as they are, other sizes
    // go up to the next one, and the result is held between 8 and 4096, so 0 gives 8 and 100000
    // gives 4096.
    const std::uint32_t cases[][2] = {{0, 8},       {8, 8},       {9, 16},      {200, 256},
                                      {512, 512},   {513, 1024},  {2048, 2048}, {2049, 4096},
                                      {100000, 4096}};
    for (const auto& c : cases) {
        // The function changes its argument, so it gets a copy.
        std::uint32_t size = c[0];
        LayerContainer::RoundUpToPowerOfTwo(size);
        EXPECT_EQ(size, c[1]) << c[0];
    }
}

TEST(CrossLayerSize, OrientationsRoundingAndLimit)
{
    LayerContainer volume;
    for (int i = 0; i < 100; ++i)
        volume.AddLayer()->Allocate(300, 200, 12);
    // The volume is 300 wide, 200 high and 100 layers deep. Orientation 0 gives one plane per
    // layer, 1 one per row and 2 one per column; an unknown 7 acts like 0. Rounding turns 300 x
    // 100 into 512 x 128 but leaves the count alone, and a limit of 100 gives 128 x 128 even with
    // rounding off.
    const struct { int orientation; bool pow2; std::uint32_t max, w, h, count; } cases[] = {
        {0, false, 0, 300, 200, 100}, {1, false, 0, 300, 100, 200}, {2, false, 0, 200, 100, 300},
        {1, true, 0, 512, 128, 200},  {1, false, 100, 128, 128, 200}, {7, false, 0, 300, 200, 100}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.orientation);
        std::uint32_t w, h, bits, count;
        ASSERT_TRUE(volume.GetCrossLayerSize(t.orientation, w, h, bits, count, t.pow2, t.max));
        EXPECT_EQ(w, t.w);
        EXPECT_EQ(h, t.h);
        EXPECT_EQ(count, t.count);
        EXPECT_EQ(bits, 12u);
    }
}

TEST(CrossLayerNormalized, EachOrientationTakesTheRightSamples)
{
    // Three different sides, so that swapped axes give a wrong size or a wrong sample.
    const std::uint32_t W = 6, H = 5, N = 4;
    LayerContainer volume;
    MakePhantom(volume, W, H, N);
    for (int orientation = 0; orientation < 3; ++orientation) {
        SCOPED_TRACE(orientation);
        std::uint32_t w, h, bits, count;
        ASSERT_TRUE(volume.GetCrossLayerSize(orientation, w, h, bits, count, false, 0));
        Layer out;
        // The normalized call fills a layer that already has the exact size, whereas
        // CreateCrossLayer sizes the layer itself.
        out.Allocate(w, h, bits);
        for (std::uint32_t p = 0; p < count; ++p) {
            ASSERT_TRUE(volume.GetNormalizedCrossLayer(orientation, p, out));
            EXPECT_EQ(out.GetOwner(), &volume);
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x) {
                    // In orientation 1 p is the volume row and y counts the layers; in orientation
                    // 2 p is the volume column, x counts its rows and y its layers.
                    const std::uint16_t expected = orientation == 0   ? PhantomValue(x, y, p)
                                                   : orientation == 1 ? PhantomValue(x, p, y)
                                                                      : PhantomValue(p, x, y);
                    ASSERT_EQ(out.GetData()[y * w + x], expected) << x << "," << y << " at " << p;
                }
        }
    }
    Layer wrong;
    wrong.Allocate(W, H + 1, 16);
    EXPECT_FALSE(volume.GetNormalizedCrossLayer(0, 0, wrong));
    Layer right;
    right.Allocate(W, H, 16);
    // Positions count from 0, so N is one past the last layer and is refused.
    EXPECT_FALSE(volume.GetNormalizedCrossLayer(0, N, right));
}

TEST(CrossLayerCreate, UnscaledCopyKeepsEdgesAndTopLayer)
{
    const std::uint32_t W = 6, H = 5, N = 4;
    LayerContainer volume;
    MakePhantom(volume, W, H, N);
    for (int orientation = 0; orientation < 3; ++orientation) {
        SCOPED_TRACE(orientation);
        std::uint32_t w, h, bits, count;
        volume.GetCrossLayerSize(orientation, w, h, bits, count, false, 0);
        Layer out;
        // The last position of each orientation too: its border and top plane are not black.
        for (std::uint32_t p : {0u, count - 1}) {
            // No rounding, no limit and a fraction of 0, so the plane must equal the source sample
            // for sample; at the last position there is no next layer to blend with.
            ASSERT_TRUE(volume.CreateCrossLayer(orientation, p, out, false, 0, 0.0));
            ASSERT_EQ(out.GetWidth(), w);
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x) {
                    const std::uint16_t expected = orientation == 0   ? PhantomValue(x, y, p)
                                                   : orientation == 1 ? PhantomValue(x, p, y)
                                                                      : PhantomValue(p, x, y);
                    ASSERT_EQ(out.GetData()[y * w + x], expected);
                }
        }
    }
    Layer out;
    EXPECT_FALSE(volume.CreateCrossLayer(0, N, out, false, 0, 0.0));
}

TEST(CrossLayerCreate, FractionBlendsWithTheNextLayer)
{
    LayerContainer volume;
    MakePhantom(volume, 4, 4, 3);
    Layer out;
    ASSERT_TRUE(volume.CreateCrossLayer(0, 1, out, false, 0, 0.5));
    // Halfway between layers 1 and 2: +2048 over layer 1.
    EXPECT_EQ(out.GetData()[0], PhantomValue(0, 0, 1) + 2048);
    // Resampled to a power of two the plane is upsampled bilinearly along x.
    ASSERT_TRUE(volume.CreateCrossLayer(0, 0, out, true, 0, 0.0));
    // Width 4 becomes 8, the smallest rounded size, so each output pixel moves half a source
    // pixel: pixel 1 lies at 0.5 and pixel 2 exactly on source pixel 1.
    ASSERT_EQ(out.GetWidth(), 8u);
    EXPECT_EQ(out.GetData()[1], PhantomValue(0, 0, 0));  // 0.5 of a unit step truncates
    EXPECT_EQ(out.GetData()[2], PhantomValue(1, 0, 0));
    EXPECT_EQ(out.GetLayerMaxValue(), PhantomValue(3, 3, 0));
}

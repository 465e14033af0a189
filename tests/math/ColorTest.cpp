/*
 * Checks a float colour against its packed integer form in both directions. Red sits in the lowest
 * byte, then green, blue and alpha. Packing scales by 255 and truncates, unpacking divides by 255,
 * and the tests compare floats exactly, without a tolerance.
 */
#include "tovo/math/Color.h"

#include <gtest/gtest.h>

namespace ColorTestCases {

using namespace Tovo::Math;

TEST(MathColor, PackingAddsChannelTerms)
{
    // Each channel is truncated before it is shifted: green 0.5 gives 127.5, then 0x7F, so with
    // full red the sum is 0x7FFF.
    struct Case {
        Color color;
        std::uint32_t rgb;
        std::uint32_t rgba;
    };
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 0.0f}, 0x7FFFu, 0x7FFFu},
        {{0.0f, 0.0f, 1.0f, 1.0f}, 0xFF0000u, 0xFFFF0000u},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0x996633u, 0xCC996633u},
        // a channel above 1 spills into the next byte (terms added, not masked)
        {{2.0f, 0.0f, 0.0f, 0.0f}, 0x1FEu, 0x1FEu},
        {{0.0f, 1.5f, 0.0f, 0.0f}, 382u << 8, 382u << 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.color.r << " " << c.color.g << " " << c.color.b);
        EXPECT_EQ(c.color.ToRGB(), c.rgb);
        EXPECT_EQ(c.color.ToRGBA(), c.rgba);
    }
}

TEST(MathColor, UnpackingKeepsOrSetsAlpha)
{
    Color color(0.1f, 0.2f, 0.3f, 0.25f);
    color.SetRGB(0xFF8000u);
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.g, static_cast<float>(128 / 255.0));
    EXPECT_EQ(color.b, 1.0f);
    EXPECT_EQ(color.a, 0.25f);
    color.SetRGB(0x7F123456u); // the top byte is ignored
    EXPECT_EQ(color.r, static_cast<float>(0x56 / 255.0));
    EXPECT_EQ(color.a, 0.25f);
    color.SetRGBA(0x80FF8000u);
    EXPECT_EQ(color.a, static_cast<float>(128 / 255.0));
    EXPECT_EQ(color.ToRGBA(), 0x80FF8000u);

    // Only the low byte of each argument counts: 266 becomes 10 and -1 becomes 255. Alpha stays as
    // SetRGBA left it.
    color.SetRGB255(256 + 10, -1, 255);
    EXPECT_EQ(color.r, 10 / 255.0f);
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.b, 1.0f);
    EXPECT_EQ(color.a, static_cast<float>(128 / 255.0));

    // every byte value survives the trip through the float channel and back
    for (std::uint32_t v = 0; v < 256; ++v) {
        // 7 is odd, so v * 7 modulo 256 takes each byte value once, and blue covers the full range
        // as red and green do.
        const std::uint32_t packed = v + ((255 - v) << 8) + (((v * 7) & 0xFF) << 16);
        Color roundTrip;
        roundTrip.SetRGB(packed);
        EXPECT_EQ(roundTrip.ToRGB(), packed);
    }
}

TEST(MathColor, ChannelsTimes255AreTruncated)
{
    const Color color(0.5f, 1.0f, 0.999f, 0.0f);
    EXPECT_EQ(color.Red255(), 127);
    EXPECT_EQ(color.Green255(), 255);
    EXPECT_EQ(color.Blue255(), 254);

    Color stop;
    // Alpha comes first and is stored unclamped.
    stop.InitFromAlphaRGB(40.0f, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(stop.a, 40.0f);
    EXPECT_EQ(stop.r, 0.1f);
    EXPECT_EQ(stop.g, 0.2f);
    EXPECT_EQ(stop.b, 0.3f);
}

}  // namespace ColorTestCases

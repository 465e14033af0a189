// Where a 3D texture's samples lie per texel plane: the ranges found from the three maximum
// projections against a brute-force search of the texture.

#include "tovo/layers/VolumeTexelBounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Tovo::Layers::VolumeTexelBounds;

namespace {

constexpr std::uint32_t kSize[3] = {7, 5, 6}; // s, t, r

std::size_t Index(std::uint32_t s, std::uint32_t t, std::uint32_t r)
{
    return s + kSize[0] * (t + static_cast<std::size_t>(kSize[1]) * r);
}

} // namespace

// A sparse texture of random samples: for every axis, plane and a spread of levels, the ranges
// (or their absence) are exactly those of the samples that reach the level; layers added twice
// keep their maxima.
TEST(VolumeTexelBounds, PlaneExtentsAreThoseOfTheSamplesThatReachTheLevel)
{
    std::mt19937 random(7);
    std::vector<std::uint16_t> samples(kSize[0] * kSize[1] * kSize[2], 0);
    for (std::uint16_t& sample : samples)
        sample = random() % 4 == 0 ? static_cast<std::uint16_t>(random() % 65536) : 0;
    samples[Index(6, 4, 5)] = 65535;
    VolumeTexelBounds bounds;
    bounds.Reset(kSize[0], kSize[1], kSize[2]);
    for (std::uint32_t r = 0; r < kSize[2]; ++r) {
        bounds.AddLayer(r, samples.data() + Index(0, 0, r));
        bounds.AddLayer(r, samples.data());
    }
    // The layers added again are the first layer: the expected texture is the maximum of both.
    std::vector<std::uint16_t> texture = samples;
    for (std::uint32_t r = 0; r < kSize[2]; ++r)
        for (std::size_t i = 0; i < kSize[0] * kSize[1]; ++i)
            texture[Index(0, 0, r) + i] = std::max(texture[Index(0, 0, r) + i], samples[i]);

    for (const std::uint32_t level : {0u, 1u, 20000u, 50000u, 65535u, 65536u}) {
        for (int axis = 0; axis < 3; ++axis) {
            for (std::uint32_t plane = 0; plane < kSize[axis]; ++plane) {
                SCOPED_TRACE("level " + std::to_string(level) + ", axis " + std::to_string(axis) + ", plane " +
                             std::to_string(plane));
                std::uint32_t first[3] = {~0u, ~0u, ~0u}, last[3] = {0, 0, 0};
                bool any = false;
                for (std::uint32_t r = 0; r < kSize[2]; ++r)
                    for (std::uint32_t t = 0; t < kSize[1]; ++t)
                        for (std::uint32_t s = 0; s < kSize[0]; ++s) {
                            const std::uint32_t at[3] = {s, t, r};
                            if (at[axis] != plane || texture[Index(s, t, r)] < level)
                                continue;
                            any = true;
                            for (int b = 0; b < 3; ++b) {
                                first[b] = std::min(first[b], at[b]);
                                last[b] = std::max(last[b], at[b]);
                            }
                        }
                std::uint32_t low[3] = {99, 99, 99}, high[3] = {99, 99, 99};
                ASSERT_EQ(bounds.GetPlaneExtent(axis, plane, level, low, high), any);
                for (int b = 0; b < 3; ++b) {
                    EXPECT_EQ(low[b], any ? first[b] : 99u) << "axis " << b;
                    EXPECT_EQ(high[b], any ? last[b] : 99u) << "axis " << b;
                }
            }
        }
    }
}

// Nothing recorded, a plane outside the texture or a cleared record: no extent, nothing written.
TEST(VolumeTexelBounds, EmptyOrOutsideGivesNoExtent)
{
    VolumeTexelBounds bounds;
    std::uint32_t low[3] = {9, 9, 9}, high[3] = {9, 9, 9};
    EXPECT_TRUE(bounds.IsEmpty());
    EXPECT_FALSE(bounds.GetPlaneExtent(2, 0, 0, low, high));
    const std::vector<std::uint16_t> layer(4 * 3, 1000);
    bounds.Reset(4, 3, 2);
    bounds.AddLayer(0, layer.data());
    bounds.AddLayer(2, layer.data()); // beyond the depth: ignored
    EXPECT_TRUE(bounds.GetPlaneExtent(2, 0, 1000, low, high));
    EXPECT_FALSE(bounds.GetPlaneExtent(2, 1, 1, low, high));
    EXPECT_FALSE(bounds.GetPlaneExtent(0, 4, 0, low, high));
    EXPECT_FALSE(bounds.GetPlaneExtent(3, 0, 0, low, high));
    bounds.Clear();
    EXPECT_TRUE(bounds.IsEmpty());
    low[0] = 9;
    EXPECT_FALSE(bounds.GetPlaneExtent(2, 0, 0, low, high));
    EXPECT_EQ(low[0], 9u);
}

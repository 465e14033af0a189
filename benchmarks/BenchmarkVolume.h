#pragma once
// The 512 x 512 x 400 volume of the volume benchmarks, filled by a sample rule.

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"

#include <cstddef>
#include <cstdint>

namespace Tovo::Bench {

/// Size of the benchmark volume: layers of kWidth x kHeight samples, kLayers of them.
constexpr std::uint32_t kWidth = 512, kHeight = 512, kLayers = 400;

/// Adds kLayers layers of kWidth x kHeight 16-bit samples to the volume; sampleAt(i) gives sample
/// i of a layer, called layer after layer in sample order.
template <typename SampleAt>
void AddVolumeLayers(Layers::LayerContainer& volume, SampleAt sampleAt)
{
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        Layers::Layer* layer = volume.AddLayer();
        layer->Allocate(kWidth, kHeight, 16);
        std::uint16_t* data = layer->GetData();
        for (std::size_t i = 0; i < layer->GetSampleCount(); ++i)
            data[i] = sampleAt(i);
    }
}

/// A sample rule of noise: 31000 plus a linear congruential sequence (seed 12345) shifted right
/// by shift bits (18 gives values over 14 bits, 20 over 12).
inline auto NoiseSamples(int shift)
{
    return [shift, seed = std::uint32_t(12345)](std::size_t) mutable {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint16_t>(31000 + (seed >> shift));
    };
}

} // namespace Tovo::Bench

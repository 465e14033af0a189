#pragma once
// A small asymmetric volume for tests: every sample tells its own column, row and layer, so any
// flipped or swapped axis shows as a wrong value.

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"

#include <cstdint>

namespace Tovo::Test {

/// The phantom's sample at (column, row, layer): 1000 + column + 64 x row + 4096 x layer, so
/// every voxel of a volume up to 64 x 64 x 15 has its own value and values grow along each axis.
inline std::uint16_t PhantomValue(std::uint32_t column, std::uint32_t row, std::uint32_t layer)
{
    return static_cast<std::uint16_t>(1000 + column + 64 * row + 4096 * layer);
}

/// Fills the volume with width x height x layers samples of PhantomValue and sets voxel sizes.
inline void MakePhantom(Tovo::Layers::LayerContainer& volume, std::uint32_t width, std::uint32_t height,
                        std::uint32_t layers, float vx = 0.5f, float vy = 0.25f, float vz = 1.0f)
{
    volume.Clear();
    volume.SetVoxelSizes(vx, vy, vz);
    for (std::uint32_t l = 0; l < layers; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        layer->Allocate(width, height, 16);
        std::uint16_t* data = layer->GetData();
        for (std::uint32_t r = 0; r < height; ++r)
            for (std::uint32_t c = 0; c < width; ++c)
                data[r * width + c] = PhantomValue(c, r, l);
        layer->UpdateMinMax();
    }
}

} // namespace Tovo::Test

#pragma once
// A volume with an air tube of known shape in tissue, for the airway analysis tests.
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace Tovo::Test {

/// Stored voxel values of air and tissue; air lies between the airway tab's default thresholds.
constexpr std::uint16_t Air = 31800;
constexpr std::uint16_t Tissue = 33000;

/// A volume of width x height x layers voxels of the given size: air where inAir(scene point of
/// the voxel centre) holds, tissue elsewhere.
inline void MakeTubePhantom(Layers::LayerContainer& volume, int width, int height, int layers, float size,
                            const std::function<bool(const Math::Point&)>& inAir)
{
    volume.Clear();
    volume.SetVoxelSizes(size, size, size);
    const float hx = width * 0.5f * size, hy = height * 0.5f * size, hz = layers * 0.5f * size;
    for (int z = 0; z < layers; ++z) {
        Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer->Allocate(width, height, 16));
        std::uint16_t* data = layer->GetData();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Math::Point centre(hx - (x + 0.5f) * size, (y + 0.5f) * size - hy, hz - (z + 0.5f) * size);
                data[y * width + x] = inAir(centre) ? Air : Tissue;
            }
        }
        layer->UpdateMinMax();
    }
}

} // namespace Tovo::Test

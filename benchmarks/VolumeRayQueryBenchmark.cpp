// Picking the volume under the cursor, as the 3D view does on every mouse move: two triangle
// tests per slice of a 512 x 512 x 400 volume (400 slices looking down z, 512 turned about y).

#include "benchmarks/BenchmarkVolume.h"

#include "tovo/math/VolumePoint.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

Tovo::Layers::LayerContainer& Volume()
{
    static Tovo::Layers::LayerContainer volume;
    if (volume.GetLayerCount() == 0) {
        volume.SetVoxelSizes(0.3f, 0.3f, 0.3f);
        Tovo::Bench::AddVolumeLayers(volume,
                                     [](std::size_t i) { return static_cast<std::uint16_t>(32768 + (i % 4096)); });
        volume.UpdateValueRange();
        // Only the upper half of the values is visible: most slices are tested to the end.
        volume.InitDisplayRanges(0, 65535, 32768 + 3000, 65535, false);
    }
    return volume;
}

// Arguments: 0 looking down z, 1 turned 60 degrees about y; x of the pick in NDC.
void BM_PickVolumePoint(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    Tovo::Math::Matrix rotation;
    if (state.range(0) == 1)
        rotation.RotateY(60.0f);
    Tovo::Math::Matrix view;
    view.Scale(0.01, 0.01, 0.01);
    view.Multiply(rotation);
    const float x = static_cast<float>(state.range(1)) / 100.0f;
    Tovo::Math::VolumePoint point;
    for (auto _ : state) {
        benchmark::DoNotOptimize(volume.PickVolumePoint(rotation, x, 0.1f, view, point, true));
        benchmark::ClobberMemory();
    }
}
// (down z, inside), (down z, outside the volume: the rectangle test rejects every slice),
// (turned, inside).
BENCHMARK(BM_PickVolumePoint)->Args({0, 10})->Args({0, 95})->Args({1, 10})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

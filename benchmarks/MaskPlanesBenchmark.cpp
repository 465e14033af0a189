// Bit planes of a 512 x 512 x 400 segmentation: packing the layers and thinning the stack (the
// surface builders do both before they turn the voxels into a mesh).

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/BenchmarkVolume.h"

#include "tovo/layers/LayerContainer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Tovo::Bench::kHeight, Tovo::Bench::kLayers, Tovo::Bench::kWidth;

// A ball of radius 180 voxels with a rough surface, as label samples (0 outside).
const std::vector<std::uint16_t>& Labels()
{
    // Built on the first call and kept for the whole run, so both benchmarks pack the same samples
    // and neither times their making as long as it calls this before its loop.
    static const std::vector<std::uint16_t> labels = [] {
        std::vector<std::uint16_t> v(std::size_t(kWidth) * kHeight * kLayers);
        std::uint32_t seed = 99;
        for (std::uint32_t l = 0; l < kLayers; ++l)
            for (std::uint32_t r = 0; r < kHeight; ++r)
                for (std::uint32_t c = 0; c < kWidth; ++c) {
                    // The generator steps for every voxel, inside the ball or not, from a fixed
                    // seed, so each run gets the same surface.
                    seed = seed * 1664525u + 1013904223u;
                    const int dx = int(c) - 256, dy = int(r) - 256, dz = int(l) - 200;
                    // The top four bits give 0 to 15, so the squared radius grows by 0 to 600: the
                    // limit lies between 32400 (180 voxels) and 33000 (about 181.7). A voxel
                    // exactly 180 from the centre is therefore inside only when its draw is not 0.
                    const int rough = int(seed >> 28) * 40;
                    v[(std::size_t(l) * kHeight + r) * kWidth + c] = dx * dx + dy * dy + dz * dz < 32400 + rough;
                }
        return v;
    }();
    return labels;
}

void BM_CreateLayerBitBuffers(benchmark::State& state)
{
    const std::vector<std::uint16_t>& labels = Labels();
    for (auto _ : state) {
        for (std::uint32_t l = 0; l < kLayers; ++l) {
            auto plane = Tovo::Layers::LayerContainer::CreateLayerBitBuffer(
                labels.data() + std::size_t(l) * kWidth * kHeight, 0, kWidth, kHeight);
            benchmark::DoNotOptimize(plane.get());
        }
    }
    // Counts the 16-bit samples read, not the packed bits: 512 x 512 x 400 x 2 is 209,715,200
    // bytes an iteration.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers * 2);
}
BENCHMARK(BM_CreateLayerBitBuffers)->Unit(benchmark::kMillisecond);

void BM_FilterBitmaps(benchmark::State& state)
{
    const std::vector<std::uint16_t>& labels = Labels();
    std::vector<std::unique_ptr<std::uint32_t[]>> planes;
    auto clear = Tovo::Layers::LayerContainer::CreateLayerBitBuffer(nullptr, 0, kWidth, kHeight);
    for (auto _ : state) {
        // Packing is kept out of the time, and each iteration filters newly packed planes, never
        // ones already passed to an earlier call.
        state.PauseTiming();
        planes.clear();
        std::vector<std::uint32_t*> list;
        for (std::uint32_t l = 0; l < kLayers; ++l) {
            planes.push_back(Tovo::Layers::LayerContainer::CreateLayerBitBuffer(
                labels.data() + std::size_t(l) * kWidth * kHeight, 0, kWidth, kHeight));
            // The list only borrows: planes owns the arrays, which stay where they are when the
            // vector grows, until the next iteration clears it.
            list.push_back(planes.back().get());
        }
        state.ResumeTiming();
        Tovo::Layers::LayerContainer::FilterBitmaps(list, clear.get(), kWidth, kHeight);
        benchmark::DoNotOptimize(list.front()[0]);
    }
}
BENCHMARK(BM_FilterBitmaps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}

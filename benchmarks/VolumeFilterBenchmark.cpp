// Layer filters over a 512 x 512 x 400 volume: sharpening every layer, and the maximum
// projection across columns (the strided orientation of the cross layers).

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/BenchmarkVolume.h"

#include "tovo/layers/LayerFilterMIPMax.h"
#include "tovo/layers/LayerFilterSharpen.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Tovo::Bench::kHeight, Tovo::Bench::kLayers, Tovo::Bench::kWidth;

// Both benchmarks share this one volume. The static is built on the first call, and the layer
// count check keeps a later call from appending the layers again.
Tovo::Layers::LayerContainer& Volume()
{
    static Tovo::Layers::LayerContainer volume;
    if (volume.GetLayerCount() == 0)
        Tovo::Bench::AddVolumeLayers(volume, Tovo::Bench::NoiseSamples(20));
    return volume;
}

void BM_SharpenVolume(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    Tovo::Layers::Layer out;
    out.Allocate(kWidth, kHeight, 16);
    Tovo::Layers::LayerFilterSharpen filter;
    filter.SetType(3);
    for (auto _ : state) {
        for (std::uint32_t l = 0; l < kLayers; ++l)
            filter.Apply(*volume.GetLayer(l), out);
        // Every layer overwrites the same output, so only the last result remains to be read. With
        // a width of 512 the index is 513, which is column 1 of row 1, one pixel in from the edge.
        benchmark::DoNotOptimize(out.GetData()[kWidth + 1]);
    }
    // One iteration covers 512 * 512 * 400 samples of 2 bytes, 209,715,200 bytes. Eleven
    // iterations already pass 2^31, so the product has to stay in 64 bits.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers * 2);
}
BENCHMARK(BM_SharpenVolume)->Unit(benchmark::kMillisecond);

void BM_MaximumProjectionAcrossColumns(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    Tovo::Layers::LayerFilterMIPMax filter;
    // The source is set once, before the loop, so the timing covers Apply alone.
    filter.SetSource(&volume, 2);
    Tovo::Layers::Layer out;
    for (auto _ : state) {
        filter.Apply(out);
        benchmark::DoNotOptimize(out.GetData()[0]);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers * 2);
}
BENCHMARK(BM_MaximumProjectionAcrossColumns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}

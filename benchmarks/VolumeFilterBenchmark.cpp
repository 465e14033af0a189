// Layer filters over a 512 x 512 x 400 volume: sharpening every layer, and the maximum
// projection across columns (the strided orientation of the cross layers).

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerFilterMIPMax.h"
#include "tovo/layers/LayerFilterSharpen.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kWidth = 512, kHeight = 512, kLayers = 400;

Tovo::Layers::LayerContainer& Volume()
{
    static Tovo::Layers::LayerContainer volume;
    if (volume.GetLayerCount() == 0) {
        std::uint32_t seed = 12345;
        for (std::uint32_t l = 0; l < kLayers; ++l) {
            Tovo::Layers::Layer* layer = volume.AddLayer();
            layer->Allocate(kWidth, kHeight, 16);
            std::uint16_t* data = layer->GetData();
            for (std::size_t i = 0; i < layer->GetSampleCount(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                data[i] = static_cast<std::uint16_t>(31000 + (seed >> 20));
            }
        }
    }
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
        benchmark::DoNotOptimize(out.GetData()[kWidth + 1]);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * kLayers * 2);
}
BENCHMARK(BM_SharpenVolume)->Unit(benchmark::kMillisecond);

void BM_MaximumProjectionAcrossColumns(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = Volume();
    Tovo::Layers::LayerFilterMIPMax filter;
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

// The volume reads the settings store, which needs an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

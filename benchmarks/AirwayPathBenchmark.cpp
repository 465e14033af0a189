// The airway measurement's centre path: sampling a 150 mm path through five control points every
// 0.3 mm, with a section plane per sample.
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"

#include <benchmark/benchmark.h>

namespace {

// The path is recalculated from the same five control points on every iteration, since they are
// pushed once before the loop, and the counters describe the last run.
void BM_AirwayPath150mm(benchmark::State& state)
{
    Tovo::Layers::LayerContainer volume;
    volume.SetVoxelSizes(0.3f, 0.3f, 0.3f);
    for (int i = 0; i < 600; ++i)
        volume.AddLayer();
    // Only layer 0 gets sample memory; the other 599 layers are added without any. At 0.3 mm, 600
    // samples span 180 mm along each axis.
    volume.GetLayer(0)->Allocate(600, 600, 8);
    Tovo::Measurements::AirwaysMeasurement airway(nullptr);
    const Tovo::Math::Point points[] = {{0, 0, 60}, {8, 12, 25}, {-6, 20, -10}, {4, 16, -45}, {-2, 30, -80}};
    for (const Tovo::Math::Point& p : points) {
        Tovo::Measurements::AirwayPathPoint control;
        control.point = Tovo::Math::GeometryObjectPoint(p, 0, 0);
        airway.GetState().controlPoints.push_back(control);
    }
    for (auto _ : state) {
        airway.CalculatePath(&volume);
        benchmark::DoNotOptimize(airway.GetSamples().data());
    }
    state.counters["samples"] = double(airway.GetSamples().size());
    // Length estimated as sample count times spacing: 500 samples give 150 mm.
    state.counters["path_mm"] = double(airway.GetSamples().size()) * 0.3;
}
BENCHMARK(BM_AirwayPath150mm)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

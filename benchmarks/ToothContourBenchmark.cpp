// The tooth segmentation job on a 300,000-face jaw with 14 crowns (a procedural jaw: a gum slab
// with dome crowns in a row, each tooth with its four measurement points): the contours of all
// teeth drawn from the measurement points, as the batch preparation runs them, and the part of it
// spent on one tooth; the jaw clipped into teeth and gum along those contours; both in a row as
// the whole job. Goal of the whole job: under 5 s on one core.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"

#include "benchmarks/BenchmarkApplication.h"
#include "tests/geometry/ProceduralJaw.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;

constexpr int TeethPerSide = 7;
constexpr float CrownRadius = 2.4f;
constexpr float CrownSpacing = 5.2f;

// Tooth indices 0-6 (teeth 11-17) and 8-14 (teeth 21-27) side by side along x.
int ToothIndexAt(int position) { return position < TeethPerSide ? position : position + 1; }

struct Jaw {
    std::unique_ptr<Geometry> scene;
    Tovo::Test::ProceduralJawShape shape;
};

// 750 x 100 cells of 0.1 mm, closed: 300,000 faces.
Jaw& SharedJaw()
{
    static Jaw jaw = [] {
        Jaw made;
        made.shape.cellsX = 750;
        made.shape.cellsY = 100;
        made.shape.cell = 0.1f;
        made.shape.bottom = -12.0f;
        for (int t = 0; t < 2 * TeethPerSide; ++t)
            made.shape.crowns.push_back({3.4f + CrownSpacing * static_cast<float>(t), 5.0f, CrownRadius, 3.0f});
        made.scene = std::make_unique<Geometry>();
        Tovo::Geometry::GeometryObject* object = made.scene->AddGeometryObject(0, L"Maxilla");
        Tovo::Test::BuildProceduralJaw(*object, made.shape);
        for (int t = 0; t < 2 * TeethPerSide; ++t) {
            const Tovo::Test::ProceduralCrown& crown = made.shape.crowns[static_cast<size_t>(t)];
            auto at = [&made](float x, float y) { return Point(x, y, made.shape.Height(x, y)); };
            const Point m[4] = {at(crown.x - 0.85f * crown.radius, crown.y), at(crown.x + 0.85f * crown.radius, crown.y),
                                at(crown.x, crown.y - crown.radius), at(crown.x, crown.y + crown.radius)};
            auto* tooth = new Tovo::Brackets::BracketTooth(made.scene.get(), ToothIndexAt(t));
            for (int i = 0; i < 4; ++i)
                tooth->SetMeasurementPoint(i, GeometryObjectPoint(m[i], 0), true);
            made.scene->GetBracketTeeth()[ToothIndexAt(t)] = tooth;
        }
        return made;
    }();
    return jaw;
}

// Takes every contour away so that the next run draws them all again.
void ForgetContours(Geometry& scene)
{
    for (auto& entry : scene.GetToothContours())
        delete entry.second;
    scene.GetToothContours().clear();
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

void BM_ContoursOfAllTeeth(benchmark::State& state)
{
    Geometry& scene = *SharedJaw().scene;
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetContours(scene);
        state.ResumeTiming();
        scene.PrepareTeethContours(nullptr, false);
        drawn = static_cast<int>(scene.GetToothContours().size());
    }
    state.counters["teeth"] = drawn;
    state.counters["faces"] = scene.GetGeometryObject(0)->GetFaceCount();
}
BENCHMARK(BM_ContoursOfAllTeeth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The root-cone step on the 14 teeth clipped out of the jaw (drawing the contours and clipping,
// untimed, before each run; undone after it).
void BM_RootConesOfAllTeeth(benchmark::State& state)
{
    Geometry& scene = *SharedJaw().scene;
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    int teeth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetContours(scene);
        scene.PrepareTeethContours(nullptr, false);
        const bool clipped = scene.SegmentTeeth(nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const bool coned = clipped && scene.AddRootCones(nullptr, nullptr, nullptr);
        state.PauseTiming();
        teeth = 0;
        for (const Tovo::Geometry::GeometryObject* object : scene.GetObjects())
            teeth += Tovo::Geometry::GeometryObjectTypes::IsToothId(object->GetObjectId()) ? 1 : 0;
        while (history->CanUndo())
            history->Undo();
        state.ResumeTiming();
        if (!coned) {
            state.SkipWithError("the jaw could not be clipped or given its cones");
            break;
        }
    }
    state.counters["teeth"] = teeth;
}
BENCHMARK(BM_RootConesOfAllTeeth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One tooth's contour in a job of its own: the job's path data of the jaw is built each time.
void BM_ContourOfOneTooth(benchmark::State& state)
{
    Geometry& scene = *SharedJaw().scene;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetContours(scene);
        scene.GetParameters().contourEditTooth = 3;
        auto* contour = new Tovo::Contours::ToothContour(&scene);
        const Tovo::Brackets::BracketTooth* tooth = scene.GetTooth(3);
        for (int i : {2, 0, 3, 1})
            contour->GetPoints().push_back(tooth->GetMeasurementPoint(i));
        scene.GetToothContours()[3] = contour;
        state.ResumeTiming();
        Tovo::Geometry::GeometryJobContour job(&scene);
        job.SetSteps(false, false, false, true, false, false, false, nullptr, false);
        job.Run(nullptr, L"");
        benchmark::DoNotOptimize(job.GetResult());
    }
}
BENCHMARK(BM_ContourOfOneTooth)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clips the jaw along the contours drawn, as the segmentation command does; false with the
// failed teeth in the benchmark's error.
bool ClipJaw(Geometry& scene, benchmark::State& state)
{
    std::wstring failed;
    if (scene.SegmentTeeth(nullptr, &failed, nullptr))
        return true;
    state.SkipWithError(("clipping failed for " + std::string(failed.begin(), failed.end())).c_str());
    return false;
}

// Undoes the clipping (one step): the jaw model comes back in place of the teeth and the gum.
void UndoClipping(Geometry& scene)
{
    Tovo::History::HistoryManager::GetInstance()->Undo();
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    if (!scene.GetGeometryObject(0))
        std::abort();
}

void BM_ClippingOfAllTeeth(benchmark::State& state)
{
    Geometry& scene = *SharedJaw().scene;
    ForgetContours(scene);
    scene.PrepareTeethContours(nullptr, false);
    int objects = 0;
    for (auto _ : state) {
        if (!ClipJaw(scene, state))
            break;
        state.PauseTiming();
        objects = static_cast<int>(scene.GetObjects().size());
        UndoClipping(scene);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_ClippingOfAllTeeth)->Unit(benchmark::kMillisecond)->UseRealTime();

// Contours drawn from the measurement points, then the jaw clipped along them.
void BM_WholeJob(benchmark::State& state)
{
    Geometry& scene = *SharedJaw().scene;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetContours(scene);
        state.ResumeTiming();
        scene.PrepareTeethContours(nullptr, false);
        if (!ClipJaw(scene, state))
            break;
        state.PauseTiming();
        UndoClipping(scene);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeJob)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "ToothContourBenchmark");
}

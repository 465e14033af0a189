// A surface pick under the pointer on a 1,000,000-face jaw-like mesh (a noisy torus, 1000 × 500
// vertices) through the scene (ProjectToSurface: the nearest hit of every visible mesh through
// its box hierarchy, built before the timing), against VTK's vtkCellLocator::IntersectWithLine
// through python3-vtk9 on the same mesh and the same rays, the locator built once outside the
// timing. The time is per pick. Both answer the same 2000 rays; the counters give the hits each
// found and the largest distance between their hit points. The VTK figure has the cost of one
// Python call per pick taken off (measured on the same loop calling a getter of the locator).
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/JawMeshes.h"
#include "benchmarks/PythonScript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr int JawId = 0x10000;
constexpr int RayCount = 2000;
// The view: 1/40 scale with the depth axis turned, so that the nearest hit has the largest z and
// the arch (x and y within ±30) fills screen points within ±0.75.
constexpr double ViewScale = 1.0 / 40.0;

struct PickScene {
    std::unique_ptr<Geometry> scene;
    Matrix view;
    std::vector<Point> rays; // screen points (x, y)
    QTemporaryDir folder;
    QString stl, rayFile;
};

std::unique_ptr<PickScene> BuildPickScene()
{
    auto pick = std::make_unique<PickScene>();
    pick->scene = std::make_unique<Geometry>();
    pick->scene->GetParameters().sceneMatrix = Matrix();
    GeometryObject* jaw = pick->scene->AddGeometryObject(JawId, L"Jaw");
    Tovo::Test::BuildNoisyTorus(*jaw, Tovo::Bench::JawArch(1000, 500, 25.0f, 1, 0.02f));
    pick->view.Scale(ViewScale, ViewScale, -ViewScale);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> screen(-0.75f, 0.75f);
    for (int i = 0; i < RayCount; ++i)
        pick->rays.emplace_back(screen(random), screen(random), 0.0f);
    pick->stl = pick->folder.filePath("jaw.stl");
    Tovo::Bench::WriteBinaryStl(*jaw, pick->stl);
    pick->rayFile = pick->folder.filePath("rays.txt");
    QFile file(pick->rayFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        out.setRealNumberPrecision(9);
        for (const Point& ray : pick->rays)
            out << ray.x / ViewScale << ' ' << ray.y / ViewScale << '\n';
    }
    // The first pick builds the box hierarchy.
    Tovo::Math::GeometryObjectPoint hit;
    pick->scene->ProjectToSurface(0.0f, 0.0f, pick->view, hit, JawId, JawId);
    return pick;
}

PickScene& Scene()
{
    static const std::unique_ptr<PickScene> pick = BuildPickScene();
    return *pick;
}

// Our hits (world points; NaN x for a miss), one per ray.
std::vector<Point> OurHits()
{
    PickScene& pick = Scene();
    std::vector<Point> hits;
    for (const Point& ray : pick.rays) {
        Tovo::Math::GeometryObjectPoint hit;
        const bool found = pick.scene->ProjectToSurface(ray.x, ray.y, pick.view, hit, JawId, JawId);
        hits.push_back(found ? hit.point : Point(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    }
    return hits;
}

void BM_PickThroughScene(benchmark::State& state)
{
    PickScene& pick = Scene();
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const Point& ray = pick.rays[next];
        next = (next + 1) % pick.rays.size();
        Tovo::Math::GeometryObjectPoint hit;
        hits += pick.scene->ProjectToSurface(ray.x, ray.y, pick.view, hit, JawId, JawId) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["faces"] = pick.scene->GetGeometryObject(JawId)->GetFaceCount();
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

const char* VtkScript = R"PY(
import sys, time, vtk
r = vtk.vtkSTLReader()
r.SetFileName(sys.argv[1])
r.Update()
mesh = r.GetOutput()
locator = vtk.vtkCellLocator()
locator.SetDataSet(mesh)
locator.BuildLocator()
rays = [tuple(float(v) for v in line.split()) for line in open(sys.argv[2])]
t, x, pc, sub = vtk.mutable(0.0), [0.0, 0.0, 0.0], [0.0, 0.0, 0.0], vtk.mutable(0)
hits = []
start = time.process_time()
for (rx, ry) in rays:
    found = locator.IntersectWithLine((rx, ry, 100.0), (rx, ry, -100.0), 1e-6, t, x, pc, sub)
    hits.append((x[0], x[1], x[2]) if found else None)
picking = time.process_time() - start
start = time.process_time()
for (rx, ry) in rays:
    locator.GetTolerance()
calling = time.process_time() - start
with open(sys.argv[3], 'w') as out:
    for hit in hits:
        out.write('miss\n' if hit is None else '%.9g %.9g %.9g\n' % hit)
print(picking / len(rays), calling / len(rays), mesh.GetNumberOfCells())
)PY";

void BM_PickVtkCellLocator(benchmark::State& state)
{
    PickScene& pick = Scene();
    const QString hitFile = pick.folder.filePath("vtk_hits.txt");
    double perPick = 0.0, perCall = 0.0, faces = 0.0;
    for (auto _ : state) {
        const QList<QByteArray> fields =
            Tovo::Bench::RunPythonScript(QString::fromUtf8(VtkScript), {pick.stl, pick.rayFile, hitFile});
        if (fields.size() != 3) {
            state.SkipWithError("python3-vtk9 gave no timing");
            return;
        }
        perPick = fields[0].toDouble();
        perCall = fields[1].toDouble();
        faces = fields[2].toDouble();
        state.SetIterationTime(std::max(perPick - perCall, 0.0));
    }
    state.counters["faces"] = faces;
    state.counters["python_call_us"] = perCall * 1e6;
    state.counters["raw_us"] = perPick * 1e6;
    // The same rays through the scene: hits found by each and the largest distance between them.
    const std::vector<Point> ours = OurHits();
    QFile file(hitFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        state.SkipWithError("no VTK hits");
        return;
    }
    int ourHits = 0, vtkHits = 0, disagreements = 0, apart = 0, oursBelow = 0;
    double largest = 0.0;
    for (const Point& hit : ours) {
        const QList<QByteArray> words = file.readLine().trimmed().split(' ');
        const bool vtkFound = words.size() == 3;
        const bool ourFound = !std::isnan(hit.x);
        ourHits += ourFound ? 1 : 0;
        vtkHits += vtkFound ? 1 : 0;
        if (ourFound != vtkFound) {
            ++disagreements;
            continue;
        }
        if (!ourFound)
            continue;
        const double distance =
            std::hypot(hit.x - words[0].toFloat(), hit.y - words[1].toFloat(), hit.z - words[2].toFloat());
        largest = std::max(largest, distance);
        apart += distance > 1e-3 ? 1 : 0;
        oursBelow += hit.z < words[2].toFloat() - 1e-3f ? 1 : 0;
    }
    state.counters["hits_apart"] = apart;
    state.counters["ours_below_vtk"] = oursBelow;
    state.counters["hits_ours"] = ourHits;
    state.counters["hits_vtk"] = vtkHits;
    state.counters["hit_or_miss_differs"] = disagreements;
    state.counters["largest_distance"] = largest;
}

} // namespace

BENCHMARK(BM_PickThroughScene)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PickVtkCellLocator)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "SurfacePickBenchmark");
}

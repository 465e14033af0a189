// The section of a scene holding two 1,000,000-face jaw-like meshes (noisy tori, 1000 × 500
// vertices, one above the other) by one slanted plane through both arches, through the scene
// (SectionObjects: every mesh cut, both parts capped, the undo step recorded), against VTK's
// vtkClipClosedSurface of both halves of both meshes through python3-vtk9 (its processor time
// measured inside the script around the filters; its wall time in the counter wall_ms). The
// scene is built anew outside the timing of every run. The counters give the meshes cut, the
// parts that came out closed (every edge shared by two faces) and the faces each side produced.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Plane.h"

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/JawMeshes.h"
#include "benchmarks/PythonScript.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr int MaxillaId = 0;
constexpr int MandibleId = 0x10000;
// The plane through three points: slanted, through both arms of both arches.
const Point PlaneA(0.3f, 0.0f, 0.2f);
const Point PlaneB(0.3f - 0.3f, 1.0f, 0.2f);
const Point PlaneC(0.3f - 0.2f, 0.0f, 1.2f);

struct Jaws {
    std::unique_ptr<GeometryObject> upper, lower;
    QTemporaryDir folder;
    QString upperStl, lowerStl;
};

std::unique_ptr<Jaws> BuildJaws()
{
    auto jaws = std::make_unique<Jaws>();
    Tovo::Test::NoisyTorus upper = Tovo::Bench::JawArch(1000, 500, 25.0f, 1, 0.02f);
    upper.centre = Point(0.0f, 0.0f, 6.0f);
    Tovo::Test::NoisyTorus lower = Tovo::Bench::JawArch(1000, 500, 25.0f, 2, 0.02f);
    lower.centre = Point(0.0f, 0.0f, -6.0f);
    jaws->upper = Tovo::Bench::BuildJaw(upper);
    jaws->lower = Tovo::Bench::BuildJaw(lower);
    jaws->upperStl = jaws->folder.filePath("upper.stl");
    jaws->lowerStl = jaws->folder.filePath("lower.stl");
    Tovo::Bench::WriteBinaryStl(*jaws->upper, jaws->upperStl);
    Tovo::Bench::WriteBinaryStl(*jaws->lower, jaws->lowerStl);
    return jaws;
}

Jaws& TestJaws()
{
    static const std::unique_ptr<Jaws> jaws = BuildJaws();
    return *jaws;
}

// Every undirected edge is used by exactly two faces.
bool IsClosed(const GeometryObject& object)
{
    std::map<std::pair<int, int>, int> uses;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ++uses[std::minmax(c[k], c[(k + 1) % 3])];
    }
    for (const auto& [edge, count] : uses)
        if (count != 2)
            return false;
    return !uses.empty();
}

std::unique_ptr<Geometry> SceneOfBothJaws()
{
    auto scene = std::make_unique<Geometry>();
    scene->GetParameters().sceneMatrix = Matrix();
    scene->AddGeometryObject(MaxillaId, L"Maxilla")->CopyMesh(TestJaws().upper.get(), 0);
    scene->AddGeometryObject(MandibleId, L"Mandible")->CopyMesh(TestJaws().lower.get(), 0);
    return scene;
}

void BM_SectionThroughScene(benchmark::State& state)
{
    int cut = 0, closed = 0, faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Geometry> scene = SceneOfBothJaws();
        auto set = std::make_unique<Tovo::History::HistorySet>();
        state.ResumeTiming();
        cut = scene->SectionObjects(PlaneA, PlaneB, PlaneC, set.get());
        state.PauseTiming();
        // Each cut mesh is replaced by its first part, which holds the second as its partner.
        int parts = 0;
        closed = faces = 0;
        for (const GeometryObject* object : scene->GetObjects()) {
            const GeometryObject* partner = object->GetPartnerPart();
            for (const GeometryObject* part : {object, partner}) {
                if (!part)
                    continue;
                ++parts;
                closed += IsClosed(*part) ? 1 : 0;
                faces += part->GetFaceCount();
            }
        }
        set.reset();
        scene.reset();
        state.ResumeTiming();
        if (cut != 2 || parts != 4) {
            state.SkipWithError("the section did not cut both meshes into two parts");
            break;
        }
    }
    state.counters["meshes_cut"] = cut;
    state.counters["closed_parts"] = closed;
    state.counters["faces"] = faces;
}

const char* VtkScript = R"PY(
import sys, time, vtk
meshes = []
for path in sys.argv[1:3]:
    r = vtk.vtkSTLReader()
    r.SetFileName(path)
    r.Update()
    meshes.append(r.GetOutput())
o = [float(v) for v in sys.argv[3:6]]
n = [float(v) for v in sys.argv[6:9]]
faces = 0
t, wall = time.process_time(), time.perf_counter()
for mesh in meshes:
    for s in (1.0, -1.0):
        p = vtk.vtkPlane()
        p.SetOrigin(o)
        p.SetNormal([s * c for c in n])
        planes = vtk.vtkPlaneCollection()
        planes.AddItem(p)
        c = vtk.vtkClipClosedSurface()
        c.SetInputData(mesh)
        c.SetClippingPlanes(planes)
        c.Update()
        faces += c.GetOutput().GetNumberOfCells()
print(time.process_time() - t, time.perf_counter() - wall, faces)
)PY";

void BM_SectionVtkClipClosedSurface(benchmark::State& state)
{
    Jaws& jaws = TestJaws();
    Tovo::Math::Plane plane;
    plane.SetFromPoints(PlaneA, PlaneB, PlaneC);
    for (auto _ : state) {
        const QList<QByteArray> fields = Tovo::Bench::RunPythonScript(
            QString::fromUtf8(VtkScript),
            {jaws.upperStl, jaws.lowerStl, QString::number(PlaneA.x), QString::number(PlaneA.y),
             QString::number(PlaneA.z), QString::number(plane.normal.x), QString::number(plane.normal.y),
             QString::number(plane.normal.z)});
        if (fields.size() != 3 || fields[2].toInt() <= 0) {
            state.SkipWithError("VTK gave no mesh");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["wall_ms"] = fields[1].toDouble() * 1e3;
        state.counters["faces"] = fields[2].toDouble();
    }
}

} // namespace

BENCHMARK(BM_SectionThroughScene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SectionVtkClipClosedSurface)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "SceneSectionBenchmark");
}

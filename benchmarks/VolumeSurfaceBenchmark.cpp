// Surfaces from a 512 x 512 x 400 CT phantom: the volume's voxel-face iso-surface (the sweeps
// alone, the smoothing alone, the whole job without and with the triangle optimisation, and the
// job run once in a process of its own, as a user meets it) against VTK's vtkFlyingEdges3D and
// vtkMarchingCubes on the same samples through python3-vtk9, each run once in a process of its
// own. Each of our surfaces in this process reports its open and over-used edges, whole and cut
// by four planes.
//
// Wall-clock time throughout, with as many threads on both sides as the cores the process may
// use: run it under taskset -c 0 for one thread and taskset -c 0-7 for eight. Our runs also
// report their processor time; the VTK runs time Update() in python. Run with
// --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true so that the competitors
// share the same minutes.

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/BenchmarkVolume.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/ClippingPlane.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Tovo::Bench::kHeight, Tovo::Bench::kLayers, Tovo::Bench::kWidth;
constexpr float kVoxel = 0.3f;
// The bone window: 300 to 3071 in display units.
constexpr std::uint16_t kLow = 32768 + 300, kHigh = 32768 + 3071;

// Display units of the phantom at a voxel: a head of soft tissue (40) inside air (-1000) with a
// skull shell (1200), a mandible arch of bone and sixteen teeth (2500), with a little noise.
int PhantomUnits(std::uint32_t c, std::uint32_t r, std::uint32_t l, std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    const int noise = int(seed >> 27) - 16;
    const float x = (c - 256.0f) / 220.0f, y = (r - 256.0f) / 240.0f, z = (l - 200.0f) / 190.0f;
    const float head = x * x + y * y + z * z;
    if (head > 1.0f)
        return -1000 + noise;
    int units = 40 + noise;
    if (head > 0.82f)
        units = 1200 + noise;
    // The arch: a half ring in the lower part of the head.
    const float ax = (c - 256.0f) / 150.0f, ay = (r - 330.0f) / 120.0f;
    const float ring = std::sqrt(ax * ax + ay * ay);
    if (r < 330 && l > 60 && l < 140 && ring > 0.78f && ring < 1.0f) {
        units = 1300 + noise;
        const float angle = std::atan2(ay, ax);
        const float tooth = std::fmod(angle + 6.2832f, 3.14159f / 8.0f);
        if (l > 110 && tooth > 0.04f && tooth < 0.16f)
            units = 2500 + noise;
    }
    return units;
}

// The first argument of the helper mode that runs one job in a fresh process: the quality and
// the phantom's raw file follow it.
constexpr char kFreshJob[] = "--fresh-iso-surface";

// The volume's grid and window as the phantom has them.
void SetPhantomWindow(Tovo::Layers::LayerContainer& volume)
{
    volume.UpdateValueRange();
    volume.GetParameters().m_nVolumeRangeLow = kLow;
    volume.GetParameters().m_nVolumeRangeHigh = kHigh;
}

// The phantom volume (built once) and its samples written to a raw file for VTK and for the
// processes that run one job.
struct Phantom {
    Tovo::Layers::LayerContainer volume;
    QString rawPath;

    Phantom()
    {
        volume.SetVoxelSizes(kVoxel, kVoxel, kVoxel);
        rawPath = QDir::temp().filePath(QStringLiteral("velistra-surface-phantom-%1.raw")
                                            .arg(QCoreApplication::applicationPid()));
        QFile raw(rawPath);
        raw.open(QIODevice::WriteOnly | QIODevice::Truncate);
        std::uint32_t seed = 2026;
        for (std::uint32_t l = 0; l < kLayers; ++l) {
            Tovo::Layers::Layer* layer = volume.AddLayer();
            layer->Allocate(kWidth, kHeight, 16, false);
            std::uint16_t* data = layer->GetData();
            for (std::uint32_t r = 0; r < kHeight; ++r)
                for (std::uint32_t c = 0; c < kWidth; ++c)
                    data[r * kWidth + c] = static_cast<std::uint16_t>(PhantomUnits(c, r, l, seed) + 32768);
            layer->UpdateMinMax();
            raw.write(reinterpret_cast<const char*>(data), qint64(kWidth) * kHeight * 2);
        }
        SetPhantomWindow(volume);
    }
    ~Phantom() { QFile::remove(rawPath); }
};

Phantom& GetPhantom()
{
    static Phantom phantom;
    return phantom;
}

// Edges used by one face (holes) and by more than two faces (non-manifold) of a mesh.
void CountOpenEdges(const Tovo::Geometry::GeometryObject& object, double& boundary, double& nonManifold)
{
    std::vector<std::uint64_t> edges;
    edges.reserve(std::size_t(object.GetFaceCount()) * 3);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const std::int32_t* c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t a = std::uint32_t(c[k]), b = std::uint32_t(c[(k + 1) % 3]);
            edges.push_back(a < b ? (a << 32 | b) : (b << 32 | a));
        }
    }
    std::sort(edges.begin(), edges.end());
    boundary = nonManifold = 0;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        boundary += j - i == 1;
        nonManifold += j - i > 2;
        i = j;
    }
}

// The unsmoothed voxel-face surface of the phantom: bit planes of the window, thinning,
// counting and building the mesh.
void BuildSweptSurface(Tovo::Geometry::GeometryObject& object)
{
    Tovo::Layers::LayerContainer& volume = GetPhantom().volume;
    std::vector<std::unique_ptr<std::uint32_t[]>> owned;
    std::vector<std::uint32_t*> planes;
    std::vector<std::uint16_t> window(std::size_t(kWidth) * kHeight);
    for (std::uint32_t l = 0; l <= kLayers; ++l) {
        if (l < kLayers) {
            const std::uint16_t* data = volume.GetLayer(l)->GetData();
            for (std::size_t i = 0; i < window.size(); ++i)
                window[i] = data[i] >= kLow && data[i] <= kHigh ? data[i] : kLow;
        } else {
            std::fill(window.begin(), window.end(), kLow);
        }
        owned.push_back(Tovo::Layers::LayerContainer::CreateLayerBitBuffer(window.data(), kLow, kWidth, kHeight));
        planes.push_back(owned.back().get());
    }
    const auto clear = Tovo::Layers::LayerContainer::CreateLayerBitBuffer(nullptr, 0, kWidth, kHeight);
    Tovo::Layers::LayerContainer::FilterBitmaps(planes, clear.get(), kWidth, kHeight);
    volume.SetIsoGrid(kWidth * kVoxel / 2, kHeight * kVoxel / 2, kLayers * kVoxel / 2, kVoxel, kVoxel, kVoxel);
    std::int32_t faces = 0, vertices = 0;
    Tovo::Layers::LayerContainer::VoxelFaceSlabs slabs;
    volume.CountVoxelFaces(planes, kWidth, kHeight, slabs, faces, vertices);
    object.CreateFaces(unsigned(faces));
    object.CreateVertices(unsigned(vertices));
    volume.BuildVoxelFaces(planes, kWidth, kHeight, slabs, object.GetFaces(), object.GetVertices(), nullptr, nullptr);
}

// The sweeps alone. The mesh of the last run is checked for holes and non-manifold edges
// (outside the timing).
void BM_VoxelFaceSweeps(benchmark::State& state)
{
    Tovo::Geometry::GeometryObject object(nullptr, false);
    for (auto _ : state)
        BuildSweptSurface(object);
    state.counters["triangles"] = double(object.GetFaceCount());
    double boundary = 0, nonManifold = 0;
    CountOpenEdges(object, boundary, nonManifold);
    state.counters["boundary_edges"] = boundary;
    state.counters["non_manifold_edges"] = nonManifold;
}

// The job's ten smoothing passes (and the normals they end with) alone, on the swept surface;
// the corners are put back between the runs outside the timing.
void BM_SurfaceSmoothing(benchmark::State& state)
{
    Tovo::Geometry::GeometryObject object(nullptr, false);
    BuildSweptSurface(object);
    const Tovo::Geometry::Vertex* vertices = object.GetVertices();
    const std::vector<Tovo::Geometry::Vertex> swept(vertices, vertices + object.GetVertexCount());
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(swept.begin(), swept.end(), object.GetVertices());
        state.ResumeTiming();
        object.Smooth(10);
    }
    state.counters["vertices"] = double(swept.size());
}

// Open and over-used edges of the two parts of the surface cut by planes through the phantom's
// middle (axis planes through grid corners and slanted ones), as the scene cuts a mesh.
void CountCutEdges(Tovo::Geometry::GeometryObject& object, double& boundary, double& nonManifold)
{
    const Tovo::Math::Point middle(0.0f, 0.0f, 0.0f);
    const Tovo::Math::Vector normals[] = {{0, 0, 1}, {1, 0, 0}, {0.3f, 0.2f, 0.93f}, {0.9f, 0.3f, 0.2f}};
    boundary = nonManifold = 0;
    for (Tovo::Math::Vector n : normals) {
        n.Normalize();
        Tovo::Math::Vector u = n.Cross(std::fabs(n.z) < 0.9f ? Tovo::Math::Vector(0, 0, 1) : Tovo::Math::Vector(1, 0, 0));
        u.Normalize();
        const Tovo::Math::Vector w = n.Cross(u);
        Tovo::Math::ClippingPlane plane;
        plane.SetPlane(middle, middle + w, middle + u);
        std::vector<Tovo::Geometry::GeometryObject*> parts;
        object.CutByPlane(Tovo::Math::Matrix(), Tovo::Math::Matrix(), plane, parts);
        for (Tovo::Geometry::GeometryObject* part : parts) {
            double open = 0, over = 0;
            CountOpenEdges(*part, open, over);
            boundary += open;
            nonManifold += over;
            delete part;
        }
    }
}

// The whole iso-surface job of one quality (4: smoothed; 3: smoothed and optimised). The
// surface of the last run is checked for holes and non-manifold edges, whole and cut by planes
// (outside the timing).
void BM_IsoSurfaceJob(benchmark::State& state)
{
    Tovo::Layers::LayerContainer& volume = GetPhantom().volume;
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    for (auto _ : state) {
        scene.reset(volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), int(state.range(0))));
        if (!scene) {
            state.SkipWithError("no surface");
            return;
        }
    }
    Tovo::Geometry::GeometryObject& object = *scene->GetObjects().front();
    state.counters["triangles"] = double(object.GetFaceCount());
    double boundary = 0, nonManifold = 0;
    CountOpenEdges(object, boundary, nonManifold);
    state.counters["boundary_edges"] = boundary;
    state.counters["non_manifold_edges"] = nonManifold;
    CountCutEdges(object, boundary, nonManifold);
    state.counters["cut_boundary_edges"] = boundary;
    state.counters["cut_non_manifold_edges"] = nonManifold;
}

// The helper mode: the phantom's samples read from its raw file into a new volume, then the job
// of one quality run once, as the first job of the process. Prints the job's wall-clock seconds
// and its triangles; the exit code.
int RunFreshJob(int quality, const char* rawPath)
{
    Tovo::Layers::LayerContainer volume;
    volume.SetVoxelSizes(kVoxel, kVoxel, kVoxel);
    QFile raw(QString::fromLocal8Bit(rawPath));
    if (!raw.open(QIODevice::ReadOnly))
        return 1;
    const qint64 bytes = qint64(kWidth) * kHeight * 2;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        layer->Allocate(kWidth, kHeight, 16, false);
        if (raw.read(reinterpret_cast<char*>(layer->GetData()), bytes) != bytes)
            return 1;
        layer->UpdateMinMax();
    }
    SetPhantomWindow(volume);
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<Tovo::Geometry::Geometry> scene(
        volume.CreateIsoSurface(1, L"", Tovo::Math::Matrix(), quality));
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (!scene)
        return 1;
    std::printf("%.6f %d\n", seconds.count(), scene->GetObjects().front()->GetFaceCount());
    return 0;
}

// Runs a program once a benchmark iteration and takes the first field it prints as the
// iteration's time in seconds, the second as its triangles; the program's whole wall-clock time
// is reported as process_ms.
void RunFreshProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                     const char* failure)
{
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer wall;
        wall.start();
        process.start(program, arguments);
        if (!process.waitForFinished(1800000) || process.exitCode() != 0) {
            state.SkipWithError(failure);
            return;
        }
        state.counters["process_ms"] = double(wall.elapsed());
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 2 || fields[1].toLongLong() <= 0) {
            state.SkipWithError("no surface");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["triangles"] = fields[1].toDouble();
    }
}

// The whole iso-surface job of one quality run once in a process of its own on all the cores
// it may use, as a user builds a surface: every array it makes is new to the process.
void BM_IsoSurfaceFreshProcess(benchmark::State& state)
{
    RunFreshProcess(state, QCoreApplication::applicationFilePath(),
                    {QLatin1String(kFreshJob), QString::number(state.range(0)), GetPhantom().rawPath},
                    "the job's process failed");
}

// One VTK contour filter on the phantom's samples at the window's low end, in a python process of
// its own on as many threads as the process has cores; the wall-clock time python measures around
// Update().
void RunVtk(benchmark::State& state, const char* filter)
{
    const QString script = QStringLiteral(
        "import os, sys, time, numpy, vtk\n"
        "vtk.vtkSMPTools.Initialize(len(os.sched_getaffinity(0)))\n"
        "from vtk.util import numpy_support\n"
        "a = numpy.fromfile(sys.argv[1], dtype=numpy.uint16)\n"
        "image = vtk.vtkImageData()\n"
        "image.SetDimensions(%1, %2, %3)\n"
        "image.SetSpacing(%4, %4, %4)\n"
        "image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(a, deep=1, array_type=vtk.VTK_UNSIGNED_SHORT))\n"
        "f = vtk.%5()\n"
        "f.SetInputData(image)\n"
        "f.SetValue(0, %6)\n"
        "f.ComputeNormalsOff()\n"
        "start = time.perf_counter()\n"
        "f.Update()\n"
        "print(time.perf_counter() - start, f.GetOutput().GetNumberOfPolys())\n")
                               .arg(kWidth)
                               .arg(kHeight)
                               .arg(kLayers)
                               .arg(double(kVoxel))
                               .arg(QLatin1String(filter))
                               .arg(kLow + 0.5);
    RunFreshProcess(state, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, GetPhantom().rawPath},
                    "python3-vtk9 failed");
}

void BM_VtkFlyingEdges3D(benchmark::State& state) { RunVtk(state, "vtkFlyingEdges3D"); }
void BM_VtkMarchingCubes(benchmark::State& state) { RunVtk(state, "vtkMarchingCubes"); }

BENCHMARK(BM_VoxelFaceSweeps)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
BENCHMARK(BM_SurfaceSmoothing)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_IsoSurfaceJob)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
BENCHMARK(BM_IsoSurfaceFreshProcess)->Arg(4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_VtkFlyingEdges3D)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_VtkMarchingCubes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kFreshJob) == 0) {
        QCoreApplication application(argc, argv);
        return RunFreshJob(std::atoi(argv[2]), argv[3]);
    }
    return Tovo::Bench::RunWithApplication(argc, argv, [] { GetPhantom(); });
}

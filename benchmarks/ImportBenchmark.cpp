// What a user waits for when a mesh file is imported: a 1,000,000-triangle binary STL file, and
// binary PLY, OBJ and VRML files with the same mesh (a noisy grid of 501,001 shared vertices) read
// into a scene object ready to draw (the scene's model import: reading, welding, centring,
// normals), against assimp's importer with its vertex join and smooth normals (in process; it
// reads no VRML; for STL also its bare read, neither joined nor with normals), VTK's readers
// (merging points) followed by its point normals, and for OBJ meshio's reader (python3-vtk9 and
// python3-meshio, timed inside a subprocess, so that start-up is not counted). Every timed read
// in process, ours or the peer's, starts from the same state: the file's pages in the cache (the
// files are written once and synced, and read once before each timed read) and the allocator
// holding no free memory from the reads and benchmarks before (their free memory is given back
// to the system first), so that neither side's figure depends on which ran before it. Run the
// repetitions interleaved (--benchmark_enable_random_interleaving=true) so that both sides share
// whatever else the machine does meanwhile.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <cstdint>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kSide = 708; // (708 - 1)^2 x 2 = 999,698 triangles, close to one million.

struct Files
{
    QString stl;
    QString ply;
    QString obj;
    QString wrl;
    int triangles = 0;
};

// Writes both files once into the temporary folder.
const Files& TestFiles()
{
    static const Files files = [] {
        Files f;
        const QString folder = QDir::tempPath();
        f.stl = folder + QStringLiteral("/velistra-import-bench.stl");
        f.ply = folder + QStringLiteral("/velistra-import-bench.ply");
        f.obj = folder + QStringLiteral("/velistra-import-bench.obj");
        f.wrl = folder + QStringLiteral("/velistra-import-bench.wrl");
        std::vector<float> points;
        uint32_t state = 2463534242u;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                points.insert(points.end(), {x * 0.1f, y * 0.1f, (state & 1023) * 1e-4f});
            }
        std::vector<std::array<uint32_t, 3>> triangles;
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x) {
                const uint32_t a = y * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
                triangles.push_back({a, b, d});
                triangles.push_back({a, d, c});
            }
        f.triangles = static_cast<int>(triangles.size());

        QByteArray stl(80, ' ');
        auto putLe = [](QByteArray& out, auto value) {
            uchar bytes[sizeof(value)];
            qToLittleEndian(value, bytes);
            out.append(reinterpret_cast<const char*>(bytes), sizeof(value));
        };
        putLe(stl, static_cast<uint32_t>(triangles.size()));
        for (const auto& t : triangles) {
            for (int k = 0; k < 3; ++k)
                putLe(stl, 0.0f);
            for (uint32_t v : t)
                for (int k = 0; k < 3; ++k)
                    putLe(stl, points[3 * v + k]);
            putLe(stl, static_cast<uint16_t>(0));
        }
        QByteArray ply = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                         QByteArray::number(kSide * kSide) +
                         "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                         QByteArray::number(f.triangles) + "\nproperty list uchar int vertex_indices\nend_header\n";
        for (float value : points)
            putLe(ply, value);
        for (const auto& t : triangles) {
            ply.append('\3');
            for (uint32_t v : t)
                putLe(ply, static_cast<int32_t>(v));
        }
        // The text formats with the coordinates as exporters write them (six significant digits).
        QByteArray obj, pointList, indexList;
        for (std::size_t v = 0; 3 * v < points.size(); ++v) {
            const QByteArray xyz = QByteArray::number(points[3 * v], 'g', 6) + ' ' +
                                   QByteArray::number(points[3 * v + 1], 'g', 6) + ' ' +
                                   QByteArray::number(points[3 * v + 2], 'g', 6);
            obj += "v " + xyz + '\n';
            pointList += xyz + ",\n";
        }
        for (const auto& t : triangles) {
            obj += "f " + QByteArray::number(t[0] + 1) + ' ' + QByteArray::number(t[1] + 1) + ' ' +
                   QByteArray::number(t[2] + 1) + '\n';
            indexList += QByteArray::number(t[0]) + ", " + QByteArray::number(t[1]) + ", " +
                         QByteArray::number(t[2]) + ", -1,\n";
        }
        const QByteArray wrl = "#VRML V2.0 utf8\nShape {\n geometry IndexedFaceSet {\n  coord Coordinate {\n   point [\n" +
                               pointList + "   ]\n  }\n  coordIndex [\n" + indexList + "  ]\n }\n}\n";
        for (const auto& [path, bytes] : {std::pair{f.stl, stl}, std::pair{f.ply, ply}, std::pair{f.obj, obj},
                                          std::pair{f.wrl, wrl}}) {
            QFile file(path);
            // Synced, so that no writing back of its pages goes on while it is read.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
                ::fsync(file.handle()) != 0)
                std::abort();
        }
        return f;
    }();
    return files;
}

// Untimed before each timed read: the file read whole, so that its pages are in the cache, and
// the allocator's free memory given back to the system, so that the read starts with no memory
// left over from what ran before (a heap holding freed blocks serves a million small
// allocations several times faster than a fresh one, and how much it holds depends on the order
// of the runs).
void PrepareRead(benchmark::State& state, const QString& path)
{
    state.PauseTiming();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    std::vector<char> block(1 << 20);
    while (file.read(block.data(), static_cast<qint64>(block.size())) > 0) {
    }
    file.close();
    block = std::vector<char>();
    ::malloc_trim(0);
    state.ResumeTiming();
}

void Ours(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        PrepareRead(state, path);
        Tovo::Geometry::Geometry scene;
        if (!scene.ImportModelFile(path.toStdWString(), nullptr, nullptr, -1, L"", nullptr) ||
            scene.GetObjects().size() != 1 || scene.GetObjects().front()->GetFaceCount() != TestFiles().triangles)
            state.SkipWithError("import failed");
        state.counters["vertices"] = scene.GetObjects().empty() ? 0 : scene.GetObjects().front()->GetVertexCount();
    }
}

void Assimp(benchmark::State& state, const QString& path,
            unsigned int steps = aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals)
{
    for (auto _ : state) {
        PrepareRead(state, path);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.toStdString(), steps);
        if (!scene || scene->mNumMeshes != 1 || static_cast<int>(scene->mMeshes[0]->mNumFaces) != TestFiles().triangles)
            state.SkipWithError("assimp failed");
    }
}

// Runs a python3 script (its arguments: the file) that prints the wall time it measured around the
// reading, its CPU time (the subprocess's own, which the benchmark's CPU column cannot see; the
// counter "cpu_ms") and the triangles read.
void Python(benchmark::State& state, const QString& path, const QString& script)
{
    double cpu = 0.0;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 3 || fields[2].toInt() != TestFiles().triangles) {
            state.SkipWithError("the peer read a different mesh");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        cpu += fields[1].toDouble();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));
}

// VTK's reader (or, for VRML, its scene importer) and its point normals.
void Vtk(benchmark::State& state, const QString& path, const char* reader)
{
    const QString read = QString::fromLatin1(reader) == QLatin1String("vtkVRMLImporter")
                             ? QStringLiteral("i = vtk.vtkVRMLImporter()\ni.SetFileName(sys.argv[1])\ni.Update()\n"
                                              "a = i.GetRenderer().GetActors()\na.InitTraversal()\n"
                                              "n.SetInputData(a.GetNextActor().GetMapper().GetInput())\n")
                             : QStringLiteral("r = vtk.%1()\nr.SetFileName(sys.argv[1])\n"
                                              "n.SetInputConnection(r.GetOutputPort())\n")
                                   .arg(QLatin1String(reader));
    Python(state, path,
           QStringLiteral("import sys, time, vtk\nt = time.perf_counter()\nc = time.process_time()\n"
                          "n = vtk.vtkPolyDataNormals()\n") +
               read +
               QStringLiteral("n.SplittingOff()\nn.ConsistencyOff()\nn.Update()\n"
                              "print(time.perf_counter() - t, time.process_time() - c, "
                              "n.GetOutput().GetNumberOfCells())\n"));
}

// meshio's reader (the mesh as arrays: no welding, no normals).
void Meshio(benchmark::State& state, const QString& path)
{
    Python(state, path,
           QStringLiteral("import sys, time, meshio\nt = time.perf_counter()\nc = time.process_time()\n"
                          "m = meshio.read(sys.argv[1])\n"
                          "print(time.perf_counter() - t, time.process_time() - c, "
                          "sum(len(b.data) for b in m.cells))\n"));
}

void BM_StlOurs(benchmark::State& state) { Ours(state, TestFiles().stl); }
void BM_StlAssimp(benchmark::State& state) { Assimp(state, TestFiles().stl); }
// assimp's bare read: three corners a triangle, neither joined nor given normals.
void BM_StlAssimpUnwelded(benchmark::State& state) { Assimp(state, TestFiles().stl, 0); }
void BM_StlVtk(benchmark::State& state) { Vtk(state, TestFiles().stl, "vtkSTLReader"); }
void BM_PlyOurs(benchmark::State& state) { Ours(state, TestFiles().ply); }
void BM_PlyAssimp(benchmark::State& state) { Assimp(state, TestFiles().ply); }
void BM_PlyVtk(benchmark::State& state) { Vtk(state, TestFiles().ply, "vtkPLYReader"); }

void BM_ObjOurs(benchmark::State& state) { Ours(state, TestFiles().obj); }
void BM_ObjAssimp(benchmark::State& state) { Assimp(state, TestFiles().obj); }
void BM_ObjVtk(benchmark::State& state) { Vtk(state, TestFiles().obj, "vtkOBJReader"); }
void BM_ObjMeshio(benchmark::State& state) { Meshio(state, TestFiles().obj); }
void BM_VrmlOurs(benchmark::State& state) { Ours(state, TestFiles().wrl); }
void BM_VrmlVtk(benchmark::State& state) { Vtk(state, TestFiles().wrl, "vtkVRMLImporter"); }

BENCHMARK(BM_StlOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StlAssimp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StlAssimpUnwelded)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StlVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_PlyOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlyAssimp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlyVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ObjOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ObjAssimp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ObjVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ObjMeshio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_VrmlOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VrmlVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The allocator's thresholds held at their starting values (128 KiB): otherwise each large
    // block freed raises the size from which blocks are mapped fresh from the system, so that
    // whether a read's arrays come from the heap or fresh pages depends on what ran before it.
    ::mallopt(M_MMAP_THRESHOLD, 128 << 10);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 10);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

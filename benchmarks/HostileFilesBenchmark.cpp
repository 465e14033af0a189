// Readers on hostile files: sparse 2 GiB files (each format's header, then zeros) against one
// plain read of the same file, and mesh files whose headers or lines claim far more than the
// file holds; and the collision test of a small strip whose two corners lie 1e30 mm out against
// the same strip with ordinary corners and with corners 1000 mm out; and the peak memory of an
// ordinary OBJ mesh. Counters: ratio (the reader's time over that of one plain read of the same
// file in 1 MiB blocks into a block that starts on a page, as cat reads, both from a cold cache:
// the file's pages are dropped before each; the goal is 2 at most), peak_MiB (the process's
// peak resident memory during the read above what it held before; the goal is the final mesh's
// arrays plus a constant) and succeeded (the reader's answer).
#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/PageCache.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/importers/GeometryObjectImporter.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/layers/DicomLoader.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/ArchiveFile.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/LargeArray.h"
#include "tovo/zebris/Zebris.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kSparseBytes = std::int64_t(2) << 30;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

std::wstring PathOf(const char* name)
{
    return Folder().filePath(QString::fromUtf8(name)).toStdWString();
}

// The file name with header written at its start and the rest of total bytes a hole (zeros).
std::wstring SparseFile(const char* name, const QByteArray& header, std::int64_t total = kSparseBytes)
{
    const std::wstring path = PathOf(name);
    QFile file(QString::fromStdWString(path));
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write(header);
        file.resize(total);
    }
    return path;
}

void DropFromCache(const std::wstring& path)
{
    Tovo::Bench::DropFromCache(QString::fromStdWString(path));
}

// Reads the whole file in blocks of 1 MiB into a block that starts on a page, as cat does (the
// system copies into a block a few bytes past a page, as the allocator's are, about three times
// slower); the bytes read.
std::int64_t PlainRead(const std::wstring& path)
{
    constexpr std::size_t blockSize = 1 << 20;
    const int fd = ::open(QFile::encodeName(QString::fromStdWString(path)).constData(), O_RDONLY);
    const Tovo::Utils::PageAlignedBytes block = Tovo::Utils::NewPageAlignedBytes(blockSize);
    std::int64_t total = 0;
    for (ssize_t got; (got = ::read(fd, block.get(), blockSize)) > 0;)
        total += got;
    ::close(fd);
    return total;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A line of /proc/self/status in KiB (VmHWM: peak resident, VmRSS: resident now).
std::int64_t StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stoll(line.substr(prefix.size()));
    return 0;
}

// Runs read once per iteration; counters ratio (when plainFile is given: the time over that of
// one plain read of that file, taken in the same iteration, both with the file's pages dropped
// from the cache first) and peak_MiB above the memory held before.
void Measure(benchmark::State& state, const std::wstring& plainFile, const std::function<bool()>& read)
{
    double seconds = 0.0;
    double plain = 0.0;
    std::int64_t peak = 0;
    bool result = false;
    // The first read of a new file also waits for the system to find memory for its pages: one
    // read before the timed ones, so that neither side pays for it.
    if (!plainFile.empty()) {
        DropFromCache(plainFile);
        benchmark::DoNotOptimize(PlainRead(plainFile));
    }
    for (auto _ : state) {
        if (!plainFile.empty()) {
            DropFromCache(plainFile);
            plain += Seconds([&] { benchmark::DoNotOptimize(PlainRead(plainFile)); });
            DropFromCache(plainFile);
        }
        // Writing 5 resets the peak resident size to the present one (Linux 4.0 on).
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = StatusKiB("VmRSS");
        seconds += Seconds([&] { result = read(); });
        peak = std::max(peak, StatusKiB("VmHWM") - before);
    }
    if (!plainFile.empty())
        state.counters["ratio"] = seconds / plain;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["succeeded"] = result ? 1 : 0;
}

QByteArray U32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

bool Import(const std::wstring& path)
{
    Tovo::Geometry::Geometry scene;
    auto importer = Tovo::Geometry::Importers::CreateImporter(path, nullptr, &scene, nullptr);
    std::vector<Tovo::Geometry::GeometryObject*> objects = importer->Import();
    const bool imported = !objects.empty();
    importer->DeleteObjects(objects);
    return imported;
}

void BM_PlainRead(benchmark::State& state)
{
    const std::wstring path = SparseFile("plain.bin", QByteArray());
    benchmark::DoNotOptimize(PlainRead(path));
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlainRead(path));
    }
}

void BM_StudyHeaderThenZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("study.t3s", QByteArray("T3S\x02", 4));
    Measure(state, path, [&] {
        Tovo::Studies::Study study(false);
        study.SetStudyToLoad(path, nullptr);
        return study.Load(nullptr);
    });
}

// A study of one chunk that claims the 2 GiB of zeros after it: of an unknown id, of the scan
// texts, of the patient's first-name text and of the picture planes (each is a failed load:
// nothing usable in it).
void BM_StudyChunkOfZeros(benchmark::State& state, std::uint32_t id)
{
    const std::string name = "chunk-" + std::to_string(id) + ".t3s";
    const std::wstring path =
        SparseFile(name.c_str(), QByteArray("T3S\x02", 4) + U32(id) + U32(std::uint32_t(kSparseBytes - 12)));
    Measure(state, path, [&] {
        Tovo::Studies::Study study(false);
        study.SetStudyToLoad(path, nullptr);
        return study.Load(nullptr);
    });
}

void BM_ModelFileHeaderThenZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("model.t3m", QByteArray("T3M\x04", 4));
    Measure(state, path, [&] {
        Tovo::Geometry::Geometry scene;
        return scene.LoadTOVOFile(path, nullptr);
    });
}

void BM_ArchiveHeaderThenZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("library.kpx", QByteArray("KPX\0", 4));
    Measure(state, path, [&] {
        Tovo::Studies::ArchiveFile archive;
        return archive.Open(path, true);
    });
}

void BM_DicomZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("slice.dcm", QByteArray());
    Measure(state, path, [&] {
        Tovo::Layers::DicomLoader loader;
        return loader.LoadFile(path, false);
    });
}

// A DICOM file of the 128-byte preamble and "DICM", then zeros.
void BM_DicomPrefixThenZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("prefix.dcm", QByteArray(128, '\0') + QByteArray("DICM"));
    Measure(state, path, [&] {
        Tovo::Layers::DicomLoader loader;
        return loader.LoadFile(path, false);
    });
}

// The same file as the only one of a series folder, loaded as a series.
void BM_DicomSeriesZeros(benchmark::State& state)
{
    QDir().mkpath(Folder().filePath(QStringLiteral("series")));
    const std::wstring path = SparseFile("series/slice.dcm", QByteArray());
    Measure(state, path, [&] {
        Tovo::Layers::LayerContainer volume;
        Tovo::Layers::LayerContainerDICOMLoader loader;
        loader.SetFolder(path, nullptr);
        return loader.Execute(&volume);
    });
}

void BM_JawMotionZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("motion.txt", QByteArray());
    Measure(state, path, [&] {
        Tovo::Zebris::Zebris recording;
        return recording.LoadFile(path);
    });
}

// An OBJ file of 2 GiB of zeros: one endless line.
void BM_ObjZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("zeros.obj", QByteArray());
    Measure(state, path, [&] { return Import(path); });
}

// The file name of 256 MiB of one line repeated, between head and tail.
std::wstring RepeatedLineFile(const char* name, const QByteArray& line, const QByteArray& head = {},
                              const QByteArray& tail = {})
{
    const std::wstring path = PathOf(name);
    QFile file(QString::fromStdWString(path));
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write(head);
        const QByteArray block = line.repeated((1 << 20) / line.size());
        for (std::int64_t written = 0; written < (std::int64_t(256) << 20); written += block.size())
            file.write(block);
        file.write(tail);
        // On the disk, so that its pages can be dropped from the cache for a cold read.
        file.flush();
        ::fsync(file.handle());
    }
    return path;
}

// 256 MiB of face lines and no vertex.
void BM_ObjFaceLinesWithoutVertices(benchmark::State& state)
{
    const std::wstring path = RepeatedLineFile("faces.obj", "f 1 2 3\n");
    Measure(state, path, [&] { return Import(path); });
}

// 256 MiB of bare vertex lines (vertices at the origin) and no face.
void BM_ObjVertexLinesWithoutFaces(benchmark::State& state)
{
    const std::wstring path = RepeatedLineFile("vertices.obj", "v\n");
    Measure(state, path, [&] { return Import(path); });
}

// A VRML shape of 256 MiB of points and no face: no mesh, and its points are never held.
void BM_VrmlPointsWithoutFaces(benchmark::State& state)
{
    const std::wstring path =
        RepeatedLineFile("points.wrl", "0.5 1.5 2.5,\n",
                         "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [\n", "] } } }\n");
    Measure(state, path, [&] { return Import(path); });
}

// 64 MiB declaring 60 million vertices of one byte each, with one face.
void BM_PlyOneByteVertices(benchmark::State& state)
{
    const std::wstring path = SparseFile("one-byte.ply",
                                         "ply\nformat binary_little_endian 1.0\nelement vertex 60000000\n"
                                         "property uchar x\nelement face 1\nproperty list uchar int vertex_indices\n"
                                         "end_header\n",
                                         std::int64_t(64) << 20);
    Measure(state, {}, [&] { return Import(path); });
}

// An ASCII PLY whose body is one 2 GiB token of NUL bytes.
void BM_PlyAsciiTokenOfZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("token.ply",
                                         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                         "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                         "end_header\n");
    Measure(state, path, [&] { return Import(path); });
}

// 2 GiB declaring 100 million float vertices and faces after them, all zeros.
void BM_PlyHundredMillionVerticesOfZeros(benchmark::State& state)
{
    const std::wstring path = SparseFile("vertices.ply",
                                         "ply\nformat binary_little_endian 1.0\nelement vertex 100000000\n"
                                         "property float x\nproperty float y\nproperty float z\nelement face 10000000\n"
                                         "property list uchar int vertex_indices\nend_header\n");
    Measure(state, path, [&] { return Import(path); });
}

// An ordinary OBJ mesh, a grid of 1000 x 1000 vertices and its 2 million triangles in 3 objects:
// peak memory against the final mesh's arrays (counter arrays_MiB).
void BM_ObjGridPeakOverArrays(benchmark::State& state)
{
    const std::wstring path = PathOf("grid.obj");
    QFile file(QString::fromStdWString(path));
    constexpr int side = 1000, objects = 3;
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        for (int object = 0; object < objects; ++object) {
            QByteArray text = "o part" + QByteArray::number(object) + "\n";
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    text += "v " + QByteArray::number(x * 0.1) + ' ' + QByteArray::number(y * 0.1) + " 0\n";
            for (int y = 0; y + 1 < side; ++y) {
                for (int x = 0; x + 1 < side; ++x) {
                    const int v = object * side * side + y * side + x + 1;
                    text += "f " + QByteArray::number(v) + ' ' + QByteArray::number(v + 1) + ' ' +
                            QByteArray::number(v + side + 1) + ' ' + QByteArray::number(v + side) + '\n';
                }
            }
            file.write(text);
        }
        file.close();
    }
    std::int64_t arrays = 0;
    Measure(state, {}, [&] {
        Tovo::Geometry::Geometry scene;
        auto importer = Tovo::Geometry::Importers::CreateImporter(path, nullptr, &scene, nullptr);
        std::vector<Tovo::Geometry::GeometryObject*> imported = importer->Import();
        arrays = 0;
        for (const Tovo::Geometry::GeometryObject* object : imported) {
            arrays += static_cast<std::int64_t>(object->GetVertexCount()) * sizeof(Tovo::Geometry::Vertex) +
                      static_cast<std::int64_t>(object->GetFaceCount()) * sizeof(Tovo::Geometry::Face);
        }
        const bool all = imported.size() == objects;
        importer->DeleteObjects(imported);
        return all;
    });
    state.counters["arrays_MiB"] = static_cast<double>(arrays) / (1 << 20);
}

// A strip of 62 vertices and 60 faces, its first and last corners at (±far, ±far, ±far), as the
// raw mesh buffer.
std::vector<unsigned char> Strip(float far)
{
    std::vector<unsigned char> raw;
    const auto put = [&raw](const void* data, size_t size) {
        raw.insert(raw.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    };
    const std::uint32_t vertices = 62, faces = 60;
    put(&vertices, 4);
    for (std::uint32_t i = 0; i < vertices; ++i) {
        float p[3] = {0.05f * static_cast<float>(i / 2), 0.05f * static_cast<float>(i % 2), 0.01f * static_cast<float>(i % 2)};
        if (i == 0 || i == vertices - 1)
            p[0] = p[1] = p[2] = i == 0 ? far : -far;
        put(p, 12);
    }
    put(&faces, 4);
    for (std::uint32_t i = 0; i < faces; ++i) {
        const std::uint32_t face[3] = {i, i + 1, i + 2};
        put(face, 12);
    }
    return raw;
}

// The strip against itself turned by 30 degrees: hierarchies built and the walk.
void BM_CollisionStrip(benchmark::State& state, float far)
{
    const std::vector<unsigned char> raw = Strip(far);
    Tovo::Math::Matrix moved;
    moved.Translate(0.5f, 0.25f, -0.125f);
    moved.RotateZ(30.0f);
    for (auto _ : state) {
        Tovo::Geometry::GeometryObject a(nullptr, false);
        Tovo::Geometry::GeometryObject b(nullptr, false);
        a.LoadRawMesh(raw.data(), raw.size());
        b.LoadRawMesh(raw.data(), raw.size());
        a.CalculateBoundBox();
        b.CalculateBoundBox();
        benchmark::DoNotOptimize(Tovo::Geometry::Geometry::CheckBoundBoxesCollision(
            &a, a.GetBoundBox(), Tovo::Math::Matrix(), &b, b.GetBoundBox(), moved));
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_CollisionStrip, ordinary_corners_40mm, 40.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CollisionStrip, far_corners_1000mm, 1000.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CollisionStrip, far_corners_1e30mm, 1e30f)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StudyHeaderThenZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_StudyChunkOfZeros, unknown_id, 0x7777u)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_StudyChunkOfZeros, scan_data, 0x209u)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_StudyChunkOfZeros, first_name, 0x203u)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_StudyChunkOfZeros, picture_planes, 0x4c1u)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ModelFileHeaderThenZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ArchiveHeaderThenZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DicomZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DicomPrefixThenZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DicomSeriesZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_JawMotionZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ObjZeros)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ObjFaceLinesWithoutVertices)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ObjVertexLinesWithoutFaces)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VrmlPointsWithoutFaces)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ObjGridPeakOverArrays)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlyOneByteVertices)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlyAsciiTokenOfZeros)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlyHundredMillionVerticesOfZeros)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "HostileFilesBenchmark");
}

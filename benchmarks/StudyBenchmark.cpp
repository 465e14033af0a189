// Saving and loading a study with a 512 x 512 x 400 volume and a one-million-triangle mesh,
// against the physical floor: the same volume and mesh bytes written raw (synced) plus
// `gzip -1` of them. Loading is measured for the study with only the volume and with the
// mesh too, each against `gzip -dc` of the same payload bytes (stored at level 1, as the study
// stores them). Times are wall clock; the counter cpu_ms is the processor time per iteration
// of this process and its children (gzip), which a loaded machine does not inflate.
#include "benchmarks/BenchmarkApplication.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/layers/Layer.h"
#include "tovo/studies/Study.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kSide = 512;
constexpr std::uint32_t kLayers = 400;
constexpr int kGrid = 708; // 707 x 707 quads x 2 = 999 698 triangles

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

std::wstring PathOf(const char* name)
{
    return Folder().filePath(QString::fromUtf8(name)).toStdWString();
}

// A smooth density ramp with a few bits of scanner noise.
void FillVolume(Tovo::Studies::Study* s)
{
    Tovo::Layers::LayerContainer& volume = s->GetLayerContainer();
    volume.SetVoxelSizes(0.2f, 0.2f, 0.2f);
    std::uint32_t state = 2463534242u;
    for (std::uint32_t z = 0; z < kLayers; ++z) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        layer->Allocate(kSide, kSide, 16);
        std::uint16_t* data = layer->GetData();
        for (std::uint32_t y = 0; y < kSide; ++y)
            for (std::uint32_t x = 0; x < kSide; ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                data[y * kSide + x] = static_cast<std::uint16_t>(1000 + 2 * x + y + z / 2 + (state & 15));
            }
        layer->UpdateMinMax();
    }
}

// The study with the volume only.
Tovo::Studies::Study& MakeVolumeStudy()
{
    static Tovo::Studies::Study* study = [] {
        auto* s = new Tovo::Studies::Study(true);
        FillVolume(s);
        return s;
    }();
    return *study;
}

// The volume and a wavy height-field mesh.
Tovo::Studies::Study& MakeStudy()
{
    static Tovo::Studies::Study* study = [] {
        auto* s = new Tovo::Studies::Study(true);
        FillVolume(s);
        Tovo::Geometry::GeometryObject* mesh = s->GetGeometry(0)->AddGeometryObject(0, L"Maxilla");
        mesh->CreateVertices(kGrid * kGrid);
        mesh->CreateFaces(2 * (kGrid - 1) * (kGrid - 1));
        Tovo::Geometry::Vertex* v = mesh->GetVertices();
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x)
                v[y * kGrid + x].position = Tovo::Math::Point(x * 0.1f, y * 0.1f, float((x * 7 + y * 3) % 11) * 0.05f);
        Tovo::Geometry::Face* f = mesh->GetFaces();
        for (int y = 0; y + 1 < kGrid; ++y)
            for (int x = 0; x + 1 < kGrid; ++x) {
                const int a = y * kGrid + x;
                *f++ = Tovo::Geometry::Face(a, a + 1, a + kGrid);
                *f++ = Tovo::Geometry::Face(a + 1, a + kGrid + 1, a + kGrid);
            }
        return s;
    }();
    return *study;
}

// User and system time of this process and its finished children, in milliseconds.
double CpuMilliseconds()
{
    double total = 0.0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage = {};
        getrusage(who, &usage);
        total += usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
                 usage.ru_stime.tv_usec / 1e3;
    }
    return total;
}

// Sets the cpu_ms counter from the processor time spent since start.
void ReportCpu(benchmark::State& state, double start)
{
    if (state.iterations() > 0)
        state.counters["cpu_ms"] = (CpuMilliseconds() - start) / double(state.iterations());
}

constexpr std::uint64_t kVolumeBytes = std::uint64_t(kSide) * kSide * kLayers * 2;

std::uint64_t PayloadBytes(bool withMesh = true)
{
    const std::uint64_t mesh = std::uint64_t(kGrid) * kGrid * sizeof(Tovo::Geometry::Vertex) +
                               std::uint64_t(2) * (kGrid - 1) * (kGrid - 1) * sizeof(Tovo::Geometry::Face);
    return kVolumeBytes + (withMesh ? mesh : 0);
}

// Writes the study's volume layers, and its mesh arrays when it has a mesh, raw to path and
// synced; false when writing failed.
bool WriteRawPayload(Tovo::Studies::Study& study, const QByteArray& path, bool withMesh)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    bool ok = fd >= 0;
    for (std::uint32_t i = 0; ok && i < volume.GetLayerCount(); ++i)
        ok = ::write(fd, volume.GetLayer(i)->GetData(), kSide * kSide * 2) == ssize_t(kSide * kSide * 2);
    if (withMesh) {
        const Tovo::Geometry::GeometryObject* mesh = study.GetGeometry(0)->GetObjects().front();
        const std::size_t vertexBytes = std::size_t(mesh->GetVertexCount()) * sizeof(Tovo::Geometry::Vertex);
        const std::size_t faceBytes = std::size_t(mesh->GetFaceCount()) * sizeof(Tovo::Geometry::Face);
        ok = ok && ::write(fd, mesh->GetVertices(), vertexBytes) == ssize_t(vertexBytes);
        ok = ok && ::write(fd, mesh->GetFaces(), faceBytes) == ssize_t(faceBytes);
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

void BM_StudySave(benchmark::State& state)
{
    Tovo::Studies::Study& study = MakeStudy();
    study.SetSavePath(PathOf("bench"), nullptr, false);
    const double cpu = CpuMilliseconds();
    for (auto _ : state)
        if (!study.SaveStudyFile())
            state.SkipWithError("save failed");
    ReportCpu(state, cpu);
    struct stat info = {};
    if (stat(Folder().filePath("bench.t3s").toLocal8Bit().constData(), &info) == 0)
        state.counters["file_MiB"] = double(info.st_size) / (1 << 20);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(PayloadBytes()));
}
BENCHMARK(BM_StudySave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Argument 0: the study with the volume only; 1: with the mesh too.
void BM_StudyLoad(benchmark::State& state)
{
    const bool withMesh = state.range(0) != 0;
    const char* name = withMesh ? "load" : "volume";
    Tovo::Studies::Study& source = withMesh ? MakeStudy() : MakeVolumeStudy();
    source.SetSavePath(PathOf(name), nullptr, false);
    if (!source.SaveStudyFile()) {
        state.SkipWithError("save failed");
        return;
    }
    const std::wstring path = PathOf(name) + L".t3s";
    const double cpu = CpuMilliseconds();
    for (auto _ : state) {
        Tovo::Studies::Study study(false);
        study.SetStudyToLoad(path, nullptr);
        if (!study.Load(nullptr))
            state.SkipWithError("load failed");
    }
    ReportCpu(state, cpu);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(PayloadBytes(withMesh)));
}
BENCHMARK(BM_StudyLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor of a load: `gzip -dc` of the same payload bytes stored by `gzip -1` (argument as
// for BM_StudyLoad), written to /dev/null.
void BM_GunzipFloor(benchmark::State& state)
{
    const bool withMesh = state.range(0) != 0;
    Tovo::Studies::Study& study = withMesh ? MakeStudy() : MakeVolumeStudy();
    const QByteArray raw = Folder().filePath(withMesh ? "unzip-study.raw" : "unzip-volume.raw").toLocal8Bit();
    // Fixed paths of our own making; nothing from outside reaches the commands.
    const std::string pack = "gzip -1 -f '" + raw.toStdString() + "'";
    if (!WriteRawPayload(study, raw, withMesh) || std::system(pack.c_str()) != 0) {
        state.SkipWithError("floor file failed");
        return;
    }
    const std::string command = "gzip -dc '" + raw.toStdString() + ".gz' > /dev/null";
    const double cpu = CpuMilliseconds();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gzip -dc failed");
    }
    ReportCpu(state, cpu);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(PayloadBytes(withMesh)));
}
BENCHMARK(BM_GunzipFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor: write the volume layers and mesh arrays raw and synced, then `gzip -1` that file.
void BM_RawPlusGzipFloor(benchmark::State& state)
{
    Tovo::Studies::Study& study = MakeStudy();
    const QByteArray raw = Folder().filePath("floor.raw").toLocal8Bit();
    const std::string command = "gzip -1 -c '" + raw.toStdString() + "' > '" + raw.toStdString() + ".gz'";
    const double cpu = CpuMilliseconds();
    for (auto _ : state) {
        const bool ok = WriteRawPayload(study, raw, true);
        // Fixed paths of our own making; nothing from outside reaches the command.
        if (!ok || std::system(command.c_str()) != 0)
            state.SkipWithError("floor write failed");
    }
    ReportCpu(state, cpu);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(PayloadBytes()));
}
BENCHMARK(BM_RawPlusGzipFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}

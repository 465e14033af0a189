// The scene digest (IsModelOriginal) of two 500,000-face jaw meshes, against plain MD5 of the same
// number of fed bytes: the difference is the cost of the number encodings and the feed order.
#include "benchmarks/BenchmarkApplication.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/MD5.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kFacesPerMesh = 500000;

// A strip of faces over a wavy grid; two vertices per face, like a closed jaw surface.
void FillMesh(Tovo::Geometry::GeometryObject& object, float offset)
{
    const int columns = 1000;
    const int rows = kFacesPerMesh / (2 * (columns - 1)) + 1;
    object.CreateVertices(static_cast<unsigned>(rows * columns));
    object.CreateFaces(static_cast<unsigned>(kFacesPerMesh));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            object.GetVertices()[r * columns + c].position =
                Tovo::Math::Point(c * 0.05f, r * 0.05f, offset + std::sin(c * 0.1f) * std::cos(r * 0.1f));
    int face = 0;
    for (int r = 0; r + 1 < rows && face < kFacesPerMesh; ++r)
        for (int c = 0; c + 1 < columns && face < kFacesPerMesh; ++c) {
            const int v = r * columns + c;
            object.GetFaces()[face++] = Tovo::Geometry::Face(v, v + 1, v + columns);
            if (face < kFacesPerMesh)
                object.GetFaces()[face++] = Tovo::Geometry::Face(v + 1, v + columns + 1, v + columns);
        }
}

Tovo::Geometry::Geometry& Scene()
{
    static const std::unique_ptr<Tovo::Geometry::Geometry> scene = [] {
        auto made = std::make_unique<Tovo::Geometry::Geometry>();
        FillMesh(*made->AddGeometryObject(0x10000, L"maxilla"), 10.0f);
        FillMesh(*made->AddGeometryObject(0x10700, L"mandible"), -10.0f);
        made->KeepModelDigest();
        return made;
    }();
    return *scene;
}

// Bytes the scene digest feeds: 4 per face corner and per vertex coordinate, plus the headers.
std::size_t FedBytes()
{
    std::size_t bytes = 13 * 4 + 16 * 4;
    for (const Tovo::Geometry::GeometryObject* object : Scene().GetObjects())
        bytes += 2 + 17 * 4 + 12 * static_cast<std::size_t>(object->GetFaceCount()) +
                 12 * static_cast<std::size_t>(object->GetVertexCount());
    return bytes;
}

void BM_SceneDigest(benchmark::State& state)
{
    Tovo::Geometry::Geometry& scene = Scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.IsModelOriginal());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FedBytes()));
}
BENCHMARK(BM_SceneDigest)->Unit(benchmark::kMillisecond);

void BM_PlainMd5SameBytes(benchmark::State& state)
{
    const std::vector<unsigned char> bytes(FedBytes(), 0x5A);
    for (auto _ : state) {
        Tovo::Math::MD5 digest;
        digest.Update(bytes.data(), bytes.size());
        unsigned char out[16];
        digest.Final(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainMd5SameBytes)->Unit(benchmark::kMillisecond);

} // namespace

// The scene reads the settings store, which needs the application object.
int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithApplication(argc, argv);
}

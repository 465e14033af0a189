// The scene's occlusion map of two facing 300,000-vertex jaws (positions, the box walk, colours
// and distance bands), against CGAL's AABB-tree distance queries for every vertex of both jaws on
// 1 and 8 threads; and the best-occlusion search over a 3 x 3 translation grid.

#include "tovo/geometry/FindBestOcclusionParameters.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "benchmarks/BenchmarkApplication.h"
#include "tests/geometry/FacingJawsMesh.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using CgalTriangle = Kernel::Triangle_3;
using TriangleIterator = std::vector<CgalTriangle>::const_iterator;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, CGAL::AABB_triangle_primitive<Kernel, TriangleIterator>>>;
using Tovo::Geometry::GeometryObject;

// 388 x 388 occlusal vertices and as many behind: about 301,000 vertices per jaw, 58 x 58 mm.
struct FacingJaws {
    std::unique_ptr<Tovo::Geometry::Geometry> scene = std::make_unique<Tovo::Geometry::Geometry>();
    GeometryObject* upper = scene->AddGeometryObject(0, L"Maxilla");
    GeometryObject* lower = scene->AddGeometryObject(0x10000, L"Mandible");
    FacingJaws()
    {
        Tovo::Test::JawSlab slab;
        slab.columns = slab.rows = 388;
        slab.spacing = 0.15f;
        slab.originX = slab.originY = -29.0f;
        slab.thickness = 4.0f;
        const auto cusps = [](float x, float y) { return 1.5f * std::sin(x / 6.0f) * std::cos(y / 5.0f); };
        slab.height = cusps;
        Tovo::Test::BuildJawSlab(*lower, slab);
        slab.upper = true;
        slab.originX += 0.075f;
        slab.height = [cusps](float x, float y) { return cusps(x, y) + 0.6f + 0.85f * std::sin(x / 4.0f + y / 7.0f); };
        Tovo::Test::BuildJawSlab(*upper, slab);
        scene->OrderObjects();
        // The hierarchies are kept with the meshes: built once, as after the first map.
        scene->CalculateOcclusion();
    }
};

FacingJaws& TheJaws()
{
    static FacingJaws jaws;
    return jaws;
}

std::vector<CgalTriangle> Triangles(const GeometryObject& object)
{
    std::vector<CgalTriangle> triangles;
    const auto corner = [&object](int v) {
        const Tovo::Math::Point& p = object.GetVertices()[v].position;
        return Kernel::Point_3(p.x, p.y, p.z);
    };
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        triangles.emplace_back(corner(c[0]), corner(c[1]), corner(c[2]));
    }
    return triangles;
}

void BM_SceneOcclusionMap(benchmark::State& state)
{
    FacingJaws& jaws = TheJaws();
    for (auto _ : state) {
        jaws.scene->CalculateOcclusion();
        benchmark::DoNotOptimize(jaws.lower->GetSecondaryColors());
    }
}

// The distance of every vertex of each jaw to the other jaw's surface, the vertices shared out
// over state.range(0) threads (trees built beforehand, as the box hierarchies are).
void BM_CgalAabbDistances(benchmark::State& state)
{
    FacingJaws& jaws = TheJaws();
    const std::vector<CgalTriangle> lower = Triangles(*jaws.lower), upper = Triangles(*jaws.upper);
    CgalTree lowerTree(lower.begin(), lower.end()), upperTree(upper.begin(), upper.end());
    lowerTree.accelerate_distance_queries();
    upperTree.accelerate_distance_queries();
    const int threads = static_cast<int>(state.range(0));
    std::vector<double> sums(static_cast<size_t>(threads));
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                double sum = 0.0;
                for (auto [object, tree] :
                     {std::pair{jaws.upper, &lowerTree}, std::pair{jaws.lower, &upperTree}}) {
                    for (int v = t; v < object->GetVertexCount(); v += threads) {
                        const Tovo::Math::Point& p = object->GetVertices()[v].position;
                        sum += tree->squared_distance(Kernel::Point_3(p.x, p.y, p.z));
                    }
                }
                sums[static_cast<size_t>(t)] = sum;
            });
        for (std::thread& worker : workers)
            worker.join();
        benchmark::DoNotOptimize(sums.data());
    }
}

void BM_BestOcclusionSearch(benchmark::State& state)
{
    FacingJaws& jaws = TheJaws();
    Tovo::Geometry::FindBestOcclusionParameters p;
    p.translationOn = p.translateX = p.translateZ = true;
    p.translationSteps = 3;
    p.translationStepSize = 0.25f;
    p.movingId = 0x10000;
    for (auto _ : state)
        jaws.scene->FindBestOcclusion(p);
}

} // namespace

BENCHMARK(BM_SceneOcclusionMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalAabbDistances)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BestOcclusionSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "OcclusionMapBenchmark");
}

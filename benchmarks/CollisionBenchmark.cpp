// Box hierarchy and object collision on two 500,000-face jaw-like meshes (noisy tori, the
// upper arch around the lower one as upper teeth close over the lower ones), against CGAL's
// AABB tree and its mesh-intersection test on the same triangles. Two placements: a near miss
// (the arches 0.1 to 0.2 apart along their whole length, so that the boxes overlap widely and
// every close leaf pair is compared), a bite (the arches cut each other all along) and a facing
// bite (two open biting surfaces of cusps, 500,000 faces each, the upper pushed 0.3 into the
// lower where their cusps meet closest: close all over, cut in one place).
// The scene's test keeps each mesh's hierarchy with the mesh: BM_VelistraCollision is every
// test after the first, against CGAL's tree queries with the tree built
// (BM_CgalTreeCollision); BM_VelistraFirstCollisionAfterLoad is the first test after both
// meshes were loaded or edited (both hierarchies built), against CGAL's tree build plus
// queries (BM_CgalBuildAndCollide); of that first test, BM_VelistraBuildHierarchy and
// BM_VelistraBuildCollisionTree are the two builds.
#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/JawMeshes.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalTriangle = Kernel::Triangle_3;
using CgalPoint = Kernel::Point_3;
using TriangleIterator = std::vector<CgalTriangle>::const_iterator;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, CGAL::AABB_triangle_primitive<Kernel, TriangleIterator>>>;
using CgalMesh = CGAL::Surface_mesh<CgalPoint>;

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;

// 1000 × 250 × 2 = 500,000 faces per arch.
Tovo::Test::NoisyTorus Arch(float majorRadius, unsigned seed)
{
    return Tovo::Bench::JawArch(1000, 250, majorRadius, seed);
}

enum Placement { NearMiss = 0, Bite = 1, FacingBite = 2 };

// A biting surface of 1000 × 250 vertices (2 × 999 × 249 faces) over 60 × 15 mm: cusps of the
// given phase on a plane, the lower one facing up and the upper one (flipped) facing down.
constexpr int FacingColumns = 1000, FacingRows = 250;

float CuspHeight(float x, float y, float phase)
{
    return 1.5f * std::sin(0.9f * x + phase) * std::cos(1.1f * y - phase) + 0.2f * std::sin(3.1f * x * y + phase);
}

// The two facing surfaces pushed 0.3 mm into each other: the upper one lowered until the lowest
// of its cusps, over the same grid, goes 0.3 below the lower one's surface there. They come
// within a cusp's height of each other everywhere, so the boxes of both hierarchies overlap all
// over and the one place where they cut is found deep in both trees.
void BuildFacingSurfaces(GeometryObject& lower, GeometryObject& upper)
{
    const int vertexCount = FacingColumns * FacingRows;
    const int faceCount = 2 * (FacingColumns - 1) * (FacingRows - 1);
    std::vector<float> gap(static_cast<size_t>(vertexCount));
    const auto at = [](int column, int row) {
        return Tovo::Math::Point(-30.0f + 60.0f * column / (FacingColumns - 1), -7.5f + 15.0f * row / (FacingRows - 1), 0.0f);
    };
    float lowest = 1e30f;
    for (int row = 0; row < FacingRows; ++row)
        for (int column = 0; column < FacingColumns; ++column) {
            const Tovo::Math::Point p = at(column, row);
            const float g = (4.0f - CuspHeight(p.x, p.y, 1.3f)) - CuspHeight(p.x, p.y, 0.0f);
            gap[static_cast<size_t>(row * FacingColumns + column)] = g;
            lowest = std::min(lowest, g);
        }
    const float lowering = lowest + 0.3f;
    for (GeometryObject* object : {&lower, &upper}) {
        object->CreateVertices(static_cast<unsigned>(vertexCount));
        object->CreateFaces(static_cast<unsigned>(faceCount));
        const bool isUpper = object == &upper;
        for (int row = 0; row < FacingRows; ++row)
            for (int column = 0; column < FacingColumns; ++column) {
                Tovo::Math::Point p = at(column, row);
                p.z = isUpper ? 4.0f - CuspHeight(p.x, p.y, 1.3f) - lowering : CuspHeight(p.x, p.y, 0.0f);
                object->GetVertices()[row * FacingColumns + column].position = p;
            }
        int f = 0;
        for (int row = 0; row + 1 < FacingRows; ++row)
            for (int column = 0; column + 1 < FacingColumns; ++column) {
                const int a = row * FacingColumns + column, b = a + 1, c = a + FacingColumns + 1, d = a + FacingColumns;
                object->GetFaces()[f++] = isUpper ? Tovo::Geometry::Face(a, b, c) : Tovo::Geometry::Face(a, c, b);
                object->GetFaces()[f++] = isUpper ? Tovo::Geometry::Face(a, c, d) : Tovo::Geometry::Face(a, d, c);
            }
        object->CalculateNormals();
        object->UpdateBoundingBox();
    }
}

// The upper arch's radius: the lower arch's 25 plus both tubes (10) plus a gap of 0.2 (less up
// to 0.1 of noise), or 0.3 into the lower arch.
float UpperArchRadius(Placement placement)
{
    return placement == NearMiss ? 35.2f : 34.7f;
}

struct Scene {
    Geometry geometry;
    std::unique_ptr<GeometryObject> lower;
    std::unique_ptr<GeometryObject> upper;
    std::vector<CgalTriangle> lowerTriangles;
    std::vector<CgalTriangle> upperTriangles;
    CgalMesh lowerMesh;
    CgalMesh upperMesh;
};

Scene& SceneOf(Placement placement)
{
    static std::unique_ptr<Scene> scenes[3];
    std::unique_ptr<Scene>& scene = scenes[placement];
    if (!scene) {
        scene = std::make_unique<Scene>();
        scene->lower = std::make_unique<GeometryObject>(nullptr, false);
        scene->upper = std::make_unique<GeometryObject>(nullptr, false);
        if (placement == FacingBite) {
            BuildFacingSurfaces(*scene->lower, *scene->upper);
        } else {
            Tovo::Test::BuildNoisyTorus(*scene->lower, Arch(25.0f, 1));
            Tovo::Test::BuildNoisyTorus(*scene->upper, Arch(UpperArchRadius(placement), 2));
        }
        scene->lowerTriangles = Tovo::Bench::CgalTriangles<Kernel>(*scene->lower);
        scene->upperTriangles = Tovo::Bench::CgalTriangles<Kernel>(*scene->upper);
        scene->lowerMesh = Tovo::Bench::CgalSurfaceMesh<Kernel>(*scene->lower);
        scene->upperMesh = Tovo::Bench::CgalSurfaceMesh<Kernel>(*scene->upper);
    }
    return *scene;
}

// The scene's collision test of the two objects (hierarchies built when the meshes changed).
bool VelistraCollision(Scene& scene)
{
    return scene.geometry.CheckObjectsCollision(scene.lower.get(), scene.upper.get());
}

bool CgalTreeCollision(const CgalTree& lowerTree, const std::vector<CgalTriangle>& upperTriangles)
{
    for (const CgalTriangle& triangle : upperTriangles) {
        if (lowerTree.do_intersect(triangle))
            return true;
    }
    return false;
}

void Check(benchmark::State& state, bool answer, Placement placement)
{
    if (answer != (placement != NearMiss))
        state.SkipWithError("wrong collision answer");
}

void BM_VelistraBuildHierarchy(benchmark::State& state)
{
    GeometryObject& lower = *SceneOf(NearMiss).lower;
    for (auto _ : state) {
        lower.ResetBoundBox();
        lower.CalculateBoundBox();
        benchmark::DoNotOptimize(lower.GetBoundBox().children.data());
    }
}

// The collision tree over the built hierarchy, as the first collision test after an edit
// builds it: its leaves' face trees one after another (0) or side by side (1).
void BM_VelistraBuildCollisionTree(benchmark::State& state)
{
    GeometryObject& lower = *SceneOf(NearMiss).lower;
    lower.CalculateBoundBox();
    const bool parallel = state.range(0) != 0;
    for (auto _ : state) {
        const Tovo::Geometry::CollisionTree tree(lower.GetBoundBox(), lower.GetVertices(), lower.GetFaces(), parallel);
        benchmark::DoNotOptimize(tree.IsEmpty());
    }
}

void BM_CgalBuildTree(benchmark::State& state)
{
    const Scene& scene = SceneOf(NearMiss);
    for (auto _ : state) {
        CgalTree tree(scene.lowerTriangles.begin(), scene.lowerTriangles.end());
        tree.build();
        benchmark::DoNotOptimize(tree.size());
    }
}

void BM_VelistraCollision(benchmark::State& state)
{
    const auto placement = static_cast<Placement>(state.range(0));
    Scene& scene = SceneOf(placement);
    VelistraCollision(scene);
    for (auto _ : state) {
        const bool answer = VelistraCollision(scene);
        Check(state, answer, placement);
    }
}

void BM_CgalTreeCollision(benchmark::State& state)
{
    const auto placement = static_cast<Placement>(state.range(0));
    const Scene& scene = SceneOf(placement);
    CgalTree tree(scene.lowerTriangles.begin(), scene.lowerTriangles.end());
    tree.build();
    for (auto _ : state) {
        const bool answer = CgalTreeCollision(tree, scene.upperTriangles);
        Check(state, answer, placement);
    }
}

// The first test after both meshes were loaded or edited: both hierarchies are built anew.
void BM_VelistraFirstCollisionAfterLoad(benchmark::State& state)
{
    const auto placement = static_cast<Placement>(state.range(0));
    Scene& scene = SceneOf(placement);
    for (auto _ : state) {
        scene.lower->MeshEdited();
        scene.upper->MeshEdited();
        const bool answer = VelistraCollision(scene);
        Check(state, answer, placement);
    }
}

void BM_CgalBuildAndCollide(benchmark::State& state)
{
    const auto placement = static_cast<Placement>(state.range(0));
    const Scene& scene = SceneOf(placement);
    for (auto _ : state) {
        CgalTree tree(scene.lowerTriangles.begin(), scene.lowerTriangles.end());
        tree.build();
        const bool answer = CgalTreeCollision(tree, scene.upperTriangles);
        Check(state, answer, placement);
    }
}

// CGAL's mesh against mesh test (its own box intersection over both meshes).
void BM_CgalMeshDoIntersect(benchmark::State& state)
{
    const auto placement = static_cast<Placement>(state.range(0));
    const Scene& scene = SceneOf(placement);
    for (auto _ : state) {
        const bool answer = CGAL::Polygon_mesh_processing::do_intersect(scene.lowerMesh, scene.upperMesh);
        Check(state, answer, placement);
    }
}

BENCHMARK(BM_VelistraBuildHierarchy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_VelistraBuildCollisionTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CgalBuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelistraCollision)->Arg(NearMiss)->Arg(Bite)->Arg(FacingBite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalTreeCollision)->Arg(NearMiss)->Arg(Bite)->Arg(FacingBite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelistraFirstCollisionAfterLoad)->Arg(NearMiss)->Arg(Bite)->Arg(FacingBite)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CgalBuildAndCollide)->Arg(NearMiss)->Arg(Bite)->Arg(FacingBite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalMeshDoIntersect)->Arg(NearMiss)->Arg(Bite)->Arg(FacingBite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "CollisionBenchmark");
}

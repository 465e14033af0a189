// Implant planning on jaw-sized meshes: the safety-zone check of 8 implants against a nerve tube
// (with a 1M-triangle jaw in the scene), against CGAL's AABB-tree queries on the same placed
// meshes; and the drill-guide job on a 500k-triangle jaw with 4 implants.
#include "benchmarks/JawMeshes.h"
#include "tests/geometry/NoisyTorusMesh.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalTriangle = Kernel::Triangle_3;
using CgalPoint = Kernel::Point_3;
using TriangleIterator = std::vector<CgalTriangle>::const_iterator;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, CGAL::AABB_triangle_primitive<Kernel, TriangleIterator>>>;

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr float Pi = 3.14159265f;

// A scene whose meshes sit at their world positions, holding a jaw arch of rings x 250 x 2 faces
// (tube radius 5 around the circle of radius 25) and count implants (body radius 2, 10 long)
// standing in the arch's top on that circle, spread over spread degrees.
struct ImplantScene {
    Geometry scene;
    Tovo::Implants::ImplantSettings entry;
    GeometryObject* jaw = nullptr;
    GeometryObject* nerve = nullptr;

    ImplantScene(int rings, int count, float spread)
    {
        Tovo::ApplicationSettings::Settings::Instance().SafetyZoneSize = 1.5f;
        scene.GetParameters().insertDiameter = 5.0f;
        scene.GetParameters().insertHeightToStopper = 15.0f;
        Matrix inverseScene = scene.GetParameters().sceneMatrix;
        inverseScene.Invert();
        jaw = scene.AddGeometryObject(0x10000, L"Mandible", inverseScene);
        Tovo::Test::BuildNoisyTorus(*jaw, Tovo::Bench::JawArch(rings, 250, 25.0f, 1));
        entry.GetLayer(0)->SetHeights({10.0});
        entry.GetLayer(0)->SetRadii({2.0, 2.0});
        for (int i = 0; i < count; ++i) {
            const float angle = (count > 1 ? spread * float(i) / float(count - 1) : 0.0f) * Pi / 180.0f;
            Matrix placement;
            placement.Translate(25.0f * std::cos(angle), 25.0f * std::sin(angle), 4.0f);
            scene.CreateImplant(&entry, placement);
        }
    }

    // The nerve canal: a tube of radius 1.2 along the arch, 7 below its centre line (so that it
    // reaches into every implant's zone), drawn by the user (so that the check takes it for a
    // nerve).
    void AddNerve()
    {
        Matrix inverseScene = scene.GetParameters().sceneMatrix;
        inverseScene.Invert();
        nerve = scene.AddGeometryObject(0x30001, L"Nerve", inverseScene);
        nerve->SetUserCreated(true);
        Tovo::Test::NoisyTorus canal;
        canal.centre = Point(0, 0, -7.0f);
        canal.majorRadius = 25.0f;
        canal.minorRadius = 1.2f;
        canal.rings = 720;
        canal.sides = 24;
        canal.noise = 0.0f;
        Tovo::Test::BuildNoisyTorus(*nerve, canal);
    }
};

ImplantScene& SafetyScene()
{
    // 2000 x 250 x 2 = 1,000,000 jaw faces.
    static std::unique_ptr<ImplantScene> scene = [] {
        auto made = std::make_unique<ImplantScene>(2000, 8, 160.0f);
        made->AddNerve();
        return made;
    }();
    return *scene;
}

// The placed triangles of a mesh.
std::vector<CgalTriangle> Placed(const Tovo::Geometry::Renderable& mesh, const Matrix& matrix)
{
    std::vector<CgalTriangle> triangles;
    triangles.reserve(size_t(mesh.GetFaceCount()));
    const auto point = [&](int index) {
        const Point p = mesh.GetVertices()[index].position.Transform(matrix);
        return CgalPoint(p.x, p.y, p.z);
    };
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const auto& c = mesh.GetFaces()[f].corners;
        triangles.emplace_back(point(c[0]), point(c[1]), point(c[2]));
    }
    return triangles;
}

void BM_SafetyZoneCheck(benchmark::State& state)
{
    ImplantScene& s = SafetyScene();
    size_t conflicts = 0;
    for (auto _ : state) {
        Tovo::Geometry::GeometryJobCheckImplantsSafetyZones job(&s.scene);
        job.Run(nullptr, L"");
        conflicts = job.conflictPairs.size();
        benchmark::DoNotOptimize(conflicts);
    }
    state.counters["conflicts"] = double(conflicts);
    state.counters["jawFaces"] = double(s.jaw->GetFaceCount());
}
BENCHMARK(BM_SafetyZoneCheck)->Unit(benchmark::kMillisecond);

// The same pairs with CGAL: trees on the nerve and on each zone (built in the loop, as the check
// builds its hierarchies); a pair meets when some triangle of the zone meets the other's tree or
// some vertex of it comes within the contact tolerance of that tree.
void BM_SafetyZoneCgal(benchmark::State& state)
{
    ImplantScene& s = SafetyScene();
    const std::vector<Tovo::Implants::Implant*>& implants = s.scene.GetImplants();
    std::vector<std::vector<CgalTriangle>> zones;
    for (Tovo::Implants::Implant* implant : implants)
        zones.push_back(Placed(*implant->GetDefinition()->GetLayer(6), s.scene.GetItemMatrix(implant)));
    const std::vector<CgalTriangle> nerve = Placed(*s.nerve, s.scene.GetItemMatrix(s.nerve));
    const double tolerance = Tovo::Geometry::GeometryJobCheckImplantsSafetyZones::ContactTolerance;
    size_t conflicts = 0;
    for (auto _ : state) {
        conflicts = 0;
        const auto meets = [&](const CgalTree& tree, const std::vector<CgalTriangle>& zone) {
            for (const CgalTriangle& t : zone)
                if (tree.do_intersect(t) || tree.squared_distance(t.vertex(0)) < tolerance * tolerance)
                    return true;
            return false;
        };
        CgalTree nerveTree(nerve.begin(), nerve.end());
        nerveTree.accelerate_distance_queries();
        std::vector<std::unique_ptr<CgalTree>> trees;
        for (const std::vector<CgalTriangle>& zone : zones) {
            trees.push_back(std::make_unique<CgalTree>(zone.begin(), zone.end()));
            trees.back()->accelerate_distance_queries();
        }
        for (size_t i = 0; i < zones.size(); ++i) {
            conflicts += meets(nerveTree, zones[i]) ? 1 : 0;
            for (size_t j = i + 1; j < zones.size(); ++j)
                conflicts += meets(*trees[i], zones[j]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(conflicts);
    }
    state.counters["conflicts"] = double(conflicts);
}
BENCHMARK(BM_SafetyZoneCgal)->Unit(benchmark::kMillisecond);

// A region over a quarter of the arch: the plane on the arch's top, normal down into the jaw,
// and an outline from radius 19 to 31 over -10 to 70 degrees (counter-clockwise from above).
Tovo::Geometry::DrillGuideRegion ArchRegion()
{
    Tovo::Geometry::DrillGuideRegion region;
    region.points = {Point(25, 0, 5), Point(15, 0, 5), Point(25, -10, 5)};
    for (int a = -10; a <= 70; a += 10)
        region.points.emplace_back(31.0f * std::cos(float(a) * Pi / 180), 31.0f * std::sin(float(a) * Pi / 180), 5.0f);
    for (int a = 70; a >= -10; a -= 10)
        region.points.emplace_back(19.0f * std::cos(float(a) * Pi / 180), 19.0f * std::sin(float(a) * Pi / 180), 5.0f);
    return region;
}

void BM_DrillGuide(benchmark::State& state)
{
    // 1000 x 250 x 2 = 500,000 jaw faces, 4 implants over 60 degrees.
    static ImplantScene s(1000, 4, 60.0f);
    const Tovo::Geometry::DrillGuideRegion region = ArchRegion();
    int faces = 0;
    for (auto _ : state) {
        Tovo::Geometry::GeometryJobCreateDrillGuide job(&s.scene);
        job.SetInput(region, true, false);
        job.Run(nullptr, L"");
        const std::unique_ptr<GeometryObject> guide(job.TakeGuide());
        if (!guide) {
            state.SkipWithError("no guide");
            return;
        }
        faces = guide->GetFaceCount();
    }
    state.counters["guideFaces"] = double(faces);
    state.counters["jawFaces"] = double(s.jaw->GetFaceCount());
}
BENCHMARK(BM_DrillGuide)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

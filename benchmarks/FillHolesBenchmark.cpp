// Closing an open scan: the hole filling job on a 300,000-face scan-like mesh (a smooth arch
// solid of 512 sections × 360 points, cut open by a plane near its base, the section left open),
// against CGAL's triangulate_refine_and_fair_hole on every hole of the same mesh. CGAL starts
// from its own surface mesh, copied outside the timing. Both report the face count they end with.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobFillHoles.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include "benchmarks/JawMeshes.h"
#include "tests/geometry/OpenScanMeshes.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Tovo::Geometry::GeometryJobFillHoles;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::IntraoralFaces;
using Tovo::Math::Point;

struct Scan {
    QTemporaryDir folder;
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    std::unique_ptr<GeometryObject> open;
    int picks[3] = {-1, -1, -1};
    CgalMesh cgal;
};

Point OnArch(double degrees, float radius, float z)
{
    const double a = degrees * 3.141592653589793 / 180.0;
    return Point(radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), z);
}

std::unique_ptr<Scan> BuildScan()
{
    auto scan = std::make_unique<Scan>();
    Scan& s = *scan;
    // The log of the operations goes to a folder of its own.
    Tovo::Utils::SetLogPrefix((s.folder.path() + "/FillHolesBenchmark").toStdWString());
    s.scene = std::make_unique<Tovo::Geometry::Geometry>();
    Tovo::Test::ArchSolid arch;
    arch.rings = 512;
    arch.sides = 360;
    GeometryObject closed(nullptr, false);
    Tovo::Test::MakeArch(closed, arch);
    const float z = 1.2f;
    s.open = Tovo::Test::CutOpen(closed, Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
    // The picks a user makes: both back ends, then the front.
    s.picks[0] = Tovo::Test::NearestFace(*s.open, OnArch(25, arch.archRadius, z + 0.3f));
    s.picks[1] = Tovo::Test::NearestFace(*s.open, OnArch(155, arch.archRadius, z + 0.3f));
    s.picks[2] = Tovo::Test::NearestFace(*s.open, OnArch(270, arch.archRadius + arch.halfWidth, z + 0.3f));
    s.cgal = Tovo::Bench::CgalSurfaceMesh<Kernel>(*s.open);
    return scan;
}

Scan& TestScan()
{
    static const std::unique_ptr<Scan> scan = BuildScan();
    return *scan;
}

void BM_FillOurs(benchmark::State& state)
{
    Scan& s = TestScan();
    state.counters["scan faces"] = s.open->GetFaceCount();
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            IntraoralFaces::faces[k] = s.picks[k];
        GeometryJobFillHoles job(s.scene.get());
        job.SetObject(s.open.get());
        job.DoThreadJob();
        IntraoralFaces::Reset();
        const std::unique_ptr<GeometryObject> filled(job.TakeResultObject());
        if (!filled) {
            state.SkipWithError("the hole filling gave no result");
            return;
        }
        state.counters["faces"] = filled->GetFaceCount();
    }
}

void BM_FillCgal(benchmark::State& state)
{
    Scan& s = TestScan();
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh mesh = s.cgal;
        state.ResumeTiming();
        std::vector<CgalMesh::Halfedge_index> holes;
        CGAL::Polygon_mesh_processing::extract_boundary_cycles(mesh, std::back_inserter(holes));
        for (CgalMesh::Halfedge_index hole : holes) {
            std::vector<CgalMesh::Face_index> faces;
            std::vector<CgalMesh::Vertex_index> vertices;
            CGAL::Polygon_mesh_processing::triangulate_refine_and_fair_hole(
                mesh, hole, std::back_inserter(faces), std::back_inserter(vertices));
        }
        state.counters["faces"] = static_cast<double>(mesh.number_of_faces());
    }
}

} // namespace

BENCHMARK(BM_FillOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillCgal)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

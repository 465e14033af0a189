// Closing a scan whose base is open: the hole filling job on the jaw-like arch solid of the hole
// filling tests, cut by a plane a little above its middle so that one border loop runs round the
// open base, against CGAL's triangulate_refine_and_fair_hole on the same loop. The 1,000,000-face
// jaw (468k faces kept, a loop of about 4,500 edges; picked at the border, and 1.5 to 2.5 mm above
// it), and jaws whose loop has about 500, 2,000 and 8,000 edges (the arch's sections along it set
// the loop's size, each section keeps 360 points), so that the growth of both with the hole's size
// shows. CGAL starts from its own surface mesh, copied outside the timing. Both report the face
// count they end with.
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
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Tovo::Geometry::GeometryJobFillHoles;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::IntraoralFaces;
using Tovo::Math::Point;

// The cut plane's height: a little above the arch's middle, so that 47 % of the faces stay.
constexpr float CutHeight = 6.42f;

struct Scan {
    std::unique_ptr<GeometryObject> open;
    int picks[3] = {-1, -1, -1};
    // Picked 1.5 to 2.5 mm above the border, so that their plane leans against the cut.
    int picksAbove[3] = {-1, -1, -1};
    int borderEdges = 0;
    CgalMesh cgal;
};

Point OnArch(double degrees, float radius, float z)
{
    const double a = degrees * 3.141592653589793 / 180.0;
    return Point(radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), z);
}

int CountBorderEdges(const GeometryObject& mesh)
{
    std::unordered_set<uint64_t> directed;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const int32_t* c = mesh.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            directed.insert((static_cast<uint64_t>(c[k]) << 32) | static_cast<uint32_t>(c[(k + 1) % 3]));
    }
    int border = 0;
    for (uint64_t edge : directed)
        border += directed.count((edge << 32) | (edge >> 32)) ? 0 : 1;
    return border;
}

// The arch of `rings` sections cut open at CutHeight, picked at the border: both back ends, then
// the front.
std::unique_ptr<Scan> BuildScan(int rings, int sides)
{
    auto scan = std::make_unique<Scan>();
    // A lower jaw's size: 52 mm across the arch, 12 mm wide and high.
    Tovo::Test::ArchSolid arch;
    arch.archRadius = 26.0f;
    arch.halfWidth = 6.0f;
    arch.halfHeight = 6.0f;
    arch.centreHeight = 6.0f;
    arch.rings = rings;
    arch.sides = sides;
    GeometryObject closed(nullptr, false);
    Tovo::Test::MakeArch(closed, arch);
    const float z = CutHeight;
    scan->open = Tovo::Test::CutOpen(closed, Point(0, 0, z), Point(0, 1, z), Point(1, 0, z));
    scan->picks[0] = Tovo::Test::NearestFace(*scan->open, OnArch(25, arch.archRadius, z + 0.2f));
    scan->picks[1] = Tovo::Test::NearestFace(*scan->open, OnArch(155, arch.archRadius, z + 0.2f));
    scan->picks[2] = Tovo::Test::NearestFace(*scan->open, OnArch(270, arch.archRadius + arch.halfWidth, z + 0.2f));
    scan->picksAbove[0] = Tovo::Test::NearestFace(*scan->open, OnArch(25, arch.archRadius, z + 1.5f));
    scan->picksAbove[1] = Tovo::Test::NearestFace(*scan->open, OnArch(155, arch.archRadius, z + 2.5f));
    scan->picksAbove[2] = Tovo::Test::NearestFace(*scan->open, OnArch(270, arch.archRadius + arch.halfWidth, z + 2.0f));
    scan->borderEdges = CountBorderEdges(*scan->open);
    scan->cgal = Tovo::Bench::CgalSurfaceMesh<Kernel>(*scan->open);
    return scan;
}

// One scan per arch resolution, made on first use.
Scan& ScanOfArch(int rings, int sides)
{
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, std::unique_ptr<Scan>> scans;
    if (scans.empty()) {
        // The log of the operations goes to a folder of its own.
        Tovo::Utils::SetLogPrefix((folder.path() + "/FillHolesBenchmark").toStdWString());
    }
    std::unique_ptr<Scan>& scan = scans[{rings, sides}];
    if (!scan)
        scan = BuildScan(rings, sides);
    return *scan;
}

void FillOurs(benchmark::State& state, Scan& s, const int (&picks)[3])
{
    Tovo::Geometry::Geometry scene;
    state.counters["scan faces"] = s.open->GetFaceCount();
    state.counters["border edges"] = s.borderEdges;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k)
            IntraoralFaces::faces[k] = picks[k];
        GeometryJobFillHoles job(&scene);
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

void FillCgal(benchmark::State& state, Scan& s)
{
    state.counters["scan faces"] = s.open->GetFaceCount();
    state.counters["border edges"] = s.borderEdges;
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

// The 1M-face jaw: 900 sections of 556 points.
void BM_FillJawOurs(benchmark::State& state)
{
    Scan& s = ScanOfArch(900, 556);
    FillOurs(state, s, s.picks);
}
void BM_FillJawOursPickedAbove(benchmark::State& state)
{
    Scan& s = ScanOfArch(900, 556);
    FillOurs(state, s, s.picksAbove);
}
void BM_FillJawCgal(benchmark::State& state) { FillCgal(state, ScanOfArch(900, 556)); }

// The argument: the loop's size in border edges; the arch's sections of 360 points, as many as
// give that size.
Scan& ScanWithLoop(int64_t borderEdges)
{
    return ScanOfArch(borderEdges <= 500 ? 38 : (borderEdges <= 2000 ? 390 : 1860), 360);
}
void BM_FillLoopOurs(benchmark::State& state)
{
    Scan& s = ScanWithLoop(state.range(0));
    FillOurs(state, s, s.picks);
}
void BM_FillLoopCgal(benchmark::State& state) { FillCgal(state, ScanWithLoop(state.range(0))); }

} // namespace

BENCHMARK(BM_FillJawOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FillJawOursPickedAbove)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FillJawCgal)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FillLoopOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(500)->Arg(2000)->Arg(8000);
BENCHMARK(BM_FillLoopCgal)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(500)->Arg(2000)->Arg(8000);

BENCHMARK_MAIN();

// Drilling an implant hole into a jaw: the mesh boolean difference of a 500,000-face jaw-like
// mesh (a noisy torus, 500 × 500 vertices) and an implant-sized cylinder (4 mm wide, 12 mm long,
// 48 sides) standing into its top, against CGAL's corefinement of the same two meshes. CGAL
// starts from its own surface meshes, copied outside the timing since the corefinement changes
// its inputs. Both report the result's face count.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include "benchmarks/JawMeshes.h"
#include "tests/geometry/BooleanShapes.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Tovo::Geometry::GeometryJobBoolean;
using Tovo::Geometry::GeometryObject;

// The distance tolerance the mesh jobs hand to the boolean.
constexpr double BooleanEpsilon = 1.1920928955078125e-7;

struct Operands {
    QTemporaryDir folder;
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    GeometryObject* jaw = nullptr;
    GeometryObject* implant = nullptr;
    CgalMesh cgalJaw;
    CgalMesh cgalImplant;
};

std::unique_ptr<Operands> BuildOperands()
{
    auto operands = std::make_unique<Operands>();
    Operands& o = *operands;
    // The log of the operations goes to a folder of its own.
    Tovo::Utils::SetLogPrefix((o.folder.path() + "/BooleanBenchmark").toStdWString());
    o.scene = std::make_unique<Tovo::Geometry::Geometry>();
    o.jaw = Tovo::Test::AddOperand(*o.scene, L"jaw");
    o.implant = Tovo::Test::AddOperand(*o.scene, L"implant");
    // The tube's top lies near z = 5 over the arch at x = ±25: the cylinder enters it from above,
    // a little off the tube's centre line, and ends inside.
    Tovo::Test::BuildNoisyTorus(*o.jaw, Tovo::Bench::JawArch(500, 500, 25.0f, 1, 0.02f));
    Tovo::Test::MakeCylinder(*o.implant, Tovo::Math::Point(-25.3f, 0.4f, -3.7f), 2.0f, 12.0f, 48);
    o.cgalJaw = Tovo::Bench::CgalSurfaceMesh<Kernel>(*o.jaw);
    o.cgalImplant = Tovo::Bench::CgalSurfaceMesh<Kernel>(*o.implant);
    return operands;
}

Operands& TestOperands()
{
    static const std::unique_ptr<Operands> operands = BuildOperands();
    return *operands;
}

void BM_DrillOurs(benchmark::State& state)
{
    Operands& o = TestOperands();
    for (auto _ : state) {
        GeometryJobBoolean job(o.scene.get(), BooleanEpsilon);
        job.SetOperands(o.jaw, o.implant, GeometryJobBoolean::Difference);
        job.DoThreadJob();
        const std::unique_ptr<GeometryObject> result(job.TakeResult());
        if (!result) {
            state.SkipWithError("the boolean gave no result");
            return;
        }
        state.counters["faces"] = result->GetFaceCount();
    }
}

void BM_DrillCgal(benchmark::State& state)
{
    Operands& o = TestOperands();
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh jaw = o.cgalJaw;
        CgalMesh implant = o.cgalImplant;
        CgalMesh result;
        state.ResumeTiming();
        if (!CGAL::Polygon_mesh_processing::corefine_and_compute_difference(jaw, implant, result)) {
            state.SkipWithError("CGAL's corefinement gave no result");
            return;
        }
        state.counters["faces"] = static_cast<double>(result.number_of_faces());
    }
}

} // namespace

BENCHMARK(BM_DrillOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrillCgal)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

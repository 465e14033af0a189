// Plane cut and thinning of a 1,000,000-face jaw-like mesh (a noisy torus, 1000 × 500 vertices),
// against CGAL (Polygon Mesh Processing clip of both halves, edge-collapse simplification) and
// VTK through python3-vtk9 (vtkClipClosedSurface of both halves, vtkQuadricDecimation and
// vtkDecimatePro) on the same mesh. CGAL and VTK start from their own mesh structure (copied
// outside the timing; VTK's processor time is measured inside the script around the filter), and
// are asked for what our call gives: both capped halves, and the face count our thinning
// reaches. Every thinning reports its face count and its symmetric Hausdorff distance to the
// source mesh (CGAL's bounded-error Hausdorff distance, computed outside the timing).
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include "benchmarks/JawMeshes.h"
#include "benchmarks/PythonScript.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/IO/OFF.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::ClippingPlane;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

// Thinning thresholds: a quarter of a millimetre and 5 degrees, as for an iso-surface of a
// 0.25 mm volume.
constexpr float ThinLength = 0.25f;
constexpr float ThinAngle = 5.0f;

// The cut plane: through both arms of the arch and slanted, front side toward +x.
const Point PlaneOrigin(0.3f, 0.0f, 0.2f);
const Point PlaneNormal(0.9f, 0.3f, 0.2f);

struct Meshes {
    std::unique_ptr<GeometryObject> jaw;
    CgalMesh cgal;
    QTemporaryDir folder;
    QString stl;
    int thinnedFaces = 0;
    double thinnedHausdorff = 0.0;
};

// Symmetric Hausdorff distance between two meshes, within 0.001.
double HausdorffDistance(const CgalMesh& a, const CgalMesh& b)
{
    return CGAL::Polygon_mesh_processing::bounded_error_symmetric_Hausdorff_distance<CGAL::Sequential_tag>(a, b,
                                                                                                          0.001);
}

std::unique_ptr<Meshes> BuildMeshes()
{
    auto meshes = std::make_unique<Meshes>();
    Meshes& m = *meshes;
    // The log of the operations goes to a folder of its own.
    Tovo::Utils::SetLogPrefix((m.folder.path() + "/MeshCutBenchmark").toStdWString());
    m.jaw = Tovo::Bench::BuildJaw(Tovo::Bench::JawArch(1000, 500, 25.0f, 1, 0.02f));
    m.cgal = Tovo::Bench::CgalSurfaceMesh<Kernel>(*m.jaw);
    m.stl = m.folder.filePath("jaw.stl");
    Tovo::Bench::WriteBinaryStl(*m.jaw, m.stl);
    GeometryObject thinned(nullptr, false);
    thinned.CopyMesh(m.jaw.get(), 0);
    thinned.OptimizeTriangles(ThinLength, ThinAngle, nullptr);
    m.thinnedFaces = thinned.GetFaceCount();
    m.thinnedHausdorff = HausdorffDistance(m.cgal, Tovo::Bench::CgalSurfaceMesh<Kernel>(thinned));
    return meshes;
}

Meshes& TestMeshes()
{
    static const std::unique_ptr<Meshes> meshes = BuildMeshes();
    return *meshes;
}

ClippingPlane CutPlane()
{
    Tovo::Math::Vector n(PlaneNormal);
    n.Normalize();
    Tovo::Math::Vector u = n.Cross(Tovo::Math::Vector(0, 0, 1));
    u.Normalize();
    const Tovo::Math::Vector w = n.Cross(u);
    ClippingPlane plane;
    plane.SetPlane(PlaneOrigin, PlaneOrigin + w, PlaneOrigin + u);
    return plane;
}

void BM_CutOurs(benchmark::State& state)
{
    Meshes& m = TestMeshes();
    for (auto _ : state) {
        ClippingPlane plane = CutPlane();
        std::vector<GeometryObject*> parts;
        const bool closed = m.jaw->CutByPlane(Matrix(), Matrix(), plane, parts);
        if (!closed || parts.size() != 2)
            state.SkipWithError("cut failed");
        for (GeometryObject* part : parts)
            delete part;
    }
}

void BM_CutCgal(benchmark::State& state)
{
    Meshes& m = TestMeshes();
    Tovo::Math::Vector n(PlaneNormal);
    n.Normalize();
    const Kernel::Point_3 origin(PlaneOrigin.x, PlaneOrigin.y, PlaneOrigin.z);
    const Kernel::Vector_3 normal(n.x, n.y, n.z);
    for (auto _ : state) {
        for (const Kernel::Vector_3& side : {normal, -normal}) {
            state.PauseTiming();
            CgalMesh half = m.cgal;
            state.ResumeTiming();
            if (!CGAL::Polygon_mesh_processing::clip(half, Kernel::Plane_3(origin, side),
                                                     CGAL::parameters::clip_volume(true)))
                state.SkipWithError("CGAL clip failed");
        }
    }
}

// Runs a VTK filter script on the jaw in python3 and takes the processor time it measured around
// Update(). The script prints that time and a face count; a thinning script also writes its
// result as an OFF file to outputOff, whose Hausdorff distance to the jaw is then reported.
void RunVtk(benchmark::State& state, const QString& body, const QStringList& arguments,
            const QString& outputOff = QString())
{
    const QString script = QStringLiteral(
        "import sys, time, vtk\n"
        "r = vtk.vtkSTLReader()\nr.SetFileName(sys.argv[1])\nr.Update()\nmesh = r.GetOutput()\n") + body;
    for (auto _ : state) {
        const QList<QByteArray> fields =
            Tovo::Bench::RunPythonScript(script, QStringList{TestMeshes().stl} + arguments);
        if (fields.size() != 2 || fields[1].toInt() <= 0) {
            state.SkipWithError("VTK gave no mesh");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["faces"] = fields[1].toDouble();
    }
    if (outputOff.isEmpty())
        return;
    // Read as a polygon soup and made a mesh: a thinning may leave non-manifold edges.
    std::vector<Kernel::Point_3> points;
    std::vector<std::vector<std::size_t>> polygons;
    CgalMesh result;
    if (CGAL::IO::read_OFF(outputOff.toStdString(), points, polygons)) {
        CGAL::Polygon_mesh_processing::repair_polygon_soup(points, polygons);
        CGAL::Polygon_mesh_processing::orient_polygon_soup(points, polygons);
        CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, polygons, result);
    }
    state.counters["hausdorff"] = result.is_empty() ? -1.0 : HausdorffDistance(TestMeshes().cgal, result);
}

void BM_CutVtk(benchmark::State& state)
{
    Tovo::Math::Vector n(PlaneNormal);
    n.Normalize();
    const QString body = QStringLiteral(
        "o = [float(v) for v in sys.argv[2:5]]\nn = [float(v) for v in sys.argv[5:8]]\n"
        "t = time.process_time()\nfaces = 0\n"
        "for s in (1.0, -1.0):\n"
        "    p = vtk.vtkPlane()\n    p.SetOrigin(o)\n    p.SetNormal([s * c for c in n])\n"
        "    planes = vtk.vtkPlaneCollection()\n    planes.AddItem(p)\n"
        "    c = vtk.vtkClipClosedSurface()\n    c.SetInputData(mesh)\n    c.SetClippingPlanes(planes)\n"
        "    c.Update()\n    faces += c.GetOutput().GetNumberOfCells()\n"
        "print(time.process_time() - t, faces)\n");
    RunVtk(state, body,
           {QString::number(PlaneOrigin.x), QString::number(PlaneOrigin.y), QString::number(PlaneOrigin.z),
            QString::number(n.x), QString::number(n.y), QString::number(n.z)});
}

void BM_ThinOurs(benchmark::State& state)
{
    Meshes& m = TestMeshes();
    for (auto _ : state) {
        state.PauseTiming();
        GeometryObject copy(nullptr, false);
        copy.CopyMesh(m.jaw.get(), 0);
        state.ResumeTiming();
        if (!copy.OptimizeTriangles(ThinLength, ThinAngle, nullptr))
            state.SkipWithError("thinning failed");
        state.counters["faces"] = copy.GetFaceCount();
    }
    state.counters["hausdorff"] = m.thinnedHausdorff;
}

void BM_ThinCgal(benchmark::State& state)
{
    Meshes& m = TestMeshes();
    CgalMesh result;
    for (auto _ : state) {
        state.PauseTiming();
        result = m.cgal;
        state.ResumeTiming();
        // The stop counts edges: 3 per 2 faces on a closed mesh.
        CGAL::Surface_mesh_simplification::Count_stop_predicate<CgalMesh> stop(
            static_cast<size_t>(m.thinnedFaces) * 3 / 2);
        CGAL::Surface_mesh_simplification::edge_collapse(result, stop);
        state.counters["faces"] = static_cast<double>(result.number_of_faces());
    }
    result.collect_garbage();
    state.counters["hausdorff"] = HausdorffDistance(m.cgal, result);
}

// VTK thinning filter (its class name) asked for the face count our thinning reaches; the
// result is written as OFF for the Hausdorff distance.
void ThinVtk(benchmark::State& state, const QString& filter, const QString& options)
{
    const double reduction = 1.0 - static_cast<double>(TestMeshes().thinnedFaces) / TestMeshes().jaw->GetFaceCount();
    const QString off = TestMeshes().folder.filePath(filter + QStringLiteral(".off"));
    const QString body = QStringLiteral(
        "import numpy as np\nfrom vtk.util import numpy_support as ns\n"
        "d = vtk.%1()\nd.SetInputData(mesh)\nd.SetTargetReduction(float(sys.argv[2]))\n%2"
        "t = time.process_time()\nd.Update()\nt = time.process_time() - t\n"
        "out = d.GetOutput()\n"
        "points = ns.vtk_to_numpy(out.GetPoints().GetData())\n"
        "cells = ns.vtk_to_numpy(out.GetPolys().GetConnectivityArray()).reshape(-1, 3)\n"
        "with open(sys.argv[3], 'w') as f:\n"
        "    f.write('OFF\\n%d %d 0\\n' % (len(points), len(cells)))\n"
        "    np.savetxt(f, points, fmt='%.9g')\n"
        "    np.savetxt(f, np.hstack([np.full((len(cells), 1), 3), cells]), fmt='%d')\n"
        "print(t, out.GetNumberOfCells())\n")
                             .arg(filter, options);
    RunVtk(state, body, {QString::number(reduction, 'f', 6), off}, off);
}

void BM_ThinVtkQuadric(benchmark::State& state)
{
    ThinVtk(state, QStringLiteral("vtkQuadricDecimation"), QString());
}

void BM_ThinVtkDecimatePro(benchmark::State& state)
{
    // With its topology kept it stops far above the face count asked for (about 320,000 faces
    // here), so it may change the topology, as it does by default.
    ThinVtk(state, QStringLiteral("vtkDecimatePro"), QStringLiteral("d.PreserveTopologyOff()\n"));
}

} // namespace

BENCHMARK(BM_CutOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CutCgal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CutVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ThinOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThinCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThinVtkQuadric)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ThinVtkDecimatePro)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();

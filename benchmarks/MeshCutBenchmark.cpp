// Plane cut and thinning of a 1,000,000-face jaw-like mesh (a noisy torus, 1000 × 500 vertices),
// against CGAL (Polygon Mesh Processing clip of both halves, edge-collapse simplification) and
// VTK through python3-vtk9 (vtkClipClosedSurface of both halves, vtkQuadricDecimation) on the
// same mesh. CGAL and VTK start from their own mesh structure (copied outside the timing; VTK's
// time is measured inside the script around the filter), and are asked for what our call gives:
// both capped halves, and the face count our thinning reaches.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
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
};

bool WriteStl(const GeometryObject& object, const QString& path)
{
    QByteArray bytes(80, '\0');
    const uint32_t count = static_cast<uint32_t>(object.GetFaceCount());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        float record[12] = {};
        for (int k = 0; k < 3; ++k) {
            const Point& p = object.GetVertices()[object.GetFaces()[f].corners[k]].position;
            record[3 + 3 * k] = p.x;
            record[4 + 3 * k] = p.y;
            record[5 + 3 * k] = p.z;
        }
        bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
        bytes.append(2, '\0');
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::unique_ptr<Meshes> BuildMeshes()
{
        auto meshes = std::make_unique<Meshes>();
        Meshes& m = *meshes;
        // The log of the operations goes to a folder of its own.
        Tovo::Utils::SetLogPrefix((m.folder.path() + "/MeshCutBenchmark").toStdWString());
        m.jaw = std::make_unique<GeometryObject>(nullptr, false);
        Tovo::Test::NoisyTorus shape;
        shape.rings = 1000;
        shape.sides = 500;
        shape.noise = 0.02f;
        Tovo::Test::BuildNoisyTorus(*m.jaw, shape);
        // Outward facing, as scanned jaws are: positive enclosed volume.
        double volume = 0.0;
        for (int f = 0; f < m.jaw->GetFaceCount(); ++f) {
            const auto& c = m.jaw->GetFaces()[f].corners;
            const Tovo::Math::Vector a(m.jaw->GetVertices()[c[0]].position);
            volume += a.Dot(Tovo::Math::Vector(m.jaw->GetVertices()[c[1]].position)
                                .Cross(Tovo::Math::Vector(m.jaw->GetVertices()[c[2]].position)));
        }
        if (volume < 0.0)
            m.jaw->ReverseFaces();
        std::vector<CgalMesh::Vertex_index> indices;
        for (int v = 0; v < m.jaw->GetVertexCount(); ++v) {
            const Point& p = m.jaw->GetVertices()[v].position;
            indices.push_back(m.cgal.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
        }
        for (int f = 0; f < m.jaw->GetFaceCount(); ++f) {
            const auto& c = m.jaw->GetFaces()[f].corners;
            m.cgal.add_face(indices[c[0]], indices[c[1]], indices[c[2]]);
        }
        m.stl = m.folder.filePath("jaw.stl");
        WriteStl(*m.jaw, m.stl);
        GeometryObject thinned(nullptr, false);
        thinned.CopyMesh(m.jaw.get(), 0);
        thinned.OptimizeTriangles(ThinLength, ThinAngle, nullptr);
        m.thinnedFaces = thinned.GetFaceCount();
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

// Runs a VTK filter script on the jaw in python3 and takes the time it measured around Update().
void RunVtk(benchmark::State& state, const QString& body, const QStringList& arguments)
{
    const QString script = QStringLiteral(
        "import sys, time, vtk\n"
        "r = vtk.vtkSTLReader()\nr.SetFileName(sys.argv[1])\nr.Update()\nmesh = r.GetOutput()\n") + body;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral("-c"), script, TestMeshes().stl} + arguments);
        if (!process.waitForFinished(1800000) || process.exitCode() != 0) {
            state.SkipWithError("python3-vtk9 failed");
            return;
        }
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 2 || fields[1].toInt() <= 0) {
            state.SkipWithError("VTK gave no mesh");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["faces"] = fields[1].toDouble();
    }
}

void BM_CutVtk(benchmark::State& state)
{
    Tovo::Math::Vector n(PlaneNormal);
    n.Normalize();
    const QString body = QStringLiteral(
        "o = [float(v) for v in sys.argv[2:5]]\nn = [float(v) for v in sys.argv[5:8]]\n"
        "t = time.perf_counter()\nfaces = 0\n"
        "for s in (1.0, -1.0):\n"
        "    p = vtk.vtkPlane()\n    p.SetOrigin(o)\n    p.SetNormal([s * c for c in n])\n"
        "    planes = vtk.vtkPlaneCollection()\n    planes.AddItem(p)\n"
        "    c = vtk.vtkClipClosedSurface()\n    c.SetInputData(mesh)\n    c.SetClippingPlanes(planes)\n"
        "    c.Update()\n    faces += c.GetOutput().GetNumberOfCells()\n"
        "print(time.perf_counter() - t, faces)\n");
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
}

void BM_ThinCgal(benchmark::State& state)
{
    Meshes& m = TestMeshes();
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh copy = m.cgal;
        state.ResumeTiming();
        CGAL::Surface_mesh_simplification::Count_stop_predicate<CgalMesh> stop(
            static_cast<size_t>(m.thinnedFaces) * 3 / 2);
        CGAL::Surface_mesh_simplification::edge_collapse(copy, stop);
        state.counters["faces"] = static_cast<double>(copy.number_of_faces());
    }
}

void BM_ThinVtk(benchmark::State& state)
{
    const double reduction = 1.0 - static_cast<double>(TestMeshes().thinnedFaces) / TestMeshes().jaw->GetFaceCount();
    const QString body = QStringLiteral(
        "d = vtk.vtkQuadricDecimation()\nd.SetInputData(mesh)\nd.SetTargetReduction(float(sys.argv[2]))\n"
        "t = time.perf_counter()\nd.Update()\n"
        "print(time.perf_counter() - t, d.GetOutput().GetNumberOfCells())\n");
    RunVtk(state, body, {QString::number(reduction, 'f', 6)});
}

} // namespace

BENCHMARK(BM_CutOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CutCgal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CutVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ThinOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThinCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ThinVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();

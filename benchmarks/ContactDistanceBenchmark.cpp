// Contact distances between two 300,000-vertex jaw-like arches (the upper arch 0.2 above the
// lower one), against CGAL's AABB-tree closest-point queries and VTK's distance filter
// (vtkDistancePolyDataFilter through Debian's python3-vtk9) on the same meshes.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "benchmarks/BenchmarkApplication.h"
#include "benchmarks/JawMeshes.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using CgalTriangle = Kernel::Triangle_3;
using CgalPoint = Kernel::Point_3;
using TriangleIterator = std::vector<CgalTriangle>::const_iterator;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, CGAL::AABB_triangle_primitive<Kernel, TriangleIterator>>>;

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;

// 1500 × 200 = 300,000 vertices per arch.
Tovo::Test::NoisyTorus Arch(float majorRadius, unsigned seed)
{
    return Tovo::Bench::JawArch(1500, 200, majorRadius, seed);
}

// The two arches with what the distance calculation needs besides the meshes: a box hierarchy and
// one secondary colour per vertex. The member initialisers create the objects before the
// constructor body fills them.
struct Jaws {
    std::unique_ptr<GeometryObject> lower = std::make_unique<GeometryObject>(nullptr, false);
    std::unique_ptr<GeometryObject> upper = std::make_unique<GeometryObject>(nullptr, false);
    Jaws()
    {
        Tovo::Test::BuildNoisyTorus(*lower, Arch(25.0f, 1));
        // The radius is the lower arch's 25 plus 10 for both tubes plus the 0.2 gap. The other
        // seed gives this arch noise of its own.
        Tovo::Test::BuildNoisyTorus(*upper, Arch(35.2f, 2));
        // The hierarchies are built from the finished meshes, so this must follow the filling.
        // Doing it here leaves only the distance calculation to be timed.
        lower->CalculateBoundBox();
        upper->CalculateBoundBox();
        // ResetSecondary writes one entry per vertex, so the arrays must be as long as the vertex
        // arrays.
        for (GeometryObject* object : {lower.get(), upper.get()})
            object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
    }
};

Jaws& TheJaws()
{
    // Built on the first call and then shared by the three benchmarks, each of which asks for it
    // before its timed loop.
    static Jaws jaws;
    return jaws;
}

// World positions (identity placement) and the starting distance, as the occlusion job sets them.
void ResetSecondary(GeometryObject& object)
{
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Tovo::Math::Point& p = object.GetVertices()[v].position;
        // The first three channels carry the position and the fourth the distance: a vertex at (1,
        // 2, 3) becomes (1, 2, 3, 100).
        object.GetSecondaryColors()[v] = Tovo::Math::Color(p.x, p.y, p.z, 100.0f);
    }
}

void BM_VelistraOcclusionDistances(benchmark::State& state)
{
    Jaws& jaws = TheJaws();
    const Tovo::Math::Matrix identity;
    for (auto _ : state) {
        // Without the reset, a later iteration would start from the distances left by the one
        // before. It is part of the measured time: one pass over the 300,000 vertices of each
        // arch.
        ResetSecondary(*jaws.lower);
        ResetSecondary(*jaws.upper);
        Geometry::CalculateOcclusionDistances(jaws.lower.get(), jaws.lower->GetBoundBox(), identity, true,
                                              jaws.upper.get(), jaws.upper->GetBoundBox(), identity, true);
        benchmark::DoNotOptimize(jaws.lower->GetSecondaryColors());
    }
}

// Closest point on the other arch for every vertex of both arches (trees built beforehand, as
// the box hierarchies are).
void BM_CgalClosestPoints(benchmark::State& state)
{
    Jaws& jaws = TheJaws();
    // The trees below keep iterators into these vectors, so the vectors must outlive them and must
    // not be resized.
    const std::vector<CgalTriangle> lower = Tovo::Bench::CgalTriangles<Kernel>(*jaws.lower),
                                    upper = Tovo::Bench::CgalTriangles<Kernel>(*jaws.upper);
    CgalTree lowerTree(lower.begin(), lower.end()), upperTree(upper.begin(), upper.end());
    // Requests the point search structure that gives a distance query a close starting bound,
    // which lets it discard far boxes early.
    lowerTree.accelerate_distance_queries();
    upperTree.accelerate_distance_queries();
    for (auto _ : state) {
        double sum = 0.0;
        // The pairing is crossed: the upper arch's vertices query the lower arch's tree and the
        // other way round. Pairing an arch with its own tree would give distances of about zero.
        for (auto [object, tree] : {std::pair{jaws.upper.get(), &lowerTree}, std::pair{jaws.lower.get(), &upperTree}}) {
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                const Tovo::Math::Point& p = object->GetVertices()[v].position;
                // The sum of squared distances has no use as a measure; it only keeps the queries
                // from being optimised away.
                sum += tree->squared_distance(CgalPoint(p.x, p.y, p.z));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Raw arrays of a mesh for the VTK script: u32 vertex count, floats, u32 face count, u32 corners.
QByteArray RawMesh(const GeometryObject& object)
{
    // The layout must match the offsets in the script's load function: with n vertices the face
    // count lies at 4 + 12n and the corners start at 8 + 12n. For n = 2 these are bytes 28 and 32.
    // Numbers are in the machine's own byte order, which numpy also assumes.
    QByteArray bytes;
    const uint32_t vertexCount = static_cast<uint32_t>(object.GetVertexCount());
    const uint32_t faceCount = static_cast<uint32_t>(object.GetFaceCount());
    bytes.append(reinterpret_cast<const char*>(&vertexCount), 4);
    for (int v = 0; v < object.GetVertexCount(); ++v)
        bytes.append(reinterpret_cast<const char*>(&object.GetVertices()[v].position), 12);
    bytes.append(reinterpret_cast<const char*>(&faceCount), 4);
    for (int f = 0; f < object.GetFaceCount(); ++f)
        bytes.append(reinterpret_cast<const char*>(object.GetFaces()[f].corners), 12);
    return bytes;
}

// VTK wants each face preceded by its corner count, so corners 7, 8, 9 become 3, 7, 8, 9. The time
// in seconds must remain the only text on standard output, because the benchmark converts all of
// that output to one number.
const char* VtkScript = R"(
import sys, time, numpy as np, vtk
from vtk.util import numpy_support as ns
def load(path):
    data = open(path, 'rb').read()
    n = np.frombuffer(data, np.uint32, 1, 0)[0]
    points = np.frombuffer(data, np.float32, 3 * n, 4).reshape(-1, 3)
    m = np.frombuffer(data, np.uint32, 1, 4 + 12 * n)[0]
    faces = np.frombuffer(data, np.uint32, 3 * m, 8 + 12 * n).reshape(-1, 3).astype(np.int64)
    poly = vtk.vtkPolyData()
    pts = vtk.vtkPoints(); pts.SetData(ns.numpy_to_vtk(points, deep=True)); poly.SetPoints(pts)
    cells = np.hstack([np.full((m, 1), 3, np.int64), faces]).ravel()
    ca = vtk.vtkCellArray(); ca.SetCells(m, ns.numpy_to_vtkIdTypeArray(cells, deep=True)); poly.SetPolys(ca)
    return poly
a, b = load(sys.argv[1]), load(sys.argv[2])
f = vtk.vtkDistancePolyDataFilter(); f.SetInputData(0, a); f.SetInputData(1, b); f.SignedDistanceOff()
start = time.process_time(); f.Update(); print(time.process_time() - start)
)";

// VTK's distance of every vertex of each arch to the other arch, the processor time taken inside
// the script (the filter's Update only; loading the meshes is left out).
void BM_VtkDistancePolyData(benchmark::State& state)
{
    Jaws& jaws = TheJaws();
    // The folder and its files are removed when this object goes out of scope, on the early
    // returns too.
    QTemporaryDir dir;
    QFile lower(dir.filePath("lower.bin")), upper(dir.filePath("upper.bin")), script(dir.filePath("d.py"));
    if (!lower.open(QIODevice::WriteOnly) || !upper.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the meshes");
        return;
    }
    lower.write(RawMesh(*jaws.lower));
    upper.write(RawMesh(*jaws.upper));
    script.write(VtkScript);
    // Closing writes out what the files still buffer; the script would otherwise read incomplete
    // meshes. The file names stay available afterwards.
    lower.close();
    upper.close();
    script.close();
    for (auto _ : state) {
        QProcess python;
        python.start("/usr/bin/python3", {script.fileName(), lower.fileName(), upper.fileName()});
        // Waits up to ten minutes. A Python that cannot be started also makes the wait return
        // false, and a script error shows as a nonzero exit code with its text on standard error.
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            state.SkipWithError(python.readAllStandardError().constData());
            return;
        }
        state.SetIterationTime(python.readAllStandardOutput().trimmed().toDouble());
    }
}

} // namespace

BENCHMARK(BM_VelistraOcclusionDistances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalClosestPoints)->Unit(benchmark::kMillisecond)->Iterations(1);
// Manual time makes the value given to SetIterationTime the reported one; otherwise starting
// Python and loading the meshes would count.
BENCHMARK(BM_VtkDistancePolyData)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    // The log prefix is set before any benchmark runs, and so before the arches are first built.
    return Tovo::Bench::RunWithTemporaryLog(argc, argv, "ContactDistanceBenchmark");
}

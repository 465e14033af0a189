// Rebuilding one axial slice view after a wheel notch: the section moved by one voxel, then the
// view's cached image built again (the section image with a 10 mm slab through the 512 x 512 x
// 400 volume, and the outlines of two 1M-triangle jaws cut by the slice plane). Against VTK
// through python3-vtk9 doing the same work on the same data: vtkImageReslice in slab mode for
// the slice and vtkCutter for each jaw, with both planes moved by one voxel per notch.
#include "benchmarks/BenchmarkVolume.h"
#include "benchmarks/JawMeshes.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Tovo::Math::Vector;

constexpr float kVoxel = 0.3f;
constexpr float kSlab = 10.0f;
// 1000 rings of 500 sides: 1,000,000 triangles per jaw.
constexpr int kRings = 1000, kSides = 500;

/// The study of the benchmark: the noise volume and two jaws (arches around the volume's
/// vertical axis, one 4 mm above the other, both cut by the axial slice through the centre).
struct SliceScene {
    Tovo::Studies::Study study{true};
    QTemporaryDir folder;
    QString stl[2];

    SliceScene()
    {
        Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
        volume.SetVoxelSizes(kVoxel, kVoxel, kVoxel);
        Tovo::Bench::AddVolumeLayers(volume, Tovo::Bench::NoiseSamples(18));
        Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
        scene->GetParameters().sceneMatrix.SetIdentity();
        for (int j = 0; j < 2; ++j) {
            Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(0x10000 * (j + 1), j ? L"lower" : L"upper");
            auto shape = Tovo::Bench::JawArch(kRings, kSides, 30.0f, 7u + static_cast<unsigned>(j));
            Tovo::Test::BuildNoisyTorus(*jaw, shape);
            for (int v = 0; v < jaw->GetVertexCount(); ++v)
                jaw->GetVertices()[v].position.z += j ? -2.0f : 2.0f;
            jaw->UpdateBoundingBox();
            stl[j] = folder.filePath(QString("jaw%1.stl").arg(j));
            Tovo::Bench::WriteBinaryStl(*jaw, stl[j]);
        }
    }
};

SliceScene& Scene()
{
    static SliceScene scene;
    return scene;
}

// Arguments: the slab (mm) and whether the jaws' outlines are drawn, so that the parts of the
// rebuild can be told apart.
void BM_SliceViewWheelNotch(benchmark::State& state)
{
    SliceScene& data = Scene();
    const float slab = static_cast<float>(state.range(0));
    data.study.GetLayerContainer().SetSectionThickness(Vector(slab, slab, slab), false, false);
    Tovo::Components::DICOMViewWidget layout;
    layout.SetShowOutline(state.range(1) != 0);
    Tovo::Components::DICOMWidget view(Vector(1, 0, 0), Vector(0, 1, 0), 1.0f, &layout);
    view.resize(512, 512);
    view.SetStudy(&data.study);
    Tovo::Layers::LayerContainer& volume = data.study.GetLayerContainer();
    // The first build also makes the jaws' box hierarchies.
    view.UpdateImage();
    int direction = 1;
    for (auto _ : state) {
        volume.MoveSection(view.GetAxisU(), view.GetAxisV(), direction, 0.0f, false, false);
        view.UpdateImage();
        direction = -direction;
    }
}

// The same notches in VTK: the script builds the volume and reads the two jaws once, then times
// notches of reslice plus both cuts and prints the mean seconds per notch.
void BM_SliceViewWheelNotchVtk(benchmark::State& state)
{
    SliceScene& data = Scene();
    const QString script = QStringLiteral(
        "import sys, time, vtk, numpy as np\n"
        "from vtk.util import numpy_support as ns\n"
        "n, voxel, slab = 400, float(sys.argv[3]), float(sys.argv[4])\n"
        "samples = (31000 + np.random.default_rng(1).integers(0, 1 << 14, size=(n, 512, 512))).astype(np.uint16)\n"
        "image = vtk.vtkImageData()\nimage.SetDimensions(512, 512, n)\nimage.SetSpacing(voxel, voxel, voxel)\n"
        "image.SetOrigin(-256 * voxel, -256 * voxel, -n / 2 * voxel)\n"
        "image.GetPointData().SetScalars(ns.numpy_to_vtk(samples.ravel(), deep=1, array_type=vtk.VTK_UNSIGNED_SHORT))\n"
        "reslice = vtk.vtkImageReslice()\nreslice.SetInputData(image)\nreslice.SetOutputDimensionality(2)\n"
        "reslice.SetSlabModeToMean()\nreslice.SetSlabNumberOfSlices(int(round(slab / voxel)))\n"
        "reslice.SetInterpolationModeToLinear()\n"
        "axes = vtk.vtkMatrix4x4()\n"
        "cutters = []\n"
        "for path in sys.argv[1:3]:\n"
        "    r = vtk.vtkSTLReader()\n    r.SetFileName(path)\n    r.Update()\n"
        "    plane = vtk.vtkPlane()\n    plane.SetNormal(0, 0, 1)\n"
        "    c = vtk.vtkCutter()\n    c.SetInputData(r.GetOutput())\n    c.SetCutFunction(plane)\n"
        "    cutters.append((c, plane))\n"
        "def notch(z):\n"
        "    axes.DeepCopy((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, z, 0, 0, 0, 1))\n"
        "    reslice.SetResliceAxes(axes)\n    reslice.Update()\n"
        "    for c, plane in cutters:\n        plane.SetOrigin(0, 0, z)\n        c.Update()\n"
        "notch(0.0)\n"
        "count = 20\nstart = time.perf_counter()\n"
        "for i in range(count):\n    notch(voxel if i % 2 == 0 else 0.0)\n"
        "print((time.perf_counter() - start) / count, cutters[0][0].GetOutput().GetNumberOfCells())\n");
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"), script, data.stl[0], data.stl[1], QString::number(kVoxel),
                       QString::number(kSlab)});
        if (!process.waitForFinished(1800000) || process.exitCode() != 0) {
            state.SkipWithError("python3-vtk9 failed");
            return;
        }
        const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 2 || fields[1].toInt() <= 0) {
            state.SkipWithError("VTK cut nothing");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["segments"] = fields[1].toDouble();
    }
}

} // namespace

BENCHMARK(BM_SliceViewWheelNotch)
    ->ArgNames({"slab_mm", "jaws"})
    ->Args({static_cast<int>(kSlab), 1})
    ->Args({static_cast<int>(kSlab), 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_SliceViewWheelNotchVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

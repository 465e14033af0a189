// One frame of the 3D view (1024 x 768, front view turned a little each frame) with a
// 1,000,000-triangle jaw and the 512 x 512 x 400 volume drawn as textured slices, against VTK
// through python3-vtk9 drawing the same jaw (vtkPolyDataMapper) and a volume of the same size,
// spacing and sample range (vtkSmartVolumeMapper, composite blending) off-screen on the same
// Mesa at the same window size. Each frame ends with the drawing finished on the card (a pixel
// read back here, WaitForCompletion in VTK). Run under Xvfb. Our CPU column is the whole
// process's, Mesa's drawing threads included.
#include "benchmarks/BenchmarkVolume.h"
#include "benchmarks/JawMeshes.h"
#include "benchmarks/PythonScript.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace {

using Tovo::Components::GLWidget;

constexpr int kViewWidth = 1024, kViewHeight = 768;
constexpr float kVoxel = 0.3f;
// 1000 rings of 500 sides: 1,000,000 triangles; the arch (radius 30 mm) lies inside the volume.
constexpr int kRings = 1000, kSides = 500;
constexpr float kArchRadius = 30.0f;
/// The turn between two frames, so that every frame draws anew.
constexpr float kTurn = 2.0f;

struct FrameScene {
    Tovo::Studies::Study study{true};
    QTemporaryDir folder;
    QString stl;

    FrameScene()
    {
        Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
        volume.SetVoxelSizes(kVoxel, kVoxel, kVoxel);
        Tovo::Bench::AddVolumeLayers(volume, Tovo::Bench::NoiseSamples(18));
        volume.UpdateValueRange();
        volume.SetVolumeRange(volume.GetMinValue(), volume.GetMaxValue());
        volume.ResetClipBox(nullptr);
        Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
        scene->GetParameters().sceneMatrix.SetIdentity();
        Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(0x10000, L"jaw");
        Tovo::Test::BuildNoisyTorus(*jaw, Tovo::Bench::JawArch(kRings, kSides, kArchRadius, 7u));
        jaw->UpdateBoundingBox();
        stl = folder.filePath(QStringLiteral("jaw.stl"));
        Tovo::Bench::WriteBinaryStl(*jaw, stl);
    }
};

FrameScene& Scene()
{
    static FrameScene scene;
    return scene;
}

/// The front view turned by angle degrees about the vertical axis.
Tovo::Math::Matrix FrontView(float angle)
{
    Tovo::Math::Matrix turn;
    turn.RotateY(angle);
    Tovo::Math::Matrix rotation = GLWidget::FixedViewRotation(0, 0.0f);
    turn.Multiply(rotation);
    return turn;
}

// Arguments: the zoom in hundredths, and the volume program (0 Low, the opaque default; 1 Normal,
// blended back to front as VTK's composite mapper blends). At zoom 16 the volume's bounding sphere
// spans the view's height, as VTK's ResetCamera frames it; at 60 (the one-view layout's zoom) the
// volume fills the view.
void BM_View3DFrame(benchmark::State& state)
{
    FrameScene& data = Scene();
    Tovo::Components::PrinterViewWidget layout(true, true);
    GLWidget view(nullptr, &layout, 0, 0.6f, -1);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    view.SetStudy(&data.study, 0);
    GLWidget::CameraState camera = view.GetCameraState();
    camera.rotation = FrontView(0.0f);
    camera.zoom = static_cast<float>(state.range(0)) / 100.0f;
    view.SetCameraState(camera);
    // The first frame loads the volume's textures and the programs, which start in Low quality.
    view.updateGL();
    Tovo::Layers::LayerContainer::SetGoodVolumeQuality(state.range(1) == 1);
    // Mesa compiles the chosen program's variant at its first draw: that frame is not timed.
    view.updateGL();
    GLubyte pixel[4];
    int frame = 0;
    for (auto _ : state) {
        camera.rotation = FrontView(++frame % 2 ? kTurn : -kTurn);
        view.SetCameraState(camera);
        view.updateGL();
        view.makeCurrent();
        glReadPixels(kViewWidth / 2, kViewHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["faces"] = data.study.GetActiveGeometry()->GetGeometryObject(0x10000)->GetFaceCount();
    // The last frame, beside the program, to be looked at.
    view.grabFrameBuffer().save(QStringLiteral("%1/View3DFrame-zoom%2-program%3.png")
                                    .arg(QCoreApplication::applicationDirPath())
                                    .arg(state.range(0))
                                    .arg(state.range(1)));
    Tovo::Layers::LayerContainer::SetGoodVolumeQuality(false);
}

// The script builds the volume (the same size, spacing and sample range) and reads the jaw, draws
// one frame to load everything, then times frames turned as ours are and prints the mean seconds
// per frame and the jaw's triangle count.
const char* VtkScript = R"PY(
import sys, time, vtk, numpy as np
from vtk.util import numpy_support as ns
width, height, voxel = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
w, h, n = 512, 512, 400
samples = (31000 + np.random.default_rng(1).integers(0, 1 << 14, size=(n, h, w))).astype(np.uint16)
image = vtk.vtkImageData()
image.SetDimensions(w, h, n)
image.SetSpacing(voxel, voxel, voxel)
image.SetOrigin(-w / 2 * voxel, -h / 2 * voxel, -n / 2 * voxel)
image.GetPointData().SetScalars(ns.numpy_to_vtk(samples.ravel(), deep=1, array_type=vtk.VTK_UNSIGNED_SHORT))
mapper = vtk.vtkSmartVolumeMapper()
mapper.SetInputData(image)
mapper.SetBlendModeToComposite()
colour = vtk.vtkColorTransferFunction()
colour.AddRGBPoint(31000, 0, 0, 0)
colour.AddRGBPoint(31000 + (1 << 14), 1, 1, 1)
opacity = vtk.vtkPiecewiseFunction()
opacity.AddPoint(31000, 0.0)
opacity.AddPoint(31000 + (1 << 14), 1.0)
prop = vtk.vtkVolumeProperty()
prop.SetColor(colour)
prop.SetScalarOpacity(opacity)
prop.SetInterpolationTypeToLinear()
volume = vtk.vtkVolume()
volume.SetMapper(mapper)
volume.SetProperty(prop)
reader = vtk.vtkSTLReader()
reader.SetFileName(sys.argv[1])
reader.Update()
meshMapper = vtk.vtkPolyDataMapper()
meshMapper.SetInputConnection(reader.GetOutputPort())
actor = vtk.vtkActor()
actor.SetMapper(meshMapper)
renderer = vtk.vtkRenderer()
renderer.AddVolume(volume)
renderer.AddActor(actor)
window = vtk.vtkRenderWindow()
window.SetOffScreenRendering(1)
window.SetSize(width, height)
window.AddRenderer(renderer)
camera = renderer.GetActiveCamera()
camera.SetPosition(0, -400, 0)
camera.SetFocalPoint(0, 0, 0)
camera.SetViewUp(0, 0, 1)
renderer.ResetCamera()
window.Render()
window.WaitForCompletion()
count = 10
start = time.perf_counter()
for i in range(count):
    camera.Azimuth(4.0 if i % 2 == 0 else -4.0)
    window.Render()
    window.WaitForCompletion()
elapsed = (time.perf_counter() - start) / count
print(elapsed, reader.GetOutput().GetNumberOfCells())
)PY";

void BM_View3DFrameVtk(benchmark::State& state)
{
    FrameScene& data = Scene();
    for (auto _ : state) {
        const QList<QByteArray> fields = Tovo::Bench::RunPythonScript(
            QString::fromUtf8(VtkScript), {data.stl, QString::number(kViewWidth), QString::number(kViewHeight),
                                           QString::number(kVoxel)});
        if (fields.size() != 2 || fields[1].toInt() <= 0) {
            state.SkipWithError("python3-vtk9 drew nothing");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["faces"] = fields[1].toDouble();
    }
}

} // namespace

BENCHMARK(BM_View3DFrame)->ArgNames({"zoom_percent", "program"})->ArgsProduct({{16, 60}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_View3DFrameVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

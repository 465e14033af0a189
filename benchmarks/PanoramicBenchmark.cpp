// Rebuilding the panoramic layout's pictures after a curve change (Ctrl + wheel: the curve moved
// 1 mm across itself) on the 512 x 512 x 400 volume: the panoramic image of 1000 x 400 pixels and
// a 4 x 3 page of cross-sections of 800 x 600 pixels, for a slab of one layer and of 10 mm.
// Against VTK's vtkProbeFilter through python3-vtk9 probing the same sample points (one per
// pixel of the one-layer slab, for the two positions of the curve in turn).
#include "benchmarks/BenchmarkVolume.h"
#include "benchmarks/PythonScript.h"

#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/math/Vector.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Tovo::Layers::SectionPlacement;
using Tovo::Math::Point;
using Tovo::Math::Vector;

constexpr float kVoxel = 0.3f;
constexpr int kImageWidth = 1000, kImageHeight = 400;
constexpr int kPageWidth = 800, kPageHeight = 600;
// A lower arch drawn on the axial slice (patient millimetres, x to the patient's left, y back).
const float kArch[5][2] = {{-28, 29.7f}, {-16, -9.8f}, {0, -21}, {16, -9.8f}, {28, 29.7f}};

struct PanoramicVolume {
    Tovo::Layers::LayerContainer volume;

    PanoramicVolume()
    {
        volume.SetVoxelSizes(kVoxel, kVoxel, kVoxel);
        Tovo::Bench::AddVolumeLayers(volume, Tovo::Bench::NoiseSamples(18));
        Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        p.m_fSliceStep = 1.0f;
        p.m_fSliceThickness = 1.0f;
        p.m_fSliceSize = 40.0f;
        p.m_nSlicesColumns = 4;
        p.m_nSlicesRows = 3;
        p.m_Curves.m_nActiveCurve = 1;
        // Drawn on the axial view (screen x to the patient's right).
        for (const auto& a : kArch)
            volume.AppendPanoramicPoint(Point(-a[0], a[1], 0.0f), Vector(-1, 0, 0), Vector(0, 1, 0));
    }

    /// The fit scale of the panoramic image and of the page.
    float ImageScale() const { return volume.GetActiveCurveLength() / static_cast<float>(kImageWidth); }
    float PageScale() const { return volume.GetPanoramicSlicesScale(kPageWidth, kPageHeight); }

    /// Both pictures at the current curve; their placements are returned.
    void Render(Tovo::Images::ImageBuffer& image, Tovo::Images::ImageBuffer& page,
                std::vector<SectionPlacement>& strips, std::vector<SectionPlacement>& cells) const
    {
        const float offsets[2] = {0.0f, 0.0f};
        volume.CreatePanoramicImage(image, ImageScale(), offsets, strips);
        volume.CreatePanoramicSlices(&page, PageScale(), offsets, cells, 0, true);
    }
};

PanoramicVolume& Data()
{
    static PanoramicVolume data;
    return data;
}

// Argument: the slab across the curve in millimetres (0 for one layer).
void BM_PanoramicCurveChange(benchmark::State& state)
{
    PanoramicVolume& data = Data();
    data.volume.GetParameters().m_fPanoramicThickness = static_cast<float>(state.range(0));
    Tovo::Images::ImageBuffer image, page;
    if (!image.Create(kImageWidth, kImageHeight) || !page.Create(kPageWidth, kPageHeight)) {
        state.SkipWithError("no memory for the pictures");
        return;
    }
    std::vector<SectionPlacement> strips, cells;
    int direction = 1;
    for (auto _ : state) {
        data.volume.OffsetPanoramicCurve(direction, false);
        data.Render(image, page, strips, cells);
        direction = -direction;
    }
    state.counters["strips"] = static_cast<double>(strips.size());
    state.counters["sections"] = static_cast<double>(cells.size());
}

/// The sample point of every pixel of each placement rendered at scale (volume millimetres,
/// pixel centres) appended to out as x, y, z floats.
void AppendSamplePoints(const std::vector<SectionPlacement>& placements, float scale, std::vector<float>& out)
{
    for (const SectionPlacement& p : placements)
        for (int r = 0; r < p.height; ++r)
            for (int c = 0; c < p.width; ++c) {
                const Point q = p.centre +
                                p.axisU * (scale * (static_cast<float>(c) + 0.5f - static_cast<float>(p.width) * 0.5f -
                                                    p.offset.x)) +
                                p.axisV * (scale * (static_cast<float>(r) + 0.5f - static_cast<float>(p.height) * 0.5f -
                                                    p.offset.y));
                out.insert(out.end(), {q.x, q.y, q.z});
            }
}

// The same pixels probed by VTK: the script builds the same noise volume, loads the sample
// points of both curve positions and times probing them in turn; it prints the mean seconds per
// change and the number of points of one change.
void BM_PanoramicCurveChangeVtk(benchmark::State& state)
{
    PanoramicVolume& data = Data();
    data.volume.GetParameters().m_fPanoramicThickness = 0.0f;
    QTemporaryDir folder;
    Tovo::Images::ImageBuffer image, page;
    if (!folder.isValid() || !image.Create(kImageWidth, kImageHeight) || !page.Create(kPageWidth, kPageHeight)) {
        state.SkipWithError("no scratch folder or memory");
        return;
    }
    QStringList files;
    for (int position = 0; position < 2; ++position) {
        data.volume.OffsetPanoramicCurve(position == 0 ? 1 : -1, false);
        std::vector<SectionPlacement> strips, cells;
        data.Render(image, page, strips, cells);
        std::vector<float> points;
        AppendSamplePoints(strips, data.ImageScale(), points);
        AppendSamplePoints(cells, data.PageScale(), points);
        files << folder.filePath(QStringLiteral("points%1.f32").arg(position));
        QFile file(files.back());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(points.data()), static_cast<qint64>(points.size() * sizeof(float))) !=
                static_cast<qint64>(points.size() * sizeof(float))) {
            state.SkipWithError("cannot write the sample points");
            return;
        }
    }
    const QString script = QStringLiteral(
        "import sys, time, vtk, numpy as np\n"
        "from vtk.util import numpy_support as ns\n"
        "n, voxel = 400, float(sys.argv[3])\n"
        "samples = (31000 + np.random.default_rng(1).integers(0, 1 << 14, size=(n, 512, 512))).astype(np.uint16)\n"
        "image = vtk.vtkImageData()\nimage.SetDimensions(512, 512, n)\nimage.SetSpacing(voxel, voxel, voxel)\n"
        "image.SetOrigin(-256 * voxel, -256 * voxel, -n / 2 * voxel)\n"
        "image.GetPointData().SetScalars(ns.numpy_to_vtk(samples.ravel(), deep=1, array_type=vtk.VTK_UNSIGNED_SHORT))\n"
        "probes = []\n"
        "for path in sys.argv[1:3]:\n"
        "    p = np.fromfile(path, dtype=np.float32).reshape(-1, 3)\n"
        "    pts = vtk.vtkPoints()\n    pts.SetData(ns.numpy_to_vtk(p, deep=1))\n"
        "    poly = vtk.vtkPolyData()\n    poly.SetPoints(pts)\n"
        "    probe = vtk.vtkProbeFilter()\n    probe.SetInputData(poly)\n    probe.SetSourceData(image)\n"
        "    probes.append((probe, len(p)))\n"
        "probes[0][0].Update()\n"
        "count = 10\nstart = time.perf_counter()\n"
        "for i in range(count):\n    probes[(i + 1) % 2][0].Modified()\n    probes[(i + 1) % 2][0].Update()\n"
        "print((time.perf_counter() - start) / count, probes[0][1])\n");
    for (auto _ : state) {
        const QList<QByteArray> fields =
            Tovo::Bench::RunPythonScript(script, {files[0], files[1], QString::number(kVoxel)});
        if (fields.size() != 2 || fields[1].toInt() <= 0) {
            state.SkipWithError("python3-vtk9 failed");
            return;
        }
        state.SetIterationTime(fields[0].toDouble());
        state.counters["points"] = fields[1].toDouble();
    }
}

} // namespace

BENCHMARK(BM_PanoramicCurveChange)->ArgName("slab_mm")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PanoramicCurveChangeVtk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();

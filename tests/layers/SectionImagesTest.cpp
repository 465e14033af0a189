// Section pictures against VTK's vtkImageReslice on the asymmetric phantom, axial slabs against
// the sample-by-sample slab, and the placement of panoramic cross-sections.
#include "tests/layers/VolumePhantom.h"
#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tovo::Layers::LayerContainer;
using Tovo::Math::Point;
using Tovo::Math::Vector;

QJsonArray Json(const Point& p) { return QJsonArray{p.x, p.y, p.z}; }

TEST(SectionImages, PlaneViewsMatchVtkReslice)
{
  const uint32_t W = 24, H = 24, N = 12;
  const float vx = 0.5f, vy = 0.5f, vz = 1.0f;
  LayerContainer volume;
  Tovo::Test::MakePhantom(volume, W, H, N, vx, vy, vz);
  volume.GetParameters().m_nImageRangeLow = 0;
  volume.GetParameters().m_nImageRangeHigh = 65535;
  QTemporaryDir dir;
  QFile raw(dir.filePath("volume.raw"));
  ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
  for (uint32_t l = 0; l < N; ++l) {
    raw.write(reinterpret_cast<const char*>(volume.GetLayer(l)->GetData()), W * H * 2);
  }
  raw.close();

  const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
  const struct {
    const char* name;
    Vector u, v;
    Point centre;
    float thickness;
    float offsets[2];
  } cases[] = {
      {"axial", Vector(1, 0, 0), Vector(0, 1, 0), Point(0.3f, -0.7f, 1.2f), 0.0f, {0, 0}},
      {"coronal", Vector(1, 0, 0), Vector(0, 0, -1), Point(-0.4f, 0.9f, 0.5f), 0.0f, {2, -1}},
      {"sagittal", Vector(0, 1, 0), Vector(0, 0, -1), Point(1.1f, 0.2f, -0.3f), 0.0f, {0, 0}},
      {"oblique", Vector(c30, s30, 0), Vector(0, c30, -s30) , Point(0.2f, 0.1f, 0.4f), 0.0f, {-1, 1}},
      {"axial slab", Vector(1, 0, 0), Vector(0, 1, 0), Point(0.3f, 0.2f, -0.6f), 4.0f, {0, 0}},
  };
  const int w = 20, h = 16;
  const float scale = 0.3f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    volume.GetParameters().m_fSliceThickness = c.thickness;
    Vector v = c.v;
    v.Normalize();
    Vector n = c.u.Cross(v);
    n.Normalize();
    const Vector slab = n * c.thickness;
    const Vector slabVoxels(slab.x / vx, slab.y / vy, slab.z / vz);
    const int samples = std::max(1, static_cast<int>(std::min(20.0f, slabVoxels.Length())));
    const QJsonObject parameters{{"size", QJsonArray{int(W), int(H), int(N)}},
                                 {"voxel", QJsonArray{vx, vy, vz}},
                                 {"picture", QJsonArray{w, h}},
                                 {"scale", scale},
                                 {"offsets", QJsonArray{c.offsets[0], c.offsets[1]}},
                                 {"centre", Json(c.centre)},
                                 {"u", Json(c.u)},
                                 {"v", Json(v)},
                                 {"slab", Json(slab)},
                                 {"samples", samples}};
    QFile json(dir.filePath("parameters.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(parameters).toJson());
    json.close();
    QByteArray reference;
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                     {Tovo::Test::SourceDir() + "/tests/layers/reslice_reference.py",
                                      raw.fileName(), json.fileName()},
                                     &reference),
              0);
    ASSERT_EQ(reference.size(), w * h * 8);
    const double* expected = reinterpret_cast<const double*>(reference.constData());

    Tovo::Images::ImageBuffer picture;
    ASSERT_TRUE(picture.Create(w, h));
    volume.RenderPlaneView(picture, c.centre, c.u, v, scale, c.offsets, 0);
    for (int r = 0; r < h; ++r) {
      for (int col = 0; col < w; ++col) {
        const uint8_t* pixel = picture.GetData() + (r * w + col) * 4;
        const int grey = static_cast<int>(expected[r * w + col] * 255.0 / 65535.0);
        ASSERT_NEAR(pixel[0], grey, 1) << "pixel " << col << ", " << r;
        ASSERT_EQ(pixel[0], pixel[2]);
        ASSERT_EQ(pixel[3], 255);
      }
    }
  }
}

// An axial slab is the in-plane interpolation of one plane of weighted layers; a layer carrying a
// mask (empty here, so nothing is tinted) makes the picture sample every slab point one by one.
// The two agree to one unit of the 16-bit samples, which the window below shows one to one as
// grey levels.
TEST(SectionImages, AxialSlabsEqualTheSampleBySampleSlab)
{
  Tovo::History::HistoryManager::GetInstance()->ClearHistory();
  const uint32_t W = 40, H = 30, N = 24;
  LayerContainer volume;
  Tovo::Test::MakePhantom(volume, W, H, N, 0.5f, 0.4f, 0.6f);
  for (uint32_t l = 0; l < N; ++l) {
    uint16_t* data = volume.GetLayer(l)->GetData();
    for (uint32_t i = 0; i < W * H; ++i) {
      data[i] = static_cast<uint16_t>(1000 + (i * 7 + l * 29) % 250);
    }
  }
  volume.GetParameters().m_nImageRangeLow = 1000;
  volume.GetParameters().m_nImageRangeHigh = 1255;
  const auto render = [&](const Point& centre, float thickness, const float offsets[2], float scale) {
    volume.GetParameters().m_fSliceThickness = thickness;
    Tovo::Images::ImageBuffer picture;
    EXPECT_TRUE(picture.Create(64, 48));
    volume.RenderPlaneView(picture, centre, Vector(1, 0, 0), Vector(0, 1, 0), scale, offsets, 0);
    return std::vector<uint8_t>(picture.GetData(), picture.GetData() + 64 * 48 * 4);
  };
  const struct {
    const char* name;
    Point centre;
    float thickness;
    float offsets[2];
    float scale;
    bool empty;
  } cases[] = {
      {"inside", Point(0.3f, -0.2f, 0.4f), 4.0f, {0, 0}, 0.3f, false},
      {"thicker than 20 samples", Point(-0.7f, 0.5f, 0.1f), 13.0f, {0, 0}, 0.37f, false},
      // A slab whose first sample lies outside the volume is empty; one whose last samples do
      // is the mean of the samples inside.
      {"first samples past the end layer", Point(0.0f, 0.0f, -6.5f), 6.0f, {0, 0}, 0.3f, true},
      {"last samples past the end layer", Point(0.0f, 0.0f, 6.5f), 6.0f, {0, 0}, 0.3f, false},
      {"picture partly outside", Point(2.0f, 1.0f, 0.0f), 3.0f, {25, -18}, 0.45f, false},
      {"slab wholly outside", Point(0.0f, 0.0f, 30.0f), 3.0f, {0, 0}, 0.3f, true},
  };
  std::vector<std::vector<uint8_t>> planes;
  for (const auto& c : cases) {
    planes.push_back(render(c.centre, c.thickness, c.offsets, c.scale));
  }
  ASSERT_TRUE(volume.CreateNewemptyMask(nullptr));
  ASSERT_TRUE(volume.GetMaskSets().back()->AddLayerMask(volume.GetLayer(N / 2), nullptr));
  volume.SetActiveMask(static_cast<int>(volume.GetMaskSets().size()) - 1, nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> sampled = render(c.centre, c.thickness, c.offsets, c.scale);
    int inside = 0;
    for (std::size_t p = 0; p < sampled.size(); p += 4) {
      ASSERT_NEAR(planes[i][p], sampled[p], 1) << "pixel " << (p / 4) % 64 << ", " << (p / 4) / 64;
      ASSERT_EQ(planes[i][p], planes[i][p + 2]);
      inside += sampled[p] != 0;
    }
    EXPECT_EQ(inside == 0, c.empty) << inside;
  }
  Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

// At one voxel a pixel, with the picture's pixels on the voxel centres, a flat section shows the
// samples themselves: every column and row of a layer, the last ones too, in every layer, the
// first and the last too. Sample (c, r, l) has its centre at x = (W/2 - c - 0.5) vx, y = (r + 0.5
// - H/2) vy, z = (N/2 - l - 0.5) vz; the picture runs along -x (columns) and +y (rows).
TEST(SectionImages, OneVoxelAPixelShowsEverySampleOfALayer)
{
  const uint32_t W = 6, H = 5, N = 4;
  const float voxel = 0.5f, vz = 0.6f;
  LayerContainer volume;
  Tovo::Test::MakePhantom(volume, W, H, N, voxel, voxel, vz);
  for (uint32_t l = 0; l < N; ++l) {
    uint16_t* data = volume.GetLayer(l)->GetData();
    for (uint32_t i = 0; i < W * H; ++i) {
      data[i] = static_cast<uint16_t>(1000 + (i * 37 + l * 101) % 255);
    }
  }
  volume.GetParameters().m_nImageRangeLow = 1000;
  volume.GetParameters().m_nImageRangeHigh = 1255;
  volume.GetParameters().m_fSliceThickness = 0.0f;
  const float none[2] = {0.0f, 0.0f};
  for (uint32_t l = 0; l < N; ++l) {
    SCOPED_TRACE(l);
    Tovo::Images::ImageBuffer picture;
    ASSERT_TRUE(picture.Create(W, H));
    volume.RenderPlaneView(picture, Point(0.0f, 0.0f, (N / 2.0f - l - 0.5f) * vz), Vector(-1, 0, 0),
                           Vector(0, 1, 0), voxel, none, 0);
    const uint16_t* samples = volume.GetLayer(l)->GetData();
    for (uint32_t i = 0; i < W * H; ++i) {
      ASSERT_EQ(picture.GetData()[i * 4], samples[i] - 1000) << "column " << i % W << ", row " << i / W;
    }
  }
}

TEST(PanoramicSlices, CurveOfFortyAndAHalfMillimetresGivesFortyCrossSections)
{
  LayerContainer volume;
  Tovo::Test::MakePhantom(volume, 24, 24, 12, 0.5f, 0.5f, 1.0f);
  Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
  p.m_Curves.m_nActiveCurve = 0;
  p.m_Curves.m_vecPoints[0] = {Point(0, 0, 0), Point(-40.5f, 0, 0)};
  p.m_Curves.m_StartAxisU[0] = Vector(1, 0, 0);
  p.m_Curves.m_StartAxisV[0] = Vector(0, 1, 0);
  p.m_fSliceStep = 1.0f;
  const float offsets[2] = {0, 0};
  std::vector<Tovo::Layers::SectionPlacement> placements;
  volume.CreatePanoramicSlices(nullptr, 0.2f, offsets, placements, 0, false);
  ASSERT_EQ(placements.size(), 40u);
  for (size_t i = 0; i < placements.size(); ++i) {
    // Centred between boundaries i and i + 1 millimetres along the curve, which runs to -x.
    EXPECT_NEAR(placements[i].centre.x, -(static_cast<float>(i) + 0.5f), 1e-3f) << i;
  }

  // A page of 2 x 1 cells starting at the current cross-section 5 shows the 6th and 7th.
  p.m_nCurrentSlice = 5;
  p.m_nSlicesColumns = 2;
  p.m_nSlicesRows = 1;
  Tovo::Images::ImageBuffer page;
  ASSERT_TRUE(page.Create(40, 20));
  volume.CreatePanoramicSlices(&page, 0.2f, offsets, placements, 0, false);
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_NEAR(placements[0].centre.x, -5.5f, 1e-3f);
  EXPECT_NEAR(placements[1].centre.x, -6.5f, 1e-3f);
  EXPECT_EQ(placements[1].x, 20);
  EXPECT_EQ(placements[1].width, 20);

  // One control point: nothing.
  p.m_Curves.m_vecPoints[0].resize(1);
  volume.CreatePanoramicSlices(nullptr, 0.2f, offsets, placements, 0, false);
  EXPECT_TRUE(placements.empty());
}

} // namespace

// The panoramic image and the cross-sections of the sample jaw CT (scripts/make-sample-data.sh)
// against numpy (panoramic_reference.py), which reads the series with pydicom and resamples it
// in the patient's millimetres along the same curve. The curve is drawn as the axial slice view
// of the DICOM layout draws it: its points in the view's axes, the view's axes with them. The
// reference puts the head at the top of both pictures and the patient's jaw where the series
// has it, so the pixels prove the orientation too. Pictures of both, side by side, go to
// "screenshots/panoramic" in the build folder.
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/SectionPlacement.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Tovo::Layers::LayerContainer;
using Tovo::Layers::SectionPlacement;
using Tovo::Math::Point;
using Tovo::Math::Vector;

// The axes of the DICOM layout's axial view: the patient's right on the screen's left, the back
// down (volume millimetres: x to the patient's right, y to the back, z to the head).
const Vector kAxialU(-1, 0, 0), kAxialV(0, 1, 0);
// A window from -500 to 2500 Hounsfield units (samples are offset by 32768).
constexpr int kLow = 32768 - 500, kHigh = 32768 + 2500;
// Control points on the lower dental arch of the sample jaw, from the patient's right to the
// left, in patient millimetres (x to the left, y to the back, z to the head).
const double kArch[5][3] = {{-28, 29.7, 4}, {-16, -9.8, 4}, {0, -21, 4}, {16, -9.8, 4}, {28, 29.7, 4}};

/// The sample series, written once and loaded into a volume.
class PanoramicImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(folder->path()));
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(folder && QDir(folder->filePath("ct")).exists());
        Tovo::Layers::LayerContainerDICOMLoader loader;
        loader.SetFolder(folder->filePath("ct/s000.dcm").toStdWString(), nullptr);
        ASSERT_TRUE(loader.Execute(&volume));
        ASSERT_EQ(volume.GetLayerCount(), 96u);
        Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        p.m_nImageRangeLow = kLow;
        p.m_nImageRangeHigh = kHigh;
        p.m_fSliceStep = 1.0f;
        p.m_Curves.m_nActiveCurve = 1;
        // Drawn point by point on the axial slice.
        for (const auto& a : kArch) {
            volume.AppendPanoramicPoint(Point(-a[0], a[1], a[2]), kAxialU, kAxialV);
        }
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// The request common to both kinds of picture.
    QJsonObject Request(const char* kind, float thickness, float scale, int w, int h, float ox, float oy) const
    {
        QJsonArray points;
        for (const auto& a : kArch) {
            points.append(QJsonArray{a[0], a[1], a[2]});
        }
        return QJsonObject{{"folder", folder->filePath("ct")},
                           {"kind", kind},
                           {"points", points},
                           {"step", volume.GetParameters().m_fSliceStep},
                           {"thickness", thickness},
                           {"scale", scale},
                           {"size", QJsonArray{w, h}},
                           {"offsets", QJsonArray{ox, oy}},
                           {"window", QJsonArray{kLow, kHigh}}};
    }

    /// Compares the picture with the reference's grey values (-1: not compared), writes both
    /// side by side; returns the number of pixels compared.
    static int Compare(const Tovo::Images::ImageBuffer& picture, const QJsonArray& grey, const QString& name)
    {
        const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
        EXPECT_EQ(grey.size(), w * h);
        QImage both(2 * w + 4, h, QImage::Format_RGB32);
        both.fill(Qt::darkRed);
        int compared = 0, worst = 0, worstAt = -1;
        for (int i = 0; i < w * h && i < grey.size(); ++i) {
            const int actual = picture.GetData()[4 * i];
            both.setPixel(i % w, i / w, qRgb(actual, actual, actual));
            const int expected = grey[i].toInt();
            if (expected < 0) {
                continue;
            }
            both.setPixel(w + 4 + i % w, i / w, qRgb(expected, expected, expected));
            ++compared;
            if (std::abs(actual - expected) > worst) {
                worst = std::abs(actual - expected);
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 1) << "pixel (" << worstAt % w << ", " << worstAt / w << ")";
        const QString shots = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/panoramic");
        QDir().mkpath(shots);
        both.save(shots + "/" + name + ".png");
        return compared;
    }

    static Point VolumeOf(const QJsonArray& patient)
    {
        return Point(static_cast<float>(-patient[0].toDouble()), static_cast<float>(patient[1].toDouble()),
                     static_cast<float>(patient[2].toDouble()));
    }

    static std::unique_ptr<QTemporaryDir> folder;
    LayerContainer volume;
};

std::unique_ptr<QTemporaryDir> PanoramicImage::folder;

// The unrolled jaw, one layer thick and with a slab of 5 mm (ten samples across the curve),
// panned up and sideways: the pixels of every strip are numpy's within one grey level, the strips
// sit where numpy cuts the curve, and the picture shows the crowns above the roots.
TEST_F(PanoramicImage, EqualsTheNumpyCurvedReformatForThinAndThickSlabs)
{
    struct Case {
        float thickness;
        float offsets[2];
        const char* name;
    };
    const Case cases[] = {{0.0f, {0.0f, 0.0f}, "image-one-layer"}, {5.0f, {-12.0f, 10.0f}, "image-slab-5mm"}};
    constexpr int w = 480, h = 160;
    constexpr float scale = 0.25f;
    QJsonArray requests;
    for (const Case& c : cases) {
        requests.append(Request("image", c.thickness, scale, w, h, c.offsets[0], c.offsets[1]));
    }
    const QJsonArray answers =
        Tovo::Test::RunPythonReference(Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (int i = 0; i < answers.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QJsonObject reference = answers[i].toObject();
        volume.GetParameters().m_fPanoramicThickness = c.thickness;
        EXPECT_NEAR(volume.GetActiveCurveLength(), reference["arc"].toDouble(), 1e-3);

        Tovo::Images::ImageBuffer picture;
        ASSERT_TRUE(picture.Create(w, h));
        std::vector<SectionPlacement> strips;
        volume.CreatePanoramicImage(picture, scale, c.offsets, strips);
        EXPECT_GT(Compare(picture, reference["grey"].toArray(), c.name), w * h * 8 / 10);

        const QJsonArray placements = reference["placements"].toArray();
        ASSERT_EQ(strips.size(), static_cast<std::size_t>(placements.size()));
        for (std::size_t s = 0; s < strips.size(); ++s) {
            const QJsonObject expected = placements[static_cast<int>(s)].toObject();
            Tovo::Test::ExpectPointNear(strips[s].centre, VolumeOf(expected["centre"].toArray()), 1e-3f);
            Tovo::Test::ExpectPointNear(strips[s].axisU, VolumeOf(expected["u"].toArray()), 1e-4f);
        }
    }
}

// The cross-sections of a page stand across the curve one step apart, centred at the height of
// the curve's section, and their pixels are numpy's within one grey level, for each grid layout
// from one cell to four by three, with a slab of one layer and of 2 mm.
TEST_F(PanoramicImage, CrossSectionsStandAcrossTheCurveAndEqualNumpy)
{
    struct Case {
        int columns, rows, current;
        float thickness;
        const char* name;
    };
    const Case cases[] = {{1, 1, 50, 0.0f, "slices-1x1"},
                          {2, 2, 20, 2.0f, "slices-2x2"},
                          {3, 2, 80, 0.0f, "slices-3x2"},
                          {4, 3, 0, 2.0f, "slices-4x3"}};
    constexpr int w = 480, h = 300;
    constexpr float scale = 0.2f;
    const float offsets[2] = {0.0f, 8.0f};
    // The curve's section 2 mm above the series' centre.
    constexpr float depth = 2.0f;
    volume.GetParameters().GetSection(true).m_Center = Point(3.0f, -4.0f, depth);
    QJsonArray requests;
    for (const Case& c : cases) {
        QJsonObject request = Request("slices", c.thickness, scale, w, h, offsets[0], offsets[1]);
        request["columns"] = c.columns;
        request["rows"] = c.rows;
        request["current"] = c.current;
        request["depth"] = depth;
        requests.append(request);
    }
    const QJsonArray answers =
        Tovo::Test::RunPythonReference(Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", requests);
    ASSERT_EQ(answers.size(), requests.size());
    Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    for (int i = 0; i < answers.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        p.m_nSlicesColumns = c.columns;
        p.m_nSlicesRows = c.rows;
        p.m_nCurrentSlice = c.current;
        p.m_fSliceThickness = c.thickness;
        const QJsonObject reference = answers[i].toObject();

        Tovo::Images::ImageBuffer page;
        ASSERT_TRUE(page.Create(w, h));
        std::vector<SectionPlacement> cells;
        volume.CreatePanoramicSlices(&page, scale, offsets, cells, 0, true);
        EXPECT_GT(Compare(page, reference["grey"].toArray(), c.name), w * h / 2);

        const QJsonArray placements = reference["placements"].toArray();
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.columns * c.rows));
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(placements.size()));
        for (std::size_t s = 0; s < cells.size(); ++s) {
            SCOPED_TRACE(s);
            const SectionPlacement& cell = cells[s];
            const QJsonObject expected = placements[static_cast<int>(s)].toObject();
            Tovo::Test::ExpectPointNear(cell.centre, VolumeOf(expected["centre"].toArray()), 1e-3f);
            Tovo::Test::ExpectPointNear(cell.axisU, VolumeOf(expected["u"].toArray()), 1e-4f);
            EXPECT_EQ(cell.x, (w / c.columns) * (static_cast<int>(s) % c.columns));
            EXPECT_EQ(cell.y, (h / c.rows) * (static_cast<int>(s) / c.columns));
            EXPECT_NEAR(cell.centre.z, depth, 1e-3f) << "at the height of the curve's section";
            EXPECT_NEAR(cell.axisV.z, -1.0f, 1e-6f) << "rows from the head down";
        }
        // One step apart along the curve, each across the curve's direction at its place.
        for (std::size_t s = 1; s + 1 < cells.size(); ++s) {
            const Vector along = cells[s + 1].centre - cells[s - 1].centre;
            EXPECT_NEAR(along.Length(), 2.0f * p.m_fSliceStep, 0.05f) << s;
            EXPECT_LT(std::fabs(Tovo::Math::Normalized(along).Dot(cells[s].axisU)), 0.03f) << s;
        }
    }
}

} // namespace

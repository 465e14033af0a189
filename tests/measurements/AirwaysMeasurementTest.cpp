// The airway measurement: its centre path and 0.3 mm samples against an independent spline
// evaluation (tests/measurements/airway_path.py, scipy), its section planes, and the colours of
// its mask surface.

#include "tests/support/TestSupport.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>

namespace Tovo::Test {
namespace {

using Math::Point;
using Measurements::AirwayPathPoint;
using Measurements::AirwaysMeasurement;

// A 200 x 200 x 200 mm volume of 1 mm voxels (one allocated layer gives the sizes, the others
// only count).
class AirwaysMeasurementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume.SetVoxelSizes(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(volume.AddLayer());
        ASSERT_TRUE(volume.GetLayer(0)->Allocate(200, 200, 8));
    }

    void AddControlPoints(AirwaysMeasurement& airway, const std::vector<Point>& points)
    {
        for (const Point& p : points) {
            AirwayPathPoint control;
            control.point = Math::GeometryObjectPoint(p, 0, 0);
            AirwaysMeasurement::VoxelOf(volume, p, control.voxel);
            airway.AddControlPoint(control, &volume);
        }
    }

    Layers::LayerContainer volume;
};

// A curved airway about 150 mm long.
std::vector<Point> CurvedAirway()
{
    return {Point(0, 0, 60), Point(8, 12, 25), Point(-6, 20, -10), Point(4, 16, -45), Point(-2, 30, -80)};
}

TEST_F(AirwaysMeasurementTest, PathSamplesAndSectionPlanesEqualTheIndependentSpline)
{
    AirwaysMeasurement airway(nullptr);
    AddControlPoints(airway, CurvedAirway());
    QJsonArray points;
    for (const Point& p : CurvedAirway())
        points.append(QJsonArray{double(p.x), double(p.y), double(p.z)});
    QTemporaryDir folder;
    QFile file(folder.filePath("airway.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"points", points}, {"step", 0.3}}).toJson());
    file.close();
    QByteArray out;
    const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/measurements/airway_path.py");
    ASSERT_EQ(RunProgram(SystemPython(), {script, file.fileName()}, &out), 0) << out.constData();
    const QJsonObject expected = QJsonDocument::fromJson(out).object();
    const QJsonArray samples = expected["samples"].toArray();
    const QJsonArray normals = expected["normals"].toArray();

    ASSERT_GT(samples.size(), 400);
    ASSERT_EQ(airway.GetSamples().size(), std::size_t(samples.size()));
    ASSERT_EQ(airway.GetSectionPlanes().size(), std::size_t(samples.size()));
    for (int i = 0; i < samples.size(); ++i) {
        const Point& p = airway.GetSamples()[std::size_t(i)].point.point;
        const QJsonArray e = samples[i].toArray();
        const QJsonArray n = normals[i].toArray();
        const Math::Plane& plane = airway.GetSectionPlanes()[std::size_t(i)];
        const float c[3] = {p.x, p.y, p.z};
        const float pn[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
        for (int k = 0; k < 3; ++k) {
            // The samples are stored as floats: 1e-6 plus the float rounding of the coordinate.
            EXPECT_NEAR(c[k], e[k].toDouble(), 1e-6 + FLT_EPSILON * std::fabs(e[k].toDouble())) << i;
            EXPECT_NEAR(pn[k], n[k].toDouble(), 1e-6) << i;
        }
        // The plane passes through its sample.
        EXPECT_NEAR(plane.SignedDistance(p), 0.0, 1e-4) << i;
    }
}

TEST_F(AirwaysMeasurementTest, AStraightPathOfTenMillimetresHasThirtyThreeSamples)
{
    AirwaysMeasurement airway(nullptr);
    AddControlPoints(airway, {Point(1, 2, 3), Point(1, 2, 13)});
    ASSERT_EQ(airway.GetSamples().size(), 33u);
    ExpectPointNear(airway.GetSamples()[0].point.point, Point(1, 2, 3.3f), 1e-5f);
    ExpectPointNear(airway.GetSamples()[32].point.point, Point(1, 2, 12.9f), 1e-4f);
    for (const Math::Plane& plane : airway.GetSectionPlanes())
        ExpectPointNear(plane.normal, Point(0, 0, 1), 1e-6f);
    // The voxel indices of a sample run against x and z.
    const AirwayPathPoint& first = airway.GetSamples()[0];
    EXPECT_EQ(first.voxel[0], int(100 - 1));
    EXPECT_EQ(first.voxel[1], int(2 + 100));
    EXPECT_EQ(first.voxel[2], int(100 - 3.3f));
    // No control point, no volume: no path.
    airway.ClearPoints();
    EXPECT_TRUE(airway.GetSamples().empty());
    EXPECT_EQ(airway.GetPointCount(), 0);
}

TEST_F(AirwaysMeasurementTest, TheMaskSurfaceTakesTheGradientColourOfTheLocalArea)
{
    AirwaysMeasurement airway(nullptr);
    AddControlPoints(airway, {Point(0, 0, 0), Point(0, 0, 3)});
    Math::Color color(0.1f, 0.2f, 0.3f, 0.4f);
    // Before an analysis there are no areas: the colour stays.
    airway.ColorPoint(Point(0, 0, 1), color);
    EXPECT_EQ(color.ToRGBA(), Math::Color(0.1f, 0.2f, 0.3f, 0.4f).ToRGBA());
    std::vector<float>& areas = airway.GetAreas();
    areas.assign(airway.GetSamples().size(), 0.0f);
    for (std::size_t i = 0; i < areas.size(); ++i)
        areas[i] = 50.0f + 20.0f * float(i);
    airway.ColorPoint(Point(0, 0, 1), color);
    EXPECT_EQ(color.ToRGBA(), Math::Color(1, 1, 1, 1).ToRGBA());
    airway.SetGradientStops({{50.0f, Math::Color(1, 0, 0, 1)}, {150.0f, Math::Color(0, 1, 0, 1)}});
    // Sample 2 lies at z 0.9 with area 90, sample 3 at z 1.2 with area 110: z 1.05 is area 100.
    airway.ColorPoint(Point(0.5f, -0.5f, 1.05f), color);
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(color.g, 0.5f, 1e-5f);
    EXPECT_EQ(color.b, 0.0f);
    // Before the first section plane no side changes: the last sample's area counts.
    airway.ColorPoint(Point(0, 0, 0.1f), color);
    EXPECT_EQ(color.ToRGBA(), Math::Color(0, 1, 0, 1).ToRGBA());

    AirwayPathPoint inside = airway.GetSamples()[3];
    AirwayPathPoint low, high;
    low.voxel[0] = low.voxel[1] = low.voxel[2] = 0;
    high.voxel[0] = high.voxel[1] = high.voxel[2] = 199;
    airway.SetBox(low, high);
    Math::Plane plane;
    float area = 0.0f;
    ASSERT_TRUE(airway.GetSectionAtPoint(inside, plane, area));
    EXPECT_NEAR(area, 110.0f, 1e-4f);
    ExpectPointNear(plane.normal, Point(0, 0, 1), 1e-6f);
    inside.voxel[2] = 300;
    EXPECT_FALSE(airway.GetSectionAtPoint(inside, plane, area));
}

} // namespace
} // namespace Tovo::Test

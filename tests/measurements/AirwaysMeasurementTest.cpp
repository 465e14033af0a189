// The airway measurement: its centre path and 0.3 mm samples against an independent spline
// evaluation (tests/measurements/airway_path.py, scipy), its section planes, and the colours of
// its mask surface, its width ends through a phantom lumen, and moving a control point.

#include "tests/layers/VolumePhantom.h"
#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>
#include <memory>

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
            airway.AddControlPoint(control, &study);
        }
    }

    Studies::Study study;
    Layers::LayerContainer& volume = study.GetLayerContainer();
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
    // Clearing the points drops the path and every result of an analysis with it.
    airway.GetAreas().assign(airway.GetSamples().size(), 12.5f);
    airway.GetSectionOutlines()[4].insert({Point(0, 0, 4.5f), Point(1, 0, 4.5f)});
    airway.ClearPoints();
    EXPECT_TRUE(airway.GetSamples().empty());
    EXPECT_TRUE(airway.GetSectionPlanes().empty());
    EXPECT_TRUE(airway.GetAreas().empty());
    EXPECT_TRUE(airway.GetSectionOutlines().empty());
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

TEST(AirwaySetControlPoint, RebuildsThePathAsIfPlacedThereShowsItAndRecordsOnlyWhenAsked)
{
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    history.ClearHistory();
    Studies::Study study(true);
    Layers::LayerContainer& volume = study.GetLayerContainer();
    MakePhantom(volume, 40, 40, 6, 0.5f, 0.5f, 1.0f);
    const auto airwayThrough = [&](const std::vector<Point>& points) {
        auto airway = std::make_unique<AirwaysMeasurement>(study.GetActiveGeometry());
        for (const Point& p : points) {
            AirwayPathPoint control;
            control.point = Math::GeometryObjectPoint(p, -1);
            airway->AddControlPoint(control, &study);
        }
        return airway;
    };
    const std::vector<Point> before = {Point(0, 0, 20), Point(3, 2, 0), Point(-1, 4, -20)};
    const std::vector<Point> after = {Point(0, 0, 20), Point(-4, 6, 1), Point(-1, 4, -20)};
    const auto airway = airwayThrough(before);
    const auto expected = airwayThrough(after);
    // Their second points ran the analysis, whose new masks are undo steps of their own.
    history.ClearHistory();
    const std::vector<AirwayPathPoint> samplesBefore = airway->GetSamples();
    const auto expectSamples = [](const std::vector<AirwayPathPoint>& actual, const std::vector<AirwayPathPoint>& wanted) {
        ASSERT_EQ(actual.size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i)
            EXPECT_EQ(actual[i].point.point, wanted[i].point.point) << i;
    };

    // Out of range: refused, nothing recorded.
    for (int index : {-1, 3})
        EXPECT_FALSE(airway->SetControlPoint(index, Math::GeometryObjectPoint(after[1], -1), 1, 2, 3, true, &study))
            << index;
    EXPECT_FALSE(history.CanUndo());

    // Without a study nothing is recorded, even when asked.
    ASSERT_TRUE(airway->SetControlPoint(1, Math::GeometryObjectPoint(before[1], -1), 0, 0, 0, true, nullptr));
    EXPECT_FALSE(history.CanUndo());
    // A drag of a hidden airway: the first step records, the later ones do not; the path follows
    // each step, the point keeps its object and face, and the airway shows again.
    airway->GetState().visible = false;
    ASSERT_TRUE(airway->SetControlPoint(1, Math::GeometryObjectPoint(Point(9, 9, 9), -1), 0, 0, 0, true, &study));
    ASSERT_TRUE(airway->SetControlPoint(1, Math::GeometryObjectPoint(after[1], 0x1234, 56), 17, 23, 4, false, &study));
    const AirwayPathPoint& moved = airway->GetState().controlPoints[1];
    EXPECT_EQ(moved.point.point, after[1]);
    EXPECT_EQ(moved.point.objectId, 0x1234);
    EXPECT_EQ(moved.point.index, 56);
    EXPECT_TRUE(airway->IsVisible());
    EXPECT_EQ(std::vector<int>(moved.voxel, moved.voxel + 3), (std::vector<int>{17, 23, 4}));
    EXPECT_FALSE(airway->IsComplete());
    expectSamples(airway->GetSamples(), expected->GetSamples());

    history.Undo();
    EXPECT_FALSE(history.CanUndo()) << "one undo step for the drag";
    EXPECT_EQ(airway->GetState().controlPoints[1].point.point, before[1]);
    expectSamples(airway->GetSamples(), samplesBefore);
    history.Redo();
    expectSamples(airway->GetSamples(), expected->GetSamples());
    history.ClearHistory();
}

TEST(AirwayWidthEnds, WalkThroughTheMaskToTheLastLumenPointOnEachSide)
{
    History::HistoryManager::GetInstance()->ClearHistory();
    Studies::Study study(true);
    // 40 x 40 voxels of 0.5 mm in 6 layers of 1 mm; the lumen is the disk of radius 8 voxels
    // around column 20, row 20 in every layer.
    Layers::LayerContainer& volume = study.GetLayerContainer();
    MakePhantom(volume, 40, 40, 6, 0.5f, 0.5f, 1.0f);
    AirwaysMeasurement airway(nullptr);
    // The voxel centre of column 20, row 20, layer 3 in the volume's world space.
    const Point centre(10.0f - 20.5f * 0.5f, 20.5f * 0.5f - 10.0f, 3.0f - 3.5f);
    Point first, second;
    airway.GetWidthEnds(&study, centre, Math::Vector(1, 0, 0), first, second);
    EXPECT_EQ(first, centre); // no mask: both ends stay at the start
    EXPECT_EQ(second, centre);

    ASSERT_TRUE(airway.CreateMask(&study, nullptr));
    Layers::LayerMaskContainer* mask = airway.GetMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(airway.CreateMask(&study, nullptr));
    EXPECT_EQ(airway.GetMask(), mask);
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
        auto* bits = new Layers::LayerMask;
        ASSERT_TRUE(bits->Create(40, 40));
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 40; ++column)
                bits->SetBit(column, row, (column - 20) * (column - 20) + (row - 20) * (row - 20) <= 64);
        ASSERT_TRUE(mask->AddLayerMask(volume.GetLayer(l), bits));
    }
    // Along x the lumen holds columns 12 to 28: x from -4.5 to 4.0 (the column index falls as x
    // grows); along y rows 12 to 28: y from -4.0 to 4.5. The walk keeps the last step inside.
    const struct {
        Math::Vector direction;
        Point first, second;
    } rows[] = {
        {Math::Vector(1, 0, 0), Point(-4.45f, centre.y, centre.z), Point(3.95f, centre.y, centre.z)},
        {Math::Vector(0, 2, 0), Point(centre.x, -3.95f, centre.z), Point(centre.x, 4.45f, centre.z)},
    };
    for (const auto& row : rows) {
        airway.GetWidthEnds(&study, centre, row.direction, first, second);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((&first.x)[k], (&row.first.x)[k], 1e-4f) << k;
            EXPECT_NEAR((&second.x)[k], (&row.second.x)[k], 1e-4f) << k;
        }
    }
    // A path that crosses the slice at a right angle gives the slice view a zero direction: the
    // walk has no step to take, so both ends stay at the start (inside the lumen, on set bits).
    first = second = Point(1, 1, 1);
    airway.GetWidthEnds(&study, centre, Math::Vector(0, 0, 0), first, second);
    EXPECT_EQ(first, centre);
    EXPECT_EQ(second, centre);
    History::HistoryManager::GetInstance()->ClearHistory();
}

TEST(AirwayMask, CreatedAsTheAirwaysOwnAndItsNameAndColourAreEditedThroughTheMeasurement)
{
    History::HistoryManager::GetInstance()->ClearHistory();
    Studies::Study study(true);
    MakePhantom(study.GetLayerContainer(), 8, 8, 2, 0.5f, 0.25f, 2.0f);
    AirwaysMeasurement airway(nullptr);
    // Without a mask: white, no name, and the setters change nothing.
    const Math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(airway.GetMaskColor().ToRGBA(), white.ToRGBA());
    EXPECT_EQ(airway.GetMaskName(), L"");
    airway.SetMaskName(L"Lumen", nullptr);
    airway.SetMaskColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(airway.GetMaskName(), L"");
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());

    ASSERT_TRUE(airway.CreateMask(&study, nullptr));
    Layers::LayerMaskContainer* mask = airway.GetMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetKind(), 1); // the volume's own mask sets are kind 0
    const std::wstring firstName = mask->GetName();
    EXPECT_EQ(airway.GetMaskName(), firstName);
    EXPECT_EQ(airway.GetMaskColor().ToRGBA(), mask->GetColor().ToRGBA());

    History::HistoryManager::GetInstance()->ClearHistory();
    airway.SetMaskName(L"Lumen", nullptr);
    const Math::Color green(0.0f, 1.0f, 0.0f, 1.0f);
    airway.SetMaskColor(green, nullptr);
    EXPECT_EQ(mask->GetName(), L"Lumen");
    EXPECT_EQ(airway.GetMaskColor().ToRGBA(), green.ToRGBA());
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(airway.GetMaskName(), firstName);
    History::HistoryManager::GetInstance()->ClearHistory();
}

TEST(AirwayVoxelDiagonal, IsTwiceTheSquaredDiagonalOfOneVoxel)
{
    EXPECT_EQ(AirwaysMeasurement::GetVoxelDiagonalSquared(nullptr), 0.0f);
    Studies::Study study(true);
    MakePhantom(study.GetLayerContainer(), 8, 8, 2, 0.5f, 0.25f, 2.0f);
    // 2 (0.25 + 0.0625 + 4) by hand.
    EXPECT_FLOAT_EQ(AirwaysMeasurement::GetVoxelDiagonalSquared(&study), 8.625f);
}

} // namespace
} // namespace Tovo::Test

// The wafer plane points estimated from the jaws, the outline rectangle on the plane and clearing.

#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/Plane.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tovo::Math::Point;

namespace {

// Point cloud of a jaw: a grid of points on the plane z = height over x0..x1, y0..y1.
void MakeSheet(Tovo::Geometry::GeometryObject* object, float x0, float x1, float y0, float y1, float height)
{
    std::vector<Point> points;
    for (float x = x0; x <= x1 + 1e-4f; x += 0.5f)
        for (float y = y0; y <= y1 + 1e-4f; y += 0.5f)
            points.emplace_back(x, y, height);
    object->CreateVertices(static_cast<unsigned>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        object->GetVertices()[i].position = points[i];
}

class WaferPlane : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.GetParameters().sceneMatrix = Tovo::Math::Matrix();
        scene.AddObserver(&recorder);
    }
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    Tovo::Geometry::GeometryObject* Add(int id, float x0, float x1, float height)
    {
        Tovo::Geometry::GeometryObject* object = scene.AddGeometryObject(id, L"Jaw");
        MakeSheet(object, x0, x1, -10.0f, 10.0f, height);
        scene.OrderObjects();
        return object;
    }
    std::vector<Point>& PlanePoints() { return scene.GetParameters().planePoints; }
    // Extent along x of the outline's four corners.
    std::pair<float, float> OutlineX()
    {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = 3; i < PlanePoints().size(); ++i) {
            lo = std::min(lo, PlanePoints()[i].x);
            hi = std::max(hi, PlanePoints()[i].x);
        }
        return {lo, hi};
    }

    Tovo::Geometry::Geometry scene;
    Tovo::Test::SceneNotificationRecorder recorder;
};

TEST_F(WaferPlane, EstimatesPointsBetweenTheJawsAndOutlinesThem)
{
    Add(Tovo::Test::MaxillaModelId, -20.0f, 20.0f, 3.0f);
    Add(Tovo::Test::MandibleModelId, -20.0f, 20.0f, -3.0f);
    scene.CalculateWaferPlanePoints();
    ASSERT_GE(PlanePoints().size(), 3u);
    for (const Point& p : PlanePoints())
        EXPECT_NEAR(p.z, 0.0f, 1e-3);

    scene.CalculateWaferPlaneOutline();
    ASSERT_EQ(PlanePoints().size(), 7u);
    Tovo::Math::Plane plane;
    plane.SetFromPoints(PlanePoints()[0], PlanePoints()[1], PlanePoints()[2]);
    for (size_t i = 3; i < 7; ++i)
        EXPECT_NEAR(plane.Distance(PlanePoints()[i]), 0.0, 1e-3) << "corner " << i;
    // Both sheets lie within the default heights (4) of the plane: the rectangle covers them
    // with a margin of 1 (the plane across is tilted slightly towards (0, -1000, 0)).
    const auto [lo, hi] = OutlineX();
    EXPECT_NEAR(lo, -21.0f, 0.05);
    EXPECT_NEAR(hi, 21.0f, 0.05);

    // Recomputing drops the old corners first.
    scene.CalculateWaferPlaneOutline();
    EXPECT_EQ(PlanePoints().size(), 7u);
}

// An arch of n vertices: vertex i at t = -1 + 2 (i / (n - 1))^power on x = half t,
// y = depth (t^2 - 1), z = height + amplitude sin(wave i); a power other than 1 crowds the vertices
// towards one end, so that block means and vertex means differ.
struct ArchCloud {
    int id;
    int count;
    double half, depth, height, power, wave, amplitude;
};

void MakeArch(Tovo::Geometry::GeometryObject* object, const ArchCloud& arch)
{
    object->CreateVertices(static_cast<unsigned>(arch.count));
    for (int i = 0; i < arch.count; ++i) {
        const double t = -1.0 + 2.0 * std::pow(i / (arch.count - 1.0), arch.power);
        object->GetVertices()[i].position =
            Point(static_cast<float>(arch.half * t), static_cast<float>(arch.depth * (t * t - 1.0)),
                  static_cast<float>(arch.height + arch.amplitude * std::sin(arch.wave * i)));
    }
}

// Arches of uneven density in both jaws, an object of neither jaw at the last id that takes part
// (it counts with the lower jaw) and a wide one just past it (it never counts): the three
// estimated points and the four corners are those of the numpy reference, which takes the block
// means, the three regions and the slab of each jaw's height from the definition.
TEST_F(WaferPlane, EstimateAndOutlineOfUnevenArchesAsNumpyComputesThem)
{
    const int firstOutside = Tovo::Geometry::GeometryObjectTypes::GetAdditionalObjectBaseId() + 1;
    const ArchCloud arches[] = {
        {Tovo::Test::MaxillaModelId, 2300, 25, 22, 3, 1.3, 0.7, 1.5},
        {Tovo::Test::MandibleModelId, 1700, 23, 20, -3, 0.8, 1.1, 1.5},
        {firstOutside - 1, 300, 5, 3, -1, 1.0, 0.3, 0.5},
        {firstOutside, 500, 60, 0, 0, 1.0, 0.2, 0.1},
    };
    QStringList arguments{Tovo::Test::SourceDir() + QStringLiteral("/tests/geometry/wafer_plane_reference.py")};
    arguments << QString::number(scene.GetParameters().waferMaxillaHeight, 'g', 9)
              << QString::number(scene.GetParameters().waferMandibleHeight, 'g', 9);
    for (const ArchCloud& arch : arches) {
        MakeArch(scene.AddGeometryObject(arch.id, L"Arch"), arch);
        if (arch.id >= firstOutside)
            continue;
        for (double v : {static_cast<double>(arch.count), arch.half, arch.depth, arch.height, arch.power, arch.wave,
                         arch.amplitude})
            arguments << QString::number(v, 'g', 17);
        arguments << (arch.id == Tovo::Test::MaxillaModelId ? QStringLiteral("1") : QStringLiteral("0"));
    }
    scene.OrderObjects();
    QByteArray out;
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), arguments, &out), 0);
    const QList<QByteArray> fields = out.trimmed().split(' ');
    ASSERT_EQ(fields.size(), 21);

    scene.CalculateWaferPlanePoints();
    ASSERT_EQ(PlanePoints().size(), 3u);
    scene.CalculateWaferPlaneOutline();
    ASSERT_EQ(PlanePoints().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        Tovo::Test::ExpectPointNear(PlanePoints()[i],
                                    Point(fields[3 * i].toFloat(), fields[3 * i + 1].toFloat(),
                                          fields[3 * i + 2].toFloat()),
                                    2e-3f);
    }
}

TEST_F(WaferPlane, OneJawAloneGivesNoPoints)
{
    Add(Tovo::Test::MaxillaModelId, -20.0f, 20.0f, 3.0f);
    PlanePoints() = {Point(1, 2, 3)};
    scene.CalculateWaferPlanePoints();
    EXPECT_TRUE(PlanePoints().empty());
    scene.CalculateWaferPlaneOutline();
    EXPECT_TRUE(PlanePoints().empty());
}

TEST_F(WaferPlane, VisibleTeethReplaceTheirJawModelAndHeightsWidenTheSlab)
{
    Add(Tovo::Test::MaxillaModelId, -30.0f, 30.0f, 3.0f);
    Tovo::Geometry::GeometryObject* tooth = Add(Tovo::Test::ToothElevenId, -5.0f, 5.0f, 3.0f);
    Add(Tovo::Test::MandibleModelId, -8.0f, 8.0f, -6.0f);
    PlanePoints() = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};

    struct Case {
        const char* name;
        bool toothVisible;
        float mandibleHeight;
        float expectedHi;
    };
    for (const Case& c : {Case{"tooth shown", true, 4.0f, 6.0f}, Case{"tooth hidden", false, 4.0f, 31.0f},
                          Case{"tooth shown, lower jaw reached", true, 7.0f, 9.0f}}) {
        SCOPED_TRACE(c.name);
        tooth->GetParameters()->visible = c.toothVisible;
        scene.GetParameters().waferMandibleHeight = c.mandibleHeight;
        scene.CalculateWaferPlaneOutline();
        ASSERT_EQ(PlanePoints().size(), 7u);
        EXPECT_NEAR(std::fabs(OutlineX().second), c.expectedHi, 0.05);
    }
}

TEST_F(WaferPlane, ClearingTakesOneUndoStepAndNotifies)
{
    PlanePoints() = {Point(0, 0, 0), Point(1, 0, 0)};
    scene.ClearWaferPlanePoints();
    EXPECT_EQ(PlanePoints().size(), 2u);
    EXPECT_TRUE(recorder.calls.empty());

    PlanePoints() = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    scene.ClearWaferPlanePoints();
    EXPECT_TRUE(PlanePoints().empty());
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 1);
    EXPECT_EQ(recorder.Count("UpdateState"), 1);
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(PlanePoints().size(), 3u);
}

} // namespace

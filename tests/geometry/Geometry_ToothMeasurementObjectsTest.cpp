// Tooth measurements bound to the meshes of their teeth once the jaws are segmented: the points
// of each two-point kind move from the jaw scan to the two teeth it spans, as one undo step;
// kinds that measure one tooth and kinds absent from the scene are left alone.

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Measurements::PointToPointMeasurement;

constexpr int JawId = 0x100;
constexpr int Face = 7;

class SceneToothMeasurementObjects : public ::testing::Test {
protected:
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    // The kind's measurement with both points picked on the jaw scan.
    PointToPointMeasurement& Measured(int kind)
    {
        auto* measurement = dynamic_cast<PointToPointMeasurement*>(scene.GetToothMeasurement(kind));
        EXPECT_NE(measurement, nullptr);
        measurement->AppendPointWithHistorySet(Math::GeometryObjectPoint(Math::Point(1, 2, 3), JawId, Face), nullptr);
        measurement->AppendPointWithHistorySet(Math::GeometryObjectPoint(Math::Point(4, 5, 6), JawId, Face), nullptr);
        return *measurement;
    }
    static void ExpectOn(const PointToPointMeasurement& measurement, int first, int second, int face)
    {
        const auto& points = measurement.GetState().points;
        EXPECT_EQ(points[0].objectId, first);
        EXPECT_EQ(points[1].objectId, second);
        EXPECT_EQ(points[0].index, face);
        EXPECT_EQ(points[1].index, face);
        EXPECT_EQ(points[0].point, Math::Point(1, 2, 3));
    }

    Geometry::Geometry scene;
};

TEST_F(SceneToothMeasurementObjects, TwoPointKindsGoToTheirTeethAsOneUndoStep)
{
    // Kind, then the mesh ids of its teeth: an upper tooth is FDI x 256, a lower one
    // (256 + FDI) x 256.
    const struct {
        int kind;
        int first, second;
    } cases[] = {
        {32, 0xF00, 0x1000},     // 15-16
        {38, 0x12300, 0x12400},  // 35-36
        {44, 0xD00, 0xF00},      // 13-15
        {59, 0x1500, 0xB00},     // 21-11, a PAR segment across the midline
        {70, 0x12900, 0x11F00},  // 41-31
        {48, 0x1000, 0x1A00},    // 16-26
        {124, 0x12100, 0x12B00}, // 33-43
    };
    for (const auto& c : cases)
        Measured(c.kind);
    PointToPointMeasurement& width = Measured(4); // one tooth's width: no pair
    const std::size_t kinds = scene.GetToothMeasurements().size();
    HistoryManager::GetInstance()->ClearHistory();

    scene.InitToothMeasurementObjects(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ExpectOn(dynamic_cast<PointToPointMeasurement&>(*scene.GetToothMeasurement(c.kind)), c.first, c.second, 0);
    }
    ExpectOn(width, JawId, JawId, Face);
    EXPECT_EQ(scene.GetToothMeasurements().size(), kinds);

    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ExpectOn(dynamic_cast<PointToPointMeasurement&>(*scene.GetToothMeasurement(c.kind)), JawId, JawId, Face);
    }
}

TEST_F(SceneToothMeasurementObjects, IntoAGivenSetAndWithoutMeasurementsNothingIsCreated)
{
    History::HistorySet set;
    scene.InitToothMeasurementObjects(&set);
    EXPECT_TRUE(scene.GetToothMeasurements().empty());
    EXPECT_EQ(set.GetCommandCount(), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    Measured(121);
    HistoryManager::GetInstance()->ClearHistory();
    scene.InitToothMeasurementObjects(&set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    ExpectOn(dynamic_cast<PointToPointMeasurement&>(*scene.GetToothMeasurement(121)), 0xD00, 0x1700, 0); // 13-23
}

} // namespace
} // namespace Tovo::Test

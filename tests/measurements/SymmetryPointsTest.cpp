// The symmetry analysis points of a scene: the axis, the side rule of the jaw pairs with its
// hint, picking by combined index, the distance table, the settings and their undo steps, and
// the scene's line clipping to its rectangle.

#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/Symetry.h"

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;
using Measurements::Symetry;

History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

GeometryObjectPoint On(float x, float y, float z, int id = -1)
{
    return GeometryObjectPoint(Point(x, y, z), id, 0);
}

class SymmetryPointsTest : public SceneFixture {
protected:
    // The axis along y through x = 0 (tilted in z: only its feet on the horizontal plane count).
    Symetry& WithAxis()
    {
        Symetry& symetry = *scene->GetSymetry();
        EXPECT_TRUE(symetry.AddPoint(On(0, -10, 5)));
        EXPECT_TRUE(symetry.AddPoint(On(0, 10, -3)));
        EXPECT_TRUE(symetry.AddPoint(On(2, 4, 0)));
        Manager().ClearHistory();
        return symetry;
    }
};

TEST_F(SymmetryPointsTest, ThreeAxisPointsThenPairsOnOppositeSides)
{
    Symetry& symetry = *scene->GetSymetry();
    EXPECT_TRUE(symetry.AddPoint(On(0, -10, 5)));
    EXPECT_TRUE(symetry.AddPoint(On(0, 10, -3)));
    EXPECT_TRUE(symetry.AddPoint(On(2, 4, 0)));
    EXPECT_EQ(symetry.GetList(Symetry::AxisList).size(), 3u);
    // Each axis point is one undo step.
    Manager().Undo();
    EXPECT_EQ(symetry.GetList(Symetry::AxisList).size(), 2u);
    Manager().Redo();
    EXPECT_EQ(symetry.GetList(Symetry::AxisList).size(), 3u);
    Manager().ClearHistory();

    const struct {
        Point point;
        bool taken;
        bool hint;
        int pair;
    } rows[] = {
        {Point(5, 1, 0), true, false, 0},    // an empty list takes either side
        {Point(3, 2, 0), false, true, 0},    // the open pair needs the other side
        {Point(-4, 1, 0), true, false, 0},   // the pair is closed
        {Point(-2, 3, 0), false, false, 0},  // a new pair starts on the first point's side
        {Point(6, -1, 1), true, false, 1},
        {Point(-7, -1, 1), true, false, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(symetry.AddPoint(On(row.point.x, row.point.y, row.point.z)), row.taken) << row.point.x;
        EXPECT_EQ(symetry.HasSideHint(), row.hint) << row.point.x;
        EXPECT_EQ(symetry.GetSettings().currentPair, row.pair) << row.point.x;
    }
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList).size(), 4u);
    EXPECT_TRUE(symetry.GetList(Symetry::MandibleList).empty());

    std::vector<Measurements::SymetryDistance> first, second;
    symetry.GetDistances(first, second);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    const float expectedFirst[] = {5, 6};
    const float expectedSecond[] = {4, 7};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(first[i].distance, expectedFirst[i]);
        EXPECT_FLOAT_EQ(second[i].distance, expectedSecond[i]);
    }

    // Each accepted jaw point is one undo step, its pair number restored with it.
    Manager().Undo();
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList).size(), 3u);
    EXPECT_EQ(symetry.GetSettings().currentPair, 1);
    Manager().Undo();
    EXPECT_EQ(symetry.GetSettings().currentPair, 0);
}

TEST_F(SymmetryPointsTest, ARejectedPointShowsTheQuadBesideTheAxis)
{
    Symetry& symetry = WithAxis();
    ASSERT_TRUE(symetry.AddPoint(On(5, 1, 0)));
    ASSERT_FALSE(symetry.AddPoint(On(3, 2, 0)));
    // The axis feet reach across the scene's rectangle (y from -3 to 6); the normal of the
    // plane is (-1, 0, 0) and the point lies behind it, so the quad is 50 mm along +x.
    const auto& corners = symetry.GetHintCorners();
    EXPECT_EQ(corners[0], Point(0, -3, 0));
    EXPECT_EQ(corners[1], Point(0, 6, 0));
    EXPECT_EQ(corners[2], Point(50, 6, 0));
    EXPECT_EQ(corners[3], Point(50, -3, 0));
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList).size(), 1u);
}

TEST_F(SymmetryPointsTest, UndoAndRedoDropTheHintOfARejectedPoint)
{
    Symetry& symetry = WithAxis();
    ASSERT_TRUE(symetry.AddPoint(On(5, 1, 0)));
    ASSERT_FALSE(symetry.AddPoint(On(3, 2, 0)));
    ASSERT_TRUE(symetry.HasSideHint());
    // The rejected point recorded nothing: the undo takes out the accepted one, and the quad
    // that asked for its partner on the other side no longer applies.
    Manager().Undo();
    EXPECT_TRUE(symetry.GetList(Symetry::MaxillaList).empty());
    EXPECT_FALSE(symetry.HasSideHint());
    Manager().Redo();
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList).size(), 1u);
    EXPECT_FALSE(symetry.HasSideHint());
}

TEST_F(SymmetryPointsTest, PickingCountsAxisPointsFirstAndADragIsOneStep)
{
    Symetry& symetry = WithAxis();
    ASSERT_TRUE(symetry.AddPoint(On(5, 1, 0, MaxillaModelId)));
    Manager().ClearHistory();
    const Math::Matrix view;
    EXPECT_EQ(symetry.PickPoint(0.0f, -10.0f, &view, false), 0);
    EXPECT_EQ(symetry.PickPoint(2.0f, 4.0f, &view, false), 2);
    EXPECT_EQ(symetry.PickPoint(5.0f, 1.011f, &view, false), -1);
    EXPECT_EQ(symetry.PickPoint(5.0f, 1.0099f, &view, false), 3);
    EXPECT_FALSE(Manager().CanUndo());

    const int picked = symetry.PickPoint(5.0f, 1.005f, &view, true);
    ASSERT_EQ(picked, 3);
    for (int step = 1; step <= 5; ++step)
        symetry.SetPoint(picked, On(5.0f + float(step), 1, 0, MaxillaModelId));
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList)[0]->point, Point(10, 1, 0));
    Manager().Undo();
    EXPECT_EQ(symetry.GetList(Symetry::MaxillaList)[0]->point, Point(5, 1, 0));
    EXPECT_FALSE(Manager().CanUndo());

    // Jaw points on hidden meshes, and all jaw points while disabled, are not offered.
    History::HistorySet scratch;
    Mesh(MaxillaModelId)->SetVisible(false, &scratch);
    EXPECT_EQ(symetry.PickPoint(5.0f, 1.0f, &view, false), -1);
    Mesh(MaxillaModelId)->SetVisible(true, &scratch);
    symetry.SetEnabled(false);
    EXPECT_EQ(symetry.PickPoint(5.0f, 1.0f, &view, false), -1);
}

TEST_F(SymmetryPointsTest, SettingsAreOneStepEachAndEnterTheSymmetryPickMode)
{
    Symetry& symetry = WithAxis();
    symetry.SetCurrentPair(2);
    symetry.SetCurrentPair(2); // unchanged: no step
    symetry.SetMaxilla(false);
    EXPECT_TRUE(symetry.IsMandible());
    EXPECT_EQ(symetry.GetSettings().currentPair, 0);
    EXPECT_EQ(scene->GetParameters().pickMode, 17);
    // The mandible points are edited now.
    ASSERT_TRUE(symetry.AddPoint(On(-3, 0, 0)));
    EXPECT_EQ(symetry.GetList(Symetry::MandibleList).size(), 1u);
    Manager().Undo();
    EXPECT_TRUE(symetry.GetList(Symetry::MandibleList).empty());
    Manager().Undo();
    EXPECT_FALSE(symetry.IsMandible());
    EXPECT_EQ(symetry.GetSettings().currentPair, 2);
    Manager().Undo();
    EXPECT_EQ(symetry.GetSettings().currentPair, 0);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_FALSE(Manager().CanUndo());
}

TEST_F(SymmetryPointsTest, DisabledAnalysisMeasuresTheToothWidthMidpoints)
{
    Symetry& symetry = WithAxis();
    symetry.SetEnabled(false);
    EXPECT_TRUE(symetry.AddPoint(On(1, 1, 1))); // taken as nothing
    EXPECT_TRUE(symetry.GetList(Symetry::MaxillaList).empty());
    // Tooth 12 (kind 1) and tooth 22 (kind 9) measured; the others missing or cleared.
    auto* right = dynamic_cast<Measurements::PointToPointMeasurement*>(scene->GetToothMeasurement(1));
    right->AppendPoint(On(3, 0, 0));
    right->AppendPoint(On(5, 2, 0));
    auto* left = dynamic_cast<Measurements::PointToPointMeasurement*>(scene->GetToothMeasurement(9));
    left->AppendPoint(On(-6, 0, 0));
    left->AppendPoint(On(-2, 0, 0));
    scene->GetToothMeasurement(2)->Clear();
    std::vector<Measurements::SymetryDistance> first, second;
    symetry.GetDistances(first, second);
    ASSERT_EQ(first.size(), 7u);
    ASSERT_EQ(second.size(), 7u);
    EXPECT_FLOAT_EQ(first[1].distance, 4.0f);
    EXPECT_EQ(first[1].point, Point(4, 1, 0));
    EXPECT_FLOAT_EQ(second[1].distance, 4.0f);
    EXPECT_EQ(first[2].distance, 0.0f);
    EXPECT_EQ(first[2].point, Point(0, 0, 0));
}

TEST_F(SymmetryPointsTest, LinesAreClippedToTheScenesRectangle)
{
    // The fixture's meshes span x from 0 to 6 and y from -3 to 6.
    const struct {
        Point a, b;
        Point clippedA, clippedB;
    } rows[] = {
        {Point(1, 0, 7), Point(1, 1, 7), Point(1, -3, 7), Point(1, 6, 7)},  // vertical
        {Point(2, 2, 0), Point(3, 2, 0), Point(0, 2, 0), Point(6, 2, 0)},   // horizontal
        {Point(0, -3, 1), Point(1, -2, 2), Point(0, -3, 1), Point(6, 3, 2)}, // diagonal, z kept
        {Point(9, 0, 0), Point(9, 1, 0), Point(9, 0, 0), Point(9, 1, 0)},   // misses: unchanged
        {Point(2, 2, 0), Point(2, 2, 5), Point(2, 2, 0), Point(2, 2, 5)},   // no x/y line
    };
    for (const auto& row : rows) {
        Point a = row.a, b = row.b;
        scene->ClipLineToBoxXY(a, b);
        EXPECT_EQ(a, row.clippedA) << row.a.x << "," << row.a.y;
        EXPECT_EQ(b, row.clippedB) << row.a.x << "," << row.a.y;
    }
}

} // namespace
} // namespace Tovo::Test

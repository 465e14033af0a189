// Removal of a region note's marks from the meshes as one undo step, the pick of a tooth
// measurement's point in the analysis tab, the head orientation from the Frankfort-plane points
// and the tooth-axis and midline measurements.
#include "SceneFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/FrankfortPlane.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovo::Test {
namespace {

using ToolHelpers = SceneFixture;

int ToolUndoSteps()
{
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    int steps = 0;
    for (; history->CanUndo(); ++steps)
        history->Undo();
    for (int i = 0; i < steps; ++i)
        history->Redo();
    return steps;
}

TEST_F(ToolHelpers, ClearRegionUnmarksEveryMeshInOneStep)
{
    const std::uint8_t key = scene->AddRegionNote(L"Caries", 0, 0, 0, false, 0);
    const std::uint8_t other = scene->AddRegionNote(L"Crack", 0, 0, 0, false, 0);
    History::HistoryManager::GetInstance()->ClearHistory();
    Geometry::Face* maxilla = Mesh(MaxillaModelId)->GetFaces();
    Geometry::Face* mandible = Mesh(MandibleModelId)->GetFaces();
    maxilla[0].flags |= Geometry::Face::SelectedFlag;
    Geometry::MarkForNote(maxilla[0], key);
    Geometry::MarkForNote(maxilla[2], key);
    Geometry::MarkForNote(mandible[1], key);
    Geometry::MarkForNote(mandible[3], other);

    scene->ClearRegion(key);
    EXPECT_FALSE(Geometry::IsMarkedForNote(maxilla[0], key));
    EXPECT_FALSE(Geometry::IsMarkedForNote(maxilla[2], key));
    EXPECT_FALSE(Geometry::IsMarkedForNote(mandible[1], key));
    // Other notes' marks and the faces' own bits stay.
    EXPECT_TRUE(Geometry::IsMarkedForNote(mandible[3], other));
    EXPECT_TRUE(maxilla[0].flags & Geometry::Face::SelectedFlag);
    EXPECT_EQ(maxilla[0].flags >> 8, 0);
    ASSERT_EQ(ToolUndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Geometry::IsMarkedForNote(maxilla[0], key));
    EXPECT_TRUE(Geometry::IsMarkedForNote(mandible[1], key));

    // Nothing marked, or no such note: no step.
    History::HistoryManager::GetInstance()->ClearHistory();
    scene->ClearRegion(static_cast<std::uint8_t>(key + 40));
    const std::uint8_t empty = scene->AddRegionNote(L"Empty", 0, 0, 0, false, 0);
    History::HistoryManager::GetInstance()->ClearHistory();
    scene->ClearRegion(empty);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

/// An analysis that uses one tooth-measurement kind.
class OneKindAnalysis : public Measurements::Analyse {
public:
    OneKindAnalysis(Geometry::Geometry* owner, int kind) : Measurements::Analyse(owner), m_Kind(kind) {}
    std::wstring GetName() const override { return L"One kind"; }
    bool UsesMeasurement(int kind) const override { return kind == m_Kind; }
    int GetStartMeasurement() const override { return m_Kind; }

private:
    int m_Kind;
};

TEST_F(ToolHelpers, ToothMeasurementPointsArePickedInTheAnalysisTab)
{
    constexpr int kind = 12;
    auto* measurement = new Measurements::PointToPointMeasurement(scene.get(), 0);
    measurement->SetPoint(0, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, 0.0f), -1));
    measurement->SetPoint(1, Math::GeometryObjectPoint(Math::Point(0.5f, 0.5f, 0.0f), -1));
    scene->GetToothMeasurements()[kind] = measurement;
    OneKindAnalysis analysis(scene.get(), kind);
    scene->GetParameters().currentAnalysis = &analysis;
    scene->GetParameters().toothMeasurementKind = kind;
    const Math::Matrix view;

    // Outside the analysis tab, or for a kind the analysis does not use, nothing is picked.
    EXPECT_FALSE(scene->PickMeasurementHandle(0.5f, 0.5f, 1.0f, view, true));
    scene->SetAnalysisTabActive(true);
    scene->GetParameters().toothMeasurementKind = kind + 1;
    EXPECT_FALSE(scene->PickMeasurementHandle(0.5f, 0.5f, 1.0f, view, true));
    scene->GetParameters().toothMeasurementKind = kind;
    ASSERT_TRUE(scene->PickMeasurementHandle(0.5f, 0.5f, 1.0f, view, true));
    EXPECT_EQ(scene->GetMouseActionCode(), 3);
    scene->GetParameters().currentAnalysis = nullptr;
}

// Four orientation points on the maxilla (moved up by 10), in its coordinates: the two
// orbitale points and a third point span the horizontal plane z = 5 in the world, the fourth
// fixes the origin on the line from the third to the first.
class FrankfortPlane : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->GetParameters().sceneMatrix = Math::Matrix();
        Mesh(MaxillaModelId)->GetParameters()->objectMatrix.Translate(0.0, 0.0, 10.0);
        for (const Math::Point& p : {Math::Point(30, 10, -5), Math::Point(-30, 10, -5), Math::Point(0, -40, -5),
                                     Math::Point(0, 20, -5)})
            scene->GetParameters().orientationPoints.emplace_back(p, MaxillaModelId);
        History::HistoryManager::GetInstance()->ClearHistory();
    }
};

void ExpectNear(const Math::Point& actual, const Math::Point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST_F(FrankfortPlane, FourPointsReBaseTheSceneOnTheirFrameInOneStep)
{
    scene->OrientByFrankfortPlane();
    // Worked by hand: the horizontal normal n = (p2 - p0) x (p1 - p0) = (0, 0, -1); the second
    // axis m is the normal of the plane through p0, p2 and p2 + n, (-50, 30, 0) / sqrt(3400); the
    // line p2 + t (p0 - p2) meets the plane through p3 normal to p2 - p0 at t = 15 / 17.
    const float k = std::sqrt(3400.0f);
    const Math::Point origin(450.0f / 17.0f, -40.0f + 750.0f / 17.0f, 5.0f);
    const Math::Point m(-50.0f / k, 30.0f / k, 0.0f), n(0.0f, 0.0f, -1.0f), mn(-30.0f / k, -50.0f / k, 0.0f);
    const Math::Matrix& frame = scene->GetParameters().sceneMatrix;
    ExpectNear(Math::Point(0, 0, 0).Transform(frame), origin);
    ExpectNear(Math::Point(1, 0, 0).Transform(frame), Math::Point(origin.x + mn.x, origin.y + mn.y, origin.z));
    ExpectNear(Math::Point(0, 1, 0).Transform(frame), Math::Point(origin.x + m.x, origin.y + m.y, origin.z));
    ExpectNear(Math::Point(0, 0, 1).Transform(frame), Math::Point(origin.x, origin.y, origin.z + n.z));
    EXPECT_TRUE(scene->GetParameters().orientationPoints.empty());
    EXPECT_EQ(ToolUndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    ExpectNear(Math::Point(1, 2, 3).Transform(scene->GetParameters().sceneMatrix), Math::Point(1, 2, 3));
    EXPECT_EQ(scene->GetParameters().orientationPoints.size(), 4u);
}

TEST_F(FrankfortPlane, WithBothPorionsTheAxisRunsThroughTheSecondAndThirdPoints)
{
    Geometry::FrankfortPlane::Orient(*scene, true);
    // In the new frame the first three points lie in the horizontal plane z = 0, the axis points
    // 1 and 2 on the line y = 0, z = 0, and point 3 in the plane x = 0 normal to that axis; the
    // origin is where the axis p2 + t (p1 - p2) meets that plane, t = 15 / 17 by hand.
    Math::Matrix inverse = scene->GetParameters().sceneMatrix;
    ASSERT_TRUE(inverse.Invert());
    const Math::Point w[4] = {Math::Point(30, 10, 5), Math::Point(-30, 10, 5), Math::Point(0, -40, 5),
                              Math::Point(0, 20, 5)};
    Math::Point local[4];
    for (int i = 0; i < 4; ++i)
        local[i] = w[i].Transform(inverse);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(local[i].z, 0.0f, 1e-4f) << i;
    EXPECT_NEAR(local[1].y, 0.0f, 1e-4f);
    EXPECT_NEAR(local[2].y, 0.0f, 1e-4f);
    EXPECT_NEAR(local[3].x, 0.0f, 1e-4f);
    ExpectNear(Math::Point(0, 0, 0).Transform(scene->GetParameters().sceneMatrix),
               Math::Point(-450.0f / 17.0f, -40.0f + 750.0f / 17.0f, 5.0f));
    EXPECT_EQ(ToolUndoSteps(), 1);
}

TEST_F(FrankfortPlane, AnyOtherNumberOfPointsChangesNothing)
{
    for (std::size_t count : {3u, 5u}) {
        std::vector<Math::GeometryObjectPoint>& points = scene->GetParameters().orientationPoints;
        points.resize(count, points.front());
        scene->OrientByFrankfortPlane();
        EXPECT_EQ(points.size(), count);
        ExpectNear(Math::Point(1, 2, 3).Transform(scene->GetParameters().sceneMatrix), Math::Point(1, 2, 3));
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
    }
}

// A bracket tooth of the scene with its two axis points on the tooth mesh; computed or not.
Brackets::BracketTooth* AddToothWithAxis(Geometry::Geometry& scene, int toothIndex, float x, bool computed)
{
    auto* tooth = new Brackets::BracketTooth(&scene, toothIndex);
    tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(x, 0, 1), ToothElevenId));
    tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(x, 0, 9), ToothElevenId));
    tooth->SetAxisComputed(computed);
    scene.GetBracketTeeth()[toothIndex] = tooth;
    return tooth;
}

Measurements::PointToPointMeasurement* AsPointToPoint(Measurements::Measurement* measurement)
{
    return dynamic_cast<Measurements::PointToPointMeasurement*>(measurement);
}

TEST_F(ToolHelpers, ToothAxisMeasurementsFollowTheTeethWithAnAxis)
{
    AddToothWithAxis(*scene, 3, 1.0f, true);
    AddToothWithAxis(*scene, 5, 2.0f, false);
    AddToothWithAxis(*scene, 31, 3.0f, true);
    // An older entry under the kind of tooth 3 is replaced (and freed: the sanitizer watches).
    scene->GetToothMeasurements()[76 + 3] = new Measurements::PointToPointMeasurement(scene.get(), 0);
    History::HistoryManager::GetInstance()->ClearHistory();

    EXPECT_TRUE(scene->CreateToothAxisMeasurements());
    EXPECT_EQ(scene->GetToothMeasurements().count(76 + 5), 0u);
    for (const auto& [toothIndex, x] : {std::pair{3, 1.0f}, std::pair{31, 3.0f}}) {
        SCOPED_TRACE(toothIndex);
        auto* axis = AsPointToPoint(scene->GetToothMeasurements()[76 + toothIndex]);
        ASSERT_NE(axis, nullptr);
        const auto& state = axis->GetState();
        EXPECT_TRUE(state.set[0] && state.set[1] && state.visible);
        EXPECT_EQ(state.points[0].point, Math::Point(x, 0, 1));
        EXPECT_EQ(state.points[1].point, Math::Point(x, 0, 9));
        EXPECT_EQ(state.points[1].objectId, ToothElevenId);
        EXPECT_FLOAT_EQ(axis->GetValue(), 8.0f);
    }
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(ToolHelpers, MidlineNeedsTheSettingAndBothCentralIncisorAxes)
{
    bool& setting = ApplicationSettings::Settings::Instance().DoFrontMeasurement;
    const bool saved = setting;
    struct Case {
        bool setting, upperAxis, lowerAxis, measured;
    };
    for (const Case& c : {Case{true, true, true, true}, Case{false, true, true, false},
                          Case{true, false, true, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.setting << c.upperAxis << c.lowerAxis);
        SetUp();
        setting = c.setting;
        AddToothWithAxis(*scene, 0, 1.0f, c.upperAxis);
        AddToothWithAxis(*scene, 24, 4.0f, c.lowerAxis);
        const std::size_t before = scene->GetMeasurements().size();
        scene->CreateMidlineMeasurement();
        ASSERT_EQ(scene->GetMeasurements().size(), before + (c.measured ? 1u : 0u));
        if (c.measured) {
            auto* midline = AsPointToPoint(scene->GetMeasurements().back());
            ASSERT_NE(midline, nullptr);
            EXPECT_EQ(midline->GetName(), L"11-41");
            EXPECT_TRUE(midline->GetState().set[0] && midline->GetState().set[1]);
            EXPECT_FALSE(midline->GetState().visible);
            EXPECT_EQ(midline->GetState().points[0].point, Math::Point(1, 0, 1));
            EXPECT_EQ(midline->GetState().points[1].point, Math::Point(4, 0, 1));
        }
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
        TearDown();
    }
    setting = saved;
    SetUp();
}

} // namespace
} // namespace Tovo::Test

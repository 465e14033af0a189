// Removal of a region note's marks from the meshes as one undo step, and the pick of a tooth
// measurement's point in the analysis tab.
#include "SceneFixture.h"

#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Tovo::Test

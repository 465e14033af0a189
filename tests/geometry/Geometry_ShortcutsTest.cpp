// The 3D view's keys: Tab steps through the tooth list of the segmentation (wrapping, one undo
// step each) and Up turns a bracket being refined by one degree, both only in their context.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using History::HistoryManager;

// The field value of no tooth.
constexpr int WithoutTooth = 99999;

class SceneShortcuts : public SceneFixture {
protected:
    // A contour of count points for tooth.
    void AddContourOf(int tooth, int count)
    {
        auto* contour = new Contours::ToothContour(scene.get());
        contour->GetPoints().resize(static_cast<std::size_t>(count));
        scene->GetToothContours()[tooth] = contour;
    }

    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }
};

TEST_F(SceneShortcuts, TabStepsThroughTheToothListOfTheSegmentationStage)
{
    // Upper teeth 7 .. 0, then 8 .. 15; in stage 3 only teeth with a contour: 2, 1 and 9.
    for (int tooth : {1, 2, 9})
        AddContourOf(tooth, 5);
    struct Case {
        const char* what;
        int view;
        int contourEditTooth;
        int currentTooth;
        int wantContourEditTooth;
        int wantCurrentTooth;
    } cases[] = {
        {"contour tooth steps on with the current tooth", 1, 0, 7, 8, 8},
        {"last contour tooth wraps to the first", 1, 15, 15, 7, 7},
        {"unlisted contour tooth starts at the first", 1, WithoutTooth, 3, 7, WithoutTooth},
        {"current tooth of the cut teeth steps on", 5, WithoutTooth, 2, WithoutTooth, 1},
        {"last cut tooth wraps to the first", 5, WithoutTooth, 9, WithoutTooth, 2},
        {"unlisted current tooth stays", 5, WithoutTooth, 5, WithoutTooth, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->SetCurrentContourView(c.view, nullptr);
        Parameters().contourEditTooth = c.contourEditTooth;
        Parameters().currentToothIndex = c.currentTooth;
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
        scene->SelectNextTooth();
        EXPECT_EQ(Parameters().contourEditTooth, c.wantContourEditTooth);
        EXPECT_EQ(Parameters().currentToothIndex, c.wantCurrentTooth);
        EXPECT_EQ(recorder.Count("UpdateState"), 1);
        EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().contourEditTooth, c.contourEditTooth);
        EXPECT_EQ(Parameters().currentToothIndex, c.currentTooth);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }

    // Outside the segmentation context Tab does nothing.
    scene->SetCurrentContourView(1, nullptr);
    scene->SetKindOfTools(2);
    HistoryManager::GetInstance()->ClearHistory();
    const int before = Parameters().contourEditTooth;
    scene->SelectNextTooth();
    EXPECT_EQ(Parameters().contourEditTooth, before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneShortcuts, UpTurnsOnlyARefinedBracketOfTheBracketContext)
{
    auto* tooth = new Brackets::BracketTooth(scene.get(), 3);
    scene->GetBracketTeeth()[3] = tooth;
    Parameters().selectedBracketTooth = 3;
    scene->SetKindOfTools(1);
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 0.0f);

    tooth->SetRefineOn(true);
    recorder.calls.clear();
    scene->IncreaseBracketRefineAngle();
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 2.0f);
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 2);
    // Past 180 degrees the angle comes round from -180.
    tooth->SetRefineAngleUpDown(179.5f, false);
    scene->IncreaseBracketRefineAngle();
    EXPECT_FLOAT_EQ(tooth->GetRefineAngleUpDown(), -179.5f);

    // In another context, or with no bracket tooth selected, nothing turns.
    tooth->SetRefineAngleUpDown(10.0f, false);
    scene->SetKindOfTools(3);
    scene->IncreaseBracketRefineAngle();
    scene->SetKindOfTools(1);
    Parameters().selectedBracketTooth = WithoutTooth;
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 10.0f);
}

} // namespace
} // namespace Tovo::Test

// The set-up page's switches on the scene: brackets shown, teeth put on the bracket wires (with
// the collision check run once), the tooth-position source and the followed occlusion map.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;

// The undo history is one shared instance, not part of the scene. Tests that loop over cases
// therefore clear it at the start of each case, or steps left by the previous one would still
// count.
class SetupSwitches : public SceneFixture {
protected:
    // Gives tooth index a bracket record, its bracket used and placed when asked.
    void AddBracket(int tooth, bool placed)
    {
        // The map takes the raw pointer. With placed false the record exists, but its bracket
        // counts as neither used nor placed.
        auto* record = new Brackets::BracketTooth(scene.get(), tooth);
        record->GetSettings().bracketUsed = placed;
        record->GetSettings().placed = placed;
        scene->GetBracketTeeth()[tooth] = record;
    }

    // The expected lists below rely on this order: upper jaw, tooth 11, lower jaw, extra mesh. So
    // {false, true, false, false} means that only tooth 11 is shown.
    std::vector<bool> Visibility()
    {
        std::vector<bool> shown;
        for (int id : {MaxillaModelId, ToothElevenId, MandibleModelId, ExtraObjectId})
            shown.push_back(Mesh(id)->IsVisible());
        return shown;
    }
};

TEST_F(SetupSwitches, ShowBracketsActsOnlyOnAFinishedSegmentationOutsideItsViews)
{
    struct Case {
        int stage;
        int view;
        bool acts;
    };
    // Stage 4 is refused even in view 0. At stage 5, views 1 and 7 are refused while their outer
    // neighbours 0 and 8 are accepted.
    const Case cases[] = {{4, 0, false}, {5, 1, false}, {5, 7, false}, {5, 0, true}, {5, 8, true}};
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " view " << c.view);
        // Needed for the last case: the accepted case before it leaves an undo step, which would
        // make CanUndo true whatever this call did.
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
        parameters.segmentationStage = c.stage;
        parameters.contourView = c.view;
        parameters.showBrackets = false;
        parameters.currentItemIsObject = true;
        parameters.currentObjectId = ToothElevenId;
        scene->SetShowBrackets(true, true, nullptr);
        EXPECT_EQ(parameters.showBrackets, c.acts);
        // An accepted switch also drops the current object, setting its id to 9999; a refused one
        // must leave the selection alone.
        EXPECT_EQ(parameters.currentObjectId, c.acts ? 9999 : ToothElevenId);
        EXPECT_EQ(HistoryManager::GetInstance()->CanUndo(), c.acts);
        // Even an accepted switch sends the recorder nothing, unlike the flag setters in the last
        // test, which report three calls.
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(SetupSwitches, ShowBracketsWithUndoBringsBackEveryMeshAsOneStep)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.segmentationStage = 5;
    parameters.currentItemIsObject = true;
    parameters.currentObjectId = ToothElevenId;
    // Hides everything but tooth 11 without recording a step, so the single undo further down can
    // only belong to SetShowBrackets.
    scene->UseOnlySelectedTooth(true, false, nullptr);
    ASSERT_EQ(Visibility(), (std::vector<bool>{false, true, false, false}));
    ASSERT_FALSE(HistoryManager::GetInstance()->CanUndo());

    scene->SetShowBrackets(true, true, nullptr);
    EXPECT_TRUE(parameters.showBrackets);
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, true, true, true}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(parameters.showBrackets);
    EXPECT_EQ(parameters.currentObjectId, ToothElevenId);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, true, false, false}));
    // One undo has restored the flag, the selection and the visibility, and nothing is left to
    // undo, so all three were recorded in the same set.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Without undo nothing is recorded and the visibility stays.
    scene->SetShowBrackets(true, false, nullptr);
    EXPECT_TRUE(parameters.showBrackets);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Into a caller's set: recorded there, nothing pushed.
    auto* set = new History::HistorySet();
    scene->SetShowBrackets(false, true, set);
    EXPECT_FALSE(parameters.showBrackets);
    EXPECT_GT(set->GetCommandCount(), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // Pushing the caller's set turns it into an ordinary undo step; undoing it sets the flag back
    // to true, its value before the call.
    HistoryManager::GetInstance()->PushSet(set);
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(parameters.showBrackets);
}

TEST_F(SetupSwitches, BracketsWiresCheckCollisionsOnceWhenAFrontBracketIsPlaced)
{
    struct Case {
        std::vector<int> placedTeeth;
        bool firstRunChecks;
    };
    // Index 6 alone is enough to start the check, while 7, 9 and 20 together are not. The pair 0
    // and 12 shows that a further bracket does not prevent it, but says nothing about 12 on its
    // own.
    const Case cases[] = {{{3}, true}, {{0, 12}, true}, {{6}, true}, {{7, 9, 20}, false}, {{}, false}};
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first placed tooth "
                                        << (c.placedTeeth.empty() ? -1 : c.placedTeeth.front()));
        HistoryManager::GetInstance()->ClearHistory();
        // The scene is reused between cases and the map holds raw pointers, so the records must be
        // deleted before clear() drops the last reference to them.
        for (auto& [index, record] : scene->GetBracketTeeth())
            delete record;
        scene->GetBracketTeeth().clear();
        for (int tooth : c.placedTeeth)
            AddBracket(tooth, true);
        // A decoy: index 2 has a record but no placed bracket. In the case with no placed teeth it
        // is the only record, and the check must still not start.
        AddBracket(2, false);
        parameters.teethOnWiresShown = false;
        // Marks the check as pending again, since an earlier case may have used it up.
        parameters.checkCollisionsOnWires = true;
        scene->SetJobText(L"");

        scene->UseBracketsWires(true, nullptr);
        EXPECT_TRUE(parameters.teethOnWiresShown);
        EXPECT_EQ(scene->IsTeethOnWiresThreaded(), c.firstRunChecks);
        // The flag is used up only when the check starts. With {3} it turns false; with {7, 9, 20}
        // it stays true and the check remains pending.
        EXPECT_EQ(parameters.checkCollisionsOnWires, !c.firstRunChecks);
        if (c.firstRunChecks) {
            EXPECT_EQ(scene->GetJobText(), L"Checking collisions between tooth");
            EXPECT_EQ(scene->GetTeethOnWiresOption(), 1);
        }

        // The same value again changes and records nothing.
        recorder.calls.clear();
        scene->UseBracketsWires(true, nullptr);
        EXPECT_TRUE(recorder.calls.empty());

        // Switched off the teeth are placed directly: the check is done once.
        scene->UseBracketsWires(false, nullptr);
        EXPECT_FALSE(parameters.teethOnWiresShown);
        // The value describes the latest switch, not the history: it is false here even in cases
        // where the first switch ran threaded.
        EXPECT_FALSE(scene->IsTeethOnWiresThreaded());

        // Each switch is one undo step; the first one's undo makes the check pending again.
        HistoryManager::GetInstance()->Undo();
        // Steps come back newest first: this undo reverts the switching off, the next one the
        // switching on.
        EXPECT_TRUE(parameters.teethOnWiresShown);
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(parameters.teethOnWiresShown);
        EXPECT_TRUE(parameters.checkCollisionsOnWires);
        // Exactly two steps existed, which also proves that the repeated call with the same value
        // pushed none.
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }
}

TEST_F(SetupSwitches, SetUpFlagsAreOneUndoStepWhenTheyChange)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // Setter and getter are wrapped so both flags go through the same sequence. The lambdas
    // capture by reference, so they must not outlive this test body.
    struct Case {
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> get;
    };
    const Case cases[] = {
        {"tooth position from", [&](bool on) { scene->SetToothPositionFrom(on); },
         [&] { return parameters.virtualSetup.toothPositionFrom; }},
        {"auto update occlusion", [&](bool on) { scene->SetAutoUpdateOcclusion(on); },
         [&] { return parameters.autoUpdateOcclusion; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with a redo, which leaves a step that can be undone.
        HistoryManager::GetInstance()->ClearHistory();
        // The starting value is read, not assumed, so the test holds whatever the default is.
        // Setting that value again must be a no-op.
        const bool before = c.get();
        recorder.calls.clear();
        c.set(before);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_TRUE(recorder.calls.empty());

        c.set(!before);
        EXPECT_EQ(c.get(), !before);
        // Comparing whole vectors fixes the order and the number of calls: one change reports each
        // of the three once, in this order.
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateDrawing", "UpdateState"}));
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(c.get(), before);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(c.get(), !before);
    }
}

} // namespace
} // namespace Tovo::Test

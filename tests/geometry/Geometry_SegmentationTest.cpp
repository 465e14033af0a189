// The segmentation views, the current tooth, the contour being edited and its reset, the set-up
// tolerances and the switches that show only one tooth or only the contours: their fields, the
// jaws and cameras they ask the views for, their undo steps and notifications.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using History::HistoryManager;
using Calls = std::vector<std::string>;

// Drives the scene through its segmentation calls and compares the scene's parameters with what an
// observer was sent. The fixture adds that observer on top of the common scene, and it stores both
// the call names and the arguments of the view requests. Most table cases clear the shared undo
// history, write the starting parameters directly, make one call and then undo it. Because the
// history starts empty, a single Undo followed by CanUndo being false shows that the call made
// exactly one step. A null history set usually lets the call push its own step, while a caller's
// set only collects commands.
constexpr int NoTooth = 99999;

// The recorder, also keeping the arguments of the jaw and camera requests.
class ViewRequestRecorder : public SceneNotificationRecorder {
public:
    std::vector<std::pair<bool, bool>> jaws;
    std::vector<Math::Point> rotations;
    std::vector<float> zooms;

    // The base recorder runs first so that the request also gets its place in calls; this override
    // adds only the arguments. Without the forwarding, a check that calls is empty would miss view
    // requests.
    void SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set) override
    {
        SceneNotificationRecorder::SetViewJaws(maxilla, mandible, set);
        jaws.emplace_back(maxilla, mandible);
    }
    void SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set) override
    {
        SceneNotificationRecorder::SetViewCameraFit(centre, rotation, zoom, set);
        rotations.push_back(rotation);
        zooms.push_back(zoom);
    }

    // The scene notifications alone, without the view requests.
    Calls Notifications() const
    {
        Calls kept;
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can match only at the start of the string, so
            // this is a prefix test: SetViewJaws is dropped, while a name with SetView further in
            // would be kept.
            if (call.rfind("SetView", 0) != 0)
                kept.push_back(call);
        }
        return kept;
    }

    // Clears the four lists together. Tests index rotations and zooms by position and compare
    // whole lists, so an entry left from an earlier case would shift or lengthen them.
    void Reset()
    {
        calls.clear();
        jaws.clear();
        rotations.clear();
        zooms.clear();
    }
};

class SceneSegmentation : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->AddObserver(&views);
    }

    // The points are default ones, since these tests depend on their number and the finished flag,
    // not on positions. The entry at the index is simply overwritten, so each test uses a tooth
    // index once.
    void AddContour(int tooth, int count, bool finished)
    {
        auto* contour = new Contours::ToothContour(scene.get());
        contour->GetPoints().resize(static_cast<std::size_t>(count));
        contour->SetFinished(finished);
        scene->GetToothContours()[tooth] = contour;
    }

    ViewRequestRecorder views;
};

TEST_F(SceneSegmentation, EachViewSetsStageJawsCameraAndTeethAsOneStep)
{
    // Tooth 13's contour is complete, so view 3 (defined upper contours) lists it alone.
    AddContour(13, 6, true);
    // One row is one view and the state expected after it. Tooth indices 0 to 15 belong to the
    // upper jaw and 16 to 31 to the lower. In views 1 and 2 the contour-edit tooth is the lowest
    // index of the jaw, 0 or 16, while the current tooth is the first of the tooth list, 7 or 23,
    // because that list runs from 7 down to 0 (or 23 down to 16) before the other half.
    struct Case {
        int view;
        int stage;
        std::pair<bool, bool> jaws;
        float rotationX;
        int contourEditTooth;
        int currentTooth;
        int pickMode;
    };
    const Case cases[] = {
        // Views 1 and 2 draw contours: every tooth of the jaw is listed, the first one selected.
        {1, 2, {true, false}, 180.0f, 0, 7, 24},
        {2, 2, {false, true}, 0.0f, 16, 23, 24},
        {3, 2, {true, false}, 180.0f, NoTooth, 13, 0},
        // No lower contour: the table's tooth stays.
        {4, 2, {false, true}, 0.0f, NoTooth, 16, 0},
        {5, 3, {true, false}, 180.0f, NoTooth, 13, 0},
        {6, 3, {false, true}, 0.0f, NoTooth, 16, 0},
        // The set-up: no tooth list, the current tooth stays.
        {7, 5, {true, true}, 90.0f, NoTooth, 1, 0},
    };
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view);
        HistoryManager::GetInstance()->ClearHistory();
        parameters.contourEditTooth = NoTooth;
        parameters.pickMode = 0;
        // Written straight into the parameters, so it makes no undo step. Tooth 1 is the value
        // that view 7 has to leave alone; in the rows before it, a different expected tooth proves
        // that the view chose one.
        parameters.currentToothIndex = 1;
        // Must be a copy: parameters is a reference to the live scene and will already hold the
        // new view when the values are compared after Undo.
        const Geometry::GeometryParameters before = parameters;
        views.Reset();
        scene->SetCurrentContourView(c.view, nullptr);
        EXPECT_EQ(parameters.contourView, c.view);
        EXPECT_EQ(scene->GetEditContext(), 3);
        EXPECT_EQ(parameters.segmentationStage, c.stage);
        EXPECT_EQ(parameters.contourEditTooth, c.contourEditTooth);
        EXPECT_EQ(parameters.currentToothIndex, c.currentTooth);
        EXPECT_EQ(parameters.pickMode, c.pickMode);
        // Asserted, not just expected, because the next lines read element 0 of both rotations and
        // zooms, which are filled together.
        ASSERT_EQ(views.rotations.size(), 1u);
        EXPECT_FLOAT_EQ(views.rotations[0].x, c.rotationX);
        EXPECT_FLOAT_EQ(views.rotations[0].y, 180.0f);
        EXPECT_FLOAT_EQ(views.zooms[0], 0.7f);
        ASSERT_FALSE(views.jaws.empty());
        // The view may ask for jaws more than once, so the first and last requests are both
        // checked: a later tooth request must not switch the display to the other jaw.
        EXPECT_EQ(views.jaws.front(), c.jaws);
        EXPECT_EQ(views.jaws.back(), c.jaws) << "the tooth requests show the view's jaw too";
        EXPECT_EQ(views.Notifications(), (Calls{"UpdateState", "UpdateDrawing"}));

        // One undo step takes the view back whole, and sends no view request.
        views.Reset();
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_EQ(parameters.contourView, before.contourView);
        EXPECT_EQ(parameters.segmentationStage, before.segmentationStage);
        EXPECT_EQ(parameters.currentToothIndex, before.currentToothIndex);
        EXPECT_EQ(parameters.contourEditTooth, before.contourEditTooth);
        EXPECT_TRUE(views.jaws.empty());
        // Redo leaves the scene in this row's view, so the next row starts from it: undoing view
        // 4, for example, has to bring back view 3.
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(parameters.contourView, c.view);
    }
    // View 7 made the set-up's initial and final positions.
    EXPECT_NE(scene->GetInitialMatrixId(), scene->GetFinalMatrixId());
}

TEST_F(SceneSegmentation, ViewInsideACallersSetOnlyRecordsAndOtherViewsSetTheFieldAlone)
{
    History::HistorySet set;
    scene->SetCurrentContourView(2, &set);
    EXPECT_GT(set.GetCommandCount(), 0);
    EXPECT_TRUE(views.Notifications().empty());
    // The changes take effect at once, but the set is never pushed, so the history stays empty.
    // Pushing is left to the caller, who can then join several calls into one step.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(scene->GetParameters().segmentationStage, 2);

    views.Reset();
    // None of views 1 to 7 sets stage 4 in the table above, so finding 4 afterwards shows that
    // view 8 did not write the stage.
    scene->GetParameters().segmentationStage = 4;
    scene->SetCurrentContourView(8, nullptr);
    EXPECT_EQ(scene->GetParameters().contourView, 8);
    EXPECT_EQ(scene->GetParameters().segmentationStage, 4);
    EXPECT_TRUE(views.jaws.empty());
    EXPECT_TRUE(views.rotations.empty());
    EXPECT_EQ(views.Notifications(), (Calls{"UpdateState", "UpdateDrawing"}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().contourView, 2);
}

TEST_F(SceneSegmentation, ActiveToothShowsItsJawAndEndsContourEditingOnceTeethAreCut)
{
    struct Case {
        int stage;
        int tooth;
        // A list instead of a single pair, so that an empty one can say that no request was made,
        // which is different from a request hiding both jaws.
        std::vector<std::pair<bool, bool>> jaws;
        bool editingEnds;
    };
    // Stages 2 and 3 keep contour editing alive and stages 4 and 5 end it. Teeth 15 and 16 sit on
    // either side of the jaw boundary, and 40 lies beyond both jaws.
    const Case cases[] = {
        {2, 5, {{true, false}}, false},
        {3, 20, {{false, true}}, false},
        {4, 15, {{true, false}}, true},
        {5, 16, {{false, true}}, true},
        // Stored, but no jaw to show.
        {2, 40, {}, false},
    };
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " tooth " << c.tooth);
        HistoryManager::GetInstance()->ClearHistory();
        parameters.segmentationStage = c.stage;
        // Pick mode 24 together with a contour-edit tooth is the state of a running contour edit,
        // so the later stages have something to end and the earlier ones something to keep.
        parameters.pickMode = 24;
        parameters.contourEditTooth = 3;
        parameters.currentToothIndex = 1;
        views.Reset();
        scene->SetActiveTooth(c.tooth, nullptr);
        EXPECT_EQ(parameters.currentToothIndex, c.tooth);
        EXPECT_EQ(parameters.pickMode, c.editingEnds ? 0 : 24);
        EXPECT_EQ(parameters.contourEditTooth, c.editingEnds ? NoTooth : 3);
        EXPECT_EQ(views.jaws, c.jaws);
        EXPECT_EQ(views.Notifications(), (Calls{"UpdateGeometry", "UpdateState"}));
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(parameters.currentToothIndex, 1);
        EXPECT_EQ(parameters.pickMode, 24);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }
}

TEST_F(SceneSegmentation, ContourEditPicksUnlessTheContourIsFinished)
{
    AddContour(5, 8, true);
    AddContour(20, 3, false);
    struct Case {
        int tooth;
        int pickMode;
        std::vector<std::pair<bool, bool>> jaws;
    };
    // Only a finished contour turns picking off. Tooth 20 has an open contour and tooth 9 has none
    // at all, and both get mode 24; tooth 40 is stored the same way but asks for no jaw.
    const Case cases[] = {
        {5, 0, {{true, false}}},
        {20, 24, {{false, true}}},
        {9, 24, {{true, false}}},
        {40, 24, {}},
    };
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooth);
        HistoryManager::GetInstance()->ClearHistory();
        parameters.currentToothIndex = 2;
        // 7 differs from both possible results, 0 and 24, so either one proves that the call wrote
        // the mode, and Undo has a distinct value to return to.
        parameters.pickMode = 7;
        views.Reset();
        scene->StartToothContourEdit(c.tooth, nullptr);
        EXPECT_EQ(parameters.pickMode, c.pickMode);
        EXPECT_EQ(parameters.contourEditTooth, c.tooth);
        EXPECT_EQ(parameters.currentToothIndex, NoTooth);
        EXPECT_EQ(views.jaws, c.jaws);
        EXPECT_EQ(views.Notifications(), (Calls{"UpdateGeometry", "UpdateState"}));
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(parameters.pickMode, 7);
        EXPECT_EQ(parameters.currentToothIndex, 2);
    }

    // Into a caller's set: recorded there, nothing sent.
    views.Reset();
    History::HistorySet set;
    // Tooth 40 asks for no jaw, which is why the complete call list can be expected empty here,
    // not just the notifications.
    scene->StartToothContourEdit(40, &set);
    EXPECT_GT(set.GetCommandCount(), 0);
    EXPECT_TRUE(views.calls.empty());
}

TEST_F(SceneSegmentation, StageRecordsOnlyIntoAGivenSet)
{
    // Unlike the view and tooth calls, a null set here means that the change is not recorded at
    // all: the stage changes and no step is pushed.
    scene->SetSegmentationStage(3, nullptr);
    EXPECT_EQ(scene->GetParameters().segmentationStage, 3);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // Made on the heap, unlike the local sets of the other tests, because this one is pushed and
    // has to be alive when Undo runs. It is not deleted here after PushSet.
    auto* set = new History::HistorySet();
    scene->SetSegmentationStage(5, set);
    EXPECT_EQ(set->GetCommandCount(), 1);
    EXPECT_TRUE(views.calls.empty());
    HistoryManager::GetInstance()->PushSet(set);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().segmentationStage, 3);
}

TEST_F(SceneSegmentation, ToleranceSettersRecordOnlyWhenAsked)
{
    struct Case {
        const char* name;
        // Pointers to members let one loop body cover both setters and their fields. The bool asks
        // for an undo step.
        void (Geometry::Geometry::*set)(float, bool);
        float Geometry::GeometryParameters::*field;
    };
    const Case cases[] = {
        {"distance", &Geometry::Geometry::SetRequiredMaxDistance, &Geometry::GeometryParameters::requiredMaxDistance},
        {"rotation", &Geometry::Geometry::SetRequiredMaxRotation, &Geometry::GeometryParameters::requiredMaxRotation},
    };
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        const float start = parameters.*c.field;
        views.Reset();
        (scene.get()->*c.set)(2.5f, false);
        EXPECT_FLOAT_EQ(parameters.*c.field, 2.5f);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        // The setters notify even when the change is not recorded. Comparing the whole list also
        // fixes the order and shows that no view request is sent.
        EXPECT_EQ(views.calls, (Calls{"StateModified", "UpdateDrawing", "UpdateState"}));
        (scene.get()->*c.set)(3.5f, true);
        EXPECT_FLOAT_EQ(parameters.*c.field, 3.5f);
        HistoryManager::GetInstance()->Undo();
        // Undo returns to 2.5, the value just before the recorded call, and not to the start
        // value: the unrecorded change stays in place and is not part of the step.
        EXPECT_FLOAT_EQ(parameters.*c.field, 2.5f);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        parameters.*c.field = start;
    }
}

TEST_F(SceneSegmentation, OnlySelectedToothAndOnlyContoursHideMeshesAndBringThemBack)
{
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = ToothElevenId;
    // One mesh starts hidden so that bringing the meshes back has to restore each one's own state;
    // simply showing everything would give true in the last place.
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    auto visibility = [this] {
        std::vector<bool> shown;
        for (const GeometryObject* object : scene->GetObjects())
            shown.push_back(object->GetParameters()->visible);
        return shown;
    };
    // Maxilla, tooth 11, mandible, extra mesh.
    const std::vector<bool> start = {true, true, true, false};
    ASSERT_EQ(visibility(), start);

    // Unrecorded: nothing to undo, nothing sent.
    scene->UseOnlySelectedTooth(true, false, nullptr);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(views.calls.empty());
    scene->UseOnlySelectedTooth(false, false, nullptr);
    EXPECT_EQ(visibility(), start);

    // Recorded: one step each way.
    scene->UseOnlySelectedTooth(true, true, nullptr);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, true, false, false}));
    // The list was not cleared after the unrecorded calls, so this exact match also proves that
    // turning the switch off unrecorded sent nothing.
    EXPECT_EQ(views.calls, (Calls{"UpdateGeometry", "UpdateState"}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(visibility(), start);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    views.Reset();
    scene->UseOnlyToothContours(true);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(views.calls, (Calls{"UpdateGeometry", "UpdateState"}));
    scene->UseOnlyToothContours(false);
    EXPECT_EQ(visibility(), start);
    // Turning on and turning off are two separate steps. The first Undo takes back the turning
    // off, which hides everything again; the second takes back the turning on and returns to the
    // start.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, false, false}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(visibility(), start);
}

// The copy of the visibility that a switch takes is not undone with the switch: a mesh the user
// hid after the copy was last taken stays hidden when the switch, undone, is turned off.
TEST_F(SceneSegmentation, AnUndoneSwitchLeavesTheVisibilityItTookForTheNextToBringBack)
{
    // The selection matters for the first switch, which keeps the selected mesh shown; the
    // contours switch hides the selected tooth as well.
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = ToothElevenId;
    auto visibility = [this] {
        std::vector<bool> shown;
        for (const GeometryObject* object : scene->GetObjects())
            shown.push_back(object->GetParameters()->visible);
        return shown;
    };
    struct Case {
        const char* name;
        void (*turn)(Geometry::Geometry&, bool);
    };
    const Case cases[] = {
        {"only the selected tooth", [](Geometry::Geometry& s, bool on) { s.UseOnlySelectedTooth(on, true, nullptr); }},
        {"only the contours", [](Geometry::Geometry& s, bool on) { s.UseOnlyToothContours(on); }},
    };
    for (const Case& c : cases) {
        // The previous case ends with the extra mesh hidden, so all are shown again first. The
        // copy saved below is then all true and differs from the state when the switch is turned
        // on.
        for (GeometryObject* object : scene->GetObjects())
            object->GetParameters()->visible = true;
        // The copy as a loaded study takes it, then the user hides the extra mesh.
        scene->SaveObjectsVisibility();
        Mesh(ExtraObjectId)->GetParameters()->visible = false;
        // Maxilla, tooth 11, mandible, extra mesh.
        const std::vector<bool> start = {true, true, true, false};
        c.turn(*scene, true);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(visibility(), start) << c.name;
        // The saved copy is all true at first, then turning on replaces it with true, true, true,
        // false. Undo restores the meshes but not the old copy, so turning off keeps the extra
        // mesh hidden. Had Undo brought back the all-true copy, that mesh would reappear here.
        c.turn(*scene, false);
        EXPECT_EQ(visibility(), start) << c.name;
        HistoryManager::GetInstance()->ClearHistory();
    }
}

TEST_F(SceneSegmentation, ContourResetEmptiesTheEditedContourAsOneStepThatUndoesExactly)
{
    // A closed contour of tooth 21 (index 8) with points told apart by their x.
    AddContour(8, 0, true);
    // The same pointer is read after the reset, the undo and the redo, so the reset has to change
    // this contour in place and must not replace it with a new object.
    Contours::ToothContour* contour = scene->GetToothContour(8);
    for (int i = 0; i < 5; ++i)
        contour->GetPoints().emplace_back(Math::Point(static_cast<float>(i), 1.0f, 2.0f), ToothElevenId, i);
    const std::vector<Math::GeometryObjectPoint> points = contour->GetPoints();
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // In stage 2, making a tooth current leaves contour editing on. In stage 4 or 5 it would end
    // it, and the pick mode expected below would not be 24.
    parameters.segmentationStage = 2;
    parameters.contourEditTooth = 8;
    parameters.currentToothIndex = 3;
    parameters.pickMode = 0;
    // Reads the contour afresh on each call. The sizes are compared first so that the index stays
    // in range; then position, object id and index must match in the original order, which the
    // differing x values make visible.
    const auto samePoints = [&] {
        if (contour->GetPoints().size() != points.size())
            return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Math::GeometryObjectPoint& p = contour->GetPoints()[i];
            if (p.point != points[i].point || p.objectId != points[i].objectId || p.index != points[i].index)
                return false;
        }
        return true;
    };

    scene->ResetContourEditTooth();
    EXPECT_TRUE(contour->GetPoints().empty());
    EXPECT_FALSE(contour->IsFinished());
    // Editing starts again on the open contour: picking points, its jaw shown, the tooth current.
    EXPECT_EQ(parameters.pickMode, 24);
    EXPECT_EQ(parameters.contourEditTooth, 8);
    // Starting a contour edit by itself leaves no current tooth, as tested above, so the reset
    // also has to make the tooth current afterwards.
    EXPECT_EQ(parameters.currentToothIndex, 8);
    // Tooth 8 is in the upper jaw. Two equal requests are expected: starting a contour edit and
    // making a tooth current each ask for the jaw once.
    EXPECT_EQ(views.jaws, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}}));
    EXPECT_EQ(views.Notifications(), (Calls{"StateModified", "UpdateState", "UpdateDrawing"}));

    ASSERT_EQ(UndoAllSteps(), 1);
    EXPECT_TRUE(samePoints());
    EXPECT_TRUE(contour->IsFinished());
    EXPECT_EQ(parameters.pickMode, 0);
    EXPECT_EQ(parameters.currentToothIndex, 3);
    RedoAllSteps();
    EXPECT_TRUE(contour->GetPoints().empty());
    EXPECT_FALSE(contour->IsFinished());
    EXPECT_EQ(parameters.currentToothIndex, 8);
    // A second Undo after Redo checks that the step still holds the removed points, and did not
    // give them up when it was undone the first time.
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(samePoints());
}

TEST_F(SceneSegmentation, ContourResetWithoutAnEditedContourOnlyNotifies)
{
    AddContour(8, 3, true);
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // No contour-edit tooth, and a tooth without a contour.
    for (const int tooth : {NoTooth, 9}) {
        SCOPED_TRACE(tooth);
        parameters.contourEditTooth = tooth;
        const Geometry::GeometryParameters before = parameters;
        views.Reset();
        scene->ResetContourEditTooth();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_EQ(scene->GetToothContour(8)->GetPoints().size(), 3u);
        EXPECT_EQ(parameters.pickMode, before.pickMode);
        EXPECT_EQ(parameters.currentToothIndex, before.currentToothIndex);
        EXPECT_TRUE(views.jaws.empty());
        // The same three notifications as a real reset, in the same order, so observers refresh
        // whether or not anything was emptied.
        EXPECT_EQ(views.calls, (Calls{"StateModified", "UpdateState", "UpdateDrawing"}));
    }
}

} // namespace
} // namespace Tovo::Test

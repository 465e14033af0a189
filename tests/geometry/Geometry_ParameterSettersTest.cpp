// The scene's parameter setters: for each, the notifications it sends in order, how many undo
// steps it makes, and that undo and redo bring the value back and forth; the implant index with
// and without the caller's set; the articulator step that also switches the distance map off.

#include "SceneFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryParameters;
using History::HistoryManager;
using Calls = std::vector<std::string>;

// Undoes every step; the number undone.
int UndoAll()
{
    // What is counted is history steps, not commands: a step that bundles several commands adds
    // one. The undone steps stay available for RedoAll as long as nothing new is recorded in
    // between.
    int steps = 0;
    for (; HistoryManager::GetInstance()->CanUndo(); ++steps)
        HistoryManager::GetInstance()->Undo();
    return steps;
}

// Gives no count, since callers check the restored value instead. After an UndoAll that undid
// nothing it has nothing to do either.
void RedoAll()
{
    while (HistoryManager::GetInstance()->CanRedo())
        HistoryManager::GetInstance()->Redo();
}

// One row of the table below. A row tells three situations apart by its numbers: a recorded change
// (before and after differ, one step), an unrecorded change (they differ, no step) and a refused
// call (they are equal, no calls, no step).
struct SetterCase {
    const char* label;
    // Takes the scene as an argument because the table is built without a fixture; the test passes
    // its own scene in.
    std::function<void(Geometry::Geometry&)> set;
    // The value the setter writes, read back from the scene.
    std::function<double(const GeometryParameters&)> value;
    // Must be the value a new scene holds, as the test checks it before calling the setter.
    // Booleans and indices are widened to double, so true is 1 and an index of -1 stays -1.
    double before;
    // The value stored, which can differ from the one passed: SetConeSize(15) is expected to leave
    // 10, and a move of 0.0005 within the tolerance leaves 0.
    double after;
    // Compared as a whole vector, so order and repetition count; an empty list demands that the
    // setter stays silent.
    Calls calls;
    int steps;
};

// GoogleTest builds a new fixture object for each row, so rows cannot see one another's scene.
// State outside the fixture, such as the settings singleton, does carry over and has to be put
// back by the test.
class GeometrySetters : public SceneFixture, public ::testing::WithParamInterface<SetterCase> {};

// Runs one row through set, undo all and redo all. The notifications are compared before the first
// undo, so anything that undo or redo sends cannot get into the comparison.
TEST_P(GeometrySetters, NotifiesRecordsAndRoundTrips)
{
    const SetterCase& c = GetParam();
    // SetConeSize also writes the application settings, which outlive the scene and which undo
    // does not restore. The size is therefore saved for every row, though just the cone rows
    // change it.
    const int savedConeSize = ApplicationSettings::Settings::Instance().ConeSize;
    // An exact comparison is fine here because the starting values in the table are whole numbers,
    // which float holds exactly. A mismatch ends the test before the setter has run, so there is
    // nothing to restore yet.
    ASSERT_EQ(c.value(scene->GetParameters()), c.before);

    c.set(*scene);

    EXPECT_EQ(recorder.calls, c.calls);
    // Both sides are narrowed to float before comparing, so a row may give its value as 0.0011f or
    // 12.5 without a tolerance of its own.
    EXPECT_FLOAT_EQ(c.value(scene->GetParameters()), c.after);
    // Also empties the undo side of the history, which the next check relies on.
    EXPECT_EQ(UndoAll(), c.steps);
    // Without a step there is nothing to undo and the new value has to survive: the unrecorded
    // examine row still reads 5 here, while the recorded one is back at 0.
    EXPECT_FLOAT_EQ(c.value(scene->GetParameters()), c.steps ? c.before : c.after);
    // For a row with no steps this changes nothing, and the check after it simply repeats the
    // previous one.
    RedoAll();
    EXPECT_FLOAT_EQ(c.value(scene->GetParameters()), c.after);
    // Reached even when one of the checks above fails, because EXPECT macros let the test go on.
    ApplicationSettings::Settings::Instance().SetConeSize(savedConeSize);
}

// These four lists differ mainly in order, and the order is what the rows test: here the geometry
// notice comes before the modified state, in the flag and picture lists after it.
const Calls kListChanged{"UpdateGeometry", "StateModified", "UpdateState"};
// The one list with a drawing update in place of a geometry update. The cone size rows expect it
// too.
const Calls kArticulator{"StateModified", "UpdateDrawing", "UpdateState"};
const Calls kFlag{"StateModified", "UpdateGeometry", "UpdateState"};
// Holds the same three notices as the flag list with the last two swapped, so the two cannot stand
// in for each other.
const Calls kPicture{"StateModified", "UpdateState", "UpdateGeometry"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GeometrySetters, ::testing::Values(
    SetterCase{"MeasurementIndex", [](auto& g) { g.SetActiveMeasurementIndex(2); },
               [](auto& p) { return p.currentMeasurementIndex; }, 0, 2, kListChanged, 1},
    SetterCase{"MeasurementIndexEqual", [](auto& g) { g.SetActiveMeasurementIndex(0); },
               [](auto& p) { return p.currentMeasurementIndex; }, 0, 0, {}, 0},
    SetterCase{"PlaneIndex", [](auto& g) { g.SetActivePlaneIndex(3); },
               [](auto& p) { return p.currentPlaneIndex; }, 0, 3, kListChanged, 1},
    SetterCase{"ArticulatorExamine", [](auto& g) { g.SetArticulatorExamine(5, true); },
               [](auto& p) { return p.jawMotionFrameIndex; }, 0, 5, kArticulator, 1},
    SetterCase{"ArticulatorExamineUnrecorded", [](auto& g) { g.SetArticulatorExamine(5, false); },
               [](auto& p) { return p.jawMotionFrameIndex; }, 0, 5, kArticulator, 0},
    SetterCase{"ArticulatorExamineType", [](auto& g) { g.SetArticulatorExamineType(2, true); },
               [](auto& p) { return p.jawMotionRecordingIndex; }, 0, 2, kArticulator, 1},
    SetterCase{"CondylesProtrusion", [](auto& g) { g.SetCondylesProtrusion(1.5f, true); },
               [](auto& p) { return p.bothCondylesProtrusion; }, 0, 1.5, kArticulator, 1},
    SetterCase{"EminenceAngle", [](auto& g) { g.SetLeftCondyleEmminenceAngle(30.0f, true); },
               [](auto& p) { return p.leftCondyleEminenceAngle; }, 40, 30, kArticulator, 1},
    SetterCase{"RightEminenceAngle", [](auto& g) { g.SetRightCondyleEmminenceAngle(35.0f, true); },
               [](auto& p) { return p.rightCondyleEminenceAngle; }, 40, 35, kArticulator, 1},
    SetterCase{"RotationAngleFromTheTimer", [](auto& g) { g.SetRotationAngle(12.5f, false); },
               [](auto& p) { return p.articulatorRotationAngle; }, 0, 12.5, kArticulator, 0},
    SetterCase{"LeftCondyleRotation", [](auto& g) { g.SetRotationAngleOfLeftCondyle(3.0f, true); },
               [](auto& p) { return p.leftCondyleRotationAngle; }, 0, 3, kArticulator, 1},
    SetterCase{"RightCondyleRotation", [](auto& g) { g.SetRotationAngleOfRightCondyle(-3.0f, true); },
               [](auto& p) { return p.rightCondyleRotationAngle; }, 0, -3, kArticulator, 1},
    SetterCase{"RotationMode", [](auto& g) { g.UpdateArticulatorRotationMode(2, nullptr, true); },
               [](auto& p) { return p.articulatorRotationMode; }, 1, 2, (Calls{"UpdateState", "UpdateGeometry"}), 1},
    SetterCase{"RotationModeUnrecorded", [](auto& g) { g.UpdateArticulatorRotationMode(2, nullptr, false); },
               [](auto& p) { return p.articulatorRotationMode; }, 1, 2, {}, 0},
    SetterCase{"RotationModeEqual", [](auto& g) { g.UpdateArticulatorRotationMode(1, nullptr, true); },
               [](auto& p) { return p.articulatorRotationMode; }, 1, 1, {}, 0},
    SetterCase{"LateralPicture", [](auto& g) { g.UpdateCurrentImage(2, true, false, nullptr); },
               [](auto& p) { return p.currentImageIndex; }, -1, 2, kPicture, 1},
    SetterCase{"LateralPictureEqual", [](auto& g) { g.UpdateCurrentImage(-1, true, true, nullptr); },
               [](auto& p) { return p.currentImageIndex; }, -1, -1, {}, 0},
    SetterCase{"LateralPictureZWithinTolerance", [](auto& g) { g.UpdateCurrentImagePositionZ(0.0005f, true); },
               [](auto& p) { return p.xRayImagePositionZ; }, 0, 0, {}, 0},
    SetterCase{"LateralPictureY", [](auto& g) { g.UpdateCurrentImagePositionY(2.0f, true); },
               [](auto& p) { return p.xRayImagePositionY; }, 0, 2, kPicture, 1},
    SetterCase{"LateralPictureRotationUnrecorded", [](auto& g) { g.UpdateCurrentImageRotation(-8.0f, false); },
               [](auto& p) { return p.xRayImageRotation; }, 0, -8, kPicture, 0},
    SetterCase{"BooleanFlag", [](auto& g) { g.SetBooleanFlag(&g.GetParameters().showInserts, true); },
               [](auto& p) { return p.showInserts; }, 0, 1, kFlag, 1},
    SetterCase{"BooleanFlagEqual", [](auto& g) { g.SetBooleanFlag(&g.GetParameters().showImplants, true); },
               [](auto& p) { return p.showImplants; }, 1, 1, {}, 0},
    SetterCase{"CalculationOption", [](auto& g) { g.SetCalculationOption(false); },
               [](auto& p) { return p.virtualSetup.toothPositionFrom; }, 1, 0, {"UpdateState"}, 1},
    SetterCase{"CalculationOptionEqual", [](auto& g) { g.SetCalculationOption(true); },
               [](auto& p) { return p.virtualSetup.toothPositionFrom; }, 1, 1, {}, 0},
    SetterCase{"ConeSizeClampedHigh", [](auto& g) { g.SetConeSize(15, true); },
               [](auto& p) { return p.coneSize; }, 3, 10, kArticulator, 1},
    SetterCase{"ConeSizeClampedLowUnrecorded", [](auto& g) { g.SetConeSize(-2, false); },
               [](auto& p) { return p.coneSize; }, 3, 0, kArticulator, 0},
    SetterCase{"DrillGuideHeight", [](auto& g) { g.SetDrillGuideHeight(12.0f, true); },
               [](auto& p) { return p.drillGuideRegion.height; }, 10, 12, {"UpdateDrawing"}, 1},
    SetterCase{"DrillGuideAdditionalHeightUnrecorded", [](auto& g) { g.SetDrillGuideAdditionalHeight(2.5f, false); },
               [](auto& p) { return p.drillGuideRegion.additionalHeight; }, 1, 2.5, {"UpdateDrawing"}, 0},
    SetterCase{"DrillGuideThickness", [](auto& g) { g.SetDrillGuideThickness(3.0f, true); },
               [](auto& p) { return p.drillGuideRegion.thickness; }, 2, 3, {"UpdateDrawing"}, 1},
    SetterCase{"FrontXRayIndex", [](auto& g) { g.SetFrontXRayImageIndex(1, true); },
               [](auto& p) { return p.currentFrontXRayImageIndex; }, -1, 1, kPicture, 1},
    SetterCase{"FrontXRayIndexEqual", [](auto& g) { g.SetFrontXRayImageIndex(-1, true); },
               [](auto& p) { return p.currentFrontXRayImageIndex; }, -1, -1, {}, 0},
    SetterCase{"FrontXRayXWithinTolerance", [](auto& g) { g.SetFrontXRayImagePositionX(0.001f, true); },
               [](auto& p) { return p.frontXRayImagePositionX; }, 0, 0, {}, 0},
    SetterCase{"FrontXRayXBeyondTolerance", [](auto& g) { g.SetFrontXRayImagePositionX(0.0011f, true); },
               [](auto& p) { return p.frontXRayImagePositionX; }, 0, 0.0011f, kPicture, 1},
    SetterCase{"FrontXRayY", [](auto& g) { g.SetFrontXRayImagePositionY(-4.0f, true); },
               [](auto& p) { return p.frontXRayImagePositionY; }, 0, -4, kPicture, 1},
    SetterCase{"FrontXRayZUnrecorded", [](auto& g) { g.SetFrontXRayImagePositionZ(7.0f, false); },
               [](auto& p) { return p.frontXRayImagePositionZ; }, 0, 7, kPicture, 0},
    SetterCase{"FrontXRayRotation", [](auto& g) { g.SetFrontXRayImageRotation(90.0f, true); },
               [](auto& p) { return p.frontXRayImageRotation; }, 0, 90, kPicture, 1},
    SetterCase{"InsertDiameter", [](auto& g) { g.SetInsertDiameter(3.0f, true); },
               [](auto& p) { return p.insertDiameter; }, 0, 3, {"UpdateGeometry"}, 1},
    SetterCase{"InsertHeightUnrecorded", [](auto& g) { g.SetInsertHeightToStopper(9.0f, false); },
               [](auto& p) { return p.insertHeightToStopper; }, 0, 9, {"UpdateGeometry"}, 0},
    SetterCase{"TeethSegmented", [](auto& g) { g.SetIsTeethSegmented(true, nullptr); },
               [](auto& p) { return p.teethSegmented; }, 0, 1, {"StateModified"}, 1}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

using GeometrySetter = SceneFixture;

// The size lives in two places: the scene's parameter block holds the clamped number, the settings
// the requested one. Undo reaches just the first.
TEST_F(GeometrySetter, ConeSizeKeepsTheUnclampedSizeInTheSettings)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const int saved = settings.ConeSize;
    // An unrecorded size other than the default 3, so that the undo below shows which value it
    // goes back to: 4, the one in force when the recorded call came, and not 3.
    scene->SetConeSize(4, false);
    // Above the upper limit of 10, so the two places now disagree: 15 in the settings, 10 in the
    // scene.
    scene->SetConeSize(15, true);
    EXPECT_EQ(settings.ConeSize, 15);
    EXPECT_EQ(scene->GetConeSize(), 10);
    // A single undo instead of UndoAll, so that the later CanUndo check can show that the first
    // size left no step behind.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetConeSize(), 4) << "undo restores the block only";
    EXPECT_EQ(settings.ConeSize, 15);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the unrecorded size made no step";
    settings.SetConeSize(saved);
}

// A recorded articulator value makes two changes here, the value itself and the map being switched
// off, and one undo has to revert both.
TEST_F(GeometrySetter, ArticulatorStepSwitchesTheDistanceMapOffAndUndoBringsItBack)
{
    GeometryParameters& p = scene->GetParameters();
    // Written straight into the parameters, which records nothing, so the step counted further
    // down comes from the setter alone.
    p.distanceMapShown = true;
    p.distanceMapKind = Geometry::Geometry::CollisionDistanceMap;

    // The recorded form matters: with false as the last argument the map stays shown, as a later
    // test checks.
    scene->SetCondylesProtrusion(2.0f, true);
    EXPECT_FALSE(scene->GetParameters().distanceMapShown);
    EXPECT_EQ(scene->GetParameters().distanceMapKind, Geometry::Geometry::NoDistanceMap);
    EXPECT_TRUE(scene->IsArticulatorTabActive());

    EXPECT_EQ(UndoAll(), 1) << "map command and snapshot are one step";
    // Flag and kind are both checked, because a new scene can have the flag set while its kind
    // says there is no map.
    EXPECT_TRUE(scene->GetParameters().distanceMapShown);
    EXPECT_EQ(scene->GetParameters().distanceMapKind, Geometry::Geometry::CollisionDistanceMap);
    EXPECT_EQ(scene->GetParameters().bothCondylesProtrusion, 0.0f);
}

// A pick mode hides the articulator; the next articulator value (the animation timer's, say)
// shows it again, as its tab does.
TEST_F(GeometrySetter, AnArticulatorValueShowsTheArticulatorAPickModeHid)
{
    scene->SetArticulatorTabActive(true);
    // Mode 0 hides the articulator, whereas mode 36 further down leaves it shown.
    scene->SetPickingMode(0, nullptr);
    ASSERT_FALSE(scene->IsArticulatorTabActive());
    // Passing false shows that the articulator reappears even for a value that makes no undo step.
    scene->SetRotationAngle(12.5f, false);
    EXPECT_TRUE(scene->IsArticulatorTabActive());
    EXPECT_EQ(scene->GetParameters().articulatorRotationAngle, 12.5f);
    scene->SetPickingMode(36, nullptr);
    EXPECT_TRUE(scene->IsArticulatorTabActive()) << "the mode that keeps it";
}

// A new scene shows no distance map (its block says "shown" with no kind): an articulator value
// and its undo leave every mesh in its own colour, with no map computed for the undo.
TEST_F(GeometrySetter, AnArticulatorStepOfANewSceneUndoesWithoutPaintingAMap)
{
    // Both asserts pin the starting state this test depends on. If a new scene began with the flag
    // off, undo would have no "shown" flag to bring back and the test would prove nothing.
    ASSERT_TRUE(scene->GetParameters().distanceMapShown);
    ASSERT_EQ(scene->GetParameters().distanceMapKind, Geometry::Geometry::NoDistanceMap);
    scene->SetCondylesProtrusion(3.0f, true);
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(scene->GetParameters().bothCondylesProtrusion, 0.0f);
    // A count of zero means that the object has no secondary colours at all, which is stricter
    // than finding them white.
    for (const Geometry::GeometryObject* object : scene->GetObjects())
        EXPECT_EQ(object->GetSecondaryColorCount(), 0) << QString::fromStdWString(object->GetName()).toStdString();
}

TEST_F(GeometrySetter, EqualLateralPictureOnlyMarksTheTexturesStale)
{
    bool first = false, second = false;
    // Clears the marks first, so that the one read below can come just from the call under test.
    scene->ResetImagesChanged();
    // The index -1 is already the current one, so neither a notice nor an undo step is expected,
    // yet the texture mark must still be set.
    scene->UpdateCurrentImage(-1, true, true, nullptr);
    // Both flags are filled by reference; this test checks the first alone.
    scene->GetImagesChanged(first, second);
    EXPECT_TRUE(first);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// With a null set the same call makes its own undo step and sends UpdateState and UpdateGeometry,
// as the table's RotationMode row shows. With a set, both are left to the caller.
TEST_F(GeometrySetter, RotationModeGoesIntoTheCallersSetSilently)
{
    // The set is not handed to the history manager here, so its command must not show up as an
    // undoable step.
    History::HistorySet set;
    scene->UpdateArticulatorRotationMode(2, &set, true);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Counterpart of the test in which a recorded value switches the map off. The kind is set as well
// as the flag, since a new scene has no kind and would have no map to lose.
TEST_F(GeometrySetter, UnrecordedArticulatorValueLeavesTheDistanceMapShown)
{
    scene->GetParameters().distanceMapShown = true;
    scene->GetParameters().distanceMapKind = Geometry::Geometry::OcclusionDistanceMap;
    scene->SetArticulatorExamine(3, false);
    EXPECT_TRUE(scene->GetParameters().distanceMapShown);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// A scene with three implants (default definitions, no meshes needed to choose among them).
class GeometryImplantIndex : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base part runs first because the loop needs the scene: it takes the scene's pointer
        // and adds to its list.
        SceneFixture::SetUp();
        // Three implants make 0 to 2 the valid indices, with 0 current at the start; the tests
        // below pick their edge values from that.
        for (int i = 0; i < 3; ++i)
            scene->GetImplants().push_back(new Implants::Implant(scene.get()));
    }
};

// With no set from the caller, the scene makes the undo step itself and sends UpdateCurrentImplant
// last, after the geometry and state updates.
TEST_F(GeometryImplantIndex, OwnStepNotifiesTheSceneThenTheObservers)
{
    scene->SetActiveImplantIndex(2, nullptr, true);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState", "UpdateCurrentImplant"}));
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 2);
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
}

// The index changes at once, but the command goes into the set, so the caller decides when it
// becomes an undo step and who is notified.
TEST_F(GeometryImplantIndex, CallersSetGetsTheSnapshotAndTheSceneStaysSilent)
{
    History::HistorySet set;
    scene->SetActiveImplantIndex(1, &set, false);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 1);
}

// The four refused calls share one pair of checks at the end: a single notice or undo step from
// any of them fails the test.
TEST_F(GeometryImplantIndex, RefusesIndicesOutOfRangeTheCurrentOneAndForeignImplants)
{
    // Built without a scene and not added to the implant list, so looking it up there finds no
    // index.
    Implants::Implant foreign(nullptr);
    scene->SetActiveImplantIndex(-1, nullptr, true);
    // Equals the number of implants, one past the last valid index.
    scene->SetActiveImplantIndex(3, nullptr, true);
    scene->SetActiveImplantIndex(0, nullptr, true);
    scene->SetActiveImplantObject(&foreign, nullptr);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // The same call with an implant from the list finds its position, 2. As the recorder was still
    // empty, the one UpdateCurrentImplant counted below belongs to this call.
    scene->SetActiveImplantObject(scene->GetImplants()[2], nullptr);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 2);
    EXPECT_EQ(recorder.Count("UpdateCurrentImplant"), 1);
}

TEST_F(GeometrySetter, ArchJawTurnsTheCameraAndShowsOneJawAsOneStep)
{
    // Starting from no arch makes the first call a real change whichever jaw a new scene has, and
    // gives the undo at the end a recognisable value to return to.
    scene->GetParameters().currentArch = nullptr;
    scene->SetCurrentArchJaw(false);
    EXPECT_EQ(scene->GetParameters().currentArch, static_cast<Arches::Arch*>(scene->GetMandibleArch()));
    EXPECT_EQ(recorder.calls, (Calls{"SetViewJaws", "SetViewCameraFit", "UpdateGeometry", "UpdateState"}));
    recorder.calls.clear();
    // The mandible is already current, so this call must neither notify nor record.
    scene->SetCurrentArchJaw(false);
    EXPECT_TRUE(recorder.calls.empty());
    scene->SetCurrentArchJaw(true);
    EXPECT_EQ(scene->GetParameters().currentArch, static_cast<Arches::Arch*>(scene->GetMaxillaArch()));
    // Three calls but two steps, since the repeated one made none.
    EXPECT_EQ(UndoAll(), 2);
    EXPECT_EQ(scene->GetParameters().currentArch, nullptr);
}

// Unlike SetCurrentArchJaw, this setter makes no step of its own: without a set it does not even
// change the arch.
TEST_F(GeometrySetter, CurrentArchGoesOnlyIntoTheCallersSet)
{
    History::HistorySet set;
    scene->GetParameters().currentArch = nullptr;
    scene->SetCurrentArch(scene->GetMaxillaArch(), nullptr);
    EXPECT_EQ(scene->GetParameters().currentArch, nullptr) << "no set: nothing";
    scene->SetCurrentArch(scene->GetMaxillaArch(), &set);
    // Repeats the arch just set, so the set must still hold one command.
    scene->SetCurrentArch(scene->GetMaxillaArch(), &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GeometrySetter, SceneWideValuesRecordNothing)
{
    // Called twice on purpose: the single pair of notices expected below shows that the second,
    // equal value is silent.
    scene->SetCurvesTabShown(true);
    scene->SetCurvesTabShown(true);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));
    scene->SetGeometryName(L"Case 12");
    scene->SetJumpStartTooth(7);
    // Read back through GetEditContext, so the two names refer to the same value.
    scene->SetKindOfTools(5);
    scene->SetDoubleGuideModifier(true);
    EXPECT_EQ(scene->GetName(), L"Case 12");
    EXPECT_EQ(scene->GetJumpStartTooth(), 7);
    EXPECT_EQ(scene->GetEditContext(), 5);
    EXPECT_TRUE(scene->GetDoubleGuideModifier());
    EXPECT_TRUE(scene->IsCurvesTabShown());
    // Covers all the setters above at once: had any of them recorded a step, CanUndo would be
    // true.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test

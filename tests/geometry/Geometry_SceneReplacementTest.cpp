// Pictures on the picture planes, jaw and implant-model replacement, whole-scene edits (one
// colour, the implants' layer alignment, wafer heights, second pivots) and selection by
// pointing: each step undone and redone.

#include "SceneFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Color.h"
#include "tovo/studies/StudyObserver.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Calls = std::vector<std::string>;

// The single layer has one height and two radii, one for each end. A radius of 2 narrows to 1.5,
// so the body is a slightly conical piece 10 long.
std::unique_ptr<Implants::ImplantSettings> ModelEntry(const std::wstring& name, double radius)
{
    auto entry = std::make_unique<Implants::ImplantSettings>();
    entry->SetName(name);
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({radius, radius * 0.75});
    return entry;
}

// Adds to the shared scene what these tests need: a neutral scene matrix and two readers for the
// state of the picture planes.
class SceneReplacement : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because it provides the scene that the next line changes.
        SceneFixture::SetUp();
        // With an identity scene matrix, the view passed to the picking calls alone decides where
        // a mesh lies on the screen.
        scene->GetParameters().sceneMatrix.SetIdentity();
    }

    // Returns the indices by value, so a result taken before an undo is not changed by it. An
    // index of -1 stands for a plane without a picture.
    std::array<int, 5> PlaneIndices() const
    {
        std::array<int, 5> indices{};
        for (int i = 0; i < 5; ++i)
            indices[static_cast<size_t>(i)] = scene->GetParameters().xRayPlaneImageIndices[i];
        return indices;
    }

    bool PlanesStale() const
    {
        // The query fills two flags at once; only the one for the planes is of interest here.
        bool pictures = false;
        bool planes = false;
        scene->GetImagesChanged(pictures, planes);
        return planes;
    }
};

TEST_F(SceneReplacement, APictureOnAPlaneShowsItsHandlesAndIsOneStep)
{
    // The flag is cleared first, so finding it set below can only come from this call.
    scene->ResetImagesChanged();
    scene->SetBigImagePicture(4, 2, true, true, nullptr);
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateState", "UpdateGeometry"}));
    EXPECT_EQ(PlaneIndices(), (std::array<int, 5>{-1, -1, -1, -1, 2}));
    EXPECT_TRUE(PlanesStale());
    OpenGL::BigImageWithMatrix* plane = scene->GetPicturePlane(4);
    EXPECT_TRUE(plane->AreHandlesVisible());
    const Geometry::RotateManipulator& rings = plane->GetRotateManipulator();
    // Plane 4 turns about x only, while plane 1 below turns about y, so the enabled ring depends
    // on the plane.
    EXPECT_EQ((std::array<bool, 3>{rings.zRingEnabled, rings.xRingEnabled, rings.yRingEnabled}),
              (std::array<bool, 3>{false, true, false}));
    scene->SetBigImagePicture(1, 0, true, false, nullptr);
    EXPECT_FALSE(scene->GetPicturePlane(1)->GetRotateManipulator().xRingEnabled);
    EXPECT_TRUE(scene->GetPicturePlane(1)->GetRotateManipulator().yRingEnabled);

    // The same picture again only marks the textures.
    scene->ResetImagesChanged();
    recorder.calls.clear();
    scene->SetBigImagePicture(4, 2, true, true, nullptr);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(PlanesStale());

    // Three calls were made, but the repeated one changed no index and left no step.
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_EQ(PlaneIndices(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
    RedoAllSteps();
    EXPECT_EQ(PlaneIndices(), (std::array<int, 5>{-1, 0, -1, -1, 2}));
}

// Emptying all planes also drops the current picture and the current front picture, and one undo
// must return all of it. If every plane is already empty, neither a step nor a notification
// follows.
TEST_F(SceneReplacement, ResettingThePlanesIsOneStepAndNothingWhenNothingIsShown)
{
    scene->ResetXRayPlanes(true, true, nullptr);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    auto& p = scene->GetParameters();
    // Plane i gets picture i directly, without history, so the undo has five different values to
    // restore.
    for (int i = 0; i < 5; ++i)
        p.xRayPlaneImageIndices[i] = i;
    p.currentImageIndex = 1;
    p.currentFrontXRayImageIndex = 3;
    scene->ResetXRayPlanes(true, false, nullptr);
    EXPECT_EQ(PlaneIndices(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(p.currentImageIndex, -1);
    EXPECT_EQ(p.currentFrontXRayImageIndex, -1);
    EXPECT_FALSE(scene->GetPicturePlane(0)->AreHandlesVisible());
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateState", "UpdateGeometry"}));
    // One step covers the five planes and both current pictures.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(PlaneIndices(), (std::array<int, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(p.currentImageIndex, 1);
    EXPECT_EQ(p.currentFrontXRayImageIndex, 3);

    // Into the caller's set: no step of its own.
    History::HistorySet set;
    // With a set passed in, the command lands there and the caller decides whether it reaches the
    // history. This set is never pushed, so it can live on the stack.
    scene->ResetXRayPlanes(true, false, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
}

// The last argument decides about the step, not whether the values differ. The unrecorded call
// fits a slider being dragged, the recorded one its release.
TEST_F(SceneReplacement, PictureAdjustmentsRecordOnlyWhenAsked)
{
    scene->SetCephalometryImageAdjustments(0, 100, 100, false);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    scene->SetCephalometryImageAdjustments(12, 130, 80, true);
    const auto& p = scene->GetParameters();
    EXPECT_EQ((std::array<int, 3>{p.imageBrightness, p.imageContrast, p.imageGamma}),
              (std::array<int, 3>{12, 130, 80}));
    // Changing the adjustments sends no notification to this observer, recorded or not.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(UndoAllSteps(), 1);
    // Undo returns to the values in force just before the recorded call, which are those of the
    // first call.
    EXPECT_EQ((std::array<int, 3>{p.imageBrightness, p.imageContrast, p.imageGamma}),
              (std::array<int, 3>{0, 100, 100}));
}

// Meshes of both jaws are taken out of the source scene and replace all jaw meshes here, teeth
// included. Meshes outside the jaws stay where they are, on both sides.
TEST_F(SceneReplacement, NewJawsReplaceTheOldOnesAndOneUndoBringsThemBack)
{
    Geometry::Geometry source;
    // The third id belongs to neither jaw, so this mesh has to remain in the source.
    for (int id : {MaxillaModelId, MandibleModelId, 0x20005}) {
        Geometry::GeometryObject* object = source.AddGeometryObject(id, L"New");
        MakeTetrahedron(object, Math::Point(1, 1, 1));
        Math::Matrix moved;
        moved.Translate(3, 0, 0);
        object->GetParameters()->objectMatrix = moved;
    }
    source.OrderObjects();
    // The pointers are kept for identity checks: the scene must take over the source's mesh
    // itself, not a copy, and undo must bring back the very mesh that was removed.
    Geometry::GeometryObject* oldMaxilla = Mesh(MaxillaModelId);
    Geometry::GeometryObject* newMaxilla = source.GetGeometryObject(MaxillaModelId);
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    auto& p = scene->GetParameters();
    p.currentItemIsObject = true;
    // Tooth 11 is about to be removed, so the current item would otherwise name a mesh that is
    // gone.
    p.currentObjectId = ToothElevenId;

    scene->ResetJawObjects(&source);
    // Three remain: the new maxilla, the new mandible and the untouched extra mesh.
    EXPECT_EQ(scene->GetObjects().size(), 3u);
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), newMaxilla);
    EXPECT_EQ(scene->GetGeometryObject(ToothElevenId), nullptr);
    EXPECT_EQ(scene->GetGeometryObject(ExtraObjectId), extra);
    // The shift of 3 given in the source is dropped on the way: new jaws arrive with their own
    // placement reset.
    EXPECT_EQ(newMaxilla->GetParameters()->objectMatrix.GetTranslation().x, 0.0f);
    ASSERT_EQ(source.GetObjects().size(), 1u);
    EXPECT_EQ(source.GetObjects().front()->GetObjectId(), 0x20005);
    EXPECT_NE(p.currentObjectId, ToothElevenId) << "the current item is repaired in the same step";

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetObjects().size(), 4u);
    // The old mesh must survive its removal for this, so replaced meshes may not be deleted while
    // the step can still be undone.
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), oldMaxilla);
    EXPECT_EQ(p.currentObjectId, ToothElevenId);
    RedoAllSteps();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), newMaxilla);
    // A null source only has to be tolerated; nothing is checked after it.
    scene->ResetJawObjects(nullptr);
}

// The name changes along with the model only while it still equals the old model's name. A name
// given by the user stays, though the definition behind it changes.
TEST_F(SceneReplacement, ANewImplantModelKeepsAUsersNameAndFollowsTheModelsOtherwise)
{
    const auto first = ModelEntry(L"First", 2.0);
    const auto second = ModelEntry(L"Second", 1.5);
    ASSERT_TRUE(scene->CreateImplant(first.get(), Math::Matrix()));
    ASSERT_TRUE(scene->CreateImplant(first.get(), Math::Matrix()));
    Implants::Implant* renamed = scene->GetImplants()[1];
    // Renaming one of two otherwise equal implants makes the name the only difference between the
    // two cases.
    renamed->SetName(L"Mine", nullptr);
    // Creating and renaming left steps of their own, which would spoil the count below.
    HistoryManager::GetInstance()->ClearHistory();

    for (int index : {0, 1}) {
        scene->GetParameters().currentImplantIndex = index;
        scene->ResetSelectedImplantModel(second.get());
    }
    EXPECT_EQ(scene->GetImplants()[0]->GetName(), L"Second");
    EXPECT_EQ(renamed->GetName(), L"Mine");
    EXPECT_EQ(renamed->GetDefinition()->GetName(), L"Second");
    // Each replacement is a separate step, so two implants need two undos.
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_EQ(scene->GetImplants()[0]->GetName(), L"First");
    EXPECT_EQ(scene->GetImplants()[0]->GetDefinition()->GetName(), L"First");

    // Index 9 lies past the two implants, so the call does nothing. All steps were undone before,
    // so any step found here would be new.
    scene->GetParameters().currentImplantIndex = 9;
    scene->ResetSelectedImplantModel(second.get());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Records the notifications the recording scopes send to the main window while it lives.
class MainWindowRecorder : public Studies::StudyObserver {
public:
    // The recorder registers itself as the one listener and clears the entry when it goes, so no
    // pointer to a dead object remains. It leaves null rather than an earlier listener, so two of
    // them must not be nested.
    MainWindowRecorder() { History::ChangeNotifier::GetInstance()->listener = this; }
    ~MainWindowRecorder() override { History::ChangeNotifier::GetInstance()->listener = nullptr; }

    Calls calls;
    void StudyChanged() override { calls.emplace_back("StudyChanged"); }
    void VolumeImagesChanged() override { calls.emplace_back("VolumeImagesChanged"); }
    void SliceImagesChanged() override { calls.emplace_back("SliceImagesChanged"); }
    void View3DChanged() override { calls.emplace_back("View3DChanged"); }
    void SceneChanged() override { calls.emplace_back("SceneChanged"); }
    void ViewsChanged() override { calls.emplace_back("ViewsChanged"); }
    void ViewHook() override { calls.emplace_back("ViewHook"); }
};

// Each implant's aligned flag takes the value of its abutment flag. The first two implants change,
// true/false to aligned and false/true to not aligned, while the last two already agree.
TEST_F(SceneReplacement, LayerAlignmentFollowsEachImplantsAbutmentChoiceAsOneStep)
{
    MainWindowRecorder window;
    const auto entry = ModelEntry(L"Implant", 2.0);
    // (abutment chosen, aligned) per implant before the switch.
    const std::array<std::array<bool, 2>, 4> start = {{{true, false}, {false, true}, {true, true}, {false, false}}};
    for (const auto& flags : start) {
        ASSERT_TRUE(scene->CreateImplant(entry.get(), Math::Matrix()));
        // The flags are written straight into the parameters, bypassing the history, so the switch
        // starts from a known mix of states.
        Implants::ImplantParameters& state = scene->GetImplants().back()->GetImplantParameters();
        state.abutmentSelected = flags[0];
        state.alignedToAbutment = flags[1];
    }
    // The steps and notifications from creating the implants are discarded, leaving only those of
    // the switch.
    HistoryManager::GetInstance()->ClearHistory();
    window.calls.clear();
    const auto aligned = [this] {
        std::vector<bool> flags;
        for (Implants::Implant* implant : scene->GetImplants())
            flags.push_back(implant->GetImplantParameters().alignedToAbutment);
        return flags;
    };

    scene->SetLayersAlignedToAbutments();
    EXPECT_EQ(aligned(), (std::vector<bool>{true, false, true, false}));
    // The study and all views (the main window's SceneChanged) are told once each.
    EXPECT_EQ(window.calls, (Calls{"StudyChanged", "SceneChanged"}));
    // Four implants are handled in one step. The count is asserted because the comparison after it
    // makes sense only if everything was undone.
    ASSERT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(aligned(), (std::vector<bool>{false, true, true, false}));
    RedoAllSteps();
    EXPECT_EQ(aligned(), (std::vector<bool>{true, false, true, false}));
    // The abutment choice itself is not touched.
    EXPECT_TRUE(scene->GetImplants()[0]->GetImplantParameters().abutmentSelected);
    EXPECT_FALSE(scene->GetImplants()[1]->GetImplantParameters().abutmentSelected);
}

// A mesh that already has the colour adds no command to the set, but it is still marked for
// rebuilding. The marking must therefore not depend on whether the colour differs.
TEST_F(SceneReplacement, OneColourForAllRecordsChangesOnlyButRebuildsEveryMesh)
{
    const Math::Color current = Mesh(MaxillaModelId)->GetParameters()->color;
    // Giving all meshes the same colour beforehand makes the first call a change of nothing.
    for (Geometry::GeometryObject* object : scene->GetObjects())
        object->GetParameters()->color = current;
    History::HistorySet same;
    scene->SetAllObjectsColor(current, &same);
    EXPECT_EQ(same.GetCommandCount(), 0);
    for (Geometry::GeometryObject* object : scene->GetObjects())
        EXPECT_TRUE(object->IsMeshChanged());

    // This set is handed to the history, so it is allocated on the heap, unlike the one above that
    // stays with the test.
    auto* print = new History::HistorySet();
    const Math::Color bone(0.9254f, 0.749f, 0.5254f, 1.0f);
    scene->SetAllObjectsColor(bone, print);
    // One command for each of the four meshes, as all of them differ from the new colour.
    EXPECT_EQ(print->GetCommandCount(), 4);
    HistoryManager::GetInstance()->PushSet(print);
    // Mesh colours are kept in steps of 1/255.
    EXPECT_NEAR(Mesh(ExtraObjectId)->GetParameters()->color.g, bone.g, 1.0 / 255);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(Mesh(ExtraObjectId)->GetParameters()->color.g, current.g);
}

// Unlike most edits here, this one does not compare with the old values: equal heights are
// recorded as well.
TEST_F(SceneReplacement, WaferHeightsAreAlwaysAStep)
{
    auto& p = scene->GetParameters();
    const float maxilla = p.waferMaxillaHeight;
    // Passes the heights already in force, and still accounts for one of the two steps counted
    // below.
    scene->UpdateBiteWaferHeights(maxilla, p.waferMandibleHeight);
    scene->UpdateBiteWaferHeights(6.5f, 3.0f);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateDrawing", "UpdateDrawing"}));
    EXPECT_EQ(p.waferMaxillaHeight, 6.5f);
    EXPECT_EQ(p.waferMandibleHeight, 3.0f);
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_EQ(p.waferMaxillaHeight, maxilla);
}

// The second pivot lies at a set distance from the first axis point towards the second. It is
// computed once per mesh and marked as placed, and later calls only switch which pivot is active.
TEST_F(SceneReplacement, SecondPivotsLieOnTheToothAxisAndGroupsTakeTheirMean)
{
    auto* tooth = new Brackets::BracketTooth(scene.get(), 0);
    scene->GetBracketTeeth()[0] = tooth;
    // The axis is parallel to z, from z = 1 to z = 5 in the tooth's coordinates, so moving along
    // it changes only the z of the tooth's pivot there.
    tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(2.5f, 0.5f, 1.0f), ToothElevenId));
    tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(2.5f, 0.5f, 5.0f), ToothElevenId));
    tooth->SetAxisComputed(true);
    // These two are hidden while grouping, which leaves the maxilla and tooth 11 for the group.
    for (int id : {MandibleModelId, ExtraObjectId})
        Mesh(id)->GetParameters()->visible = false;
    Geometry::GeometryGroup* group = scene->AddGroup(QStringLiteral("Upper"), false, true, true);
    ASSERT_NE(group, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    recorder.calls.clear();

    scene->ToggleSecondPivotPoint(true);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));
    Geometry::GeometryObjectParameters& toothParameters = *Mesh(ToothElevenId)->GetParameters();
    // Pivots are expected in world coordinates, so the axis points are taken through the tooth's
    // world matrix before the distance is applied.
    const Math::Matrix world = Mesh(ToothElevenId)->GetWorldMatrix();
    const Math::Point p0 = tooth->GetAxisPoint(0, world);
    const Math::Point p1 = tooth->GetAxisPoint(1, world);
    const float along = static_cast<float>(ApplicationSettings::Settings::Instance().GetPivotMeasurement(0));
    // The difference is normalized first, so the setting is a true length and does not scale with
    // the distance between the axis points.
    Math::Vector towardsRoot = Math::Vector(p1) - Math::Vector(p0);
    towardsRoot.Normalize();
    const Math::Vector expected = Math::Vector(p0) + towardsRoot * along;
    EXPECT_EQ(toothParameters.activeManipulatorPoint, 1);
    EXPECT_TRUE(toothParameters.setupPivotPlaced);
    EXPECT_NEAR(toothParameters.manipulatorPoints[1].z, expected.z, 1e-4);
    // The extra mesh is hidden, ungrouped and without an axis, yet its second pivot becomes active
    // too.
    EXPECT_EQ(Mesh(ExtraObjectId)->GetParameters()->activeManipulatorPoint, 1);
    // The tooth is the only mesh of the group with an axis: the group's pivot is its pivot.
    EXPECT_EQ(group->GetParameters()->activeManipulatorPoint, 1);
    EXPECT_NEAR(group->GetParameters()->manipulatorPoints[1].z, expected.z, 1e-4);

    // Computed once: the second call keeps a pivot moved meanwhile, yet is a step.
    toothParameters.manipulatorPoints[1].z += 1.0f;
    scene->ToggleSecondPivotPoint(true);
    EXPECT_NEAR(toothParameters.manipulatorPoints[1].z, expected.z + 1.0f, 1e-4);
    // Switching off only makes pivot 0 active again; the position of the second one is not tested
    // here.
    scene->ToggleSecondPivotPoint(false);
    EXPECT_EQ(toothParameters.activeManipulatorPoint, 0);
    EXPECT_EQ(group->GetParameters()->activeManipulatorPoint, 0);
    // Three calls make three steps, including the second, which changed neither the pivot nor the
    // active index.
    EXPECT_EQ(UndoAllSteps(), 3);
    // The mark is undone along with the position, so a later call would compute the pivot again.
    EXPECT_FALSE(Mesh(ToothElevenId)->GetParameters()->setupPivotPlaced);
    EXPECT_EQ(Mesh(ToothElevenId)->GetParameters()->activeManipulatorPoint, 0);
}

// Only the marker label reacts to the click. A miss leaves the current implant and the history
// alone.
TEST_F(SceneReplacement, AClickOnAnImplantsMarkerSelectsItOtherwiseNothingIs)
{
    const auto entry = ModelEntry(L"Entry", 2.0);
    for (float x : {-5.0f, 5.0f}) {
        Math::Matrix at;
        at.Translate(x, 0, 0);
        ASSERT_TRUE(scene->CreateImplant(entry.get(), at));
    }
    // The first implant is current, so a miss must leave 0 and a hit on the second must give 1.
    scene->GetParameters().currentImplantIndex = 0;
    HistoryManager::GetInstance()->ClearHistory();
    // Seen from the side, 20 mm to one unit: the implant's z is screen y, the scene's y depth.
    Math::Matrix view;
    // A factor of 0.05 maps 20 mm to one screen unit, so the implant at x = 5 has its axis at
    // screen x = 0.25.
    view.Scale(0.05, 0.05, 0.05);
    view.RotateX(90.0f);

    EXPECT_FALSE(scene->SelectImplantAt(-0.9f, 0.9f, view));
    // The body's surface lies in front of the axis.
    EXPECT_FALSE(scene->SelectImplantAt(0.26f, 0.25f, view));
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // The marker label sits at the body box's (min x, max y, max z), 0.005 down and left.
    const float markerX = (5.0f - 2.0f) * 0.05f - 0.005f + 0.01f;
    EXPECT_TRUE(scene->SelectImplantAt(markerX, -0.005f, view));
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 1);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
}

// The three results tell which kind of thing was hit, and the return value whether the selection
// changed or was made. A hit is an undoable step, deselecting is not.
TEST_F(SceneReplacement, ADoubleClickSelectsTheNearestItemAndEmptySpaceDeselects)
{
    // Seen from the front: screen x, y are the scene's x and z, depth its y.
    Math::Matrix view;
    // At 0.1 per unit, the click at (0.22, -0.02) corresponds to x = 2.2 and z = 0.2, inside tooth
    // 11's extent.
    view.Scale(0.1, 0.1, 0.1);
    view.RotateX(90.0f);
    auto& p = scene->GetParameters();
    // Each flag starts as the opposite of what the first click should give, so the call has to
    // write all three.
    bool implant = true;
    bool item = false;
    bool plane = true;

    // Tooth 11's tetrahedron spans x 2..3 and z 0..1 (screen y 0..-0.1).
    ASSERT_TRUE(scene->SetActivePickedItem(0.22f, -0.02f, view, &implant, &item, &plane));
    EXPECT_EQ((std::array<bool, 3>{implant, item, plane}), (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(p.currentItemIsObject);
    EXPECT_EQ(p.currentObjectId, ToothElevenId);
    EXPECT_EQ(UndoAllSteps(), 1);
    RedoAllSteps();

    // The same point is clicked again after grouping: a hit on a grouped mesh selects its group,
    // not the mesh.
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    ASSERT_TRUE(scene->SetActivePickedItem(0.22f, -0.02f, view, &implant, &item, &plane));
    EXPECT_FALSE(p.currentItemIsObject);
    EXPECT_EQ(p.currentGroupId, group->GetId());

    // Empty space: everything deselected without a step, then nothing left to deselect.
    HistoryManager::GetInstance()->ClearHistory();
    EXPECT_TRUE(scene->SetActivePickedItem(-0.9f, -0.9f, view, &implant, &item, &plane));
    // All three ids become -1, the value for nothing selected, although only the group was current
    // before.
    EXPECT_EQ((std::array<int, 3>{p.currentGroupId, p.currentObjectId, p.currentImplantIndex}),
              (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // Nothing is selected any more, so the same click now reports that it changed nothing.
    EXPECT_FALSE(scene->SetActivePickedItem(-0.9f, -0.9f, view, &implant, &item, &plane));
}

} // namespace
} // namespace Tovo::Test

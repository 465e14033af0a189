// Removal of scene items as undo steps: meshes, all groups, implants, airway measurements, guide
// lines, pictures and region notes go and come back through undo and redo, the current item and implant stay meaningful, and the
// step owns a removed item (the sanitizers check that it is freed exactly once, also when the
// history is cleared while the removal is in effect).

#include "SceneFixture.h"

#include "tests/support/CountingStudyObserver.h"
#include "tovo/components/CustomViewLayout.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandCustomViewWidget.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"
#include "tovo/studies/StudyObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Calls = std::vector<std::string>;

// Compares addresses and never dereferences `object`, so it can be asked about a mesh that has
// already left the scene.
bool HasMesh(const Geometry::Geometry& scene, const Geometry::GeometryObject* object)
{
    const auto& objects = scene.GetObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

using GeometryRemoval = SceneFixture;

// Passing a null set makes the removal its own undo step: nothing is pushed here, yet `Undo` works
// right after the call. The extra mesh is made current first, so the removal has to move the
// current item as well as take the mesh out.
TEST_F(GeometryRemoval, MeshGoesAndComesBackWithTheCurrentItem)
{
    // The pointer is fetched before the removal, because a lookup by id finds nothing while the
    // mesh is out of the scene. The later checks then show that undo returns this very object and
    // not a copy.
    Geometry::GeometryObject* extra = Mesh(ExtraObjectId);
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = ExtraObjectId;

    EXPECT_TRUE(scene->RemoveObjectById(ExtraObjectId, nullptr));
    EXPECT_FALSE(HasMesh(*scene, extra));
    EXPECT_EQ(scene->GetObjects().size(), 3u);
    EXPECT_EQ(scene->GetParameters().currentObjectId, MaxillaModelId) << "the current item was repaired";
    // The whole vector is compared, so an additional, missing or reordered notification fails as
    // well.
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));

    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(HasMesh(*scene, extra));
    EXPECT_EQ(scene->GetParameters().currentObjectId, ExtraObjectId);
    HistoryManager::GetInstance()->Redo();
    EXPECT_FALSE(HasMesh(*scene, extra));
    // TearDown clears the history while the removal is in effect: the step frees the mesh.
}

// With a caller's set the removal takes effect at once, but pushing the step and notifying are
// left to the caller. This lets several changes be gathered into one undo step.
TEST_F(GeometryRemoval, MeshIntoTheCallersSetPushesAndSendsNothing)
{
    // Allocated on the heap and not deleted here, because `PushSet` below hands it to the history.
    auto* set = new History::HistorySet();
    // An unknown id is reported by the return value and leaves no empty command in the set.
    EXPECT_FALSE(scene->RemoveObjectById(12345, set));
    EXPECT_EQ(set->GetCommandCount(), 0);
    EXPECT_TRUE(scene->RemoveObjectById(ToothElevenId, set));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(scene->GetGeometryObject(ToothElevenId), nullptr);

    // Only from here on can the removal be undone; before the push `CanUndo` was still false
    // although the mesh was gone.
    HistoryManager::GetInstance()->PushSet(set);
    HistoryManager::GetInstance()->Undo();
    ASSERT_NE(scene->GetGeometryObject(ToothElevenId), nullptr);
    // Undone removal: the scene owns the mesh again and frees it with itself.
}

// Removing the groups touches three things that undo must restore together: the group list, the
// group id in each mesh, and the current item, which was a group.
TEST_F(GeometryRemoval, AllGroupsGoTheirMeshesAreUngroupedAndUndoRestoresBoth)
{
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    const int groupId = group->GetId();
    // Drops whatever the grouping put into the history, so the `Undo` below can only reach the
    // removal.
    HistoryManager::GetInstance()->ClearHistory();
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = groupId;
    // Group ids are recorded by position in the mesh list. The comparison after undo relies on
    // removing groups leaving the order of the meshes alone.
    std::vector<int> groupIds;
    for (const Geometry::GeometryObject* object : scene->GetObjects())
        groupIds.push_back(object->GetGroupId());
    // Without at least one mesh in the group, the ungrouping checks below would pass without
    // testing anything.
    ASSERT_NE(std::count(groupIds.begin(), groupIds.end(), groupId), 0);
    recorder.calls.clear();

    scene->RemoveAllGroups();
    EXPECT_TRUE(scene->GetGroups().empty());
    for (const Geometry::GeometryObject* object : scene->GetObjects())
        EXPECT_EQ(object->GetGroupId(), -1);
    // With no group left, the current item has to switch back to a mesh, and its id must name one
    // that exists, which the next line checks.
    EXPECT_TRUE(scene->GetParameters().currentItemIsObject);
    EXPECT_NE(scene->GetCurrentGeometryObject(), nullptr);
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState"}));

    HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(scene->GetGroups().size(), 1u);
    // The same pointer is expected, so the step must keep the removed group itself and not rebuild
    // an equal one.
    EXPECT_EQ(scene->GetGroups()[0], group);
    EXPECT_FALSE(scene->GetParameters().currentItemIsObject);
    EXPECT_EQ(scene->GetCurrentGroup(), group);
    for (size_t i = 0; i < scene->GetObjects().size(); ++i)
        EXPECT_EQ(scene->GetObjects()[i]->GetGroupId(), groupIds[i]) << "mesh " << i;

    HistoryManager::GetInstance()->Redo();
    EXPECT_TRUE(scene->GetGroups().empty());
}

// A scene with three implants.
class GeometryImplantRemoval : public SceneFixture {
protected:
    // An override replaces the base set-up, so it has to be called explicitly, and before the
    // implants are built on `scene`.
    void SetUp() override
    {
        SceneFixture::SetUp();
        for (int i = 0; i < 3; ++i)
            implants.push_back(new Implants::Implant(scene.get()));
        // The scene gets its own copy of the pointers. `implants` keeps the original order for
        // comparison and, being a vector of raw pointers, frees nothing.
        scene->GetImplants() = implants;
    }

    std::vector<Implants::Implant*> implants;
};

// The current implant is stored as an index, so removing an earlier one must lower it to keep the
// same implant current. Here index 2 has to become 1 once `implants[0]` is gone, which is checked
// through the implant it resolves to.
TEST_F(GeometryImplantRemoval, EarlierImplantKeepsTheCurrentImplantAndUndoPutsItBackInPlace)
{
    scene->GetParameters().currentImplantIndex = 2;
    scene->RemoveImplant(implants[0]);
    EXPECT_EQ(scene->GetImplants(), (std::vector<Implants::Implant*>{implants[1], implants[2]}));
    EXPECT_EQ(scene->GetCurrentImplant(), implants[2]);
    EXPECT_EQ(recorder.Count("StateModified"), 1);

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetImplants(), implants);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 2);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetImplants().size(), 2u);
}

// When the current implant itself goes, the index returns to 0 and does not stay at 1, where the
// next implant has moved up.
TEST_F(GeometryImplantRemoval, CurrentImplantGoesAndTheFirstBecomesCurrent)
{
    scene->GetParameters().currentImplantIndex = 1;
    scene->RemoveCurrentImplant();
    EXPECT_EQ(scene->GetImplants(), (std::vector<Implants::Implant*>{implants[0], implants[2]}));
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);

    // Three requests that must change nothing: an implant outside the list, a null pointer, and a
    // current index beyond the end.
    Implants::Implant foreign(nullptr);
    scene->RemoveImplant(&foreign);
    scene->RemoveImplant(nullptr);
    scene->GetParameters().currentImplantIndex = 5;
    scene->RemoveCurrentImplant();
    EXPECT_EQ(scene->GetImplants().size(), 2u);

    // One undo restores everything and leaves the history empty, which proves that the three
    // refused calls pushed no steps. It also replaces the index 5 set by hand with the stored 1.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetImplants(), implants);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryRemoval, AirwaysMeasurementByIndex)
{
    std::vector<Measurements::AirwaysMeasurement*> airways;
    for (int i = 0; i < 3; ++i)
        airways.push_back(new Measurements::AirwaysMeasurement(scene.get()));
    scene->GetAirwaysMeasurements() = airways;

    // Index 3 is the first one past the three entries, so this pins the upper bound exactly; -1
    // covers the lower one.
    EXPECT_FALSE(scene->RemoveAirwaysMeasurement(3, nullptr));
    EXPECT_FALSE(scene->RemoveAirwaysMeasurement(-1, nullptr));
    EXPECT_TRUE(recorder.calls.empty());

    EXPECT_TRUE(scene->RemoveAirwaysMeasurement(1, nullptr));
    EXPECT_EQ(scene->GetAirwaysMeasurements(),
              (std::vector<Measurements::AirwaysMeasurement*>{airways[0], airways[2]}));
    EXPECT_EQ(recorder.calls, (Calls{"UpdateDrawing", "StateModified", "UpdateState"}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetAirwaysMeasurements(), airways);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetAirwaysMeasurements().size(), 2u);
}

// Both guide kinds: out-of-range indices refuse, a removal keeps the others' order and undo puts
// the guide back at its index; the step owns it meanwhile (freed once when the history clears).
template <class Guide>
void CheckGuideRemoval(SceneNotificationRecorder& recorder, std::vector<Guide*>& list,
                       const std::function<Guide*(int)>& make, const std::function<bool(int)>& remove)
{
    // `list` refers to the scene's own vector, so every check below reads the live state, while
    // `guides` keeps the original order.
    std::vector<Guide*> guides;
    for (int i = 0; i < 3; ++i)
        guides.push_back(make(i));
    list = guides;
    // Discards anything sent while the guides were made, so that the refused calls can be checked
    // for silence.
    recorder.calls.clear();
    EXPECT_FALSE(remove(3));
    EXPECT_FALSE(remove(-1));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    EXPECT_TRUE(remove(1));
    EXPECT_EQ(list, (std::vector<Guide*>{guides[0], guides[2]}));
    EXPECT_EQ(recorder.calls, (Calls{"UpdateDrawing", "StateModified", "UpdateState"}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(list, guides);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(list, (std::vector<Guide*>{guides[0], guides[2]}));
    // A second removal on top of the redone one. Two steps now each hold a guide, and only
    // `guides[2]` is left in the scene.
    EXPECT_TRUE(remove(0));
    EXPECT_EQ(list, (std::vector<Guide*>{guides[2]}));
    // Both removals are in effect, so clearing makes the steps free their guides. It also gives
    // the next call in the same test the empty history it checks for.
    HistoryManager::GetInstance()->ClearHistory();
}

TEST_F(GeometryRemoval, GuideLinesByIndex)
{
    {
        SCOPED_TRACE("3D guide lines");
        // The guide type is spelled out because a lambda cannot be deduced as a `std::function`
        // parameter; once the type is given, it simply converts.
        CheckGuideRemoval<Measurements::GuideLine>(
            recorder, scene->GetGuideLines(),
            [this](int i) {
                return new Measurements::GuideLine(scene.get(), L"Guide " + std::to_wstring(i),
                                                   Math::GeometryObjectPoint());
            },
            [this](int index) { return scene->RemoveGuideLine(index); });
    }
    {
        SCOPED_TRACE("2D guide lines");
        CheckGuideRemoval<Measurements::GuideLine2D>(
            recorder, scene->GetGuideLines2D(),
            [this](int i) {
                return new Measurements::GuideLine2D(scene.get(), L"Guide " + std::to_wstring(i), Math::Point());
            },
            [this](int index) { return scene->RemoveGuideLine2D(index); });
    }
}

TEST_F(GeometryRemoval, RemovedSymmetryLinePassesToTheFirstGuideLeftInOneStep)
{
    using Measurements::GuideLine2D;
    std::vector<GuideLine2D*>& list = scene->GetGuideLines2D();
    for (int i = 0; i < 3; ++i)
        list.push_back(new GuideLine2D(scene.get(), L"Guide", Math::Point()));
    // A copy taken before the removal, because `list` is a reference and changes with the scene.
    const std::vector<GuideLine2D*> guides = list;
    // The symmetry line first in the list: the next guide takes over.
    History::HistorySet scratch;
    // The command for this change goes into `scratch`, which is never pushed, so the history holds
    // only the removal that follows.
    guides[0]->SetSymmetryLine(true, &scratch);
    EXPECT_TRUE(scene->RemoveGuideLine2D(0));
    EXPECT_TRUE(guides[1]->IsSymmetryLine());
    EXPECT_FALSE(guides[2]->IsSymmetryLine());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(list, guides);
    EXPECT_TRUE(guides[0]->IsSymmetryLine());
    EXPECT_FALSE(guides[1]->IsSymmetryLine());
    // A single undo brought back the guide and moved the symmetry line, so the handover belongs to
    // the same step as the removal.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // An ordinary guide leaves the symmetry line alone.
    EXPECT_TRUE(scene->RemoveGuideLine2D(2));
    EXPECT_TRUE(guides[0]->IsSymmetryLine());
    EXPECT_FALSE(guides[1]->IsSymmetryLine());
}

// A scene with four pictures (ids 10 to 13) and a study whose custom layout shows picture 12 in
// two cells and notes 3 and 4 in two others.
class GeometryPictureAndNoteRemoval : public SceneFixture {
protected:
    // Prepares the scene's pictures and the study's layout so that removals have references to
    // clean up in both.
    void SetUp() override
    {
        SceneFixture::SetUp();
        study.AddObserver(&viewHooks);
        for (int i = 0; i < 4; ++i)
            pictures.push_back(new Images::InternalImage(scene.get(), 10 + i));
        scene->GetInternalImages() = pictures;
        Components::CustomViewLayout& layout = study.GetCustomViewLayout();
        // The three arrays run in parallel, one entry per cell. Cell 4 has content kind 0 but
        // still carries note selector 3, so the note test also covers a selector in a cell of
        // another kind.
        layout.contentKind = {1, 1, 2, 2, 0, 1};
        layout.pictureId = {12, 12, -1, -1, 0, 11};
        layout.noteSelector = {0, 0, 3, 4, 3, 0};
    }

    Studies::Study study{false};
    Tovo::Test::CountingStudyObserver viewHooks;
    std::vector<Images::InternalImage*> pictures;
};

TEST_F(GeometryPictureAndNoteRemoval, PictureIndicesOfTheSceneFollowTheRemovedPicture)
{
    // Picture 2 leaves: an index on it becomes -1, a later one moves down, others stay.
    struct Case {
        int before;
        int after;
    };
    // The rule compares with the removed index and does not check the range: 5 names no picture in
    // a list of four, yet it still moves down to 4.
    const Case cases[] = {{5, 4}, {3, 2}, {2, -1}, {1, 1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Geometry::GeometryParameters& parameters = scene->GetParameters();
        parameters.currentImageIndex = c.before;
        parameters.currentFrontXRayImageIndex = c.before;
        std::fill(std::begin(parameters.xRayPlaneImageIndices), std::end(parameters.xRayPlaneImageIndices), c.before);
        // One plane differs from the others, which shows that each entry is adjusted by its own
        // value. Index 0 lies before the removed picture and stays.
        parameters.xRayPlaneImageIndices[4] = 0;

        EXPECT_EQ(scene->RemovePicture(2, nullptr), 2u);
        EXPECT_EQ(scene->GetInternalImages(),
                  (std::vector<Images::InternalImage*>{pictures[0], pictures[1], pictures[3]}));
        EXPECT_EQ(parameters.currentImageIndex, c.after);
        EXPECT_EQ(parameters.currentFrontXRayImageIndex, c.after);
        for (int plane = 0; plane < 4; ++plane)
            EXPECT_EQ(parameters.xRayPlaneImageIndices[plane], c.after) << "plane " << plane;
        EXPECT_EQ(parameters.xRayPlaneImageIndices[4], 0);

        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(scene->GetInternalImages(), pictures);
        EXPECT_EQ(parameters.currentImageIndex, c.before);
        EXPECT_EQ(parameters.xRayPlaneImageIndices[0], c.before);
        // The undo has put the picture back into the scene, so every case starts with the full
        // list and an empty history.
        HistoryManager::GetInstance()->ClearHistory();
    }
}

TEST_F(GeometryPictureAndNoteRemoval, PictureGoesWithItsLayoutCellsInOneStep)
{
    // Taken by value, because the study's layout is changed in place.
    const Components::CustomViewLayout before = study.GetCustomViewLayout();
    EXPECT_EQ(scene->RemovePicture(4, &study), 4u) << "beyond the list: the count, nothing removed";
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    EXPECT_EQ(scene->RemovePicture(2, &study), 2u);
    EXPECT_EQ(scene->GetInternalImages().size(), 3u);
    // Index 2 holds the picture with id 10 + 2 = 12, so cells 0 and 1 are reset to -1. Cell 5
    // keeps 11, since ids, unlike indices, do not shift when a picture leaves.
    EXPECT_EQ(study.GetCustomViewLayout().pictureId,
              (std::array<std::int32_t, 6>{-1, -1, -1, -1, 0, 11}));
    EXPECT_EQ(recorder.calls,
              (Calls{"UpdateState", "UpdatePictures", "UpdateDrawing", "UpdateGeometry", "StateModified"}));

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetInternalImages(), pictures);
    EXPECT_EQ(study.GetCustomViewLayout().pictureId, before.pictureId);
    // The counter is never reset in this test, so a total of one also means that the removal
    // itself did not raise it.
    EXPECT_EQ(viewHooks.viewHooks, 1) << "the layout's undo tells the views once";
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetInternalImages().size(), 3u);
    EXPECT_EQ(study.GetCustomViewLayout().pictureId[0], -1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanRedo());
    // TearDown clears the history while the removal is in effect: the step frees the picture.
}

TEST_F(GeometryPictureAndNoteRemoval, RegionNoteGoesWithItsMarksAndLayoutCellsOnly)
{
    using Geometry::Face;
    auto* three = new Notes::RegionNote(scene.get());
    auto* four = new Notes::RegionNote(scene.get());
    scene->GetRegionNotes()[3] = three;
    scene->GetRegionNotes()[4] = four;
    // The note's key sits in the high byte above the flags. The shift binds tighter than the or,
    // so key 3 adds 0x0300 to the two flags.
    const auto mark = [](int key) { return static_cast<std::uint16_t>(Face::SmoothFlag | Face::SegmentFlag | key << 8); };
    // Faces of two meshes: marks of note 3, a mark of note 4, and a region byte 3 without the
    // segment flag (no mark).
    Face* tooth = Mesh(ToothElevenId)->GetFaces();
    Face* extra = Mesh(ExtraObjectId)->GetFaces();
    tooth[0].flags = mark(3);
    tooth[1].flags = mark(4);
    tooth[2].flags = static_cast<std::uint16_t>(Face::SmoothFlag | 3 << 8);
    extra[3].flags = mark(3);
    const std::uint16_t toothBefore[] = {tooth[0].flags, tooth[1].flags, tooth[2].flags};

    // No note is stored under 7, so the call must send nothing and push no step.
    scene->RemoveRegionNote(7, &study);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    scene->RemoveRegionNote(3, &study);
    EXPECT_EQ(scene->GetRegionNote(3), nullptr);
    EXPECT_EQ(scene->GetRegionNote(4), four);
    // Removing the mark clears the segment flag and the key byte but leaves the smooth flag, which
    // does not belong to the note.
    EXPECT_EQ(tooth[0].flags, Face::SmoothFlag);
    EXPECT_EQ(tooth[1].flags, toothBefore[1]);
    EXPECT_EQ(tooth[2].flags, toothBefore[2]);
    // The second mesh shows that the marks are not cleared in one mesh only.
    EXPECT_EQ(extra[3].flags, Face::SmoothFlag);
    // Cells 2 and 4 held selector 3 and become 255. Cell 4 is reset despite its content kind 0, so
    // the selector alone decides; the cell of note 4 is untouched.
    EXPECT_EQ(study.GetCustomViewLayout().noteSelector, (std::array<std::uint8_t, 6>{0, 0, 255, 4, 255, 0}));
    EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateGeometry", "UpdateState"}));

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetRegionNote(3), three);
    EXPECT_EQ(tooth[0].flags, toothBefore[0]);
    EXPECT_EQ(extra[3].flags, mark(3));
    EXPECT_EQ(study.GetCustomViewLayout().noteSelector, (std::array<std::uint8_t, 6>{0, 0, 3, 4, 3, 0}));
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetRegionNote(3), nullptr);
    EXPECT_EQ(extra[3].flags, Face::SmoothFlag);
    // TearDown clears the history while the removal is in effect: the step frees the note.
}

// Drives the command by hand, without scene or history, to show that `Swap` exchanges the layout
// held by the command with the study's. The same call therefore serves undo and redo.
TEST(HistoryCommandCustomViewWidget, SwapsTheWholeLayoutAndWithoutAStudyDoesNothing)
{
    Studies::Study study(false);
    Tovo::Test::CountingStudyObserver viewHooks;
    study.AddObserver(&viewHooks);
    Components::CustomViewLayout& layout = study.GetCustomViewLayout();
    layout.modelSide = {0, 1, 2, 3, 4, 5};
    layout.pictureId = {7, 7, 7, 7, 7, 7};

    // Without a record the command holds the defaults.
    History::Components::HistoryCommandCustomViewWidget command(nullptr, nullptr, &study);
    command.BeginUpdate();
    command.Swap();
    command.EndUpdate();
    EXPECT_EQ(layout.modelSide, Components::CustomViewLayout().modelSide);
    // The literal values pin the defaults themselves; the comparison above would still pass if
    // they changed.
    EXPECT_EQ(layout.modelSide, (std::array<std::int32_t, 6>{3, 2, 0, 5, 4, 1}));
    EXPECT_EQ(viewHooks.viewHooks, 1);
    // The second swap brings back the layout that the first one stored in the command, so the
    // values set at the top return.
    command.Swap();
    EXPECT_EQ(layout.pictureId[5], 7);
    EXPECT_EQ(layout.modelSide[0], 0);

    // Without a study there is nothing to exchange with, and neither call may fail or touch the
    // layout that was passed in.
    History::Components::HistoryCommandCustomViewWidget orphan(nullptr, &layout, nullptr);
    orphan.Swap();
    orphan.EndUpdate();
    EXPECT_EQ(layout.modelSide[0], 0);
}

// Swapping changes the order directly and, unlike the removals, cannot be undone through the
// history.
TEST_F(GeometryRemoval, SwappingPicturesExchangesTwoEntriesWithoutAnUndoStep)
{
    std::vector<Images::InternalImage*> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back(new Images::InternalImage(scene.get(), 20 + i));
    scene->GetInternalImages() = pictures;
    // Empties the history first, so the final `CanUndo` check speaks only about the swaps.
    HistoryManager::GetInstance()->ClearHistory();
    scene->SwapPictures(0, 2);
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{pictures[2], pictures[1], pictures[0]}));
    // Equal indices are accepted and leave the order as it is.
    scene->SwapPictures(1, 1);
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{pictures[2], pictures[1], pictures[0]}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test

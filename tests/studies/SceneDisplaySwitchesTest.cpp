// The scene side of the study's display switches, putting sectioned objects back, replacing the
// model-file objects and the clip-region point test.
#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"

#include <functional>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using History::HistoryManager;

using SceneDisplaySwitches = SceneFixture;

// Table-driven: each case pairs a setter with the getter that reads its flag back, and lists the
// notifications expected for one call. The same list must come for switching on and for switching
// off.
TEST_F(SceneDisplaySwitches, EachSwitchStoresItsFlagAndNotifiesInItsOrder)
{
    using Scene = Geometry::Geometry;
    struct Case {
        const char* label;
        std::function<void(Scene&, bool)> set;
        std::function<bool(const Scene&)> get;
        // Compared as a whole, so a missing, repeated or reordered notification fails the case.
        std::vector<std::string> notifications;
    };
    const std::vector<std::string> drawing{"UpdateDrawing", "UpdateState"};
    const std::vector<std::string> geometry{"UpdateGeometry", "UpdateState"};
    // The measurements case passes opposite values to its setter's two flags, and its getter is
    // true only when the first is set and the second is clear. Switching off therefore sets the
    // second flag and still reads back as false. The contour tab is the one switch here without
    // UpdateState.
    const Case cases[] = {
        {"section display", [](Scene& s, bool on) { s.SetSectionDisplay(on); },
         [](const Scene& s) { return s.IsSectionDisplayOn(); }, geometry},
        {"analysis tab", [](Scene& s, bool on) { s.SetAnalysisTabActive(on); },
         [](const Scene& s) { return s.IsAnalysisTabActive(); }, drawing},
        {"arches tab", [](Scene& s, bool on) { s.SetArchesTabActive(on); },
         [](const Scene& s) { return s.IsArchesTabShown(); }, geometry},
        {"cephalometry tab", [](Scene& s, bool on) { s.SetCephalometryTabActive(on); },
         [](const Scene& s) { return s.IsCephalometryTabActive(); }, drawing},
        {"contour view", [](Scene& s, bool on) { s.SetContourViewFlag(on); },
         [](const Scene& s) { return s.GetContourViewFlag(); }, drawing},
        {"contour tab", [](Scene& s, bool on) { s.SetContourTabActive(on); },
         [](const Scene& s) { return s.IsContourTabActive(); }, {"UpdateDrawing"}},
        {"implant display", [](Scene& s, bool on) { s.SetImplantDisplay(on); },
         [](const Scene& s) { return s.IsImplantDisplayOn(); }, geometry},
        {"measurements tab", [](Scene& s, bool on) { s.SetMeasurementsTabActive(on, !on); },
         [](const Scene& s) { return s.IsMeasurementsTabActive() && !s.IsMeasurementProgramsTabActive(); }, geometry},
        {"notes tab", [](Scene& s, bool on) { s.SetNotesTabActive(on); },
         [](const Scene& s) { return s.IsNotesTabActive(); }, geometry},
        {"articulator tab", [](Scene& s, bool on) { s.SetArticulatorTabActive(on); },
         [](const Scene& s) { return s.IsArticulatorTabActive(); }, drawing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // On comes first, so that switching off has a set flag to clear.
        for (bool on : {true, false}) {
            // The recorder accumulates calls, so without this the second pass would also see those
            // of the first.
            recorder.calls.clear();
            c.set(*scene, on);
            EXPECT_EQ(c.get(*scene), on);
            EXPECT_EQ(recorder.calls, c.notifications);
        }
    }
    // Twenty setter calls, ten cases on and off, have left nothing to undo: display switches are
    // not part of the history.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneDisplaySwitches, ArticulatorTabMarksThePictureTexturesStaleEitherWay)
{
    for (bool active : {true, false}) {
        // Reset in each pass, otherwise the mark left by switching the tab on would hide a missing
        // one when it is switched off.
        scene->ResetImagesChanged();
        scene->SetArticulatorTabActive(active);
        // Both outputs start as false, so a true can only come from the call; only the first is
        // checked.
        bool stale = false, second = false;
        scene->GetImagesChanged(stale, second);
        EXPECT_TRUE(stale) << active;
        EXPECT_EQ(scene->IsArticulatorTabActive(), active);
    }
}

TEST_F(SceneDisplaySwitches, SetupStepWithoutRecordStopsToothEditingAndDropsContacts)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // Editing is switched on and both contact containers are filled beforehand, so that the checks
    // below show the step change clearing them rather than finding them already empty.
    parameters.toothEditing = true;
    parameters.virtualSetup.contacts.resize(2);
    parameters.virtualSetup.contactIndex[{1, 2}] = 0;
    scene->SetSetupStep(7, false);
    EXPECT_EQ(scene->GetSetupStep(), 7);
    EXPECT_FALSE(parameters.toothEditing);
    EXPECT_TRUE(parameters.virtualSetup.contacts.empty());
    EXPECT_TRUE(parameters.virtualSetup.contactIndex.empty());
    // Leaving out the undo record does not silence the change: observers still hear all three
    // notifications, once each and in this order.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateGeometry", "UpdateState"}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneDisplaySwitches, RecordedSetupStepIsOneUndoStepThatAlsoBringsTheDistanceMapBack)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.distanceMapShown = false;
    parameters.distanceMapKind = Geometry::Geometry::NoDistanceMap;
    // Differs from the new step 3, so the undo below has a visible value to return to.
    parameters.setupStep = 100;
    scene->SetSetupStep(3, true);
    EXPECT_EQ(scene->GetSetupStep(), 3);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetSetupStep(), 100);
    // A single undo has used up the history, so the step change was recorded as one step and not
    // several.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// A section part standing in the list for the whole mesh it was cut from.
GeometryObject* MakeSectionPart(Geometry::Geometry& scene, GeometryObject*& whole)
{
    // Taken by reference: the assignment to the front below changes the scene's own list.
    std::vector<GeometryObject*>& list = scene.GetObjectList();
    whole = list.front();
    auto* part = new GeometryObject(&scene, false);
    // The part takes over the id of the mesh it stands for, so a lookup by that id finds whichever
    // of the two is in the list. The recorded restore test depends on this.
    part->SetNameAndId(L"part", whole->GetObjectId());
    MakeTetrahedron(part, Math::Point(0, 0, 0), 0.5f);
    // Must come before the release below: the part's hold on the mesh is what keeps it alive once
    // the list lets go.
    part->SetWholeObject(whole);
    // The scene no longer observes the mesh while the part stands in for it, so a restore has to
    // attach it again.
    whole->RemoveAllObservers();
    // The part now holds the whole mesh: the list gives up its reference.
    whole->Release();
    list.front() = part;
    return part;
}

// The return value is the number of objects put back: 1 for the single part, then 0 once no part
// is left in the list.
TEST_F(SceneDisplaySwitches, UnrecordedRestorePutsTheWholeMeshBackAndReleasesThePart)
{
    GeometryObject* whole = nullptr;
    MakeSectionPart(*scene, whole);
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, false), 1);
    EXPECT_EQ(scene->GetObjects().front(), whole);
    // The helper removed every observer, so exactly one here means that the restore attached the
    // scene again, and did so once.
    ASSERT_EQ(whole->GetObservers().size(), 1u);
    // The cast turns the scene into the observer base type the list holds, so that pointers of the
    // same type are compared.
    EXPECT_EQ(whole->GetObservers().front(), static_cast<Geometry::GeometryObjectObserver*>(scene.get()));
    // The unrecorded form stays silent, unlike the recorded one, which sends UpdateDrawing and
    // UpdateState.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // The part is gone (a leak would fail the sanitizer build); a second call has nothing to do.
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, false), 0);
}

// While the step is in the history, the part must outlive its removal from the list, since undo
// puts the very same object back. The checks compare pointers, so an equal copy would not pass.
TEST_F(SceneDisplaySwitches, RecordedRestoreIsOneUndoStepThatBringsThePartBack)
{
    GeometryObject* whole = nullptr;
    GeometryObject* part = MakeSectionPart(*scene, whole);
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, true), 1);
    EXPECT_EQ(scene->GetGeometryObject(whole->GetObjectId()), whole);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(whole->GetObjectId()), part);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetGeometryObject(whole->GetObjectId()), whole);
    // Nothing sectioned: no step, no notification.
    recorder.calls.clear();
    // The earlier step would otherwise still be undoable, and the check below could not tell
    // whether the second call had added one.
    HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, true), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SceneDisplaySwitches, ClearSectionsEmptiesBothListsAndRecordsOnlyWhenAsked)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // Null entries are enough, since only the list sizes are checked; clearing must therefore cope
    // with null planes.
    parameters.sectionPlanes.assign(2, nullptr);
    parameters.sectionClippingPlanes.assign(1, nullptr);
    scene->ClearSections(nullptr, false);
    EXPECT_TRUE(parameters.sectionPlanes.empty());
    EXPECT_TRUE(parameters.sectionClippingPlanes.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // The first call emptied the list, so it is filled again to give the recorded call something
    // to save: undo must bring back both entries.
    parameters.sectionPlanes.assign(2, nullptr);
    scene->ClearSections(nullptr, true);
    EXPECT_TRUE(parameters.sectionPlanes.empty());
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().sectionPlanes.size(), 2u);
}

// The objects move from the other scene into this one. The old jaw and tooth meshes go, the extra
// mesh stays, and the moved objects change owner and observer.
TEST_F(SceneDisplaySwitches, ModelFileObjectsReplaceTheJawObjectsOnly)
{
    Geometry::Geometry other;
    GeometryObject* newMaxilla = other.AddGeometryObject(MaxillaModelId, L"new maxilla");
    MakeTetrahedron(newMaxilla, Math::Point(9, 9, 9));
    GeometryObject* newLowerTooth = other.AddGeometryObject(0x10000 + 41 * 256, L"tooth 41");
    MakeTetrahedron(newLowerTooth, Math::Point(1, 1, 1));
    // An object of the file whose id a kept object already has gets a free id.
    GeometryObject* clash = other.AddGeometryObject(ExtraObjectId, L"clash");
    MakeTetrahedron(clash, Math::Point(2, 2, 2));
    GeometryObject* extra = Mesh(ExtraObjectId);
    // Tooth 11 is among the objects about to be replaced, which makes the current item point at
    // something that will be released.
    scene->GetParameters().currentObjectId = ToothElevenId;
    scene->GetParameters().currentItemIsObject = true;

    scene->ReplaceModelFileObjects(&other);

    // The objects are handed over, not shared: the other scene must not keep them in its list when
    // it is destroyed at the end of the test.
    EXPECT_TRUE(other.GetObjects().empty());
    std::vector<int> ids;
    for (const GeometryObject* object : scene->GetObjects())
        ids.push_back(object->GetObjectId());
    // Two jaw objects from the file, the kept extra mesh and the clashing object under its new id
    // make four.
    ASSERT_EQ(ids.size(), 4u);
    // Only the first three ids are fixed. The last belongs to the clashing object, and any free id
    // will do for it.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 3),
              (std::vector<int>{MaxillaModelId, 0x10000 + 41 * 256, ExtraObjectId}));
    EXPECT_NE(clash->GetObjectId(), ExtraObjectId);
    EXPECT_EQ(scene->GetGeometryObject(clash->GetObjectId()), clash);
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), newMaxilla);
    // When ids collide the kept object wins: it is still found under its own id, and the newcomer
    // is the one renumbered.
    EXPECT_EQ(scene->GetGeometryObject(ExtraObjectId), extra);
    EXPECT_EQ(newMaxilla->GetOwner(), scene.get());
    // Exactly one observer, and it is this scene, so the other scene no longer observes the
    // object.
    ASSERT_EQ(newMaxilla->GetObservers().size(), 1u);
    EXPECT_EQ(newMaxilla->GetObservers().front(), static_cast<Geometry::GeometryObjectObserver*>(scene.get()));
    // The current item named a released tooth: it must not dangle.
    EXPECT_NE(scene->GetCurrentGeometryObject(), nullptr);
    EXPECT_NE(scene->GetCurrentItem(), nullptr);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// The planes cut 30 percent of the box height off each end: 0.3 * 6 = 1.8 from below and 6 - 1.8 =
// 4.2 from above. A point must pass every active plane to count as inside.
TEST_F(SceneDisplaySwitches, ClipRegionKeepsWhatTheClipPlanesLeave)
{
    // Without a scene matrix the scene box runs from z = 0 to z = 6 (the extra mesh reaches
    // 5 + 1): the jaw-split planes lie at z = 1.8 (lower, normal +z) and z = 4.2 (upper, normal -z).
    scene->GetParameters().sceneMatrix.SetIdentity();
    // Used by the case at x = 97: taken back through this matrix the point is at 97 - 100 = -3,
    // which side 1 cuts. Used as given, it would have been kept.
    Math::Matrix shifted;
    shifted.Translate(100.0f, 0.0f, 0.0f);
    struct Case {
        const char* label;
        bool hideBases;
        // 0 switches the side plane off, 1 keeps positive x and 2 keeps negative x.
        int side;
        Math::Point point;
        const Math::Matrix* matrix;
        bool inside;
    };
    const Math::Matrix identity;
    const Case cases[] = {
        {"no plane active", false, 0, Math::Point(-50, 0, -50), &identity, true},
        {"side 1 keeps +x", false, 1, Math::Point(3, 0, 0), &identity, true},
        {"side 1 cuts -x", false, 1, Math::Point(-3, 0, 0), &identity, false},
        {"side 2 keeps -x", false, 2, Math::Point(-3, 0, 0), &identity, true},
        {"side 2 cuts +x", false, 2, Math::Point(3, 0, 0), &identity, false},
        {"point taken back through the matrix", false, 1, Math::Point(97, 0, 0), &shifted, false},
        {"between the jaw-split planes", true, 0, Math::Point(0, 0, 3), &identity, true},
        {"below the lower plane", true, 0, Math::Point(0, 0, 1), &identity, false},
        {"above the upper plane", true, 0, Math::Point(0, 0, 5), &identity, false},
        {"both clips, inside", true, 1, Math::Point(1, 0, 3), &identity, true},
        {"both clips, wrong side", true, 1, Math::Point(-1, 0, 3), &identity, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both settings are written for every case, so none inherits a plane from the one before.
        scene->GetParameters().hideBases = c.hideBases;
        scene->GetParameters().extraClipPlaneEnabled = c.side;
        EXPECT_EQ(scene->IsPointInsideClipRegion(c.point, *c.matrix), c.inside);
        // The filter has to agree with the direct test on each point, because picking relies on
        // it. It is made after the settings of the case are in place.
        EXPECT_EQ(scene->MakeClipPointFilter(*c.matrix)(c.point), c.inside);
    }
}

TEST_F(SceneDisplaySwitches, FaceHitsCutAwayByTheSidePlaneAreNotTaken)
{
    // A flat triangle across x = 0 in front of the viewer; the view scales by a half.
    GeometryObject* object = scene->AddGeometryObject(0x20002, L"plate");
    // In the scene the plate spans about -0.98 to 0.98 in x at y = 0, so both picks below, at -0.6
    // and 0.6 there, meet the same triangle. Only the filter can tell them apart.
    object->CreateVertices(3);
    object->CreateFaces(1);
    object->GetVertices()[0].position = Math::Point(-1.6f, -1.0f, 0.5f);
    object->GetVertices()[1].position = Math::Point(1.6f, -1.0f, 0.5f);
    object->GetVertices()[2].position = Math::Point(0.0f, 1.6f, 0.5f);
    object->GetFaces()[0] = Geometry::Face(0, 1, 2);
    // Comes after the positions and the face are set, since the derived geometry is computed from
    // them.
    object->RecalculateGeometry();
    Math::Matrix view;
    view.Scale(0.5, 0.5, 0.5);
    scene->GetParameters().extraClipPlaneEnabled = 1;
    // Built with the same view that the pick uses, so that hits are taken back to scene
    // coordinates before the side is tested.
    const auto filter = scene->MakeClipPointFilter(view);
    for (float x : {-0.3f, 0.3f}) {
        SCOPED_TRACE(x);
        // Starts far behind the plate and anew for each pick, so that an earlier depth cannot rule
        // out a hit.
        float depth = 1e30f;
        Math::GeometryObjectPoint hit;
        const bool taken = object->PickFace(x, 0.0f, depth, view, hit, filter);
        EXPECT_EQ(taken, x > 0.0f);
        if (taken) {
            // The hit is reported in the object's own coordinates, not the view's: a pick at 0.3
            // under a scale of 0.5 gives 0.6.
            EXPECT_NEAR(hit.point.x, 2.0f * x, 1e-5f);
        }
    }
}

} // namespace
} // namespace Tovo::Test

// The scene's item helpers, queries and checks: snapshot meshes, shared placements of grouped
// items, the current item's visibility, implants in conflict, jaw and user-mesh queries, the
// steps that end picking, the line stretched to the meshes' box and the order of tooth
// measurement points.

#include "SceneFixture.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/TopLevelItems.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Calls = std::vector<std::string>;

using SceneChecks = SceneFixture;

// A snapshot mesh is reachable through GetObjectSnapshot alone: the scene still lists its four
// meshes, and the observer hears nothing, so appending one must not go through the path that adds
// ordinary meshes.
TEST_F(SceneChecks, SnapshotMeshesStayOutOfTheObjectList)
{
    // The three offsets differ, so the z of 3 read back below shows that this placement was stored
    // with the mesh.
    Math::Matrix placement;
    placement.Translate(1, 2, 3);
    Geometry::GeometryObject* kept = scene->AppendSnapshotObject(ToothElevenId, L"Tooth 11", placement);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(scene->GetObjects().size(), 4u);
    ASSERT_EQ(scene->GetObjectSnapshot().size(), 1u);
    EXPECT_EQ(scene->GetObjectSnapshot().front(), kept);
    EXPECT_EQ(kept->GetObjectId(), ToothElevenId);
    EXPECT_EQ(kept->GetParameters()->objectMatrix.GetTranslation().z, 3.0f);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SceneChecks, ItemTransformsAreEqualWithinAThousandthAmongVisibleTopLevelItems)
{
    // Hiding these two leaves the mandible and the extra mesh as the pair to compare, so moving
    // one of them decides the result.
    for (int id : {MaxillaModelId, ToothElevenId})
        Mesh(id)->GetParameters()->visible = false;
    struct Row {
        float dx;
        bool equal;
    };
    // An offset of 0.0005 still counts as equal and 0.002 does not, which puts the limit between
    // them. The matrix is built anew and assigned in each row, so the offsets do not add up.
    for (const Row& row : {Row{0.0f, true}, Row{0.0005f, true}, Row{0.002f, false}}) {
        Math::Matrix moved;
        moved.Translate(row.dx, 0, 0);
        Mesh(MandibleModelId)->GetParameters()->objectMatrix = moved;
        EXPECT_EQ(scene->AreItemTransformsEqual(), row.equal) << row.dx;
    }
    // A hidden mesh does not count.
    Mesh(MandibleModelId)->GetParameters()->visible = false;
    EXPECT_TRUE(scene->AreItemTransformsEqual());

    // A group is compared with groups only: far from the mesh, still equal.
    Mesh(MandibleModelId)->GetParameters()->visible = true;
    // The extra mesh is hidden while the group is made, which keeps it out of the group. Shown
    // again afterwards, it is a visible top-level mesh beside a visible group.
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    Mesh(ExtraObjectId)->GetParameters()->visible = true;
    // An offset of 40 is far beyond the tolerance, so the result can stay true only because the
    // group is not measured against the extra mesh.
    Math::Matrix far;
    far.Translate(40, 0, 0);
    group->GetParameters()->objectMatrix = far;
    EXPECT_TRUE(scene->AreItemTransformsEqual());
}

// The query needs both halves of the current item: the flag that says mesh or group, and the id of
// that kind. An id that matches nothing gives false, not an error.
TEST_F(SceneChecks, CurrentItemVisibilityFollowsTheMeshOrTheGroup)
{
    auto& p = scene->GetParameters();
    p.currentItemIsObject = true;
    p.currentObjectId = ExtraObjectId;
    EXPECT_TRUE(scene->IsCurrentItemVisible());
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    EXPECT_FALSE(scene->IsCurrentItemVisible());
    // No mesh of the scene has this id, so the current item is missing rather than hidden.
    p.currentObjectId = 0x30000;
    EXPECT_FALSE(scene->IsCurrentItemVisible());

    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // The flag is set again after grouping, so the query looks for a mesh whatever item the
    // grouping left as current.
    p.currentItemIsObject = true;
    p.currentObjectId = MaxillaModelId;
    EXPECT_FALSE(scene->IsCurrentItemVisible()) << "a grouped mesh is never the visible current item";
    p.currentItemIsObject = false;
    p.currentGroupId = group->GetId();
    EXPECT_TRUE(scene->IsCurrentItemVisible());
    // One past the only group's id matches no group, the counterpart of the unknown mesh id above.
    p.currentGroupId = group->GetId() + 1;
    EXPECT_FALSE(scene->IsCurrentItemVisible());
}

// Showing a range also hides the ungrouped meshes outside it. The whole change is one undo step,
// and a call that changes nothing leaves no step.
TEST_F(SceneChecks, AnIdRangeShowsExactlyItsUngroupedMeshesAsOneStep)
{
    using Types = Geometry::GeometryObjectTypes;
    // The last id of a jaw's range is in the range; the mandible's first id is out of the maxilla's.
    AddMesh(Types::GetMaxillaLastObjectId(), L"Last upper", Math::Point(7, 0, 0));
    // This id is one past the upper range, so the mesh starts visible and has to be hidden by the
    // first call. An exclusive or overlong upper bound would show in the expected list.
    AddMesh(Types::GetMaxillaLastObjectId() + 1, L"Above the upper", Math::Point(8, 0, 0));
    // With the maxilla hidden beforehand, the first call must show one mesh as well as hide
    // others, and its undo must restore both kinds of change.
    Mesh(MaxillaModelId)->GetParameters()->visible = false;
    // The ids are sorted, so the comparisons do not depend on the order in which the scene keeps
    // its meshes.
    const auto visible = [this] {
        std::vector<int> ids;
        for (Geometry::GeometryObject* object : scene->GetObjects())
            if (object->IsVisible())
                ids.push_back(object->GetObjectId());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const std::vector<int> before = visible();

    Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, 0, Types::GetMaxillaLastObjectId());
    EXPECT_EQ(visible(), (std::vector<int>{MaxillaModelId, ToothElevenId, Types::GetMaxillaLastObjectId()}));
    // Several meshes changed their flags, yet a single undo has to bring all of them back.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(visible(), before);
    RedoAllSteps();

    Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, Types::GetMandibleFirstObjectId(),
                                                  Types::GetMandibleLastObjectId());
    EXPECT_EQ(visible(), (std::vector<int>{MandibleModelId}));
    // Shown as it already is: no step.
    HistoryManager::GetInstance()->ClearHistory();
    Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, Types::GetMandibleFirstObjectId(),
                                                  Types::GetMandibleLastObjectId());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // A grouped mesh keeps its flag: it shows through its group, which the range leaves alone.
    Geometry::TopLevelItems::SetVisible(*scene, true);
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // The range from 0 to 0 would hide nearly everything if the meshes were ungrouped. Here every
    // mesh is in the group, so nothing may change.
    Geometry::TopLevelItems::ShowObjectsInIdRange(*scene, 0, 0);
    EXPECT_TRUE(group->IsVisible());
    EXPECT_EQ(visible().size(), scene->GetObjects().size());
}

// Conflicts are read from the implant's own list, while the visibility query covers all implants
// together. Index 5 at the end lies past the two implants and yields an empty result.
TEST_F(SceneChecks, ImplantsInAConflictArePaired)
{
    auto* first = new Implants::Implant(scene.get());
    auto* second = new Implants::Implant(scene.get());
    scene->GetImplants().push_back(first);
    scene->GetImplants().push_back(second);
    // Null is a valid argument and is in no pair.
    EXPECT_FALSE(scene->IsInObjectPairs(nullptr));
    EXPECT_FALSE(scene->IsInObjectPairs(first));
    // The conflict is entered on the first implant only, which is enough for that implant to count
    // as paired.
    first->GetSafetyZoneConflicts().push_back(second);
    EXPECT_TRUE(scene->IsInObjectPairs(first));
    EXPECT_TRUE(scene->AreImplantsVisible());
    // One hidden implant is enough to make the answer false, although the first one still shows.
    second->GetParameters()->visible = false;
    EXPECT_FALSE(scene->AreImplantsVisible());
    // The check of one implant against the others runs without a progress dialog.
    EXPECT_TRUE(scene->CheckImplantSafetyZones(5).empty());
}

// Presence of a jaw ignores visibility, whereas the user-mesh visibility query depends on it. With
// nothing to look at, the visibility queries answer true and the presence queries false.
TEST_F(SceneChecks, JawAndUserMeshQueriesCountHiddenMeshesWhereTheyShould)
{
    // Both results start false here and are true when the empty scene is asked, so each call must
    // write both of them, also when a jaw is absent.
    bool maxilla = false;
    bool mandible = false;
    for (int id : {MaxillaModelId, ToothElevenId, MandibleModelId})
        Mesh(id)->GetParameters()->visible = false;
    scene->GetJawsPresence(&maxilla, &mandible);
    EXPECT_TRUE(maxilla);
    EXPECT_TRUE(mandible);
    Geometry::Geometry empty;
    empty.GetJawsPresence(&maxilla, &mandible);
    EXPECT_FALSE(maxilla);
    EXPECT_FALSE(mandible);
    EXPECT_TRUE(empty.AreImplantsVisible());

    EXPECT_FALSE(scene->HasUserObjects());
    EXPECT_TRUE(scene->AreUserObjectsVisible());
    // Only the mark changes here, not the mesh or its id: the user-mesh queries go by this flag.
    Mesh(ExtraObjectId)->SetUserCreated(true);
    EXPECT_TRUE(scene->HasUserObjects());
    EXPECT_TRUE(scene->AreUserObjectsVisible());
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    EXPECT_FALSE(scene->AreUserObjectsVisible());
}

TEST_F(SceneChecks, CutPartsCanBeInterchangedOnceTheSceneIsSectioned)
{
    EXPECT_FALSE(scene->CanInterchangeCutParts());
    auto* set = new History::HistorySet();
    // Three points with x = 0.25 span the plane x = 0.25. The count must be above zero, since
    // without a cut the check that follows would prove nothing.
    ASSERT_GT(scene->SectionObjects(Math::Point(0.25f, 0, 0), Math::Point(0.25f, 1, 0), Math::Point(0.25f, 0, 1), set),
              0);
    HistoryManager::GetInstance()->PushSet(set);
    EXPECT_TRUE(scene->CanInterchangeCutParts());
}

// All three ways to end picking reset the mode, but each clears only its own points. Undo has to
// restore the mode and both point lists, whichever of them was cleared.
TEST_F(SceneChecks, EndingPickingIsOneStepThatUndoes)
{
    using Scene = Geometry::Geometry;
    struct Case {
        const char* label;
        std::function<void(Scene&)> clear;
        bool modelPointsCleared;
        bool polylineCleared;
    };
    const Case cases[] = {
        {"model points", [](Scene& s) { s.ClearModelPoints(); }, true, false},
        {"pick mode", [](Scene& s) { s.ClearPickMode(); }, false, false},
        {"cut polyline", [](Scene& s) { s.ClearCutPolyline(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& p = scene->GetParameters();
        // The state is written directly into the parameters in every round, without a step. The
        // lists have different lengths, 2 and 3, so a mix-up between them would show.
        p.pickMode = 2;
        p.orientationPoints.assign(2, Math::GeometryObjectPoint(Math::Point(1, 2, 3), MaxillaModelId));
        p.cutPolylinePoints.assign(3, Math::Point(1, 1, 1));
        // Undoing the previous round may have notified the observer, so the record is emptied
        // right before the call under test.
        recorder.calls.clear();
        c.clear(*scene);
        // The order counts as well: the state is reported as modified before the views are
        // refreshed.
        EXPECT_EQ(recorder.calls, (Calls{"StateModified", "UpdateGeometry", "UpdateState"}));
        EXPECT_EQ(p.pickMode, 0);
        EXPECT_EQ(p.orientationPoints.size(), c.modelPointsCleared ? 0u : 2u);
        EXPECT_EQ(p.cutPolylinePoints.size(), c.polylineCleared ? 0u : 3u);
        ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
        HistoryManager::GetInstance()->Undo();
        // The reference p was taken before the undo, so the old values must come back in the same
        // parameters object.
        EXPECT_EQ(p.pickMode, 2);
        EXPECT_EQ(p.orientationPoints.size(), 2u);
        EXPECT_EQ(p.cutPolylinePoints.size(), 3u);
        // The undone step is dropped, so the next round starts from an empty history.
        HistoryManager::GetInstance()->ClearHistory();
    }
}

TEST_F(SceneChecks, LinesStretchToTheBordersOfTheMeshesBox)
{
    // The fixture's meshes span x 0..6 and y -3..6.
    struct Row {
        // Coordinates are x, y pairs. The first point must end on the border on its own side and
        // the second on the other, so the line keeps its direction.
        const char* label;
        float a[2], b[2];
        float expectedA[2], expectedB[2];
    };
    // The steep line follows x = 1 + y / 10, so it leaves the box at y = -3 with x = 0.7 and at y
    // = 6 with x = 1.6. The last line reaches y = 6 at x = 10.3, outside the box, and stays as it
    // was.
    const Row rows[] = {
        {"horizontal", {1, 1}, {2, 1}, {0, 1}, {6, 1}},
        {"vertical", {1, 0}, {1, 2}, {1, -3}, {1, 6}},
        {"diagonal", {1, 1}, {2, 2}, {0, 0}, {6, 6}},
        {"steep", {1, 0}, {2, 10}, {0.7f, -3}, {1.6f, 6}},
        {"missing the box", {10, 0}, {11, 20}, {10, 0}, {11, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The call overwrites both ends in place, so it gets copies and the table stays constant.
        float a[2] = {row.a[0], row.a[1]};
        float b[2] = {row.b[0], row.b[1]};
        scene->ExtendLineToObjectsBox(a, b);
        EXPECT_NEAR(a[0], row.expectedA[0], 1e-5);
        EXPECT_NEAR(a[1], row.expectedA[1], 1e-5);
        EXPECT_NEAR(b[0], row.expectedB[0], 1e-5);
        EXPECT_NEAR(b[1], row.expectedB[1], 1e-5);
    }
}

// The two rounds enter the first two measurement points in opposite order. Point 0 starts at z = 1
// in one round and at z = -1 in the other, so at least one round has to exchange them.
TEST_F(SceneChecks, ToothMeasurementPointsEndInOneOrderWhateverOrderTheyCameIn)
{
    // The two points differ only in the sign of z, so comparing z is enough to tell them apart.
    const Math::Point front(0.2f, 0.2f, 1.0f);
    const Math::Point back(0.2f, 0.2f, -1.0f);
    std::vector<Math::Point> firstPoints;
    for (bool swapped : {false, true}) {
        auto* tooth = new Brackets::BracketTooth(scene.get(), 0);
        scene->GetBracketTeeth()[0] = tooth;
        const Math::Point references[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; ++i)
            tooth->SetReferencePoint(i, Math::GeometryObjectPoint(references[i], ToothElevenId));
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(0, 0, 1), ToothElevenId));
        tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0, 0, 2), ToothElevenId));
        // The axis points are set by hand, and this flag marks them as a finished axis.
        tooth->SetAxisComputed(true);
        tooth->SetMeasurementPoint(0, Math::GeometryObjectPoint(swapped ? back : front, ToothElevenId), true);
        tooth->SetMeasurementPoint(1, Math::GeometryObjectPoint(swapped ? front : back, ToothElevenId), true);
        tooth->SetMeasurementPoint(2, Math::GeometryObjectPoint(Math::Point(1, 1, 1), ToothElevenId), true);
        tooth->SetMeasurementPoint(3, Math::GeometryObjectPoint(Math::Point(1, 1, 2), ToothElevenId), true);
        scene->CheckToothMeasurementPoints();
        const Math::Point once = tooth->GetMeasurementPoint(0).point;
        // A check that simply exchanged the points each time would pass one run and fail here.
        scene->CheckToothMeasurementPoints();
        EXPECT_EQ(tooth->GetMeasurementPoint(0).point.z, once.z) << "a second run changes nothing";
        EXPECT_TRUE(tooth->IsMeasurementPointSet(0));
        firstPoints.push_back(once);
        // The tooth is deleted by the test, so its entry must go too. Left in place, it would
        // point to freed memory until the next round.
        delete tooth;
        scene->GetBracketTeeth().erase(0);
    }
    // Only agreement between the rounds is required, not which of the two points comes first.
    EXPECT_EQ(firstPoints[0].z, firstPoints[1].z);
}

// Without implants there is nothing in conflict, yet the drawing and the state are still
// refreshed, in this order.
TEST_F(SceneChecks, SafetyZoneCheckOfTheSceneRefreshesTheViews)
{
    EXPECT_TRUE(scene->CheckSafetyZones().empty());
    EXPECT_EQ(recorder.calls, (Calls{"UpdateDrawing", "UpdateState"}));
}

} // namespace
} // namespace Tovo::Test

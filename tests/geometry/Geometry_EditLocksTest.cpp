// Scene-wide flags: deselecting the current implant (with and without an undo step), the two
// loops over the mesh objects, and the password setters of the editing locks.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/MD5.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::History::HistoryManager;

// The history manager is one shared instance for the whole process, while each test gets its own
// scene member. Clearing before a test drops steps left by others. Clearing in TearDown drops this
// test's steps while the scene they act on still exists, because the member is destroyed only
// after TearDown.
class SceneFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }
    Geometry scene;
};

TEST_F(SceneFlagsTest, ClearSelectedImplantRecordsOneUndoStepOnlyWhenAsked)
{
    struct Case {
        int startIndex;
        bool record;
        bool expectUndo;
    };
    // Index -1 means that no implant is selected, so clearing it changes nothing and records no
    // step even when asked. Index 0 is a real selection and must record one, which a test for
    // "greater than zero" would miss.
    const Case cases[] = {{2, true, true}, {2, false, false}, {-1, true, false}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.startIndex << " record " << c.record);
        // Emptied for each row, so that CanUndo answers for this row's call alone.
        HistoryManager::GetInstance()->ClearHistory();
        scene.GetParameters().currentImplantIndex = c.startIndex;
        scene.ClearSelectedImplant(c.record);
        EXPECT_EQ(scene.GetParameters().currentImplantIndex, -1);
        EXPECT_EQ(HistoryManager::GetInstance()->CanUndo(), c.expectUndo);
        if (c.expectUndo) {
            HistoryManager::GetInstance()->Undo();
            EXPECT_EQ(scene.GetParameters().currentImplantIndex, c.startIndex);
        }
    }
}

TEST_F(SceneFlagsTest, RenderDataFlagsFollowTheLastCallOnEveryObject)
{
    auto* first = scene.AddGeometryObject(0x20001, L"a");
    auto* second = scene.AddGeometryObject(0x20002, L"b");
    ASSERT_TRUE(first && second);
    scene.InvalidateObjectsRenderData(true);
    for (auto* object : {first, second}) {
        EXPECT_TRUE(object->IsMeshChanged());
        EXPECT_FALSE(object->AreColorsChanged());
    }
    // The second call has to take back the mesh flag set by the first: the two flags replace each
    // other and do not add up.
    scene.InvalidateObjectsRenderData(false);
    for (auto* object : {first, second}) {
        EXPECT_FALSE(object->IsMeshChanged());
        EXPECT_TRUE(object->AreColorsChanged());
    }
}

TEST_F(SceneFlagsTest, SaveObjectsVisibilitySnapshotsEachObject)
{
    auto* shown = scene.AddGeometryObject(0x20001, L"shown");
    auto* hidden = scene.AddGeometryObject(0x20002, L"hidden");
    ASSERT_TRUE(shown && hidden);
    // Each takes its copy of the flag as it is now: first the opposite, then the snapshot.
    shown->GetParameters()->visible = false;
    shown->SaveVisible();
    shown->GetParameters()->visible = true;
    hidden->SaveVisible();
    hidden->GetParameters()->visible = false;
    // Both saved copies now differ from the live flags, so the checks below can pass only if this
    // call really overwrites them.
    scene.SaveObjectsVisibility();
    EXPECT_TRUE(shown->GetSavedVisible());
    EXPECT_FALSE(hidden->GetSavedVisible());
}

TEST_F(SceneFlagsTest, LoopsOnASceneWithoutObjectsDoNothing)
{
    scene.InvalidateObjectsRenderData(true);
    scene.SaveObjectsVisibility();
    EXPECT_TRUE(scene.GetObjects().empty());
}

TEST_F(SceneFlagsTest, EnteredPasswordOpensOnlyItsOwnLockAndAWrongOneClosesItAgain)
{
    // Three different passwords under one creator, so that a password accepted by the wrong lock
    // would show.
    scene.CreateImplantsLock("implants", "owner-a");
    scene.CreateObjectMovementsLock("moves", "owner-a");
    scene.CreateObjectGroupingLock("groups", "owner-a");
    // As read from a file: the entered digests are not stored, so the locks are closed for a
    // user whose identity differs from the creator's.
    scene.SetStoredLockDigests(scene.GetStoredLockDigests());
    scene.SetCurrentPasswordDigest("owner-b");
    ASSERT_TRUE(scene.IsImplantsLocked());
    ASSERT_TRUE(scene.IsObjectMovementsLocked());
    ASSERT_TRUE(scene.IsObjectGroupingLocked());

    scene.SetObjectMovementsEnteredPassword("moves");
    EXPECT_FALSE(scene.IsObjectMovementsLocked());
    EXPECT_TRUE(scene.IsImplantsLocked());
    EXPECT_TRUE(scene.IsObjectGroupingLocked());

    // A new entry replaces the accepted one, so the lock that "moves" had opened closes again.
    scene.SetObjectMovementsEnteredPassword("wrong");
    EXPECT_TRUE(scene.IsObjectMovementsLocked());
    scene.SetObjectMovementsEnteredPassword("");
    EXPECT_TRUE(scene.IsObjectMovementsLocked());
}

} // namespace

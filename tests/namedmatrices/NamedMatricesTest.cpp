// Named matrices of a scene: ids, the initial and final roles, switching arrangements and undo.
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/namedmatrices/NamedMatricesManager.h"
#include "tovo/namedmatrices/NamedMatricesOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using NamedMatrices::NamedMatricesManager;
using NamedMatrices::NamedMatricesOwner;
using NamedMatrices::NamedMatricesRecord;

// Exercises named arrangements on a small scene whose items only hold a matrix. The manager keeps
// the names by id and the ids of the initial and final roles; each item keeps a map from id to
// matrix beside its live matrix. The final arrangement is the one shown: switching it stores the
// live matrices under the old id, where an entry exists, and loads those of the new id. A manager
// edit with a null set pushes its own undo step and notifies, while one with a caller's set only
// collects commands there. The scene logs its notifications in order, and the history is shared by
// all tests.
Math::Matrix Moved(float x)
{
    Math::Matrix m;
    m.Translate(x, 2 * x, -x);
    return m;
}

// Compares exactly, without a tolerance. That works because the matrices are stored and copied,
// not recalculated, and Moved gives equal elements for equal arguments.
bool Same(const Math::Matrix& a, const Math::Matrix& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

class Scene;

class Item : public NamedMatricesOwner {
public:
    explicit Item(NamedMatricesManager* manager) : NamedMatricesOwner(manager) {}
    void ExchangeMatrix(Math::Matrix& out, const Math::Matrix& in) override
    {
        // The old matrix is written before the new one is read, so the two arguments must be
        // different objects; with one object for both, the new matrix would be lost.
        out = current;
        current = in;
    }
    void GetCurrentMatrix(Math::Matrix& out) override { out = current; }
    // The live matrix, separate from the entries in the map. Tests assign it directly to stand for
    // a user's move, which leaves the stored entry stale until a switch or a duplication writes
    // it.
    Math::Matrix current;
};

class Scene : public NamedMatricesManager {
public:
    // Built anew on each call from items, which keeps ownership; the pointers are valid only while
    // the items are.
    std::vector<NamedMatricesOwner*> GetNamedMatricesOwners() override
    {
        std::vector<NamedMatricesOwner*> owners;
        for (auto& item : items)
            owners.push_back(item.get());
        owners.push_back(nullptr); // a null list entry is passed over
        return owners;
    }
    void UpdateState() override { calls.push_back("UpdateState"); }
    void UpdateGeometry() override { calls.push_back("UpdateGeometry"); }
    void StateModified() override { calls.push_back("StateModified"); }

    // The returned reference stays valid when later items are added, since the vector moves only
    // the unique_ptrs and not the items.
    Item& Add(const Math::Matrix& current)
    {
        items.push_back(std::make_unique<Item>(this));
        items.back()->current = current;
        return *items.back();
    }

    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::string> calls;
};

// What an edit with its own undo step sends, in this order; tests compare the whole list, so an
// extra or repeated call fails too.
const std::vector<std::string> kOwnStepCalls = {"StateModified", "UpdateGeometry", "UpdateState"};

class NamedMatricesFixture : public ::testing::Test {
protected:
    // Cleared before and after: steps left by another test would upset the CanUndo checks, and
    // steps left by this one would outlive the scene they act on.
    void SetUp() override { history->ClearHistory(); }
    void TearDown() override { history->ClearHistory(); }

    // A scene with names 1 "A", 2 "B", 3 "C", final 1, initial 1, and two items.
    void MakeThreeArrangements()
    {
        NamedMatricesRecord record;
        record.names = {{1, L"A"}, {2, L"B"}, {3, L"C"}};
        record.initialId = 1;
        record.finalId = 1;
        scene.SetNamedMatricesRecord(record);
        // Live and stored matrix agree under the final id 1, so the first item starts without a
        // stale entry. Moved(1) shifts by (1, 2, -1).
        Item& first = scene.Add(Moved(1));
        // Filling a map directly with a null set pushes no step and notifies nobody: the
        // caller-set test below still finds the history and the call log empty after this set-up.
        first.GetNamedMatrixMap().SetMatrix(1, Moved(1), nullptr);
        first.GetNamedMatrixMap().SetMatrix(2, Moved(20), nullptr);
        first.GetNamedMatrixMap().SetMatrix(3, Moved(30), nullptr);
        // Its live Moved(5) is stored nowhere, which lets tests see what a switch does with an
        // item that has no entry.
        Item& second = scene.Add(Moved(5));
        second.GetNamedMatrixMap().SetMatrix(2, Moved(25), nullptr); // no entry under 1 or 3
    }

    History::HistoryManager* history = History::HistoryManager::GetInstance();
    Scene scene;
};

using NamedMatricesCreation = NamedMatricesFixture;

TEST_F(NamedMatricesCreation, FreshSceneGetsInitialAndFinalWithoutUndoStepOrNotification)
{
    scene.Add(Moved(3));
    scene.Add(Moved(4));
    scene.CreateInitialAndFinalPositions();
    EXPECT_EQ(scene.GetInitialMatrixId(), 1u);
    EXPECT_EQ(scene.GetFinalMatrixId(), 2u);
    const std::map<std::uint32_t, std::wstring> names = {{1, L"Initial position"}, {2, L"Final position"}};
    EXPECT_EQ(scene.GetNamedMatrices(), names);
    for (const auto& item : scene.items) {
        // The initial arrangement is the identity for each item, while the final one takes the
        // item's live matrix.
        EXPECT_TRUE(Same(item->GetNamedMatrixMap().GetMatrix(1), Math::Matrix()));
        EXPECT_TRUE(Same(item->GetNamedMatrixMap().GetMatrix(2), item->current));
    }
    EXPECT_TRUE(Same(scene.items[1]->GetNamedMatrixMap().GetMatrix(2), Moved(4)));
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(scene.calls.empty());

    // A second call changes nothing once the arrangements exist: entry 2 keeps Moved(3) although
    // the item now stands at Moved(9).
    scene.items[0]->current = Moved(9);
    scene.CreateInitialAndFinalPositions();
    EXPECT_EQ(scene.GetNamedMatrices().size(), 2u);
    EXPECT_TRUE(Same(scene.items[0]->GetNamedMatrixMap().GetMatrix(2), Moved(3)));
}

TEST_F(NamedMatricesCreation, NewIdIsOneMoreThanTheLargestAndIsReusedAfterRemoval)
{
    NamedMatricesRecord record;
    record.names = {{1, L"a"}, {2, L"b"}, {7, L"c"}};
    scene.SetNamedMatricesRecord(record);
    // The largest id is 7, so the new one is 8; the gap from 3 to 6 is not filled. After 8 is
    // removed the largest is 7 again, which gives 8 once more.
    EXPECT_EQ(scene.AddNamedMatrix(L"d", nullptr), 8u);
    EXPECT_TRUE(scene.RemoveNamedMatrix(8, nullptr));
    EXPECT_EQ(scene.AddNamedMatrix(L"e", nullptr), 8u);
    EXPECT_EQ(scene.GetNamedMatrices().at(8), L"e");

    // Without any names the numbering starts at 1.
    Scene empty;
    EXPECT_EQ(empty.AddNamedMatrix(L"first", nullptr), 1u);
}

using NamedMatricesSwitch = NamedMatricesFixture;

TEST_F(NamedMatricesSwitch, SwitchingAwayAndBackRestoresEveryItemAndKeepsTheOtherArrangement)
{
    MakeThreeArrangements();
    Item& first = *scene.items[0];
    Item& second = *scene.items[1];

    scene.SetFinalMatrix(2, nullptr);
    EXPECT_EQ(scene.GetFinalMatrixId(), 2u);
    EXPECT_TRUE(Same(first.current, Moved(20)));
    EXPECT_TRUE(Same(second.current, Moved(25)));
    EXPECT_EQ(scene.calls, kOwnStepCalls);

    first.current = Moved(21); // the user moves the item while B is shown
    // The live Moved(21) has to be stored under 2 before Moved(1) is loaded, or the user's move
    // would be lost.
    scene.SetFinalMatrix(1, nullptr);
    EXPECT_TRUE(Same(first.current, Moved(1)));
    EXPECT_TRUE(Same(first.GetNamedMatrixMap().GetMatrix(2), Moved(21)));
    // The second item has no entry under 1: it shows the identity.
    EXPECT_TRUE(Same(second.current, Math::Matrix()));
    // Its live matrix was stored back under 2 before the identity replaced it, so its place in B
    // is kept.
    EXPECT_TRUE(Same(second.GetNamedMatrixMap().GetMatrix(2), Moved(25)));
}

TEST_F(NamedMatricesSwitch, ItemWithoutEntryForThePreviousFinalKeepsNoCopy)
{
    MakeThreeArrangements();
    Item& second = *scene.items[1];
    scene.SetFinalMatrix(3, nullptr); // previous final 1: the second item has no entry there
    // The switch does not create the missing entry, so the live Moved(5) is not kept in the map.
    EXPECT_EQ(second.GetNamedMatrixMap().count(1), 0u);
    EXPECT_TRUE(Same(second.current, Math::Matrix()));
}

TEST_F(NamedMatricesSwitch, UndoAndRedoOfASwitchMoveTheItemsAndTheRole)
{
    MakeThreeArrangements();
    Item& first = *scene.items[0];
    scene.SetFinalMatrix(2, nullptr);
    // Stops here if no step was pushed, as the checks below need one to undo.
    ASSERT_TRUE(history->CanUndo());
    scene.calls.clear();
    history->Undo();
    EXPECT_EQ(scene.GetFinalMatrixId(), 1u);
    EXPECT_TRUE(Same(first.current, Moved(1)));
    EXPECT_TRUE(Same(first.GetNamedMatrixMap().GetMatrix(2), Moved(20)));
    // Undo sends no StateModified, unlike the edit itself.
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"UpdateGeometry", "UpdateState"}));
    history->Redo();
    EXPECT_EQ(scene.GetFinalMatrixId(), 2u);
    EXPECT_TRUE(Same(first.current, Moved(20)));
}

// An item moved after the final arrangement was stored (its entry there stale, as after a
// stripping of the set-up) comes back to where it stood when a switch away is undone, and the
// entry gets its old value back; the redo stores the item's place under that arrangement.
TEST_F(NamedMatricesSwitch, UndoingASwitchGivesAnItemMovedSinceItsPlaceBack)
{
    MakeThreeArrangements();
    Item& first = *scene.items[0];
    // The item now stands at Moved(7) while its entry under 1 still says Moved(1).
    first.current = Moved(7);
    scene.SetFinalMatrix(2, nullptr);
    EXPECT_TRUE(Same(first.current, Moved(20)));
    history->Undo();
    EXPECT_EQ(scene.GetFinalMatrixId(), 1u);
    EXPECT_TRUE(Same(first.current, Moved(7)));
    // The switch had overwritten this entry with Moved(7). Undo must restore the entry and the
    // live matrix separately, as they differed before the switch.
    EXPECT_TRUE(Same(first.GetNamedMatrixMap().GetMatrix(1), Moved(1)));
    history->Redo();
    EXPECT_TRUE(Same(first.current, Moved(20)));
    EXPECT_TRUE(Same(first.GetNamedMatrixMap().GetMatrix(1), Moved(7)));
}

TEST_F(NamedMatricesSwitch, WithACallerSetNothingIsPushedOrSent)
{
    MakeThreeArrangements();
    History::HistorySet set;
    // The change takes effect at once; the set only collects the commands that can take it back.
    scene.SetFinalMatrix(2, &set);
    scene.SetInitialMatrix(3, &set);
    EXPECT_EQ(scene.GetFinalMatrixId(), 2u);
    EXPECT_EQ(scene.GetInitialMatrixId(), 3u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(scene.calls.empty());
    // Manager twice, the first item's map once (the second has no entry under the previous final).
    EXPECT_EQ(set.GetCommandCount(), 3);
}

using NamedMatricesEdit = NamedMatricesFixture;

TEST_F(NamedMatricesEdit, RemovingARoleMovesItToTheLowestOtherId)
{
    // In the first row final 1 is removed, the lowest remaining id is 2, and the items move to
    // Moved(20). In the second, only the initial role passes from 1 to 2; the final stays 3, so
    // the items stay at Moved(30).
    struct Row {
        const char* name;
        std::uint32_t initial, final, removed;
        std::uint32_t expectedInitial, expectedFinal;
        float firstItemAfter; // translation of the first item's Moved() afterwards
    };
    const Row rows[] = {
        {"final removed: items move", 2, 1, 1, 2, 2, 20},
        {"initial removed: nothing moves", 1, 3, 1, 2, 3, 30},
        {"other removed", 1, 1, 3, 1, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The set-up appends its two items, so without this items[0] would still be the first
        // row's item.
        scene.items.clear();
        MakeThreeArrangements();
        scene.SetInitialMatrix(row.initial, nullptr);
        // The set-up already makes 1 the final id, so only other values need a switch.
        if (row.final != 1)
            scene.SetFinalMatrix(row.final, nullptr);
        EXPECT_TRUE(scene.RemoveNamedMatrix(row.removed, nullptr));
        EXPECT_EQ(scene.GetInitialMatrixId(), row.expectedInitial);
        EXPECT_EQ(scene.GetFinalMatrixId(), row.expectedFinal);
        EXPECT_EQ(scene.GetNamedMatrices().count(row.removed), 0u);
        for (const auto& item : scene.items)
            EXPECT_EQ(item->GetNamedMatrixMap().count(row.removed), 0u);
        EXPECT_TRUE(Same(scene.items[0]->current, Moved(row.firstItemAfter)));
    }
}

TEST_F(NamedMatricesEdit, LastNamedMatrixCannotBeRemoved)
{
    NamedMatricesRecord record;
    record.names = {{4, L"only"}};
    record.finalId = 4;
    scene.SetNamedMatricesRecord(record);
    // The refusal is complete: it returns false, keeps the name, pushes no step and sends nothing.
    EXPECT_FALSE(scene.RemoveNamedMatrix(4, nullptr));
    EXPECT_EQ(scene.GetNamedMatrices().size(), 1u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(NamedMatricesEdit, DuplicatingTheFinalCopiesTheLiveTransforms)
{
    MakeThreeArrangements();
    scene.items[0]->current = Moved(7); // stored entry under the final id 1 is now stale
    // The copy gets id 4, one more than the largest id 3.
    EXPECT_TRUE(scene.DuplicateNamedMatrix(1, L"copy", nullptr));
    ASSERT_EQ(scene.GetNamedMatrices().at(4), L"copy");
    EXPECT_TRUE(Same(scene.items[0]->GetNamedMatrixMap().GetMatrix(4), Moved(7)));
    // Duplicating the shown arrangement also refreshes its own entry, from Moved(1) to Moved(7).
    EXPECT_TRUE(Same(scene.items[0]->GetNamedMatrixMap().GetMatrix(1), Moved(7)));
    // An item without an entry gets the identity under the new id.
    EXPECT_TRUE(Same(scene.items[1]->GetNamedMatrixMap().GetMatrix(4), Math::Matrix()));
    // Checks that the identity is really stored under 4 and not merely what a missing entry shows
    // as.
    EXPECT_EQ(scene.items[1]->GetNamedMatrixMap().count(4), 1u);

    // One undo takes back the whole duplication: the name, the new entries and the refreshed entry
    // under 1.
    history->Undo();
    EXPECT_EQ(scene.GetNamedMatrices().count(4), 0u);
    EXPECT_EQ(scene.items[0]->GetNamedMatrixMap().count(4), 0u);
    EXPECT_TRUE(Same(scene.items[0]->GetNamedMatrixMap().GetMatrix(1), Moved(1)));
}

TEST_F(NamedMatricesEdit, RenamingRecordsAStepEvenForAnAbsentId)
{
    MakeThreeArrangements();
    // Id 2 exists and id 9 does not. Both calls return true, notify and push a step, but the
    // absent id does not gain a name.
    for (std::uint32_t id : {2u, 9u}) {
        SCOPED_TRACE(id);
        // Cleared for each id, so CanUndo shows the step of this rename and not of the one before.
        history->ClearHistory();
        scene.calls.clear();
        EXPECT_TRUE(scene.RenameNamedMatrix(id, L"renamed", nullptr));
        EXPECT_EQ(scene.calls, kOwnStepCalls);
        EXPECT_TRUE(history->CanUndo());
        EXPECT_EQ(scene.GetNamedMatrices().count(9), 0u);
    }
    EXPECT_EQ(scene.GetNamedMatrices().at(2), L"renamed");
    history->ClearHistory();
    // After the loop the name is "renamed", so undoing this second rename must return to that and
    // not to "B".
    scene.RenameNamedMatrix(2, L"again", nullptr);
    history->Undo();
    EXPECT_EQ(scene.GetNamedMatrices().at(2), L"renamed");
}

TEST_F(NamedMatricesEdit, OwnerMatrixOperationsReportAbsentEntriesAndNullOwners)
{
    MakeThreeArrangements();
    NamedMatrices::NamedMatrixMap& map = scene.items[1]->GetNamedMatrixMap();
    History::HistorySet set;
    // This item has no entry under 1: removing or replacing it fails and adds no command to the
    // set.
    EXPECT_FALSE(map.RemoveMatrix(1, &set));
    EXPECT_FALSE(map.ReplaceMatrix(1, Moved(3), &set));
    EXPECT_EQ(set.GetCommandCount(), 0);
    EXPECT_FALSE(scene.SetOwnerMatrix(nullptr, 1, Moved(3), &set));
    // Unlike ReplaceMatrix, this creates a missing entry and records one command, which the set
    // then runs to remove the entry again.
    EXPECT_TRUE(scene.SetOwnerMatrix(scene.items[1].get(), 1, Moved(3), &set));
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_TRUE(Same(map.GetMatrix(1), Moved(3)));
    set.Execute(); // undo: the map as it was
    EXPECT_EQ(map.count(1), 0u);
}

} // namespace
} // namespace Tovo::Test

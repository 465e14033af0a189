// Stepping through the landmarks of an analysis and the undo steps of the stepping.

#include "tests/cephalometry/CephalometryFixture.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::History::Cephalometry::HistoryCommandCephalometry;
using Tovo::Math::Point;

using LandmarkStepping = Tovo::Test::CephalometryFixture;

/// The placed flags as a string ('1' placed, '0' not).
std::string Placed(const Cephalometry& analysis)
{
    // Landmark 0 is the leftmost character, so "1011" means that only landmark 1 is not placed.
    std::string flags;
    for (int i = 0; i < analysis.GetPointCount(); ++i)
        flags += analysis.IsPointPlaced(i) ? '1' : '0';
    return flags;
}

// One row of the stepping table: the landmark kinds as Define takes them, the preparation, the
// step, and then the current index and placed flags expected afterwards. The current index runs
// from -1, before the first landmark, to the count, past the last one.
struct SteppingCase {
    const char* name;
    const char* kinds;
    /// Brings the analysis into the state before the step (may be null).
    std::function<void(Cephalometry&)> before;
    std::function<void(Cephalometry&)> step;
    int current;
    const char* placed;
};

TEST_F(LandmarkStepping, StepsPassDerivedPointsAndStopAtFreeLandmarks)
{
    const auto placeAll = [](Cephalometry& a) {
        for (int i = 0; i < a.GetPointCount(); ++i)
            a.SetPointPosition(i, Point(0, 1, 1), nullptr, false);
        // The count as current index stands for a finished analysis, the state from which going
        // back starts.
        a.SetCurrentPointIndex(a.GetPointCount());
    };
    // Each case starts with a new analysis, whose current index is -1. NextPoint places the
    // derived points it passes but not the free landmark it leaves: in "DFDF" it stops at 1 with
    // "1000", as derived point 2 has not been reached yet.
    const SteppingCase cases[] = {
        {"no free landmark: every derived point placed, current = count", "DDD", nullptr,
         [](Cephalometry& a) { a.NextPoint(nullptr, false); }, 3, "111"},
        {"from -1 to the first free landmark past derived ones", "DFDF", nullptr,
         [](Cephalometry& a) { a.NextPoint(nullptr, false); }, 1, "1000"},
        {"placed landmarks are passed too", "FFDF",
         [](Cephalometry& a) { a.SetPointPosition(1, Point(0, 2, 2), nullptr, false); },
         [](Cephalometry& a) {
             // SetCurrentPointIndex only moves the index, while SetCurrentPoint also unplaces the
             // landmark chosen. From 0 the step passes landmark 1, already placed, places derived
             // point 2 and stops at 3; landmark 0 stays unplaced, hence "0110".
             a.SetCurrentPointIndex(0);
             a.NextPoint(nullptr, false);
         },
         3, "0110"},
        {"at the last landmark: count", "FF", nullptr,
         [](Cephalometry& a) {
             a.SetCurrentPointIndex(1);
             a.NextPoint(nullptr, false);
         },
         2, "00"},
        {"beyond the last: stays at count", "FF", nullptr,
         [](Cephalometry& a) {
             a.SetCurrentPointIndex(2);
             a.NextPoint(nullptr, false);
         },
         2, "00"},
        {"back from count to the last free landmark, unplaced; derived after it stay placed", "FFDD", placeAll,
         [](Cephalometry& a) { a.PrevPoint(nullptr, false); }, 1, "1011"},
        {"back over derived points only: -1", "DF", placeAll,
         [](Cephalometry& a) {
             // Landmark 1 stays placed although the step leaves it: going back unplaces only the
             // free landmark it stops at, and here there is none.
             a.SetCurrentPointIndex(1);
             a.PrevPoint(nullptr, false);
         },
         -1, "11"},
        {"back from the first landmark: stays", "FF", nullptr,
         [](Cephalometry& a) {
             // Starting at index 0 there is nothing to pass, so the index stays 0 and does not
             // drop to -1 as in the case above.
             a.SetCurrentPointIndex(0);
             a.PrevPoint(nullptr, false);
         },
         0, "00"},
        {"choosing below -1 gives -1", "FFF", nullptr, [](Cephalometry& a) { a.SetCurrentPoint(-5, nullptr, false); },
         -1, "000"},
        {"choosing beyond the count gives the count", "FFF", nullptr,
         [](Cephalometry& a) { a.SetCurrentPoint(6, nullptr, false); }, 3, "000"},
        {"choosing a placed landmark unplaces it", "FFF", placeAll,
         [](Cephalometry& a) { a.SetCurrentPoint(1, nullptr, false); }, 1, "101"},
        {"placing an invalid position changes nothing", "FF", nullptr,
         [](Cephalometry& a) { a.SetPointPosition(2, Point(0, 5, 5), nullptr, false); }, -1, "00"},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fresh = new Cephalometry(scene.get());
        // The old analysis has to be fetched before the new one is attached, since the picture
        // then returns the new one. It is deleted only once it has been detached.
        Cephalometry* old = picture->GetCephalometry();
        scene->SetCephalometry(fresh);
        delete old;
        // Define appends to the fixture's pointer, which would otherwise still name the deleted
        // analysis.
        analysis = fresh;
        Define(c.kinds);
        // Calling an empty std::function throws, so cases without a preparation are skipped here.
        if (c.before)
            c.before(*analysis);
        c.step(*analysis);
        EXPECT_EQ(analysis->GetCurrentPointIndex(), c.current);
        EXPECT_EQ(Placed(*analysis), c.placed);
    }
}

TEST_F(LandmarkStepping, NotificationsOfTheSteps)
{
    Define("FF");
    analysis->NextPoint(nullptr, false);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ShowCephalometryHelp", "StateModified"}));
    recorder.calls.clear();
    // Index 7 lies beyond the two landmarks. No landmark changes, yet the three notifications are
    // still sent, in this order.
    analysis->SetPointPosition(7, Point(), nullptr, false);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry", "StateModified"}));
    // A working definition without a scene tells nobody and records nothing.
    Cephalometry definition(nullptr);
    definition.AppendPoint(new Tovo::Cephalometry::CephalometryPoint());
    recorder.calls.clear();
    // Recording is asked for here and in the next call, so the empty history at the end comes from
    // the missing scene, not from the flag.
    definition.NextPoint(nullptr, true);
    definition.SetPointPosition(0, Point(0, 1, 2), nullptr, true);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(LandmarkStepping, AClickThatPlacesAndAdvancesIsUndoneAndRedoneInOneStep)
{
    Define("FDF");
    analysis->SetCurrentPoint(-1, nullptr, false);
    analysis->NextPoint(nullptr, false);
    // The position is changed without placing the landmark. Undo must therefore bring back this
    // exact point as well as the flag; a reset to the default position would go unnoticed without
    // it.
    analysis->GetPoint(0)->position = Point(0, 9, 9);

    // Both calls put their changes into this set instead of making steps of their own, and PushSet
    // then enters it as a single step. The advance also places derived point 1 and ends at 2.
    auto* set = new HistorySet();
    analysis->SetPointPosition(0, Point(0, 4, 5), set, true);
    analysis->NextPoint(set, true);
    HistoryManager::GetInstance()->PushSet(set);
    ASSERT_EQ(analysis->GetCurrentPointIndex(), 2);

    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 0);
    EXPECT_FALSE(analysis->IsPointPlaced(0));
    EXPECT_EQ(analysis->GetPoint(0)->position, Point(0, 9, 9));

    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 2);
    EXPECT_TRUE(analysis->IsPointPlaced(0));
    EXPECT_EQ(analysis->GetPoint(0)->position, Point(0, 4, 5));
}

TEST_F(LandmarkStepping, OwnStepsOfGoingBackChoosingAndStartingAgain)
{
    Define("FFDF");
    for (int i = 0; i < analysis->GetPointCount(); ++i)
        analysis->SetPointPosition(i, Point(0, static_cast<float>(i), 1), nullptr, false);
    analysis->SetCurrentPointIndex(4);

    // Each of the three calls gets no set and so makes its own undo step. The flags go from "1111"
    // to "1110" with index 3, then to "0110" with index 0, then to "0000"; the undo steps below
    // walk back through the same states.
    analysis->PrevPoint(nullptr, true);
    analysis->SetCurrentPoint(0, nullptr, true);
    analysis->ResetPoints(nullptr);
    EXPECT_EQ(Placed(*analysis), "0000");
    // Starting again clears the positions as well as the flags, so its undo step has to hold both.
    EXPECT_EQ(analysis->GetPoint(1)->position, Point());
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 0);

    HistoryManager* history = HistoryManager::GetInstance();
    history->Undo(); // starting again
    EXPECT_EQ(Placed(*analysis), "0110");
    EXPECT_EQ(analysis->GetPoint(1)->position, Point(0, 1, 1));
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 0);
    history->Undo(); // choosing landmark 0
    EXPECT_EQ(Placed(*analysis), "1110");
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 3);
    history->Undo(); // going back
    EXPECT_EQ(Placed(*analysis), "1111");
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 4);
    EXPECT_FALSE(history->CanUndo());
    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(Placed(*analysis), "0000");
}

TEST_F(LandmarkStepping, UndoActsOnTheAnalysisThePictureHoldsThen)
{
    Define("FF");
    analysis->SetPointPosition(1, Point(0, 3, 3), nullptr, true);
    // The picture's analysis is replaced (as the study reader or the tab does), recorded.
    HistoryManager::GetInstance()->AddCommand(
        new HistoryCommandCephalometry(nullptr, HistoryCommandCephalometry::AttachedChanged, picture, 0));
    // The replacement needs two landmarks so that index 1, used by the landmark step, exists in it
    // too.
    auto* replacement = new Cephalometry(scene.get());
    replacement->AppendPoint(new Tovo::Cephalometry::CephalometryPoint());
    replacement->AppendPoint(new Tovo::Cephalometry::CephalometryPoint());
    replacement->GetPoint(1)->placed = true;
    scene->SetCephalometry(replacement);
    // The landmark step bound to the picture now finds the replacement.
    HistoryManager::GetInstance()->AddCommand(
        new HistoryCommandCephalometry(nullptr, picture, *replacement->GetPoint(1), 1));
    // The flag is cleared only after the command was made, because the command keeps the state it
    // was given: undo has to find "placed" in it and set the flag again.
    replacement->GetPoint(1)->placed = false;
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(replacement->IsPointPlaced(1));
    EXPECT_TRUE(analysis->IsPointPlaced(1));

    // Undoing the replacement gives the first analysis back; after the redo only the undo step
    // holds the first analysis, and clearing the history frees it (LeakSanitizer checks).
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(picture->GetCephalometry(), analysis);
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), analysis);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(picture->GetCephalometry(), replacement);
    HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(picture->GetCephalometry(), replacement);
    // Clearing the history has freed the first analysis, so the fixture's pointer must move on to
    // the one the picture still holds.
    analysis = replacement;
}

} // namespace

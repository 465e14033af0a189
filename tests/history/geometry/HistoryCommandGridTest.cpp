/*
 * Checks that a grid's recorded moves and turns can be undone and redone, and that the command
 * behind them exchanges its held state with the grid's on each Swap. Undo and redo are thus the
 * same operation run again. The first test goes through the process-wide history and empties it
 * before and after, while the second calls the commands directly.
 */
#include "tovo/history/geometry/HistoryCommandGrid.h"

#include "tovo/geometry/Grid.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::Grid;
using Tovo::Geometry::GridState;
using Tovo::Math::Point;

TEST(HistoryCommandGrid, RecordedMoveUndoesAndRedoes)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Grid grid(nullptr);
    // The last argument decides whether the change is recorded: false here makes (1, 2, 3) the
    // starting state that the second Undo returns to.
    grid.SetPosition(Point(1, 2, 3), false);
    grid.SetXYGridVisible(true);
    grid.SetPosition(Point(4, 5, 6), true);
    grid.SetRotation(10, 20, 30, true);
    history->Undo();
    EXPECT_EQ(grid.GetState().rotation[2], 0.0f);
    EXPECT_EQ(grid.GetState().position, Point(4, 5, 6));
    history->Undo();
    EXPECT_EQ(grid.GetState().position, Point(1, 2, 3));
    EXPECT_TRUE(grid.GetState().showXY);
    history->Redo();
    EXPECT_EQ(grid.GetState().position, Point(4, 5, 6));
    history->ClearHistory();
}

TEST(HistoryCommandGrid, OnlyKindZeroActsAndNullGridIsHarmless)
{
    Grid grid(nullptr);
    GridState held = grid.GetState();
    // The held position differs from the grid's (0, 0, 0), so a kind that swapped when it should
    // not would show.
    held.position = Point(9, 9, 9);
    for (int kind : {1, 2, -1}) {
        SCOPED_TRACE(kind);
        Tovo::History::Geometry::HistoryCommandGrid command(nullptr, kind, &grid, &held);
        command.BeginUpdate();
        command.Swap();
        command.EndUpdate();
        EXPECT_EQ(grid.GetState().position, Point(0, 0, 0));
    }
    Tovo::History::Geometry::HistoryCommandGrid orphan(nullptr, 0, nullptr, &held);
    orphan.BeginUpdate();
    orphan.Swap();
    orphan.EndUpdate();
    Tovo::History::Geometry::HistoryCommandGrid swapper(nullptr, 0, &grid, &held);
    swapper.Swap();
    EXPECT_EQ(grid.GetState().position, Point(9, 9, 9));
    swapper.Swap();
    EXPECT_EQ(grid.GetState().position, Point(0, 0, 0));
}

} // namespace

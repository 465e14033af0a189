// Help lines of an analysis: drawn end point by end point, moved, renamed, removed and chosen,
// each edit one undo step; and contour moves kept along the current help line.

#include "tests/cephalometry/CephalometryFixture.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tovo::Cephalometry::CephalometryHelpLine;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;
using Tovo::Math::Vector;

class HelpLines : public Tovo::Test::CephalometryFixture {
protected:
    /// The number at the end of a help line's name ("Line 7" -> 7).
    static int Number(const CephalometryHelpLine& line)
    {
        const std::wstring& name = line.GetName();
        return std::stoi(name.substr(name.rfind(L' ') + 1));
    }
    void Undo() { HistoryManager::GetInstance()->Undo(); }
    void Redo() { HistoryManager::GetInstance()->Redo(); }
};

TEST_F(HelpLines, EachClickGivesAnEndAndAClickAfterACompleteLineStartsTheNext)
{
    analysis->AddHelpLinePoint(Point(0, 1, 2));
    ASSERT_EQ(analysis->GetHelpLineCount(), 1);
    const CephalometryHelpLine& first = *analysis->GetHelpLine(0);
    EXPECT_EQ(first.GetName().rfind(L"Line ", 0), 0u);
    EXPECT_TRUE(first.IsEndSet(0));
    EXPECT_FALSE(first.IsEndSet(1));
    analysis->AddHelpLinePoint(Point(0, 5, 2));
    EXPECT_TRUE(first.IsComplete());
    EXPECT_EQ(first.GetEnd(1), Point(0, 5, 2));
    analysis->AddHelpLinePoint(Point(0, 7, 7));
    ASSERT_EQ(analysis->GetHelpLineCount(), 2);
    EXPECT_EQ(analysis->GetCurrentHelpLineIndex(), 1);
    EXPECT_EQ(Number(*analysis->GetHelpLine(1)), Number(first) + 1);
    EXPECT_EQ(analysis->GetCurrentHelpLineName(), analysis->GetHelpLine(1)->GetName());

    // One undo per click: the new help line goes and the first is current again; then the
    // first loses its second end, then the first itself goes.
    Undo();
    EXPECT_EQ(analysis->GetHelpLineCount(), 1);
    EXPECT_EQ(analysis->GetCurrentHelpLineIndex(), 0);
    Undo();
    EXPECT_FALSE(analysis->GetHelpLine(0)->IsEndSet(1));
    Undo();
    EXPECT_EQ(analysis->GetHelpLineCount(), 0);
    Redo();
    Redo();
    Redo();
    ASSERT_EQ(analysis->GetHelpLineCount(), 2);
    EXPECT_EQ(analysis->GetHelpLine(1)->GetEnd(0), Point(0, 7, 7));
}

TEST_F(HelpLines, MovingRenamingAndRemovingAreOneUndoStepEach)
{
    for (const Point& p : {Point(0, 0, 0), Point(0, 10, 0), Point(0, 0, 5), Point(0, 0, 15)})
        analysis->AddHelpLinePoint(p);
    HistoryManager::GetInstance()->ClearHistory();

    int line = -1, end = -1;
    EXPECT_TRUE(analysis->FindNearestHelpLinePoint(Point(0, 9.6f, 0.2f), 1.0f, line, end));
    EXPECT_EQ(std::make_pair(line, end), std::make_pair(0, 1));
    EXPECT_FALSE(analysis->FindNearestHelpLinePoint(Point(0, 30, 30), 1.0f, line, end));
    EXPECT_FALSE(analysis->MoveHelpLinePoint(Point(), 0, 2, true));
    EXPECT_FALSE(analysis->MoveHelpLinePoint(Point(), 5, 0, true));
    EXPECT_TRUE(analysis->MoveHelpLinePoint(Point(0, 12, 1), 0, 1, true));
    EXPECT_EQ(analysis->GetHelpLine(0)->GetEnd(1), Point(0, 12, 1));
    Undo();
    EXPECT_EQ(analysis->GetHelpLine(0)->GetEnd(1), Point(0, 10, 0));

    analysis->SetCurrentHelpLine(0);
    analysis->RenameCurrentHelpLine(L"Occlusal plane");
    EXPECT_EQ(analysis->GetCurrentHelpLineName(), L"Occlusal plane");
    Undo();
    EXPECT_NE(analysis->GetCurrentHelpLineName(), L"Occlusal plane");
    Undo();
    EXPECT_EQ(analysis->GetCurrentHelpLineIndex(), 1);

    // Removing the current help line makes the first current; undo puts it back in its place.
    CephalometryHelpLine* second = analysis->GetHelpLine(1);
    analysis->RemoveCurrentHelpLine();
    ASSERT_EQ(analysis->GetHelpLineCount(), 1);
    EXPECT_EQ(analysis->GetCurrentHelpLineIndex(), 0);
    analysis->SetCurrentHelpLine(0);
    analysis->SetCurrentHelpLine(0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanRedo());
    Undo();
    ASSERT_EQ(analysis->GetHelpLineCount(), 2);
    EXPECT_EQ(analysis->GetHelpLine(1), second);
    EXPECT_EQ(analysis->GetCurrentHelpLineIndex(), 1);
    Redo();
    EXPECT_EQ(analysis->GetHelpLineCount(), 1);
    // With no current help line nothing is removed or renamed.
    analysis->SetHelpLineState(4, false);
    analysis->RemoveCurrentHelpLine();
    analysis->RenameCurrentHelpLine(L"x");
    EXPECT_EQ(analysis->GetHelpLineCount(), 1);
    EXPECT_EQ(analysis->GetCurrentHelpLineName(), L"");
}

TEST_F(HelpLines, ContourMovesKeepAlongTheCurrentHelpLine)
{
    for (const Point& p : {Point(0, 8, 8), Point(0, 10, 8)})
        analysis->AddContourPoint(Tovo::Math::GeometryObjectPoint(p, 0), false);
    // A vertical help line (constant y).
    analysis->AddHelpLinePoint(Point(0, 4, 0));
    analysis->AddHelpLinePoint(Point(0, 4, 20));
    HistoryManager::GetInstance()->ClearHistory();

    analysis->SetMoveAlongHelpLine(false);
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
    analysis->SetMoveAlongHelpLine(true);
    analysis->MoveContour(Vector(0, 3, 4), true);
    const Point moved = analysis->GetContour(0)->GetPoint(0);
    EXPECT_NEAR(moved.y, 8.0f, 1e-5);
    EXPECT_NEAR(moved.z, 12.0f, 1e-5);
    Undo();
    Undo();
    EXPECT_FALSE(analysis->GetMoveAlongHelpLine());
    analysis->MoveContour(Vector(0, 3, 4), true);
    EXPECT_EQ(analysis->GetContour(0)->GetPoint(0), Point(0, 11, 12));
}

} // namespace

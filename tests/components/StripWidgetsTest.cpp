// The histogram strip (drags of its markers and of the whole range, painting), the colour strip
// and the range-filter history command that sets the strip's range back; the view and tool
// commands without a target.

#include "tests/components/WidgetEvents.h"
#include "tovo/components/GradientWidget.h"
#include "tovo/components/RangeSelectWidget.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometryHelpLine.h"
#include "tovo/history/components/HistoryCommandAirwayAreaGradientWidget.h"
#include "tovo/history/components/HistoryCommandContourTabWidget.h"
#include "tovo/history/components/HistoryCommandGLWidget.h"
#include "tovo/history/layers/HistoryCommandRangeFilter.h"
#include "tovo/history/measurements/HistoryCommandAirwaysMeasurement.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Tovo::Components::RangeSelectWidget;

namespace StripWidgetsTestCases {

using namespace Tovo::Test;


/// A 200-pixel strip over the values 0..1000 with the range 250..750 (markers at 50 and 150).
class RangeSelectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip.resize(200, 80);
        // 1000 values over 200 columns make 5 values per column, the scale behind the expected
        // numbers in these tests: column 100 reads as 500. The bins are all equal, so the bars
        // have one height across the strip.
        strip.SetHistogram(std::vector<std::uint32_t>(1000, 100), 250, 750, 0, 1000);
    }

    std::pair<int, int> Range() const { return {strip.GetRangeStart(), strip.GetRangeStop()}; }

    RangeSelectWidget strip;
};


TEST_F(RangeSelectFixture, DragsTheStartMarkerNoFurtherThanColumnOne)
{
    QSignalSpy changed(&strip, &RangeSelectWidget::RangeChangedSignal);
    QSignalSpy started(&strip, &RangeSelectWidget::rangeChangeStarted);
    QSignalSpy ended(&strip, &RangeSelectWidget::rangeChangeEnded);
    Press(&strip, QPoint(51, 40)); // within one pixel of the marker
    EXPECT_EQ(started.count(), 1);
    Drag(&strip, QPoint(100, 40));
    EXPECT_EQ(Range(), std::make_pair(500, 750));
    Drag(&strip, QPoint(180, 40)); // past the stop marker: one pixel left of it
    // Column 180 is held back to column 149, one left of the stop marker at 150, and 149 * 5 =
    // 745.
    EXPECT_EQ(Range(), std::make_pair(745, 750));
    Drag(&strip, QPoint(-20, 40));
    // Column -20 lies left of the strip and is held at column 1, so the start becomes 5 and not 0.
    EXPECT_EQ(Range(), std::make_pair(5, 750));
    Release(&strip, QPoint(-20, 40));
    EXPECT_EQ(ended.count(), 1);
    // Each of the three moves emits once; the press and the release add no change signal. The
    // count is asserted because last() needs a non-empty spy.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last()[0].toInt(), 5);
}

TEST_F(RangeSelectFixture, StopMarkerStaysThreePixelsRightOfTheStart)
{
    Press(&strip, QPoint(150, 40));
    Drag(&strip, QPoint(10, 40));
    // The start marker is at column 50, so the stop is held at column 53, which is 265.
    EXPECT_EQ(Range(), std::make_pair(250, 265));
    Drag(&strip, QPoint(500, 40));
    // Column 500 is past the strip. The last column is 199, so a dragged stop marker ends at 199 *
    // 5 = 995 and does not reach 1000.
    EXPECT_EQ(Range(), std::make_pair(250, 995));
}

TEST_F(RangeSelectFixture, WholeRangeDragKeepsItsWidthAndStopsAtTheValueEnds)
{
    strip.SetHistogram(std::vector<std::uint32_t>(64, 10), 1000, 11000, 0, 65535);
    // The middle of the range, 6000, falls on column 18 by integer division. The markers are near
    // columns 3 and 33, so the press is clear of both and takes hold of the whole range.
    const int inside = 200 * 6000 / 65535;
    Press(&strip, QPoint(inside, 40));
    EXPECT_EQ(strip.cursor().shape(), Qt::ClosedHandCursor);
    Drag(&strip, QPoint(inside - 100, 40));
    // One column is about 328 values here, so 100 columns to the left would put the start far
    // below 0. The start is held at 0 and the stop at 10000, which keeps the width.
    EXPECT_EQ(Range(), std::make_pair(0, 10000));
    Drag(&strip, QPoint(inside + 400, 40));
    // The same at the upper end: the stop is held at 65535 and the start follows at 65535 - 10000
    // = 55535.
    EXPECT_EQ(Range(), std::make_pair(55535, 65535));
    Release(&strip, QPoint(inside + 400, 40));
    EXPECT_EQ(strip.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RangeSelectFixture, PressesOutsideAndAnEmptyHistogramStartNothing)
{
    QSignalSpy started(&strip, &RangeSelectWidget::rangeChangeStarted);
    QSignalSpy changed(&strip, &RangeSelectWidget::RangeChangedSignal);
    // Column 20 is left of the start marker at 50, so the press grips neither a marker nor the
    // range.
    Press(&strip, QPoint(20, 40));
    Drag(&strip, QPoint(30, 40));
    Release(&strip, QPoint(30, 40));
    strip.SetHistogram({}, 250, 750, 0, 1000);
    // Column 50 is where the start marker would be, so it is the empty histogram that stops this
    // press.
    Press(&strip, QPoint(50, 40));
    Drag(&strip, QPoint(100, 40));
    strip.SetHistogram({1, 2}, 250, 750, 7, 7); // an empty value span
    // With both ends at 7 there is no scale between columns and values, so the press has to be
    // ignored before any conversion.
    Press(&strip, QPoint(0, 40));
    Drag(&strip, QPoint(100, 40));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(changed.count(), 0) << "SetHistogram never emits";
    // The range is stored as given, even though 250 and 750 lie outside 7..7 in the last call.
    EXPECT_EQ(Range(), std::make_pair(250, 750));
}

TEST_F(RangeSelectFixture, MoveWithoutButtonEndsTheDragSilentlyAndHoverSetsCursors)
{
    QSignalSpy ended(&strip, &RangeSelectWidget::rangeChangeEnded);
    Press(&strip, QPoint(50, 40));
    // A move with no button held ends the drag and counts as hovering: the start stays at 250
    // instead of following to 500.
    Hover(&strip, QPoint(100, 40));
    EXPECT_EQ(Range(), std::make_pair(250, 750));
    EXPECT_EQ(strip.cursor().shape(), Qt::OpenHandCursor);
    Hover(&strip, QPoint(150, 40));
    EXPECT_EQ(strip.cursor().shape(), Qt::SizeHorCursor);
    Hover(&strip, QPoint(190, 40));
    EXPECT_EQ(strip.cursor().shape(), Qt::ArrowCursor);
    // A drag that ends this way leaves rangeChangeStarted without a matching rangeChangeEnded.
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(RangeSelectFixture, SetRangeEmitsEvenForTheSamePair)
{
    QSignalSpy changed(&strip, &RangeSelectWidget::RangeChangedSignal);
    // The pair equals the one from SetUp and is still announced, so a listener cannot take the
    // signal as proof of a change.
    strip.SetRange(250, 750);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 250);
}

TEST_F(RangeSelectFixture, PaintsRangeMarkersAndOutsideBarsInTheirColours)
{
    const QImage image = strip.grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 78), QColor(0, 0, 128));   // start marker
    EXPECT_EQ(image.pixelColor(150, 78), QColor(0, 0, 128));  // stop marker
    // Columns 100 and 20 lie on either side of the start marker at 50, so the equal bars differ in
    // colour just by being inside or outside the range.
    EXPECT_EQ(image.pixelColor(100, 40), QColor(128, 128, 255)); // inside the range
    EXPECT_EQ(image.pixelColor(20, 40), QColor(64, 64, 192));    // outside
    EXPECT_EQ(image.pixelColor(0, 40), QColor(Qt::black));       // frame
    EXPECT_EQ(image.pixelColor(199, 40), QColor(Qt::black));
}

TEST(RangeFilterCommand, UndoAndRedoSwapTheStripRangeExactly)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    RangeSelectWidget strip;
    strip.SetHistogram(std::vector<std::uint32_t>(10, 1), 100, 200, 0, 1000);
    QSignalSpy changed(&strip, &RangeSelectWidget::RangeChangedSignal);
    // The command is made before the change and holds 100..200. Undo and redo exchange the held
    // pair with the strip's. Made after SetRange, it would hold 300..900 and the undo would
    // restore nothing.
    history->AddCommand(new Tovo::History::Components::HistoryCommandRangeFilter(nullptr, &strip));
    strip.SetRange(300, 900);

    history->Undo();
    EXPECT_EQ(strip.GetRangeStart(), 100);
    EXPECT_EQ(strip.GetRangeStop(), 200);
    // One signal comes from SetRange and one from the undo, so listeners also hear of a range put
    // back by the history.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last()[0].toInt(), 100);
    EXPECT_EQ(changed.last()[1].toInt(), 200);

    history->Redo();
    EXPECT_EQ(strip.GetRangeStart(), 300);
    EXPECT_EQ(strip.GetRangeStop(), 900);
    history->Undo();
    EXPECT_EQ(strip.GetRangeStart(), 100);
    EXPECT_EQ(strip.GetRangeStop(), 200);
    // The history is shared and outlives the local strip, so the command pointing to the strip is
    // dropped before the strip goes.
    history->ClearHistory();
}

TEST(RangeFilterCommand, NullWidgetIsTolerated)
{
    Tovo::History::Components::HistoryCommandRangeFilter command(nullptr, nullptr);
    // The steps are called directly, without the history in between, so each has to cope with the
    // null strip by itself.
    command.BeginUpdate();
    command.Swap();
    command.EndUpdate();
    command.Release();
}

TEST(ViewAndToolCommands, WithoutATargetUndoAndRedoDoNothing)
{
    // Each command is made, undone and redone and dropped with nothing to act on.
    namespace H = Tovo::History;
    // The set is pushed as one entry, so a single Undo and a single Redo run through all six
    // commands.
    auto* set = new H::HistorySet;
    set->AddCommand(new H::Components::HistoryCommandGLWidget(set, nullptr));
    set->AddCommand(new H::Components::HistoryCommandAirwayAreaGradientWidget(set, 0, nullptr));
    set->AddCommand(new H::Components::HistoryCommandAirwayAreaGradientWidget(set, 1, nullptr));
    set->AddCommand(new H::Components::HistoryCommandContourTabWidget(set, nullptr, nullptr));
    set->AddCommand(new H::Measurements::HistoryCommandAirwaysMeasurement(set, nullptr, nullptr, nullptr));
    set->AddCommand(new H::Cephalometry::HistoryCommandCephalometryHelpLine(set, 0, nullptr, nullptr));
    H::HistoryManager* history = H::HistoryManager::GetInstance();
    history->ClearHistory();
    history->PushSet(set);
    history->Undo();
    history->Redo();
    // The redone set is back on the undo side although its commands changed nothing; having no
    // effect does not remove it.
    EXPECT_TRUE(history->CanUndo());
    history->ClearHistory();
    EXPECT_FALSE(history->CanUndo());
}

TEST(GradientWidget, InterpolatesBetweenStopsAndSwallowsMouseEvents)
{
    // Qt passes a mouse event that a widget ignores on to its parent, so this counter shows
    // whether the strip let the click through.
    struct Parent : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    auto* strip = new Tovo::Components::GradientWidget;
    // From here the parent owns the strip and deletes it.
    strip->setParent(&parent);
    strip->resize(201, 20);
    strip->SetStops({{1.0f, 0.0f, 0.0f, 0}, {0.0f, 0.0f, 1.0f, 100}, {0.0f, 1.0f, 0.0f, 200}});
    const QImage image = strip->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 10), QColor(255, 0, 0));
    // The frame takes column 0, so column 100 shows position 99. Channels are cut, not rounded:
    // red is 0.01 * 255 = 2.55, giving 2, and blue is 0.99 * 255 = 252.45, giving 252.
    EXPECT_EQ(image.pixelColor(100, 10), QColor(2, 0, 252)); // t = 99 of 100
    EXPECT_EQ(image.pixelColor(101, 10), QColor(0, 0, 255));
    EXPECT_GT(image.pixelColor(199, 10).green(), 240);
    EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black));
    QTest::mouseClick(strip, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 0);

    // Stops closer than a column and repeated positions stay inside the colour range.
    strip->SetStops({{1.0f, 1.0f, 1.0f, 0}, {0.0f, 0.0f, 0.0f, 0}, {1.0f, 0.0f, 0.0f, 1},
                     {0.0f, 1.0f, 0.0f, 2}, {0.0f, 0.0f, 1.0f, 1000}});
    // Positions up to 1000 share about 200 columns, some 5 to a column, so the first four stops
    // fall together. Two of them are at distance 0, where a fraction between stops has no divisor.
    // The check is that painting completes.
    EXPECT_FALSE(strip->grab().toImage().isNull());
}

}  // namespace StripWidgetsTestCases

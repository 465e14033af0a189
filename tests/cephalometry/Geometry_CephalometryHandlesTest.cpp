// The cephalometry of the current picture as a handle of the 3D view's press and drag: placed
// landmarks, soft-tissue points and help-line ends are grabbed by the pick mode in force (kinds
// 9, 11 and 20, kept at a hover too), only while the cephalometry tab shows and no calibration
// runs, and a drag moves the grabbed landmark or point onto the picture under the cursor as one
// exact undo step.

#include "CephalometryFixture.h"

#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/history/HistoryManager.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::Point;
using Math::Vector;

// This mode offers placed landmarks only, not soft-tissue points or help-line ends.
constexpr int LandmarkMode = 0;
// This mode offers soft-tissue points as kind 11 and help-line ends as kind 20, and a drag moves
// either.
constexpr int CephalometryHandleMode = 33;
// Soft-tissue points are grabbed as kind 9, the same kind as landmarks, so the kind alone doesn't
// tell the two apart. A drag moves the point.
constexpr int SoftTissueMode = 34;
// A press grabs a soft-tissue point here as well, but a drag leaves it where it is.
constexpr int SoftTissueSelectMode = 35;

// The landmark, the contour and the help line lie far enough apart that a press near one of them
// can't be answered by another. A handle moved in here needs the same distance, or the misses in
// the table below turn into hits.
class CephalometryHandles : public ContourViewFixture {
protected:
    void SetUp() override
    {
        ContourViewFixture::SetUp();
        // Two free landmarks: the first unplaced (at the origin), the second placed at (0, 4, 4).
        Define("FF");
        analysis->GetPoint(1)->position = Point(0, 4, 4);
        // The flag is what makes a landmark something to grab. The first one keeps it unset, and a
        // press right on it at the origin finds nothing.
        analysis->GetPoint(1)->placed = true;
        // A help line from (0, -6, -4) to (0, -6, -10), away from the landmarks and the contour.
        analysis->AddHelpLinePoint(Point(0, -6, -4));
        // The second point completes the line begun by the first: the two calls make one help line
        // with two ends.
        analysis->AddHelpLinePoint(Point(0, -6, -10));
        // With the tab hidden, presses find no handle of the cephalometry at all.
        scene->SetCephalometryTabActive(true);
        // A picture of 160 x 160 pixels: 40 mm square about the origin of the picture plane, where
        // the analysis lies (the picture is drawn without the scene matrix, the analysis through it).
        QImage* image = new QImage(160, 160, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before use. At 160 pixels for 40
        // mm there are 4 pixels to the millimetre, and the edges lie at -20 and 20.
        image->fill(Qt::gray);
        // A successful load hands the image to the picture. If the load is refused, the image is
        // still the test's to free.
        if (!picture->LoadFromQImage(image, L"ceph", L"", false, true))
            delete image;
        // A fatal failure in SetUp makes the test body be skipped, so no test runs its presses
        // without a picture under the cursor.
        ASSERT_NE(picture->GetImage(), nullptr);
        // With the identity matrix, the picture and the analysis coincide, and a cursor computed
        // from a scene point lands on the same place in the picture.
        scene->GetParameters().sceneMatrix.SetIdentity();
        HistoryManager::GetInstance()->ClearHistory();
    }

    // The result tells whether a handle was found. Which one it was stays in the scene, as drag
    // kind and index, until the next press.
    bool PressOver(const Point& p, bool hover)
    {
        const Point c = Cursor(p);
        return scene->PickDragHandle(c.x, c.y, view, ViewWidth, ViewHeight, hover);
    }

    // Presses over the first picture point, moves over the others and releases.
    void DragOver(const std::vector<Point>& path)
    {
        // The first point of the path has to lie on a handle. If the press misses, the helper
        // returns before the moves and the release, and the calling test runs on with a failure
        // recorded.
        ASSERT_TRUE(PressOver(path[0], false));
        for (std::size_t i = 1; i < path.size(); ++i)
            scene->MouseDrag(view, Cursor(path[i - 1]), Cursor(path[i]), i == 1);
        // The release closes the drag, so that a following drag doesn't continue it.
        scene->MouseDragEnd();
    }

    Point Landmark(int i) const { return analysis->GetPoint(i)->position; }
    std::vector<Point> HelpLineEnds() const
    {
        // The ends are returned as copies, so a list taken before a drag still holds the old
        // positions afterwards.
        const Cephalometry::CephalometryHelpLine& line = *analysis->GetHelpLine(0);
        return {line.GetEnd(0), line.GetEnd(1)};
    }
};

TEST_F(CephalometryHandles, PressGrabsWhatThePickModeOffersOnlyWhileTheTabShowsAndNoCalibrationRuns)
{
    struct Case {
        const char* name;
        int mode;
        std::function<void()> set;
        Point over;
        bool hover;
        bool hit;
        int kind;
        // The index is compared for hits only. For a help line it names the line and not the end:
        // presses near either end give 0.
        int index;
        int softTissuePoint;
    };
    // A landmark is found from about 0.64 away, (0, 4.5, 3.6) against (0, 4, 4), but not from 2
    // away. (0, -6, -7) lies on the help line itself, 3 from both ends, which shows that only the
    // ends are handles.
    const Case cases[] = {
        {"landmark", LandmarkMode, [] {}, Point(0, 4.5f, 3.6f), false, true, 9, 1, -1},
        {"landmark at a hover too", LandmarkMode, [] {}, Point(0, 4, 4), true, true, 9, 1, -1},
        {"beside every landmark", LandmarkMode, [] {}, Point(0, 6, 4), false, false, 0, 0, -1},
        {"unplaced landmark", LandmarkMode, [] {}, Point(0, 0, 0), false, false, 0, 0, -1},
        {"soft-tissue point", SoftTissueMode, [] {}, Point(0, 10, 8.5f), false, true, 9, 1, 1},
        {"soft-tissue point at a hover too", SoftTissueMode, [] {}, Point(0, 12, 9), true, true, 9, 2, 2},
        {"soft-tissue point to pass", SoftTissueSelectMode, [] {}, Point(0, 8, 8), false, true, 9, 0, 0},
        {"not the landmark in the soft-tissue mode", SoftTissueMode, [] {}, Point(0, 4, 4), false, false, 0, 0, -1},
        {"the cephalometry's own handle", CephalometryHandleMode, [] {}, Point(0, 8.3f, 8), false, true, 11, 0, 0},
        {"help-line end", CephalometryHandleMode, [] {}, Point(0, -6.4f, -9.3f), false, true, 20, 0, -1},
        {"help-line end at a hover too", CephalometryHandleMode, [] {}, Point(0, -6, -4), true, true, 20, 0, -1},
        {"beside the help-line ends", CephalometryHandleMode, [] {}, Point(0, -6, -7), false, false, 0, 0, -1},
        {"no help-line end in the soft-tissue mode", SoftTissueMode, [] {}, Point(0, -6, -4), false, false, 0, 0, -1},
        {"no help-line end for a landmark", LandmarkMode, [] {}, Point(0, -6, -4), false, false, 0, 0, -1},
        {"while calibrating", LandmarkMode, [&] { scene->SetCephalometryCalibrating(true); }, Point(0, 4, 4), false,
         false, 0, 0, -1},
        {"tab hidden", LandmarkMode, [&] { scene->SetCephalometryTabActive(false); }, Point(0, 4, 4), false, false, 0,
         0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->GetParameters().pickMode = c.mode;
        // The previous row may have left a point grabbed. Releasing it first makes the expected -1
        // mean that this press grabbed none.
        analysis->SetCurrentSoftTissuePoint(-1, -1);
        // The row's own condition is applied last, just before the press. Calibration and tab are
        // put back at the end of the loop, so one row doesn't affect the next.
        c.set();
        EXPECT_EQ(PressOver(c.over, c.hover), c.hit);
        // A miss has to reset the kind to 0 and not leave the one of the previous row.
        EXPECT_EQ(scene->GetDragKind(), c.kind);
        if (c.hit) {
            EXPECT_EQ(scene->GetDragIndex(), c.index);
        }
        EXPECT_EQ(analysis->GetSoftTissuePoint(), c.softTissuePoint);
        scene->SetCephalometryCalibrating(false);
        scene->SetCephalometryTabActive(true);
    }
    // Presses and hovers without a move record nothing, whatever they grabbed.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// The cursor finds the points of the picture only on the picture itself: a landmark at its edge
// is grabbed from inside, not from just beyond the edge.
TEST_F(CephalometryHandles, OnlyACursorOnThePictureGrabsItsPoints)
{
    scene->GetParameters().pickMode = LandmarkMode;
    // The picture ends at y = 20, so the landmark is 0.2 inside the edge. The two cursors are 0.3
    // and 0.7 from it, on either side of the edge.
    analysis->GetPoint(1)->position = Point(0, 19.8f, 2);
    EXPECT_TRUE(PressOver(Point(0, 19.5f, 2), true));
    EXPECT_EQ(scene->GetDragKind(), 9);
    EXPECT_FALSE(PressOver(Point(0, 20.5f, 2), true)) << "beyond the picture's edge";
    EXPECT_EQ(scene->GetDragKind(), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(CephalometryHandles, LandmarkDragPlacesItUnderTheCursorInOneStep)
{
    scene->GetParameters().pickMode = LandmarkMode;
    DragOver({Point(0, 4, 4), Point(0, 6, 3), Point(0, 9, 1)});
    ExpectPointNear(Landmark(1), Point(0, 9, 1), 1e-4f);
    ExpectPointNear(Landmark(0), Point(0, 0, 0), 0.0f);
    // The landmark's real position is taken for the redo, because the way through the screen may
    // leave it slightly off (0, 9, 1).
    const Point after = Landmark(1);
    ExpectOneStepUndoRedo([&] { return std::vector<Point>{Landmark(1)}; }, {Point(0, 4, 4)}, {after});
}

// The origin is also where an unplaced landmark sits. A move that would put the landmark there is
// passed over, while the drag itself goes on.
TEST_F(CephalometryHandles, LandmarkIsNotDraggedOntoThePictureOriginYetTheDragIsOneStep)
{
    scene->GetParameters().pickMode = LandmarkMode;
    struct Case {
        const char* name;
        std::vector<Point> path;
        Point end;
    };
    // In the first row the landmark stays at (0, 2, 2), where the move before had put it. In the
    // second row the first move is passed over, yet the next one still belongs to a step whose
    // undo returns to (0, 4, 4).
    const Case cases[] = {
        {"last move onto the origin", {Point(0, 4, 4), Point(0, 2, 2), Point(0, 0, 0)}, Point(0, 2, 2)},
        {"first move onto the origin", {Point(0, 4, 4), Point(0, 0, 0), Point(0, 3, 6)}, Point(0, 3, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        DragOver(c.path);
        ExpectPointNear(Landmark(1), c.end, 1e-4f);
        const Point after = Landmark(1);
        ExpectOneStepUndoRedo([&] { return std::vector<Point>{Landmark(1)}; }, {Point(0, 4, 4)}, {after});
        // The check leaves the drag redone. Undoing it puts the landmark back at (0, 4, 4), where
        // the next path begins.
        HistoryManager::GetInstance()->Undo();
    }
}

TEST_F(CephalometryHandles, HelpLineEndDragMovesThatEndInOneStep)
{
    scene->GetParameters().pickMode = CephalometryHandleMode;
    const std::vector<Point> before = HelpLineEnds();
    DragOver({Point(0, -6, -10), Point(0, -7, -11), Point(0, -9, -13)});
    ExpectPointNear(HelpLineEnds()[1], Point(0, -9, -13), 1e-4f);
    // The zero tolerance demands that the other end hasn't moved at all.
    ExpectPointNear(HelpLineEnds()[0], before[0], 0.0f);
    // Dragging an end must not begin a second line, as adding a point could.
    EXPECT_EQ(analysis->GetHelpLineCount(), 1);
    const std::vector<Point> after = HelpLineEnds();
    ExpectOneStepUndoRedo([&] { return HelpLineEnds(); }, before, after);
}

TEST_F(CephalometryHandles, SoftTissueDragsMoveTheGrabbedPointInOneStepExceptWhenPassing)
{
    struct Case {
        const char* name;
        int mode;
        bool moves;
    };
    const Case cases[] = {
        {"soft-tissue mode", SoftTissueMode, true},
        {"the cephalometry's own handle", CephalometryHandleMode, true},
        {"passing", SoftTissueSelectMode, false},
    };
    // Taken once for all rows, which works because the rows that move the point undo their drag at
    // the end.
    const std::vector<Point> before = Points();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        scene->GetParameters().pickMode = c.mode;
        // No contour is current before the drag, so in the soft-tissue mode the index 0 found
        // afterwards must come from the drag.
        analysis->SetCurrentContourIndex(-1);
        DragOver({Point(0, 10, 8), Point(0, 11, 7), Point(0, 13, 5)});
        // The press did hit, or DragOver would have failed. Only the moves have no effect in this
        // mode, and no empty step is left behind.
        if (!c.moves) {
            EXPECT_EQ(Points(), before);
            EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
            continue;
        }
        const std::vector<Point> after = Points();
        ExpectPointNear(after[1], Point(0, 13, 5), 1e-4f);
        ExpectPointNear(after[0], before[0], 0.0f);
        ExpectPointNear(after[2], before[2], 0.0f);
        // That the grabbed point's contour becomes the current one is checked for this mode alone.
        if (c.mode == SoftTissueMode) {
            EXPECT_EQ(analysis->GetCurrentContourIndex(), 0);
        }
        ExpectOneStepUndoRedo([&] { return Points(); }, before, after);
        HistoryManager::GetInstance()->Undo();
    }
}

} // namespace
} // namespace Tovo::Test

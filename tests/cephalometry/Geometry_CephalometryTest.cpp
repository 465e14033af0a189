// The scene's operations on the cephalometry of its current picture: the comparison analysis,
// ending the picking when the picture changes, and the 3D view's grabs and drags of contours.

#include "tests/cephalometry/CephalometryFixture.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

using SceneCephalometry = Tovo::Test::CephalometryFixture;

TEST_F(SceneCephalometry, TheComparisonAnalysisIsOneUndoStepAlsoFromNone)
{
    // The analysis lives on the stack, so neither the scene nor a history step may delete it.
    Cephalometry other(scene.get());
    ASSERT_EQ(scene->GetCurrentCephalometry(), nullptr);
    scene->SetCephalometryToCompare(&other);
    EXPECT_EQ(scene->GetCurrentCephalometry(), &other);
    // The whole list of calls is compared, so the change has to notify once and do nothing else
    // that is recorded.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"UpdateState"});
    // The second choice is a step of its own. Two undos therefore lead from this analysis back to
    // the other one and then to none.
    scene->SetCephalometryToCompare(analysis);

    HistoryManager* history = HistoryManager::GetInstance();
    history->Undo();
    EXPECT_EQ(scene->GetCurrentCephalometry(), &other);
    history->Undo();
    EXPECT_EQ(scene->GetCurrentCephalometry(), nullptr);
    EXPECT_FALSE(history->CanUndo());
    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(scene->GetCurrentCephalometry(), analysis);
    // The comparison analysis is not the command's to free: clearing leaves both alive.
    history->ClearHistory();
    // The scene has to let go of the comparison before the test ends: the local analysis is
    // destroyed before the fixture's scene.
    scene->SetCurrentCephalometry(nullptr);
    // Reading the owner touches the object, which would be an access to freed memory if clearing
    // the history had deleted it.
    EXPECT_EQ(other.GetOwner(), scene.get());
}

TEST_F(SceneCephalometry, ChangingThePictureWithHistoryEndsTheLandmarkPicking)
{
    scene->AddInternalImage(new Tovo::Images::InternalImage(scene.get()), nullptr, false);
    // Adding a picture may have been recorded too, and the counts below must cover the changes of
    // picture only.
    recorder.calls.clear();
    // Leaving picture 0 without history makes no call, although its analysis is the one that was
    // picking.
    scene->UpdateCurrentImage(1, false, false, nullptr);
    EXPECT_EQ(recorder.Count("ShowCephalometryHelp"), 0);
    scene->UpdateCurrentImage(0, true, false, nullptr);
    // The new picture's analysis is not the one that was picking.
    EXPECT_EQ(recorder.Count("ShowCephalometryHelp"), 0);
    // Now picture 0 is left with history, so its picking ends. The counter runs on from the
    // earlier changes, and the 1 shows that this change alone made the call.
    scene->UpdateCurrentImage(1, true, false, nullptr);
    EXPECT_EQ(recorder.Count("ShowCephalometryHelp"), 1);
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), nullptr);
}

using ContourDrags = Tovo::Test::ContourViewFixture;

TEST_F(ContourDrags, PressHitTests)
{
    // The ring runs at about 7 around (0, 10, 10): (0, 17, 10.5) is 7.02 away and (0, 10, 3.2) is
    // 6.8. (0, 14, 14) is only about 5.7 from the centre and near no point, so it hits nothing.
    // When rotating, the ring can be grabbed but the points can't.
    const struct {
        const char* name;
        int pickMode;
        Point over;
        bool rotate;
        int handle;
        int grabbedPoint;
    } cases[] = {
        {"ring", 34, Point(0, 17, 10.5f), false, 1, -1},
        {"ring, rotating", 34, Point(0, 10, 3.2f), true, 1, -1},
        {"soft-tissue point", 34, Point(0, 10.4f, 8.3f), false, 8, 1},
        {"soft-tissue point, rotating", 34, Point(0, 10.4f, 8.3f), true, 0, -1},
        {"nothing near", 34, Point(0, 14, 14), false, 0, -1},
        {"another tool", 35, Point(0, 17, 10), false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->GetParameters().pickMode = c.pickMode;
        // Point 0 is grabbed before the press, so a -1 afterwards shows that the press released it
        // and a 1 that it was replaced.
        analysis->SetCurrentSoftTissuePoint(0, 0);
        EXPECT_EQ(Press(c.over, c.rotate), c.handle);
        // For another tool the grabbed point is left unchecked; just the answer 0 matters there.
        if (c.pickMode == 34) {
            EXPECT_EQ(analysis->GetSoftTissuePoint(), c.grabbedPoint);
        }
    }
    // Without an analysis on the current picture nothing is grabbed.
    scene->GetParameters().pickMode = 34;
    // The mode is set back to 34 first, since the last row left 35. Otherwise the 0 below could be
    // due to the tool and not to the absent picture.
    scene->UpdateCurrentImage(-1, false, false, nullptr);
    EXPECT_EQ(Press(Point(0, 17, 10), false), 0);
}

TEST_F(ContourDrags, EachDragIsOneUndoStepAndStaysInThePicturePlane)
{
    const std::vector<Point> before = Points();
    // The centre is tracked apart from the points, because the three drags differ in which of the
    // two they move: both, one point only, or the centre only.
    const Point centre = analysis->GetContour(0)->GetPlacement().centre;
    HistoryManager* history = HistoryManager::GetInstance();

    const struct {
        const char* name;
        Point over;
        // The step gets the displacement since the last move, not a cursor position.
        std::function<void(const Vector&, bool)> step;
        std::function<void()> check;
    } drags[] = {
        {"whole contour", Point(0, 17, 10),
         [&](const Vector& d, bool first) { scene->DragCephalometryContour(view, Point(), d, first); },
         [&] {
             const std::vector<Point> now = Points();
             for (size_t i = 0; i < now.size(); ++i)
                 EXPECT_EQ(now[i], before[i] + Vector(Point(0, 2, 4)));
             EXPECT_EQ(analysis->GetContour(0)->GetPlacement().centre, centre + Vector(Point(0, 2, 4)));
         }},
        {"one soft-tissue point", Point(0, 10, 8),
         [&](const Vector& d, bool first) { scene->DragCephalometryContour(view, Point(), d, first); },
         [&] {
             const std::vector<Point> now = Points();
             EXPECT_EQ(now[0], before[0]);
             EXPECT_EQ(now[1], before[1] + Vector(Point(0, 2, 4)));
             EXPECT_EQ(now[2], before[2]);
         }},
        {"centre of rotation", Point(0, 17, 10),
         [&](const Vector& d, bool first) { scene->DragCephalometryContourPivot(view, Point(), d, first); },
         [&] {
             EXPECT_EQ(Points(), before);
             EXPECT_EQ(analysis->GetContour(0)->GetPlacement().centre, centre + Vector(Point(0, 2, 4)));
         }},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        // The first two rows call the same drag method. The press alone decides whether it moves
        // the whole contour or the one grabbed point.
        ASSERT_NE(Press(drag.over, false), 0);
        // Three moves; the x parts leave the picture plane and are dropped.
        drag.step(Vector(Point(5, 1, 1)), true);
        drag.step(Vector(Point(-1, 1, 1)), false);
        // The moves add up to (4, 2, 4). Without the x part this leaves (0, 2, 4), the shift that
        // the checks expect.
        drag.step(Vector(Point(0, 0, 2)), false);
        drag.check();
        history->Undo();
        EXPECT_EQ(Points(), before);
        EXPECT_EQ(analysis->GetContour(0)->GetPlacement().centre, centre);
        EXPECT_FALSE(history->CanUndo());
    }
}

TEST_F(ContourDrags, RotatingFollowsThePointerAboutTheCentreAndEndsCleanly)
{
    const std::vector<Point> before = Points();
    ASSERT_EQ(Press(Point(0, 17, 10), true), 1);
    const Point start = Cursor(Point(0, 17, 10));
    const Point end = Cursor(Point(0, 10, 17));
    // The first call only begins the turn, with no displacement. The next one gives the whole way
    // from the start, so the quarter turn comes from a single move.
    scene->RotateCephalometryContour(view, start, Vector(), Vector(), true);
    scene->RotateCephalometryContour(view, start, end - start, Vector(), false);
    // A quarter turn about (0, 10, 10): (0, 12, 9) goes to (0, 11, 12).
    const Point turned = Points()[2];
    // Seen from the centre, the point is at (2, -1) in y and z. The turn from +y to +z takes that
    // to (1, 2), hence 11 and 12. The tolerance allows for the way through the screen.
    EXPECT_NEAR(turned.y, 11.0f, 1e-2f);
    EXPECT_NEAR(turned.z, 12.0f, 1e-2f);
    // The size of the difference is compared, without its sign, so the check doesn't depend on the
    // direction in which angles are counted.
    EXPECT_GT(std::fabs(analysis->GetContour(0)->currentAngle - analysis->GetContour(0)->startAngle), 0.1f);
    scene->EndCephalometryContourRotation();
    EXPECT_EQ(analysis->GetContour(0)->startAngle, 0.0f);
    EXPECT_EQ(analysis->GetContour(0)->currentAngle, 0.0f);
    // One undo takes back both calls of the turn, also after the angles have been reset.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Points(), before);
}

} // namespace

// Soft-tissue contours of an analysis: drawing, erasing, moving and turning them, with undo.

#include "tests/cephalometry/CephalometryFixture.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tovo::Cephalometry::CephalometryContour;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;
using Tovo::Math::Vector;

// The helpers draw through the fixture's analysis and read the result back as scene positions.
// Points lie in the plane x = 0, so y and z are the two directions of the picture. The undo
// history is shared through HistoryManager, so tests that count steps depend on what was recorded
// before.
class SoftTissueContours : public Tovo::Test::CephalometryFixture {
protected:
    /// Draws a contour through the points (the first starts a new contour).
    void DrawContour(const std::vector<Point>& points)
    {
        // The flag is true for the first point alone, so calling this twice gives two contours,
        // and the later points of a call join the contour its first point started.
        bool first = true;
        for (const Point& p : points) {
            analysis->AddContourPoint(GeometryObjectPoint(p, 0), first);
            first = false;
        }
    }

    /// Scene positions of the points of contour c.
    std::vector<Point> Points(int c) const
    {
        // A missing contour yields an empty list, so a wrong index shows up as a failed comparison
        // instead of a null access.
        std::vector<Point> out;
        const CephalometryContour* contour = analysis->GetContour(c);
        for (int i = 0; contour && i < contour->GetPointCount(); ++i)
            out.push_back(contour->GetPoint(i));
        return out;
    }
};

void ExpectNear(const Point& a, const Point& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(SoftTissueContours, TheFirstClickMakesAContourAndItsUndoRemovesBothInOneStep)
{
    // The flag asks for no new contour, yet one has to be made because the analysis has none to
    // take the point.
    analysis->AddContourPoint(GeometryObjectPoint(Point(0, 1, 2), 0), false);
    ASSERT_EQ(analysis->GetContourCount(), 1);
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 1, 2)}));
    // The result is the number of steps undone: 1 means that making the contour and adding its
    // point were recorded together.
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_EQ(analysis->GetContourCount(), 0);
    Tovo::Test::RedoAllSteps();
    ASSERT_EQ(analysis->GetContourCount(), 1);
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 1, 2)}));
}

TEST_F(SoftTissueContours, ANewContourOnRequestBecomesCurrentAndTakesTheNextPoints)
{
    DrawContour({Point(0, 0, 0), Point(0, 1, 0)});
    analysis->AddContourPoint(GeometryObjectPoint(Point(0, 5, 5), 0), true);
    analysis->AddContourPoint(GeometryObjectPoint(Point(0, 6, 5), 0), false);
    ASSERT_EQ(analysis->GetContourCount(), 2);
    EXPECT_EQ(analysis->GetCurrentContourIndex(), 1);
    EXPECT_EQ(Points(0).size(), 2u);
    EXPECT_EQ(Points(1), (std::vector<Point>{Point(0, 5, 5), Point(0, 6, 5)}));
}

TEST_F(SoftTissueContours, ErasingAPointOrAWholeContourAndUndoingIt)
{
    DrawContour({Point(0, 0, 0), Point(0, 1, 0), Point(0, 2, 0)});
    DrawContour({Point(0, 0, 10), Point(0, 1, 10)});
    // Drawing has filled the history, so it is emptied here for CanUndo below to speak about the
    // erasing alone.
    HistoryManager::GetInstance()->ClearHistory();

    // Farther than the limit from every point: nothing happens, nothing is recorded.
    analysis->EraseContour(Point(0, 1, 0.6f), 0.5f, false);
    // The nearest point, (0, 1, 0), is 0.6 away and the limit is 0.5.
    EXPECT_EQ(Points(0).size(), 3u);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Now (0, 1, 0) is 0.2 away, and with the last argument false that one point goes while its
    // contour stays.
    analysis->EraseContour(Point(0, 1, 0.2f), 0.5f, false);
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 0, 0), Point(0, 2, 0)}));
    // With the last argument true the nearest point, 0.1 away, selects its whole contour. The
    // second contour then moves up to index 0.
    analysis->EraseContour(Point(0, 0.1f, 0), 0.5f, true);
    ASSERT_EQ(analysis->GetContourCount(), 1);
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 0, 10), Point(0, 1, 10)}));

    HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(analysis->GetContourCount(), 2);
    // Back at its former position in the list.
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 0, 0), Point(0, 2, 0)}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Points(0), (std::vector<Point>{Point(0, 0, 0), Point(0, 1, 0), Point(0, 2, 0)}));
    // Redone, the erased contour lives in the undo step alone; the fixture's history clear
    // frees it (LeakSanitizer checks).
    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(analysis->GetContourCount(), 1);
}

TEST_F(SoftTissueContours, NearestPointSearch)
{
    // The odd starting values prove that a failed search overwrites both outputs with -1.
    int contour = 7, index = 7;
    EXPECT_FALSE(analysis->FindNearestSoftTissuePoint(Point(), 1.0f, contour, index));
    EXPECT_EQ(contour, -1);
    EXPECT_EQ(index, -1);
    DrawContour({Point(0, 0, 0), Point(0, 4, 0)});
    DrawContour({Point(0, 4, 0.5f), Point(0, 8, 0)});
    // The distances are 0.3 to the last point of contour 0 and 0.2 to the first point of contour
    // 1.
    EXPECT_TRUE(analysis->FindNearestSoftTissuePoint(Point(0, 4, 0.3f), 1.0f, contour, index));
    EXPECT_EQ(contour, 1);
    EXPECT_EQ(index, 0);
    // Equal distances keep the first contour.
    EXPECT_TRUE(analysis->FindNearestSoftTissuePoint(Point(0, 4, 0.25f), 1.0f, contour, index));
    // Both candidates are exactly 0.25 away, a value that float holds without rounding, so this is
    // a true tie.
    EXPECT_EQ(contour, 0);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(analysis->FindNearestSoftTissuePoint(Point(0, 6, 3), 1.0f, contour, index));
}

TEST_F(SoftTissueContours, ARotatedContourMovesRigidlyAndEachDragIsOneUndoStep)
{
    const std::vector<Point> drawn = {Point(0, 0, 0), Point(0, 2, 0), Point(0, 2, 3)};
    DrawContour(drawn);
    analysis->MoveContourCentre(Vector(Point(0, 1, 1)), true);
    // A quarter turn about the centre, dragged from the y direction to the z direction.
    analysis->RotateContour(Point(0, 11, 1), true);
    // The two calls form one drag: the first, with true, sets the starting direction (centre + 10
    // in y), and the second turns the contour to centre + 10 in z.
    analysis->RotateContour(Point(0, 1, 11), false);
    analysis->EndContourRotation();
    const std::vector<Point> turned = Points(0);
    // Turning about (0, 1, 1) keeps distances to the centre.
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_NEAR(turned[i].Distance(Point(0, 1, 1)), drawn[i].Distance(Point(0, 1, 1)), 1e-4f);
    // Relative to the centre the point (0, 2, 0) is (1, -1) in y and z; a quarter turn from y to z
    // makes that (1, 1), so it lands on (0, 2, 2).
    ExpectNear(turned[1], Point(0, 2, 2), 1e-2f);

    analysis->MoveContour(Vector(Point(0, 3, 0)), true);
    // False continues the move begun by the line above: the shifts add up to (0, 3, 1), and a
    // single Undo takes back both.
    analysis->MoveContour(Vector(Point(0, 0, 1)), false);
    const std::vector<Point> moved = Points(0);
    for (size_t i = 0; i < moved.size(); ++i)
        ExpectNear(moved[i], turned[i] + Vector(Point(0, 3, 1)));
    // The centre travels with the contour, from (0, 1, 1) by (0, 3, 1).
    ExpectNear(analysis->GetContour(0)->GetPlacement().centre, Point(0, 4, 2));

    HistoryManager* history = HistoryManager::GetInstance();
    history->Undo(); // the move (both of its steps)
    for (size_t i = 0; i < moved.size(); ++i)
        ExpectNear(Points(0)[i], turned[i]);
    history->Undo(); // the turn
    EXPECT_EQ(Points(0), drawn);
    history->Undo(); // the centre
    EXPECT_EQ(analysis->GetContour(0)->GetPlacement().centre, Point());
}

TEST_F(SoftTissueContours, RotationAnglesOfThePictureDirections)
{
    DrawContour({Point(0, 0, 0)});
    // Angles run from +y through -z, and +y itself reads 360, not 0. The factor M_PI / 3.1415
    // belongs to the expected result: a quarter turn is about 90.0027, so a plain 90 would miss
    // the tolerance of 0.001.
    const struct {
        Point towards;
        float angle;
    } cases[] = {
        {Point(0, 1, 0), 360.0f},
        {Point(0, 0, 1), static_cast<float>(360.0 - 90.0 * M_PI / 3.1415)},
        {Point(0, 0, -1), static_cast<float>(90.0 * M_PI / 3.1415)},
        {Point(0, -1, 0), static_cast<float>(360.0 - 180.0 * M_PI / 3.1415)},
    };
    for (const auto& c : cases) {
        analysis->RotateContour(c.towards, true);
        EXPECT_NEAR(analysis->GetContour(0)->startAngle, c.angle, 1e-3f);
    }
}

TEST_F(SoftTissueContours, MovingOnePointAndTheRingHitTest)
{
    DrawContour({Point(0, 0, 0), Point(0, 2, 0)});
    // Contour 1 does not exist, and in the next call index 2 is one past the last point; both are
    // refused.
    EXPECT_FALSE(analysis->MoveContourPoint(Point(), 1, 0, true));
    EXPECT_FALSE(analysis->MoveContourPoint(Point(), 0, 2, true));
    analysis->MoveContour(Vector(Point(0, 0, 5)), false);
    // The contour has been shifted by 5 in z beforehand, so reading back (0, 3, 3) shows that the
    // target is a scene position, not one from before the shift.
    ASSERT_TRUE(analysis->MoveContourPoint(Point(0, 3, 3), 0, 1, true));
    EXPECT_EQ(Points(0)[1], Point(0, 3, 3));
    HistoryManager::GetInstance()->Undo();
    // Undo returns the point to its shifted place (0, 2, 5), not to (0, 2, 0) where it was drawn.
    EXPECT_EQ(Points(0)[1], Point(0, 2, 5));

    // The ring of radius 7 about the centre, with a tolerance of 1.
    const Point centre = analysis->GetContour(0)->GetPlacement().centre;
    // Distances from 6 to 8 count as hits: 7.9 and 6.1 do, while 5.9 and the centre itself do not.
    EXPECT_TRUE(analysis->HitTestContourRing(centre + Vector(Point(0, 7.9f, 0))));
    EXPECT_TRUE(analysis->HitTestContourRing(centre + Vector(Point(0, 0, -6.1f))));
    EXPECT_FALSE(analysis->HitTestContourRing(centre + Vector(Point(0, 5.9f, 0))));
    EXPECT_FALSE(analysis->HitTestContourRing(centre));
    // Index 3 names no contour, so even a point exactly on the former ring is no hit.
    analysis->SetCurrentContourIndex(3);
    EXPECT_FALSE(analysis->HitTestContourRing(centre + Vector(Point(0, 7, 0))));
}

} // namespace

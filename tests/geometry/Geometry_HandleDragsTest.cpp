// The handles of the picture planes and of the cut shape, picked and dragged without a window
// (cursor positions and a view matrix as the 3D view passes them): a hover reports the part
// under the cursor, a press grabs it, the moves carry the plane or the shape after the cursor,
// and each drag is one undo step undone and redone exactly.

#include "SceneFixture.h"

#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/BigImageWithMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::Matrix;
using Math::Point;
using Math::Vector;

// The world scaled by 0.05 into the normalised view plane, turned about x by degrees.
Matrix TiltedView(float degrees)
{
    Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    view.RotateX(degrees);
    return view;
}

Point OnScreen(const Point& p, const Matrix& view)
{
    Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

// The pick ray through the normalised cursor (x, y): its start and its direction.
void RayThrough(const Point& cursor, const Matrix& view, Point& start, Vector& direction)
{
    Matrix inverse = view;
    ASSERT_TRUE(inverse.Invert());
    start = Point(cursor.x, cursor.y, -1.0f).Transform(inverse);
    direction = Point(cursor.x, cursor.y, 1.0f).Transform(inverse) - start;
}

class SceneHandleDrags : public SceneFixture {
protected:
    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }

    // Plane slot 0 shown at the origin unturned, with its arrows and its z ring; its frame 40 x 20
    // units.
    OpenGL::BigImageWithMatrix& ShowPlane()
    {
        Parameters().xRayPlaneImageIndices[0] = 0;
        Parameters().sceneMatrix.SetIdentity();
        OpenGL::BigImageWithMatrix& plane = *scene->GetPicturePlane(0);
        plane.GetBaseMatrix().SetIdentity();
        plane.GetPlacementMatrix().SetIdentity();
        plane.UpdateMatrix();
        plane.GetMoveManipulator().visible = true;
        plane.GetRotateManipulator().visible = true;
        plane.GetRotateManipulator().SetRingsEnabled(true, false, false);
        plane.GetFrameManipulator().SetSize(40.0f, 20.0f);
        return plane;
    }

    // Presses at the first cursor, moves through the others and releases.
    void DragPlane(const Matrix& view, const std::vector<Point>& cursors)
    {
        ASSERT_TRUE(scene->PickDragHandle(cursors[0].x, cursors[0].y, view, ViewWidth, ViewHeight, false));
        for (std::size_t i = 1; i < cursors.size(); ++i)
            scene->MouseDrag(view, cursors[i - 1], cursors[i], i == 1);
        scene->MouseDragEnd();
    }

    // A square of corners in z = 0 (side 20 around the origin), 30 deep along +z.
    void MakeCutShape()
    {
        Parameters().cutPolylinePoints = {Point(-10, -10, 0), Point(10, -10, 0), Point(10, 10, 0), Point(-10, 10, 0)};
        Parameters().cutDirection = Point(0, 0, 30);
    }

    bool PickCut(const Point& cursor, const Matrix& view, bool grab)
    {
        Point start;
        Vector direction;
        RayThrough(cursor, view, start, direction);
        return scene->PickCutPolylineHandle(view, start, direction, grab);
    }

    // Grabs the cut-shape handle under the first cursor, moves through the others, releases.
    void DragCut(const Matrix& view, const std::vector<Point>& cursors)
    {
        ASSERT_TRUE(PickCut(cursors[0], view, true));
        ASSERT_TRUE(scene->IsCutPolylineGrabbed());
        for (std::size_t i = 1; i < cursors.size(); ++i) {
            Point start;
            Vector direction;
            RayThrough(cursors[i], view, start, direction);
            scene->MouseDragCutShape(view, start, direction);
        }
        scene->MouseDragCutShapeEnd();
        EXPECT_FALSE(scene->IsCutPolylineGrabbed());
    }
};

// The ring point of the cut shape's rings (radius 5 about centre, degrees as they are drawn).
Point CutRingPoint(int ring, const Point& centre, double degrees)
{
    const double a = degrees * 3.1415 / 180.0;
    const auto s = static_cast<float>(5.0 * std::sin(a));
    const auto c = static_cast<float>(5.0 * std::cos(a));
    if (ring == 8)
        return centre + Vector(0, s, c);
    if (ring == 16)
        return centre + Vector(s, 0, c);
    return centre + Vector(s, c, 0);
}

TEST_F(SceneHandleDrags, PicturePlaneHandlesAreFoundAtHoverAndPress)
{
    OpenGL::BigImageWithMatrix& plane = ShowPlane();
    const Matrix top = TiltedView(0.0f);
    const struct {
        const char* where;
        Point cursor;
        int kind;
        int part;
    } cases[] = {
        // The x arrow runs to (20, 0, 0): 1.0 across; the y arrow to (0, 20, 0).
        {"x arrow", Point(0.3f, 0.01f, 0), 17, 1},
        {"y arrow", Point(0.01f, 0.7f, 0), 17, 2},
        // The z ring (radius 10) passes (-0.5, 0) away from both arrows.
        {"z ring", Point(-0.5f, 0.0f, 0), 18, 4},
        {"nothing", Point(-0.8f, -0.8f, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const bool hover : {true, false}) {
            EXPECT_EQ(scene->PickDragHandle(c.cursor.x, c.cursor.y, top, ViewWidth, ViewHeight, hover), c.kind != 0);
            EXPECT_EQ(scene->GetDragKind(), c.kind);
            EXPECT_EQ(scene->GetHoveredFrameHandle(), c.part);
            if (c.kind != 0) {
                EXPECT_EQ(scene->GetDragIndex(), 0);
            }
        }
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Hidden handles, a plane whose handles are hidden and a plane that is not shown are passed.
    plane.GetMoveManipulator().visible = false;
    EXPECT_FALSE(scene->PickDragHandle(0.3f, 0.01f, top, ViewWidth, ViewHeight, false));
    plane.GetMoveManipulator().visible = true;
    plane.SetHandlesVisible(false);
    EXPECT_FALSE(scene->PickDragHandle(0.3f, 0.01f, top, ViewWidth, ViewHeight, false));
    plane.SetHandlesVisible(true);
    Parameters().xRayPlaneImageIndices[0] = -1;
    EXPECT_FALSE(scene->PickDragHandle(0.3f, 0.01f, top, ViewWidth, ViewHeight, false));
}

TEST_F(SceneHandleDrags, FrameEdgeIsGrabbedWhereTheFrameFacesTheView)
{
    OpenGL::BigImageWithMatrix& plane = ShowPlane();
    plane.GetMoveManipulator().visible = false;
    plane.GetRotateManipulator().visible = false;
    // Seen from the top the frame (in the plane's x-z plane) is edge-on: never hit.
    EXPECT_FALSE(scene->PickDragHandle(1.0f, 0.0f, TiltedView(0.0f), ViewWidth, ViewHeight, false));
    // Turned to face the view, its right edge (edge 1) runs at x = 20, i.e. 1.0 across.
    const Matrix front = TiltedView(-90.0f);
    ASSERT_TRUE(scene->PickDragHandle(1.0f, 0.2f, front, ViewWidth, ViewHeight, true));
    EXPECT_EQ(scene->GetDragKind(), 19);
    EXPECT_EQ(scene->GetHoveredFrameHandle(), 0);
    // The scene matrix places the planes: moved by 20 along x the edge is 2.0 across.
    Parameters().sceneMatrix.Translate(20.0f, 0.0f, 0.0f);
    EXPECT_FALSE(scene->PickDragHandle(1.0f, 0.2f, front, ViewWidth, ViewHeight, false));
    EXPECT_TRUE(scene->PickDragHandle(2.0f, 0.2f, front, ViewWidth, ViewHeight, false));
}

TEST_F(SceneHandleDrags, ArrowDragMovesThePlaneAlongItsAxisInOneStep)
{
    OpenGL::BigImageWithMatrix& plane = ShowPlane();
    const Matrix top = TiltedView(0.0f);
    const auto centre = [&] { return std::vector<Point>{plane.GetCenter().Transform(plane.GetMatrix())}; };
    // Cursor motion (0.2, 0.3) is (4, 6) mm; only x follows the x arrow.
    DragPlane(top, {Point(0.3f, 0.01f, 0), Point(0.4f, 0.16f, 0), Point(0.5f, 0.31f, 0)});
    ExpectPointNear(centre()[0], Point(4, 0, 0), 1e-4f);
    ExpectOneStepUndoRedo(centre, {Point(0, 0, 0)}, {centre()[0]});
}

TEST_F(SceneHandleDrags, RingDragTurnsThePlaneAfterTheCursorAndShowsTheSectorMeanwhile)
{
    OpenGL::BigImageWithMatrix& plane = ShowPlane();
    const Matrix top = TiltedView(0.0f);
    const auto rim = [&] { return std::vector<Point>{Point(-10, 0, 0).Transform(plane.GetMatrix())}; };
    ASSERT_TRUE(scene->PickDragHandle(-0.5f, 0.0f, top, ViewWidth, ViewHeight, false));
    // The first move takes the ring's start angle where the cursor is.
    scene->MouseDrag(top, Point(-0.5f, 0.0f, 0), Point(-0.5f, 0.0f, 0), true);
    EXPECT_TRUE(plane.GetRotateManipulator().sectorShown);
    scene->MouseDrag(top, Point(-0.5f, 0.0f, 0), Point(-0.35f, -0.35f, 0), false);
    scene->MouseDrag(top, Point(-0.35f, -0.35f, 0), Point(0.0f, -0.5f, 0), false);
    scene->MouseDragEnd();
    EXPECT_FALSE(plane.GetRotateManipulator().sectorShown);
    // The rim point under the press followed the cursor a quarter turn round (degrees are
    // taken with pi as 3.1415: a few thousandths of a degree over).
    ExpectPointNear(rim()[0], Point(0, -10, 0), 3e-3f);
    ExpectOneStepUndoRedo(rim, {Point(-10, 0, 0)}, {rim()[0]});
}

TEST_F(SceneHandleDrags, CutShapeHandlesAreFoundInTheirOrderAndAHoverStoresNothing)
{
    MakeCutShape();
    // Tilted so that the depth of the shape shows on the screen.
    const Matrix view = TiltedView(-30.0f);
    const Point c(0, 0, 0);
    const auto mid = [&](int ring) {
        const Point a = OnScreen(CutRingPoint(ring, c, 40.0), view);
        const Point b = OnScreen(CutRingPoint(ring, c, 50.0), view);
        return Point((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    };
    const struct {
        const char* where;
        Point cursor;
        bool hit;
        int ring;
    } cases[] = {
        {"corner", OnScreen(Point(10, 10, 0), view), true, 0},
        {"front face", OnScreen(c, view), true, 0},
        {"back face", OnScreen(Point(0, 0, 30), view), true, 0},
        {"ring about z", mid(32), true, 32},
        {"ring about x", mid(8), true, 8},
        {"empty", Point(0.9f, -0.9f, 0), false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.where);
        EXPECT_EQ(PickCut(k.cursor, view, false), k.hit);
        EXPECT_EQ(scene->GetCutHandleFlags(), k.ring);
        EXPECT_FALSE(scene->IsCutPolylineGrabbed());
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // A press on nothing grabs nothing and records nothing; without corners nothing is found.
    EXPECT_FALSE(PickCut(Point(0.9f, -0.9f, 0), view, true));
    EXPECT_FALSE(scene->IsCutPolylineGrabbed());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    Parameters().cutPolylinePoints.clear();
    EXPECT_FALSE(PickCut(OnScreen(c, view), view, true));
}

TEST_F(SceneHandleDrags, CornerFollowsTheCursorOnItsPlaneAndRefusesACrossing)
{
    MakeCutShape();
    const std::vector<Point> before = Parameters().cutPolylinePoints;
    const Matrix top = TiltedView(0.0f);
    const auto corners = [&] { return Parameters().cutPolylinePoints; };
    // Corner 1 (10, -10) to (14, -6): its edges cross nothing.
    DragCut(top, {OnScreen(Point(10, -10, 0), top), Point(0.6f, -0.4f, 0), Point(0.7f, -0.3f, 0)});
    ExpectPointNear(Parameters().cutPolylinePoints[1], Point(14, -6, 0), 1e-4f);
    ExpectPointNear(Parameters().cutPolylinePoints[0], before[0], 0.0f);
    ExpectOneStepUndoRedo(corners, before, corners());
    // Corner 0 dragged across the edge from corner 2 to corner 3 (y = 10) is refused; the drag
    // still took its one step at the press.
    HistoryManager::GetInstance()->ClearHistory();
    DragCut(top, {OnScreen(Point(-10, -10, 0), top), Point(0.0f, 0.75f, 0)});
    ExpectPointNear(Parameters().cutPolylinePoints[0], Point(-10, -10, 0), 0.0f);
    EXPECT_EQ(UndoAllSteps(), 1);
}

TEST_F(SceneHandleDrags, FacesMoveAlongTheDepthAndTheOtherFaceStays)
{
    const Matrix view = TiltedView(-30.0f);
    const auto shape = [&] {
        std::vector<Point> s = Parameters().cutPolylinePoints;
        s.push_back(Parameters().cutDirection);
        return s;
    };
    const struct {
        const char* face;
        Point grab;
        Point drop;
        Point firstCorner;
        Point depth;
    } cases[] = {
        // The front face grabbed at the centroid and dropped a third of the way to the back.
        {"front", Point(0, 0, 0), Point(0, 0, 10), Point(-10, -10, 10), Point(0, 0, 20)},
        // The back face pulled out to 45 deep.
        {"back", Point(0, 0, 30), Point(0, 0, 45), Point(-10, -10, 0), Point(0, 0, 45)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.face);
        HistoryManager::GetInstance()->ClearHistory();
        MakeCutShape();
        const std::vector<Point> before = shape();
        DragCut(view, {OnScreen(k.grab, view), OnScreen(k.drop, view)});
        ExpectPointNear(Parameters().cutPolylinePoints[0], k.firstCorner, 1e-4f);
        ExpectPointNear(Parameters().cutDirection, k.depth, 1e-4f);
        // The face that was not grabbed stays where it was.
        const Point back = Parameters().cutPolylinePoints[2] + Vector(Parameters().cutDirection);
        if (k.face[0] == 'f')
            ExpectPointNear(back, Point(10, 10, 30), 1e-4f);
        else
            ExpectPointNear(Parameters().cutPolylinePoints[2], Point(10, 10, 0), 0.0f);
        ExpectOneStepUndoRedo(shape, before, shape());
    }
}

TEST_F(SceneHandleDrags, RingTurnsTheShapeAboutItsCentroidAfterTheCursor)
{
    MakeCutShape();
    // Off the origin, so that a turn about the wrong centre shows.
    for (Point& p : Parameters().cutPolylinePoints)
        p += Vector(4, 2, 0);
    const Point c(4, 2, 0);
    const Matrix top = TiltedView(0.0f);
    const std::vector<Point> before = Parameters().cutPolylinePoints;
    const auto corners = [&] { return Parameters().cutPolylinePoints; };
    // Grabbed on the z ring at 45 degrees (from +y towards +x) and carried to 135 degrees.
    const Point a = OnScreen(CutRingPoint(32, c, 40.0), top);
    const Point b = OnScreen(CutRingPoint(32, c, 50.0), top);
    const Point grab((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    ASSERT_TRUE(PickCut(grab, top, false));
    ASSERT_EQ(scene->GetCutHandleFlags(), 32);
    DragCut(top, {grab, OnScreen(c + Vector(3, 0, 0), top), OnScreen(c + Vector(2, -2, 0), top)});
    // A quarter turn clockwise seen from +z: corner (-10, -10) about c goes to (-10, 10).
    ExpectPointNear(Parameters().cutPolylinePoints[0], c + Vector(-10, 10, 0), 1e-3f);
    ExpectPointNear(Parameters().cutPolylinePoints[2], c + Vector(10, -10, 0), 1e-3f);
    ExpectPointNear(Parameters().cutDirection, Point(0, 0, 30), 1e-4f);
    ExpectOneStepUndoRedo(corners, before, corners());
}

} // namespace
} // namespace Tovo::Test

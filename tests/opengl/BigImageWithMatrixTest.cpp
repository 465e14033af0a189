// Picture planes without a GL context: picking the picture, moving, turning and resizing it by
// its handles, and undoing and redoing those changes.

#include "PictureViews.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/opengl/HistoryCommandBigImageWithMatrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/BigImageWithMatrix.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::OpenGL::BigImageWithMatrix;
using Tovo::Test::ExpectPointNear;
using Tovo::Test::FrontCursor;
using Tovo::Test::FrontView;
using Tovo::Test::SideView;
using Tovo::Test::TopView;

// A picture plane with a picture size as if its textures were loaded (no GL names to give back).
class LoadedPlane : public BigImageWithMatrix {
public:
    LoadedPlane(int width, int height)
    {
        m_nWidth = width;
        m_nHeight = height;
        m_nTilesX = GetTileCount(width);
        m_nTilesY = GetTileCount(height);
        m_nFirstTexture = 1;
    }
};

void ExpectMatrixEq(const Matrix& actual, const Matrix& expected)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(actual.m[k], expected.m[k]) << "element " << k;
}

// Starts and ends every test with an empty process-wide history.
class PicturePlane : public testing::Test {
protected:
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }
    HistoryManager& history = *HistoryManager::GetInstance();
};

using PicturePlanePick = PicturePlane;
using PicturePlaneTranslate = PicturePlane;
using PicturePlaneResize = PicturePlane;
using PicturePlaneRotate = PicturePlane;
using PicturePlaneUndo = PicturePlane;

TEST_F(PicturePlanePick, EdgesAtCornerZeroCountAndTheOppositeEdgesDoNot)
{
    // 200 x 120 pixels: 50 x 30 units, corners at x = -25..25, z = -15..15 in the plane y = 0.
    LoadedPlane plane(200, 120);
    const struct {
        const char* where;
        float x, z;
        bool hit;
    } cases[] = {
        {"centre", 0.0f, 0.0f, true},
        {"edge P0-P3 (left)", -25.0f, 3.0f, true},
        {"edge P0-P1 (bottom)", 7.0f, -15.0f, true},
        {"corner P0", -25.0f, -15.0f, true},
        {"edge P1-P2 (right)", 25.0f, 3.0f, false},
        {"edge P2-P3 (top)", 7.0f, 15.0f, false},
        {"corner P2", 25.0f, 15.0f, false},
        {"just left", -25.5f, 0.0f, false},
        {"just inside the right edge", 24.5f, 0.0f, true},
        {"below", 0.0f, -16.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Point hit(99.0f, 99.0f, 99.0f);
        EXPECT_EQ(plane.Pick(FrontView(), FrontCursor(c.x, c.z), hit), c.hit);
        if (c.hit)
            ExpectPointNear(hit, Point(c.x, 0.0f, c.z), 1e-5f);
        else
            EXPECT_EQ(hit, Point(99.0f, 99.0f, 99.0f));
    }
}

TEST_F(PicturePlanePick, HitIsInSceneCoordinatesOfTheMovedPlaneAndAnEmptyPlaneIsNeverHit)
{
    LoadedPlane plane(200, 120);
    plane.Translate(100.0f, 5.0f, -7.0f, false, nullptr);
    Point hit;
    EXPECT_FALSE(plane.Pick(FrontView(), FrontCursor(0.0f, 0.0f), hit));
    ASSERT_TRUE(plane.Pick(FrontView(), FrontCursor(110.0f, -10.0f), hit));
    ExpectPointNear(hit, Point(110.0f, 5.0f, -10.0f), 1e-4f);

    BigImageWithMatrix empty;
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_FALSE(empty.Pick(FrontView(), FrontCursor(0.0f, 0.0f), hit));
    // A view that cannot be inverted gives no ray and so no hit.
    Matrix flat = FrontView();
    flat.m[6] = 0.0;
    EXPECT_FALSE(plane.Pick(flat, FrontCursor(110.0f, -10.0f), hit));
}

TEST_F(PicturePlaneTranslate, MovesAfterTheBaseAndOneUndoStepTakesBackARecordedMove)
{
    LoadedPlane plane(200, 120);
    plane.GetBaseMatrix().RotateZ(90.0f);
    plane.UpdateMatrix();
    plane.Translate(1.0f, 2.0f, 3.0f, true, nullptr);
    // The base turns the plane about z first; the move follows in scene axes.
    Point corners[4];
    plane.GetCorners(corners);
    ExpectPointNear(corners[0], Point(1.0f, -25.0f + 2.0f, -15.0f + 3.0f), 1e-4f);
    EXPECT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(plane.GetPlacementMatrix().GetTranslation(), Point());
    plane.GetCorners(corners);
    ExpectPointNear(corners[0], Point(0.0f, -25.0f, -15.0f), 1e-4f);
    history.Redo();
    EXPECT_EQ(plane.GetPlacementMatrix().GetTranslation(), Point(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(plane.GetMatrix().GetTranslation(), Point(1.0f, 2.0f, 3.0f));
}

TEST_F(PicturePlaneTranslate, RecordedMovesInsideAnOpenScopeFormOneStep)
{
    LoadedPlane plane(200, 120);
    {
        Tovo::History::CommandsSet drag(true);
        plane.Translate(1.0f, 0.0f, 0.0f, true, nullptr);
        plane.Translate(0.0f, 2.0f, 0.0f, true, nullptr);
        plane.Translate(0.0f, 0.0f, 3.0f, false, nullptr);
    }
    EXPECT_EQ(plane.GetPlacementMatrix().GetTranslation(), Point(1.0f, 2.0f, 3.0f));
    history.Undo();
    EXPECT_EQ(plane.GetPlacementMatrix().GetTranslation(), Point());
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(PicturePlaneResize, DraggedEdgeFollowsTheCursorAndTheOppositeCornerStays)
{
    // 50 x 30 units. Each edge dragged 10 units out and 10 units in; the scale is uniform, the
    // edge's line reaches the cursor and one corner on the opposite edge keeps its place.
    const struct {
        int edge;
        float cursorX, cursorZ;
        int fixedCorner;
        float scale;
    } cases[] = {
        {1, 35.0f, 0.0f, 3, 1.2f},         {1, 15.0f, 0.0f, 3, 0.8f},
        {2, -35.0f, 0.0f, 2, 1.2f},        {2, -15.0f, 0.0f, 2, 0.8f},
        {3, 0.0f, 25.0f, 1, 40.0f / 30.0f}, {3, 0.0f, 5.0f, 1, 20.0f / 30.0f},
        {4, 0.0f, -25.0f, 2, 40.0f / 30.0f}, {4, 0.0f, -5.0f, 2, 20.0f / 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << " to " << c.cursorX << "," << c.cursorZ);
        LoadedPlane plane(200, 120);
        Point before[4];
        plane.GetCorners(before);
        plane.ResizeByHandle(FrontView(), c.edge, FrontCursor(c.cursorX, c.cursorZ), false, nullptr);
        Point after[4];
        plane.GetCorners(after);
        ExpectPointNear(after[c.fixedCorner], before[c.fixedCorner], 1e-3f);
        EXPECT_NEAR(after[0].Distance(after[1]), 50.0f * c.scale, 1e-3f);
        EXPECT_NEAR(after[1].Distance(after[2]), 30.0f * c.scale, 1e-3f);
        for (const Point& corner : after)
            EXPECT_NEAR(corner.y, 0.0f, 1e-4f);
        const Point& onEdge = after[c.edge == 1 ? 1 : c.edge == 2 ? 0 : c.edge == 3 ? 3 : 0];
        if (c.edge <= 2)
            EXPECT_NEAR(onEdge.x, c.cursorX, 1e-3f);
        else
            EXPECT_NEAR(onEdge.z, c.cursorZ, 1e-3f);
    }
}

TEST_F(PicturePlaneResize, RightEdgeDraggedTenOutOfFiftyScalesByOnePointTwoKeepingTheLeftEdge)
{
    LoadedPlane plane(200, 120);
    plane.ResizeByHandle(FrontView(), 1, FrontCursor(35.0f, 3.0f), true, nullptr);
    EXPECT_NEAR(plane.GetBaseMatrix().GetScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(plane.GetBaseMatrix().GetScale().z, 1.2f, 1e-5f);
    EXPECT_NEAR(plane.GetBaseMatrix().GetScale().y, 1.0f, 1e-6f);
    Point corners[4];
    plane.GetCorners(corners);
    EXPECT_NEAR(corners[0].x, -25.0f, 1e-3f);
    EXPECT_NEAR(corners[3].x, -25.0f, 1e-3f);
    // The recorded state comes back in one undo step.
    history.Undo();
    ExpectMatrixEq(plane.GetBaseMatrix(), Matrix());
    ExpectMatrixEq(plane.GetPlacementMatrix(), Matrix());
    ExpectMatrixEq(plane.GetMatrix(), Matrix());
}

TEST_F(PicturePlaneResize, CollapsingDragAndUnknownEdgesChangeNothing)
{
    LoadedPlane plane(200, 120);
    plane.Translate(4.0f, 0.0f, 0.0f, false, nullptr);
    const Matrix combined = plane.GetMatrix();
    // Past the opposite edge the new extent would be negative: nothing changes.
    plane.ResizeByHandle(FrontView(), 1, FrontCursor(4.0f - 30.0f, 0.0f), false, nullptr);
    ExpectMatrixEq(plane.GetMatrix(), combined);
    ExpectMatrixEq(plane.GetBaseMatrix(), Matrix());
    // Edges other than 1-4 have no vectors to scale by: nothing changes and nothing is recorded.
    for (int edge : {0, 5, -1}) {
        SCOPED_TRACE(edge);
        plane.ResizeByHandle(FrontView(), edge, FrontCursor(60.0f, 0.0f), true, nullptr);
        ExpectMatrixEq(plane.GetMatrix(), combined);
        EXPECT_FALSE(history.CanUndo());
    }
}

// The point at angle degrees on the ring of radius r around c in the plane of a (sine) and b
// (cosine).
Point RingPoint(const Point& c, const Vector& a, const Vector& b, float r, float degrees)
{
    const double t = degrees * M_PI / 180.0;
    return c + a * static_cast<float>(r * std::sin(t)) + b * static_cast<float>(r * std::cos(t));
}

TEST_F(PicturePlaneRotate, ThePlaneTurnsWithTheCursorAboutTheEnabledRingsAxis)
{
    // For each ring the view shows the ring's plane; a drag from one ring angle to another,
    // through a middle step, must carry the plane point under the start of the drag to the
    // point under its end, and report the cursor's angle.
    const struct {
        const char* ring;
        bool first, second, third;
        Vector a, b;
        Matrix (*view)();
    } rings[] = {
        {"third ring (about y)", false, false, true, Vector(1, 0, 0), Vector(0, 0, 1), FrontView},
        {"second ring (about x)", false, true, false, Vector(0, 0, 1), Vector(0, 1, 0), SideView},
        {"first ring (about z)", true, false, false, Vector(1, 0, 0), Vector(0, 1, 0), TopView},
    };
    const struct {
        float start, end;
    } sweeps[] = {{30.0f, 75.0f}, {300.0f, 350.0f}, {100.0f, 20.0f}, {170.0f, 200.0f}};
    const Point centre(3.0f, -2.0f, 5.0f);
    const float radius = 20.0f;
    for (const auto& ring : rings) {
        for (const auto& sweep : sweeps) {
            SCOPED_TRACE(testing::Message() << ring.ring << " from " << sweep.start << " to " << sweep.end);
            LoadedPlane plane(200, 120);
            plane.GetRotateManipulator().SetRingsEnabled(ring.first, ring.second, ring.third);
            plane.Translate(centre.x, centre.y, centre.z, false, nullptr);
            const Matrix view = ring.view();
            const Point startPoint = RingPoint(centre, ring.a, ring.b, radius, sweep.start);
            Matrix toLocal = plane.GetMatrix();
            ASSERT_TRUE(toLocal.Invert());
            const Point local = startPoint.Transform(toLocal);
            const Matrix placementBefore = plane.GetPlacementMatrix();

            const auto cursorAt = [&](float degrees) {
                Point cursor = RingPoint(centre, ring.a, ring.b, radius, degrees).Transform(view);
                cursor.z = 0.0f;
                return cursor;
            };
            EXPECT_NEAR(plane.RotateByHandle(view, cursorAt(sweep.start), true, nullptr), sweep.start, 0.02f);
            plane.RotateByHandle(view, cursorAt(0.5f * (sweep.start + sweep.end)), false, nullptr);
            EXPECT_NEAR(plane.RotateByHandle(view, cursorAt(sweep.end), false, nullptr), sweep.end, 0.02f);
            EXPECT_NEAR(plane.GetStartAngle(), sweep.start, 0.02f);
            ExpectPointNear(local.Transform(plane.GetMatrix()), RingPoint(centre, ring.a, ring.b, radius, sweep.end),
                            0.02f);
            // The centre stays where it was.
            ExpectPointNear(plane.GetCenter().Transform(plane.GetMatrix()), centre, 1e-3f);

            // The whole drag is one undo step.
            const Matrix placementAfter = plane.GetPlacementMatrix();
            history.Undo();
            ExpectMatrixEq(plane.GetPlacementMatrix(), placementBefore);
            EXPECT_FALSE(history.CanUndo());
            history.Redo();
            ExpectMatrixEq(plane.GetPlacementMatrix(), placementAfter);
            history.ClearHistory();
        }
    }
}

TEST_F(PicturePlaneRotate, WithoutAnEnabledRingNothingTurns)
{
    LoadedPlane plane(200, 120);
    plane.GetRotateManipulator().SetRingsEnabled(false, false, false);
    EXPECT_EQ(plane.RotateByHandle(FrontView(), FrontCursor(10.0f, 10.0f), true, nullptr), 0.0f);
    ExpectMatrixEq(plane.GetMatrix(), Matrix());
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(PicturePlaneUndo, OpacityAndHandleStepsRestoreTheWholeCapturedState)
{
    LoadedPlane plane(200, 120);
    EXPECT_FLOAT_EQ(plane.GetOpacity(), 0.6f);
    EXPECT_TRUE(plane.AreHandlesVisible());
    EXPECT_TRUE(plane.GetFrameManipulator().visible);
    EXPECT_FALSE(plane.GetMoveManipulator().visible);

    plane.SetOpacity(0.25f, true, nullptr);
    // An unrecorded move after the recorded step is taken back with it.
    plane.Translate(5.0f, 0.0f, 0.0f, false, nullptr);
    plane.SetHandlesVisible(false, true, nullptr);
    EXPECT_FLOAT_EQ(plane.GetOpacity(), 0.25f);
    EXPECT_FALSE(plane.AreHandlesVisible());

    history.Undo();
    EXPECT_TRUE(plane.AreHandlesVisible());
    EXPECT_FLOAT_EQ(plane.GetOpacity(), 0.25f);
    EXPECT_EQ(plane.GetMatrix().GetTranslation(), Point(5.0f, 0.0f, 0.0f));
    history.Undo();
    EXPECT_FLOAT_EQ(plane.GetOpacity(), 0.6f);
    EXPECT_EQ(plane.GetMatrix().GetTranslation(), Point());
    history.Redo();
    history.Redo();
    EXPECT_FLOAT_EQ(plane.GetOpacity(), 0.25f);
    EXPECT_FALSE(plane.AreHandlesVisible());
    EXPECT_EQ(plane.GetMatrix().GetTranslation(), Point(5.0f, 0.0f, 0.0f));

    // Unrecorded setters leave no step.
    history.ClearHistory();
    plane.SetOpacity(0.9f);
    plane.SetHandlesVisible(true);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(PicturePlaneUndo, CommandWithoutAPlaneDoesNothing)
{
    Tovo::History::HistorySet set;
    set.AddCommand(new Tovo::History::OpenGL::HistoryCommandBigImageWithMatrix(&set, nullptr, nullptr));
    set.Execute();
    set.Execute();
    EXPECT_EQ(set.GetCommandCount(), 1);
}

TEST_F(PicturePlaneUndo, RotatingThePlacementAboutZTurnsAfterTheMove)
{
    LoadedPlane plane(200, 120);
    plane.Translate(10.0f, 0.0f, 0.0f, false, nullptr);
    plane.RotatePlacementZ(90.0f);
    // placement = T(10, 0, 0) x Rz(90): local x becomes scene y, then the move.
    ExpectPointNear(Point(1.0f, 0.0f, 0.0f).Transform(plane.GetMatrix()), Point(10.0f, 1.0f, 0.0f), 1e-5f);
}

} // namespace

// The current tooth's bracket picked and dragged through the scene without a window (cursor
// positions and a view matrix as the 3D view passes them): a press grabs a handle only while the
// bracket tools are on and no mesh lies in front of it, a hover stores no drag target, and a drag
// ends where an independent numpy computation of the same drag ends, with the bracket placed
// again on its crown, as one undo step undone and redone exactly.

#include "SceneFixture.h"

#include "tests/brackets/CrownFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {
namespace {

using Brackets::BracketSettings;
using Brackets::BracketTooth;
using History::HistoryManager;
using Math::Matrix;
using Math::Point;
using Math::Vector;

constexpr int BracketKind = 7;

class BracketPick : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        crown = Mesh(ToothElevenId);
        MakeCrown(crown);
        // The crown lies away from the other meshes, turned, under a scene matrix that is no
        // identity, so that every space of the pick counts.
        crown->GetParameters()->objectMatrix.Translate(20.0f, 0.0f, 0.0f);
        crown->GetParameters()->objectMatrix.RotateZ(15.0f);
        scene->GetParameters().sceneMatrix.Translate(3.0f, -2.0f, 1.0f);
        scene->GetParameters().sceneMatrix.RotateZ(20.0f);
        tooth = new BracketTooth(scene.get(), 0);
        scene->GetBracketTeeth()[0] = tooth;
        PlaceCrownBracket(*tooth, crown);
        SetCrownRingPoints(*tooth);
        scene->GetParameters().currentToothIndex = 0;
        scene->SetToothMeasurementMode(true);
        // Seen from the labial side of the crown and above its incisal edge, so that the far end
        // of a straight handle (the depth its hit test answers) lies in front of the crown.
        view.Scale(0.02, 0.02, 0.02);
        view.RotateX(-100.0f);
        view.RotateZ(-15.0f);
        HistoryManager::GetInstance()->ClearHistory();
    }

    // The view of the crown's own coordinates.
    Matrix CrownView() const
    {
        Matrix world;
        scene->GetObjectMatrix(world, ToothElevenId);
        Matrix placed = view;
        placed.Multiply(world);
        return placed;
    }

    BracketSettings& Settings() { return tooth->GetSettings(); }
    Point Frame(int i) { return Settings().GetBracketFramePoint(i); }
    Point OnHandle(int end, float t) { return OnScreen(Frame(0) + (Frame(end) - Frame(0)) * t, CrownView()); }

    bool Press(const Point& cursor, bool hover = false)
    {
        return scene->PickDragHandle(cursor.x, cursor.y, view, ViewWidth, ViewHeight, hover);
    }

    void Drag(const std::vector<Point>& cursors)
    {
        ASSERT_TRUE(Press(cursors[0]));
        ASSERT_EQ(scene->GetDragKind(), BracketKind);
        for (std::size_t i = 1; i < cursors.size(); ++i)
            scene->MouseDrag(view, cursors[i - 1], cursors[i], i == 1);
        scene->MouseDragEnd();
    }

    Geometry::GeometryObject* crown = nullptr;
    BracketTooth* tooth = nullptr;
    Matrix view;
};

TEST_F(BracketPick, PressGrabsTheHandleAndKeepsTheDragIndex)
{
    // A plane point grab leaves its index behind.
    std::vector<Point>& planePoints = scene->GetParameters().planePoints;
    planePoints = {Point(-40, 0, 0), Point(-40, 10, 0), Point(-40, 0, 10)};
    const Point planeHandle = OnScreen(planePoints[2] - Vector(10.0f, 0.0f, 0.0f), view);
    ASSERT_TRUE(Press(planeHandle));
    ASSERT_EQ(scene->GetDragIndex(), 2);
    scene->MouseDragEnd();
    planePoints.clear();

    struct Case {
        const char* name;
        Point cursor;
        int part;
    };
    const Case cases[] = {
        {"Y handle", OnHandle(2, 0.5f), BracketTooth::YHandle},
        {"Y handle, other half", OnHandle(2, -0.5f), BracketTooth::YHandle},
        {"X handle", OnHandle(1, 0.7f), BracketTooth::XHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Press(c.cursor, true));
        EXPECT_EQ(scene->GetDragKind(), 0) << "a hover stores no drag target";
        EXPECT_EQ(scene->GetHoveredFrameHandle(), c.part);
        EXPECT_TRUE(Press(c.cursor));
        EXPECT_EQ(scene->GetDragKind(), BracketKind);
        EXPECT_EQ(scene->GetDragPart(), c.part);
        EXPECT_EQ(scene->GetDragIndex(), 2);
        EXPECT_EQ(tooth->GetDragHandle(), c.part);
        scene->MouseDragEnd();
    }
    EXPECT_FALSE(Press(OnScreen(Frame(0) + Vector(0.0f, 30.0f, 30.0f), CrownView())));
    EXPECT_EQ(scene->GetDragKind(), 0);
}

TEST_F(BracketPick, AHandleBehindAMeshIsNotTaken)
{
    // Seen from the lingual side the crown hides its bracket; hidden, it does not.
    view.RotateZ(180.0f);
    const Point cursor = OnHandle(2, 0.5f);
    EXPECT_FALSE(Press(cursor));
    EXPECT_EQ(scene->GetDragKind(), 0);
    crown->SetVisible(false, nullptr);
    EXPECT_TRUE(Press(cursor));
    EXPECT_EQ(scene->GetDragKind(), BracketKind);
}

TEST_F(BracketPick, BracketToolsGateThePick)
{
    struct Case {
        bool toothTool;
        bool archesTab;
        bool showBrackets;
        bool orthodonticEditing;
        bool grabbed;
    };
    const Case cases[] = {
        {true, false, false, false, true},  {true, true, false, false, false}, {false, false, true, true, true},
        {false, false, true, false, false}, {false, false, false, true, false}, {true, true, true, true, true},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toothTool << c.archesTab << c.showBrackets << c.orthodonticEditing);
        scene->SetToothMeasurementMode(c.toothTool);
        scene->SetArchesTabShown(c.archesTab);
        scene->SetShowBrackets(c.showBrackets);
        scene->SetOrthodonticEditing(c.orthodonticEditing);
        Press(OnHandle(2, 0.5f));
        EXPECT_EQ(scene->GetDragKind() == BracketKind, c.grabbed);
        scene->MouseDragEnd();
    }
    // Without a bracket tooth for the current tooth nothing is taken.
    scene->SetToothMeasurementMode(true);
    scene->SetArchesTabShown(false);
    scene->GetParameters().currentToothIndex = 1;
    Press(OnHandle(2, 0.5f));
    EXPECT_NE(scene->GetDragKind(), BracketKind);
}

TEST_F(BracketPick, DragsMoveTheBracketAndPlaceItAgainAsOneUndoStep)
{
    struct Case {
        const char* name;
        int end;
        float drag;
    };
    const Case cases[] = {{"along the contour", 2, -0.1f}, {"mesio-distally", 1, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        PlaceCrownBracket(*tooth, crown);
        const BracketSettings before = Settings();
        const std::vector<Point> cursors = {OnHandle(c.end, 0.4f), OnHandle(c.end, 0.4f + c.drag / 2),
                                            OnHandle(c.end, 0.4f + c.drag)};
        const Point f0 = Frame(0), f = Frame(c.end);
        const bool y = c.end == 2;
        const float start = y ? before.contourPosition : before.mesioDistalRatio;
        const float numpy = NumpyBracketDrag(QStringLiteral("straight"), CrownView(),
                                             {f0.x, f0.y, f0.z, f.x, f.y, f.z, y ? 4.0 : 1.0, 0.0, 0.0, start,
                                              tooth->GetContourWalkLength()},
                                             cursors);
        Drag(cursors);
        EXPECT_NEAR(y ? Settings().contourPosition : Settings().mesioDistalRatio, numpy, 1e-4f);
        // Placed again where the new position and ratio put it.
        ExpectPointNear(Frame(0), CrownBracketPoint(Settings().contourPosition, Settings().mesioDistalRatio));
        const std::vector<Point> after = {Frame(0), Frame(1), Frame(2), Settings().GetSlotPoint(1)};
        const auto read = [&] {
            return std::vector<Point>{Frame(0), Frame(1), Frame(2), Settings().GetSlotPoint(1)};
        };
        ExpectOneStepUndoRedo(read,
                              {before.bracketFrame[0], before.bracketFrame[1], before.bracketFrame[2],
                               before.slotPoints[1].point},
                              after);
    }
}

TEST_F(BracketPick, AMoveWithoutAGrabbedHandleChangesNothing)
{
    ASSERT_TRUE(Press(OnHandle(2, 0.5f)));
    tooth->PlaceAtContourPosition(nullptr);
    float depth = 0.0f;
    tooth->HitTestHandles(CrownView(), OnHandle(2, 0.5f), depth);
    ASSERT_EQ(tooth->GetDragHandle(), 0);
    const BracketSettings before = Settings();
    scene->MouseDrag(view, OnHandle(2, 0.5f), OnHandle(2, 0.2f), true);
    scene->MouseDragEnd();
    EXPECT_EQ(Settings().contourPosition, before.contourPosition);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test

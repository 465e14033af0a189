/*
 * Exercises how a Moveable item is moved, turned, scaled, picked with the mouse, locked and
 * hidden, and how those changes reach the undo history. Most tests set matrices, pivots or drag
 * state directly, make a call, then compare matrices, mapped points and the counters that TestItem
 * raises in its overrides. Undo works through SnapshotCommand, which TestItem creates while the
 * old values are still in place. The history manager and the keyboard state are process-wide
 * singletons, so the fixture resets them around its tests.
 */
#include "tovo/geometry/Moveable.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/KeyboardState.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tovo::Geometry::Item3D;
using Tovo::Geometry::Moveable;
using Tovo::Geometry::MoveableParameters;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::ExpectPointNear;

// Snapshot command of a test item: swaps the held block with the item's.
class SnapshotCommand : public Tovo::History::HistoryCommand
{
public:
    SnapshotCommand(HistorySet* owner, MoveableParameters* target) : HistoryCommand(owner), target(target), held(*target) {}
    void BeginUpdate() override {}
    // One exchange serves both directions: after an undo, held contains the newer state, so a
    // second Swap brings it back. The target pointer must therefore stay valid as long as the
    // command can be swapped.
    void Swap() override { std::swap(*target, held); }
    void EndUpdate() override {}
    void Release() override {}

private:
    MoveableParameters* target;
    MoveableParameters held;
};

// Item with its own block, counting records and notifications; handles of length 0.5 along
// the scene axes.
class TestItem : public Moveable
{
public:
    TestItem() : Moveable(nullptr) {}
    void UpdateDrawing() override {}
    void UpdateViews() override {}
    void UpdateGeometry() override { ++geometryUpdates; }
    void UpdateState() override { ++stateUpdates; }
    void StateModified() override { ++modifications; }
    // A null set means the change stands alone and goes straight to the global history, while a
    // given set collects it with other commands. The count rises in both cases, so records tells
    // how often recording was asked for, not where the command went.
    void RecordHistory(HistorySet* set) override
    {
        ++records;
        auto* command = new SnapshotCommand(set, &parameters);
        if (set)
            set->AddCommand(command);
        else
            HistoryManager::GetInstance()->AddCommand(command);
    }
    bool IsTooth() override { return false; }
    // Gives each handle a different scene axis, so a mix-up of axes shows in the result. The
    // length 0.5 is the arrow tip that the hit tests measure against.
    void PlaceManipulator() override
    {
        xAxisHandle = Point(0.5f, 0.0f, 0.0f);
        yAxisHandle = Point(0.0f, 0.5f, 0.0f);
        zAxisHandle = Point(0.0f, 0.0f, 0.5f);
    }
    MoveableParameters* GetParameters() override { return &parameters; }
    const MoveableParameters* GetParameters() const override { return &parameters; }

    MoveableParameters parameters;
    int records = 0;
    int geometryUpdates = 0;
    int stateUpdates = 0;
    int modifications = 0;
};

// A group: every transform reaches its members instead of itself.
class TestGroup : public TestItem
{
public:
    void ForEachItem(const std::function<void(Item3D*)>& function) override
    {
        for (TestItem* member : members)
            function(member);
    }
    std::vector<TestItem*> members;
};

// Relies on a default-constructed Matrix being the identity, which the tests also use as the
// expected untouched state.
Matrix Translation(float x, float y, float z)
{
    Matrix t;
    t.Translate(x, y, z);
    return t;
}

// Compares element by element with an absolute tolerance, and names the failing index because a
// bare number would not tell which part of the matrix is off.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, double tolerance = 1e-5)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
}

class MoveableFixture : public ::testing::Test
{
protected:
    // The history is cleared here as well as in TearDown, so commands left by tests outside this
    // fixture cannot affect CanUndo or Undo. The handles are placed by hand because hit tests and
    // axis drags read them.
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        item.PlaceManipulator();
    }
    // Keys set by a test would otherwise stay pressed for later ones. The history is emptied while
    // item still exists, so no command outlives it holding a pointer to its parameters.
    void TearDown() override
    {
        auto& keys = Tovo::Utils::KeyboardState::GetInstance();
        keys.SetPressed(Qt::Key_Control, false);
        keys.SetPressed(Qt::Key_Shift, false);
        HistoryManager::GetInstance()->ClearHistory();
    }
    TestItem item;
};

TEST_F(MoveableFixture, TranslateMovesMatrixAndBothPivotsAndUndoes)
{
    // The second pivot starts away from the origin, so its expected place (1 + 1, 2 - 2, 3 + 0.5)
    // = (2, 0, 3.5) proves that the shift is added rather than assigned.
    item.parameters.manipulatorPoints[1] = Point(1.0f, 2.0f, 3.0f);
    item.Translate(Vector(1.0f, -2.0f, 0.5f), true, nullptr);
    ExpectMatrixNear(item.parameters.objectMatrix, Translation(1.0f, -2.0f, 0.5f));
    ExpectPointNear(item.parameters.manipulatorPoints[0], Point(1.0f, -2.0f, 0.5f));
    ExpectPointNear(item.parameters.manipulatorPoints[1], Point(2.0f, 0.0f, 3.5f));
    EXPECT_EQ(item.records, 1);
    EXPECT_EQ(item.stateUpdates, 1);
    EXPECT_EQ(item.modifications, 1);
    // A single Undo must be enough, since the whole translation was recorded as one command.
    HistoryManager::GetInstance()->Undo();
    ExpectMatrixNear(item.parameters.objectMatrix, Matrix());
}

TEST_F(MoveableFixture, TranslateWithSetLeavesNotificationsToCaller)
{
    HistorySet set;
    // With a set, the caller may be grouping several changes, so the state and geometry updates
    // are left to it. StateModified still fires once, because the item has changed either way.
    item.Translate(Vector(1.0f, 0.0f, 0.0f), true, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_EQ(item.stateUpdates, 0);
    EXPECT_EQ(item.geometryUpdates, 0);
    EXPECT_EQ(item.modifications, 1);
}

TEST_F(MoveableFixture, RotateTurnsAboutActivePivotWorldSide)
{
    item.parameters.objectMatrix = Translation(0.0f, 0.0f, 5.0f);
    item.parameters.manipulatorPoints[1] = Point(10.0f, 0.0f, 0.0f);
    // Index 1 picks the second pivot as the centre. With the first one, at the origin, the item
    // would turn in place and its origin would stay at (0, 0, 5).
    item.parameters.activeManipulatorPoint = 1;
    item.Rotate(Point(0.0f, 0.0f, 90.0f), false, nullptr);
    // The origin of the item (at z 5) turns by 90 degrees about the z line through (10, 0, 0).
    ExpectPointNear(Point(0.0f, 0.0f, 0.0f).Transform(item.parameters.objectMatrix), Point(10.0f, -10.0f, 5.0f));
    // The item point (1, 0, 0) lies at (1, 0, 5), which is (-9, 0) from the pivot line. Turned by
    // 90 degrees that becomes (0, -9), hence (10, -9, 5).
    ExpectPointNear(Point(1.0f, 0.0f, 0.0f).Transform(item.parameters.objectMatrix), Point(10.0f, -9.0f, 5.0f));
    ExpectPointNear(item.parameters.manipulatorPoints[1], Point(10.0f, 0.0f, 0.0f));
    // The inactive pivot is carried along with the item: (-10, 0) relative to the centre becomes
    // (0, -10). Only the active pivot stays where it was.
    ExpectPointNear(item.parameters.manipulatorPoints[0], Point(10.0f, -10.0f, 0.0f));
    EXPECT_EQ(item.records, 0);
}

TEST_F(MoveableFixture, LockedItemIgnoresEveryTransform)
{
    item.parameters.locked = true;
    const Matrix view;
    item.Translate(Vector(1.0f, 0.0f, 0.0f), true, nullptr);
    item.Rotate(Point(10.0f, 0.0f, 0.0f), true, nullptr);
    // An arrow is made active so that the lock, and not a missing handle, is what stops the axis
    // drag.
    item.activeHandle = Moveable::XArrow;
    item.MoveAlongManipulatorAxis(view, Point(0.25f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f), true, nullptr);
    EXPECT_EQ(item.RotateByManipulator(view, Point(0.25f, 0.0f, 0.0f), true, Vector(5.0f, 0.0f, 0.0f), true, nullptr), 0.0f);
    item.RotateAboutViewAxis(view, 30.0f, true, nullptr);
    item.RotateInViewPlane(view, Point(0.3f, 0.3f, 0.0f), true, nullptr);
    item.ScaleAlongManipulatorAxis(Vector(1.0f, 0.0f, 0.0f), true, nullptr);
    ExpectMatrixNear(item.parameters.objectMatrix, Matrix());
    // Scaling works on the placement matrix, so checking the object matrix alone would miss a
    // scale that got past the lock.
    ExpectMatrixNear(item.parameters.placementMatrix, Matrix());
    EXPECT_EQ(item.records, 0);
    EXPECT_EQ(item.modifications, 0);
}

TEST_F(MoveableFixture, GroupPassesTransformToMembersWithGroupPivot)
{
    TestGroup group;
    TestItem a, b;
    b.parameters.objectMatrix = Translation(1.0f, 0.0f, 0.0f);
    group.members = {&a, &b};
    // The members keep their own pivots at the origin, so the results show whose pivot was used.
    // For b, (1, 0) is (1, -5) from the group pivot, turns by 180 degrees to (-1, 5) and lands at
    // (-1, 10). About its own pivot a would not have moved at all.
    group.parameters.manipulatorPoints[0] = Point(0.0f, 5.0f, 0.0f);
    group.Rotate(Point(0.0f, 0.0f, 180.0f), true, nullptr);
    ExpectPointNear(Point(0.0f, 0.0f, 0.0f).Transform(a.parameters.objectMatrix), Point(0.0f, 10.0f, 0.0f));
    ExpectPointNear(Point(0.0f, 0.0f, 0.0f).Transform(b.parameters.objectMatrix), Point(-1.0f, 10.0f, 0.0f));
    // Each member records its own snapshot, since a snapshot of the group would not restore the
    // members' matrices.
    EXPECT_EQ(a.records, 1);
    EXPECT_EQ(b.records, 1);
    EXPECT_EQ(group.records, 0);
    ExpectMatrixNear(group.parameters.objectMatrix, Matrix());
}

TEST_F(MoveableFixture, HitTestFindsArrowsOnScreen)
{
    // The view is a rotation about x by 30 degrees so that the z arrow shows on screen.
    Matrix view;
    view.RotateX(30.0f);
    // The x arrow lies on the rotation axis and keeps its screen length of 0.5. The y tip drops to
    // 0.5 cos 30 = 0.433 and the z tip shows at -0.5 sin 30 = -0.25, so the cursors at half of
    // these sit in the middle of each arrow. An offset of 0.01 still hits and 0.05 misses, which
    // brackets the pick tolerance.
    struct Case {
        const char* label;
        Point cursor;
        int expected;
    } cases[] = {
        {"on x arrow", Point(0.25f, 0.01f, 0.0f), Moveable::XArrow},
        {"x arrow line beyond tip", Point(0.6f, 0.0f, 0.0f), 0},
        {"x arrow line behind pivot", Point(-0.1f, 0.0f, 0.0f), 0},
        {"beside x arrow", Point(0.25f, 0.05f, 0.0f), 0},
        {"on y arrow", Point(0.0f, 0.5f * std::cos(30.0f * 3.14159265f / 180.0f) * 0.5f, 0.0f), Moveable::YArrow},
        {"on z arrow", Point(0.0f, -0.5f * std::sin(30.0f * 3.14159265f / 180.0f) * 0.5f, 0.0f), Moveable::ZArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(item.HitTestManipulator(view, c.cursor, false), c.expected);
    }
}

TEST_F(MoveableFixture, HitTestWithCtrlAndShiftNeverHits)
{
    auto& keys = Tovo::Utils::KeyboardState::GetInstance();
    keys.SetPressed(Qt::Key_Control, true);
    // Ctrl alone must not block picking. This also proves that the cursor is on the arrow, so the
    // zero results below come from the key combination.
    EXPECT_EQ(item.HitTestManipulator(Matrix(), Point(0.25f, 0.0f, 0.0f), true), Moveable::XArrow);
    keys.SetPressed(Qt::Key_Shift, true);
    EXPECT_EQ(item.HitTestManipulator(Matrix(), Point(0.25f, 0.0f, 0.0f), true), 0);
    EXPECT_EQ(item.PickManipulatorHandle(Matrix(), Point(0.25f, 0.0f, 0.0f), true), 0);
    // A refused pick must leave no active handle, because later drag calls act on whichever handle
    // is stored here.
    EXPECT_EQ(item.activeHandle, 0);
}

TEST_F(MoveableFixture, HitTestFindsRingChordAndStoresItsAngle)
{
    // View scaled by 0.05: the 10 mm ring has radius 0.5 on screen. The Z ring (plane of the y
    // and x handles) faces the view; its chord at 90 degrees lies around (0.5, 0).
    Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    // At this view scale the unit arrows are only 0.05 long on screen, so a cursor about 0.5 from
    // the centre can meet the ring but not an arrow.
    TestItem far;
    far.yAxisHandle = Point(1.0f, 0.0f, 0.0f);
    far.zAxisHandle = Point(0.0f, 0.0f, 1.0f);
    far.xAxisHandle = Point(0.0f, 1.0f, 0.0f);
    // The y handle (1, 0, 0) is the ring's sine direction, so the cursor at (0, 0.5) is angle 0.
    EXPECT_EQ(far.HitTestManipulator(view, Point(0.02f, 0.499f, 0.0f), true), Moveable::ZRing);
    // The same cursor with the last argument false finds nothing, which shows that this flag
    // switches the rings on.
    EXPECT_EQ(far.HitTestManipulator(view, Point(0.02f, 0.499f, 0.0f), false), 0);
}

TEST_F(MoveableFixture, AxisDragMovesAlongActiveArrowAndAccumulates)
{
    const Matrix view;
    item.activeHandle = Moveable::XArrow;
    // Only the part of the drag along the x arrow counts: (3, 4, 0) moves the item by 3 and the 4
    // is dropped. The handle's length of 0.5 does not scale the movement.
    item.MoveAlongManipulatorAxis(view, Point(0.25f, 0.0f, 0.0f), Vector(3.0f, 4.0f, 0.0f), true, nullptr);
    EXPECT_TRUE(item.dragging);
    EXPECT_EQ(item.activeHandle, Moveable::XArrow);
    EXPECT_FLOAT_EQ(item.axisDragDistance, 3.0f);
    ExpectMatrixNear(item.parameters.objectMatrix, Translation(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(item.records, 1);
    // The second step adds -1 to the earlier 3, giving a total of 2, and ignores the 7 along z. It
    // passes false for recording, so the whole drag remains one undo step.
    item.MoveAlongManipulatorAxis(view, Point(0.25f, 0.0f, 0.0f), Vector(-1.0f, 0.0f, 7.0f), false, nullptr);
    EXPECT_FLOAT_EQ(item.axisDragDistance, 2.0f);
    // This field holds the latest step, whereas axisDragDistance holds the sum since the drag
    // began.
    EXPECT_FLOAT_EQ(item.parameters.axisTranslation[0], -1.0f);
    ExpectMatrixNear(item.parameters.objectMatrix, Translation(2.0f, 0.0f, 0.0f));
    ExpectPointNear(item.parameters.manipulatorPoints[1], Point(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(item.records, 1);
    EXPECT_EQ(item.GetManipulatorText(false), L"2.00 mm");
    // Ending the drag also drops the active handle, so a new drag needs a new pick.
    item.EndAxisDrag();
    EXPECT_FALSE(item.dragging);
    EXPECT_EQ(item.activeHandle, 0);
}

TEST_F(MoveableFixture, RingDragAcrossZeroKeepsTurningSameWay)
{
    // X ring whose plane faces the view: normal (0, 0, 1), angles from (1, 0, 0) towards (0, 1, 0).
    item.parameters.manipulatorAxisX = Point(0.0f, 0.0f, 1.0f);
    item.parameters.manipulatorAxisZ = Point(1.0f, 0.0f, 0.0f);
    item.parameters.manipulatorAxisY = Point(0.0f, 1.0f, 0.0f);
    item.activeHandle = Moveable::XRing;
    // Setting the angles and the dragging flag by hand puts the item in the middle of a drag, so
    // the next call continues from 350 degrees instead of starting afresh.
    item.ringStartAngle = 350.0f;
    item.ringCurrentAngle = 350.0f;
    item.ringDragging = true;
    // The shortened pi shifts an angle of 10 degrees by at most about 0.0003 degrees, which the
    // tolerance of 1e-3 absorbs.
    const float radians = 10.0f * 3.1415f / 180.0f;
    const Matrix view;
    const float applied = item.RotateByManipulator(view, Point(0.3f * std::cos(radians), 0.3f * std::sin(radians), 0.0f),
                                                   false, Vector(), false, nullptr);
    // The plain difference 10 - 350 = -340 would spin the item almost a full turn backwards.
    // Crossing zero has to give +20, and the current angle runs on to 370 instead of wrapping, so
    // the next step has a continuous value to start from.
    EXPECT_NEAR(applied, 20.0f, 1e-3f);
    EXPECT_NEAR(item.ringCurrentAngle, 370.0f, 1e-3f);
    EXPECT_NEAR(item.ringLastDelta, 20.0f, 1e-3f);
    // A second move back to 5 degrees undoes 5 of them.
    const float back = 5.0f * 3.1415f / 180.0f;
    EXPECT_NEAR(item.RotateByManipulator(view, Point(0.3f * std::cos(back), 0.3f * std::sin(back), 0.0f), false,
                                         Vector(), false, nullptr),
                -5.0f, 1e-3f);
}

TEST_F(MoveableFixture, RingRotationTurnsAboutHandleFrame)
{
    // Handles: z (0,0,1) and y (0,1,0) give the frame rows x, z, y; the X ring turns about the
    // frame's x row, which is the scene x axis.
    item.parameters.manipulatorAxisX = Point(0.0f, 0.0f, 1.0f);
    item.parameters.manipulatorAxisZ = Point(1.0f, 0.0f, 0.0f);
    item.parameters.manipulatorAxisY = Point(0.0f, 1.0f, 0.0f);
    item.activeHandle = Moveable::XRing;
    item.ringStartAngle = item.ringCurrentAngle = 0.0f;
    item.ringDragging = true;
    const float radians = 90.0f * 3.1415f / 180.0f;
    item.RotateByManipulator(Matrix(), Point(0.3f * std::cos(radians), 0.3f * std::sin(radians), 0.0f), false, Vector(),
                             false, nullptr);
    Matrix frame;
    frame.SetRotationFromAxes(Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f));
    Matrix expected = frame;
    expected.Invert();
    // Uses the delta the item stored rather than a literal 90, because the shortened pi could
    // shift the angle by more than the matrix tolerance of 1e-5 allows. The turn stands between
    // the inverse frame and the frame, so it acts about the frame's x row and leaves no other
    // rotation behind.
    expected.RotateX(item.ringLastDelta);
    expected.Multiply(frame);
    ExpectMatrixNear(item.parameters.objectMatrix, expected);
    EXPECT_EQ(item.GetManipulatorText(true), L"90.00 degrees");
}

TEST_F(MoveableFixture, ScaleKeepsFactorsWithinBounds)
{
    // Factors are offsets from 1, added on x and y but subtracted on z, so (0.5, 0.5, -0.5) means
    // 1.5 on all three axes. The refused rows would end at 4.9 x 1.1 = 5.39, 0.25 x 0.7 = 0.175,
    // and 1 - 1 = 0 on x and on z.
    struct Case {
        const char* label;
        float startScale;
        Vector factors;
        bool changes;
    } cases[] = {
        {"uniform 1.5", 1.0f, Vector(0.5f, 0.5f, -0.5f), true},
        {"4.9 by 1.1 on x", 4.9f, Vector(0.1f, 0.0f, 0.0f), false},
        {"0.25 by 0.7", 0.25f, Vector(-0.3f, 0.0f, 0.0f), false},
        {"non-positive factor", 1.0f, Vector(-1.0f, 0.0f, 0.0f), false},
        {"z factor taken negated", 1.0f, Vector(0.0f, 0.0f, 1.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestItem scaled;
        scaled.parameters.placementMatrix.Scale(c.startScale, c.startScale, c.startScale);
        const Matrix before = scaled.parameters.placementMatrix;
        scaled.Scale(c.factors, true, nullptr);
        // Exact comparison is fine here, because a refused scale must leave the matrix untouched.
        // Elements 0 and 10 are enough, as every row changes x or z.
        const bool changed = scaled.parameters.placementMatrix.m[0] != before.m[0] ||
                             scaled.parameters.placementMatrix.m[10] != before.m[10];
        EXPECT_EQ(changed, c.changes);
    }
}

TEST_F(MoveableFixture, ScaleAboutPivotKeepsPivotFixedInWorld)
{
    item.parameters.objectMatrix = Translation(2.0f, 0.0f, 0.0f);
    item.parameters.objectMatrix.RotateZ(90.0f);
    item.parameters.manipulatorPoints[0] = Point(2.0f, 1.0f, 0.0f);
    // These offsets double each axis: 1 + 1 on x and y, 1 - (-1) on z. The item's origin sits at
    // (2, 0, 0), one unit below the pivot, and so ends two units below it at (2, -1, 0).
    item.Scale(Vector(1.0f, 1.0f, -1.0f), false, nullptr);
    // World = M x P: the pivot stays, a point one unit from it doubles its distance.
    const Matrix world = item.GetMatrix();
    const Point pivotInItem(1.0f, 0.0f, 0.0f); // M maps it to (2, 1, 0)
    ExpectPointNear(pivotInItem.Transform(world), Point(2.0f, 1.0f, 0.0f));
    ExpectPointNear(Point(0.0f, 0.0f, 0.0f).Transform(world), Point(2.0f, -1.0f, 0.0f));
    // The object matrix keeps only the rigid motion.
    ExpectPointNear(item.parameters.objectMatrix.GetScale(), Point(1.0f, 1.0f, 1.0f));
}

TEST_F(MoveableFixture, ScaleAlongAxisFollowsArrowDragAndDoublesWithoutArrow)
{
    // Without an arrow the factors stay (1, 1, -1): scale 1 + 1 on x and y, 1 - (-1) on z.
    item.activeHandle = 0;
    item.ScaleAlongManipulatorAxis(Vector(4.0f, 0.0f, 0.0f), true, nullptr);
    ExpectPointNear(item.parameters.placementMatrix.GetScale(), Point(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(item.records, 1);

    // Scaling multiplies onto what is already there, so the placement and the counter are reset to
    // measure the second call alone.
    item.parameters.placementMatrix = Matrix();
    item.records = 0;
    item.activeHandle = Moveable::XArrow;
    item.ScaleAlongManipulatorAxis(Vector(4.0f, 3.0f, 0.0f), true, nullptr);
    const Point scale = item.parameters.placementMatrix.GetScale();
    // The x arrow sets the amount, but the item grows equally on all three axes and keeps its
    // proportions.
    ExpectPointNear(scale, Point(1.2f, 1.2f, 1.2f));
    EXPECT_EQ(item.records, 1);
}

TEST_F(MoveableFixture, UnknownAxisGivesZeroVectorWithoutThrowing)
{
    // None of these codes names a single arrow, and each must give a zero vector so that callers
    // can pass an unset handle without a check.
    for (int code : {0, 3, 8, 16, 32, -1}) {
        SCOPED_TRACE(code);
        Vector v;
        EXPECT_NO_THROW(v = item.GetAxisVector(code));
        EXPECT_EQ(v.Length(), 0.0f);
    }
    // The vector keeps the handle's length of 0.5 and is not normalised. A zero axis gives
    // distance 0, and this comparison would also fail on NaN.
    EXPECT_FLOAT_EQ(item.GetAxisVector(Moveable::ZArrow).z, 0.5f);
    EXPECT_FLOAT_EQ(item.GetAxisDistance(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f)), 0.0f);
}

TEST_F(MoveableFixture, SetVisibleRecordsOnlyChangesAndSetLockedAlways)
{
    // The item is visible by default, so this call changes nothing and must not leave an empty
    // undo step.
    item.SetVisible(true, nullptr);
    EXPECT_EQ(item.records, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    item.SetVisible(false, nullptr);
    EXPECT_EQ(item.records, 1);
    EXPECT_FALSE(item.IsVisible());
    EXPECT_EQ(item.geometryUpdates, 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(item.IsVisible());
    HistoryManager::GetInstance()->ClearHistory();

    // The item is already unlocked, yet a record is still made, unlike with SetVisible. The count
    // reaches 2 because clearing the history does not reset the item's counter.
    item.SetLocked(false);
    EXPECT_EQ(item.records, 2);
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
    item.SetLocked(true);
    EXPECT_TRUE(item.IsLocked());
    // Takes back only the last call. The snapshot made for SetLocked(true) holds the unlocked
    // state, so the item ends unlocked.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(item.IsLocked());
}

TEST_F(MoveableFixture, RotateAboutViewAxisTurnsAboutViewDirection)
{
    // Identity view: up (0,1,0), right (1,0,0); the frame's first row is up x right = (0,0,-1)
    // and the item turns about it by -angle, that is by +angle about +z.
    item.RotateAboutViewAxis(Matrix(), 90.0f, false, nullptr);
    ExpectPointNear(Point(1.0f, 0.0f, 0.0f).Transform(item.parameters.objectMatrix), Point(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(item.modifications, 1);
}

TEST_F(MoveableFixture, TransformInfoTextFollowsDisplayAxes)
{
    // The text is produced only during a drag, which the final check confirms by clearing the flag
    // and expecting an empty string.
    item.dragging = true;
    item.parameters.objectMatrix = Translation(1.0f, 2.0f, 3.0f);
    const Matrix scene;
    // The display axes differ from the scene axes: X shows -x, Y shows z and Z shows -y, so (1, 2,
    // 3) reads as -1, 3, -2.
    EXPECT_EQ(item.GetTransformInfoText(scene, false, true), L"Translation X: -1.00 Y: 3.00 Z: -2.00");
    item.longAxisAngle = 12.5f;
    // The second argument selects the rotation text, which reads longAxisAngle instead of the
    // matrix. The double space before the number is part of the exact match.
    EXPECT_EQ(item.GetTransformInfoText(scene, true, true), L"Rotation around long-axis:  12.50");
    item.dragging = false;
    EXPECT_EQ(item.GetTransformInfoText(scene, false, true), L"");
}

// Needs no fixture, as it touches neither the history nor the keyboard. Other tests lean on these
// defaults, such as pivot 0 being active and the item starting visible and unlocked.
TEST(MoveableParameters, DefaultsMatchStoredLayout)
{
    const MoveableParameters p;
    EXPECT_EQ(p.groupId, -1);
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(p.locked);
    EXPECT_FALSE(p.waxUp);
    EXPECT_FALSE(p.movesWithArticulator);
    EXPECT_EQ(p.color.a, 1.0f);
    EXPECT_EQ(p.activeManipulatorPoint, 0);
}

} // namespace

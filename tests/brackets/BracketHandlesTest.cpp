// A bracket on a tooth crown of known section: its settings keep their ranges, the placement puts
// the bracket frame where the walk along the crown contour ends, the handles are hit where they
// are drawn, and each drag ends where an independent numpy computation of the same drag ends,
// as one undo step.

#include "tests/brackets/CrownFixture.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/KeyboardState.h"

#include <Qt>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Tovo::Test {
namespace {

using Brackets::BracketSettings;
using Brackets::BracketTooth;
using History::HistoryManager;
using Math::Matrix;
using Math::Point;
using Math::Vector;

// Full precision, used to lay cursors on the rings. Some expected values divide by or convert with
// 3.1415 instead, so the two must not be exchanged: over a few hundred degrees they differ by
// about a hundredth of a degree.
constexpr double Pi = 3.14159265358979323846;

// Each case makes one edit on fresh settings and reads one number back. Where the edit writes the
// field and the read goes through the getter, the getter does the wrapping (540 - 360 = 180).
// Where the edit uses the setter and the read takes the field, the stored value itself must be in
// range (190 - 360 = -170).
TEST(BracketSettingsRules, AnglesRatiosAndPositionsStayInTheirRanges)
{
    struct Case {
        const char* name;
        std::function<void(BracketSettings&)> edit;
        std::function<float(const BracketSettings&)> read;
        float expected;
    };
    // Both slots of the after mode case are folded into one number: -200 wraps to 160, and the
    // ordinary angulation is weighted by 1000, so that even a small value leaking into it breaks
    // the comparison. Frame points have the indices 0 to 2, which makes 3 the first index out of
    // range.
    const Case cases[] = {
        {"angulation 540 reads 180", [](BracketSettings& s) { s.angulation = 540.0f; },
         [](const BracketSettings& s) { return s.GetAngulation(); }, 180.0f},
        {"angulation -540 reads -180", [](BracketSettings& s) { s.angulation = -540.0f; },
         [](const BracketSettings& s) { return s.GetAngulation(); }, -180.0f},
        {"setting 190 stores -170", [](BracketSettings& s) { s.SetAngulation(190.0f); },
         [](const BracketSettings& s) { return s.angulation; }, -170.0f},
        {"after mode sets its own slot", [](BracketSettings& s) { s.afterMode = true; s.SetAngulation(-200.0f); },
         [](const BracketSettings& s) { return s.afterModeAngulation + 1000.0f * s.angulation; }, 160.0f},
        {"after mode reads its own slot", [](BracketSettings& s) { s.angulation = 10.0f; s.afterModeAngulation = 25.0f; s.afterMode = true; },
         [](const BracketSettings& s) { return s.GetAngulation(); }, 25.0f},
        {"fine rotation 370 stores 10", [](BracketSettings& s) { s.SetValueAroundSagittal(370.0f); },
         [](const BracketSettings& s) { return s.valueAroundSagittal; }, 10.0f},
        {"ratio 0 stores 0.01", [](BracketSettings& s) { s.SetMesioDistalRatio(0.0f); },
         [](const BracketSettings& s) { return s.mesioDistalRatio; }, 0.01f},
        {"ratio 1.5 stores 0.99", [](BracketSettings& s) { s.SetMesioDistalRatio(1.5f); },
         [](const BracketSettings& s) { return s.mesioDistalRatio; }, 0.99f},
        {"contour position 0.2 stores 1", [](BracketSettings& s) { s.SetContourPosition(0.2f); },
         [](const BracketSettings& s) { return s.contourPosition; }, 1.0f},
        {"frame point 3 is ignored and reads zero", [](BracketSettings& s) { s.SetBracketFramePoint(3, Point(1, 2, 3)); },
         [](const BracketSettings& s) { return Vector(s.GetBracketFramePoint(3)).Length(); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, since several edits rely on the other fields still having their
        // defaults, such as an angulation of 0.
        BracketSettings settings;
        c.edit(settings);
        EXPECT_FLOAT_EQ(c.read(settings), c.expected);
    }
}

// Gives each test its own crown with a placed bracket as bracket tooth 0, which is tooth 11. The
// helpers turn points of the bracket's frame and rings into cursors through the same view that the
// hit test and the drags receive, so a cursor lies on a handle by construction rather than by
// fixed screen numbers.
class CrownBracket : public SceneFixture {
protected:
    void SetUp() override
    {
        // Comes first, because the scene and the mesh used below are created by the base fixture.
        SceneFixture::SetUp();
        crown = Mesh(ToothElevenId);
        MakeCrown(crown);
        tooth = new BracketTooth(scene.get(), 0);
        scene->GetBracketTeeth()[0] = tooth;
        // Needs the finished crown mesh, whose section gives the contour that the bracket is
        // placed on.
        PlaceCrownBracket(*tooth, crown);
        SetCrownRingPoints(*tooth);
        // Seen from the labial side, tilted, so that the handles and rings all show an area.
        view.Scale(0.04, 0.04, 0.04);
        view.RotateX(-70.0f);
        view.RotateZ(20.0f);
        // The history is one instance shared by all tests. Clearing it last means that a test
        // counts just the steps it causes itself, not those of the setup or of an earlier test.
        HistoryManager::GetInstance()->ClearHistory();
    }

    void TearDown() override
    {
        // The keyboard state outlives the fixture. Released here rather than in the tests, Shift
        // does not stay pressed for the next test even when an assertion ends a test early.
        Utils::KeyboardState::GetInstance().SetPressed(Qt::Key_Shift, false);
        SceneFixture::TearDown();
    }

    // Returns the live settings, so writing through it changes the bracket. Tests that need the
    // values from before an edit copy them into a BracketSettings object of their own.
    BracketSettings& Settings() { return tooth->GetSettings(); }
    // Point 0 is the bracket point, 1 the end of the X handle and 2 the end of the Y handle. The
    // two ends lie 10 mm from point 0, and the Y end points back against the direction of the
    // walk.
    Point Frame(int i) { return Settings().GetBracketFramePoint(i); }
    // The point of the straight handle towards frame end at fraction t from the bracket point
    // (negative: the other half).
    Point OnHandle(int end, float t) { return OnScreen(Frame(0) + (Frame(end) - Frame(0)) * t, view); }
    // The point of the angulation ring at phi degrees (u sin phi + w cos phi).
    Point OnAngulationRing(double phi)
    {
        // Ring point 1 is the centre. The direction from ring point 3 to the centre gives the axis
        // for 90 degrees, the direction from the centre to ring point 0 the axis for 0 degrees,
        // and 5 mm is the radius.
        const Point r1 = Settings().GetRingPoint(1);
        const Vector u = Math::Normalized(r1 - Settings().GetRingPoint(3)) * 5.0f;
        const Vector w = Math::Normalized(Settings().GetRingPoint(0) - r1) * 5.0f;
        const auto a = static_cast<float>(phi * Pi / 180.0);
        return OnScreen(r1 + u * std::sin(a) + w * std::cos(a), view);
    }

    // Besides returning the handle that was hit, the hit test stores it in the tooth, and the
    // following drag works on that stored handle. The depth is dropped here; tests that check it
    // call the hit test themselves.
    int Press(const Point& cursor)
    {
        float depth = 0.0f;
        return tooth->HitTestHandles(view, cursor, depth);
    }

    // Presses at the first cursor, drags through the others and ends the drag.
    void Drag(const std::vector<Point>& cursors)
    {
        // The result is not checked, so a first cursor that misses would show up later as a value
        // that did not change. Tests that depend on a certain handle assert a press of their own.
        Press(cursors[0]);
        // Each move gets the previous and the current cursor, and the first one is flagged as the
        // start of the drag. Three cursors therefore give two moves: 0 to 1 with the flag, 1 to 2
        // without it.
        for (std::size_t i = 1; i < cursors.size(); ++i)
            tooth->DragBracket(crown, view, cursors[i - 1], cursors[i], i == 1);
        tooth->EndDrag();
    }

    // Builds the eleven numbers for the independent straight drag: two frame points, the handle,
    // the Shift and reversal flags, the start value and the walk length. It reads the current
    // frame, so it has to be called before the drag moves the bracket.
    std::vector<double> StraightArguments(int handle, bool shift, bool reversed, float start)
    {
        // The drag line is given by the bracket point and the end of the handle in question, frame
        // point 2 for Y and 1 for X.
        const Point f0 = Frame(0), f = Frame(handle == BracketTooth::YHandle ? 2 : 1);
        return {f0.x, f0.y, f0.z, f.x, f.y, f.z, static_cast<double>(handle), shift ? 1.0 : 0.0,
                reversed ? 1.0 : 0.0, start, tooth->GetContourWalkLength()};
    }

    // Builds the fourteen numbers for the independent ring drag: four ring points of three
    // coordinates, the reversal flag and the angulation at the start. The start is passed in
    // because the caller asks after the moves, when the settings already hold the turned value.
    std::vector<double> RingArguments(bool reversed, float start)
    {
        std::vector<double> arguments;
        for (int i = 0; i < 4; ++i) {
            const Point r = Settings().GetRingPoint(i);
            arguments.insert(arguments.end(), {r.x, r.y, r.z});
        }
        arguments.insert(arguments.end(), {reversed ? 1.0 : 0.0, start});
        return arguments;
    }

    Geometry::GeometryObject* crown = nullptr;
    BracketTooth* tooth = nullptr;
    Matrix view;
};

// ---- Placement on the crown contour ----

TEST_F(CrownBracket, ContourIsTheSectionOfTheLabialFace)
{
    ASSERT_EQ(tooth->GetContourSegments().size(), 8u);
    for (const Point& p : tooth->GetContourPoints()) {
        // The section through the middle of the crown lies in the plane x = 0, and the labial face
        // leans by 0.2 in y for each unit of z.
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f + 0.2f * p.z, 1e-5f);
    }
    // The face is 10 high in z and so runs 2 in y, which gives a length of sqrt(100 + 4), about
    // 10.198.
    EXPECT_NEAR(tooth->GetContourLength(), 10.0f * std::sqrt(1.04f), 1e-4f);
    // The walk begins at the contour's start end and not at the top of the face, so its length is
    // compared on its own.
    EXPECT_NEAR(tooth->GetContourWalkLength(), CrownWalkLength(), 1e-4f);
    ExpectPointNear(tooth->GetContourEnd(tooth->GetContourStartIndex()), CrownContourStart());
}

TEST_F(CrownBracket, FrameAndSlotSitAtTheContourPositionAndRatio)
{
    struct Case {
        float position;
        float ratio;
        float angulation;
    };
    // The last case asks for a position below the minimum of 1 and for the lowest ratio. The two
    // angulations of opposite sign make sure that the slot turns the right way and not just by the
    // right amount.
    const Case cases[] = {{2.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 0.0f}, {3.5f, 0.75f, 30.0f}, {0.3f, 0.01f, -45.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " ratio " << c.ratio);
        // Set ahead of the placement, because the placement is what lays the slot at the current
        // angulation.
        Settings().SetAngulation(c.angulation);
        PlaceCrownBracket(*tooth, crown, c.position, c.ratio);
        // Computed from the stored settings rather than from the case, so that a position of 0.3
        // is compared at the value it was raised to.
        const Point expected = CrownBracketPoint(Settings().contourPosition, Settings().mesioDistalRatio);
        const Vector d = CrownContourDirection();
        ExpectPointNear(tooth->GetBracketPoint(), expected);
        ExpectPointNear(Frame(0), expected);
        // The Y end lies against the walking direction and the X end along positive x, each 10 mm
        // from the bracket point. OnHandle and the drag tests build on this layout.
        ExpectPointNear(Frame(2), expected - d * 10.0f);
        ExpectPointNear(Frame(1), expected + Vector(10.0f, 0.0f, 0.0f));
        EXPECT_NEAR(tooth->GetBracketDistance(), Settings().contourPosition, 1e-4f);
        // The slot stands 3 mm off the frame's plane, along the contour turned by the angulation
        // towards the X handle, its ends 3 mm either side.
        const Vector normal = Math::Normalized(Vector(10.0f, 0.0f, 0.0f).Cross(d * -10.0f));
        // Slot point 1 is the centre, 0 and 2 are the ends and 3 marks the direction of the slot's
        // long side, 1 mm from the centre.
        const Point centre = Settings().GetSlotPoint(1);
        // Together with the length below this fixes the centre straight above the bracket point:
        // if the offset along the normal and the full distance are both 3, nothing is left for a
        // sideways shift. Which side of the plane it stands on is left open.
        EXPECT_NEAR(std::fabs((centre - expected).Dot(normal)), 3.0f, 1e-4f);
        EXPECT_NEAR((centre - expected).Length(), 3.0f, 1e-4f);
        // The sign is turned round and 3.1415 stands in for pi. An angulation of 30 gives about
        // -0.5236, so the direction below is 0.866 of the contour direction minus 0.5 of x.
        const double a = -c.angulation * 3.1415 / 180.0;
        const Vector along = d * static_cast<float>(std::cos(a)) + Vector(1.0f, 0.0f, 0.0f) * static_cast<float>(std::sin(a));
        ExpectPointNear(Settings().GetSlotPoint(3), centre + along);
        EXPECT_NEAR((Settings().GetSlotPoint(0) - centre).Length(), 3.0f, 1e-4f);
        // The end is 3 mm from the centre and square to the slot's direction; the next check makes
        // the other end its mirror image.
        EXPECT_NEAR((Settings().GetSlotPoint(0) - centre).Dot(along), 0.0f, 1e-4f);
        ExpectPointNear(Settings().GetSlotPoint(2), centre - (Settings().GetSlotPoint(0) - centre));
    }
}

TEST_F(CrownBracket, PositionBeyondTheContourKeepsTheFrame)
{
    const Point before[3] = {Frame(0), Frame(1), Frame(2)};
    // One millimetre past the end of the walk there is no contour point to place the bracket on.
    Settings().SetContourPosition(CrownWalkLength() + 1.0f);
    tooth->PlaceAtContourPosition(crown);
    // Compared with a tolerance of zero: the old frame has to stay untouched, not be computed
    // again to nearly the same place.
    for (int i = 0; i < 3; ++i)
        ExpectPointNear(Frame(i), before[i], 0.0f);
}

TEST_F(CrownBracket, WithAnAxisTheSectionHoldsTheAxisAndTheWalkStartsNearestReferencePointOne)
{
    // Side points and reference point 1 in the plane x = 0, the axis in it too; reference point 1
    // lies on the labial side, so that the section's side plane keeps the labial face only.
    tooth->SetMeasurementPoint(2, Math::GeometryObjectPoint(Point(0.0f, 2.2f, 1.0f), ToothElevenId), true);
    tooth->SetReferencePoint(1, Math::GeometryObjectPoint(Point(0.0f, 10.0f, 5.0f), ToothElevenId));
    tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Point(0.0f, 1.0f, 9.0f), ToothElevenId));
    tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Point(0.0f, 1.0f, -6.0f), ToothElevenId));
    tooth->SetAxisComputed(true);
    // Without this the checks below could run on the placement without an axis and fail for a
    // reason that is hard to see.
    ASSERT_TRUE(tooth->HasAxis());
    const float position = 2.5f;
    Settings().SetContourPosition(position);
    tooth->PlaceAtContourPosition(crown);
    for (const Point& p : tooth->GetContourPoints())
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    // The contour's first point nearest reference point 1 is the one at z = 6.25; the walk runs
    // from it to the incisal edge.
    const Point start(0.0f, 3.25f, 6.25f);
    ExpectPointNear(tooth->GetContourEnd(0), start);
    EXPECT_EQ(tooth->GetContourStartIndex(), 0);
    // The walk length is the one the placement without an axis has too, although the start is now
    // found from reference point 1.
    EXPECT_NEAR(tooth->GetContourWalkLength(), CrownWalkLength(), 1e-4f);
    // The bracket point lies on the section moved a quarter of the contact distance off the middle.
    Point expected = start + CrownContourDirection() * position;
    const Point bracket = tooth->GetBracketPoint();
    // The ratio is 0.25, a quarter off the middle, and that quarter comes to 2 mm here. Just the
    // amount is checked, not the side.
    EXPECT_NEAR(std::fabs(bracket.x), 2.0f, 1e-5f);
    // Takes over the sideways position checked above, so that the comparison below tests y and z,
    // the progress along the walk.
    expected.x = bracket.x;
    ExpectPointNear(bracket, expected);
    // The distance is the straight line from the contour's start end, with 2 mm sideways and 2.5
    // mm along: sqrt(4 + 6.25), about 3.2.
    EXPECT_NEAR(tooth->GetBracketDistance(), std::sqrt(4.0f + position * position), 1e-4f);
    ExpectPointNear(tooth->GetConeAxisPoint(0), Point(0.0f, 1.0f, 9.0f), 0.0f);
    ExpectPointNear(tooth->GetConeAxisPoint(1), Point(0.0f, 1.0f, -6.0f), 0.0f);
}

// ---- Placement at a distance and measurements ----

TEST_F(CrownBracket, PlacementAtADistanceWalksTheContourAcrossTheCrownAsOneUndoStep)
{
    // The contour runs from its start end E along d; the plane across the crown rises as
    // z = 5 + 0.3125 y, so a point s along the contour lies s |n . d| from E across the crown.
    const Vector n = Math::Normalized(Vector(0.0f, -0.3125f, 1.0f));
    const Vector d = CrownContourDirection();
    // About 0.877 for this crown: a millimetre along the contour gains a little less than a
    // millimetre across it. A distance of 1.5 therefore needs about 1.71 mm of contour, and 3
    // needs about 3.42.
    const float across = std::fabs(n.Dot(d));
    const Point start = CrownContourStart();
    struct Case {
        float distance;
        bool reached;
    };
    // 0.5 lies less than 1 mm along the contour (the stored position stays at least 1); 5 lies
    // beyond the incisal edge.
    for (const Case& c : {Case{0.5f, true}, Case{1.5f, true}, Case{3.0f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.distance);
        HistoryManager::GetInstance()->ClearHistory();
        // From here on the settings are given values that differ from what a placement must leave,
        // so that each reset checked below is seen to happen.
        Settings().SetContourPosition(2.0f);
        Settings().afterMode = true;
        Settings().showSagittalRing = true;
        Settings().showYAxis = false;
        Settings().onWire = true;
        // Copied after those changes and before the placement, as this is the state that a single
        // undo has to bring back.
        const BracketSettings before = Settings();
        tooth->PlaceBracket(crown, c.distance, true, nullptr);
        EXPECT_FALSE(Settings().afterMode);
        EXPECT_FALSE(Settings().showSagittalRing);
        EXPECT_TRUE(Settings().showYAxis);
        EXPECT_FALSE(Settings().onWire);
        EXPECT_TRUE(Settings().placed);
        if (c.reached) {
            const float s = c.distance / across;
            ExpectPointNear(tooth->GetBracketPoint(), start + d * s, 1e-4f);
            // The stored position and the real point part ways for short distances. At 0.5 the
            // point lies about 0.57 mm along the contour while the setting holds 1.
            EXPECT_NEAR(Settings().contourPosition, std::max(1.0f, s), 1e-4f);
            EXPECT_NEAR(tooth->GetBracketDistance(), c.distance, 1e-4f);
        } else {
            // A distance of 5 would need about 5.7 mm of contour, more than there is, so point and
            // position stay at 2.
            ExpectPointNear(tooth->GetBracketPoint(), CrownBracketPoint(2.0f, Settings().mesioDistalRatio), 1e-4f);
            EXPECT_EQ(Settings().contourPosition, 2.0f);
        }
        // The frame stays where the build put it, at the position before.
        ExpectPointNear(Frame(0), CrownBracketPoint(2.0f, Settings().mesioDistalRatio), 1e-4f);
        // One undo followed by an empty history proves that the placement was exactly one step.
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_EQ(Settings().contourPosition, before.contourPosition);
        EXPECT_EQ(Settings().afterMode, before.afterMode);
        EXPECT_EQ(Settings().onWire, before.onWire);
    }
    // Without the four measurement points nothing is placed nor recorded.
    tooth->SetMeasurementPoint(3, Math::GeometryObjectPoint(), false);
    // Cleared by hand, so that the check below can tell whether the refused placement set it
    // again.
    Settings().placed = false;
    tooth->PlaceBracket(crown, 1.0f, true, nullptr);
    EXPECT_FALSE(Settings().placed);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(CrownBracket, MeasurementsAreTheDistancesNumpyFindsWithAndWithoutTheAxisCrossingTheSlot)
{
    // Done first, because the slot built here is what the two axes below are laid around.
    tooth->UpdateBracket(crown, 1.5, false, nullptr);
    const Point slot1 = Settings().GetSlotPoint(1);
    // An axis through the slot centre's neighbourhood, then one that stays on one side of it.
    const Point axes[2][2] = {{slot1 + Vector(1.0f, -4.0f, 6.0f), slot1 + Vector(-1.5f, 5.0f, -7.0f)},
                              {slot1 + Vector(1.0f, 9.0f, 6.0f), slot1 + Vector(-1.5f, 12.0f, 2.0f)}};
    // Holds measurement 3 for each axis, which the checks after the loop compare.
    std::vector<float> crossings;
    for (const auto& axis : axes) {
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint(axis[0], ToothElevenId));
        tooth->SetAxisPoint(1, Math::GeometryObjectPoint(axis[1], ToothElevenId));
        tooth->ComputeMeasurements();
        QStringList arguments{SourceDir() + QStringLiteral("/tests/brackets/bracket_measurements.py")};
        // The order is a contract with the script, which gets nine points as a plain row of 27
        // numbers without names: contour start, bracket point, slot points 0 to 3, ring centre,
        // then the two axis points.
        const Point points[] = {tooth->GetContourEnd(tooth->GetContourStartIndex()), tooth->GetBracketPoint(),
                                Settings().GetSlotPoint(0), slot1, Settings().GetSlotPoint(2),
                                Settings().GetSlotPoint(3), Settings().GetRingPoint(1), axis[0], axis[1]};
        for (const Point& p : points)
            for (float c : {p.x, p.y, p.z})
                arguments << QString::number(static_cast<double>(c), 'g', 9);
        QByteArray out;
        ASSERT_EQ(RunProgram(SystemPython(), arguments, &out), 0);
        const QList<QByteArray> values = out.trimmed().split(' ');
        // Has to stop the test, because the loop below indexes the list by measurement number.
        ASSERT_EQ(values.size(), BracketTooth::MeasurementCount);
        for (int i = 0; i < BracketTooth::MeasurementCount; ++i)
            EXPECT_NEAR(tooth->GetMeasurementValue(i), values[i].toFloat(), 1e-4f) << "measurement " << i;
        crossings.push_back(tooth->GetMeasurementValue(3));
    }
    // The first axis crosses the slot plane, the second does not.
    EXPECT_GT(crossings[0], 0.1f);
    // Exactly zero rather than nearly, since an axis that stays on one side of the slot gives no
    // crossing to measure. Relative to the slot centre, the second axis runs from 9 to 12 in y and
    // the first from -4 to 5.
    EXPECT_EQ(crossings[1], 0.0f);
}

TEST_F(CrownBracket, ALibraryForOneJawReachesEachOfItsBracketsAtTheirDefaultPlacesAsOneUndoStep)
{
    // The crown's tooth 11 accepted with a torque variant and an angulation; tooth 21 without a
    // mesh of its own; tooth 31 of the other jaw.
    Settings().accepted = true;
    // This hidden handle, the angulation and the torque all differ from what the library leaves
    // behind, so both the reset and its undo can be seen.
    Settings().showXAxis = false;
    Settings().angulation = 12.0f;
    tooth->SetTorque(3);
    auto* upperLeft = new BracketTooth(scene.get(), 8);
    scene->GetBracketTeeth()[8] = upperLeft;
    auto* lower = new BracketTooth(scene.get(), 16);
    scene->GetBracketTeeth()[16] = lower;
    lower->SetTorque(2);
    // Forgets the calls made while the teeth were set up, so that the count below belongs to
    // applying the library.
    recorder.calls.clear();

    EXPECT_TRUE(scene->ApplySelectedLibraryToAllBrackets(4, true, false, true));
    for (BracketTooth* upper : {tooth, upperLeft}) {
        EXPECT_EQ(upper->GetSettings().library, 4);
        EXPECT_EQ(upper->GetTorque(), 0);
        EXPECT_FALSE(upper->GetSettings().accepted);
        EXPECT_TRUE(upper->GetSettings().showXAxis);
    }
    // The lower tooth keeps both its missing library, stored as -1, and its torque, although it
    // stands in the same map as the upper ones.
    EXPECT_EQ(lower->GetSettings().library, -1);
    EXPECT_EQ(lower->GetTorque(), 2);
    // Tooth 11 sits halfway between its contact points, 2 mm across the crown from the
    // contour's start end, without angulation.
    EXPECT_EQ(Settings().mesioDistalRatio, 0.5f);
    EXPECT_EQ(Settings().angulation, 0.0f);
    EXPECT_NEAR(tooth->GetBracketDistance(), 2.0f, 1e-4f);
    // Ratio 0.5 is the middle between the contact points, which for this crown is x = 0.
    EXPECT_NEAR(tooth->GetBracketPoint().x, 0.0f, 1e-5f);
    EXPECT_GE(recorder.Count("StateModified"), 1);

    // A single undo has to restore both upper teeth, including the torque, which is kept outside
    // the settings.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(Settings().library, -1);
    EXPECT_EQ(tooth->GetTorque(), 3);
    EXPECT_TRUE(Settings().accepted);
    EXPECT_EQ(Settings().mesioDistalRatio, 0.25f);
    EXPECT_EQ(Settings().angulation, 12.0f);
    EXPECT_EQ(upperLeft->GetSettings().library, -1);

    // A jaw without bracket teeth records nothing.
    scene->GetBracketTeeth().erase(16);
    // The entry is erased before the object is deleted, so that the scene holds no pointer to a
    // dead tooth in the call below.
    delete lower;
    HistoryManager::GetInstance()->ClearHistory();
    // Returns true although there is no bracket left to change; the empty history is what shows
    // that nothing was done.
    EXPECT_TRUE(scene->ApplySelectedLibraryToAllBrackets(2, false, true, false));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(CrownBracket, ChoosingTheToothPlacesItsBracketOnceAndEachEditIsOneUndoStep)
{
    HistoryManager* history = HistoryManager::GetInstance();
    // Counts the steps by undoing them all and then redoing them, so the state is the same
    // afterwards. It can be called between checks without spoiling them.
    const auto UndoSteps = [] {
        const int steps = UndoAllSteps();
        RedoAllSteps();
        return steps;
    };
    // 99999 stands for no chosen tooth. It has to be set because choosing the tooth that is
    // already chosen does nothing, and the placement would never run.
    scene->GetParameters().selectedBracketTooth = 99999;
    // Setting up the crown bracket does not mark it as placed, which leaves this for the choice
    // below to do.
    ASSERT_FALSE(Settings().placed);
    scene->SetActiveTargetTooth(0);
    EXPECT_EQ(scene->GetParameters().selectedBracketTooth, 0);
    EXPECT_TRUE(Settings().placed);
    EXPECT_NEAR(tooth->GetBracketDistance(), 2.0f, 1e-4f);
    EXPECT_EQ(UndoSteps(), 1);
    // The tooth already chosen, a tooth without a bracket record and "none" change nothing.
    for (int again : {0, 5, 99999})
        scene->SetActiveTargetTooth(again);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(scene->GetParameters().selectedBracketTooth, 0);

    struct Edit {
        const char* name;
        std::function<void()> run;
        std::function<bool()> changed;
    };
    // Taken once ahead of the loop. This works because each edit is undone before the next, so
    // they all start from the same slot.
    const Point slotBefore = Settings().GetSlotPoint(3);
    const Edit edits[] = {
        {"angulation", [&] { scene->SetActiveTargetToothAngulation(30.0f, true); },
         [&] { return Settings().angulation == 30.0f && (Settings().GetSlotPoint(3) - slotBefore).Length() > 0.1f; }},
        {"accepted", [&] { tooth->SetAccepted(true); },
         [&] { return Settings().accepted && !Settings().showXAxis && !Settings().showZAxis; }},
        {"X handle hidden", [&] { tooth->SetAxisShown(BracketTooth::XHandle, false); },
         [&] { return !Settings().showXAxis; }},
        {"distance to the previous tooth", [&] { scene->SetActiveTargetToothBracketDistance(7.5f, true); },
         [&] { return Settings().distanceToPrevious == 7.5f; }},
        {"bracket off", [&] { tooth->SetBracketUsedWithHistory(false, nullptr, true); },
         [&] { return !Settings().bracketUsed; }},
        {"reset", [&] { tooth->ResetBracket(crown); },
         [&] { return Settings().mesioDistalRatio == 0.5f && std::fabs(tooth->GetBracketDistance() - 2.0f) < 1e-4f; }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const BracketSettings before = Settings();
        // Drops the step of choosing the tooth and those of earlier edits, so that the count of
        // one belongs to this edit alone.
        history->ClearHistory();
        e.run();
        EXPECT_TRUE(e.changed());
        EXPECT_EQ(UndoSteps(), 1);
        // The count above ended with everything redone, so this undo is the one that takes the
        // edit back, both for the comparison and for the next case.
        history->Undo();
        EXPECT_EQ(Settings().angulation, before.angulation);
        EXPECT_EQ(Settings().accepted, before.accepted);
        EXPECT_EQ(Settings().showXAxis, before.showXAxis);
        EXPECT_EQ(Settings().distanceToPrevious, before.distanceToPrevious);
        EXPECT_EQ(Settings().bracketUsed, before.bracketUsed);
        EXPECT_EQ(Settings().mesioDistalRatio, before.mesioDistalRatio);
    }
    // Without recording, nothing is recorded.
    history->ClearHistory();
    // The value is still applied; the flag just decides whether a step is recorded.
    scene->SetActiveTargetToothAngulation(-20.0f, false);
    EXPECT_EQ(Settings().angulation, -20.0f);
    EXPECT_FALSE(history->CanUndo());
}

// ---- Hit test ----

TEST_F(CrownBracket, HandlesAreHitWhereTheyAreDrawn)
{
    using H = BracketTooth;
    // Cursor and preparation are functions because they depend on the bracket as it stands in the
    // running case; points worked out with the table would belong to an earlier placement. The
    // handle afterwards is kept apart from the hit result since some misses leave the stored
    // handle alone.
    struct Case {
        const char* name;
        std::function<Point()> cursor;
        std::function<void()> prepare;
        int expected;
        int handleAfter;
    };
    const auto none = [] {};
    // At half of the 10 mm handle the distance equals the ring's radius of 5, which is why -0.5
    // tests which of the two wins. A plain miss clears the stored handle to 0, whereas a tooth
    // without a bracket or with incomplete points is left before that and keeps the X handle.
    const Case cases[] = {
        {"Y handle, incisal half", [&] { return OnHandle(2, -0.6f); }, none, H::YHandle, H::YHandle},
        {"Y handle, cervical half", [&] { return OnHandle(2, 0.6f); }, none, H::YHandle, H::YHandle},
        {"X handle, far half", [&] { return OnHandle(1, 0.7f); }, none, H::XHandle, H::XHandle},
        {"X handle, near half", [&] { return OnHandle(1, -0.7f); }, none, H::XHandle, H::XHandle},
        {"Y handle wins where it crosses the ring", [&] { return OnHandle(2, -0.5f); }, none, H::YHandle, H::YHandle},
        {"angulation ring", [&] { return OnAngulationRing(135.0); }, none, H::AngulationRing, H::AngulationRing},
        {"sagittal ring",
         [&] {
             // This ring lies in the plane of the X handle and the frame's normal. The cursor sits
             // 0.7 radians round it, with the angle counted from the negative normal towards the X
             // end.
             const Point r1 = Settings().GetRingPoint(1);
             const Vector x = Math::Normalized(Frame(1) - Frame(0));
             return OnScreen(r1 + x * 5.0f * std::sin(0.7f) - x.Cross(CrownContourDirection()) * 5.0f * std::cos(0.7f), view);
         },
         [&] {
             // The straight handles are hidden so that they cannot take the hit where they pass in
             // front of the ring.
             Settings().showSagittalRing = true;
             Settings().showXAxis = Settings().showYAxis = false;
         },
         H::SagittalRing, H::SagittalRing},
        {"axial ring",
         [&] {
             // This ring lies in the plane of the contour direction and the frame's normal, again
             // with a radius of 5; its cursor sits at 2.5 radians.
             const Point r1 = Settings().GetRingPoint(1);
             const Vector x = Math::Normalized(Frame(1) - Frame(0));
             const Vector d = CrownContourDirection();
             return OnScreen(r1 + d * 5.0f * std::sin(2.5f) - x.Cross(d) * 5.0f * std::cos(2.5f), view);
         },
         [&] {
             Settings().showAxialRing = true;
             Settings().showXAxis = Settings().showYAxis = false;
         },
         H::AxialRing, H::AxialRing},
        {"miss", [&] { return OnScreen(Frame(0) + Vector(20.0f, 20.0f, 20.0f), view); }, none, 0, 0},
        {"Y handle hidden", [&] { return OnHandle(2, 0.6f); }, [&] { Settings().showYAxis = false; }, 0, 0},
        {"ring hidden", [&] { return OnAngulationRing(135.0); }, [&] { Settings().showZAxis = false; }, 0, 0},
        {"no bracket leaves the handle", [&] { return OnHandle(2, 0.6f); }, [&] { Settings().bracketUsed = false; }, 0,
         H::XHandle},
        {"incomplete points leave the handle", [&] { return OnHandle(2, 0.6f); },
         [&] { tooth->SetMeasurementPoint(3, tooth->GetMeasurementPoint(3), false); }, 0, H::XHandle},
        {"empty contour clears the handle", [&] { return OnHandle(2, 0.6f); },
         [&] { tooth->PlaceAtContourPosition(nullptr); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to bring back what the previous case took away, such as the bracket's use or
        // measurement point 3. The press below asserts this by hitting the X handle again.
        PlaceCrownBracket(*tooth, crown);
        Settings().showXAxis = Settings().showYAxis = Settings().showZAxis = true;
        Settings().showSagittalRing = Settings().showAxialRing = false;
        // Leaves a known handle stored before the real test, so that a hit test which leaves it
        // alone can be told from one which clears it.
        ASSERT_EQ(Press(OnHandle(1, 0.7f)), H::XHandle);
        c.prepare();
        float depth = -1.0f;
        EXPECT_EQ(tooth->HitTestHandles(view, c.cursor(), depth), c.expected);
        EXPECT_EQ(tooth->GetDragHandle(), c.handleAfter);
    }
}

// The cursor is on the half that ends at the frame point, yet the depth is that of the opposite
// end, the frame point mirrored at the bracket point. Since both ends of a handle share one depth,
// code comparing depths must not take it for the depth under the cursor.
TEST_F(CrownBracket, StraightHandleDepthIsThatOfItsMirroredEnd)
{
    for (int end : {1, 2}) {
        float depth = 0.0f;
        ASSERT_NE(tooth->HitTestHandles(view, OnHandle(end, 0.5f), depth), 0);
        EXPECT_FLOAT_EQ(depth, (Frame(0) + (Frame(0) - Frame(end))).Transform(view).z);
    }
}

// ---- Drags ----

TEST_F(CrownBracket, StraightHandleDragsEndWhereNumpyPutsThem)
{
    using H = BracketTooth;
    struct Case {
        const char* name;
        int handle;
        float drag;  // along the handle towards its end, as a fraction of its half length
        bool shift;
        bool teethOnWires;
        float clampedTo;  // 0 when the drag stays inside the range
    };
    // As the half length is 10 mm, -0.08 moves the cursor 0.8 mm and 0.5 moves it 5 mm. The same
    // -0.5 that runs past the contour's end without Shift stays in range with it, because the move
    // then counts a twentieth, 0.25 mm.
    const Case cases[] = {
        {"Y towards the incisal edge", H::YHandle, -0.08f, false, false, 0.0f},
        {"Y towards the cervix", H::YHandle, 0.05f, false, false, 0.0f},
        {"Y beyond the contour's end", H::YHandle, -0.5f, false, false, CrownWalkLength()},
        {"Y back below 1", H::YHandle, 0.5f, false, false, 1.0f},
        {"Y with Shift", H::YHandle, -0.5f, true, false, 0.0f},
        {"Y on the wires", H::YHandle, 0.05f, false, true, 0.0f},
        {"X towards its end", H::XHandle, 0.2f, false, false, 0.0f},
        {"X away from its end", H::XHandle, -0.3f, false, false, 0.0f},
        {"X to the ratio's floor", H::XHandle, 0.9f, false, false, 0.01f},
        {"X on the wires", H::XHandle, 0.2f, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        // Each case needs the start position again, as the previous one ends with its drag redone.
        PlaceCrownBracket(*tooth, crown);
        Utils::KeyboardState::GetInstance().SetPressed(Qt::Key_Shift, c.shift);
        // The wires case needs both the switch and the stage. It reverses the direction of the
        // drag, which is why the same flag goes to the numpy side as the reversal.
        scene->GetParameters().teethOnWiresShown = c.teethOnWires;
        scene->GetParameters().segmentationStage = c.teethOnWires ? 5 : 0;
        const bool y = c.handle == H::YHandle;
        const int end = y ? 2 : 1;
        const float start = y ? Settings().contourPosition : Settings().mesioDistalRatio;
        // All three are worked out before the drag, while the frame stands still. Computed between
        // moves they would follow the bracket, and the cursor path would no longer be the intended
        // one.
        const std::vector<Point> cursors = {OnHandle(end, 0.4f), OnHandle(end, 0.4f + c.drag * 0.5f),
                                            OnHandle(end, 0.4f + c.drag)};
        const std::vector<double> arguments = StraightArguments(c.handle, c.shift, c.teethOnWires, start);
        Drag(cursors);
        const float value = y ? Settings().contourPosition : Settings().mesioDistalRatio;
        EXPECT_NEAR(value, NumpyBracketDrag(QStringLiteral("straight"), view, arguments, cursors), 1e-4f);
        // Rules out a pass in which neither side moved, for example because the press missed the
        // handle.
        EXPECT_NE(value, start);
        if (c.clampedTo != 0.0f) {
            EXPECT_FLOAT_EQ(value, c.clampedTo);
        }
        // One undo step, undone and redone exactly.
        EXPECT_EQ(UndoAllSteps(), 1);
        // Compared exactly, since undo has to put the stored value back and not calculate it from
        // the drag.
        EXPECT_EQ(y ? Settings().contourPosition : Settings().mesioDistalRatio, start);
        RedoAllSteps();
        EXPECT_EQ(y ? Settings().contourPosition : Settings().mesioDistalRatio, value);
    }
}

TEST_F(CrownBracket, ShiftMovesTheBracketATwentiethAsFar)
{
    const std::vector<Point> cursors = {OnHandle(2, 0.4f), OnHandle(2, 0.35f)};
    const float start = Settings().contourPosition;
    Drag(cursors);
    const float coarse = Settings().contourPosition - start;
    // Puts the bracket back where the first drag began, so that the same cursors lie on the handle
    // once more and the two distances can be compared.
    PlaceCrownBracket(*tooth, crown, start);
    Utils::KeyboardState::GetInstance().SetPressed(Qt::Key_Shift, true);
    Drag(cursors);
    EXPECT_NEAR(Settings().contourPosition - start, coarse / 20.0f, 1e-5f);
}

TEST_F(CrownBracket, AngulationRingDragsEndWhereNumpyPutsThem)
{
    struct Case {
        const char* name;
        std::vector<double> angles;
        bool teethOnWires;
    };
    // The first angle is given twice, so the press and the first move are at the same place and
    // the turn is counted from there. From an angulation of 10, a turn of 50 ends at -40, back
    // across by 20 at 30, and across and back to 110 at 0. On the wires the turn of 50 counts the
    // other way and ends at 60.
    const Case cases[] = {
        {"turn on from the start", {100.0, 100.0, 120.0, 150.0}, false},
        {"back across the start angle", {100.0, 100.0, 95.0, 80.0}, false},
        {"across the start and back", {100.0, 100.0, 80.0, 110.0}, false},
        {"on the wires", {100.0, 100.0, 120.0, 150.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        Settings().SetAngulation(10.0f);
        scene->GetParameters().teethOnWiresShown = c.teethOnWires;
        scene->GetParameters().segmentationStage = c.teethOnWires ? 5 : 0;
        std::vector<Point> cursors;
        for (double a : c.angles)
            cursors.push_back(OnAngulationRing(a));
        // Stops the case if the cursor does not hit the ring, since the moves below would then
        // drag another handle or none.
        ASSERT_EQ(Press(cursors[0]), BracketTooth::AngulationRing);
        for (std::size_t i = 1; i < cursors.size(); ++i) {
            tooth->DragBracket(crown, view, cursors[i - 1], cursors[i], i == 1);
            EXPECT_TRUE(tooth->IsRotating());
        }
        // Asked for while the drag is still open; the start of 10 is written out, because the
        // settings have already turned.
        const float numpy = NumpyBracketDrag(QStringLiteral("ring"), view, RingArguments(c.teethOnWires, 10.0f), cursors);
        EXPECT_NEAR(Settings().GetAngulation(), numpy, 1e-2f);
        // The turn follows the cursor: the last angle minus the first, whichever way round.
        const double turn = c.angles.back() - c.angles[1];
        // A second check that does not need the script. Its tolerance is wider because it leaves
        // out the rounding of the projected cursors and of the shortened pi.
        EXPECT_NEAR(Settings().GetAngulation(), 10.0 - (c.teethOnWires ? -turn : turn), 0.05);
        tooth->EndDrag();
        EXPECT_FALSE(tooth->IsRotating());
        EXPECT_EQ(UndoAllSteps(), 1);
        EXPECT_FLOAT_EQ(Settings().GetAngulation(), 10.0f);
        RedoAllSteps();
        EXPECT_NEAR(Settings().GetAngulation(), numpy, 1e-2f);
    }
}

TEST_F(CrownBracket, AfterModeAndAcceptedBracketsKeepTheirValues)
{
    struct Case {
        const char* name;
        bool after;
        bool accepted;
        std::function<std::vector<Point>()> cursors;
        int steps;
    };
    // The ring drag in after mode records one step although it leaves both angulations as they
    // were; the other drags here record none.
    const Case cases[] = {
        {"after mode, Y handle", true, false, [&] { return std::vector<Point>{OnHandle(2, 0.4f), OnHandle(2, 0.1f)}; }, 0},
        {"after mode, X handle", true, false, [&] { return std::vector<Point>{OnHandle(1, 0.4f), OnHandle(1, 0.1f)}; }, 0},
        {"after mode, angulation ring", true, false,
         [&] { return std::vector<Point>{OnAngulationRing(100), OnAngulationRing(100), OnAngulationRing(140)}; }, 1},
        {"accepted, Y handle", false, true, [&] { return std::vector<Point>{OnHandle(2, 0.4f), OnHandle(2, 0.1f)}; }, 0},
        {"accepted, angulation ring", false, true,
         [&] { return std::vector<Point>{OnAngulationRing(100), OnAngulationRing(100), OnAngulationRing(140)}; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        // The order fills the two angulations separately. With after mode off, 10 goes to the
        // ordinary one; after the switch, -20 goes to the after mode one. In the accepted cases
        // the mode stays off, so -20 replaces the 10.
        Settings().afterMode = false;
        Settings().SetAngulation(10.0f);
        Settings().afterMode = c.after;
        Settings().SetAngulation(-20.0f);
        Settings().accepted = c.accepted;
        const BracketSettings before = Settings();
        Drag(c.cursors());
        EXPECT_EQ(Settings().contourPosition, before.contourPosition);
        EXPECT_EQ(Settings().mesioDistalRatio, before.mesioDistalRatio);
        EXPECT_EQ(Settings().angulation, before.angulation);
        EXPECT_EQ(Settings().afterModeAngulation, before.afterModeAngulation);
        EXPECT_EQ(UndoAllSteps(), c.steps);
    }
}

TEST_F(CrownBracket, FineRotationRingsRecordOneStepAndStoreTheirValueAgainAtTheEnd)
{
    const Point r1 = Settings().GetRingPoint(1);
    const Vector x = Math::Normalized(Frame(1) - Frame(0));
    const Vector n = x.Cross(CrownContourDirection());
    const auto onSagittal = [&](float a) { return OnScreen(r1 + x * 5.0f * std::sin(a) - n * 5.0f * std::cos(a), view); };
    Settings().afterMode = true;
    // With the straight handles and the angulation ring hidden, the press can reach no handle but
    // the ring under test.
    Settings().showXAxis = Settings().showYAxis = Settings().showZAxis = false;
    Settings().showSagittalRing = true;
    // Written straight into the fields, since the setter would already bring 190 down to -170 and
    // leave the end of the drag nothing to do.
    Settings().valueAroundSagittal = 190.0f;
    Settings().valueAroundAxial = 200.0f;
    // The cursor goes from 0.7 to 1.0 radians, but the value does not turn with it. What changes
    // is its range: 190 - 360 = -170.
    Drag({onSagittal(0.7f), onSagittal(0.7f), onSagittal(1.0f)});
    // The touched rotation is brought into range, the other stays as it was.
    EXPECT_FLOAT_EQ(Settings().valueAroundSagittal, -170.0f);
    EXPECT_FLOAT_EQ(Settings().valueAroundAxial, 200.0f);
    EXPECT_FALSE(tooth->IsMoved());
    EXPECT_EQ(UndoAllSteps(), 1);
    // Undo gives back the raw value of 190, out of range as it was, and not its wrapped form.
    EXPECT_FLOAT_EQ(Settings().valueAroundSagittal, 190.0f);
}

TEST_F(CrownBracket, AxialRingDragEndStoresItsValueInRangeAndLeavesTheSagittalOne)
{
    const Point r1 = Settings().GetRingPoint(1);
    // Here the ring's axes come from the ring points and not from the frame, so the cursor keeps
    // to the ring as the tooth stores it.
    const Vector u = Math::Normalized(r1 - Settings().GetRingPoint(3));
    const Vector n = Math::Normalized(u.Cross(Settings().GetRingPoint(0) - r1));
    const auto onAxial = [&](float a) { return OnScreen(r1 + u * 5.0f * std::sin(a) - n * 5.0f * std::cos(a), view); };
    Settings().afterMode = true;
    Settings().showXAxis = Settings().showYAxis = Settings().showZAxis = false;
    Settings().showAxialRing = true;
    Settings().valueAroundSagittal = 200.0f;
    Settings().valueAroundAxial = -190.0f;
    ASSERT_EQ(Press(onAxial(0.7f)), BracketTooth::AxialRing);
    // Presses a second time at the same cursor, which stores the same ring again; the press above
    // is there to name the handle. At the end -190 + 360 gives 170, while the sagittal 200 is not
    // touched.
    Drag({onAxial(0.7f), onAxial(0.7f), onAxial(1.0f)});
    EXPECT_FLOAT_EQ(Settings().valueAroundAxial, 170.0f);
    EXPECT_FLOAT_EQ(Settings().valueAroundSagittal, 200.0f);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_FLOAT_EQ(Settings().valueAroundAxial, -190.0f);
}

TEST_F(CrownBracket, FineRotationSettersKeepTheirValuesInAHalfTurnOnlyWhenAskedAndRecordNothing)
{
    struct Case {
        float degrees, stored;
    };
    // Whole turns bring a value into [-180, 180]; both ends of the range stay as they are.
    const Case cases[] = {{0.0f, 0.0f},      {45.5f, 45.5f},   {180.0f, 180.0f},   {-180.0f, -180.0f},
                          {190.0f, -170.0f}, {-190.0f, 170.0f}, {540.0f, 180.0f},  {-540.0f, -180.0f},
                          {720.0f, 0.0f},    {1000.0f, -80.0f}, {-361.0f, -1.0f},  {359.0f, -1.0f}};
    Settings().afterMode = true;
    HistoryManager::GetInstance()->ClearHistory();
    // Both setters go through the same table, and each time the value of the other one must stay
    // as it is.
    for (const bool axial : {true, false}) {
        const auto set = [&](float degrees, bool keep) {
            axial ? tooth->SetValueAroundAxial(degrees, keep) : tooth->SetValueAroundSagittal(degrees, keep);
        };
        const auto stored = [&] { return axial ? Settings().valueAroundAxial : Settings().valueAroundSagittal; };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (axial ? "axial " : "sagittal ") << c.degrees);
            set(12.5f, true);
            // Read before the two calls, so that the check further down would catch a setter that
            // writes into the wrong field.
            const float other = axial ? Settings().valueAroundSagittal : Settings().valueAroundAxial;
            // Without keep the value stays; the scene still redraws.
            recorder.calls.clear();
            set(c.degrees, false);
            EXPECT_FLOAT_EQ(stored(), 12.5f);
            EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
            recorder.calls.clear();
            set(c.degrees, true);
            EXPECT_FLOAT_EQ(stored(), c.stored);
            EXPECT_EQ(axial ? Settings().valueAroundSagittal : Settings().valueAroundAxial, other);
            EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
        }
    }
    // Checked once at the end, which covers all the calls above, both the stored and the unstored
    // ones.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// The offset from the crown: stored with keep, left without; nothing recorded either way.
TEST_F(CrownBracket, OffsetIsStoredOnlyWhenAskedAndRecordsNothing)
{
    HistoryManager::GetInstance()->ClearHistory();
    recorder.calls.clear();
    tooth->SetOffset(0.75f, true);
    EXPECT_FLOAT_EQ(Settings().offset, 0.75f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
    recorder.calls.clear();
    // The value is given up but the redraw still takes place, so a caller can show a change
    // without storing it.
    tooth->SetOffset(-2.0f, false);
    EXPECT_FLOAT_EQ(Settings().offset, 0.75f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(CrownBracket, CursorAngleFollowsTheRingsParametrisation)
{
    const Point r1 = Settings().GetRingPoint(1);
    const Vector u = Math::Normalized(r1 - Settings().GetRingPoint(3)) * 5.0f;
    const Vector w = Math::Normalized(Settings().GetRingPoint(0) - r1) * 5.0f;
    // The angles run from -60 to 260 on purpose: 200 has to read as about 200 and not as -160, so
    // the result does not jump at 180.
    for (double phi : {-60.0, 0.0, 45.0, 90.0, 179.0, 200.0, 260.0}) {
        SCOPED_TRACE(phi);
        // Well off the ring too: only the direction counts.
        const auto a = static_cast<float>(phi * Pi / 180.0);
        const Point cursor = OnScreen(r1 + (u * std::sin(a) + w * std::cos(a)) * 1.7f, view);
        // The angle is counted from 90 degrees before the ring's zero and converted with 3.1415,
        // that is (phi + 90) * Pi / 3.1415 - 90. At 260 this adds about 0.01 degrees.
        const double expected = phi * Pi / 3.1415 + 90.0 * (Pi / 3.1415 - 1.0);
        EXPECT_NEAR(tooth->GetCursorAngle(view, r1, u, w, cursor), expected, 2e-2);
    }
}

// The scene's hook for a tooth index: the same walk across the crown as one undo step; nothing placed on a hidden mesh or for an index without a bracket tooth.
TEST_F(CrownBracket, UpdateToothBracketPlacesTheBracketOfTheToothIndex)
{
    const Vector n = Math::Normalized(Vector(0.0f, -0.3125f, 1.0f));
    const float across = std::fabs(n.Dot(CrownContourDirection()));
    // 1.5 mm across the crown is about 1.71 mm along the contour, and the same figure is expected
    // as the stored position below.
    const Point placed = CrownContourStart() + CrownContourDirection() * (1.5f / across);
    const Point before = tooth->GetBracketPoint();
    const float contourPosition = Settings().contourPosition;

    // The hidden mesh comes first, while the bracket is still in its old place, so a placement
    // that went ahead would show as a moved point and as an undo step.
    crown->GetParameters()->visible = false;
    scene->UpdateToothBracket(0, 1.5);
    ExpectPointNear(tooth->GetBracketPoint(), before, 0.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    crown->GetParameters()->visible = true;
    scene->UpdateToothBracket(1, 1.5); // no bracket tooth for tooth 12
    ExpectPointNear(tooth->GetBracketPoint(), before, 0.0f);
    scene->UpdateToothBracket(0, 1.5);
    ExpectPointNear(tooth->GetBracketPoint(), placed, 1e-4f);
    EXPECT_NEAR(Settings().contourPosition, 1.5f / across, 1e-4f);
    // Asserted after the two refused calls recorded nothing, so the step undone here comes from
    // the one successful placement.
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Settings().contourPosition, contourPosition);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST(ToothIndexJaws, MaxillaBelowSixteenMandibleSixteenToThirtyOne)
{
    // The values on both sides of each limit. The maxilla has no lower limit, so -1 counts as
    // maxilla, while 32 belongs to neither jaw.
    for (int index : {-1, 0, 15, 16, 31, 32}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Geometry::Geometry::IsMaxillaToothIndex(index), index < 16);
        // Naming 16 and 31 is enough for this list, as they are its only values inside the
        // mandible's range; adding an index such as 20 would need a range here.
        EXPECT_EQ(Geometry::Geometry::IsMandibleToothIndex(index), index == 16 || index == 31);
    }
}

TEST_F(CrownBracket, AreBracketsShownFollowsTheShowBracketsSwitch)
{
    // Switched both ways, so that the test does not depend on the state the scene starts in.
    scene->SetShowBrackets(true);
    EXPECT_TRUE(scene->AreBracketsShown());
    scene->SetShowBrackets(false);
    EXPECT_FALSE(scene->AreBracketsShown());
}

} // namespace
} // namespace Tovo::Test

// Aligning abutments and implants to the scene's leading implant: the angles against an
// independent computation, the 45-degree limit, one undo step per call and the fixed points.
#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Implants::Implant;
using Implants::ImplantSettings;

// Half a turn in radians. It has full double precision, so the conversion adds nothing noticeable
// to the 1e-3 degree tolerance used below.
constexpr double HalfTurn = 3.141592653589793;

// Layer 0 is a body 10 high, and layer 1 is the abutment that the alignment tilts. A list of radii
// has one entry more than its list of heights, as each segment has two ends. The abutment's offset
// of -6 is minus the sum of its heights, 4 and 2. Its top segment starts at angle 0, the value the
// undo checks look for.
std::unique_ptr<ImplantSettings> StraightEntry()
{
    auto entry = std::make_unique<ImplantSettings>();
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({2.0, 1.5});
    entry->GetLayer(1)->SetHeights({4.0, 2.0});
    entry->GetLayer(1)->SetRadii({1.0, 1.0, 1.0});
    entry->GetLayer(1)->SetOffset(-6.0);
    return entry;
}

// Rotation part of a matrix applied to a direction.
Math::VectorD Turn(const Math::Matrix& m, const Math::VectorD& d)
{
    // The matrix is stored by columns, so entries 0 to 2 are the image of the x axis. Entries 12
    // to 14, the translation, are left out because a direction has no position.
    return Math::VectorD(m.m[0] * d.x + m.m[4] * d.y + m.m[8] * d.z, m.m[1] * d.x + m.m[5] * d.y + m.m[9] * d.z,
                         m.m[2] * d.x + m.m[6] * d.y + m.m[10] * d.z);
}

// Transposed rotation part applied to a direction (the inverse of a pure rotation).
Math::VectorD TurnBack(const Math::Matrix& m, const Math::VectorD& d)
{
    return Math::VectorD(m.m[0] * d.x + m.m[1] * d.y + m.m[2] * d.z, m.m[4] * d.x + m.m[5] * d.y + m.m[6] * d.z,
                         m.m[8] * d.x + m.m[9] * d.y + m.m[10] * d.z);
}

// Only x and the three angles vary, so the implants stand side by side. The turns are applied in
// the order z, y, x, and another order would give a different orientation for the same angles.
Math::Matrix Placement(float x, float ax, float ay, float az)
{
    Math::Matrix m;
    m.Translate(x, 1.0f, -2.0f);
    m.RotateZ(az);
    m.RotateY(ay);
    m.RotateX(ax);
    return m;
}

class ImplantAlignmentTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->GetParameters().sceneMatrix = Placement(3.0f, 5.0f, -10.0f, 20.0f);
    }

    // Returns the newest implant, which relies on CreateImplant appending to the list. One entry
    // serves every call, yet each implant has a definition of its own: the tests tilt the leading
    // abutment and still find the others at 0.
    Implant* Add(const Math::Matrix& placement)
    {
        EXPECT_TRUE(scene->CreateImplant(entry.get(), placement));
        return scene->GetImplants().back();
    }

    // The abutment's tilt and turn that point it along the leading abutment's top segment,
    // worked out from the directions: the leading axis in the world, seen from the implant.
    void Expected(const Implant& leading, const Implant& implant, double& tilt, double& rotation) const
    {
        const Implants::ImplantLayer& lead = *leading.GetDefinition()->GetLayer(1);
        const double t = lead.GetTopSegmentAngle() * HalfTurn / 180.0;
        const double r = lead.GetRotation() * HalfTurn / 180.0;
        // The unit direction that leans by t from +z towards the heading r. With a tilt of 15 and
        // a rotation of 30 degrees it is about (0.224, 0.129, 0.966).
        const Math::VectorD local(std::cos(r) * std::sin(t), std::sin(r) * std::sin(t), std::cos(t));
        Math::Matrix l = scene->GetParameters().sceneMatrix;
        l.Multiply(leading.GetMatrix());
        Math::Matrix w = scene->GetParameters().sceneMatrix;
        w.Multiply(implant.GetMatrix());
        // The scene matrix is part of both w and l, so for rigid matrices it cancels out and only
        // the orientation of one implant relative to the other remains.
        const Math::VectorD v = TurnBack(w, Turn(l, local));
        tilt = std::acos(v.z / v.Length()) * 180.0 / HalfTurn;
        rotation = std::atan2(v.y, v.x) * 180.0 / HalfTurn;
    }

    History::HistoryManager* history = History::HistoryManager::GetInstance();
    std::unique_ptr<ImplantSettings> entry = StraightEntry();
};

// Equal angles up to whole turns.
void ExpectSameAngle(double a, double b)
{
    // The remainder folds the difference into -180 to 180, so 350 and -10, which are 360 apart,
    // count as equal. Expected returns headings from atan2, while the alignment may store the same
    // heading a whole turn away.
    EXPECT_NEAR(std::remainder(a - b, 360.0), 0.0, 1e-3) << a << " vs " << b;
}

TEST_F(ImplantAlignmentTest, AbutmentOfTheCurrentImplantRunsParallelToTheLeadingOne)
{
    Implant* leading = Add(Placement(0.0f, 4.0f, 8.0f, -15.0f));
    Implant* implant = Add(Placement(12.0f, -6.0f, 3.0f, 40.0f));
    leading->SetLeadingAbutment(true);
    leading->GetDefinition()->GetLayer(1)->SetTopSegmentAngle(15.0);
    for (double turn : {30.0, 200.0}) {
        SCOPED_TRACE(turn);
        leading->GetDefinition()->GetLayer(1)->SetRotation(turn);
        history->ClearHistory();
        scene->GetParameters().currentImplantIndex = 1;
        ASSERT_TRUE(scene->AlignAbutmentToLeading());
        double tilt = 0.0;
        double rotation = 0.0;
        Expected(*leading, *implant, tilt, rotation);
        const Implants::ImplantLayer& abutment = *implant->GetDefinition()->GetLayer(1);
        EXPECT_NEAR(abutment.GetTopSegmentAngle(), tilt, 1e-3);
        ExpectSameAngle(abutment.GetRotation(), rotation);
        // The call for the current implant stores the heading above -90 and up to 270, so a
        // heading of -120 is kept as 240. The call for a list uses 0 up to but not including 360
        // instead.
        EXPECT_GT(abutment.GetRotation(), -90.0);
        EXPECT_LE(abutment.GetRotation(), 270.0);
        history->Undo();
        // One undo brings the straight abutment back, which is also the state the next turn has to
        // start from.
        EXPECT_EQ(implant->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 0.0);
        EXPECT_FALSE(history->CanUndo());
    }
}

TEST_F(ImplantAlignmentTest, TopSegmentMayLeanUpToFortyFiveDegrees)
{
    scene->GetParameters().sceneMatrix.SetIdentity();
    Implant* leading = Add(Math::Matrix());
    Implant* implant = Add(Placement(12.0f, 0.0f, 0.0f, 0.0f));
    leading->SetLeadingAbutment(true);
    scene->GetParameters().currentImplantIndex = 1;
    // Tilting the leading implant itself leans its abutment as seen from the other one.
    const struct {
        float lean;
        bool accepted;
    } cases[] = {{44.99f, true}, {45.01f, false}, {-44.99f, true}, {-45.01f, false}};
    // The limits are bracketed by a hundredth of a degree on each side, since exactly 45 would
    // hang on float rounding. The tilt carries no sign: a lean of -44.99 gives a top segment angle
    // of 44.99, and the side it leans to goes into the rotation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lean);
        Math::Matrix leaning;
        leaning.RotateY(c.lean);
        leading->GetImplantParameters().objectMatrix = leaning;
        history->ClearHistory();
        EXPECT_EQ(scene->AlignAbutmentToLeading(), c.accepted);
        EXPECT_EQ(history->CanUndo(), c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(implant->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), std::fabs(c.lean), 1e-3);
        }
        // Reset directly, because a refused row has no step to undo and the next row must start
        // from a straight abutment.
        implant->GetDefinition()->GetLayer(1)->SetTopSegmentAngle(0.0);
    }
}

TEST_F(ImplantAlignmentTest, ListStopsAtARefusalAndKeepsWhatWasDoneAsOneStep)
{
    Implant* leading = Add(Placement(0.0f, 0.0f, 0.0f, 0.0f));
    Implant* first = Add(Placement(10.0f, 25.0f, 0.0f, 30.0f));
    Implant* second = Add(Placement(20.0f, -20.0f, 5.0f, 0.0f));
    // Leans by 70 degrees, far beyond the limit, so the list has to stop here.
    Implant* steep = Add(Placement(30.0f, 70.0f, 0.0f, 0.0f));
    Implant* after = Add(Placement(40.0f, 5.0f, 0.0f, 0.0f));
    leading->SetLeadingAbutment(true);
    leading->GetDefinition()->GetLayer(1)->SetRotation(-60.0);
    leading->GetDefinition()->GetLayer(1)->SetTopSegmentAngle(10.0);
    history->ClearHistory();

    // Index 0 is the leading implant and 17 names none; both are passed over without ending the
    // run. Index 3 is refused and ends it, so index 4 is never reached although its lean would be
    // acceptable. The result is false even though 1 and 2 have been changed.
    EXPECT_FALSE(scene->AlignAbutmentsToLeading({0, 1, 17, 2, 3, 4}));
    for (Implant* implant : {first, second}) {
        double tilt = 0.0;
        double rotation = 0.0;
        Expected(*leading, *implant, tilt, rotation);
        const Implants::ImplantLayer& abutment = *implant->GetDefinition()->GetLayer(1);
        EXPECT_NEAR(abutment.GetTopSegmentAngle(), tilt, 1e-3);
        ExpectSameAngle(abutment.GetRotation(), rotation);
        EXPECT_GE(abutment.GetRotation(), 0.0);
        EXPECT_LT(abutment.GetRotation(), 360.0);
    }
    EXPECT_EQ(steep->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 0.0);
    EXPECT_EQ(after->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 0.0);
    // The leading implant is never changed, even when listed.
    EXPECT_EQ(leading->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 10.0);

    // The two changes made before the refusal come back together in a single step.
    history->Undo();
    EXPECT_EQ(first->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 0.0);
    EXPECT_EQ(second->GetDefinition()->GetLayer(1)->GetTopSegmentAngle(), 0.0);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(ImplantAlignmentTest, ImplantsTakeTheLeadingOrientationAboutTheirMiddle)
{
    Implant* leading = Add(Placement(0.0f, 12.0f, -7.0f, 33.0f));
    Implant* a = Add(Placement(15.0f, -4.0f, 9.0f, 100.0f));
    Implant* b = Add(Placement(-15.0f, 20.0f, 0.0f, -50.0f));
    leading->SetLeading(true);
    history->ClearHistory();
    const Math::Matrix& sceneMatrix = scene->GetParameters().sceneMatrix;
    const auto world = [&](const Implant* implant) {
        Math::Matrix w = sceneMatrix;
        w.Multiply(implant->GetMatrix());
        return w;
    };
    const auto middle = [&](const Implant* implant, float height) {
        // The body reaches from the implant's origin down its negative z axis, so with a height of
        // 10 the middle lies at z = -5. A height of 0 gives the origin itself.
        return Math::Point(0.0f, 0.0f, -0.5f * height).Transform(world(implant));
    };
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        scene->GetParameters().showImplants = shown;
        // With the implants hidden, the turn is made about the origin instead of the middle of the
        // body, hence the height of 0.
        const float height = shown ? 10.0f : 0.0f;
        const Math::Point middleA = middle(a, height);
        const Math::Point middleB = middle(b, height);
        const Math::Matrix before = world(a);
        // The leading implant stands between the two others in the list, so skipping it must not
        // end the loop. Index 9 names no implant and is ignored.
        scene->AlignImplantsToLeading({1, 0, 2, 9});
        for (const auto& [implant, point] : {std::make_pair(a, middleA), std::make_pair(b, middleB)}) {
            const Math::Point now = middle(implant, height);
            EXPECT_NEAR(now.x, point.x, 1e-3);
            EXPECT_NEAR(now.y, point.y, 1e-3);
            EXPECT_NEAR(now.z, point.z, 1e-3);
            // Only the three axis columns are compared. The fourth holds the position, which
            // differs because each implant keeps its own middle.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    EXPECT_NEAR(world(implant).m[column * 4 + row], world(leading).m[column * 4 + row], 1e-5);
        }
        // Puts both implants back, so that the second pass starts from the original placements and
        // not from ones already aligned.
        history->Undo();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(world(a).m[i], before.m[i], 1e-5);
    }
    EXPECT_FALSE(history->CanUndo());
}

} // namespace
} // namespace Tovo::Test

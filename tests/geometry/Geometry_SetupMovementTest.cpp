// How far the bracket teeth move between the start of the virtual set-up and the current step.
#include "SceneFixture.h"

#include "tovo/brackets/BracketTooth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovo::Test {
namespace {

using Brackets::BracketTooth;
using Math::GeometryObjectPoint;
using Math::Point;

struct MovementRange {
    float currentMin = -1.0f;
    float currentMax = -1.0f;
    float overallMin = -1.0f;
    float overallMax = -1.0f;
    float currentMinCosine = -1.0f;
    float overallMinCosine = -1.0f;
};

MovementRange Measure(Geometry::Geometry& scene)
{
    MovementRange r;
    scene.GetSetupMovementRange(r.currentMin, r.currentMax, r.overallMin, r.overallMax, r.currentMinCosine,
                                r.overallMinCosine);
    return r;
}

void ExpectRange(const MovementRange& actual, const MovementRange& expected)
{
    EXPECT_NEAR(actual.currentMin, expected.currentMin, 1e-4f);
    EXPECT_NEAR(actual.currentMax, expected.currentMax, 1e-4f);
    EXPECT_NEAR(actual.overallMin, expected.overallMin, 1e-4f);
    EXPECT_NEAR(actual.overallMax, expected.overallMax, 1e-4f);
    EXPECT_NEAR(actual.currentMinCosine, expected.currentMinCosine, 1e-4f);
    EXPECT_NEAR(actual.overallMinCosine, expected.overallMinCosine, 1e-4f);
}

using GeometrySetupMovementRange = SceneFixture;

TEST_F(GeometrySetupMovementRange, SceneWithoutBracketTeethGivesZerosAndUnitCosines)
{
    scene->GetParameters().setupStep = 37;
    ExpectRange(Measure(*scene), {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(scene->GetParameters().setupStep, 37);
}

// Two teeth, worked out by hand:
// - tooth 11 (index 0, an incisor: three reference points) turns by 90 degrees about z from
//   step 20 on. Its reference points (1, 0, 0), (0, 2, 0), (3, 0, 5) move by r·√2 (r their
//   distance from the z axis): √2, 2√2, 3√2. Reference point 3 (0, 0, 7) would not move and
//   must not count. Its axis (0, 0, 1)-(0, 0, −14) with reference point 0 spans the plane y = 0,
//   which the turn carries onto x = 0: cosine 0.
// - tooth 14 (index 3, a premolar: four points) moves by (3, 4, 0) from step 40 on: 5 each; it
//   has no axis, so no cosine.
// - tooth 16 (index 5) has no mesh of its own (its look-up falls back to the jaw model, which is
//   no tooth) and is skipped in spite of its large movement.
class GeometrySetupMovementRangeTwoTeeth : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        AddMesh(14 * 256, L"Tooth 14", Point(4, 0, 0));
        scene->OrderObjects();

        auto* incisor = new BracketTooth(scene.get(), 0);
        incisor->SetReferencePoint(0, GeometryObjectPoint(Point(1, 0, 0), ToothElevenId));
        incisor->SetReferencePoint(1, GeometryObjectPoint(Point(0, 2, 0), ToothElevenId));
        incisor->SetReferencePoint(2, GeometryObjectPoint(Point(3, 0, 5), ToothElevenId));
        incisor->SetReferencePoint(3, GeometryObjectPoint(Point(0, 0, 7), ToothElevenId));
        incisor->SetAxisPoint(0, GeometryObjectPoint(Point(0, 0, 1), ToothElevenId));
        incisor->SetAxisPoint(1, GeometryObjectPoint(Point(0, 0, -14), ToothElevenId));
        incisor->SetAxisComputed(true);
        Math::Matrix turn;
        turn.RotateZ(90.0f);
        incisor->SetSetupMatrix(20, turn);
        scene->GetBracketTeeth()[0] = incisor;

        auto* premolar = new BracketTooth(scene.get(), 3);
        for (int i = 0; i < 4; ++i)
            premolar->SetReferencePoint(i, GeometryObjectPoint(Point(4.0f + i, 1, 0), 14 * 256));
        Math::Matrix shift;
        shift.Translate(3, 4, 0);
        premolar->SetSetupMatrix(40, shift);
        scene->GetBracketTeeth()[3] = premolar;

        auto* withoutMesh = new BracketTooth(scene.get(), 5);
        withoutMesh->SetReferencePoint(0, GeometryObjectPoint(Point(1, 0, 0), 0));
        Math::Matrix far;
        far.Translate(500, 0, 0);
        withoutMesh->SetSetupMatrix(1, far);
        scene->GetBracketTeeth()[5] = withoutMesh;
    }
};

TEST_F(GeometrySetupMovementRangeTwoTeeth, MatchesTheHandWorkedRangesAtEachStep)
{
    const float r2 = std::sqrt(2.0f);
    struct Case {
        int step;
        bool currentIsIncisor;
        MovementRange expected;
    };
    const Case cases[] = {
        // Only the incisor has moved; the premolar's points stay (0).
        {30, true, {r2, 3 * r2, 0.0f, 3 * r2, 0.0f, 0.0f}},
        // Both have moved.
        {50, true, {r2, 3 * r2, r2, 5.0f, 0.0f, 0.0f}},
        {100, false, {5.0f, 5.0f, r2, 5.0f, 1.0f, 0.0f}},
        // Nothing has moved yet.
        {10, true, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        scene->GetParameters().setupStep = c.step;
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = c.currentIsIncisor ? ToothElevenId : 14 * 256;
        ExpectRange(Measure(*scene), c.expected);
        EXPECT_EQ(scene->GetParameters().setupStep, c.step);
    }
}

TEST_F(GeometrySetupMovementRangeTwoTeeth, CurrentGroupLeavesTheCurrentValuesAtTheirStart)
{
    scene->GetParameters().setupStep = 50;
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentObjectId = ToothElevenId;
    ExpectRange(Measure(*scene), {0.0f, 0.0f, std::sqrt(2.0f), 5.0f, 1.0f, 0.0f});
}

TEST_F(GeometrySetupMovementRangeTwoTeeth, ItemMatrixOfTheToothDoesNotChangeTheRange)
{
    Math::Matrix placement;
    placement.Translate(10, -20, 30);
    placement.RotateX(35.0f);
    scene->GetGeometryObject(ToothElevenId)->GetParameters()->objectMatrix = placement;
    scene->GetParameters().setupStep = 50;
    scene->GetParameters().currentObjectId = ToothElevenId;
    ExpectRange(Measure(*scene), {std::sqrt(2.0f), 3 * std::sqrt(2.0f), std::sqrt(2.0f), 5.0f, 0.0f, 0.0f});
}

} // namespace
} // namespace Tovo::Test

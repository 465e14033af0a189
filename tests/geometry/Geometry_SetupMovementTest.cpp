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

// Two teeth, worked out by hand; each goes from its initial named matrix (the identity) to its
// live matrix (the final position), a step of s percent taking s percent of the motion:
// - tooth 11 (index 0, an incisor: three reference points) turns by 90 degrees about the z axis
//   through its box centre, the origin. At step 50 it has turned by 45 degrees: its reference
//   points (1, 0, 0), (0, 2, 0), (3, 0, 5) have moved by 2·sin(22.5°)·r (r their distance from
//   the z axis), at step 100 by r·√2. Reference point 3 (0, 0, 7) would not move and must not
//   count. Its axis (0, 0, 1)-(0, 0, −14) with reference point 0 spans the plane y = 0, which the
//   turn carries onto the plane turned by the same angle: cosine cos 45° at step 50, 0 at 100.
// - tooth 14 (index 3, a premolar: four points) moves by (3, 4, 0) in all: 2.5 each at step 50,
//   5 at step 100; it has no axis, so no cosine.
// - tooth 16 (index 5) has no mesh of its own (its look-up falls back to the jaw model, which is
//   no tooth) and is skipped.
class GeometrySetupMovementRangeTwoTeeth : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        MakeTetrahedron(Mesh(ToothElevenId), Point(-0.5f, -0.5f, -0.5f));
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
        scene->GetBracketTeeth()[0] = incisor;

        auto* premolar = new BracketTooth(scene.get(), 3);
        for (int i = 0; i < 4; ++i)
            premolar->SetReferencePoint(i, GeometryObjectPoint(Point(4.0f + i, 1, 0), 14 * 256));
        scene->GetBracketTeeth()[3] = premolar;

        auto* withoutMesh = new BracketTooth(scene.get(), 5);
        withoutMesh->SetReferencePoint(0, GeometryObjectPoint(Point(1, 0, 0), 0));
        scene->GetBracketTeeth()[5] = withoutMesh;

        scene->CreateInitialAndFinalPositions();
        Math::Matrix turn;
        turn.RotateZ(90.0f);
        Mesh(ToothElevenId)->GetParameters()->objectMatrix = turn;
        Math::Matrix shift;
        shift.Translate(3, 4, 0);
        Mesh(14 * 256)->GetParameters()->objectMatrix = shift;
        Math::Matrix far;
        far.Translate(500, 0, 0);
        Mesh(MaxillaModelId)->GetParameters()->objectMatrix = far;
    }
};

TEST_F(GeometrySetupMovementRangeTwoTeeth, MatchesTheHandWorkedRangesAtEachStep)
{
    const float r2 = std::sqrt(2.0f);
    const float half = 2.0f * std::sin(22.5f * 3.14159265f / 180.0f);
    const float cos45 = std::sqrt(0.5f);
    struct Case {
        int step;
        bool currentIsIncisor;
        MovementRange expected;
    };
    const Case cases[] = {
        // Half-way: the incisor by its half turn, the premolar by half its shift.
        {50, true, {half, 3 * half, half, 2.5f, cos45, cos45}},
        {50, false, {2.5f, 2.5f, half, 2.5f, 1.0f, cos45}},
        // Both at their final place.
        {100, true, {r2, 3 * r2, r2, 5.0f, 0.0f, 0.0f}},
        {100, false, {5.0f, 5.0f, r2, 5.0f, 1.0f, 0.0f}},
        // Nothing has moved yet.
        {0, true, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << (c.currentIsIncisor ? " incisor" : " premolar"));
        scene->GetParameters().setupStep = c.step;
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = c.currentIsIncisor ? ToothElevenId : 14 * 256;
        ExpectRange(Measure(*scene), c.expected);
        EXPECT_EQ(scene->GetParameters().setupStep, c.step);
    }
}

TEST_F(GeometrySetupMovementRangeTwoTeeth, CurrentGroupLeavesTheCurrentValuesAtTheirStart)
{
    scene->GetParameters().setupStep = 100;
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentObjectId = ToothElevenId;
    ExpectRange(Measure(*scene), {0.0f, 0.0f, std::sqrt(2.0f), 5.0f, 1.0f, 0.0f});
}

// The shown step places the teeth in the world (the views draw them there): half-way the incisor
// has turned by 45 degrees about its centre and the premolar moved by half its shift; the jaw,
// no tooth, stays at its live place.
TEST_F(GeometrySetupMovementRangeTwoTeeth, ShownStepPlacesTheTeethInTheWorld)
{
    const Math::Matrix scene3 = scene->GetParameters().sceneMatrix;
    const float c = std::sqrt(0.5f);
    struct Case {
        int id;
        Point local;
        Point atHalf;
        Point atFinal;
    };
    const Case cases[] = {
        {ToothElevenId, Point(1, 0, 0), Point(c, c, 0), Point(0, 1, 0)},
        {ToothElevenId, Point(0, 2, 3), Point(-2 * c, 2 * c, 3), Point(-2, 0, 3)},
        {14 * 256, Point(4, 1, 0), Point(5.5f, 3, 0), Point(7, 5, 0)},
        {MaxillaModelId, Point(1, 2, 3), Point(501, 2, 3), Point(501, 2, 3)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        scene->GetParameters().setupStep = 50;
        ExpectPointNear(k.local.Transform(Mesh(k.id)->GetWorldMatrix()), k.atHalf.Transform(scene3), 1e-4f);
        scene->GetParameters().setupStep = 100;
        ExpectPointNear(k.local.Transform(Mesh(k.id)->GetWorldMatrix()), k.atFinal.Transform(scene3), 1e-4f);
    }
}

// A tooth whose initial named matrix equals its live one stands still at every step, whatever
// that matrix is.
TEST_F(GeometrySetupMovementRangeTwoTeeth, AToothAtItsInitialPlaceDoesNotMove)
{
    Math::Matrix placement;
    placement.Translate(10, -20, 30);
    placement.RotateX(35.0f);
    Geometry::GeometryObject* incisor = Mesh(ToothElevenId);
    incisor->GetParameters()->objectMatrix = placement;
    incisor->GetNamedMatrixMap()[scene->GetInitialMatrixId()] = placement;
    scene->GetParameters().setupStep = 100;
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = ToothElevenId;
    ExpectRange(Measure(*scene), {0.0f, 0.0f, 0.0f, 5.0f, 1.0f, 1.0f});
}

} // namespace
} // namespace Tovo::Test

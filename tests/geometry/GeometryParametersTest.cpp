/*
 * Pins the values a default-constructed GeometryParameters starts with, and what assigning one to
 * another carries over. Each test builds its own objects, so the tests share no state and can run
 * in any order.
 */
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/measurements/CustomPlane.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::GeometryParameters;

TEST(GeometryParameters, NewSceneShowsNoDistanceMapAndNoSelectedTooth)
{
    const GeometryParameters p;
    // Shown is set, but the kind 0 means there is no map to show.
    EXPECT_TRUE(p.distanceMapShown);
    EXPECT_EQ(p.distanceMapKind, 0);
    // The tooth indices start at 99999 while the object id and the image indices below start at
    // -1, so a test for one marker does not catch the other.
    for (int tooth : {p.contourEditTooth, p.currentToothIndex, p.selectedBracketTooth})
        EXPECT_EQ(tooth, 99999);
    EXPECT_EQ(p.currentObjectId, -1);
    EXPECT_TRUE(p.currentItemIsObject);
    EXPECT_EQ(p.setupStep, 100);
    EXPECT_EQ(p.savedSetupStep, 100);
    for (int index : p.xRayPlaneImageIndices)
        EXPECT_EQ(index, -1);
}

TEST(GeometryParameters, SceneMatrixAndArticulatorDefaults)
{
    const GeometryParameters p;
    const Tovo::Math::Point t = p.sceneMatrix.GetTranslation();
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.z, 60.0f);
    EXPECT_EQ(p.sceneMatrix.m[0], 1.0);
    EXPECT_EQ(p.rightCondylePoint, Tovo::Math::Point(45.0f, 25.0f, 36.0f));
    EXPECT_EQ(p.leftCondylePoint, Tovo::Math::Point(-45.0f, 25.0f, 36.0f));
    EXPECT_EQ(p.incisalPoint, Tovo::Math::Point(0.0f, -15.0f, 0.0f));
    EXPECT_EQ(p.leftCondyleEminenceAngle, 40.0f);
    EXPECT_EQ(p.articulatorRotationMode, 1);
    // 1.4 has no exact binary form, so this compares within a few units in the last place; the
    // other values here are exact in binary.
    EXPECT_FLOAT_EQ(p.requiredMaxRotation, 1.4f);
    EXPECT_EQ(p.drillGuideRegion.height, 10.0f);
    EXPECT_TRUE(p.virtualSetup.toothPositionFrom);
}

TEST(GeometryParameters, CopyTakesListsTextsAndSharesSectionPlanes)
{
    GeometryParameters p;
    p.planePoints.emplace_back(1.0f, 2.0f, 3.0f);
    p.comparisonPoints.emplace_back(Tovo::Math::Point(4.0f, 5.0f, 6.0f), 0x10005, 7);
    p.requiredSetupSteps = {2, 5};
    p.name = L"Mandible";
    p.drillGuideRegion.points.emplace_back(1.0f, 1.0f, 1.0f);
    auto plane = std::make_shared<Tovo::Measurements::CustomPlane>(nullptr, L"plane", Tovo::Math::GeometryObjectPoint(),
                                                                   Tovo::Measurements::CustomPlane::Custom);
    p.sectionPlanes.push_back(plane);

    GeometryParameters copy;
    // Assigning to an existing object runs the assignment operator; an initialiser would run the
    // copy constructor instead.
    copy = p;
    // Changing the source after the copy exposes shared storage: the copy must still hold one
    // point and the old name.
    p.planePoints.clear();
    p.name = L"changed";
    ASSERT_EQ(copy.planePoints.size(), 1u);
    EXPECT_EQ(copy.planePoints[0], Tovo::Math::Point(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.comparisonPoints[0].objectId, 0x10005);
    EXPECT_EQ(copy.requiredSetupSteps, (std::vector<int>{2, 5}));
    EXPECT_EQ(copy.name, L"Mandible");
    EXPECT_EQ(copy.drillGuideRegion.points.size(), 1u);
    ASSERT_EQ(copy.sectionPlanes.size(), 1u);
    // Compares pointers, not contents: both objects hold the same plane, so an edit through one
    // shows in the other.
    EXPECT_EQ(copy.sectionPlanes[0], plane);
}

} // namespace

// The check of superimposition point pairs: a pair whose distance on the model and in the volume
// differ by more than 5 mm is reported to the observers once the pair is complete.

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;
using Math::VolumePoint;

class SuspiciousPoints : public SceneFixture {
protected:
    // Adds a model point on the maxilla model (object coordinates) and checks as the model pick does.
    int AddModelPoint(const Point& p)
    {
        scene->GetParameters().comparisonPoints.emplace_back(p, MaxillaModelId);
        return scene->CheckSuspiciousPoints(true);
    }
    // Adds a volume point (scene coordinates) and checks as the volume pick does.
    int AddVolumePoint(const Point& p)
    {
        scene->GetParameters().basePoints.emplace_back(p);
        return scene->CheckSuspiciousPoints(false);
    }
};

TEST_F(SuspiciousPoints, WarnsOnlyAboveFiveMillimetresOnceThePairIsComplete)
{
    struct Case {
        const char* name;
        float volumeDistance; // the model points are 10 mm apart
        bool warned;
    };
    const Case cases[] = {
        {"same distance", 10.0f, false},
        {"exactly 5 mm more", 15.0f, false},
        {"5.1 mm more", 15.1f, true},
        {"5.1 mm less", 4.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->GetParameters().comparisonPoints.clear();
        scene->GetParameters().basePoints.clear();
        recorder.informations.clear();
        // Model first, then volume: the check runs when the volume point completes the pair.
        EXPECT_EQ(AddModelPoint(Point(0, 0, 0)), 0);
        EXPECT_EQ(AddVolumePoint(Point(1, 1, 1)), 0);
        EXPECT_EQ(AddModelPoint(Point(10, 0, 0)), 0);
        EXPECT_EQ(AddVolumePoint(Point(1, 1 + c.volumeDistance, 1)), c.warned ? 1 : 0);
        ASSERT_EQ(recorder.informations.size(), c.warned ? 1u : 0u);
    }
}

TEST_F(SuspiciousPoints, ComparesTheNewestCompletePairWithThePairBefore)
{
    // Pairs 1 and 2 agree; pair 3 lies 20 mm from pair 2 on the model but 2 mm in the volume.
    AddModelPoint(Point(0, 0, 0));
    AddModelPoint(Point(10, 0, 0));
    AddVolumePoint(Point(0, 0, 0));
    AddVolumePoint(Point(0, 10, 0));
    EXPECT_TRUE(recorder.informations.empty());
    // A third model point without its volume point: nothing yet.
    EXPECT_EQ(AddModelPoint(Point(30, 0, 0)), 0);
    EXPECT_TRUE(recorder.informations.empty());
    EXPECT_EQ(AddVolumePoint(Point(0, 12, 0)), 1);
    ASSERT_EQ(recorder.informations.size(), 1u);
    EXPECT_EQ(recorder.informations[0].first, QStringLiteral("Suspicious points"));
    EXPECT_EQ(recorder.informations[0].second,
              QStringLiteral("Distance between point 2 and 3 is\n    20.00 mm on Tovo model\n    2.00 mm on volume "
                             "data (DICOM files)\n\nPlease check if points are picked correctly"));
    // A volume point ahead of the model list is not checked on the model list's behalf.
    EXPECT_EQ(AddVolumePoint(Point(0, 50, 0)), 0);
    EXPECT_EQ(recorder.informations.size(), 1u);
}

TEST_F(SuspiciousPoints, ModelPointsAreTakenWhereTheirObjectIsAndComparedStudiesAreNamed)
{
    // Two model points on different objects, 1 mm apart as stored: the second object sits 10 mm
    // away in the scene, so the pair is 11 mm apart there, as in the volume.
    Math::Matrix moved;
    moved.Translate(10.0f, 0.0f, 0.0f);
    Mesh(ToothElevenId)->SetMatrix(moved, nullptr);
    scene->SetComparisonScene(true);
    auto& model = scene->GetParameters().comparisonPoints;
    model.emplace_back(Point(0, 0, 0), MaxillaModelId);
    model.emplace_back(Point(1, 0, 0), ToothElevenId);
    AddVolumePoint(Point(0, 0, 0));
    EXPECT_EQ(AddVolumePoint(Point(11, 0, 0)), 0);
    // 20 mm in the second study: the comparison text.
    model.emplace_back(Point(1, 20, 0), ToothElevenId);
    EXPECT_EQ(AddVolumePoint(Point(11, 0, 10)), 1);
    ASSERT_EQ(recorder.informations.size(), 1u);
    EXPECT_EQ(recorder.informations[0].second,
              QStringLiteral("Distance between point 2 and 3 is\n    20.00 mm on first compared study\n    10.00 mm on "
                             "second compared study\n\nPlease check if points are picked correctly"));
}

TEST_F(SuspiciousPoints, ModelPointsAreMeasuredWhereTheArticulatorShowsThem)
{
    // Condyles on the x axis and an upright scene: the protrusion carries the lower jaw 20 mm
    // along z, so a point of the maxilla model and one of the mandible model at the same stored
    // place are drawn 20 mm apart.
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.sceneMatrix.SetIdentity();
    parameters.rightCondylePoint = Point(50, 0, 0);
    parameters.leftCondylePoint = Point(-50, 0, 0);
    parameters.leftCondyleEminenceAngle = parameters.rightCondyleEminenceAngle = 0.0f;
    parameters.bothCondylesProtrusion = 20.0f;
    Mesh(MandibleModelId)->GetParameters()->movesWithArticulator = true;
    auto& model = parameters.comparisonPoints;
    model.emplace_back(Point(0, 0, 0), MaxillaModelId);
    model.emplace_back(Point(0, 0, 0), MandibleModelId);
    AddVolumePoint(Point(0, 0, 0));
    EXPECT_EQ(AddVolumePoint(Point(0, 20, 0)), 0) << "20 mm on the model as in the volume";
    EXPECT_TRUE(recorder.informations.empty());

    model.emplace_back(Point(0, 0, 0), MaxillaModelId);
    EXPECT_EQ(AddVolumePoint(Point(0, 20, 0)), 1);
    ASSERT_EQ(recorder.informations.size(), 1u);
    EXPECT_EQ(recorder.informations[0].second,
              QStringLiteral("Distance between point 2 and 3 is\n    20.00 mm on Tovo model\n    0.00 mm on volume data "
                             "(DICOM files)\n\nPlease check if points are picked correctly"));
}

} // namespace
} // namespace Tovo::Test

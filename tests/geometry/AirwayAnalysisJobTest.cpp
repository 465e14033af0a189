// The airway analysis on phantom volumes whose air tube has a known cross-section: the section
// areas equal the area of the voxel mask and, within the voxel resolution, the analytic area.

#include "tovo/geometry/AirwayAnalysisJob.h"

#include "tests/support/AirwayPhantom.h"
#include "tests/support/RecordingProgress.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace {

using Tovo::Math::Point;
using Tovo::Measurements::AirwayPathPoint;
using Tovo::Measurements::AirwaysMeasurement;

using Tovo::Test::Air;
using Tovo::Test::MakeTubePhantom;
constexpr double Pi = 3.14159265358979323846;

class AirwayAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }

    void AddControlPoints(AirwaysMeasurement& airway, std::initializer_list<Point> points)
    {
        for (const Point& p : points) {
            AirwayPathPoint control;
            control.point = Tovo::Math::GeometryObjectPoint(p, 0, 0);
            AirwaysMeasurement::VoxelOf(study.GetLayerContainer(), p, control.voxel);
            airway.AddControlPoint(control, &study);
        }
    }

    // The number of mask voxels in layer z.
    int MaskCount(AirwaysMeasurement& airway, int z)
    {
        Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
        const Tovo::Layers::Layer* layer = volume.GetLayer(static_cast<size_t>(z));
        if (!airway.GetMask()->HasLayerMask(layer))
            return 0;
        const Tovo::Layers::LayerMask* bits = airway.GetMask()->GetLayerMask(layer);
        int count = 0;
        for (std::uint32_t y = 0; y < layer->GetHeight(); ++y)
            for (std::uint32_t x = 0; x < layer->GetWidth(); ++x)
                count += bits->GetBit(x, y) ? 1 : 0;
        return count;
    }

    Tovo::Studies::Study study{true};
};

// An hourglass tube along z: radius 3 + (z / 6)² mm about the z axis, narrowest (3 mm) at z = 0,
// in 1 mm voxels; outside the tube's length the volume is tissue.
TEST_F(AirwayAnalysisTest, SectionAreasOfAnHourglassTubeAndItsNarrowestSection)
{
    const auto radius = [](double z) { return 3.0 + (z / 6.0) * (z / 6.0); };
    MakeTubePhantom(study.GetLayerContainer(), 40, 40, 50, 1.0f, [&radius](const Point& p) {
        return std::fabs(p.z) < 20.0f && std::hypot(p.x, p.y) < radius(p.z);
    });
    AirwaysMeasurement airway(study.GetActiveGeometry());
    // Downwards through the tube, the samples off the voxel boundaries.
    AddControlPoints(airway, {Point(0.2f, 0.1f, 15.15f), Point(0.2f, 0.1f, -14.85f)});
    Tovo::Test::RecordingProgress progress;
    Tovo::Geometry::AirwayAnalysisJob job(&study, &airway);
    job.Run(&progress, L"Analyzing");
    ASSERT_TRUE(job.GetResult());

    const std::vector<float>& areas = airway.GetAreas();
    ASSERT_EQ(areas.size(), airway.GetSamples().size());
    ASSERT_GT(areas.size(), 90u);
    for (size_t i = 0; i < areas.size(); ++i) {
        const Point& s = airway.GetSamples()[i].point.point;
        SCOPED_TRACE(s.z);
        // The outline is that of the mask voxels of the sample's layer...
        const int layer = airway.GetSamples()[i].voxel[2];
        EXPECT_NEAR(areas[i], MaskCount(airway, layer), 1e-3);
        // ...and the tube's section within the voxel resolution (its perimeter times a voxel).
        const double r = radius(std::floor(s.z) + 0.5);
        EXPECT_NEAR(areas[i], Pi * r * r, 2.0 * Pi * r * 1.0);
    }
    // The narrowest section is the tube's waist within the voxel resolution: digital disks of
    // radii that differ by less than a voxel can hold the same voxels, so the radius there is
    // within one voxel of the narrowest radius.
    const Point narrowest = airway.GetMinimumSectionPoint().point.point;
    EXPECT_LE(radius(narrowest.z) - radius(0.0), 1.0);
    EXPECT_EQ(airway.GetMinimumIndex(), std::min_element(areas.begin(), areas.end()) - areas.begin());
    // The mask holds the tube between the two end planes and nothing of the tissue around it.
    EXPECT_EQ(MaskCount(airway, 0), 0);
    EXPECT_EQ(MaskCount(airway, 49), 0);
    EXPECT_EQ(airway.GetBoxMin().voxel[2], 10);
    EXPECT_EQ(airway.GetBoxMax().voxel[2], 39);
    // The progress ran from 0 to the number of layers crossed plus the samples.
    ASSERT_FALSE(progress.ranges.empty());
    const int total = progress.ranges.front().second;
    EXPECT_EQ(total, std::abs(airway.GetSamples().back().voxel[2] - airway.GetSamples().front().voxel[2]) +
                         static_cast<int>(areas.size()));
    EXPECT_EQ(progress.values.back(), total);
}

// Points placed in the slice views along the hourglass tube: the analysis runs from the second
// point on, and undo and redo of a point bring the sections and areas back in step with the points.
TEST_F(AirwayAnalysisTest, PlacedPointsAreAnalysedFromTheSecondOnAndUndoAndRedoAnalyseAgain)
{
    const auto radius = [](double z) { return 3.0 + (z / 6.0) * (z / 6.0); };
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    MakeTubePhantom(volume, 40, 40, 50, 1.0f, [&radius](const Point& p) {
        return std::fabs(p.z) < 20.0f && std::hypot(p.x, p.y) < radius(p.z);
    });
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    auto* airway = new AirwaysMeasurement(scene);
    scene->GetAirwaysMeasurements().push_back(airway);
    ASSERT_TRUE(airway->CreateMask(&study, nullptr));
    volume.SetActiveMask(static_cast<int>(volume.GetMaskSets().size()) - 1, nullptr);
    scene->GetParameters().pickMode = 41;
    const auto place = [&](const Point& p) {
        int voxel[3];
        AirwaysMeasurement::VoxelOf(volume, p, voxel);
        return scene->AddAirwaysPoint(p, voxel[0], voxel[1], voxel[2], &study);
    };
    // The sections follow the tube within the voxel resolution, as in the hourglass case above.
    const auto expectTubeSections = [&]() {
        ASSERT_TRUE(airway->IsComplete());
        const std::vector<float>& areas = airway->GetAreas();
        ASSERT_EQ(areas.size(), airway->GetSamples().size());
        ASSERT_FALSE(areas.empty());
        for (size_t i = 0; i < areas.size(); ++i) {
            const double r = radius(std::floor(airway->GetSamples()[i].point.point.z) + 0.5);
            EXPECT_NEAR(areas[i], Pi * r * r, 2.0 * Pi * r * 1.0) << "sample " << i;
        }
        EXPECT_EQ(airway->GetMinimumIndex(), std::min_element(areas.begin(), areas.end()) - areas.begin());
    };

    ASSERT_TRUE(place(Point(0.2f, 0.1f, 15.15f)));
    EXPECT_FALSE(airway->IsComplete());
    EXPECT_TRUE(airway->GetAreas().empty());
    ASSERT_TRUE(place(Point(0.2f, 0.1f, 2.15f)));
    expectTubeSections();
    const std::vector<float> twoPoints = airway->GetAreas();
    ASSERT_TRUE(place(Point(0.2f, 0.1f, -14.85f)));
    expectTubeSections();
    const std::vector<float> threePoints = airway->GetAreas();
    ASSERT_GT(threePoints.size(), twoPoints.size());

    Tovo::History::HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(airway->GetPointCount(), 2);
    expectTubeSections();
    EXPECT_EQ(airway->GetAreas(), twoPoints);
    Tovo::History::HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(airway->GetPointCount(), 3);
    expectTubeSections();
    EXPECT_EQ(airway->GetAreas(), threePoints);

    // Back to one point there is no path: no sections are left over from the two-point path.
    Tovo::History::HistoryManager::GetInstance()->Undo();
    Tovo::History::HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(airway->GetPointCount(), 1);
    EXPECT_FALSE(airway->IsComplete());
    EXPECT_TRUE(airway->GetAreas().empty());
    EXPECT_TRUE(airway->GetSectionOutlines().empty());
    Tovo::History::HistoryManager::GetInstance()->Redo();
    expectTubeSections();
    EXPECT_EQ(airway->GetAreas(), twoPoints);
}

// A straight cylinder of radius 4 mm whose axis leans 30 degrees from z, in 0.5 mm voxels: the
// sections across the axis are disks of 16π mm² although no voxel face lies in their plane.
TEST_F(AirwayAnalysisTest, SectionsAcrossALeaningCylinderAreDisks)
{
    const Tovo::Math::Vector axis(std::sin(Pi / 6.0), 0.0f, -std::cos(Pi / 6.0));
    MakeTubePhantom(study.GetLayerContainer(), 80, 60, 70, 0.5f, [&axis](const Point& p) {
        const Tovo::Math::Vector v(p.x, p.y, p.z);
        const float along = v.Dot(axis);
        const Tovo::Math::Vector across = v - axis * along;
        return std::fabs(along) < 14.0f && across.Length() < 4.0f;
    });
    AirwaysMeasurement airway(study.GetActiveGeometry());
    const Point start = Point(0, 0, 0) + axis * -10.0f;
    const Point end = Point(0, 0, 0) + axis * 10.0f;
    AddControlPoints(airway, {start, end});
    ASSERT_EQ(airway.RunAnalysis(&study), 1);
    EXPECT_TRUE(airway.IsComplete());
    const std::vector<float>& areas = airway.GetAreas();
    ASSERT_EQ(areas.size(), airway.GetSamples().size());
    ASSERT_GT(areas.size(), 60u);
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i], 16.0 * Pi, 2.0 * Pi * 4.0 * 0.5 * std::sqrt(3.0)) << "sample " << i;
    // Every stored outline is closed: each end point starts exactly one segment and ends one.
    for (const auto& entry : airway.GetSectionOutlines()) {
        std::map<std::tuple<float, float, float>, int> balance;
        for (const auto& segment : entry.second) {
            ++balance[{segment.first.x, segment.first.y, segment.first.z}];
            --balance[{segment.second.x, segment.second.y, segment.second.z}];
        }
        for (const auto& end : balance)
            EXPECT_EQ(end.second, 0) << "sample " << entry.first;
    }
}

TEST_F(AirwayAnalysisTest, AFirstSampleInTissueGrowsNothing)
{
    MakeTubePhantom(study.GetLayerContainer(), 20, 20, 20, 1.0f, [](const Point& p) { return p.x > 5.0f; });
    AirwaysMeasurement airway(study.GetActiveGeometry());
    AddControlPoints(airway, {Point(-2.3f, 0.2f, 5.15f), Point(-2.3f, 0.2f, -4.85f)});
    Tovo::Geometry::AirwayAnalysisJob job(&study, &airway);
    job.Run(nullptr, L"");
    EXPECT_TRUE(job.GetResult());
    ASSERT_FALSE(airway.GetAreas().empty());
    for (float area : airway.GetAreas())
        EXPECT_EQ(area, 0.0f);
    EXPECT_EQ(airway.GetMinimumIndex(), 0);
    EXPECT_TRUE(airway.GetSectionOutlines().empty());
}

TEST_F(AirwayAnalysisTest, WithoutStudyOrMeasurementTheJobFails)
{
    AirwaysMeasurement airway(study.GetActiveGeometry());
    Tovo::Geometry::AirwayAnalysisJob noStudy(nullptr, &airway);
    noStudy.Run(nullptr, L"");
    EXPECT_FALSE(noStudy.GetResult());
    Tovo::Geometry::AirwayAnalysisJob noMeasurement(&study, nullptr);
    noMeasurement.Run(nullptr, L"");
    EXPECT_FALSE(noMeasurement.GetResult());
    // Fewer than two control points: no analysis.
    EXPECT_EQ(airway.RunAnalysis(&study), 0);
    EXPECT_EQ(airway.RunAnalysis(nullptr), 0);
}

} // namespace

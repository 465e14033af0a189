// The PAR index of a scene (contact-point scores, segment sums, the components from the panel
// entries and their undo) and the PAR segments the scene fills from measured teeth.

#include "tests/geometry/SceneFixture.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <array>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace ParIndexTestCases {

using namespace Measurements;

History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

class ParIndexTest : public SceneFixture {
protected:
    // Sets the contact of kind to a displacement of length in the occlusal plane (plus height z).
    void Displace(int kind, float length, float z = 0.0f)
    {
        Measurement* contact = scene->GetToothMeasurement(kind);
        ASSERT_NE(contact, nullptr);
        contact->SetPoint(0, GeometryObjectPoint(Point(1, 1, 0), MaxillaModelId, 0));
        contact->SetPoint(1, GeometryObjectPoint(Point(1, 1 + length, z), MaxillaModelId, 0));
    }
};

TEST_F(ParIndexTest, ContactsAreScoredByTheirDisplacementAndMissingOnesScoreFive)
{
    PARIndexAnalyse par(scene.get());
    par.Calculate();
    const PARIndexAnalyse::Result& r = par.GetResult();
    EXPECT_EQ(r.upperRight, 15);
    EXPECT_EQ(r.upperAnterior, 25);
    EXPECT_EQ(r.upperLeft, 15);
    EXPECT_EQ(r.lowerRight, 15);
    EXPECT_EQ(r.lowerAnterior, 25);
    EXPECT_EQ(r.lowerLeft, 15);
    // No entry chosen: every component not available, the total counts the segments only.
    for (std::int8_t component : r.components)
        EXPECT_EQ(component, -1);
    EXPECT_EQ(par.GetTotal(), 110);

    const struct {
        float displacement;
        int score;
    } rows[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {1.99f, 1}, {2.0f, 2}, {3.99f, 2}, {4.0f, 3}, {7.99f, 3}, {8.0f, 4}, {12.0f, 4}};
    for (const auto& row : rows) {
        Displace(58, row.displacement, 5.0f); // the height of the step does not count
        EXPECT_EQ(par.ScoreContact(58), row.score) << row.displacement;
    }
}

// A hand-scored model: upper anterior contacts 0.5 (0), 1.5 (1), 3 (2), 5 (3) and 9 mm (4) = 10;
// every other contact within 1 mm; right buccal 1 + 0 + 2, overjet score 3 with a crossbite
// score 1, overbite by its second value 2, centerline 1, left buccal 0 + 1 + 1.
TEST_F(ParIndexTest, HandScoredModel)
{
    const float anterior[] = {0.5f, 1.5f, 3.0f, 5.0f, 9.0f};
    for (int kind = 54; kind <= 75; ++kind)
        Displace(kind, kind >= 57 && kind <= 61 ? anterior[kind - 57] : 0.5f);
    PARIndexAnalyse par(scene.get());
    par.SetRightBuccalOcclusion(1, 0, 2);
    par.SetOverjet(0, 3, 1);
    par.SetOverbite(1, 3, 2);
    par.SetCenterline(1);
    par.SetLeftBuccalOcclusion(0, 1, 1);
    par.Calculate();
    const PARIndexAnalyse::Result& r = par.GetResult();
    EXPECT_EQ(r.upperAnterior, 10);
    for (int segment : {r.upperRight, r.upperLeft, r.lowerRight, r.lowerAnterior, r.lowerLeft})
        EXPECT_EQ(segment, 0);
    const std::array<std::int8_t, 5> components{3, 4, 2, 1, 2};
    EXPECT_EQ(r.components, components);
    EXPECT_EQ(par.GetTotal(), 10 + 3 + 4 + 2 + 1 + 2);
    const std::array<int, 22>& scores = par.GetContactScores();
    EXPECT_EQ(scores[3], 0); // kind 57, 0.5 mm
    EXPECT_EQ(scores[4], 1); // kind 58, 1.5 mm
    EXPECT_EQ(scores[7], 4); // kind 61, 9 mm
}

TEST_F(ParIndexTest, ComponentsFromTheEntries)
{
    const struct {
        const char* what;
        std::array<int, 3> entries;
        int component;
        int expected;
    } rows[] = {
        {"overjet not given", {-1, 3, 1}, 1, -1},
        {"overjet given", {0, 3, 1}, 1, 4},
        {"overjet score missing", {0, -1, 1}, 1, -1},
        {"overbite selector 0", {0, 3, 2}, 2, 0},
        {"overbite selector 1", {1, 3, 2}, 2, 2},
        {"overbite no selector", {-1, 3, 2}, 2, 3},
        {"overbite selector 2", {2, 3, 2}, 2, 3},
        {"overbite second missing", {1, 3, -1}, 2, -1},
        {"buccal complete", {2, 1, 4}, 0, 7},
        {"buccal incomplete", {2, -1, 4}, 0, -1},
    };
    for (const auto& row : rows) {
        PARIndexAnalyse par(scene.get());
        const auto [a, b, c] = row.entries;
        if (row.component == 0) {
            par.SetRightBuccalOcclusion(a, b, c);
            par.SetLeftBuccalOcclusion(a, b, c);
        } else if (row.component == 1) {
            par.SetOverjet(a, b, c);
        } else {
            par.SetOverbite(a, b, c);
        }
        par.Calculate();
        EXPECT_EQ(par.GetResult().components[static_cast<std::size_t>(row.component)], row.expected) << row.what;
        if (row.component == 0) {
            EXPECT_EQ(par.GetResult().components[4], row.expected) << row.what;
        }
    }
}

TEST_F(ParIndexTest, EachChangedEntryIsOneUndoStep)
{
    PARIndexAnalyse par(scene.get());
    recorder.calls.clear();
    par.SetCenterline(2);
    par.SetCenterline(2);
    EXPECT_EQ(recorder.Count("UpdateState"), 1);
    par.SetOverjet(0, 4, 0);
    EXPECT_EQ(par.GetEntries()[9], 2);
    EXPECT_EQ(par.GetEntries()[4], 4);

    Manager().Undo();
    EXPECT_EQ(par.GetEntries()[3], -1);
    EXPECT_EQ(par.GetEntries()[4], -1);
    EXPECT_EQ(par.GetEntries()[9], 2);
    Manager().Undo();
    EXPECT_EQ(par.GetEntries()[9], -1);
    EXPECT_FALSE(Manager().CanUndo());
    Manager().Redo();
    EXPECT_EQ(par.GetEntries()[9], 2);
    EXPECT_EQ(par.GetEntries()[4], -1);
}

class ParSegmentsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        saved = setting;
        setting = true;
    }
    void TearDown() override
    {
        setting = saved;
        SceneFixture::TearDown();
    }

    PointToPointMeasurement* Tooth(int kind)
    {
        return dynamic_cast<PointToPointMeasurement*>(scene->GetToothMeasurement(kind));
    }

    // Measures tooth kind from a to b by two mode-16 picks.
    void Pick(int kind, const Point& a, const Point& b)
    {
        scene->StartToothMeasurement(kind, nullptr);
        scene->AddToothMeasurementPoint(GeometryObjectPoint(a, MaxillaModelId, 1));
        scene->AddToothMeasurementPoint(GeometryObjectPoint(b, MaxillaModelId, 2));
    }

    bool& setting = ApplicationSettings::Settings::Instance().CreateParIndexSegments;
    bool saved = false;
};

TEST_F(ParSegmentsTest, TheSegmentJoinsTheNearestEndPointsOfTwoMeasuredTeeth)
{
    // Tooth 15 (kind 4) from x 0 to 7, tooth 16 (kind 5) from x 17 to 7.5: the nearest pair is
    // 15's second point and 16's second point.
    Pick(4, Point(0, 0, 0), Point(7, 0, 0));
    EXPECT_TRUE(Tooth(54)->HasNoPoints());
    Pick(5, Point(17, 0, 0), Point(7.5f, 0.5f, 0));
    PointToPointMeasurement* segment = Tooth(54);
    ASSERT_TRUE(segment->HasBothPoints());
    EXPECT_EQ(segment->GetState().At(0).point, Point(7, 0, 0));
    EXPECT_EQ(segment->GetState().At(1).point, Point(7.5f, 0.5f, 0));
    EXPECT_NEAR(segment->GetValue(), std::sqrt(0.5), 1e-5);
    EXPECT_TRUE(Tooth(55)->HasNoPoints()); // tooth 14 is not measured

    // Measuring a tooth again leaves the segment alone; undo of the completing pick empties it.
    Pick(5, Point(20, 0, 0), Point(9, 0, 0));
    EXPECT_EQ(segment->GetState().At(1).point, Point(7.5f, 0.5f, 0));
    for (int step = 0; step < 3; ++step) // the second measuring of tooth 16
        Manager().Undo();
    EXPECT_TRUE(segment->HasBothPoints());
    Manager().Undo(); // the pick that completed tooth 16 and filled the segment
    EXPECT_TRUE(segment->HasNoPoints());
}

TEST_F(ParSegmentsTest, WithTheSettingOffNoSegmentIsMade)
{
    setting = false;
    Pick(4, Point(0, 0, 0), Point(7, 0, 0));
    Pick(5, Point(17, 0, 0), Point(7.5f, 0.5f, 0));
    EXPECT_EQ(scene->GetToothMeasurements().count(54), 0u);
}

} // namespace
} // namespace Tovo::Test

}  // namespace ParIndexTestCases

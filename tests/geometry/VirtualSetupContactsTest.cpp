// The contacts of neighbouring teeth of the virtual set-up: which pairs each jaw's walk meets
// and under which key, and the gap of each pair against distances worked out by hand from the
// teeth's contact points; the scene's update is one undo step.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Tovo::Test::SetupContacts {
namespace {

// A tooth of the case: its index, where its mesh is moved to, and its two contact points.
struct ContactTooth {
    int index;
    Math::Point placed;
    Math::Point first;
    Math::Point second;
    bool bracket = true;
};

class VirtualSetupContacts : public ::testing::Test {
protected:
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    void Fill(const std::vector<ContactTooth>& teeth) { Fill(m_Scene, teeth); }
    static void Fill(Geometry::Geometry& scene, const std::vector<ContactTooth>& teeth)
    {
        for (const ContactTooth& t : teeth) {
            const int id = Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(t.index));
            Math::Matrix matrix;
            matrix.Translate(t.placed.x, t.placed.y, t.placed.z);
            ASSERT_TRUE(scene.AddGeometryObject(id, L"tooth", matrix));
            if (!t.bracket)
                continue;
            auto* tooth = new Brackets::BracketTooth(&scene, t.index);
            tooth->SetMeasurementPoint(0, Math::GeometryObjectPoint(t.first, id), true);
            tooth->SetMeasurementPoint(1, Math::GeometryObjectPoint(t.second, id), true);
            scene.GetBracketTeeth()[t.index] = tooth;
        }
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    static int Id(int index) { return Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(index)); }

    Geometry::Geometry m_Scene;
};

const Math::Point Origin(0.0f, 0.0f, 0.0f);
const Math::Point AlongX(1.0f, 0.0f, 0.0f);

// Each tooth's contact points run from (0, 0, 0) to (1, 0, 0) unless said otherwise; B's mesh
// is moved along x, so the gap is B's offset minus 1 from either side. A tilted B (second
// point (1, 1, 0)) measures from its side only 1/sqrt(2) of the gap, the smaller distance.
TEST_F(VirtualSetupContacts, EachPairsGapIsTheSmallerDistanceOfTheFacingPlanes)
{
    struct Case {
        const char* name;
        Math::Point second;
        float offset;
        float gap;
    } cases[] = {
        {"a gap", AlongX, 1.5f, 0.5f},
        {"touching", AlongX, 1.0f, 0.0f},
        {"an overlap", AlongX, 0.8f, -0.2f},
        {"B tilted", Math::Point(1.0f, 1.0f, 0.0f), 1.5f, 0.5f / std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry scene;
        // Teeth 11 (index 0) and 12 (index 1): the walk meets 11 first.
        Fill(scene, {{0, Origin, Origin, AlongX}, {1, Math::Point(c.offset, 0.0f, 0.0f), Origin, c.second}});
        scene.UpdateVirtualSetup();
        const Geometry::VirtualSetup& setup = scene.GetParameters().virtualSetup;
        ASSERT_EQ(setup.contacts.size(), 1u);
        EXPECT_NEAR(setup.contacts[0].distance, c.gap, 1e-6);
        EXPECT_NEAR(setup.contacts[0].point.x, (1.0f + c.offset) / 2.0f, 1e-6);
        EXPECT_EQ(setup.contactIndex.count({Id(0), Id(1)}), 1u);
        EXPECT_FLOAT_EQ(setup.GetContactDistance(Id(0)), setup.contacts[0].distance);
        EXPECT_EQ(setup.GetContactDistance(Id(1)), 0.0f);
    }
}

// The upper walk runs 28 to 21, then 11 to 18; the lower 48 to 41, then 31 to 38. A missing
// tooth is passed over, a tooth without a bracket tooth gives no contact with either neighbour.
TEST_F(VirtualSetupContacts, TheWalkPairsNeighboursAcrossGapsAndTheMiddleLine)
{
    const auto at = [](float x) { return Math::Point(x, 0.0f, 0.0f); };
    // 21 (8), 11 (0), 13 (2) without 12; 14 (3) without a bracket tooth, 15 (4); 41 (24), 31 (16).
    Fill({{8, at(0.0f), Origin, AlongX},
          {0, at(2.0f), Origin, AlongX},
          {2, at(5.0f), Origin, AlongX},
          {3, at(8.0f), Origin, AlongX, false},
          {4, at(11.0f), Origin, AlongX},
          {24, at(0.0f), Origin, AlongX},
          {16, at(1.25f), Origin, AlongX}});
    m_Scene.UpdateVirtualSetup();
    const Geometry::VirtualSetup& setup = m_Scene.GetParameters().virtualSetup;
    std::map<std::pair<int, int>, float> found;
    for (const auto& [pair, index] : setup.contactIndex)
        found[pair] = setup.contacts[static_cast<size_t>(index)].distance;
    const std::map<std::pair<int, int>, float> expected = {
        {{Id(8), Id(0)}, 1.0f}, {{Id(0), Id(2)}, 2.0f}, {{Id(24), Id(16)}, 0.25f}};
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& [pair, gap] : expected) {
        ASSERT_EQ(found.count(pair), 1u) << std::hex << pair.first << " " << pair.second;
        EXPECT_NEAR(found[pair], gap, 1e-6);
    }

    // One undo step, which takes the contacts back.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_TRUE(m_Scene.GetParameters().virtualSetup.contacts.empty());
    RedoAllSteps();
    EXPECT_EQ(m_Scene.GetParameters().virtualSetup.contacts.size(), 3u);
}

// One tooth, or none, in a jaw gives no contact.
TEST_F(VirtualSetupContacts, AJawOfOneToothHasNoContact)
{
    m_Scene.GetParameters().virtualSetup.contacts.push_back({Origin, 3.0f});
    m_Scene.GetParameters().virtualSetup.contactIndex[{1, 2}] = 0;
    Fill({{5, Origin, Origin, AlongX}});
    m_Scene.UpdateVirtualSetup();
    EXPECT_TRUE(m_Scene.GetParameters().virtualSetup.contacts.empty());
    EXPECT_TRUE(m_Scene.GetParameters().virtualSetup.contactIndex.empty());
}

// The label under the pointer, through a perspective projection (divided by w): the first tooth
// of its contact; a contact with a hidden tooth is passed over.
TEST_F(VirtualSetupContacts, PickingFindsTheContactUnderThePointer)
{
    const auto at = [](float x) { return Math::Point(x, 0.0f, 0.0f); };
    // Contacts (11, 12) at x = 1.25 and (12, 13) at x = 3.5.
    Fill({{0, at(0.0f), Origin, AlongX}, {1, at(1.5f), Origin, AlongX}, {2, at(4.5f), Origin, AlongX}});
    m_Scene.UpdateVirtualSetup();
    // x and y scaled by 0.1, w = 2 - 0.1 z: a point at z = 0 lands at 0.05 x.
    Math::Matrix projection;
    projection.m[0] = 0.1;
    projection.m[5] = 0.1;
    projection.m[11] = -0.1;
    projection.m[15] = 2.0;
    struct Case {
        const char* name;
        float x, y;
        int id;
    } cases[] = {
        {"on (11, 12)", 0.0625f, 0.0f, Id(0)},
        {"just beside (12, 13)", 0.175f + 0.019f, 0.0f, Id(1)},
        {"between the labels", 0.12f, 0.0f, -1},
        {"above (11, 12)", 0.0625f, 0.021f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Scene.GetParameters().virtualSetup.PickContact(m_Scene, c.x, c.y, projection), c.id);
    }
    m_Scene.GetGeometryObject(Id(1))->SetVisible(false, nullptr);
    EXPECT_EQ(m_Scene.GetParameters().virtualSetup.PickContact(m_Scene, 0.0625f, 0.0f, projection), -1);
}

} // namespace
} // namespace Tovo::Test::SetupContacts

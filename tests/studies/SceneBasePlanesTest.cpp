// The planes that cut the jaws' bases off while "Hide bases" is on, as the point test of the
// scene's picking sees them: taken at 30 percent of the height of the meshes as they are drawn
// (here moved 40 mm up by their own matrices), and only for the jaws the scene has.
#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"

#include <memory>

namespace Tovo::Test {
namespace {

class SceneBasePlanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        // A mandible of 10 mm height placed 40 mm up: drawn from z = 40 to z = 50.
        Geometry::GeometryObject* mandible = scene->AddGeometryObject(MandibleModelId, L"Mandible");
        MakeTetrahedron(mandible, Math::Point(0, 0, 0), 10.0f);
        mandible->Translate(Math::Vector(0.0f, 0.0f, 40.0f), false, nullptr);
        scene->GetParameters().sceneMatrix.SetIdentity();
    }
    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    std::unique_ptr<Geometry::Geometry> scene;
};

TEST_F(SceneBasePlanes, PicksKeepWhatTheBasePlanesLeaveOfTheJawsAsDrawn)
{
    const Math::Matrix identity;
    struct Case {
        const char* label;
        float z;
        bool inside;
    };
    // One jaw: only its base goes, the lowest 3 mm of its 10 (below z = 43).
    const Case mandibleOnly[] = {
        {"in the mandible's base", 42.0f, false},
        {"above the mandible's base", 44.0f, true},
        {"the mandible's crowns", 49.5f, true},
    };
    scene->GetParameters().hideBases = true;
    for (const Case& c : mandibleOnly) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scene->IsPointInsideClipRegion(Math::Point(1.0f, 1.0f, c.z), identity), c.inside);
    }
    // Both jaws, from z = 40 to z = 70: the lowest and the highest 9 mm go.
    Geometry::GeometryObject* maxilla = scene->AddGeometryObject(MaxillaModelId, L"Maxilla");
    MakeTetrahedron(maxilla, Math::Point(0, 0, 60), 10.0f);
    const Case bothJaws[] = {
        {"in the mandible's base", 48.0f, false},
        {"between the bases", 55.0f, true},
        {"in the maxilla's base", 62.0f, false},
    };
    for (const Case& c : bothJaws) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(scene->IsPointInsideClipRegion(Math::Point(1.0f, 1.0f, c.z), identity), c.inside);
    }
    // The point is taken back through the view matrix it was given in.
    Math::Matrix view;
    view.Translate(0.0f, 0.0f, -100.0f);
    EXPECT_TRUE(scene->IsPointInsideClipRegion(Math::Point(1.0f, 1.0f, 55.0f - 100.0f), view));
    EXPECT_FALSE(scene->IsPointInsideClipRegion(Math::Point(1.0f, 1.0f, 48.0f - 100.0f), view));
    // With the bases shown nothing is cut.
    scene->GetParameters().hideBases = false;
    EXPECT_TRUE(scene->IsPointInsideClipRegion(Math::Point(1.0f, 1.0f, 41.0f), identity));
    EXPECT_FALSE(scene->GetBasePlanes().lowerOn || scene->GetBasePlanes().upperOn);
}

} // namespace
} // namespace Tovo::Test

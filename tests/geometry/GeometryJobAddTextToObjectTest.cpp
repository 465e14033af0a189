// The add-text job on a slab: a square text solid (a front and a back vertex per outline
// point, as the 3D-text tool builds it) placed above the slab's top is bent onto it and then
// united with the slab or engraved out of it, as one undo step.
#include "tovo/geometry/GeometryJobAddTextToObject.h"

#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/MeshCutTestSupport.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <memory>

using Tovo::Geometry::GeometryJobAddTextToObject;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;

namespace {

class AddTextToObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
        slab = Tovo::Test::AddOperand(*scene, L"Slab");
        ASSERT_TRUE(Tovo::Test::MakeBox(*slab, Point(0, 0, 0), Point(40, 40, 10)));
        slabId = slab->GetObjectId();
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        text.reset();
        scene.reset();
    }

    // A 5 x 5 square text solid over (x, y), its back at z = 12 and its front 4 above, with the
    // vertex pairing of the text tool: front vertex 2k, back vertex 2k + 1.
    void MakeText(float x, float y)
    {
        text = std::make_unique<GeometryObject>(scene.get(), false);
        const Point corners[4] = {Point(x, y, 0), Point(x + 5, y, 0), Point(x + 5, y + 5, 0), Point(x, y + 5, 0)};
        std::vector<Point> points;
        for (const Point& c : corners) {
            points.emplace_back(c.x, c.y, 16.0f);
            points.emplace_back(c.x, c.y, 12.0f);
        }
        std::vector<Tovo::Geometry::Face> faces;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            faces.emplace_back(2 * k, 2 * n, 2 * k + 1);
            faces.emplace_back(2 * k + 1, 2 * n, 2 * n + 1);
        }
        faces.emplace_back(0, 4, 2);
        faces.emplace_back(0, 6, 4);
        faces.emplace_back(1, 3, 5);
        faces.emplace_back(1, 5, 7);
        ASSERT_TRUE(Tovo::Test::SetSceneMesh(*text, points, faces));
    }

    bool Attach(int mode, bool emboss)
    {
        GeometryJobAddTextToObject job(scene.get(), text.get(), scene->GetGeometryObject(slabId), 1.1920929e-7f, 20.0,
                                       mode, emboss);
        job.DoThreadJob();
        return job.IsAttached();
    }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    std::unique_ptr<GeometryObject> text;
    GeometryObject* slab = nullptr;
    int slabId = 0;
};

TEST_F(AddTextToObject, TextIsUnitedOrEngravedAsOneUndoStep)
{
    struct Case {
        const char* name;
        int mode;
        bool emboss;
        double volume;
    };
    // The text stands 4 above the surface (union) or reaches 4 into it (engraved), one unit of
    // it always inside the slab: 5 x 5 x 4 = 100 more or less.
    const Case cases[] = {{"fit, united", 0, false, 16100.0},
                          {"fit, engraved", 0, true, 15900.0},
                          {"flat, united", 1, false, 16100.0},
                          {"flat, engraved", 1, true, 15900.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        MakeText(10, 12);
        ASSERT_TRUE(Attach(c.mode, c.emboss));
        GeometryObject* combined = scene->GetGeometryObject(slabId);
        ASSERT_NE(combined, nullptr);
        EXPECT_NE(combined, slab);
        EXPECT_EQ(combined->GetParameters()->name, L"Slab");
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(*combined));
        EXPECT_NEAR(combined->GetSignedVolume(), -c.volume, 1e-2);
        // One step gives the slab back.
        Tovo::History::HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(scene->GetGeometryObject(slabId), slab);
        EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    }
}

TEST_F(AddTextToObject, TextOverhangingTheEdgeChangesNothing)
{
    MakeText(37, 12);
    const Point before = text->GetVertices()[1].position;
    EXPECT_FALSE(Attach(0, true));
    EXPECT_EQ(scene->GetGeometryObject(slabId), slab);
    EXPECT_EQ(text->GetVertices()[1].position, before);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace

// The 3D text picked onto a mesh of an oriented scene: seen through the picking view, it looks as
// it does in a scene without orientation (the same reading and depth directions on the screen,
// at the picked point), so the preview faces the viewer and the attachment follows it.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Text3D.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

/// A point of the text mesh, in the text's own coordinates, as the view shows it: view x scene
/// matrix x the text's matrix.
Point Shown(Tovo::Geometry::Geometry& scene, const Matrix& view, const Point& own)
{
    Matrix through = view;
    through.Multiply(scene.GetParameters().sceneMatrix);
    through.Multiply(scene.GetText3D().GetMesh()->GetMatrix());
    return own.Transform(through);
}

/// A scene with the text "K" and one jaw moved by (10, 0, 0), oriented by the matrix (identity:
/// not oriented); the jaw keeps its place in the world, as the orientation keeps it.
std::unique_ptr<Tovo::Geometry::Geometry> SceneWithText(const Matrix& orientation)
{
    auto scene = std::make_unique<Tovo::Geometry::Geometry>();
    auto* block = new Tovo::Geometry::Text3DParameters();
    block->text = QStringLiteral("K");
    delete scene->GetText3D().SetParameters(block);
    Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(0x20001, L"Jaw");
    jaw->GetParameters()->objectMatrix.Translate(10.0f, 0.0f, 0.0f);
    EXPECT_TRUE(scene->SetCoordinateSystemMatrix(orientation));
    scene->GetParameters().pickMode = 37;
    return scene;
}

class Text3DOrientedScene : public ::testing::Test {
protected:
    void SetUp() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    // The undo steps name the scenes: they go first.
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scenes.clear();
    }
    Tovo::Geometry::Geometry& Kept(std::unique_ptr<Tovo::Geometry::Geometry> scene)
    {
        scenes.push_back(std::move(scene));
        return *scenes.back();
    }
    std::vector<std::unique_ptr<Tovo::Geometry::Geometry>> scenes;
};

TEST_F(Text3DOrientedScene, ThePickedTextLooksThroughTheViewAsInAnUnorientedScene)
{
    Matrix view;
    view.RotateY(30.0f);
    view.RotateX(-20.0f);
    Matrix turned;
    turned.Translate(3.0f, -4.0f, 60.0f);
    turned.RotateZ(90.0f);
    turned.RotateX(12.0f);
    const struct {
        const char* name;
        Matrix orientation;
    } cases[] = {{"a translation", [] { Matrix m; m.Translate(0.0f, 0.0f, 60.0f); return m; }()},
                 {"a turned head", turned}};

    // The reference: the same pick in a scene that is not oriented.
    Tovo::Geometry::Geometry& plain = Kept(SceneWithText(Matrix()));
    const Tovo::Math::GeometryObjectPoint onJaw(Point(1.0f, 2.0f, 3.0f), 0x20001);
    ASSERT_TRUE(plain.AddGeometryObjectPoint(onJaw, view));
    const Point probes[] = {Point(0.0f, 0.0f, 0.0f), Point(10.0f, 0.0f, 0.0f), Point(0.0f, 10.0f, 0.0f),
                            Point(0.0f, 0.0f, 20.0f)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Geometry::Geometry& scene = Kept(SceneWithText(c.orientation));
        // The orientation keeps the jaw in its world place: the same point of its mesh.
        ASSERT_TRUE(scene.AddGeometryObjectPoint(onJaw, view));
        for (const Point& probe : probes) {
            const Point expected = Shown(plain, view, probe);
            const Point shown = Shown(scene, view, probe);
            EXPECT_NEAR(shown.x, expected.x, 1e-3) << probe.x << " " << probe.y << " " << probe.z;
            EXPECT_NEAR(shown.y, expected.y, 1e-3) << probe.x << " " << probe.y << " " << probe.z;
            EXPECT_NEAR(shown.z, expected.z, 1e-3) << probe.x << " " << probe.y << " " << probe.z;
        }
    }
}

} // namespace

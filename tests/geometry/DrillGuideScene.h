#pragma once
// A plate-shaped jaw model under a square drill-guide region, implants standing in it, and the
// inside test of closed scene meshes that the drill-guide and implant-cut tests share.

#include "tests/geometry/BooleanShapes.h"
#include "tovo/geometry/DrillGuideRegion.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tovo::Test {

/// The plate's top (world z); the region's plane points lie on it.
constexpr float PlateTop = 5.0f;

/// A region on the plate's top whose plane normal points down into the plate, outlined by the
/// square of half size half around the origin (counter-clockwise seen from above, or the other
/// way round when reversed).
inline Geometry::DrillGuideRegion PlateRegion(float half, bool reversed = false)
{
    Geometry::DrillGuideRegion region;
    region.points = {Math::Point(0, 0, PlateTop), Math::Point(-10, 0, PlateTop), Math::Point(0, -10, PlateTop)};
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int k = 0; k < 4; ++k) {
        const int i = reversed ? 3 - k : k;
        region.points.emplace_back(corners[i][0], corners[i][1], PlateTop);
    }
    return region;
}

/// Winding number of the closed mesh, placed by its world matrix, about p: ±1 inside, 0 outside.
inline double WindingNumber(const Geometry::GeometryObject& mesh, const Math::Point& p)
{
    const Math::Matrix world = mesh.GetWorldMatrix();
    double total = 0.0;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        double v[3][3];
        for (int k = 0; k < 3; ++k) {
            const Math::Point q = mesh.GetVertices()[mesh.GetFaces()[f].corners[k]].position.Transform(world);
            v[k][0] = double(q.x) - p.x;
            v[k][1] = double(q.y) - p.y;
            v[k][2] = double(q.z) - p.z;
        }
        const auto length = [](const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
        const auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
        const double la = length(v[0]), lb = length(v[1]), lc = length(v[2]);
        const double triple = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1])
                              - v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0])
                              + v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
        const double below = la * lb * lc + dot(v[0], v[1]) * lc + dot(v[0], v[2]) * lb + dot(v[1], v[2]) * la;
        total += 2.0 * std::atan2(triple, below);
    }
    return total / (4.0 * M_PI);
}

/// Whether p lies inside the closed mesh.
inline bool IsInside(const Geometry::GeometryObject& mesh, const Math::Point& p)
{
    return std::fabs(WindingNumber(mesh, p)) > 0.5;
}

/// A scene holding the plate model (world x and y from −20 to 20, z from −10 to the top), with the
/// drill-guide insert settings that give implants sleeves, inserts and holes; the history is
/// empty before and after each test.
class DrillGuidePlateScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        scene->GetParameters().insertDiameter = 5.0f;
        scene->GetParameters().insertHeightToStopper = 15.0f;
        // Placed by the inverse scene matrix, the plate's vertices are its world positions.
        Math::Matrix inverseScene = scene->GetParameters().sceneMatrix;
        inverseScene.Invert();
        plate = scene->AddGeometryObject(0x10000, L"Mandible", inverseScene);
        ASSERT_TRUE(MakeBox(*plate, Math::Point(-20, -20, -10), Math::Point(20, 20, PlateTop)));
        entry.GetLayer(0)->SetHeights({10.0});
        entry.GetLayer(0)->SetRadii({2.0, 2.0});
    }

    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    /// An implant whose body (radius 2, 10 long) stands in the plate at (x, y) from 1 below its
    /// top downwards: its insert (radius 2.55) rises 4 above the plate, the sleeve body (radius
    /// 4.55, to 4.5 above the plate) around it reaches 1 into the plate, the hole (radius 2.55)
    /// runs through both and widens to 4.65 from 4 above the plate.
    Implants::Implant* AddImplant(float x, float y)
    {
        Math::Matrix placement;
        placement.Translate(x, y, PlateTop - 1.0f);
        EXPECT_TRUE(scene->CreateImplant(&entry, placement));
        return scene->GetImplants().empty() ? nullptr : scene->GetImplants().back();
    }

    std::unique_ptr<Geometry::Geometry> scene;
    Geometry::GeometryObject* plate = nullptr;
    Implants::ImplantSettings entry;
};

} // namespace Tovo::Test

// Picking a bracket tooth by the sphere its arch shows in the middle of the tooth: the arch
// curves and the Fiorelli arch answer the mesh id of the first tooth whose sphere, placed by the
// scene and mesh matrices and projected by the view, lies within 0.02 of the cursor. The
// expected screen positions are worked out by hand from the matrices the test sets.

#include "tests/geometry/SetupBoxTeeth.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace Tovo::Test {
namespace {

using Math::Point;

// The view: world coordinates scaled by 1/50 and shifted by (0.1, -0.05, 0.3).
constexpr float ViewScale = 1.0f / 50.0f;
constexpr float ViewShift[3] = {0.1f, -0.05f, 0.3f};
// Measurement points 2 and 3 of every tooth in its mesh's coordinates: their middle is
// (0.75, 0.5, 1.5).
const Point MeasurementPoint2(1.0f, 3.5f, 2.0f);
const Point MeasurementPoint3(0.5f, -2.5f, 1.0f);

// Where each tooth's mesh is moved to (object matrix translation), by tooth index.
const std::map<int, Point> ToothPlaces = {
    {8, Point(4, 20, 0)},    // 21
    {9, Point(10, 16, 0)},   // 22
    {0, Point(-4, 20, 0)},   // 11
    {1, Point(-10, 16, 0)},  // 12
    {16, Point(4, 18, -8)},  // 31
    {24, Point(-4, 18, -8)}, // 41
};

class ArchToothSpheres : public ::testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        // The scene turned a quarter about z: (x, y, z) -> (-y, x, z).
        Math::Matrix& turn = scene->GetParameters().sceneMatrix;
        turn.SetIdentity();
        turn.m[0] = 0.0;
        turn.m[1] = 1.0;
        turn.m[4] = -1.0;
        turn.m[5] = 0.0;
        for (const auto& [index, place] : ToothPlaces)
            AddTooth(index, place);
        view.SetIdentity();
        view.m[0] = view.m[5] = view.m[10] = ViewScale;
        view.m[12] = ViewShift[0];
        view.m[13] = ViewShift[1];
        view.m[14] = ViewShift[2];
    }

    void TearDown() override
    {
        // The meshes were added with undo records that refer to the scene.
        History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    static int IdOf(int index) { return Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(index)); }

    Geometry::GeometryObject* AddTooth(int index, const Point& place)
    {
        Geometry::GeometryObject* mesh = AddBoxTooth(*scene, index, IdOf(index), 6.0f, false);
        Brackets::BracketTooth* tooth = scene->GetTooth(index);
        tooth->SetMeasurementPoint(2, Math::GeometryObjectPoint(MeasurementPoint2, IdOf(index)), true);
        tooth->SetMeasurementPoint(3, Math::GeometryObjectPoint(MeasurementPoint3, IdOf(index)), true);
        Math::Matrix move;
        move.SetIdentity();
        move.m[12] = place.x;
        move.m[13] = place.y;
        move.m[14] = place.z;
        mesh->SetMatrix(move, nullptr);
        return mesh;
    }

    // The cursor over the sphere of tooth index: its middle moved by the mesh, turned by the
    // scene, then scaled and shifted by the view; depth dropped.
    static std::pair<float, float> ScreenOf(int index)
    {
        const Point p = ToothPlaces.at(index);
        const float x = p.x + 0.75f, y = p.y + 0.5f;
        return {-y * ViewScale + ViewShift[0], x * ViewScale + ViewShift[1]};
    }

    std::unique_ptr<Geometry::Geometry> scene;
    Math::Matrix view;
};

TEST_F(ArchToothSpheres, EachToothIsFoundAtItsSphereOnItsJawsCurveAndTheFiorelliArch)
{
    Arches::ArchCurve& upper = *scene->GetUpperArchCurve();
    Arches::ArchCurve& lower = *scene->GetLowerArchCurve();
    const Arches::FiorelliArch& fiorelli = scene->GetFiorelliArch();
    for (const auto& [index, place] : ToothPlaces) {
        SCOPED_TRACE(index);
        const auto [x, y] = ScreenOf(index);
        const bool upperTooth = index < 16;
        EXPECT_EQ((upperTooth ? upper : lower).FindToothAt(x, y, view), IdOf(index));
        EXPECT_EQ((upperTooth ? lower : upper).FindToothAt(x, y, view), -1) << "the other jaw's curve";
        EXPECT_EQ(fiorelli.FindToothAt(x, y, view), IdOf(index));
    }
}

TEST_F(ArchToothSpheres, TheCursorMustComeWithin0_02OfTheSphere)
{
    const auto [x, y] = ScreenOf(9);
    struct Case {
        const char* name;
        float dx, dy;
        int expected;
    };
    const Case cases[] = {
        {"right on it", 0.0f, 0.0f, IdOf(9)},
        {"0.019 aside", 0.019f, 0.0f, IdOf(9)},
        {"0.019 diagonally", 0.0134f, -0.0134f, IdOf(9)},
        {"0.021 aside", 0.0f, 0.021f, -1},
        {"0.021 diagonally", -0.0149f, 0.0149f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scene->GetUpperArchCurve()->FindToothAt(x + c.dx, y + c.dy, view), c.expected);
        EXPECT_EQ(scene->GetFiorelliArch().FindToothAt(x + c.dx, y + c.dy, view), c.expected);
    }
}

TEST_F(ArchToothSpheres, OverlappingSpheresGiveTheFirstToothWalkedAndTheUpperJawFirst)
{
    // Tooth 12 right behind tooth 22's sphere seen along z: the walk from 21 outwards comes to 22
    // before the walk from 11 comes to 12, wherever the cursor lies between them.
    scene->GetGeometryObject(IdOf(1))->SetMatrix(
        [] {
            Math::Matrix m;
            m.SetIdentity();
            m.m[12] = 10.5f;
            m.m[13] = 16.0f;
            m.m[14] = 5.0f;
            return m;
        }(),
        nullptr);
    // 22's sphere shows at y, 12's 0.01 above it; the cursor 0.002 above 12's.
    const auto [x, y] = ScreenOf(9);
    const float cursorY = y + 0.5f * ViewScale + 0.002f;
    EXPECT_EQ(scene->GetUpperArchCurve()->FindToothAt(x, cursorY, view), IdOf(9));
    // The same for tooth 31 under tooth 21 on the Fiorelli arch, which asks the upper jaw first.
    scene->GetGeometryObject(IdOf(16))->SetMatrix(
        [] {
            Math::Matrix m;
            m.SetIdentity();
            m.m[12] = 4.0f;
            m.m[13] = 20.2f;
            m.m[14] = -8.0f;
            return m;
        }(),
        nullptr);
    // 31's sphere shows 0.004 left of 21's; the cursor 0.003 left of 21's.
    const auto [x21, y21] = ScreenOf(8);
    EXPECT_EQ(scene->GetFiorelliArch().FindToothAt(x21 - 0.003f, y21, view), IdOf(8));
    EXPECT_EQ(scene->GetLowerArchCurve()->FindToothAt(x21 - 0.003f, y21, view), IdOf(16));
}

TEST_F(ArchToothSpheres, HiddenMeshesAndTeethWithoutABracketToothAreNotFound)
{
    const auto [x, y] = ScreenOf(8);
    scene->GetGeometryObject(IdOf(8))->SetVisible(false, nullptr);
    EXPECT_EQ(scene->GetUpperArchCurve()->FindToothAt(x, y, view), -1);
    EXPECT_EQ(scene->GetFiorelliArch().FindToothAt(x, y, view), -1);
    scene->GetGeometryObject(IdOf(8))->SetVisible(true, nullptr);
    delete scene->GetBracketTeeth()[8];
    scene->GetBracketTeeth().erase(8);
    EXPECT_EQ(scene->GetUpperArchCurve()->FindToothAt(x, y, view), -1);
    EXPECT_EQ(scene->GetFiorelliArch().FindToothAt(x, y, view), -1);
}

} // namespace
} // namespace Tovo::Test

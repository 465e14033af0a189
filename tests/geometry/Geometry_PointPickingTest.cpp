// Points picked in the 3D view, given as picking-frame points and view matrices without a
// window: the surface pick equals numpy's nearest ray hit and keeps to its id range, visible
// meshes and tabs; guide lines win in front of meshes while the measurements tab is on; the
// nearest depth is the hit's depth; the drill-guide view point lies on the region's plane while
// the pointer sits on the working plane below it; the picture point lies on the cephalometry
// picture, whose landmarks and contours a click places as one undo step; 3D landmarks and the
// reference points of bracket teeth land on the meshes; the mandible steps towards contact
// without history; the current custom plane turns about its own normal as one undo step.

#include "SceneFixture.h"

#include "tests/support/TestSupport.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/images/InternalImage.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::GeometryObjectPoint;
using Math::Matrix;
using Math::Point;
using Math::Vector;

constexpr std::uint32_t AllIds = std::numeric_limits<std::uint32_t>::max();
constexpr int BackMeshId = 0x20002;
constexpr int DegenerateMeshId = 0x20003;
const std::vector<int> EveryMesh{MaxillaModelId, ToothElevenId, MandibleModelId,
                                 ExtraObjectId,  BackMeshId,    DegenerateMeshId};

// The ids of EveryMesh but those given.
std::vector<int> MeshesBut(const std::vector<int>& left)
{
    std::vector<int> ids;
    for (int id : EveryMesh)
        if (std::find(left.begin(), left.end(), id) == left.end())
            ids.push_back(id);
    return ids;
}

// A slightly turned orthographic view, 0.1 picking units per millimetre.
Matrix TiltedView()
{
    Matrix view;
    view.Scale(0.1, 0.1, 0.1);
    view.RotateX(8.0f);
    view.RotateY(-6.0f);
    return view;
}

// numpy's nearest hit: object id (-1 for none), face, depth and world point.
struct ReferenceHit {
    int id = -1;
    int face = -1;
    float depth = 0.0f;
    Point point;
};

class GeometryPointPicking : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A large tetrahedron behind the maxilla's, and a mesh squeezed onto a line in front.
        MakeTetrahedron(scene->AddGeometryObject(BackMeshId, L"Behind"), Point(-1, -1, 3), 4.0f);
        Geometry::GeometryObject* flat = scene->AddGeometryObject(DegenerateMeshId, L"Flat");
        MakeTetrahedron(flat, Point(0, 0, -2), 1.0f);
        for (int i = 0; i < 4; ++i)
            flat->GetVertices()[i].position = Point(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(i), -2);
        flat->RecalculateGeometry();
        scene->OrderObjects();
        // A turned and shifted scene matrix, so that every placement shows.
        Parameters().sceneMatrix.SetIdentity();
        Parameters().sceneMatrix.Translate(1.0f, 2.0f, 3.0f);
        Parameters().sceneMatrix.RotateZ(30.0f);
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
    }

    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }

    Point World(int id, const Point& local)
    {
        Matrix world;
        scene->GetObjectMatrix(world, id);
        return local.Transform(world);
    }

    // The picking-frame point over a point of a mesh.
    Point PointerOver(int id, const Point& local, const Matrix& view) { return World(id, local).Transform(view); }

    ReferenceHit NumpyHit(const Matrix& view, float x, float y, const std::vector<int>& ids)
    {
        QStringList arguments{SourceDir() + QStringLiteral("/tests/geometry/surface_pick_reference.py")};
        for (double e : view.m)
            arguments << QString::number(e, 'g', 17);
        arguments << QString::number(static_cast<double>(x), 'g', 9) << QString::number(static_cast<double>(y), 'g', 9);
        for (int id : ids) {
            Geometry::GeometryObject* object = Mesh(id);
            Matrix world;
            scene->GetObjectMatrix(world, id);
            arguments << QString::number(id);
            for (double e : world.m)
                arguments << QString::number(e, 'g', 17);
            arguments << QString::number(object->GetVertexCount()) << QString::number(object->GetFaceCount());
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                const Point& p = object->GetVertices()[v].position;
                arguments << QString::number(static_cast<double>(p.x), 'g', 9)
                          << QString::number(static_cast<double>(p.y), 'g', 9)
                          << QString::number(static_cast<double>(p.z), 'g', 9);
            }
            for (int f = 0; f < object->GetFaceCount(); ++f)
                for (int k = 0; k < 3; ++k)
                    arguments << QString::number(object->GetFaces()[f].corners[k]);
        }
        QByteArray out;
        EXPECT_EQ(RunProgram(SystemPython(), arguments, &out), 0);
        ReferenceHit hit;
        const QList<QByteArray> fields = out.trimmed().split(' ');
        if (fields.size() == 6) {
            hit.id = fields[0].toInt();
            hit.face = fields[1].toInt();
            hit.depth = fields[2].toFloat();
            hit.point = Point(fields[3].toFloat(), fields[4].toFloat(), fields[5].toFloat());
        }
        return hit;
    }
};

TEST_F(GeometryPointPicking, SurfacePickIsNumpysNearestHitWithinItsGates)
{
    const Matrix view = TiltedView();
    const Point pointer = PointerOver(MaxillaModelId, Point(0.2f, 0.2f, 0.2f), view);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::uint32_t lowest, highest;
        // The meshes numpy looks at, and the id it must find (-1: nothing picked).
        std::vector<int> counted;
        int expectedId;
        // The tab gates the surface pick only: the views' mesh pick still finds the maxilla.
        bool tabGated = false;
    };
    const std::vector<Case> cases{
        {"every mesh", [] {}, 0, AllIds, EveryMesh, MaxillaModelId},
        {"range above the maxilla", [] {}, 1, AllIds, MeshesBut({MaxillaModelId}), BackMeshId},
        {"range below the back mesh", [] {}, 0, BackMeshId - 1, MeshesBut({BackMeshId, DegenerateMeshId}),
         MaxillaModelId},
        {"range of no mesh", [] {}, 0x30000, 0x30001, {}, -1},
        {"hidden maxilla", [this] { Mesh(MaxillaModelId)->SetVisible(false, nullptr); }, 0, AllIds,
         MeshesBut({MaxillaModelId}), BackMeshId},
        {"hidden group of the upper jaw",
         [this] { scene->AddGroup(QStringLiteral("Upper"), false, true, false)->SetVisible(false, nullptr); }, 0,
         AllIds, MeshesBut({MaxillaModelId, ToothElevenId}), BackMeshId},
        {"brackets tab", [this] { scene->UseBracketsTab(true); }, 0, AllIds, {}, -1, true},
        {"arches tab", [this] { scene->SetArchesTabActive(true); }, 0, AllIds, {}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setUp();
        const ReferenceHit expected = NumpyHit(view, pointer.x, pointer.y, c.counted);
        ASSERT_EQ(expected.id, c.expectedId);
        GeometryObjectPoint hit;
        const bool picked = scene->ProjectToSurface(pointer.x, pointer.y, view, hit, c.lowest, c.highest);
        ASSERT_EQ(picked, c.expectedId != -1);
        if (c.tabGated) {
            GeometryObjectPoint viewHit;
            ASSERT_TRUE(scene->PickObjectPoint(pointer.x, pointer.y, view, viewHit, c.lowest, c.highest));
            EXPECT_EQ(viewHit.objectId, MaxillaModelId);
        }
        if (!picked)
            continue;
        EXPECT_EQ(hit.objectId, expected.id);
        EXPECT_EQ(hit.index, expected.face);
        ExpectPointNear(World(hit.objectId, hit.point), expected.point, 1e-3f);
        // The views' name for the pick gives the same answer.
        GeometryObjectPoint same;
        ASSERT_TRUE(scene->PickObjectPoint(pointer.x, pointer.y, view, same, c.lowest, c.highest));
        EXPECT_EQ(same.objectId, hit.objectId);
        ExpectPointNear(same.point, hit.point, 0.0f);
        TearDown();
    }
}

// The side clip plane through x = 0 keeps one half of the scene drawn: a point of the cut-away
// half is neither picked nor taken by a double click, whichever pick asks; the mesh behind is
// taken where it is drawn.
TEST_F(GeometryPointPicking, WhatTheClipPlaneCutsAwayIsNotPicked)
{
    const Matrix view = TiltedView();
    const Point local(0.2f, 0.2f, 0.2f);
    ASSERT_GT(World(MaxillaModelId, local).x, 0.0f) << "the maxilla lies on the kept side of side 1";
    const Point pointer = PointerOver(MaxillaModelId, local, view);
    const struct {
        const char* name;
        int side;  // 0 none, 1 keeps +x, 2 keeps -x
        bool maxillaDrawn;
    } cases[] = {{"no clip plane", 0, true}, {"+x kept", 1, true}, {"-x kept", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parameters().extraClipPlaneEnabled = c.side;
        const auto drawnThere = [&](const GeometryObjectPoint& hit) {
            const float x = World(hit.objectId, hit.point).x;
            return c.side == 0 || (c.side == 1 ? x > 0.0f : x < 0.0f);
        };
        GeometryObjectPoint hit;
        const bool picked = scene->PickObjectPoint(pointer.x, pointer.y, view, hit, 0, AllIds);
        EXPECT_EQ(picked && hit.objectId == MaxillaModelId, c.maxillaDrawn);
        if (picked) {
            EXPECT_TRUE(drawnThere(hit)) << "picked on mesh " << hit.objectId;
        }
        GeometryObjectPoint surface;
        const bool projected = scene->ProjectToSurface(pointer.x, pointer.y, view, surface, 0, AllIds);
        EXPECT_EQ(projected && surface.objectId == MaxillaModelId, c.maxillaDrawn);
        if (projected) {
            EXPECT_TRUE(drawnThere(surface)) << "projected on mesh " << surface.objectId;
        }

        Parameters().currentObjectId = -1;
        bool implantHit = false, itemHit = false, planeHit = false;
        scene->SetActivePickedItem(pointer.x, pointer.y, view, &implantHit, &itemHit, &planeHit);
        EXPECT_EQ(Parameters().currentObjectId == MaxillaModelId, c.maxillaDrawn);
    }
}

TEST_F(GeometryPointPicking, EmptySpaceAndDegenerateFacesPickNothing)
{
    const Matrix view = TiltedView();
    GeometryObjectPoint hit;
    const Point away = PointerOver(MaxillaModelId, Point(-30, 40, 0), view);
    EXPECT_FALSE(scene->ProjectToSurface(away.x, away.y, view, hit, 0, AllIds));
    // Over the squeezed mesh only: its faces have no area.
    const Point flat = PointerOver(DegenerateMeshId, Point(0.5f, 0.5f, -2), view);
    EXPECT_EQ(NumpyHit(view, flat.x, flat.y, {DegenerateMeshId}).id, -1);
    EXPECT_FALSE(scene->ProjectToSurface(flat.x, flat.y, view, hit, DegenerateMeshId, DegenerateMeshId));
    float depth = 0.0f;
    EXPECT_FALSE(scene->ProjectToNearestDepth(away.x, away.y, depth, view, hit));
    EXPECT_EQ(depth, 100000.0f);
}

TEST_F(GeometryPointPicking, GuideLineInFrontOfTheMeshWinsWhileMeasuring)
{
    const Matrix view = TiltedView();
    const Point pointer = PointerOver(MaxillaModelId, Point(0.2f, 0.2f, 0.2f), view);
    const ReferenceHit mesh = NumpyHit(view, pointer.x, pointer.y, {MaxillaModelId});
    ASSERT_EQ(mesh.id, MaxillaModelId);
    // A free guide line across the pointer's line, 0.05 picking units in front of the mesh.
    Matrix back = view;
    ASSERT_TRUE(back.Invert());
    const Point crossing = Point(pointer.x, pointer.y, mesh.depth - 0.05f).Transform(back);
    const Vector across = Point(1, 0, 0).Transform(back) - Point(0, 0, 0).Transform(back);
    auto* guide = new Measurements::GuideLine(scene.get(), L"Guide", GeometryObjectPoint(crossing + across * -3.0f, -1));
    ASSERT_TRUE(guide->AppendPoint(GeometryObjectPoint(crossing + across * 2.0f, -1)));
    scene->GetGuideLines().push_back(guide);

    GeometryObjectPoint hit;
    ASSERT_TRUE(scene->ProjectToSurface(pointer.x, pointer.y, view, hit, 0, AllIds));
    EXPECT_EQ(hit.objectId, MaxillaModelId);
    for (const bool programs : {false, true}) {
        SCOPED_TRACE(programs);
        scene->SetMeasurementsTabActive(!programs, programs);
        ASSERT_TRUE(scene->ProjectToSurface(pointer.x, pointer.y, view, hit, 0, AllIds));
        EXPECT_EQ(hit.objectId, -1);
        ExpectPointNear(hit.point, crossing, 1e-3f);
    }
}

TEST_F(GeometryPointPicking, NearestDepthIsTheDepthOfTheNearestVisibleHit)
{
    const Matrix view = TiltedView();
    const Point pointer = PointerOver(MaxillaModelId, Point(0.2f, 0.2f, 0.2f), view);
    for (const bool bracketsTab : {false, true}) {
        SCOPED_TRACE(bracketsTab);
        scene->UseBracketsTab(bracketsTab);
        const ReferenceHit expected = NumpyHit(view, pointer.x, pointer.y, EveryMesh);
        float depth = 0.0f;
        GeometryObjectPoint hit;
        ASSERT_TRUE(scene->ProjectToNearestDepth(pointer.x, pointer.y, depth, view, hit));
        EXPECT_EQ(hit.objectId, expected.id);
        EXPECT_NEAR(depth, expected.depth, 1e-4f);
        ExpectPointNear(World(hit.objectId, hit.point), expected.point, 1e-3f);
    }
    Mesh(MaxillaModelId)->SetVisible(false, nullptr);
    float depth = 0.0f;
    GeometryObjectPoint hit;
    ASSERT_TRUE(scene->ProjectToNearestDepth(pointer.x, pointer.y, depth, view, hit));
    EXPECT_EQ(hit.objectId, BackMeshId);
}

// ---- The drill-guide view point ----

class DrillGuideViewPoint : public GeometryPointPicking {
protected:
    void SetUp() override
    {
        GeometryPointPicking::SetUp();
        scene->UseDrillGuideTab(true);
        Parameters().pickMode = 27;
        Parameters().drillGuideRegion.points = {Point(0, 0, 10), Point(10, 0, 12), Point(0, 10, 11)};
        Parameters().drillGuideRegion.additionalHeight = 1.5f;
    }
};

TEST_F(DrillGuideViewPoint, PointLiesOnTheRegionPlaneWhileThePointerSitsOnTheWorkingPlane)
{
    const Matrix view = TiltedView();
    const std::vector<Point>& p = Parameters().drillGuideRegion.points;
    // The working plane lies additionalHeight along minus the normal (R - P) x (Q - P).
    const Vector normal = Math::Normalized((p[2] - p[0]).Cross(p[1] - p[0]));
    const Vector shift = normal * -1.5f;
    for (const Point& pointer : {Point(0.3f, 0.4f, 0), Point(-0.2f, 1.1f, 0), Point(0.9f, -0.5f, 0)}) {
        SCOPED_TRACE(pointer.x);
        Point point;
        ASSERT_TRUE(scene->PickViewPoint(pointer.x, pointer.y, view, point));
        EXPECT_NEAR(normal.Dot(point - p[0]), 0.0f, 1e-4f);
        const Point seen = (point + shift).Transform(view);
        EXPECT_NEAR(seen.x, pointer.x, 1e-5f);
        EXPECT_NEAR(seen.y, pointer.y, 1e-5f);
    }
}

TEST_F(DrillGuideViewPoint, NothingWithoutPointPickingOrAPlaneFacingTheView)
{
    const Matrix view = TiltedView();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Matrix view;
    };
    Matrix edgeOn;
    edgeOn.Scale(0.1, 0.1, 0.1);
    edgeOn.RotateX(90.0f);
    const std::vector<Case> cases{
        {"pick mode 0", [this] { Parameters().pickMode = 0; }, view},
        {"drill-guide tab hidden", [this] { scene->UseDrillGuideTab(false); }, view},
        {"two region points", [this] { Parameters().drillGuideRegion.points.pop_back(); }, view},
        {"plane points on a line",
         [this] { Parameters().drillGuideRegion.points[2] = Point(20, 0, 14); }, view},
        {"level plane seen edge-on",
         [this] { Parameters().drillGuideRegion.points = {Point(0, 0, 10), Point(10, 0, 10), Point(0, 10, 10)}; },
         edgeOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setUp();
        Point point(7, 7, 7);
        EXPECT_FALSE(scene->PickViewPoint(0.3f, 0.4f, c.view, point));
        ExpectPointNear(point, Point(7, 7, 7), 0.0f);
        TearDown();
    }
}

// ---- The cephalometry picture ----

class CephalometryPicturePoint : public GeometryPointPicking {
protected:
    void SetUp() override
    {
        GeometryPointPicking::SetUp();
        // A 400 x 320 picture: 100 x 80 mm across y from -50 to 50 and up z from -40 to 40.
        QImage image(400, 320, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        auto* picture = new Images::InternalImage(scene.get());
        picture->GetMutableData().bytes.assign(buffer.data().begin(), buffer.data().end());
        scene->AddInternalImage(picture, nullptr, false);
        scene->UpdateCurrentImage(0, false, false, nullptr);
        analysis = new Cephalometry::Cephalometry(scene.get());
        scene->SetCephalometry(analysis);
        for (int i = 0; i < 3; ++i) {
            auto* landmark = new Cephalometry::CephalometryPoint();
            landmark->id = i;
            analysis->AppendPoint(landmark);
        }
        analysis->SetCurrentPointIndex(0);
        scene->SetCephalometryTabActive(true);
        // Looking at the picture plane x = 0 of the analyses face on.
        view.SetIdentity();
        view.Scale(0.01, 0.01, 0.01);
        view.RotateY(90.0f);
        HistoryManager::GetInstance()->ClearHistory();
    }

    Point PointerAt(const Point& analysisPoint) const
    {
        Matrix placed = view;
        placed.Multiply(scene->GetParameters().sceneMatrix);
        return analysisPoint.Transform(placed);
    }

    Cephalometry::Cephalometry* analysis = nullptr;
    Matrix view;
};

TEST_F(CephalometryPicturePoint, PicturePointLiesUnderThePointerOnTheRightTriangle)
{
    struct Case {
        Point target;
        bool insideOnly;
        bool hit;
        int triangle;
    };
    // The picture is drawn where it lies and the analysis through the scene matrix: a point of
    // the analysis is hit when the pointer over it is over the drawn picture. (0, 54, 36) is drawn
    // at (0, 48.8, 39), inside the picture; (0, 49, 39) at (0, 44.4, 42), above it.
    for (const Case& c : {Case{Point(0, 20, -10), true, true, 0}, Case{Point(0, -20, -10), true, true, 1},
                          Case{Point(0, 54, 36), true, true, 0}, Case{Point(0, 49, 39), true, false, 0},
                          Case{Point(0, 60, 0), true, false, 0}, Case{Point(0, 60, 0), false, true, 0},
                          Case{Point(0, -20, -45), true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.target.y << " " << c.target.z << " " << c.insideOnly);
        const Point pointer = PointerAt(c.target);
        GeometryObjectPoint point(Point(9, 9, 9), 5, 5);
        ASSERT_EQ(scene->ProjectToPicture(pointer.x, pointer.y, view, point, c.insideOnly), c.hit);
        if (!c.hit)
            continue;
        ExpectPointNear(point.point, c.target, 1e-3f);
        EXPECT_EQ(point.objectId, 0);
        EXPECT_EQ(point.index, c.triangle);
    }
    const Point pointer = PointerAt(Point(0, 20, -10));
    GeometryObjectPoint point;
    scene->SetCephalometryTabActive(false);
    EXPECT_FALSE(scene->ProjectToPicture(pointer.x, pointer.y, view, point, false));
    scene->SetCephalometryTabActive(true);
    Parameters().currentImageIndex = -1;
    EXPECT_FALSE(scene->ProjectToPicture(pointer.x, pointer.y, view, point, false));
}

TEST_F(CephalometryPicturePoint, ClickPlacesTheCurrentLandmarkAndStepsOnAsOneUndoStep)
{
    Point unused;
    const Point pointer = PointerAt(Point(0, 20, -10));
    recorder.calls.clear();
    EXPECT_FALSE(scene->PickViewPoint(pointer.x, pointer.y, view, unused));
    EXPECT_TRUE(analysis->IsPointPlaced(0));
    ExpectPointNear(analysis->GetPoint(0)->position, Point(0, 20, -10), 1e-3f);
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 1);
    EXPECT_GE(recorder.Count("UpdateState"), 1);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_FALSE(analysis->IsPointPlaced(0));
    ExpectPointNear(analysis->GetPoint(0)->position, Point(), 0.0f);
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 0);
    RedoAllSteps();
    ExpectPointNear(analysis->GetPoint(0)->position, Point(0, 20, -10), 1e-3f);
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 1);

    // Beside the picture nothing is placed and nothing recorded.
    HistoryManager::GetInstance()->ClearHistory();
    const Point beside = PointerAt(Point(0, 70, 0));
    EXPECT_FALSE(scene->PickViewPoint(beside.x, beside.y, view, unused));
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(CephalometryPicturePoint, SoftTissueClickExtendsTheContourOrSelectsTheNearOne)
{
    Parameters().pickMode = 34;
    Point unused;
    const Point first = PointerAt(Point(0, 10, 5));
    EXPECT_FALSE(scene->PickViewPoint(first.x, first.y, view, unused));
    ASSERT_EQ(analysis->GetContourCount(), 1);
    const Point second = PointerAt(Point(0, 15, 5));
    scene->PickViewPoint(second.x, second.y, view, unused);
    EXPECT_EQ(UndoAllSteps(), 2);
    RedoAllSteps();
    ASSERT_EQ(analysis->GetContourCount(), 1);
    EXPECT_EQ(analysis->GetContour(0)->GetPointCount(), 2);
    // Within 1 mm of a contour point the click selects that contour and adds nothing.
    analysis->SetCurrentContourIndex(-1);
    const Point near = PointerAt(Point(0, 10.5f, 5));
    scene->PickViewPoint(near.x, near.y, view, unused);
    EXPECT_EQ(analysis->GetCurrentContourIndex(), 0);
    EXPECT_EQ(analysis->GetContour(0)->GetPointCount(), 2);
    // The landmarks are left alone.
    EXPECT_FALSE(analysis->IsPointPlaced(0));
}

// Control held while drawing starts a contour of its own; the eraser takes the soft-tissue point
// within 0.5 mm of the click, or with Control its whole contour, each as one undo step, and
// nothing farther away.
TEST_F(CephalometryPicturePoint, SoftTissueEraserTakesTheNearPointOrWithControlItsContour)
{
    Point unused;
    const auto click = [&](const Point& at) {
        const Point pointer = PointerAt(at);
        EXPECT_FALSE(scene->PickViewPoint(pointer.x, pointer.y, view, unused));
    };
    Parameters().pickMode = 34;
    click(Point(0, 10, 5));
    click(Point(0, 15, 5));
    scene->SetHeldKeys(false, true, false);
    click(Point(0, 30, 5));
    scene->SetHeldKeys(false, false, false);
    ASSERT_EQ(analysis->GetContourCount(), 2);
    ASSERT_EQ(analysis->GetContour(0)->GetPointCount(), 2);
    ASSERT_EQ(analysis->GetContour(1)->GetPointCount(), 1);
    HistoryManager::GetInstance()->ClearHistory();

    Parameters().pickMode = 35;
    click(Point(0, 12.5f, 5));
    EXPECT_EQ(analysis->GetContour(0)->GetPointCount(), 2);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    click(Point(0, 10.3f, 5));
    ASSERT_EQ(analysis->GetContour(0)->GetPointCount(), 1);
    ExpectPointNear(analysis->GetContour(0)->GetPoint(0), Point(0, 15, 5), 1e-3f);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(analysis->GetContour(0)->GetPointCount(), 2);
    RedoAllSteps();

    scene->SetHeldKeys(false, true, false);
    click(Point(0, 29.7f, 5));
    scene->SetHeldKeys(false, false, false);
    ASSERT_EQ(analysis->GetContourCount(), 1);
    EXPECT_EQ(analysis->GetContour(0)->GetPointCount(), 1);
    EXPECT_EQ(UndoAllSteps(), 2);
    EXPECT_EQ(analysis->GetContourCount(), 2);
    // The landmarks are left alone.
    EXPECT_FALSE(analysis->IsPointPlaced(0));
}

TEST_F(CephalometryPicturePoint, ToothLandmarkLandsOnTheMeshAsOneUndoStep)
{
    Parameters().pickMode = 36;
    analysis->GetPoint(0)->isToothPoint = true;
    const Matrix meshView = TiltedView();
    const Point pointer = PointerOver(MaxillaModelId, Point(0.2f, 0.2f, 0.2f), meshView);
    const ReferenceHit expected = NumpyHit(meshView, pointer.x, pointer.y, EveryMesh);
    Point point;
    ASSERT_TRUE(scene->PickViewPoint(pointer.x, pointer.y, meshView, point));
    const Cephalometry::CephalometryPoint* landmark = analysis->GetPoint(0);
    EXPECT_TRUE(landmark->placed);
    EXPECT_EQ(landmark->toothPoint.objectId, expected.id);
    ExpectPointNear(World(expected.id, landmark->toothPoint.point), expected.point, 1e-3f);
    ExpectPointNear(point, expected.point, 1e-3f);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_FALSE(analysis->GetPoint(0)->placed);

    // Off the meshes nothing is placed.
    const Point away = PointerOver(MaxillaModelId, Point(-30, 40, 0), meshView);
    EXPECT_FALSE(scene->PickViewPoint(away.x, away.y, meshView, point));
    EXPECT_FALSE(analysis->GetPoint(0)->placed);
}

// ---- Reference points of bracket teeth ----

TEST(BracketToothReferencePoints, SlotsFillByTheToothKindAndTheAxisFollows)
{
    struct Case {
        int toothIndex;
        std::vector<Point> picks;
        std::vector<int> slotOrder;
        Point crown, root;
        // The three points of a front tooth mark both axis points set; a back tooth's four
        // leave the flags as they were.
        bool axisPointsMarked;
    };
    const std::vector<Case> cases{
        // Tooth 11: points 0, 1, 2 in order; the crown between 0 and 2, the root towards 1.
        {0, {Point(4, 3, 5), Point(3, 3, -3), Point(2, 3, 5)}, {0, 1, 2}, Point(3, 3, 5), Point(3, 3, -3), true},
        // Tooth 14: points 0, 2, 1, 3; the crown between 0 and 3, the root between 1 and 2.
        {3,
         {Point(5, 4, 5), Point(4, 3, -1), Point(2, 3, -1), Point(1, 2, 5)},
         {0, 2, 1, 3},
         Point(3, 3, 5),
         Point(3, 3, -1),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toothIndex);
        Brackets::BracketTooth tooth(nullptr, c.toothIndex);
        for (std::size_t i = 0; i < c.picks.size(); ++i) {
            EXPECT_FALSE(tooth.HasAxis());
            tooth.AddReferencePoint(GeometryObjectPoint(c.picks[i], 11 * 256));
        }
        const Matrix identity;
        for (std::size_t i = 0; i < c.picks.size(); ++i)
            ExpectPointNear(tooth.GetReferencePoint(c.slotOrder[i], identity), c.picks[i], 0.0f);
        ASSERT_TRUE(tooth.HasAxis());
        EXPECT_EQ(tooth.IsAxisPointSet(0), c.axisPointsMarked);
        EXPECT_EQ(tooth.IsAxisPointSet(1), c.axisPointsMarked);
        ExpectPointNear(tooth.GetAxisPoint(0, identity), c.crown, 1e-5f);
        const Vector down = Math::Normalized(c.root - c.crown);
        ExpectPointNear(tooth.GetAxisPoint(1, identity), c.crown + down * 15.0f, 1e-4f);
        ExpectPointNear(tooth.GetConeAxisPoint(1), c.crown + down * 15.0f, 1e-4f);
        ExpectPointNear(tooth.GetMeasurementPoint(2).point, c.picks[0], 0.0f);
        ExpectPointNear(tooth.GetMeasurementPoint(3).point, c.picks.back(), 0.0f);
        // The next pick starts the round again at slot 0.
        tooth.AddReferencePoint(GeometryObjectPoint(Point(5, 5, 5), 11 * 256));
        ExpectPointNear(tooth.GetReferencePoint(0, identity), Point(5, 5, 5), 0.0f);
    }
}

// A front tooth whose reference points are no longer all set loses its axis and both axis-point
// flags when the round of picks closes again.
TEST(BracketToothReferencePoints, AnIncompleteFrontRoundClearsTheAxisFlags)
{
    Brackets::BracketTooth tooth(nullptr, 0);
    for (const Point& p : {Point(4, 3, 5), Point(3, 3, -3), Point(2, 3, 5)})
        tooth.AddReferencePoint(GeometryObjectPoint(p, 11 * 256));
    ASSERT_TRUE(tooth.IsAxisPointSet(0));
    tooth.AddReferencePoint(GeometryObjectPoint(Point(4, 3, 5), 11 * 256));
    tooth.AddReferencePoint(GeometryObjectPoint(Point(3, 3, -3), 11 * 256));
    tooth.SetReferencePointSet(0, false);
    tooth.AddReferencePoint(GeometryObjectPoint(Point(2, 3, 5), 11 * 256));
    EXPECT_FALSE(tooth.IsAxisComputed());
    EXPECT_FALSE(tooth.IsAxisPointSet(0));
    EXPECT_FALSE(tooth.IsAxisPointSet(1));
}

// The root-cone axis lengthened by hand: from (1, 2, 3) towards (1, 5, 7) the unit direction is
// d = (0, 0.6, 0.8); point 1 goes to (1, 2, 3) - 10 d = (1, -4, -5), point 0 to (1, 2, 3) + 12 d
// = (1, 9.2, 12.6). Points 0.0005 apart stay. A reverted axis runs from point 1 to point 0.
TEST(BracketToothConeAxis, ExtensionWorkedByHandAndTheRevertedDirection)
{
    Brackets::BracketTooth tooth(nullptr, 3);
    tooth.SetConeAxisPoint(0, Point(1, 2, 3));
    tooth.SetConeAxisPoint(1, Point(1, 5, 7));
    ExpectPointNear(Point(tooth.GetConeAxisDirection()), Point(0, 3, 4), 0.0f);
    tooth.GetSettings().axisReverted = true;
    ExpectPointNear(Point(tooth.GetConeAxisDirection()), Point(0, -3, -4), 0.0f);
    tooth.GetSettings().axisReverted = false;

    tooth.ExtendConeAxis();
    ExpectPointNear(tooth.GetConeAxisPoint(0), Point(1, 9.2f, 12.6f), 1e-5f);
    ExpectPointNear(tooth.GetConeAxisPoint(1), Point(1, -4, -5), 1e-5f);

    tooth.SetConeAxisPoint(0, Point(1, 2, 3));
    tooth.SetConeAxisPoint(1, Point(1, 2, 3.0005f));
    tooth.ExtendConeAxis();
    ExpectPointNear(tooth.GetConeAxisPoint(0), Point(1, 2, 3), 0.0f);
    ExpectPointNear(tooth.GetConeAxisPoint(1), Point(1, 2, 3.0005f), 0.0f);
}

TEST_F(GeometryPointPicking, ToothPointClicksBecomeReferencePointsOfTheSelectedTooth)
{
    auto* tooth = new Brackets::BracketTooth(scene.get(), 0);
    scene->GetBracketTeeth()[0] = tooth;
    Parameters().selectedBracketTooth = 0;
    const Matrix view = TiltedView();
    const Point local(0.2f, 0.2f, 0.2f);
    const Point pointer = PointerOver(MaxillaModelId, local, view);
    const ReferenceHit expected = NumpyHit(view, pointer.x, pointer.y, EveryMesh);
    const Matrix identity;
    struct Case {
        const char* name;
        bool placing;
        int context;
        bool onMesh;
    };
    for (const Case& c : {Case{"placing off", false, 1, true}, Case{"other tools", true, 2, true},
                          Case{"beside the meshes", true, 1, false}}) {
        SCOPED_TRACE(c.name);
        scene->SwitchToothPointPicking(c.placing);
        scene->SetKindOfTools(c.context);
        const Point at = c.onMesh ? pointer : PointerOver(MaxillaModelId, Point(-30, 40, 0), view);
        GeometryObjectPoint hit;
        scene->PickToothPoint(at.x, at.y, view, hit);
        ExpectPointNear(tooth->GetReferencePoint(0, identity), Point(), 0.0f);
    }
    scene->SwitchToothPointPicking(true);
    scene->SetKindOfTools(1);
    GeometryObjectPoint hit;
    scene->PickToothPoint(pointer.x, pointer.y, view, hit);
    EXPECT_EQ(hit.objectId, expected.id);
    ExpectPointNear(World(hit.objectId, tooth->GetReferencePoint(0, identity)), expected.point, 1e-3f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// ---- Keyboard edits ----

TEST_F(GeometryPointPicking, MandibleStepsOneMillimetreAlongXUntilTheJawsTouch)
{
    Geometry::GeometryObject* mandible = Mesh(MandibleModelId);
    const Point start = mandible->GetParameters()->objectMatrix.GetTranslation();
    for (int step = 1; step <= 2; ++step) {
        scene->MoveUpToFirstContact();
        ExpectPointNear(mandible->GetParameters()->objectMatrix.GetTranslation(),
                        Point(start.x + static_cast<float>(step), start.y, start.z), 1e-5f);
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Jaws that already collide stay where they are.
    mandible->GetParameters()->objectMatrix.SetIdentity();
    mandible->GetParameters()->objectMatrix.Translate(0.2f, 3.2f, 0.2f);
    ASSERT_TRUE(scene->CheckObjectsCollision(Mesh(MaxillaModelId), mandible));
    const Matrix colliding = mandible->GetParameters()->objectMatrix;
    scene->MoveUpToFirstContact();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mandible->GetParameters()->objectMatrix.m[i], colliding.m[i]);
}

TEST_F(GeometryPointPicking, CurrentCustomPlaneTurnsAboutItsNormalAsOneUndoStep)
{
    scene->RotateCurrentCustomPlane(0.1f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    const Point corners[3] = {Point(0, 0, 4), Point(9, 0, 4), Point(0, 6, 4)};
    auto* plane = new Measurements::CustomPlane(scene.get(), L"Plane", GeometryObjectPoint(corners[0], -1),
                                                Measurements::CustomPlane::Custom);
    plane->AppendPoint(GeometryObjectPoint(corners[1], -1), nullptr);
    plane->AppendPoint(GeometryObjectPoint(corners[2], -1), nullptr);
    scene->GetCustomPlanes().push_back(plane);
    HistoryManager::GetInstance()->ClearHistory();

    Parameters().currentPlaneIndex = 1;
    scene->RotateCurrentCustomPlane(1.0f);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    Parameters().currentPlaneIndex = 0;
    scene->RotateCurrentCustomPlane(90.0f);
    // The normal (R - P) x (Q - P) points along -z: a turn of +90 about it is -90 about z.
    const Point centre(3, 2, 4);
    for (int i = 0; i < 3; ++i) {
        const Vector offset = corners[i] - centre;
        Point turned;
        ASSERT_TRUE(plane->GetPlanePoint(i, turned));
        ExpectPointNear(turned, Point(centre.x + offset.y, centre.y - offset.x, 4), 1e-4f);
    }
    EXPECT_EQ(UndoAllSteps(), 1);
    for (int i = 0; i < 3; ++i) {
        Point restored;
        ASSERT_TRUE(plane->GetPlanePoint(i, restored));
        ExpectPointNear(restored, corners[i], 0.0f);
    }
}

} // namespace
} // namespace Tovo::Test

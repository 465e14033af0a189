// Tooth contours drawn by the segmentation job from the teeth's measurement points on a
// procedural jaw whose crowns are known: each contour closes around its own crown, lies on the
// surface (VTK's vtkCellLocator) and is one undo step; the seeded path search costs what scipy's
// Dijkstra finds on the same weighted graph; the re-spacing and placing of contour points; a run
// that fails leaves the scene as it was.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/GeometryObjectHelperData.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include "tests/geometry/ProceduralJaw.h"
#include "tests/support/PythonReference.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test::ContourDrawingOnJaw {
namespace {

using Contours::GeometryObjectHelperData;
using Contours::ToothContour;
using Geometry::GeometryObject;
using History::HistoryManager;
using Math::GeometryObjectPoint;
using Math::Point;

constexpr int MaxillaId = 0;
constexpr float CrownRadius = 2.5f;

QJsonArray Triple(double x, double y, double z) { return QJsonArray{x, y, z}; }

QJsonArray Answer(const QJsonObject& request)
{
    const QJsonArray answers =
        RunPythonReference(SourceDir() + QStringLiteral("/tests/geometry/contour_reference.py"), {request});
    return answers.isEmpty() ? QJsonArray() : answers[0].toArray();
}

// The signed number of turns the closed polygon makes around (x, y).
int WindingAround(const std::vector<GeometryObjectPoint>& points, float x, float y)
{
    double turn = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i].point;
        const Point& b = points[(i + 1) % points.size()].point;
        double step = std::atan2(b.y - y, b.x - x) - std::atan2(a.y - y, a.x - x);
        while (step > M_PI)
            step -= 2.0 * M_PI;
        while (step < -M_PI)
            step += 2.0 * M_PI;
        turn += step;
    }
    return static_cast<int>(std::lround(turn / (2.0 * M_PI)));
}

// A maxilla of three crowns (tooth indices 0, 1, 2) on a gum band, each tooth with its four
// measurement points: M0 and M1 across the crown along the arch, M2 and M3 where the crown meets
// the gum in front and behind.
class ContourDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        // Deep enough and wide enough that the faces around a tooth are all on top.
        shape.cellsX = 88;
        shape.cellsY = 48;
        shape.cell = 0.25f;
        shape.bottom = -12.0f;
        for (int t = 0; t < 3; ++t)
            shape.crowns.push_back({5.5f + 5.5f * static_cast<float>(t), 6.0f, CrownRadius, 3.0f});
        jaw = scene->AddGeometryObject(MaxillaId, L"Maxilla");
        BuildProceduralJaw(*jaw, shape);
        for (int t = 0; t < 3; ++t)
            AddTooth(t, shape.crowns[static_cast<size_t>(t)]);
    }

    void TearDown() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    Point OnJaw(float x, float y) const { return Point(x, y, shape.Height(x, y)); }

    void AddTooth(int index, const ProceduralCrown& crown)
    {
        auto* tooth = new Brackets::BracketTooth(scene.get(), index);
        const Point m[4] = {OnJaw(crown.x - 0.85f * crown.radius, crown.y), OnJaw(crown.x + 0.85f * crown.radius, crown.y),
                            OnJaw(crown.x, crown.y - crown.radius), OnJaw(crown.x, crown.y + crown.radius)};
        for (int i = 0; i < 4; ++i)
            tooth->SetMeasurementPoint(i, GeometryObjectPoint(m[i], MaxillaId), true);
        scene->GetBracketTeeth()[index] = tooth;
    }

    // Each point's distance to the jaw's surface by VTK.
    QJsonArray SurfaceDistances(const std::vector<GeometryObjectPoint>& points) const
    {
        QJsonArray vertices, faces, probes;
        for (int v = 0; v < jaw->GetVertexCount(); ++v) {
            const Point& p = jaw->GetVertices()[v].position;
            vertices.append(Triple(p.x, p.y, p.z));
        }
        for (int f = 0; f < jaw->GetFaceCount(); ++f) {
            const int* c = jaw->GetFaces()[f].corners;
            faces.append(Triple(c[0], c[1], c[2]));
        }
        for (const GeometryObjectPoint& p : points)
            probes.append(Triple(p.point.x, p.point.y, p.point.z));
        return Answer({{"kind", "distance"}, {"vertices", vertices}, {"faces", faces}, {"points", probes}});
    }

    // Declared before the scene, so that it outlives the scene it may be given to.
    SceneNotificationRecorder recorder;
    std::unique_ptr<Geometry::Geometry> scene;
    ProceduralJawShape shape;
    GeometryObject* jaw = nullptr;
};

TEST_F(ContourDrawing, ContoursFromMeasurementPointsCloseAroundEachCrownOnTheSurfaceAsOneStep)
{
    // As the batch preparation runs it: into a set of its own, pushed as one step afterwards.
    auto* set = new History::HistorySet();
    ASSERT_TRUE(scene->PrepareTeethContours(set, true));
    HistoryManager::GetInstance()->PushSet(set);
    EXPECT_EQ(scene->GetParameters().segmentationStage, 2);
    ASSERT_EQ(scene->GetToothContours().size(), 3u);
    std::vector<GeometryObjectPoint> all;
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const ToothContour* contour = scene->GetToothContour(t);
        ASSERT_NE(contour, nullptr);
        EXPECT_TRUE(contour->IsFinished());
        EXPECT_EQ(contour->GetName(), L"Tooth: " + std::to_wstring(11 + t));
        const std::vector<GeometryObjectPoint>& points = contour->GetPoints();
        ASSERT_GT(points.size(), 20u);
        // Once around its own crown, around no other; between the crown's core and its neighbours.
        for (int c = 0; c < 3; ++c) {
            const ProceduralCrown& crown = shape.crowns[static_cast<size_t>(c)];
            EXPECT_EQ(std::abs(WindingAround(points, crown.x, crown.y)), c == t ? 1 : 0) << "crown " << c;
        }
        const ProceduralCrown& own = shape.crowns[static_cast<size_t>(t)];
        for (const GeometryObjectPoint& p : points) {
            const float r = std::hypot(p.point.x - own.x, p.point.y - own.y);
            EXPECT_GT(r, CrownRadius - 1.5f);
            EXPECT_LT(r, CrownRadius + 1.0f);
            EXPECT_EQ(p.objectId, MaxillaId);
            EXPECT_GE(p.index, 0);
            EXPECT_LT(p.index, jaw->GetFaceCount());
        }
        // Neighbouring points stay close: the line is even, without jumps.
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i].point;
            const Point& b = points[(i + 1) % points.size()].point;
            EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 1.2f) << "after point " << i;
        }
        // The root-cone axis runs up out of the crown from the gum line.
        const Brackets::BracketTooth* tooth = scene->GetTooth(t);
        EXPECT_GT(tooth->GetConeAxisPoint(0).z, tooth->GetConeAxisPoint(1).z);
        all.insert(all.end(), points.begin(), points.end());
    }
    const QJsonArray distances = SurfaceDistances(all);
    ASSERT_EQ(distances.size(), static_cast<int>(all.size()));
    for (int i = 0; i < distances.size(); ++i)
        EXPECT_LT(distances[i].toDouble(), 1e-4) << "point " << i;

    // One undo step takes every contour away again; redo brings them back as they were.
    const std::vector<GeometryObjectPoint> first = scene->GetToothContour(1)->GetPoints();
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_TRUE(scene->GetToothContours().empty());
    RedoAllSteps();
    ASSERT_NE(scene->GetToothContour(1), nullptr);
    const std::vector<GeometryObjectPoint>& again = scene->GetToothContour(1)->GetPoints();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].point, first[i].point);
}

TEST_F(ContourDrawing, PickedPointsAroundACrownAreJoinedIntoAClosedContourAsOneStep)
{
    // Four points picked on the gum around the middle crown, a quarter turn apart.
    const ProceduralCrown& crown = shape.crowns[1];
    auto* picked = new ToothContour(scene.get());
    const float reach = CrownRadius + 0.3f;
    for (int k = 0; k < 4; ++k) {
        const float angle = static_cast<float>(M_PI) * 0.5f * static_cast<float>(k) + 0.3f;
        picked->GetPoints().emplace_back(
            OnJaw(crown.x + reach * std::cos(angle), crown.y + reach * std::sin(angle)), MaxillaId, -1);
    }
    const std::vector<GeometryObjectPoint> before = picked->GetPoints();
    scene->GetToothContours()[1] = picked;
    scene->GetParameters().contourEditTooth = 1;
    ASSERT_TRUE(scene->CreateToothContour());
    EXPECT_TRUE(picked->IsFinished());
    const std::vector<GeometryObjectPoint> after = picked->GetPoints();
    ASSERT_GT(after.size(), 20u);
    for (int c = 0; c < 3; ++c) {
        const ProceduralCrown& other = shape.crowns[static_cast<size_t>(c)];
        EXPECT_EQ(std::abs(WindingAround(after, other.x, other.y)), c == 1 ? 1 : 0) << "crown " << c;
    }
    const QJsonArray distances = SurfaceDistances(after);
    ASSERT_EQ(distances.size(), static_cast<int>(after.size()));
    for (int i = 0; i < distances.size(); ++i)
        EXPECT_LT(distances[i].toDouble(), 1e-4) << "point " << i;

    // Undo gives back the picked points, open; redo the drawn contour.
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_FALSE(picked->IsFinished());
    ASSERT_EQ(picked->GetPoints().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(picked->GetPoints()[i].point, before[i].point);
    RedoAllSteps();
    EXPECT_TRUE(picked->IsFinished());
    ASSERT_EQ(picked->GetPoints().size(), after.size());
    EXPECT_EQ(picked->GetPoints().back().point, after.back().point);
}

TEST_F(ContourDrawing, SeededPathCostsWhatScipyDijkstraFindsInTheSameRegion)
{
    // The region of the path from M2 to M3 of the middle tooth: the faces around it, without the
    // crown's core and without what lies behind the plane through M2, M3 and the axis.
    const Brackets::BracketTooth* tooth = scene->GetTooth(1);
    std::vector<GeometryObjectPoint> anchors;
    for (int i = 0; i < 4; ++i)
        anchors.push_back(tooth->GetMeasurementPoint(i));
    ToothContour contour(scene.get());
    std::vector<int> region;
    contour.SelectObjectFacesAroundPoints(region, anchors, false);
    ASSERT_FALSE(region.empty());
    GeometryObjectHelperData data(jaw);
    ASSERT_TRUE(data.ClearShortestPathVertexDat(region));
    const Point& m0 = anchors[0].point;
    const Point& m1 = anchors[1].point;
    const Point& m2 = anchors[2].point;
    const Point& m3 = anchors[3].point;
    const Point bottom((m0.x + m1.x) / 2, (m0.y + m1.y) / 2, (m0.z + m1.z) / 2);
    const Point top((m2.x + m3.x) / 2, (m2.y + m3.y) / 2, (m2.z + m3.z) / 2);
    data.ExcludeBehindPlane(bottom, m2, m3);
    data.ExcludeToothCore(top, bottom, m0, m1, m2, m3);

    const ProceduralCrown& crown = shape.crowns[1];
    const int start = shape.TopVertex(static_cast<int>(std::lround(crown.x / shape.cell)),
                                      static_cast<int>(std::lround((crown.y - CrownRadius) / shape.cell)));
    const int end = shape.TopVertex(static_cast<int>(std::lround(crown.x / shape.cell)),
                                    static_cast<int>(std::lround((crown.y + CrownRadius) / shape.cell)));
    std::vector<bool> allowed(static_cast<size_t>(jaw->GetVertexCount()));
    for (int v = 0; v < jaw->GetVertexCount(); ++v)
        allowed[static_cast<size_t>(v)] = data.GetPathRecords()[v].allowed != 0;
    ASSERT_TRUE(allowed[static_cast<size_t>(end)]);
    std::vector<GeometryObjectPoint> path;
    ASSERT_TRUE(ToothContour::FindPathInRegion(path, &data, start, end));
    const float found = data.GetPathRecords()[end].distance;

    // The plane through M2, M3 and the axis is x = crown.x, facing -x: the region keeps the
    // vertices up to 1.5 beyond it and none further.
    int nearSide = 0;
    for (int v = 0; v < jaw->GetVertexCount(); ++v) {
        const float x = jaw->GetVertices()[v].position.x;
        if (allowed[static_cast<size_t>(v)]) {
            EXPECT_LE(x, crown.x + 1.5f + 1e-3f) << "vertex " << v;
            nearSide += x > crown.x + 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(nearSide, 0);
    // The path keeps to that side: every point left of the crown's middle (or at most 1.5 beyond).
    for (const GeometryObjectPoint& p : path)
        EXPECT_LT(p.point.x, crown.x + 1.5f + 1e-4f);

    // scipy: edges into the vertices the region allows, each costing its length times the
    // concavity weight of the vertex it leads to.
    const double* weights = jaw->GetConcavity();
    QJsonArray edges;
    for (int f = 0; f < jaw->GetFaceCount(); ++f) {
        const int* c = jaw->GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k) {
            const int u = c[k], v = c[(k + 1) % 3];
            const Point& a = jaw->GetVertices()[u].position;
            const Point& b = jaw->GetVertices()[v].position;
            const double length = std::sqrt(std::pow(double(a.x) - b.x, 2) + std::pow(double(a.y) - b.y, 2) +
                                            std::pow(double(a.z) - b.z, 2));
            // Each edge is in two faces, once each way: both directions come out once.
            if (allowed[static_cast<size_t>(v)])
                edges.append(Triple(u, v, length * weights[v]));
        }
    }
    const QJsonArray reference =
        Answer({{"kind", "dijkstra"}, {"count", jaw->GetVertexCount()}, {"edges", edges}, {"start", start}});
    ASSERT_EQ(reference.size(), jaw->GetVertexCount());
    EXPECT_NEAR(found, reference[end].toDouble(), 1e-4 * reference[end].toDouble());
}

TEST_F(ContourDrawing, RespacingKeepsEvenGapsAndPlacingPutsPointsOnTheRegion)
{
    // Five points on a line, 4.1 long: 20 targets 0.205 apart; the first, the first more than 0.8
    // beyond it (0.82), then every first at least 0.5 beyond the last kept (three targets on).
    std::vector<GeometryObjectPoint> line;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.1f})
        line.emplace_back(Point(x, 1.0f, 0.0f), MaxillaId, 7);
    ToothContour::ResamplePoints(line);
    const std::vector<float> expected = {0.0f, 0.82f, 1.435f, 2.05f, 2.665f, 3.28f, 3.895f};
    ASSERT_EQ(line.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line[i].point.x, expected[i], 1e-5f) << i;
        EXPECT_EQ(line[i].index, -1);
        EXPECT_EQ(line[i].objectId, MaxillaId);
    }
    std::vector<GeometryObjectPoint> four(4, GeometryObjectPoint(Point(1, 1, 0), MaxillaId, 0));
    ToothContour::ResamplePoints(four);
    EXPECT_TRUE(four.empty());

    // Placing on the flat gum between the crowns, along the region's mean normal.
    ToothContour contour(scene.get());
    std::vector<int> region;
    for (int f = 0; f < 2 * shape.cellsX * shape.cellsY; ++f)
        region.push_back(f);
    const Point onGum = OnJaw(8.25f, 1.1f);
    std::vector<GeometryObjectPoint> points = {GeometryObjectPoint(Point(8.25f, 1.1f, 0.4f), MaxillaId, -1),
                                               GeometryObjectPoint(onGum, MaxillaId, -1),
                                               GeometryObjectPoint(Point(8.25f, 1.1f, 9.0f), MaxillaId, -1)};
    contour.ProjectPointsOntoRegion(region, points);
    // The point 9 above the gum is far from every face and dropped; the others land on the gum.
    ASSERT_EQ(points.size(), 2u);
    for (const GeometryObjectPoint& p : points) {
        EXPECT_FLOAT_EQ(p.point.x, 8.25f);
        EXPECT_FLOAT_EQ(p.point.y, 1.1f);
        EXPECT_NEAR(p.point.z, 0.0f, 1e-6f);
        ASSERT_GE(p.index, 0);
        EXPECT_GT(jaw->GetFaces()[p.index].normal.z * jaw->GetFaces()[p.index].normal.z, 0.99f);
    }
    // A single point cannot be placed as a list.
    std::vector<GeometryObjectPoint> single = {GeometryObjectPoint(onGum, MaxillaId, -1)};
    contour.ProjectPointsOntoRegion(region, single);
    EXPECT_TRUE(single.empty());

    // No hit along a direction within the face plane: the point falls inside the face of the
    // nearest corner within 1, between 0.2 and 0.7 of the way to its other corners.
    const int face = 2 * (10 * shape.cellsX + 4);
    const std::vector<int> one = {face};
    const std::vector<GeometryObjectPoint> near = {GeometryObjectPoint(Point(1.0f, 2.5f, 0.9f), MaxillaId, -1)};
    // Without a direction (the mean normal of a closed region is zero) nothing is hit either: the
    // point does not stay where it is, off the surface.
    const std::vector<GeometryObjectPoint> above = {GeometryObjectPoint(Point(1.1f, 2.55f, 0.3f), MaxillaId, -1)};
    const GeometryObjectPoint fallen = contour.PlacePointOnRegion(one, above, 0, Math::VectorD());
    EXPECT_EQ(fallen.index, face);
    EXPECT_EQ(fallen.point.z, 0.0f);
    const GeometryObjectPoint placed = contour.PlacePointOnRegion(one, near, 0, Math::VectorD(1, 0, 0));
    ASSERT_EQ(placed.index, face);
    const int* c = jaw->GetFaces()[face].corners;
    const Point& a = jaw->GetVertices()[c[0]].position;
    const Point& b = jaw->GetVertices()[c[1]].position;
    const Point& d = jaw->GetVertices()[c[2]].position;
    EXPECT_EQ(placed.point.z, 0.0f);
    // Barycentric weights of the placed point: inside, no corner's share above 0.8.
    const double area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
    const double wb = ((placed.point.x - a.x) * (d.y - a.y) - (d.x - a.x) * (placed.point.y - a.y)) / area;
    const double wd = ((b.x - a.x) * (placed.point.y - a.y) - (placed.point.x - a.x) * (b.y - a.y)) / area;
    for (double w : {1.0 - wb - wd, wb, wd}) {
        EXPECT_GT(w, 0.0);
        EXPECT_LT(w, 0.8 + 1e-6);
    }
}

TEST_F(ContourDrawing, AFailedRunLeavesTheContoursTheStageAndTheHistoryAsTheyWere)
{
    // The contours of all teeth are drawn, then the contour-edit tooth's picked points cannot be
    // joined (they name a mesh the scene lacks): the run fails and takes every drawn contour back.
    auto* picked = new ToothContour(scene.get());
    for (int i = 0; i < 4; ++i)
        picked->GetPoints().emplace_back(Point(float(i), 9.0f, 0.0f), 0x7777, 0);
    scene->GetToothContours()[20] = picked;
    scene->GetParameters().contourEditTooth = 20;
    scene->GetParameters().segmentationStage = 1;
    Geometry::GeometryJobContour job(scene.get());
    job.SetSteps(false, false, false, true, false, true, true, nullptr, true);
    job.Run(nullptr, L"Job");
    EXPECT_FALSE(job.GetResult());
    ASSERT_EQ(scene->GetToothContours().size(), 1u);
    EXPECT_EQ(scene->GetToothContour(20)->GetPoints().size(), 4u);
    EXPECT_FALSE(scene->GetToothContour(20)->IsFinished());
    EXPECT_EQ(scene->GetParameters().segmentationStage, 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // Completing picked contours with nothing picked fails at once; the launcher still takes the
    // parameter snapshot into the caller's set, sets the stage and notifies, and answers false.
    delete picked;
    scene->GetToothContours().clear();
    History::HistorySet set;
    scene->AddObserver(&recorder);
    EXPECT_FALSE(scene->CreateToothContours(&set));
    EXPECT_EQ(scene->GetParameters().segmentationStage, 2);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateGeometry", "UpdateState", "StateModified"}));
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    set.Execute();
    EXPECT_EQ(scene->GetParameters().segmentationStage, 1) << "the snapshot holds the stage before";
}

} // namespace
} // namespace Tovo::Test::ContourDrawingOnJaw

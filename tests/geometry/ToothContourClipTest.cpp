// Clipping a tooth out of a procedural jaw along a ring of contour points around a dome crown:
// the cut re-triangulates the jaw without gaps or overlaps (the mesh stays closed, consistently
// wound and keeps its volume), its edges close into one loop on the ring, and the tooth that the
// separation finds covers the ring's analytic polygon. The segmentation job's clipping step on a
// jaw of two crowns: tooth objects over the rings, a closed gum in place of the jaw model, one
// undo step, and a failing tooth that leaves the scene as it was. The construction points the clip
// states and the contact step keep only when asked.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include "tests/geometry/CrownJawScene.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Tovo::Test::CrownJaw {
namespace {

class ToothContourClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        jaw = scene.AddGeometryObject(JawId, L"Upper jaw");
        ASSERT_NE(jaw, nullptr);
        BuildProceduralJaw(*jaw, shape);
        mesh = MakeWorkMesh(*jaw);
        for (size_t f = 0; f < mesh.faces.size(); ++f)
            selected.push_back(static_cast<int>(f));
    }

    // A ring of count points of radius r around the crown on the jaw's top, counter-clockwise
    // seen from above.
    void PlaceRing(ToothContour& contour, int count, float r)
    {
        for (int k = 0; k < count; ++k) {
            const double a = 2.0 * M_PI * k / count;
            contour.GetPoints().push_back(PointOnTop(*jaw, shape, CentreX + r * static_cast<float>(std::cos(a)),
                                                     CentreY + r * static_cast<float>(std::sin(a))));
        }
    }

    const ProceduralJawShape shape = CrownSlab();
    Geometry::Geometry scene;
    Geometry::GeometryObject* jaw = nullptr;
    WorkMesh mesh;
    std::vector<int> selected;
};

TEST_F(ToothContourClip, RingCutsTheCrownOutAlongTheContour)
{
    constexpr int Count = 24;
    constexpr float Radius = 2.6f;
    const double volumeBefore = SignedVolume(mesh);
    ASSERT_LT(volumeBefore, 0.0);
    ToothContour contour(&scene);
    PlaceRing(contour, Count, Radius);

    ASSERT_TRUE(contour.ClipToothByToothContour(mesh.faces, mesh.vertices, selected));

    // The cut only re-triangulates: closed, consistently wound, the same volume.
    EXPECT_TRUE(IsClosedAndConsistent(mesh));
    EXPECT_NEAR(SignedVolume(mesh), volumeBefore, 1e-6 * std::fabs(volumeBefore));
    // The faces made by the cut are among the selected ones.
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        if (!mesh.faces[f].split) {
            ASSERT_NE(std::find(selected.begin(), selected.end(), static_cast<int>(f)), selected.end()) << f;
        }
    }

    // The cut edges of all states join into one closed loop lying on the ring.
    ASSERT_EQ(contour.GetClipStates().size(), static_cast<size_t>(Count));
    std::map<int, int> nextOf;
    size_t edgeCount = 0;
    for (const Contours::ToothContourClipState& state : contour.GetClipStates()) {
        EXPECT_FALSE(state.GetCutEdges().empty());
        for (const Math::MeshEdge& edge : state.GetCutEdges()) {
            EXPECT_TRUE(nextOf.emplace(edge.firstVertex, edge.secondVertex).second) << edge.firstVertex;
            ++edgeCount;
            const Math::VectorD& p = mesh.vertices[static_cast<size_t>(edge.firstVertex)].position;
            EXPECT_NEAR(std::hypot(p.x - CentreX, p.y - CentreY), Radius, 0.05);
        }
    }
    ASSERT_FALSE(nextOf.empty());
    int walker = nextOf.begin()->first;
    size_t steps = 0;
    do {
        ASSERT_EQ(nextOf.count(walker), 1u) << "the loop breaks at " << walker;
        walker = nextOf[walker];
        ++steps;
    } while (walker != nextOf.begin()->first && steps <= edgeCount);
    EXPECT_EQ(steps, edgeCount);

    // The separation finds the crown inside the ring: its projection covers the ring's polygon.
    Contours::WorkMeshConnections::RemoveSkippedFaces(mesh.faces);
    ASSERT_TRUE(contour.FindClipedTeeth(mesh.faces, mesh.vertices, ToothCode));
    double projected = 0.0;
    for (const WorkFace& face : mesh.faces) {
        if (face.split || face.label != ToothCode)
            continue;
        const Math::VectorD& p0 = mesh.vertices[static_cast<size_t>(face.corners[0])].position;
        const Math::VectorD& p1 = mesh.vertices[static_cast<size_t>(face.corners[1])].position;
        const Math::VectorD& p2 = mesh.vertices[static_cast<size_t>(face.corners[2])].position;
        projected += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5;
        for (const Math::VectorD* p : {&p0, &p1, &p2})
            EXPECT_LT(std::hypot(p->x - CentreX, p->y - CentreY), Radius + 0.15);
    }
    const double polygon = 0.5 * Count * Radius * Radius * std::sin(2.0 * M_PI / Count);
    EXPECT_NEAR(projected, polygon, 0.03 * polygon);
}

// The clipping asks its states to keep no construction points; a state asked keeps the cutting
// plane's three points (the segment's end, 3 along the average normal from its start, its start),
// three zero points for each of its two neighbour planes, and the corners of its near faces.
TEST_F(ToothContourClip, AStateKeepsItsConstructionPointsOnlyWhenAsked)
{
    ToothContour contour(&scene);
    PlaceRing(contour, 12, 2.6f);
    ASSERT_TRUE(contour.ClipToothByToothContour(mesh.faces, mesh.vertices, selected));
    std::vector<Contours::ToothContourClipState>& states = contour.GetClipStates();
    for (const Contours::ToothContourClipState& state : states)
        EXPECT_TRUE(state.GetConstructionPoints().empty());

    Contours::ToothContourClipState& state = states[3];
    const Math::VectorD start(contour.GetPoints()[3].point);
    const Math::VectorD end(contour.GetPoints()[4].point);
    const Math::VectorD normal = state.GetAverageNormal();
    const Math::PlaneD before = state.GetCuttingPlane();
    state.BuildInitialPlane(true);
    EXPECT_NEAR(state.GetCuttingPlane().normal.Dot(before.normal), 1.0, 1e-12);
    EXPECT_NEAR(state.GetCuttingPlane().d, before.d, 1e-9);
    const std::vector<Math::VectorD> plane = {end, start + normal.Scale(3.0), start};
    ASSERT_EQ(state.GetConstructionPoints().size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR((state.GetConstructionPoints()[k] - plane[k]).Length(), 0.0, 1e-6) << k;

    state.LinkWithNeighbours(states, true);
    ASSERT_EQ(state.GetConstructionPoints().size(), 9u);
    for (size_t k = 3; k < 9; ++k)
        EXPECT_EQ(state.GetConstructionPoints()[k].Length(), 0.0) << k;

    state.CollectNearFaces(mesh.faces, mesh.vertices, selected, true);
    const std::vector<int>& near = state.GetNearFaces();
    ASSERT_FALSE(near.empty());
    ASSERT_EQ(state.GetConstructionPoints().size(), 9u + 3u * near.size());
    for (size_t f = 0; f < near.size(); ++f) {
        for (size_t k = 0; k < 3; ++k) {
            const int corner = mesh.faces[static_cast<size_t>(near[f])].corners[k];
            EXPECT_EQ((state.GetConstructionPoints()[9 + 3 * f + k] - mesh.vertices[static_cast<size_t>(corner)].position)
                          .Length(),
                      0.0);
        }
    }
    // Every near face has a corner within 2.5 segment lengths of the segment's line.
    const double radius = (end - start).Length() * 2.5;
    for (int index : near) {
        double nearest = 1e9;
        for (int corner : mesh.faces[static_cast<size_t>(index)].corners) {
            const Math::VectorD p = mesh.vertices[static_cast<size_t>(corner)].position;
            Math::VectorD u = end - start;
            u.Normalize();
            nearest = std::min(nearest, (p - start - u.Scale((p - start).Dot(u))).Length());
        }
        EXPECT_LT(nearest, radius) << index;
    }

    // A copy keeps the points; a reset does not clear them.
    const Contours::ToothContourClipState copy(state);
    EXPECT_EQ(copy.GetConstructionPoints().size(), state.GetConstructionPoints().size());
    state.Reset();
    EXPECT_EQ(state.GetConstructionPoints().size(), copy.GetConstructionPoints().size());
}

TEST_F(ToothContourClip, WithoutTheContoursMeshNothingIsCut)
{
    ToothContour contour(&scene);
    PlaceRing(contour, 8, 2.6f);
    for (Math::GeometryObjectPoint& point : contour.GetPoints())
        point.objectId = JawId + 1;
    const size_t faceCount = mesh.faces.size();
    LogCapture log;
    EXPECT_FALSE(contour.ClipToothByToothContour(mesh.faces, mesh.vertices, selected));
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("ToothContour::ClipToothByToothContour object not found")));
    EXPECT_EQ(mesh.faces.size(), faceCount);

    ToothContour empty(&scene);
    EXPECT_FALSE(empty.ClipToothByToothContour(mesh.faces, mesh.vertices, selected));
    EXPECT_EQ(mesh.faces.size(), faceCount);
}

TEST_F(ToothContourClip, SnappedPointsTakeTheFaceUnderThemAndFarOnesAreDropped)
{
    // Points over the slab's top (on the gum, on the crown's side, a little above the surface)
    // go to the top face under them, found by the grid's face numbering; points 3 or more from
    // every corner go.
    struct Case
    {
        float x, y, lift;
        bool kept;
    };
    const Case cases[] = {{1.1f, 1.3f, 0.0f, true},   {CentreX + 1.6f, CentreY - 0.7f, 0.0f, true},
                          {9.4f, 2.2f, 0.5f, true},   {CentreX, CentreY, 7.5f, false},
                          {3.0f, 3.0f, -6.5f, false}, {10.6f, 1.9f, 2.9f, true}};
    ToothContour contour(&scene);
    std::vector<int> expected;
    for (const Case& c : cases) {
        Math::GeometryObjectPoint point = PointOnTop(*jaw, shape, c.x, c.y);
        if (c.kept)
            expected.push_back(point.index);
        point.point.z += c.lift;
        point.index = -1;
        contour.GetPoints().push_back(point);
    }
    contour.SnapPointsToWorkMesh(mesh.faces, mesh.vertices, nullptr);
    std::vector<int> snapped;
    for (const Math::GeometryObjectPoint& point : contour.GetPoints())
        snapped.push_back(point.index);
    EXPECT_EQ(snapped, expected);
}

TEST_F(JawClipping, TheJawBecomesTwoTeethAndAClosedGumAsOneUndoStep)
{
    const double jawVolume = SignedVolume(Faces(*jaw));
    LogCapture log;
    ASSERT_TRUE(Clip()) << log.Lines().join('\n').toStdString();

    EXPECT_EQ(scene.GetGeometryObject(JawId), nullptr);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 4);
    Geometry::GeometryObject* gum = scene.GetGeometryObject(0x700);
    ASSERT_NE(gum, nullptr);
    const WorkMesh gumMesh = Faces(*gum);
    EXPECT_TRUE(IsClosedAndConsistent(gumMesh));
    // The gum keeps the slab and loses the crowns above the rings: less than the jaw, more than
    // the flat slab without crowns.
    const double slab = 22.0 * 10.0 * 3.0;
    EXPECT_LT(SignedVolume(gumMesh), -slab + 1.0);
    EXPECT_GT(SignedVolume(gumMesh), jawVolume + 5.0);

    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        Geometry::GeometryObject* tooth = scene.GetGeometryObject((11 + t) << 8);
        ASSERT_NE(tooth, nullptr) << log.Lines().join('\n').toStdString();
        EXPECT_EQ(tooth->GetName(), t == 0 ? L"Tooth: 11" : L"Tooth: 12");
        const float x = centres[static_cast<size_t>(t)];
        double projected = 0.0;
        const WorkMesh crown = Faces(*tooth);
        for (const WorkFace& face : crown.faces) {
            const Math::VectorD& p0 = crown.vertices[static_cast<size_t>(face.corners[0])].position;
            const Math::VectorD& p1 = crown.vertices[static_cast<size_t>(face.corners[1])].position;
            const Math::VectorD& p2 = crown.vertices[static_cast<size_t>(face.corners[2])].position;
            projected += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5;
            for (const Math::VectorD* p : {&p0, &p1, &p2})
                EXPECT_LT(std::hypot(p->x - x, p->y - 5.0), Ring + 0.15);
        }
        const double polygon = 0.5 * RingPoints * Ring * Ring * std::sin(2.0 * M_PI / RingPoints);
        EXPECT_NEAR(projected, polygon, 0.03 * polygon);
    }

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene.GetGeometryObject(JawId), jaw);
    EXPECT_EQ(scene.GetGeometryObject(0x700), nullptr);
    EXPECT_EQ(scene.GetGeometryObject(11 << 8), nullptr);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
}

TEST_F(JawClipping, AToothThatCannotBeClippedLeavesTheSceneAsItWas)
{
    // The second tooth's contour points at a mesh the scene does not hold.
    for (Math::GeometryObjectPoint& point : scene.GetToothContour(1)->GetPoints())
        point.objectId = JawId + 5;
    const std::vector<Geometry::GeometryObject*> objects = scene.GetObjects();
    const std::vector<Math::GeometryObjectPoint> points = scene.GetToothContour(1)->GetPoints();
    const std::vector<Math::GeometryObjectPoint> firstPoints = scene.GetToothContour(0)->GetPoints();
    LogCapture log;
    std::vector<int> failed;
    EXPECT_FALSE(Clip(&failed));
    EXPECT_EQ(failed, std::vector<int>{1});
    EXPECT_TRUE(log.Lines().contains(
        QByteArray("GeometryJobContour::ClipUpperJawByTeethContour failed for Tooth: 12 ")));
    EXPECT_EQ(scene.GetObjects(), objects);
    EXPECT_EQ(scene.GetParameters().segmentationStage, 3);
    for (const auto& [contour, before] :
         {std::make_pair(scene.GetToothContour(0), firstPoints), std::make_pair(scene.GetToothContour(1), points)}) {
        ASSERT_EQ(contour->GetPoints().size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(contour->GetPoints()[i].point.x, before[i].point.x);
            EXPECT_EQ(contour->GetPoints()[i].point.y, before[i].point.y);
        }
    }
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// Two crowns whose rings come 0.5 apart: the contact step removes the jaw's faces in the gap
// between them, and with keepPoints the corners of the removed faces go to the contour's plane
// points.
class ContactGap : public JawClipping {
protected:
    void SetUp() override
    {
        centres = {{7.0f, 7.0f + 2.0f * Ring + 0.5f}};
        BuildScene();
    }
};

TEST_F(ContactGap, RemovedFacesKeepTheirCornersOnlyWhenAsked)
{
    ToothContour* own = scene.GetToothContour(0);
    own->FindNeighbours(0);
    ASSERT_EQ(own->GetRightNeighbour(), 1);
    own->FindContactZone();
    ASSERT_GT((own->GetContactStart() - own->GetContactEnd()).Length(), 0.1);

    WorkMesh plain = Faces(*jaw);
    WorkMesh kept = plain;
    std::vector<int> selected;
    for (size_t f = 0; f < plain.faces.size(); ++f)
        selected.push_back(static_cast<int>(f));
    EXPECT_EQ(own->RemoveContactFaces(plain.faces, plain.vertices, selected, 0, false),
              static_cast<int>(selected.size()));
    EXPECT_TRUE(own->GetPlanePoints().empty());

    own->RemoveContactFaces(kept.faces, kept.vertices, selected, 0, true);
    std::vector<Math::VectorD> expected;
    size_t removed = 0;
    for (size_t f = 0; f < kept.faces.size(); ++f) {
        ASSERT_EQ(kept.faces[f].split, plain.faces[f].split) << f;
        if (!kept.faces[f].split)
            continue;
        ++removed;
        // A removed face lies in the gap between the crowns (within 2 of an end of the contact
        // zone, which lies in the gap, 0.25 wide).
        const Math::VectorD& p = kept.vertices[static_cast<size_t>(kept.faces[f].corners[0])].position;
        EXPECT_LT(std::fabs(p.x - 0.5 * (centres[0] + centres[1])), 2.5) << f;
        for (int corner : kept.faces[f].corners)
            expected.push_back(kept.vertices[static_cast<size_t>(corner)].position);
    }
    EXPECT_GT(removed, 0u);
    const std::vector<Math::VectorD>& points = own->GetPlanePoints();
    ASSERT_EQ(points.size(), expected.size());
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_EQ((points[k] - expected[k]).Length(), 0.0) << k;
}

} // namespace
} // namespace Tovo::Test::CrownJaw

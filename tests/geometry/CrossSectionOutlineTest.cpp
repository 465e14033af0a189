// The mid-sagittal outline of a scene's meshes against VTK's vtkCutter on the same placed mesh,
// and the choice of meshes, colours and cut faces.
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"

#include "tovo/geometry/CrossSectionOutline.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Tovo::Geometry::CrossSectionOutline;
using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

/// A closed torus around z (ring radius ring, tube radius tube), u x v quads split in two.
void MakeTorus(GeometryObject& object, float ring, float tube, int u, int v)
{
    // The torus has no seam vertices: the index formula below wraps round, so u * v vertices and
    // two triangles per quad suffice. With u = 90 and v = 24 that is 2160 vertices and 4320 faces.
    object.CreateVertices(u * v);
    object.CreateFaces(2 * u * v);
    for (int i = 0; i < u; ++i)
        for (int j = 0; j < v; ++j) {
            // In the object's own coordinates x is zero where i + 0.37 equals u / 4 or 3u / 4.
            // Those are 10 and 30 for u = 40, and 22.5 and 67.5 for u = 90, so the fraction 0.37
            // misses them.
            const double a = 2.0 * M_PI * (i + 0.37) / u; // no vertex exactly on x = 0
            const double b = 2.0 * M_PI * j / v;
            const double r = ring + tube * std::cos(b);
            object.GetVertices()[i * v + j].position =
                Point(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                      static_cast<float>(tube * std::sin(b)));
        }
    int f = 0;
    for (int i = 0; i < u; ++i)
        for (int j = 0; j < v; ++j) {
            // The modulo closes the surface in both directions. For u = 40, v = 12, the last quad
            // (i = 39, j = 11) gets a = 479, b = 11, c = 0 and d = 468.
            const int a = i * v + j, b = ((i + 1) % u) * v + j, c = ((i + 1) % u) * v + (j + 1) % v,
                      d = i * v + (j + 1) % v;
            // Both triangles share the diagonal, one running from a to c and the other from c to
            // a, which keeps the winding consistent over the quad.
            object.GetFaces()[f++] = Face(a, c, b);
            object.GetFaces()[f++] = Face(a, d, c);
        }
    object.RecalculateGeometry();
}

// Each test gets its own scene, but the history is a singleton that outlives it. It is therefore
// emptied before a test, and again before the scene is destroyed, since it can hold commands that
// refer to that scene.
class CrossSectionOutlineTest : public ::testing::Test {
protected:
    void SetUp() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    std::unique_ptr<Tovo::Geometry::Geometry> scene = std::make_unique<Tovo::Geometry::Geometry>();
};

// The two results are compared as sets: neither the order of the segments nor the direction of
// each one has to agree with the reference.
TEST_F(CrossSectionOutlineTest, SegmentsEqualVtkCutterOnThePlacedMesh)
{
    GeometryObject* torus = scene->AddGeometryObject(0, L"Jaw");
    MakeTorus(*torus, 25.0f, 6.0f, 90, 24);
    // Placed off the plane's centre and tilted, so that the world matrix matters.
    Matrix placement;
    placement.Translate(3.0f, -2.0f, 4.0f);
    placement.RotateY(20.0f);
    placement.RotateX(-10.0f);
    torus->SetMatrix(placement, nullptr);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    const std::vector<CrossSectionOutline::Segment> ours = CrossSectionOutline::CollectSegments(*scene);
    Matrix world;
    // The reference gets the matrix the scene reports for the object, not the placement set above,
    // so both sides cut the mesh where the scene really puts it.
    scene->GetObjectMatrix(world, 0);

    // Vertices go out unplaced, with the matrix beside them. The plane is given in world
    // coordinates, through the origin with its normal along +x.
    QJsonArray vertices, faces, matrix;
    for (int i = 0; i < torus->GetVertexCount(); ++i) {
        const Point& p = torus->GetVertices()[i].position;
        vertices.append(QJsonArray{p.x, p.y, p.z});
    }
    for (int i = 0; i < torus->GetFaceCount(); ++i) {
        const Face& face = torus->GetFaces()[i];
        faces.append(QJsonArray{face.corners[0], face.corners[1], face.corners[2]});
    }
    for (double value : world.m)
        matrix.append(value);
    const QJsonArray answers = Tovo::Test::RunPythonReference(
        Tovo::Test::SourceDir() + QStringLiteral("/tests/geometry/cross_section_reference.py"),
        {QJsonObject{{"vertices", vertices},
                     {"faces", faces},
                     {"matrix", matrix},
                     {"origin", QJsonArray{0, 0, 0}},
                     {"normal", QJsonArray{1, 0, 0}}}});
    ASSERT_EQ(answers.size(), 1);
    const QJsonArray theirs = answers[0].toArray();
    // A lower bound on the reference keeps two empty or nearly empty results from passing as
    // equal.
    ASSERT_GT(theirs.size(), 40);
    ASSERT_EQ(static_cast<int>(ours.size()), theirs.size());

    const auto at = [](const QJsonValue& value) {
        const QJsonArray p = value.toArray();
        return Point(static_cast<float>(p[0].toDouble()), static_cast<float>(p[1].toDouble()),
                     static_cast<float>(p[2].toDouble()));
    };
    const auto near = [](const Point& a, const Point& b) { return (a - b).Length() < 1e-3f; };
    // Each reference segment may be claimed once. As the counts are equal, a partner for every one
    // of our segments means that no reference segment is left over; without the flags, a duplicate
    // of ours could hide a missing one.
    std::vector<bool> matched(static_cast<std::size_t>(theirs.size()), false);
    for (const CrossSectionOutline::Segment& segment : ours) {
        EXPECT_NEAR(segment.from.x, 0.0f, 1e-4f);
        EXPECT_NEAR(segment.to.x, 0.0f, 1e-4f);
        bool found = false;
        for (int k = 0; k < theirs.size() && !found; ++k) {
            const QJsonArray pair = theirs[k].toArray();
            const Point a = at(pair[0]), b = at(pair[1]);
            if (!matched[static_cast<std::size_t>(k)] &&
                ((near(segment.from, a) && near(segment.to, b)) || (near(segment.from, b) && near(segment.to, a)))) {
                matched[static_cast<std::size_t>(k)] = true;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no VTK segment at (" << segment.from.y << ", " << segment.from.z << ") - ("
                           << segment.to.y << ", " << segment.to.z << ")";
    }
}

TEST_F(CrossSectionOutlineTest, HiddenMeshesAndGroupsAreLeftOutAndGroupsLendTheirColour)
{
    GeometryObject* jaw = scene->AddGeometryObject(0, L"Jaw");
    MakeTorus(*jaw, 25.0f, 5.0f, 40, 12);
    jaw->GetParameters()->color = Tovo::Math::Color(0.2f, 0.4f, 0.6f, 1.0f);
    GeometryObject* other = scene->AddGeometryObject(0x10000, L"Other");
    MakeTorus(*other, 10.0f, 2.0f, 40, 12);
    other->GetParameters()->color = Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f);

    // The count with both meshes visible is the baseline for the hidden and the grouped case.
    const std::size_t both = CrossSectionOutline::CollectSegments(*scene).size();
    other->GetParameters()->visible = false;
    const std::vector<CrossSectionOutline::Segment> jawOnly = CrossSectionOutline::CollectSegments(*scene);
    ASSERT_FALSE(jawOnly.empty());
    EXPECT_LT(jawOnly.size(), both);
    // Blue tells the meshes apart: 0.6 for the jaw, 0 for the other.
    for (const auto& segment : jawOnly)
        EXPECT_FLOAT_EQ(segment.color.b, 0.6f);
    // Shown again before grouping, as the grouped count must equal the baseline.
    other->GetParameters()->visible = true;

    Tovo::Geometry::GeometryGroup* group = scene->AddGroup(QStringLiteral("Both"), false, true, true);
    ASSERT_NE(group, nullptr);
    group->GetParameters()->color = Tovo::Math::Color(0.0f, 1.0f, 0.0f, 1.0f);
    const std::vector<CrossSectionOutline::Segment> grouped = CrossSectionOutline::CollectSegments(*scene);
    EXPECT_EQ(grouped.size(), both);
    // Neither mesh has a green of 1 (0.4 and 0), so this value can only come from the group.
    for (const auto& segment : grouped)
        EXPECT_FLOAT_EQ(segment.color.g, 1.0f);
    // A hidden group hides its meshes even though they are visible themselves.
    group->GetParameters()->visible = false;
    EXPECT_TRUE(CrossSectionOutline::CollectSegments(*scene).empty());
}

TEST_F(CrossSectionOutlineTest, EachCutFaceGivesOneSegmentAndAVertexOnThePlaneCountsAsFront)
{
    // With an identity scene matrix the vertex positions below are world positions, and the sign
    // of x alone decides the side.
    scene->GetParameters().sceneMatrix = Matrix();
    GeometryObject* object = scene->AddGeometryObject(0, L"Faces");
    object->CreateVertices(9);
    object->CreateFaces(3);
    const Point p[] = {// cut: one vertex behind, two in front
                       Point(-1, 0, 0), Point(1, 0, 0), Point(1, 1, 0),
                       // all in front: one vertex exactly on the plane
                       Point(0, 0, 5), Point(1, 0, 5), Point(1, 1, 5),
                       // cut through the vertex on the plane: it is in front, with the one at +x
                       Point(0, 0, 9), Point(-1, 1, 9), Point(1, 1, 9)};
    // The faces share no vertices: face k uses 3k to 3k + 2, at its own height z = 0, 5 or 9.
    for (int i = 0; i < 9; ++i)
        object->GetVertices()[i].position = p[i];
    object->GetFaces()[0] = Face(0, 1, 2);
    object->GetFaces()[1] = Face(3, 4, 5);
    object->GetFaces()[2] = Face(6, 7, 8);
    object->RecalculateGeometry();

    const std::vector<CrossSectionOutline::Segment> segments = CrossSectionOutline::CollectSegments(*scene);
    // Face 1 only touches the plane and must add nothing. If its vertex at x = 0 counted as
    // behind, the face would be cut as well. The segments are then expected in face order.
    ASSERT_EQ(segments.size(), 2u);
    // Face 0: vertex a alone behind, from its edge to b towards its edge to c.
    EXPECT_NEAR(segments[0].from.y, 0.0f, 1e-6f);
    // The edge from (-1, 0) to (1, 1) meets x = 0 halfway, at y = 0.5.
    EXPECT_NEAR(segments[0].to.y, 0.5f, 1e-6f);
    // Face 2: b alone behind; from the edge b-c (x = 0 at y = 1) to the on-plane vertex a.
    EXPECT_NEAR(segments[1].from.y, 1.0f, 1e-6f);
    EXPECT_NEAR(segments[1].to.y, 0.0f, 1e-6f);
    // The height confirms that the second segment belongs to face 2, not to face 1 at z = 5.
    EXPECT_NEAR(segments[1].to.z, 9.0f, 1e-6f);
}

} // namespace

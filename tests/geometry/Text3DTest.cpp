// The 3D-text tool: outline densifying, outer outlines and holes, bridged holes, extruded solids
// (closed, wound as scene meshes, enclosing depth x the glyph area that Qt's own fill gives),
// placement and the undo steps of its parameter block.
#include "tovo/geometry/Text3D.h"

#include "tests/geometry/MeshCutTestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/geometry/HistoryCommand3DText.h"

#include <QPainterPath>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Text3D;
using Tovo::Geometry::Text3DParameters;
using Tovo::History::HistoryManager;

namespace {

// Returns a closed square: five points, the last equal to the first, as the outline functions
// under test receive them. The clockwise order, seen with y pointing up, is (0,0), (0,s), (s,s),
// (s,0); the other order runs along x first.
QPolygonF Square(double x, double y, double side, bool clockwise)
{
    QPolygonF square;
    if (clockwise)
        square << QPointF(x, y) << QPointF(x, y + side) << QPointF(x + side, y + side) << QPointF(x + side, y)
               << QPointF(x, y);
    else
        square << QPointF(x, y) << QPointF(x + side, y) << QPointF(x + side, y + side) << QPointF(x, y + side)
               << QPointF(x, y);
    return square;
}

// The area Qt's odd-even fill covers: outlines inside an even number of others add, the others
// take away.
double FilledArea(const QList<QPolygonF>& polygons)
{
    double area = 0.0;
    for (int i = 0; i < polygons.size(); ++i) {
        // Shoelace sum, twice the signed area. The modulo closes the polygon whether or not its
        // last point repeats the first, since a repeated point only adds a zero term. The sign is
        // dropped below because a font may draw an outline either way round.
        double twice = 0.0;
        for (int p = 0; p < polygons[i].size(); ++p) {
            const QPointF& a = polygons[i][p];
            const QPointF& b = polygons[i][(p + 1) % polygons[i].size()];
            twice += a.x() * b.y() - b.x() * a.y();
        }
        // The number of other outlines around this one, judged by its first point alone, which is
        // enough as long as outlines do not cross. A 10 x 10 square has depth 0 and a 4 x 4 square
        // within it depth 1, giving 100 - 16 = 84.
        int depth = 0;
        for (int j = 0; j < polygons.size(); ++j)
            if (j != i && polygons[j].containsPoint(polygons[i].front(), Qt::OddEvenFill))
                ++depth;
        area += (depth % 2 == 0 ? 0.5 : -0.5) * std::fabs(twice);
    }
    return area;
}

// Makes a parameter block on the heap that the caller hands on: SetParameters() takes it over, or
// a history command does. Font and size are fixed so that tests differ only in text and depth.
Text3DParameters* Block(const QString& text, float depth = 20.0f)
{
    auto* block = new Text3DParameters();
    block->text = text;
    block->font = QFont("DejaVu Sans");
    block->font.setPointSizeF(60.0);
    block->depth = depth;
    return block;
}

// Gives each test a fresh scene and an empty undo history. The history manager is one shared
// instance, so steps left by an earlier test would otherwise show up in the CanUndo() checks.
class Text3DTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
    }
    void TearDown() override
    {
        // The history goes before the scene, because recorded commands hold a pointer to the scene
        // they act on.
        HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    Text3D& Tool() { return scene->GetText3D(); }
    // Sets the text without an undo step. SetParameters() returns the block that was in use
    // before, and the caller owns it from then on, hence the delete.
    void SetText(const QString& text, float depth = 20.0f) { delete Tool().SetParameters(Block(text, depth)); }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
};

// The number of steps is the length divided by the limit, rounded down, so steps can be longer
// than the limit: 7 / 2 = 3.5 gives three steps of 7/3, and a segment of length 3 stays whole.
TEST(Text3DOutlines, LongSegmentsAreSplitIntoEqualSteps)
{
    struct Case {
        const char* name;
        double length;
        // The x coordinates expected between the two end points; empty when the segment is not
        // split.
        std::vector<double> inner;
    };
    // Lengths in units of the maximum segment length 2.
    const Case cases[] = {{"shorter", 1.0, {}},
                          {"exactly the limit", 2.0, {}},
                          {"one and a half", 3.0, {}},
                          {"three and a half", 7.0, {7.0 / 3.0, 14.0 / 3.0}},
                          {"four", 8.0, {2.0, 4.0, 6.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPolygonF dense = Text3D::DensifyOutlines(QList<QPolygonF>{QPolygonF(QVector<QPointF>{QPointF(0, 1), QPointF(c.length, 1)})}, 2.0f).front();
        ASSERT_EQ(dense.size(), static_cast<int>(c.inner.size()) + 2);
        EXPECT_EQ(dense.front(), QPointF(0, 1));
        EXPECT_EQ(dense.back(), QPointF(c.length, 1));
        for (size_t i = 0; i < c.inner.size(); ++i) {
            // Only the points put in between are compared with a tolerance; the end points have to
            // come through unchanged.
            EXPECT_NEAR(dense[static_cast<int>(i) + 1].x(), c.inner[i], 1e-5);
            EXPECT_EQ(dense[static_cast<int>(i) + 1].y(), 1.0);
        }
    }
}

TEST(Text3DOutlines, IslandInARingIsASolidOfItsOwn)
{
    // A ring (outer and inner square) with a square island inside, the island with a hole.
    const QPolygonF ringOuter = Square(0, 0, 30, true);
    const QPolygonF ringInner = Square(5, 5, 20, false);
    const QPolygonF island = Square(10, 10, 10, true);
    const QPolygonF islandHole = Square(13, 13, 4, false);
    // The outlines are listed out of nesting order, so the result has to come from containment and
    // not from position in the list. The outer outlines keep the order they have here, island
    // first.
    const QList<QPolygonF> polygons = {island, ringOuter, islandHole, ringInner};

    const QList<QPolygonF> outer = Text3D::FindOuterOutlines(polygons);
    ASSERT_EQ(outer.size(), 2);
    EXPECT_EQ(outer[0], island);
    EXPECT_EQ(outer[1], ringOuter);
    // The island's hole lies inside the ring's outer square as well, but belongs to the island:
    // only an outline directly inside counts as a hole.
    EXPECT_EQ(Text3D::FindHoles(ringOuter, polygons), QList<QPolygonF>{ringInner});
    EXPECT_EQ(Text3D::FindHoles(island, polygons), QList<QPolygonF>{islandHole});
}

// A bridge is a pair of coincident edges that joins a hole to its outline, making one polygon of
// both. It is recorded by the index of the point its edge starts from.
TEST(Text3DOutlines, HoleIsBridgedFromTheNearestPoint)
{
    const QPolygonF outline = Square(0, 0, 10, true);
    const QPolygonF hole = Square(6, 7, 2, false);
    // An earlier bridge on the edge from point 3 to point 4. The merge inserts six points after
    // index 2, the hole's five and a repeat of (10, 10), so this edge then starts at 9.
    std::vector<int> bridges = {3};
    const QPolygonF joined = Text3D::MergeHole(outline, hole, bridges);
    // (10, 10) is the outline point nearest to (6, 7): index 2.
    const QPolygonF expected = QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(0, 10), QPointF(10, 10)}) + hole +
                               QPolygonF(QVector<QPointF>{QPointF(10, 10), QPointF(10, 0), QPointF(0, 0)});
    EXPECT_EQ(joined, expected);
    // The earlier bridge after the new one moves along; the new one leaves 2 and 2 + 5.
    EXPECT_EQ(bridges, (std::vector<int>{3 + 6, 2, 7}));
}

// Bridge edges lie inside the solid, so a wall on them would break the closed surface. The case
// with both squares wound alike checks that the result does not depend on the winding that comes
// in.
TEST(Text3DOutlines, RingSolidIsClosedWithoutBridgeWalls)
{
    struct Case {
        const char* name;
        bool outerClockwise;
        bool holeClockwise;
    };
    // The font may draw outlines either way round.
    const Case cases[] = {{"outline clockwise", true, false},
                          {"outline counter-clockwise", false, true},
                          {"both the same way", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> bridges;
        const QPolygonF joined =
            Text3D::MergeHoles(Square(0, 0, 10, c.outerClockwise), {Square(3, 4, 4, c.holeClockwise)}, bridges);
        // Six vertices are there beforehand, as if another glyph had been extruded first; the new
        // faces must count their corners from there.
        std::vector<Tovo::Geometry::Vertex> vertices(6);
        std::vector<Tovo::Geometry::Face> faces;
        // The joined polygon has 11 points but only 8 distinct corners. Repeated points must share
        // their vertices, otherwise the surface would be open along the bridge.
        Text3D::ExtrudeOutline(joined, 3.0f, bridges, vertices, faces);
        // Eight corners, each a front and a back vertex, after the six vertices already there.
        ASSERT_EQ(vertices.size(), 6u + 16u);
        for (size_t v = 6; v < vertices.size(); v += 2) {
            EXPECT_EQ(vertices[v].position.z, 3.0f);
            EXPECT_EQ(vertices[v + 1].position.z, 0.0f);
            EXPECT_EQ(vertices[v].position.x, vertices[v + 1].position.x);
            EXPECT_EQ(vertices[v].position.y, vertices[v + 1].position.y);
        }
        // Walls of both squares, eight triangles per cap, nothing along the bridge.
        EXPECT_EQ(faces.size(), 16u + 16u);

        // The solid is copied into a mesh of its own so that the closedness and volume checks can
        // run on it. The six leading vertices are left out, so every corner index drops by 6.
        GeometryObject mesh(nullptr, false);
        std::vector<Tovo::Math::Point> points;
        for (size_t v = 6; v < vertices.size(); ++v)
            points.push_back(vertices[v].position);
        ASSERT_TRUE(mesh.CreateVertices(static_cast<unsigned>(points.size())));
        ASSERT_TRUE(mesh.CreateFaces(static_cast<unsigned>(faces.size())));
        for (size_t v = 0; v < points.size(); ++v)
            mesh.GetVertices()[v].position = points[v];
        for (size_t f = 0; f < faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                mesh.GetFaces()[f].corners[k] = faces[f].corners[k] - 6;
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(mesh));
        // The volume is negative because scene meshes are wound the opposite way to the usual
        // outward one: -3 x (100 - 16) = -252.
        EXPECT_NEAR(mesh.GetSignedVolume(), -3.0 * (100.0 - 16.0), 1e-9);
    }
}

// Compares the volume of each text with depth times an area computed independently from Qt's
// outlines, so a filled hole, a lost part or a wrong winding shows up as a difference.
TEST_F(Text3DTool, GlyphSolidsAreClosedAndEncloseTheGlyphArea)
{
    // Letters with one and two holes, parts apart, an island in a ring, and a word.
    for (const char* text : {"A", "B", "8", "0", "o", "i", "%", "\u00ae", "Velistra 3D"}) {
        SCOPED_TRACE(text);
        SetText(QString::fromUtf8(text), 12.0f);
        const GeometryObject* mesh = Tool().GetMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->GetFaceCount(), 0);
        EXPECT_TRUE(Tovo::Test::IsClosedAndConsistent(*mesh));
        QPainterPath path;
        path.addText(0, 0, Tool().GetParameters()->font, QString::fromUtf8(text));
        // Subpath polygons keep each outline separate, which FilledArea() needs to work out the
        // nesting; the identity transform leaves them in font units.
        const double area = FilledArea(path.toSubpathPolygons(QTransform()));
        EXPECT_NEAR(mesh->GetSignedVolume(), -12.0 * area, 1e-4 * 12.0 * area);
        // Front vertex then back vertex for every outline point.
        for (int v = 0; v < mesh->GetVertexCount(); v += 2) {
            EXPECT_EQ(mesh->GetVertices()[v].position.z, 12.0f);
            EXPECT_EQ(mesh->GetVertices()[v + 1].position.z, 0.0f);
        }
        // The mesh stays in font units and the placement matrix scales it by 0.2. It also stays
        // hidden until it is placed.
        EXPECT_EQ(mesh->GetParameters()->placementMatrix.m[0], 0.2);
        EXPECT_FALSE(mesh->GetParameters()->visible);
        EXPECT_EQ(mesh->GetObjectId(), 0);
    }
}

// Empty text still yields a mesh object, only without vertices. Neither setting the text nor the
// refused attachment may leave an undo step.
TEST_F(Text3DTool, EmptyTextGivesAnEmptyMeshThatCannotBeAttached)
{
    SetText(QString());
    ASSERT_NE(Tool().GetMesh(), nullptr);
    EXPECT_EQ(Tool().GetMesh()->GetVertexCount(), 0);
    EXPECT_FALSE(Tool().AttachToObject(nullptr));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(Text3DTool, TargetChangeIsOneUndoStep)
{
    SetText("T");
    // The target is 0 already, so setting it again must not record a step.
    Tool().SetTargetObject(0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    Tool().SetTargetObject(7);
    EXPECT_EQ(Tool().GetParameters()->targetObject, 7);
    // Changing the target must carry the other parameters over.
    EXPECT_EQ(Tool().GetParameters()->text, "T");
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Tool().GetParameters()->targetObject, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Tool().GetParameters()->targetObject, 7);
}

TEST_F(Text3DTool, ParameterCommandRebuildsTheTextBothWays)
{
    SetText("I");
    const int before = Tool().GetMesh()->GetVertexCount();
    {
        Tovo::History::CommandsSet set(true);
        // SetParameters() has already put "IO" in place, so the command receives the old block
        // with "I". Undo and redo then exchange the two blocks. The inner scope ends the command
        // set before Undo() is called.
        set.AddCommand(new Tovo::History::Geometry::HistoryCommand3DText(&set, scene.get(),
                                                                           Tool().SetParameters(Block("IO"))));
    }
    const int after = Tool().GetMesh()->GetVertexCount();
    EXPECT_GT(after, before);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Tool().GetParameters()->text, "I");
    // The vertex count shows that the mesh was rebuilt too, not just the parameters exchanged.
    EXPECT_EQ(Tool().GetMesh()->GetVertexCount(), before);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Tool().GetParameters()->text, "IO");
    EXPECT_EQ(Tool().GetMesh()->GetVertexCount(), after);

    // Without a scene the command holds its block and frees it once.
    Tovo::History::Geometry::HistoryCommand3DText idle(nullptr, nullptr, Block("X"));
    // The calls of an undo, made by hand. With no scene there is nothing to exchange with, so the
    // tool's text has to stay as it was.
    idle.BeginUpdate();
    idle.Swap();
    idle.EndUpdate();
    idle.Release();
    EXPECT_EQ(Tool().GetParameters()->text, "IO");
}

// The expected matrix is built step by step: move to the picked point, undo the view, turn the
// text by 180 degrees about x, then shift it along its own axes.
TEST_F(Text3DTool, PlacingPutsTheTextInFrontOfThePointAndShowsIt)
{
    SetText("H");
    Tovo::Math::Matrix view;
    view.RotateY(30.0f);
    view.Translate(1.0f, -2.0f, 3.0f);
    const Tovo::Math::Point picked(4.0f, 5.0f, 6.0f);
    Tool().Place(view, picked);

    const GeometryObject* mesh = Tool().GetMesh();
    EXPECT_TRUE(mesh->GetParameters()->visible);
    const Tovo::Math::BoundingBox box = mesh->GetBoundingBox();
    Tovo::Math::Matrix expected;
    expected.Translate(4.0f, 5.0f, 6.0f);
    // The whole view is inverted, its translation included, not just the rotation.
    Tovo::Math::Matrix inverse = view;
    ASSERT_TRUE(inverse.Invert());
    expected.Multiply(inverse);
    expected.RotateX(180.0f);
    // The factor 0.1 is half the placement scale of 0.2, so the shifts are half the scaled width,
    // height and depth, plus 5 more along the depth to stand clear of the point.
    expected.Translate(static_cast<float>(-0.1 * (box.max.x - box.min.x)), static_cast<float>(0.1 * (box.max.y - box.min.y)),
                       static_cast<float>(0.1 * (box.max.z - box.min.z) + 5.0));
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(mesh->GetParameters()->objectMatrix.m[k], expected.m[k], 1e-9) << k;

    // Matrix and visibility are one step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(mesh->GetParameters()->visible);
    EXPECT_EQ(mesh->GetParameters()->objectMatrix.m[12], 0.0);
}

// The 3D view's pick in mode 37 reaches the scene with the picking view's rotation.
TEST_F(Text3DTool, PickedPointTakesTheTextAsOneUndoStep)
{
    SetText("K");
    Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(0x20001, L"Jaw");
    jaw->GetParameters()->objectMatrix.Translate(10.0f, 0.0f, 0.0f);
    Tovo::Math::Matrix view;
    // This view cancels the 180 degree turn that placing applies, so the text's axes match the
    // world's and the shifts can be read directly from elements 12 and 14 of the matrix.
    view.RotateX(180.0f);
    const Tovo::Math::GeometryObjectPoint picked(Tovo::Math::Point(1.0f, 2.0f, 3.0f), 0x20001);
    // Outside mode 37 the pick does not reach the text.
    EXPECT_FALSE(scene->AddGeometryObjectPoint(picked, view));
    EXPECT_FALSE(Tool().GetMesh()->GetParameters()->visible);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    scene->GetParameters().pickMode = 37;
    EXPECT_TRUE(scene->AddGeometryObjectPoint(picked, view));

    EXPECT_EQ(Tool().GetParameters()->targetObject, 0x20001);
    const GeometryObject* mesh = Tool().GetMesh();
    EXPECT_TRUE(mesh->GetParameters()->visible);
    // The text stands in front of the picked point (11, 2, 3) taken through the jaw's matrix.
    const Tovo::Math::BoundingBox box = mesh->GetBoundingBox();
    EXPECT_NEAR(mesh->GetParameters()->objectMatrix.m[12], 11.0 - 0.1 * (box.max.x - box.min.x), 1e-5);
    EXPECT_NEAR(mesh->GetParameters()->objectMatrix.m[14], 3.0 + 0.1 * (box.max.z - box.min.z) + 5.0, 1e-5);

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Tool().GetParameters()->targetObject, 0);
    EXPECT_FALSE(mesh->GetParameters()->visible);
    // Target, matrix and visibility were all taken back by the single Undo() above, so no step may
    // remain.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // A point on no object changes nothing.
    EXPECT_FALSE(scene->AddGeometryObjectPoint(Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(), 0x30000), view));
    // The list of undo steps was empty before this pick, so a step found here could only come from
    // the refused one.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace

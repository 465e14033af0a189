// Meshes built from chosen faces, the box and the centring, checked against admesh and the
// analytic volume.
#include "tovo/geometry/GeometryObject.h"

#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace MeshFromFacesTestCases {

using namespace Tovo;

using Tovo::Geometry::ClipVertex;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::GeometryObjectParameters;
using Tovo::Geometry::WorkFace;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// The object's faces in object space (corner order as stored), as written to STL.
struct AdmeshReport {
    // The counts and the volume start at -1, so a value that is not found in the admesh output
    // fails a check instead of passing as a real zero.
    int facets = -1;
    int disconnectedFacets = -1;
    int parts = -1;
    int reversed = -1;
    double volume = -1.0;
};

// Returns the first whole number after the label and its colon, or -1 when the label is not found.
// Where a line carries several columns, only the first is read.
int Field(const QString& text, const QString& label)
{
    // The label is escaped so that it matches literally. Only digits are captured, so this pattern
    // does not suit signed or fractional values.
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("\\s*:\\s*(\\d+)"));
    const auto match = re.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Writes the object as a binary STL file, runs admesh on it and picks the figures out of the
// printed text. Problems are reported with EXPECT, because gtest's fatal ASSERT macros need a
// function returning void.
AdmeshReport RunAdmesh(const GeometryObject& object)
{
    // The directory is deleted with its contents when this goes out of scope, so it has to outlive
    // the admesh run.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mesh.stl"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Tovo::Test::BinaryStl(Tovo::Test::StlTriangles(object)));
    // Closing flushes the buffered bytes; admesh is a separate process and could otherwise read a
    // truncated file.
    file.close();
    QByteArray out;
    EXPECT_EQ(Test::RunProgram(QStringLiteral("admesh"), {path}, &out), 0);
    const QString text = QString::fromUtf8(out);
    AdmeshReport report;
    report.facets = Field(text, QStringLiteral("Number of facets"));
    report.disconnectedFacets = Field(text, QStringLiteral("Total disconnected facets"));
    report.parts = Field(text, QStringLiteral("Number of parts"));
    report.reversed = Field(text, QStringLiteral("Facets reversed"));
    // The volume can have a sign, a fraction or an exponent, which Field would cut off, so it gets
    // its own pattern.
    const auto volume = QRegularExpression(QStringLiteral("Volume\\s*:\\s*([0-9.eE+-]+)")).match(text);
    if (volume.hasMatch())
        report.volume = volume.captured(1).toDouble();
    return report;
}

// Signed enclosed volume (negative in the scene's winding).
double SignedVolume(const GeometryObject& object) { return object.GetSignedVolume(); }

} // namespace

// The box's corner table faces inward for a right-handed (u, v, w): the signed volume is
// −u·(v×w), and admesh (which orients by volume) reverses all twelve facets, which also shows
// that they are consistently oriented.
TEST(MeshFromFacesBox, IsClosedConsistentlyOrientedWithTheParallelepipedVolume)
{
    // Each case spans a box from origin along u, v and w. The sheared one has edges that are not
    // perpendicular, so the product of their lengths would give the wrong volume.
    struct Case {
        const char* name;
        Point origin;
        Vector u, v, w;
    } cases[] = {
        {"unit cube", Point(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
        {"shifted slab", Point(10, -5, 2), Vector(4, 0, 0), Vector(0, 2, 0), Vector(0, 0, 0.5f)},
        {"sheared", Point(1, 1, 1), Vector(3, 0, 0), Vector(1, 2, 0), Vector(0.5f, 0.5f, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryObject box(nullptr, false);
        ASSERT_TRUE(box.CreateBox(c.origin, c.u, c.v, c.w));
        EXPECT_EQ(box.GetVertexCount(), 8);
        EXPECT_EQ(box.GetFaceCount(), 12);
        // The triple product gives the volume for any edges. For the sheared case v×w is (4, -2,
        // -0.5), and its dot product with u = (3, 0, 0) is 12; the slab gives 4 and the cube 1.
        const double expected = std::fabs(Vector(c.u).Dot(c.v.Cross(c.w)));
        EXPECT_NEAR(SignedVolume(box), -expected, 1e-4 * expected);
        const Tovo::Test::VtkMeshReport vtkReport = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(box));
        ASSERT_TRUE(vtkReport.ran);
        // No boundary edge and no non-manifold edge together mean that two triangles meet at each
        // edge, which is what makes the enclosed volume meaningful.
        EXPECT_EQ(vtkReport.boundaryEdges, 0);
        EXPECT_EQ(vtkReport.nonManifoldEdges, 0);
        EXPECT_NEAR(vtkReport.volume, expected, 1e-3 * expected);
        const AdmeshReport report = RunAdmesh(box);
        EXPECT_EQ(report.facets, 12);
        EXPECT_EQ(report.disconnectedFacets, 0);
        EXPECT_EQ(report.parts, 1);
        EXPECT_EQ(report.reversed, 12);
        EXPECT_NEAR(report.volume, expected, 1e-3 * expected);
    }
}

namespace {

// A closed box given as work arrays: faces of the box get side 10, plus two stray faces.
struct WorkMesh {
    // Face corners are indices into vertices, so the two arrays must be kept in step.
    std::vector<WorkFace> faces;
    std::vector<ClipVertex> vertices;
};

// Lays out vertices 0 and 1 as strays and 2 to 9 as the box, then faces 0 to 11 as the box, 12 as
// a stray of the other side and 13 as a split stray. The tests below rely on these indices and on
// the box volume 2·3·4 = 24.
WorkMesh BoxWorkMesh()
{
    GeometryObject box(nullptr, false);
    box.CreateBox(Point(0, 0, 0), Vector(2, 0, 0), Vector(0, 3, 0), Vector(0, 0, 4));
    WorkMesh mesh;
    // Two stray vertices first, so the box vertices are renumbered.
    mesh.vertices.emplace_back(Point(100, 0, 0));
    mesh.vertices.emplace_back(Point(101, 0, 0));
    for (int v = 0; v < box.GetVertexCount(); ++v)
        mesh.vertices.emplace_back(box.GetVertices()[v].position);
    for (int f = 0; f < box.GetFaceCount(); ++f) {
        const auto& c = box.GetFaces()[f].corners;
        // The shift by 2 skips the stray vertices, so box corner 0 becomes work vertex 2.
        mesh.faces.emplace_back(c[0] + 2, c[1] + 2, c[2] + 2, WorkFace::FrontSide);
    }
    // Both stray faces use vertices 0 and 1, so picking either by mistake would raise the vertex
    // count above 8 as well as the face count above 12.
    mesh.faces.emplace_back(0, 1, 2, WorkFace::BackSide);
    WorkFace split(0, 1, 3, WorkFace::FrontSide);
    // This face has the requested side, so only the split mark keeps it out of the result.
    split.split = true;
    mesh.faces.push_back(split);
    return mesh;
}

} // namespace

TEST(MeshFromFacesWorkFaces, ChosenSideGivesClosedMeshWithOnlyUsedVertices)
{
    WorkMesh mesh = BoxWorkMesh();
    GeometryObjectParameters parameters;
    parameters.name = L"part";
    // The edges use work indices. The first joins two used vertices, the second starts at a vertex
    // that no chosen face uses.
    const std::vector<Math::MeshEdge> edges = {Math::MeshEdge(2, 9), Math::MeshEdge(0, 3)};
    std::unique_ptr<GeometryObject> part(GeometryObject::CreateObjectFromFaces(
        mesh.faces, mesh.vertices, WorkFace::FrontSide, parameters, edges, nullptr, true));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetFaceCount(), 12);
    EXPECT_EQ(part->GetVertexCount(), 8);
    EXPECT_EQ(part->GetName(), L"part");
    EXPECT_EQ(part->GetObjectId(), -1);
    EXPECT_EQ(part->GetReferenceCount(), 1);
    // Work vertex 2 is the first used one: new index 0; an edge end that is not used becomes 0.
    ASSERT_EQ(part->GetSectionEdges().size(), 2u);
    EXPECT_EQ(part->GetSectionEdges()[0].firstVertex, 0);
    // With the two strays dropped, work vertex 9 moves to 9 - 2 = 7, and in the second edge vertex
    // 3 moves to 1.
    EXPECT_EQ(part->GetSectionEdges()[0].secondVertex, 7);
    EXPECT_EQ(part->GetSectionEdges()[1].firstVertex, 0);
    EXPECT_EQ(part->GetSectionEdges()[1].secondVertex, 1);
    EXPECT_NEAR(SignedVolume(*part), -24.0, 1e-4);
    const Tovo::Test::VtkMeshReport vtkReport = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(*part));
    ASSERT_TRUE(vtkReport.ran);
    EXPECT_EQ(vtkReport.boundaryEdges, 0);
    EXPECT_EQ(vtkReport.nonManifoldEdges, 0);
    const AdmeshReport report = RunAdmesh(*part);
    EXPECT_EQ(report.disconnectedFacets, 0);
    EXPECT_EQ(report.parts, 1);
    EXPECT_NEAR(report.volume, 24.0, 1e-3);
}

TEST(MeshFromFacesWorkFaces, NoUnsplitFaceOfTheSideGivesNull)
{
    WorkMesh mesh = BoxWorkMesh();
    // Marks the twelve box faces as split too, leaving the stray of the other side as the only
    // unsplit face.
    for (WorkFace& face : mesh.faces)
        face.split = face.sideCode == WorkFace::FrontSide;
    EXPECT_EQ(GeometryObject::CreateObjectFromFaces(mesh.faces, mesh.vertices, WorkFace::FrontSide, {}, {}, nullptr,
                                                    true),
              nullptr);
    EXPECT_EQ(GeometryObject::CreateObjectFromFaces(mesh.faces, mesh.vertices, 42, {}, {}, nullptr, true), nullptr);
}

// Shows that new indices follow the order of the work vertices, whatever order the faces name them
// in.
TEST(MeshFromFacesWorkFaces, VerticesKeepWorkOrderNotFaceOrder)
{
    // Each x equals the work index, so a position tells which vertex it came from. The squares in
    // y put the points on a parabola, which keeps the three corners of each face off a common
    // line.
    std::vector<ClipVertex> vertices;
    for (int i = 0; i < 6; ++i)
        vertices.emplace_back(Point(static_cast<float>(i), static_cast<float>(i * i), 0));
    // The face naming the later vertices comes first.
    std::vector<WorkFace> faces = {WorkFace(3, 4, 5, 10), WorkFace(0, 1, 2, 10)};
    std::unique_ptr<GeometryObject> part(
        GeometryObject::CreateObjectFromFaces(faces, vertices, 10, {}, {}, nullptr, true));
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetVertexCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(part->GetVertices()[i].position.x, static_cast<float>(i));
    // Numbering by first use in the faces would have made this corner 0.
    EXPECT_EQ(part->GetFaces()[0].corners[0], 3);
}

TEST(MeshFromFacesWorkFaces, CornerOutsideTheWorkVerticesGivesNull)
{
    // Valid corners here are 0 to 2, so corner 7 lies outside. Both the float and the double
    // variant must refuse the whole mesh with null.
    std::vector<ClipVertex> vertices(3);
    std::vector<WorkFace> faces = {WorkFace(0, 1, 7, 10)};
    EXPECT_EQ(GeometryObject::CreateObjectFromFaces(faces, vertices, 10, {}, {}, nullptr, true), nullptr);
    std::vector<Tovo::Geometry::ClipVertexD> booleanVertices(3);
    EXPECT_EQ(GeometryObject::CreateObjectFromBooleanFaces(faces, booleanVertices, 10, {}, {}, nullptr), nullptr);
}

TEST(MeshFromFacesBoolean, PositionsComeFromTheDoubles)
{
    std::vector<Tovo::Geometry::ClipVertexD> vertices = {
        Tovo::Geometry::ClipVertexD(Math::VectorD(0, 0, 0)), Tovo::Geometry::ClipVertexD(Math::VectorD(5, 0, 0)),
        Tovo::Geometry::ClipVertexD(Math::VectorD(9, 9, 9)), Tovo::Geometry::ClipVertexD(Math::VectorD(0, 5, 0))};
    // Vertex 2 at (9, 9, 9) is not used and drops out, so work vertex 3 at (0, 5, 0) becomes new
    // vertex 2.
    std::vector<WorkFace> faces = {WorkFace(0, 1, 3, 11)};
    std::unique_ptr<GeometryObject> part(
        GeometryObject::CreateObjectFromBooleanFaces(faces, vertices, 11, {}, {}, nullptr));
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetVertexCount(), 3);
    EXPECT_EQ(part->GetVertices()[2].position.y, 5.0f);
    // The edges (5, 0, 0) and (0, 5, 0) have the cross product (0, 0, 25), so the unit normal
    // points along +z.
    EXPECT_FLOAT_EQ(part->GetFaces()[0].normal.z, 1.0f);
}

TEST(MeshFromFacesMask, SplitsFacesByBitAndRenumbers)
{
    GeometryObject box(nullptr, false);
    // The copy is expected to keep this id as its source id while its own object id is -1.
    box.SetObjectId(0x20005);
    box.GetParameters()->name = L"box";
    ASSERT_TRUE(box.CreateBox(Point(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
    // All-zero bits with wanted false copy every face.
    std::unique_ptr<GeometryObject> all(box.CreateObjectFromFaceMask({}, false));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetFaceCount(), 12);
    EXPECT_EQ(all->GetVertexCount(), 8);
    EXPECT_EQ(all->GetSourceId(), 0x20005);
    EXPECT_EQ(all->GetObjectId(), -1);
    EXPECT_EQ(all->GetName(), L"box");
    // Faces 0 and 1 (the face at x = 0) use vertices 0..3 only.
    std::unique_ptr<GeometryObject> side(box.CreateObjectFromFaceMask({0x3u}, true));
    // The mask 0x3 sets bits 0 and 1, one bit per face. The two triangles form one square, so half
    // of the eight vertices are dropped.
    ASSERT_TRUE(side);
    EXPECT_EQ(side->GetFaceCount(), 2);
    EXPECT_EQ(side->GetVertexCount(), 4);
}

TEST(MeshFromFacesCentre, MovesTheBoxCentreToTheOrigin)
{
    GeometryObject box(nullptr, false);
    // The box spans x 10 to 20, y 2 to 6 and z -4 to -2, so its centre is (15, 4, -3). Subtracting
    // that gives the ranges ±5, ±2 and ±1 checked below.
    ASSERT_TRUE(box.CreateBox(Point(10, 2, -4), Vector(10, 0, 0), Vector(0, 4, 0), Vector(0, 0, 2)));
    box.CenterAtOrigin();
    const Math::BoundingBox bounds = box.GetBoundingBox();
    EXPECT_FLOAT_EQ(bounds.min.x, -5.0f);
    EXPECT_FLOAT_EQ(bounds.max.x, 5.0f);
    EXPECT_FLOAT_EQ(bounds.min.y, -2.0f);
    EXPECT_FLOAT_EQ(bounds.max.z, 1.0f);
    EXPECT_TRUE(box.IsMeshChanged());
    // An empty object is left alone.
    GeometryObject empty(nullptr, false);
    empty.CenterAtOrigin();
    EXPECT_EQ(empty.GetVertexCount(), 0);
}

}  // namespace MeshFromFacesTestCases

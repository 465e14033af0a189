/*
 * Checks how a mesh is split into connected parts, how its face normals are grouped into main
 * directions, and how a placement matrix is built from them. Small meshes are put together as
 * plain point and index lists, turned into a GeometryObject by MakeObject, and then measured
 * against values worked out by hand. The placement tests put their results through MapDirection,
 * so directions are compared apart from any translation. The y axis sign alternates between
 * successful ComputeMatrix calls, so those tests compare two calls with each other instead of
 * expecting a fixed sign.
 */
#include "tovo/geometry/FusionAlignment.h"
#include "tovo/geometry/GeometryObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace FusionAlignmentTestCases {

using namespace Tovo;

using Geometry::GeometryObject;
using Math::Point;

namespace {

// Indexed triangle soup that the tests can join and transform before any GeometryObject exists.
// Indices refer to this mesh's own points.
struct MeshData
{
    std::vector<Point> points;
    std::vector<std::array<int, 3>> triangles;

    // Splits the quad along its a-c diagonal. Both triangles keep the winding a, b, c, d, so they
    // face the same way, provided the corners are given in order around the border.
    void AddQuad(int a, int b, int c, int d)
    {
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
    }
    // Appends another mesh (its indices moved past this one's vertices).
    void Append(const MeshData& other)
    {
        // Must be read before the insert, which changes the size. With one tetrahedron already
        // present the base is 4, so the appended triangle {0, 2, 1} becomes {4, 6, 5}.
        const int base = static_cast<int>(points.size());
        points.insert(points.end(), other.points.begin(), other.points.end());
        for (const auto& t : other.triangles)
            triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
    }
};

// Failed allocations are reported with EXPECT because ASSERT returns without a value and cannot be
// used in a function that returns one. Normals are calculated last, once positions and corners are
// set.
std::unique_ptr<GeometryObject> MakeObject(const MeshData& mesh)
{
    auto object = std::make_unique<GeometryObject>(nullptr, false);
    EXPECT_TRUE(object->CreateVertices(static_cast<unsigned>(mesh.points.size())));
    EXPECT_TRUE(object->CreateFaces(static_cast<unsigned>(mesh.triangles.size())));
    for (size_t i = 0; i < mesh.points.size(); ++i)
        object->GetVertices()[i].position = mesh.points[i];
    for (size_t f = 0; f < mesh.triangles.size(); ++f) {
        for (int k = 0; k < 3; ++k)
            object->GetFaces()[f].corners[k] = mesh.triangles[f][k];
    }
    object->CalculateNormals();
    return object;
}

// Closed and wound outwards: {0, 2, 1} has the normal -z, and {1, 2, 3} points along (1, 1, 1). It
// has 4 faces, half as many as OpenBox, so the box wins as the largest part.
MeshData Tetrahedron(const Point& at)
{
    MeshData mesh;
    mesh.points = {at, Point(at.x + 1, at.y, at.z), Point(at.x, at.y + 1, at.z), Point(at.x, at.y, at.z + 1)};
    mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    return mesh;
}

// A 4 x 2 x 1 box open at the bottom and at y = 0: its face areas per direction are
// +z 8, +y 4, -x 2, +x 2.
MeshData OpenBox()
{
    MeshData mesh;
    // The bits of i choose the corner: bit 0 gives x = 4, bit 1 gives y = 2, bit 2 gives z = 1.
    // Corner 6 is thus (0, 2, 1), and the top quad is 4, 5, 7, 6.
    for (int i = 0; i < 8; ++i)
        mesh.points.emplace_back((i & 1) ? 4.f : 0.f, (i & 2) ? 2.f : 0.f, (i & 4) ? 1.f : 0.f);
    mesh.AddQuad(4, 5, 7, 6);
    mesh.AddQuad(3, 2, 6, 7);
    mesh.AddQuad(2, 0, 4, 6);
    mesh.AddQuad(1, 3, 7, 5);
    return mesh;
}

// Neither angle is a multiple of 90 degrees, so the placed box does not line up with the axes and
// an alignment that did nothing would fail.
Math::Matrix KnownPlacement()
{
    Math::Matrix placement;
    placement.Translate(5, -3, 2);
    placement.RotateZ(50);
    placement.RotateX(30);
    return placement;
}

// Transforms the direction's tip and the origin and takes the vector between them, which cancels
// the matrix's translation.
Math::Vector MapDirection(const Math::Matrix& m, const Math::Vector& d)
{
    return Math::Vector(Point(d).Transform(m), Point().Transform(m));
}

void ExpectVector(const Math::Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(FusionAlignmentPlacement, TurnsTheMainDirectionDownAndPutsTheLargestPartOnTop)
{
    // Face 0 belongs to a small part, so the largest part is found only after two splits.
    const Math::Matrix known = KnownPlacement();
    MeshData mesh = Tetrahedron(Point(20, 0, 0));
    mesh.Append(Tetrahedron(Point(-20, 0, 0)));
    MeshData box = OpenBox();
    // The moved points stay in box as well, so the test can later place them itself without
    // reading them back from the object.
    for (Point& p : box.points)
        p = p.Transform(known);
    mesh.Append(box);
    auto object = MakeObject(mesh);

    Geometry::FusionAlignment alignment(object.get());
    const auto largest = alignment.ExtractLargestPart();
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->GetFaceCount(), 8);
    EXPECT_EQ(largest->GetVertexCount(), 8);

    // The box's largest area (+z, 8) and second largest (+y, 4), as they lie after the known
    // placement. The first must end up pointing down, the second along y.
    const Math::Vector up = MapDirection(known, Math::Vector(0, 0, 1));
    const Math::Vector side = MapDirection(known, Math::Vector(0, 1, 0));
    float previousSign = 0.0f;
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        Math::Matrix result;
        ASSERT_TRUE(alignment.ComputeMatrix(result));
        ExpectVector(MapDirection(result, up), 0, 0, -1);
        const Math::Vector mappedSide = MapDirection(result, side);
        // Either sign is accepted on its own; the next line then demands an exact unit y
        // direction, and only the second call is held against the first.
        const float sign = mappedSide.y > 0 ? 1.0f : -1.0f;
        ExpectVector(mappedSide, 0, sign, 0);
        if (call == 1) {
            EXPECT_EQ(sign, -previousSign) << "successive calls alternate the y axis";
        }
        previousSign = sign;

        // The part's box: centred in x and y, top at z = 0, and 4 x 2 x 1 again once turned.
        Math::BoundingBox bounds;
        // The first point starts the box, so the bounds hold nothing but placed points.
        for (size_t i = 0; i < box.points.size(); ++i) {
            const Point placed = box.points[i].Transform(result);
            if (i == 0)
                bounds.Reset(placed);
            else
                bounds.IncludePoint(placed);
        }
        EXPECT_NEAR(bounds.min.x + bounds.max.x, 0.0f, 1e-4f);
        EXPECT_NEAR(bounds.min.y + bounds.max.y, 0.0f, 1e-4f);
        EXPECT_NEAR(bounds.max.z, 0.0f, 1e-4f);
        EXPECT_NEAR(bounds.max.x - bounds.min.x, 4.0f, 1e-4f);
        EXPECT_NEAR(bounds.max.y - bounds.min.y, 2.0f, 1e-4f);
        EXPECT_NEAR(bounds.max.z - bounds.min.z, 1.0f, 1e-4f);
    }
    // The object itself is left as it was.
    EXPECT_EQ(object->GetFaceCount(), 16);
}

TEST(FusionAlignmentPlacement, SingleDirectionFailsAndKeepsTheAlternation)
{
    MeshData flat;
    flat.points = {Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0)};
    flat.AddQuad(0, 1, 2, 3);
    auto patch = MakeObject(flat);
    auto box = MakeObject(OpenBox());

    Geometry::FusionAlignment onBox(box.get());
    Geometry::FusionAlignment onPatch(patch.get());
    Math::Matrix first;
    // Records the sign before the failing call, to be compared with the next successful one.
    ASSERT_TRUE(onBox.ComputeMatrix(first));

    Math::Matrix untouched;
    untouched.Translate(1, 2, 3);
    const Math::Matrix before = untouched;
    // All four corners lie in one plane, so there is just one direction and no second one to fix
    // the turn about it. The output matrix must keep its earlier content.
    EXPECT_FALSE(onPatch.ComputeMatrix(untouched));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(untouched.m[i], before.m[i]);

    Math::Matrix second;
    ASSERT_TRUE(onBox.ComputeMatrix(second));
    const float firstY = MapDirection(first, Math::Vector(0, 1, 0)).y;
    const float secondY = MapDirection(second, Math::Vector(0, 1, 0)).y;
    // Had the failure in between flipped a sign shared by the objects, the second box call would
    // repeat the first sign and this would fail.
    EXPECT_NEAR(firstY, -secondY, 1e-5f);
    // Needed beside the comparison above, which two zero values would also pass.
    EXPECT_NEAR(std::fabs(firstY), 1.0f, 1e-5f);
}

TEST(FusionAlignmentDirections, NormalsWithinAbout18DegreesShareACluster)
{
    struct Case
    {
        float degrees;
        size_t clusters;
    };
    // The two angles lie on either side of the limit: the cosine between the normals is about
    // 0.956 at 17 degrees and 0.940 at 20.
    for (const Case c : {Case{17.0f, 1u}, Case{20.0f, 2u}}) {
        SCOPED_TRACE(c.degrees);
        const double angle = c.degrees * 3.141592653589793 / 180.0;
        MeshData mesh;
        // A flat triangle of area 2 and one of area 0.5 tilted about the x axis.
        mesh.points = {Point(0, 0, 0), Point(2, 0, 0), Point(0, 2, 0), Point(5, 0, 0), Point(6, 0, 0),
                       Point(5, float(std::cos(angle)), float(std::sin(angle)))};
        mesh.triangles = {{0, 1, 2}, {3, 4, 5}};
        auto object = MakeObject(mesh);
        EXPECT_FLOAT_EQ(Geometry::FaceArea(object->GetFaces()[0], object->GetVertices()), 2.0f);
        const auto directions = Geometry::FusionAlignment::FindMainDirections(*object);
        ASSERT_EQ(directions.size(), c.clusters);
        if (c.clusters == 2) {
            ExpectVector(directions[0], 0, 0, 1);
            ExpectVector(directions[1], 0, float(-std::sin(angle)), float(std::cos(angle)));
        } else {
            // The mean of the two unit normals.
            ExpectVector(directions[0], 0, float(-std::sin(angle) / 2), float((1 + std::cos(angle)) / 2));
        }
    }
}

TEST(FusionAlignmentParts, MaxByFaceCountKeepsTheFirstOfEqualCounts)
{
    MeshData two;
    two.points = {Point(0, 0, 0), Point(1, 0, 0), Point(1, 1, 0), Point(0, 1, 0)};
    two.AddQuad(0, 1, 2, 3);
    auto small = MakeObject(two);
    auto first = MakeObject(Tetrahedron(Point()));
    auto second = MakeObject(Tetrahedron(Point(3, 0, 0)));
    // The counts are 2, 4 and 4, so the tie is between the two tetrahedra and the earlier pointer
    // must come back. An empty list gives null.
    EXPECT_EQ(Geometry::MaxByFaceCount({small.get(), first.get(), second.get()}), first.get());
    EXPECT_EQ(Geometry::MaxByFaceCount({}), nullptr);
}

TEST(GeometryObjectSeparation, SplitsOffThePartConnectedToTheStartFace)
{
    MeshData mesh = Tetrahedron(Point(0, 0, 0));
    mesh.Append(Tetrahedron(Point(5, 0, 0)));
    mesh.Append(OpenBox());
    auto object = MakeObject(mesh);

    std::vector<GeometryObject*> parts;
    std::vector<Geometry::GeometryGroup*> groups;
    // Faces 4 to 7 are the second tetrahedron, so start face 5 lies inside it and not at its first
    // face.
    ASSERT_TRUE(object->RunSeparateJob(5, parts, groups));
    ASSERT_EQ(parts.size(), 2u);
    // The caller owns the returned parts. The connected one comes first; the second holds
    // everything else, here a tetrahedron and the box together (4 + 8 faces), although these are
    // not joined.
    std::unique_ptr<GeometryObject> connected(parts[0]);
    std::unique_ptr<GeometryObject> rest(parts[1]);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(connected->GetFaceCount(), 4);
    EXPECT_EQ(connected->GetVertexCount(), 4);
    EXPECT_EQ(connected->GetVertices()[0].position.x, 5.0f);
    EXPECT_EQ(connected->GetSourceId(), object->GetObjectId());
    EXPECT_EQ(connected->GetObjectId(), -1);
    EXPECT_EQ(rest->GetFaceCount(), 12);
    EXPECT_EQ(rest->GetVertexCount(), 12);
    // Corners were renumbered into the part's own vertex array.
    for (int f = 0; f < rest->GetFaceCount(); ++f) {
        // The box's corners were 8 to 15 in the source mesh, so indices copied unchanged would
        // reach past the 12 vertices.
        for (int corner : rest->GetFaces()[f].corners) {
            EXPECT_GE(corner, 0);
            EXPECT_LT(corner, 12);
        }
    }

    std::vector<GeometryObject*> none;
    // Nothing is left to split off when the start face reaches the whole mesh, so the job returns
    // false and adds no parts. Face 99 is out of range for 4 faces and is refused too.
    EXPECT_FALSE(connected->RunSeparateJob(0, none, groups));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(connected->RunSeparateJob(99, none, groups));
}

}  // namespace FusionAlignmentTestCases

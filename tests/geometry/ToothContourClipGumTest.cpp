// The gum clean-up after clipping on procedural meshes whose right answer is known by
// construction: loose pieces counted face by face, a short edge on a flat slab collapsed without
// opening the slab or changing its analytic volume, and a spike in a filling flattened while the
// surface away from it stays where it was.

#include "tovo/contours/ToothContour.h"
#include "tovo/contours/WorkMeshConnections.h"
#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/CrownJawScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovo::Test::CrownJaw {
namespace {

using Contours::WorkMeshConnections;

// A flat closed slab 10 x 5 x 2 of 0.5 cells.
ProceduralJawShape Slab()
{
    ProceduralJawShape shape;
    shape.cellsX = 20;
    shape.cellsY = 10;
    shape.cell = 0.5f;
    shape.bottom = -2.0f;
    return shape;
}
constexpr double SlabVolume = 10.0 * 5.0 * 2.0;

// Appends a loose fan of count faces around a new centre vertex far from everything.
void AddFan(WorkMesh& mesh, int count, double x)
{
    const int centre = static_cast<int>(mesh.vertices.size());
    mesh.vertices.emplace_back(Math::VectorD(x, 100.0, 0.0), Math::VectorD());
    for (int k = 0; k <= count; ++k)
        mesh.vertices.emplace_back(Math::VectorD(x + std::cos(0.05 * k), 100.0 + std::sin(0.05 * k), 0.0),
                                   Math::VectorD());
    for (int k = 0; k < count; ++k) {
        WorkFace face(centre, centre + 2 + k, centre + 1 + k, WorkFace::Unclassified);
        face.flags = Geometry::Face::SmoothFlag;
        face.label = 7;
        mesh.faces.push_back(face);
    }
}

double ShortestEdge(const WorkMesh& mesh)
{
    double shortest = 1e9;
    for (const WorkFace& face : mesh.faces) {
        for (int k = 0; k < 3; ++k)
            shortest = std::min(shortest, (mesh.vertices[static_cast<size_t>(face.corners[k])].position -
                                           mesh.vertices[static_cast<size_t>(face.corners[(k + 1) % 3])].position)
                                              .Length());
    }
    return shortest;
}

TEST(ToothContourClipGum, PiecesOfTheMinimumOrFewerFacesAreDropped)
{
    WorkMesh mesh = MakeSmoothWorkMesh(Slab());
    const size_t slabFaces = mesh.faces.size();
    AddFan(mesh, 30, 0.0);
    AddFan(mesh, 31, 10.0);
    AddFan(mesh, 1, 20.0);
    ToothContour::KeepLargeComponents(mesh.faces, mesh.vertices, 30);
    ASSERT_EQ(mesh.faces.size(), slabFaces + 31);
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        EXPECT_FALSE(mesh.faces[f].split);
        EXPECT_EQ(mesh.faces[f].label, f < slabFaces ? 0 : 7);
        EXPECT_EQ(mesh.faces[f].sideCode, 1);
    }
    EXPECT_GT(mesh.vertices[static_cast<size_t>(mesh.faces.back().corners[0])].position.x, 9.0);
}

TEST(ToothContourClipGum, AShortEdgeCollapsesAndTheSlabStaysClosed)
{
    const ProceduralJawShape shape = Slab();
    struct Case {
        const char* name;
        bool protect;
    } cases[] = {{"all smooth", false}, {"beside a face that is not smooth", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkMesh mesh = MakeSmoothWorkMesh(shape);
        // Top vertex (10, 5) moved 0.42 toward (11, 5): an edge of 0.08 on the flat top.
        mesh.vertices[static_cast<size_t>(shape.TopVertex(10, 5))].position.x += 0.42;
        if (c.protect)
            mesh.faces[static_cast<size_t>(2 * (5 * shape.cellsX + 11))].flags = 0;
        const size_t faceCount = mesh.faces.size();
        ASSERT_LT(ShortestEdge(mesh), 0.15);

        ToothContour::CollapseShortAndNeedleEdges(mesh.faces, mesh.vertices, 0.15f, 5);
        WorkMeshConnections::RemoveSkippedFaces(mesh.faces);

        EXPECT_TRUE(IsClosedAndConsistent(mesh));
        EXPECT_NEAR(SignedVolume(mesh), -SlabVolume, 1e-9);
        if (c.protect) {
            EXPECT_EQ(mesh.faces.size(), faceCount);
            EXPECT_LT(ShortestEdge(mesh), 0.15);
        } else {
            EXPECT_LT(mesh.faces.size(), faceCount);
            EXPECT_GE(ShortestEdge(mesh), 0.15);
        }
    }
}

TEST(ToothContourClipGum, ASpikeInTheFillingIsFlattenedAndTheRestStays)
{
    // An open sheet; the faces of cells (8..11, 3..6) stand for a hole filling appended last,
    // with a spike of 2 at its middle vertex; the sheet's border faces are not smooth.
    ProceduralJawShape shape = Slab();
    shape.closed = false;
    WorkMesh mesh = MakeSmoothWorkMesh(shape);
    std::vector<WorkFace> filling;
    std::vector<WorkFace> rest;
    for (int j = 0; j < shape.cellsY; ++j) {
        for (int i = 0; i < shape.cellsX; ++i) {
            const bool inside = i >= 8 && i < 12 && j >= 3 && j < 7;
            for (int k = 0; k < 2; ++k) {
                WorkFace face = mesh.faces[static_cast<size_t>(2 * (j * shape.cellsX + i) + k)];
                if (i == 0 || j == 0 || i == shape.cellsX - 1 || j == shape.cellsY - 1)
                    face.flags = 0;
                (inside ? filling : rest).push_back(face);
            }
        }
    }
    mesh.faces = rest;
    const unsigned firstNew = static_cast<unsigned>(mesh.faces.size());
    mesh.faces.insert(mesh.faces.end(), filling.begin(), filling.end());
    const int spike = shape.TopVertex(10, 5);
    mesh.vertices[static_cast<size_t>(spike)].position.z = 2.0;
    std::vector<WorkVertex> before = mesh.vertices;

    ToothContour::SmoothFilledSurface(mesh.faces, mesh.vertices, firstNew, 6, 5.0f, 5.0f, 5.0f, 8);

    // The spike's neighbours are all at height 0 at first: it comes down to a fraction of itself.
    EXPECT_LT(mesh.vertices[static_cast<size_t>(spike)].position.z, 0.5);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Math::VectorD& p = mesh.vertices[v].position;
        const Math::VectorD& q = before[v].position;
        const int i = static_cast<int>(v) % (shape.cellsX + 1);
        const int j = static_cast<int>(v) / (shape.cellsX + 1);
        // The smoothing reaches at most six rings past the filling; the border never moves.
        const bool far = i < 2 || j < 2 || i > shape.cellsX - 2 || j > shape.cellsY - 2;
        if (far) {
            EXPECT_EQ(p.x, q.x) << v;
            EXPECT_EQ(p.y, q.y) << v;
            EXPECT_EQ(p.z, q.z) << v;
        }
        // Nothing rises above the spike's start or sinks below the sheet.
        EXPECT_LE(p.z, 2.0);
        EXPECT_GE(p.z, -1e-12);
    }
    for (const WorkFace& face : mesh.faces)
        EXPECT_EQ(face.label, 0);
}

} // namespace
} // namespace Tovo::Test::CrownJaw

// Meshes of implant layers: counts, closedness and volume (through VTK), the leaning top
// segment, the turn about the axis and profiles that cannot be built.
#include "tests/support/MeshCheck.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/implants/AbutmentLayer.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/ImplantLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Tovo::Test {
namespace {

using Implants::ImplantLayer;

constexpr double Pi = 3.141592653589793;

// Area of the regular polygon of n corners on a circle of radius r.
double PolygonArea(double r, int n)
{
    return 0.5 * n * r * r * std::sin(2.0 * Pi / n);
}

// Volume of the stack of prismatoids between similar concentric polygons at the given radii,
// each step h high.
double StepsVolume(const std::vector<double>& radii, double h, int n)
{
    double volume = 0.0;
    for (size_t i = 0; i + 1 < radii.size(); ++i) {
        const double a = PolygonArea(radii[i], n);
        const double b = PolygonArea(radii[i + 1], n);
        volume += h / 3.0 * (a + b + std::sqrt(a * b));
    }
    return volume;
}

TEST(ImplantLayerMesh, LayerWithoutSegmentsIsEmptyWithABoxAtTheOrigin)
{
    ImplantLayer layer;
    ASSERT_TRUE(layer.Generate());
    EXPECT_EQ(layer.GetVertexCount(), 0);
    EXPECT_EQ(layer.GetFaceCount(), 0);
    EXPECT_EQ(layer.GetBoundingBox().min, Math::Point());
    EXPECT_EQ(layer.GetBoundingBox().max, Math::Point());
}

TEST(ImplantLayerMesh, SolidAndHollowLayersAreClosedWithTheirCountsAndVolumes)
{
    struct Case {
        const char* name;
        std::vector<double> heights;
        std::vector<double> radii;
        double wallRadius; // > 0: hollow
        int vertices;
        int faces;
        double volume;
    };
    const int n = 40;
    const Case cases[] = {
        // Two steps (one ring per whole millimetre): rings at radii 2, 1.5 and 1, two caps.
        {"cone 2.4", {2.4}, {2.0, 1.0}, 0.0, 40 + 1 + 20 + 2 * 40 + 1 + 20, 80 + 2 * 80 + 80,
         StepsVolume({2.0, 1.5, 1.0}, 1.2, n)},
        // A segment below one millimetre still makes one step.
        {"disc 0.3", {0.3}, {1.0, 1.0}, 0.0, 40 + 1 + 20 + 40 + 1 + 20, 80 + 80 + 80, PolygonArea(1.0, n) * 0.3},
        {"two segments", {3.0, 2.0}, {2.0, 2.0, 1.0}, 0.0, 40 + 1 + 20 + 5 * 40 + 1 + 20, 80 + 5 * 80 + 80,
         PolygonArea(2.0, n) * 3.0 + StepsVolume({2.0, 1.5, 1.0}, 1.0, n)},
        // The default guiding sleeve: bore 1.1, wall 1.3, height 6.
        {"sleeve", {6.0}, {1.1, 1.1}, 1.3, 4 * 40, 8 * 40, (PolygonArea(1.3, n) - PolygonArea(1.1, n)) * 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImplantLayer layer;
        layer.SetHeights(c.heights);
        layer.SetRadii(c.radii);
        layer.SetOffset(-10.0);
        if (c.wallRadius > 0.0)
            layer.SetWallRadius(c.wallRadius);
        ASSERT_TRUE(layer.Generate());
        EXPECT_EQ(layer.GetVertexCount(), c.vertices);
        EXPECT_EQ(layer.GetFaceCount(), c.faces);
        double height = 0.0;
        for (double h : c.heights)
            height += h;
        EXPECT_FLOAT_EQ(layer.GetBoundingBox().max.z, 10.0f);
        EXPECT_NEAR(layer.GetBoundingBox().min.z, 10.0 - height, 1e-5);
        const VtkMeshReport report = CheckMeshWithVtk(StlTriangles(layer));
        ASSERT_TRUE(report.ran);
        EXPECT_EQ(report.boundaryEdges, 0);
        EXPECT_EQ(report.nonManifoldEdges, 0);
        EXPECT_NEAR(report.volume, c.volume, c.volume * 1e-4);
        // Generated solids are wound as every closed mesh of the scene.
        EXPECT_NEAR(Geometry::SignedVolume(layer.GetVertices(), layer.GetFaces(), layer.GetFaceCount()), -report.volume,
                    report.volume * 1e-4);
    }
}

TEST(ImplantLayerMesh, SolidNormalsPointIntoTheBody)
{
    ImplantLayer layer;
    layer.SetHeights({4.0});
    layer.SetRadii({2.0, 2.0});
    ASSERT_TRUE(layer.Generate());
    // The axis lies inside; every side face's normal points towards it.
    int checked = 0;
    for (int f = 0; f < layer.GetFaceCount(); ++f) {
        const Geometry::Face& face = layer.GetFaces()[f];
        Math::Point centre;
        for (int corner : face.corners) {
            const Math::Point& p = layer.GetVertices()[corner].position;
            centre = Math::Point(centre.x + p.x / 3, centre.y + p.y / 3, centre.z + p.z / 3);
        }
        if (std::fabs(face.normal.z) > 0.5f)
            continue; // a cap face
        EXPECT_LT(face.normal.x * centre.x + face.normal.y * centre.y, 0.0f) << "face " << f;
        ++checked;
    }
    EXPECT_EQ(checked, 4 * 80);
}

TEST(ImplantLayerMesh, AbutmentClosesItsFirstSegmentOnItsOwn)
{
    Implants::AbutmentLayer abutment;
    abutment.SetHeights({3.0, 0.1});
    abutment.SetRadii({1.0, 1.0, 1.0});
    ASSERT_TRUE(abutment.Generate());
    // Top cap, three steps of segment 0, then its closing cap.
    EXPECT_EQ(abutment.GetFirstPartFaceCount(), 160 + 80 * 3);
    // The two extra caps (one each way) and the second part: one step and the bottom cap.
    EXPECT_EQ(abutment.GetFaceCount(), 160 + 80 * 3 + 80 + 80 + 80);
    const VtkMeshReport report = CheckMeshWithVtk(StlTriangles(abutment));
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.boundaryEdges, 0);

    Implants::AbutmentLayer single;
    single.SetHeights({3.0});
    single.SetRadii({1.0, 1.0});
    ASSERT_TRUE(single.Generate());
    EXPECT_EQ(single.GetFirstPartFaceCount(), 0);
}

TEST(ImplantLayerMesh, TopSegmentLeansAndRotationTurnsTheMesh)
{
    ImplantLayer layer;
    layer.SetHeights({5.0, 2.0});
    layer.SetRadii({1.0, 1.0, 1.0});
    layer.SetTopSegmentAngle(20.0);
    ASSERT_TRUE(layer.Generate());
    // Vertex 40 is the top centre; the last vertex the bottom centre's fan point is built around.
    EXPECT_NEAR(layer.GetVertices()[40].position.x, std::tan(20.0 * Pi / 180.0) * 5.0, 1e-5);
    const int bottomCentre = layer.GetVertexCount() - 21;
    EXPECT_NEAR(layer.GetVertices()[bottomCentre].position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(layer.GetVertices()[bottomCentre].position.z, -7.0f, 1e-5f);

    Implants::GuidingLayer guiding; // turned by 90 degrees
    guiding.SetHeights({1.0});
    guiding.SetRadii({2.0, 2.0});
    ASSERT_TRUE(guiding.Generate());
    EXPECT_NEAR(guiding.GetVertices()[0].position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(guiding.GetVertices()[0].position.y, 2.0f, 1e-6f);
}

TEST(ImplantLayerMesh, FourteenSidesStepByTwentyFiveDegrees)
{
    ImplantLayer layer;
    layer.SetSides(14);
    layer.SetHeights({1.0});
    layer.SetRadii({1.0, 1.0});
    ASSERT_TRUE(layer.Generate());
    const Math::Point& last = layer.GetVertices()[13].position;
    EXPECT_NEAR(std::atan2(last.y, last.x) * 180.0 / Pi, 13 * 25 - 360, 1e-4);
}

// A profile from a library file whose values cannot be built fails without touching the mesh
// built before, and without growing lists for billions of rings first.
TEST(ImplantLayerMesh, UnbuildableProfileFailsAndKeepsTheOldMesh)
{
    struct Case {
        const char* name;
        std::vector<double> heights;
        std::vector<double> radii;
    };
    const Case cases[] = {
        {"height not a number", {std::numeric_limits<double>::quiet_NaN()}, {1.0, 1.0}},
        {"infinite radius", {2.0}, {1.0, std::numeric_limits<double>::infinity()}},
        {"rings beyond any array", {2.0e7}, {1.0, 1.0}},
        {"height beyond int", {1.0e300}, {1.0, 1.0}},
        {"radii missing", {1.0, 1.0}, {1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImplantLayer layer;
        layer.SetHeights({1.0});
        layer.SetRadii({1.0, 1.0});
        ASSERT_TRUE(layer.Generate());
        const int vertices = layer.GetVertexCount();
        layer.SetHeights(c.heights);
        layer.SetRadii(c.radii);
        layer.SetSides(360);
        EXPECT_FALSE(layer.Generate());
        EXPECT_EQ(layer.GetVertexCount(), vertices);
    }
}

} // namespace
} // namespace Tovo::Test

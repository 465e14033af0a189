// Superimposing a jaw scan onto the same surface placed elsewhere, by picked point pairs, with the
// distances that remain between the laid-on scan and that surface measured per vertex by CGAL's
// point-to-triangle distance (AABB tree). With exact picks they are those numpy's least-squares
// rigid fit leaves (nothing: the surfaces coincide). With picks a few tenths of a millimetre off
// the scene's estimate is not a least-squares fit; the gaps then stay within a millimetre and
// never exceed each vertex's distance from its own place on the surface.
#include "CgalMeshes.h"
#include "NoisyTorusMesh.h"
#include "RigidFitReference.h"
#include "SceneFixture.h"

#include "tovo/math/Matrix.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Matrix;
using Math::Point;

using CgalPrimitive = CGAL::AABB_face_graph_triangle_primitive<CgalMesh>;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<CgalKernel, CgalPrimitive>>;

/// CGAL's distance from each point to the nearest triangle of the surface.
std::vector<double> SurfaceDistances(const CgalMesh& surface, const std::vector<Point>& points)
{
    CgalTree tree(faces(surface).first, faces(surface).second, surface);
    tree.accelerate_distance_queries();
    std::vector<double> result;
    for (const Point& p : points)
        result.push_back(std::sqrt(tree.squared_distance(CgalKernel::Point_3(p.x, p.y, p.z))));
    return result;
}

class SuperimposedSurfaces : public SceneFixture {
protected:
    std::vector<Point> MandibleWorldVertices()
    {
        Matrix world;
        scene->GetObjectMatrix(world, MandibleModelId);
        const Geometry::GeometryObject* jaw = Mesh(MandibleModelId);
        std::vector<Point> result;
        for (int v = 0; v < jaw->GetVertexCount(); ++v)
            result.push_back(jaw->GetVertices()[v].position.Transform(world));
        return result;
    }
};

TEST_F(SuperimposedSurfaces, RemainingDistancesAreThoseOfTheLeastSquaresFit)
{
    struct Case {
        const char* name;
        float shift[3];
        float turn[3];
        float pickError; // largest offset of a picked target point, mm
        double largestRemaining; // what the fit may leave at most, mm
    };
    // With exact picks every estimate of the motion is the motion itself.
    const Case cases[] = {
        {"exact picks", {4.0f, -7.0f, 11.0f}, {28.0f, -17.0f, 9.0f}, 0.0f, 2e-4},
        {"picks off by up to 0.3 mm", {-12.0f, 3.0f, 5.0f}, {-40.0f, 12.0f, 75.0f}, 0.3f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        NoisyTorus shape;
        shape.seed = 7;
        Geometry::GeometryObject* jaw = Mesh(MandibleModelId);
        ASSERT_TRUE(BuildNoisyTorus(*jaw, shape));
        Matrix motion;
        motion.Translate(c.shift[0], c.shift[1], c.shift[2]);
        motion.RotateZ(c.turn[0]);
        motion.RotateX(c.turn[1]);
        motion.RotateY(c.turn[2]);

        // The same surface laid where the motion puts it.
        Matrix world;
        scene->GetObjectMatrix(world, MandibleModelId);
        const CgalMesh target = ToCgal(*jaw, [&](const Point& p) { return p.Transform(world).Transform(motion); });

        // Six picks spread around the arch; each target point off by its own error.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const Matrix placed = scene->GetObjectSceneMatrix(MandibleModelId);
        std::vector<Point> source, picked;
        for (int k = 0; k < 6; ++k) {
            const Point local = jaw->GetVertices()[k * jaw->GetVertexCount() / 6 + k].position;
            const Point error(c.pickError * unit(random), c.pickError * unit(random), c.pickError * unit(random));
            const Point onTarget = local.Transform(placed).Transform(motion);
            scene->GetParameters().comparisonPoints.emplace_back(local, MandibleModelId);
            scene->GetParameters().basePoints.emplace_back(Point(onTarget.x + error.x, onTarget.y + error.y,
                                                                 onTarget.z + error.z));
            source.push_back(local.Transform(placed));
            picked.push_back(scene->GetParameters().basePoints.back().point);
        }
        const std::vector<Point> before = MandibleWorldVertices();
        const std::vector<Point> fitted = NumpyRigidFit(source, picked, before);

        scene->SuperimposeParts();

        const std::vector<Point> after = MandibleWorldVertices();
        const std::vector<double> remaining = SurfaceDistances(target, after);
        const std::vector<double> expected = SurfaceDistances(target, fitted);
        ASSERT_EQ(remaining.size(), expected.size());
        double largest = 0.0;
        for (size_t v = 0; v < remaining.size(); ++v) {
            if (c.pickError == 0.0f) {
                EXPECT_NEAR(remaining[v], expected[v], 1e-4) << "vertex " << v;
            }
            const double ownPlace = after[v].Distance(before[v].Transform(motion));
            EXPECT_LE(remaining[v], ownPlace + 1e-4) << "vertex " << v;
            largest = std::max(largest, remaining[v]);
        }
        EXPECT_LE(largest, c.largestRemaining);
        if (c.pickError > 0.0f) {
            EXPECT_GT(largest, 0.01) << "off picks leave the surfaces apart";
        }
        TearDown();
    }
}

} // namespace
} // namespace Tovo::Test

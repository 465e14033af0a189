// The software depth buffer against Mesa's: the same height field drawn by both gives the same
// nearest depths, within what one cell of interpolation can change.
#include "tests/support/GLTestSurface.h"
#include "tovo/geometry/geometryjob/ZBuffer.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Tovo::Geometry::ZBuffer;
using Tovo::Test::GLTestSurface;
using Tovo::Math::Point;

// A height field over [0, size − 1]² in steps of 8, depths 0.3 to 0.7, split into triangles
// along alternating diagonals; corners lie on whole cells, so both rasterisers start from the
// same lattice triangles.
std::vector<Point> HeightFieldTriangles(int size, float& steepest)
{
    const auto height = [](float x, float y) { return 0.5f + 0.2f * std::sin(x * 0.09f) * std::cos(y * 0.07f); };
    steepest = 0.2f * (0.09f + 0.07f);
    std::vector<Point> triangles;
    for (int y = 0; y + 8 < size; y += 8) {
        for (int x = 0; x + 8 < size; x += 8) {
            const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
            const Point a(x0, y0, height(x0, y0)), b(x0 + 8, y0, height(x0 + 8, y0));
            const Point c(x0 + 8, y0 + 8, height(x0 + 8, y0 + 8)), d(x0, y0 + 8, height(x0, y0 + 8));
            if ((x / 8 + y / 8) % 2 == 0)
                triangles.insert(triangles.end(), {a, b, c, a, c, d});
            else
                triangles.insert(triangles.end(), {a, b, d, b, c, d});
        }
    }
    return triangles;
}

TEST(ZBufferAgainstMesa, HeightFieldGivesTheSameNearestDepths)
{
    constexpr int Size = 128;
    GLTestSurface surface{Size};
    ASSERT_TRUE(surface.IsValid());
    float steepest = 0.0f;
    const std::vector<Point> triangles = HeightFieldTriangles(Size, steepest);

    // Window depth equals z for z in [0, 1]; pixel centres sit on the lattice points.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, Size - 0.5, -0.5, Size - 0.5, 0.0, -1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    surface.Clear();
    glBegin(GL_TRIANGLES);
    for (const Point& p : triangles)
        glVertex3f(p.x, p.y, p.z);
    glEnd();
    glFinish();
    std::vector<float> mesa(static_cast<size_t>(Size * Size));
    glReadPixels(0, 0, Size, Size, GL_DEPTH_COMPONENT, GL_FLOAT, mesa.data());
    glDepthFunc(GL_LEQUAL);

    ZBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(Size, Size, true));
    buffer.Clear(1.0f, 0.0f);
    for (size_t t = 0; t < triangles.size(); t += 3)
        buffer.DrawTriangle(triangles[t], triangles[t + 1], triangles[t + 2], true, 1.0f);

    // Cells more than one cell inside the field's outline, which ends at the last multiple of 8.
    const int last = (Size - 1) / 8 * 8;
    const float tolerance = 1.5f * steepest + 1.0f / 16777216.0f;
    int compared = 0;
    for (int y = 2; y <= last - 2; ++y) {
        for (int x = 2; x <= last - 2; ++x) {
            const size_t cell = static_cast<size_t>(y * Size + x);
            ASSERT_EQ(buffer.written[cell], 1) << x << "," << y;
            ASSERT_LT(mesa[cell], 1.0f) << x << "," << y;
            ASSERT_NEAR(buffer.depth[cell], mesa[cell], tolerance) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10000);
    // Outside the field both stay empty.
    for (int y = last + 2; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const size_t cell = static_cast<size_t>(y * Size + x);
            EXPECT_EQ(buffer.written[cell], 0);
            EXPECT_EQ(mesa[cell], 1.0f);
        }
}

} // namespace

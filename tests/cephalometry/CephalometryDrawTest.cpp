// Draws an analysis into an offscreen framebuffer and reads back where its lines show: the
// editor's working definition (no owner) draws only the lines through two points.
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tests/support/GLTestSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::Cephalometry::CephalometryLine;
using Tovo::Cephalometry::CephalometryPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;

// Two landmarks 10 apart along z, placed; line 0 (green) through them, line 1 (red) through the
// first one across them; every landmark placed, so that the lines are drawn.
void Fill(Cephalometry& analysis)
{
    for (float z : {-5.0f, 5.0f}) {
        auto* point = new CephalometryPoint();
        point->position = Point(0.0f, 0.0f, z);
        point->placed = true;
        analysis.AppendPoint(point);
    }
    for (int kind : {0, 1}) {
        auto* line = new CephalometryLine();
        line->p1 = 0;
        line->p2 = 1;
        line->kind = kind;
        line->red = kind == 1 ? 255 : 0;
        line->green = kind == 0 ? 255 : 0;
        line->blue = 0;
        analysis.AppendLine(line);
    }
    analysis.SetCurrentPoint(analysis.GetPointCount(), nullptr, false);
}

// The picture plane x = 0 seen face on: y across, z up, 0.02 of the view a millimetre.
Matrix FacingPicture()
{
    Matrix m;
    m.m[0] = m.m[5] = m.m[10] = 0.0;
    m.m[4] = m.m[9] = m.m[2] = 0.02;
    return m;
}

TEST(CephalometryDraw, WithoutAnOwnerOnlyTheLinesThroughTwoPointsAreDrawn)
{
    GLTestSurface surface{200};
    ASSERT_TRUE(surface.IsValid());
    Tovo::Geometry::Geometry scene;
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "working definition");
        surface.Clear();
        Cephalometry analysis(owned ? &scene : nullptr);
        Fill(analysis);
        analysis.Draw(FacingPicture(), false, true, true, false, false, false);
        // Line 0 between z = -5 and 5 at y = 0; line 1 across the first landmark, 30 to each side.
        Tovo::Test::ExpectColor("line through the two points", surface.PixelAt(0.0f, 0.05f, 3), {0, 255, 0}, 3);
        Tovo::Test::ExpectColor("perpendicular line", surface.PixelAt(0.4f, -0.1f, 3),
                                owned ? Rgb{255, 0, 0} : Rgb{0, 0, 0}, 3);
    }
}

} // namespace

// Renders a manipulator into an offscreen framebuffer and reads back its colours.
#include "tovo/geometry/Moveable.h"
#include "tovo/opengl/GLExtensions.h"
#include "tests/support/GLTestSurface.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tovo::Geometry::Moveable;
using Tovo::Geometry::MoveableParameters;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;

// The smallest concrete item that can be drawn: the update and history hooks do nothing, so a test
// sees only what DrawManipulator does with the handles and the parameters.
class DrawnItem : public Moveable
{
public:
    DrawnItem() : Moveable(nullptr) {}
    void UpdateDrawing() override {}
    void UpdateViews() override {}
    void UpdateGeometry() override {}
    void UpdateState() override {}
    void StateModified() override {}
    void RecordHistory(Tovo::History::HistorySet*) override {}
    bool IsTooth() override { return false; }
    // Arrows of 16 mm: with the view scale of 0.05 they reach 0.8 on screen, rings 0.5.
    void PlaceManipulator() override
    {
        xAxisHandle = Point(16.0f, 0.0f, 0.0f);
        yAxisHandle = Point(0.0f, 16.0f, 0.0f);
        zAxisHandle = Point(0.0f, 0.0f, 16.0f);
    }
    MoveableParameters* GetParameters() override { return &parameters; }
    const MoveableParameters* GetParameters() const override { return &parameters; }
    // Public so that tests can set the locked and visible flags directly; both GetParameters
    // overloads return this object.
    MoveableParameters parameters;
};

class ItemsDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn without a
        // valid surface.
        ASSERT_TRUE(surface.IsValid());
        view.Scale(0.05, 0.05, 0.05);
    }
    // The factors live in a shared instance and would tint the tests that follow. TearDown also
    // runs after a failed check.
    void TearDown() override { Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(1.0f, 1.0f, 1.0f); }
    void ExpectColor(const char* label, float x, float y, Rgb expected)
    {
        Tovo::Test::ExpectColor(label, surface.PixelAt(x, y, 5), expected, 3);
    }

    // gtest makes a new fixture for each test, so no pixels carry over from one to the next.
    GLTestSurface surface{200};
    Matrix view;
    DrawnItem item;
};

TEST_F(ItemsDraw, ArrowsTakeAxisColours)
{
    item.DrawManipulator(view, Matrix(), false, false, false);
    ExpectColor("x arrow red", 0.4f, 0.0f, {255, 0, 0});
    ExpectColor("y arrow yellow", 0.0f, 0.4f, {255, 255, 0});
    // The shaft ends at 16 × 0.05 = 0.8, so 0.85 can only hit the cone beyond it.
    ExpectColor("x cone red", 0.85f, 0.0f, {255, 0, 0});
    // This point is on the diagonal of a ring of radius 0.5 (0.5 / √2 = 0.3536), clear of both
    // arrows.
    ExpectColor("no ring without rotate mode", 0.3536f, 0.3536f, {0, 0, 0});
    ExpectColor("empty corner", -0.7f, -0.7f, {0, 0, 0});
}

TEST_F(ItemsDraw, RotateModeDrawsCoronalRing)
{
    item.DrawManipulator(view, Matrix(), true, false, false);
    ExpectColor("z ring blue", 0.3536f, 0.3536f, {0, 0, 255});
}

TEST_F(ItemsDraw, LongAxisOnlyDrawsOnlyAxialRing)
{
    item.DrawManipulator(view, Matrix(), false, false, true);
    // The yellow ring lies in the x-z plane, seen edge-on along the x axis.
    ExpectColor("yellow ring over x axis", 0.4f, 0.0f, {255, 255, 0});
    ExpectColor("no y arrow", 0.0f, 0.4f, {0, 0, 0});
    ExpectColor("no z ring", 0.3536f, 0.3536f, {0, 0, 0});
}

TEST_F(ItemsDraw, StereoFactorsScaleColours)
{
    Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(0.5f, 1.0f, 1.0f);
    item.DrawManipulator(view, Matrix(), false, false, false);
    // Only red is scaled: 255 × 0.5 = 127.5, rounded to 128.
    ExpectColor("x arrow half red", 0.4f, 0.0f, {128, 0, 0});
}

TEST_F(ItemsDraw, LockedOrHiddenItemDrawsNothing)
{
    item.parameters.locked = true;
    // Rotate mode is on, so arrows and ring would both appear. The flags are tried one at a time,
    // and the checks at the end catch pixels left by either call.
    item.DrawManipulator(view, Matrix(), true, false, false);
    item.parameters.locked = false;
    item.parameters.visible = false;
    item.DrawManipulator(view, Matrix(), true, false, false);
    ExpectColor("x arrow absent", 0.4f, 0.0f, {0, 0, 0});
    ExpectColor("ring absent", 0.3536f, 0.3536f, {0, 0, 0});
}

TEST_F(ItemsDraw, HiddenPartsShowAtHalfAlpha)
{
    // An occluder nearer than the manipulator: the x arrow fails GL_LESS and passes GL_GREATER,
    // drawn at alpha 0.5 (blended over black it shows half red).
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth has to be there before the item is drawn, or the arrow would pass GL_LESS and show
    // full red.
    Tovo::Test::WriteDepthOnlySquare(1.0f, -0.5f);
    item.DrawManipulator(view, Matrix(), false, false, false);
    ExpectColor("x arrow dimmed", 0.4f, 0.0f, {128, 0, 0});
    glDisable(GL_BLEND);
}

} // namespace

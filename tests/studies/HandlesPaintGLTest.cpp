// The picture-plane handles drawn into an offscreen framebuffer: arrows, rings with their swept
// sector and the stippled frame, read back pixel by pixel.
#include "tests/support/GLTestSurface.h"
#include "tovo/geometry/FrameManipulator.h"
#include "tovo/geometry/MoveManipulator.h"
#include "tovo/geometry/RotateManipulator.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Geometry::FrameManipulator;
using Geometry::MoveManipulator;
using Geometry::RotateManipulator;

const Rgb Black{0, 0, 0};
const Rgb Red{255, 0, 0};
const Rgb Cyan{0, 255, 255};
const Rgb Blue{0, 0, 255};
const Rgb Yellow{255, 255, 0};
const Rgb White{255, 255, 255};

// One scene unit is 0.04 of the half view: a 20-unit arrow reaches 0.8, a 10-unit ring 0.4.
class HandlesPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(0.04f, 0.04f, 0.04f);
    }

    struct Probe {
        const char* label;
        float x, y;
        Rgb colour;
    };
    void ExpectProbes(const std::vector<Probe>& probes)
    {
        for (const Probe& probe : probes)
            ExpectColor(probe.label, surface.PixelAt(probe.x, probe.y, 5), probe.colour, 3);
    }

    GLTestSurface surface{200};
    Math::Matrix transform;
    Math::Point anchor;
};

TEST_F(HandlesPaint, ArrowsTakeTheirAxisColoursAndEndInAHeadBeyondTheShaft)
{
    MoveManipulator arrows;
    arrows.transform = &transform;
    arrows.anchor = &anchor;
    arrows.visible = true;
    arrows.Paint(1.0f);
    ExpectProbes({
        {"x shaft", 0.4f, 0.0f, Red},
        {"x head tip (two units past the end)", 0.86f, 0.0f, Red},
        {"y shaft", 0.0f, 0.4f, Blue},
        {"nothing on -x", -0.4f, 0.0f, Black},
        {"nothing on -y", 0.0f, -0.4f, Black},
        {"nothing beyond the tip", 0.95f, 0.0f, Black},
    });
}

TEST_F(HandlesPaint, HiddenHandlesDrawNothing)
{
    MoveManipulator arrows;
    RotateManipulator rings;
    FrameManipulator frame;
    arrows.anchor = rings.anchor = frame.center = &anchor;
    frame.SetSize(40.0f, 20.0f);
    arrows.Paint(1.0f);
    rings.Paint(0.0f, 90.0f, 1.0f);
    frame.Paint(1.0f);
    const QImage image = surface.Grab();
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            ASSERT_EQ(qGray(image.pixel(x, y)), 0) << "pixel " << x << ", " << y;
}

TEST_F(HandlesPaint, RingsTakeTheirAxisColoursAndOnlyEnabledOnesAreDrawn)
{
    struct Case {
        const char* label;
        bool z, x, y;
        std::vector<Probe> probes;
    };
    // The Z ring is a circle of radius 0.4 facing the viewer; the X and Y rings are seen edge-on
    // as segments along y and x.
    const Case cases[] = {
        {"all rings", true, true, true,
         {{"z ring at 45 degrees", 0.283f, 0.283f, Yellow},
          {"x ring seen edge-on", 0.0f, 0.2f, Red},
          {"y ring seen edge-on", 0.2f, 0.0f, Blue},
          {"centre region off the rings", 0.15f, 0.15f, Black}}},
        {"z ring only", true, false, false,
         {{"z ring at 45 degrees", -0.283f, 0.283f, Yellow},
          {"no x ring", 0.0f, 0.2f, Black},
          {"no y ring", 0.2f, 0.0f, Black}}},
        {"no ring", false, false, false, {{"no z ring", 0.283f, 0.283f, Black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        surface.Clear();
        RotateManipulator rings;
        rings.transform = &transform;
        rings.anchor = &anchor;
        rings.visible = true;
        rings.SetRingsEnabled(c.z, c.x, c.y);
        rings.Paint(0.0f, 0.0f, 1.0f);
        ExpectProbes(c.probes);
    }
}

TEST_F(HandlesPaint, SweptSectorFillsOnlyTheSweptQuarterAndRestoresTheState)
{
    RotateManipulator rings;
    rings.transform = &transform;
    rings.anchor = &anchor;
    rings.visible = true;
    rings.sectorShown = true;
    rings.SetRingsEnabled(true, false, false);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    // From 0 (straight up) to 90 degrees (to the right) about the viewing axis.
    rings.Paint(0.0f, 90.0f, 1.0f);
    ExpectProbes({
        {"inside the swept quarter", 0.15f, 0.15f, Yellow},
        {"between ring and sector rim", 0.3f, 0.3f, Yellow},
        {"quarter not swept", -0.15f, 0.15f, Black},
        {"quarter below", 0.15f, -0.15f, Black},
    });
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    surface.Clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    rings.Paint(45.0f, 45.0f, 1.0f);
    ExpectProbes({{"equal angles fill nothing", 0.15f, 0.15f, Black}});
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(HandlesPaint, FrameIsAWhiteStippledRectangleInThePictureThatLeavesStippleOff)
{
    // The frame lies in the owner's x-z plane; a quarter turn about x shows it face-on.
    transform.RotateX(90.0f);
    FrameManipulator frame;
    frame.transform = &transform;
    frame.center = &anchor;
    frame.visible = true;
    frame.SetSize(40.0f, 20.0f);
    frame.Paint(1.0f);
    ExpectProbes({
        {"right edge", 0.8f, 0.0f, White},
        {"left edge", -0.8f, 0.0f, White},
        {"top edge", 0.0f, 0.4f, White},
        {"bottom edge", 0.0f, -0.4f, White},
        {"inside", 0.0f, 0.0f, Black},
        {"outside", 0.9f, 0.0f, Black},
    });
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);

    // The stipple leaves gaps: along the top edge some pixels stay black.
    const QImage image = surface.Grab();
    const int row = static_cast<int>((1.0f - 0.4f) * 0.5f * image.height());
    int dark = 0;
    for (int x = image.width() / 4; x < 3 * image.width() / 4; ++x) {
        int brightest = 0;
        for (int dy = -2; dy <= 2; ++dy)
            brightest = std::max(brightest, qGray(image.pixel(x, row + dy)));
        dark += brightest == 0 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
}

// The stereo colour factors reach the frame as they reach every scene colour: with red taken out,
// the white frame shows cyan.
TEST_F(HandlesPaint, FrameTakesTheStereoColourFactors)
{
    OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    table.SetColorFactors(0.0f, 1.0f, 1.0f);
    transform.RotateX(90.0f);
    FrameManipulator frame;
    frame.transform = &transform;
    frame.center = &anchor;
    frame.visible = true;
    frame.SetSize(40.0f, 20.0f);
    frame.Paint(1.0f);
    table.SetColorFactors(1.0f, 1.0f, 1.0f);
    ExpectProbes({
        {"right edge", 0.8f, 0.0f, Cyan},
        {"top edge", 0.0f, 0.4f, Cyan},
        {"inside", 0.0f, 0.0f, Black},
    });
}

} // namespace
} // namespace Tovo::Test

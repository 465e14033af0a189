// The root cone of a tooth contour drawn into an offscreen framebuffer and read back: its size
// follows the crown's widths (from the bracket's measurement points, else from the contour) by
// the tooth's factor, it lies past the contour along the cone axis, and a crown too narrow gets
// none. A tilted view is written to ToothCone.png to be looked at.

#include "tests/support/GLTestSurface.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"

#include <GL/gl.h>

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace Tovo::Test {
namespace {

const Rgb Black{0, 0, 0};

// A contour of 15 points on the circle of radius around the origin in z = 0, unevenly spaced (a
// plane through the centre and one point of a regular polygon would meet it at its opposite
// corner, where no segment crosses it), on a mesh the scene does not have: its world matrix is
// the identity.
void MakeCircleContour(Contours::ToothContour& contour, float radius)
{
    constexpr int Count = 15;
    for (int k = 0; k < Count; ++k) {
        const double a = (k * 24.0 + 5.0 * std::sin(k * 1.7)) * 3.141592653589793 / 180.0;
        Math::GeometryObjectPoint p;
        p.point = Math::Point(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), 0);
        p.objectId = 0x7777;
        contour.GetPoints().push_back(p);
    }
}

class ToothConeDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        surface.Clear();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A quarter of a unit per scene unit across; depth squeezed into the clip volume.
        glScalef(0.25f, 0.25f, 0.01f);
    }

    // A bracket tooth for t whose cone axis runs up +z through the origin; the contour owned
    // by the scene's map.
    Contours::ToothContour& MakeTooth(int t, float radius)
    {
        auto* tooth = new Brackets::BracketTooth(&scene, t);
        tooth->SetConeAxisPoint(0, Math::Point(0, 0, -2));
        tooth->SetConeAxisPoint(1, Math::Point(0, 0, 8));
        scene.GetBracketTeeth()[t] = tooth;
        auto* contour = new Contours::ToothContour(&scene);
        scene.GetToothContours()[t] = contour;
        MakeCircleContour(*contour, radius);
        return *contour;
    }

    Rgb ConeColour() const
    {
        const Math::Color c = ApplicationSettings::Settings::Instance().GetColor(22);
        return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255))};
    }

    GLTestSurface surface{200};
    Geometry::Geometry scene;
};

TEST_F(ToothConeDraw, RadiusFollowsTheCrownWidthsByTheToothFactor)
{
    const struct {
        const char* tooth;
        int t;
        bool measured;
        float radius;
    } cases[] = {
        // Widths from the contour: two chords a little under the diameter 8.
        {"11 from its contour", 0, false, 16.0f * 0.13f},
        {"15 from its contour", 4, false, 16.0f * 0.175f},
        // Widths from the measurement points: 10 and 6.
        {"14 measured", 3, true, 16.0f * 0.1625f},
        {"33 measured", 18, true, 16.0f * 0.115f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooth);
        surface.Clear();
        Contours::ToothContour& contour = MakeTooth(c.t, 4.0f);
        if (c.measured) {
            Brackets::BracketTooth* tooth = scene.GetTooth(c.t);
            const Math::Point ends[4] = {Math::Point(-5, 0, 0), Math::Point(5, 0, 0), Math::Point(0, -3, 0),
                                         Math::Point(0, 3, 0)};
            for (int i = 0; i < 4; ++i) {
                Math::GeometryObjectPoint p;
                p.point = ends[i];
                tooth->SetMeasurementPoint(i, p, true);
            }
        }
        contour.PaintCone(c.t);
        // Seen along the axis the cone is a disc of its radius around the axis.
        const Rgb cone = ConeColour();
        const float r = c.radius * 0.25f;
        ExpectColor("centre", surface.PixelAt(0.0f, 0.0f, 3), cone, 3);
        for (const float angle : {0.3f, 2.0f, 4.0f}) {
            ExpectColor("inside the rim", surface.PixelAt(0.85f * r * std::cos(angle), 0.85f * r * std::sin(angle), 1),
                        cone, 3);
            ExpectColor("outside the rim", surface.PixelAt(1.2f * r * std::cos(angle), 1.2f * r * std::sin(angle), 3),
                        Black, 0);
        }
    }
}

TEST_F(ToothConeDraw, ConeLiesPastTheContourAlongTheAxisAndANarrowCrownGetsNone)
{
    Contours::ToothContour& contour = MakeTooth(0, 4.0f);
    // Seen from the side (the axis up the screen, 0.15 of a unit per scene unit): the cone's rim
    // lies the cone size (3) below the contour, its tip one unit further; nothing at the
    // contour's own height.
    glLoadIdentity();
    glScalef(0.15f, 0.15f, 0.01f);
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    contour.PaintCone(0);
    const Rgb cone = ConeColour();
    ExpectColor("between rim and tip", surface.PixelAt(0.0f, -3.5f * 0.15f, 3), cone, 3);
    ExpectColor("at the contour", surface.PixelAt(0.0f, 0.0f, 3), Black, 0);
    ExpectColor("above the rim", surface.PixelAt(0.0f, -2.5f * 0.15f, 3), Black, 0);
    ExpectColor("beyond the tip", surface.PixelAt(0.0f, -4.5f * 0.15f, 3), Black, 0);
    // Lighting is back on and depth testing off.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);

    // A contour 0.1 across gets no cone; nor does a contour without a bracket tooth.
    surface.Clear();
    contour.GetPoints().clear();
    MakeCircleContour(contour, 0.05f);
    contour.PaintCone(0);
    Contours::ToothContour loose(&scene);
    MakeCircleContour(loose, 4.0f);
    loose.PaintCone(7);
    const QImage picture = surface.Grab();
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            ASSERT_EQ(qGray(picture.pixel(x, y)), 0) << "drawn at " << x << ", " << y;
}

// The scene draws each shown jaw's cones with their axes in the contour tab from stage 3 on,
// and the current tooth's axis with its two gizmos in stage 3 only. Seen from the side as above:
// the cone below the contour, the axis from 2 below to 8 above it.
TEST_F(ToothConeDraw, TheSceneDrawsTheConesFromStageThreeAndTheCurrentAxisInStageThree)
{
    MakeTooth(0, 4.0f);
    scene.GetParameters().currentToothIndex = 0;
    const Rgb cone = ConeColour();
    const struct {
        const char* what;
        bool tab;
        int stage;
        bool maxillaShown;
        bool cones;  // PaintToothContourCurves draws the cone
        bool axis;   // PaintConeAxes draws the axis
    } cases[] = {
        {"stage 3", true, 3, true, true, true},
        {"stage 4", true, 4, true, true, false},
        {"stage 2", true, 2, true, false, false},
        {"contour tab not active", false, 3, true, false, false},
        {"upper jaw hidden", true, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.GetParameters().contourTabShown = c.tab;
        scene.GetParameters().segmentationStage = c.stage;
        scene.SetJawsVisible(c.maxillaShown, true);
        const auto draw = [&](void (Geometry::Geometry::*paint)()) {
            surface.Clear();
            glLoadIdentity();
            glScalef(0.15f, 0.15f, 0.01f);
            glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
            (scene.*paint)();
            glDisable(GL_LIGHTING);
            glEnable(GL_DEPTH_TEST);
        };
        draw(&Geometry::Geometry::PaintToothContourCurves);
        ExpectColor("cone", surface.PixelAt(0.0f, -3.5f * 0.15f, 3), c.cones ? cone : Black, c.cones ? 3 : 0);
        ExpectColor("axis with the cone", surface.PixelAt(0.0f, 5.0f * 0.15f, 1), c.cones ? cone : Black,
                    c.cones ? 3 : 0);
        draw(&Geometry::Geometry::PaintConeAxes);
        ExpectColor("cone without the axis pass", surface.PixelAt(0.0f, -3.5f * 0.15f, 3), Black, 0);
        ExpectColor("current axis", surface.PixelAt(0.0f, 5.0f * 0.15f, 1), c.axis ? cone : Black, c.axis ? 3 : 0);
    }
}

TEST_F(ToothConeDraw, TiltedViewIsWrittenToLookAt)
{
    Contours::ToothContour& contour = MakeTooth(4, 4.0f);
    glLoadIdentity();
    glTranslatef(0.0f, 0.3f, 0.0f);
    glScalef(0.15f, 0.15f, 0.01f);
    glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(20.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    contour.PaintCone(4);
    glDisable(GL_LIGHTING);
    contour.Paint(4);
    glDisable(GL_BLEND);
    const QImage picture = surface.Grab();
    EXPECT_TRUE(picture.save(QDir::current().filePath("ToothCone.png")));
}

} // namespace
} // namespace Tovo::Test

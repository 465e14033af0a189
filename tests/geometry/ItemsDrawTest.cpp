// Renders a manipulator into an offscreen framebuffer and reads back its colours.
#include "tovo/geometry/Moveable.h"
#include "tovo/opengl/GLExtensions.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tovo::Geometry::Moveable;
using Tovo::Geometry::MoveableParameters;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr int Size = 200;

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
    MoveableParameters parameters;
};

struct Rgb {
    int r, g, b;
};

class ItemsDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(format);
        ASSERT_TRUE(context->create());
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(context->format());
        surface->create();
        ASSERT_TRUE(context->makeCurrent(surface.get()));
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(Size, Size, QOpenGLFramebufferObject::Depth);
        ASSERT_TRUE(framebuffer->bind());
        glViewport(0, 0, Size, Size);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.Scale(0.05, 0.05, 0.05);
    }
    void TearDown() override
    {
        Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(1.0f, 1.0f, 1.0f);
        if (framebuffer)
            framebuffer->release();
        framebuffer.reset();
        if (context)
            context->doneCurrent();
    }
    // The brightest pixel in a 5 x 5 block around the normalised device point.
    Rgb PixelAt(float x, float y)
    {
        glFinish();
        const int cx = static_cast<int>((x + 1.0f) * 0.5f * Size);
        const int cy = static_cast<int>((y + 1.0f) * 0.5f * Size);
        unsigned char pixels[5 * 5 * 4];
        glReadPixels(cx - 2, cy - 2, 5, 5, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        Rgb best{0, 0, 0};
        for (int k = 0; k < 25; ++k) {
            const Rgb p{pixels[4 * k], pixels[4 * k + 1], pixels[4 * k + 2]};
            if (p.r + p.g + p.b > best.r + best.g + best.b)
                best = p;
        }
        return best;
    }
    void ExpectColor(const char* label, float x, float y, Rgb expected)
    {
        SCOPED_TRACE(label);
        const Rgb p = PixelAt(x, y);
        EXPECT_NEAR(p.r, expected.r, 3);
        EXPECT_NEAR(p.g, expected.g, 3);
        EXPECT_NEAR(p.b, expected.b, 3);
    }

    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    Matrix view;
    DrawnItem item;
};

TEST_F(ItemsDraw, ArrowsTakeAxisColours)
{
    item.DrawManipulator(view, Matrix(), false, false, false);
    ExpectColor("x arrow red", 0.4f, 0.0f, {255, 0, 0});
    ExpectColor("y arrow yellow", 0.0f, 0.4f, {255, 255, 0});
    ExpectColor("x cone red", 0.85f, 0.0f, {255, 0, 0});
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
    ExpectColor("x arrow half red", 0.4f, 0.0f, {128, 0, 0});
}

TEST_F(ItemsDraw, LockedOrHiddenItemDrawsNothing)
{
    item.parameters.locked = true;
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
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, -0.5f);
    glVertex3f(1.0f, -1.0f, -0.5f);
    glVertex3f(1.0f, 1.0f, -0.5f);
    glVertex3f(-1.0f, 1.0f, -0.5f);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    item.DrawManipulator(view, Matrix(), false, false, false);
    ExpectColor("x arrow dimmed", 0.4f, 0.0f, {128, 0, 0});
    glDisable(GL_BLEND);
}

} // namespace

// Implant layers drawn into an offscreen framebuffer through the scene's projection: the side a
// closed layer shows, the abutment's face colours and the life of the vertex buffer.
#include "tests/support/GLTestSurface.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/implants/AbutmentLayer.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/opengl/VertexBuffer.h"

#include <QDir>
#include <QImage>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace {

using Tovo::Implants::AbutmentLayer;
using Tovo::Implants::ImplantLayer;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;

QString ImplantShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/geometry/ImplantLayerDraw-screenshots");
}

// The projection of the 3D views (orthographic, z mirrored, back faces of counter-clockwise
// front faces culled); the model view puts the layer's frame 25 units away, scaled by 0.1 and
// turned by angle degrees about y.
class ImplantLayerDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        surface.Clear();
    }
    void LoadSceneView(double angle, double shiftX)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, 1.0, 50.0);
        glScaled(1.0, 1.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(shiftX, 0.0, 25.0);
        glScaled(0.1, 0.1, 0.1);
        glRotated(angle, 0.0, 1.0, 0.0);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_LIGHTING);
    }
    float DepthAt(float ndcX, float ndcY) const
    {
        glFinish();
        float depth = -1.0f;
        const int x = static_cast<int>((ndcX + 1.0f) * 0.5f * surface.Size());
        const int y = static_cast<int>((ndcY + 1.0f) * 0.5f * surface.Size());
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
    // Window depth of a point of the layer's frame at z on the axis, with the view above.
    static float WindowDepth(double z)
    {
        const double eyeZ = -(25.0 + 0.1 * z);
        const double ndc = (-2.0 / 49.0) * eyeZ - 51.0 / 49.0;
        return static_cast<float>((ndc + 1.0) * 0.5);
    }

    GLTestSurface surface{200};
};

// A closed layer, wound as the scene's meshes are, shows its outside: looking up its axis only
// the nearest end (the bottom, z = −10) survives the culling. Every fragment drawn writes its
// depth, so a far face that got through would be seen.
TEST_F(ImplantLayerDraw, ClosedLayerShowsItsNearSideThroughTheScenesCulling)
{
    ImplantLayer layer;
    layer.SetHeights({10.0});
    layer.SetRadii({5.0, 5.0});
    ASSERT_TRUE(layer.Generate());
    LoadSceneView(0.0, 0.0);
    glColor4f(0.2f, 0.9f, 0.3f, 1.0f);
    glDepthFunc(GL_ALWAYS);
    layer.Draw();
    glDepthFunc(GL_LEQUAL);
    surface.Grab().save(ImplantShotDir() + "/layer-along-axis.png");
    EXPECT_NEAR(DepthAt(0.0f, 0.0f), WindowDepth(-10.0), 2e-3);
    EXPECT_NEAR(DepthAt(0.3f, 0.2f), WindowDepth(-10.0), 2e-3);
    Tovo::Test::ExpectColor("inside the rim", surface.PixelAt(0.3f, 0.2f), Rgb{51, 230, 77}, 2);
    Tovo::Test::ExpectColor("beyond the rim", surface.PixelAt(0.6f, 0.0f), Rgb{0, 0, 0}, 0);
}

// Seen from the side, the abutment's first part (faces with marker 0) is red and the faces
// marked afterwards coral; the colours are taken when the buffer is made, at the first Draw.
TEST_F(ImplantLayerDraw, AbutmentFacesTakeTheirMarkersColour)
{
    AbutmentLayer abutment;
    abutment.SetHeights({3.0, 3.0});
    abutment.SetRadii({1.0, 1.0, 1.0});
    ASSERT_TRUE(abutment.Generate());
    for (int f = abutment.GetFirstPartFaceCount(); f < abutment.GetFaceCount(); ++f)
        abutment.GetFaces()[f].flags = static_cast<uint16_t>(1 << 8);
    // Turned so that the axis runs along x: the first part lies at x 0..0.3, the rest at −0.3..0.
    LoadSceneView(90.0, 0.3);
    abutment.Draw();
    surface.Grab().save(ImplantShotDir() + "/abutment-side.png");
    Tovo::Test::ExpectColor("first part", surface.PixelAt(0.15f, 0.0f), Rgb{255, 0, 0}, 1);
    Tovo::Test::ExpectColor("second part", surface.PixelAt(-0.15f, 0.0f), Rgb{255, 128, 79}, 1);
    Tovo::Test::ExpectColor("above the abutment", surface.PixelAt(0.0f, 0.3f), Rgb{0, 0, 0}, 0);
}

// The buffer is made once, at the first Draw, holds one triangle per face, and a rebuild drops
// it; an empty layer draws nothing.
TEST_F(ImplantLayerDraw, VertexBufferIsMadeOnceAndDroppedByARebuild)
{
    ImplantLayer layer;
    layer.SetHeights({2.0});
    layer.SetRadii({1.0, 1.0});
    ASSERT_TRUE(layer.Generate());
    EXPECT_EQ(layer.GetVertexBuffer(), nullptr);
    LoadSceneView(0.0, 0.0);
    layer.Draw();
    const Tovo::OpenGL::VertexBuffer* first = layer.GetVertexBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTriangleCount(), layer.GetFaceCount());
    layer.Draw();
    EXPECT_EQ(layer.GetVertexBuffer(), first);
    ASSERT_TRUE(layer.Generate());
    EXPECT_EQ(layer.GetVertexBuffer(), nullptr);

    ImplantLayer empty;
    ASSERT_TRUE(empty.Generate());
    surface.Clear();
    empty.Draw();
    Tovo::Test::ExpectColor("empty layer", surface.PixelAt(0.0f, 0.0f), Rgb{0, 0, 0}, 0);
}

} // namespace

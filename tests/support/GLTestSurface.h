// An offscreen OpenGL context with its own framebuffer, for tests that draw and read pixels back.
#pragma once

#include <QImage>

#include <memory>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLFramebufferObject;

namespace Tovo::Test {

struct Rgb {
    int r, g, b;
};

/// A compatibility-profile context made current on an offscreen surface, with a size x size
/// colour + depth framebuffer bound: viewport set, identity GL matrices, depth test on (LEQUAL),
/// cleared to black. Everything is released when the object goes.
class GLTestSurface
{
public:
    explicit GLTestSurface(int size = 200);
    ~GLTestSurface();
    GLTestSurface(const GLTestSurface&) = delete;
    GLTestSurface& operator=(const GLTestSurface&) = delete;

    /// True when the context, the surface and the framebuffer were all created and bound.
    bool IsValid() const { return m_bValid; }
    /// Width and height of the framebuffer in pixels.
    int Size() const { return m_nSize; }
    /// Clears colour (to the given colour, alpha 1) and depth.
    void Clear(float r = 0.0f, float g = 0.0f, float b = 0.0f);
    /// The brightest pixel of the block x block square centred on a normalised device point.
    Rgb PixelAt(float ndcX, float ndcY, int block = 1) const;
    /// The framebuffer's contents (top row first, as QImage has it).
    QImage Grab() const;
    /// The context, current while the surface lives.
    QOpenGLContext* Context() const { return m_pContext.get(); }

private:
    int m_nSize;
    bool m_bValid = false;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
};

/// Writes the square [-half, half]² at depth z into the depth buffer only (an occluder that
/// shows no colour). Lighting is left off.
void WriteDepthOnlySquare(float half, float z);

/// Expects a colour within tolerance per channel, labelled for the failure message.
void ExpectColor(const char* label, Rgb actual, Rgb expected, int tolerance);

}  // namespace Tovo::Test

/*
 * Sets up an offscreen OpenGL target and offers helpers to draw into it and check its pixels. The
 * constructor makes the context current and leaves the framebuffer bound; drawing and reading rely
 * on that state, so a test should check IsValid first.
 */
#include "tests/support/GLTestSurface.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Tovo::Test {

GLTestSurface::GLTestSurface(int size) : m_nSize(size)
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(format);
    // Any early return leaves m_bValid false, with the later members still null.
    if (!m_pContext->create())
        return;
    m_pSurface = std::make_unique<QOffscreenSurface>();
    // Uses the format the context really got, which may differ from the one requested.
    m_pSurface->setFormat(m_pContext->format());
    m_pSurface->create();
    if (!m_pContext->makeCurrent(m_pSurface.get()))
        return;
    m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(size, size, QOpenGLFramebufferObject::Depth);
    if (!m_pFramebuffer->bind())
        return;
    glViewport(0, 0, size, size);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Clear();
    m_bValid = true;
}

GLTestSurface::~GLTestSurface()
{
    if (m_pFramebuffer)
        m_pFramebuffer->release();
    // Deleted while the context is still current, since its GL objects belong to that context.
    m_pFramebuffer.reset();
    if (m_pContext)
        m_pContext->doneCurrent();
}

void GLTestSurface::Clear(float r, float g, float b)
{
    glClearColor(r, g, b, 1.0f);
    // The farthest depth, so the first fragment drawn at a pixel passes the LEQUAL test.
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Rgb GLTestSurface::PixelAt(float ndcX, float ndcY, int block) const
{
    glFinish();
    block = std::max(1, block);
    const int half = block / 2;
    // With size 200, ndcX 0 and block 3 this gives 100 - 1 = 99, so columns 99 to 101 are read.
    // The clamp keeps the block inside the framebuffer: ndcX 1 with block 1 gives 199, not 200.
    // The block must not be larger than the framebuffer.
    const int x0 = std::clamp(static_cast<int>((ndcX + 1.0f) * 0.5f * m_nSize) - half, 0, m_nSize - block);
    const int y0 = std::clamp(static_cast<int>((ndcY + 1.0f) * 0.5f * m_nSize) - half, 0, m_nSize - block);
    std::vector<unsigned char> pixels(static_cast<size_t>(block) * block * 4);
    glReadPixels(x0, y0, block, block, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Rgb best{0, 0, 0};
    for (size_t k = 0; k < pixels.size(); k += 4) {
        const Rgb p{pixels[k], pixels[k + 1], pixels[k + 2]};
        // Brightness is the sum of the channels; on a tie the first pixel read stays.
        if (p.r + p.g + p.b > best.r + best.g + best.b)
            best = p;
    }
    return best;
}

QImage GLTestSurface::Grab() const
{
    glFinish();
    return m_pFramebuffer ? m_pFramebuffer->toImage() : QImage();
}

void WriteDepthOnlySquare(float half, float z)
{
    // Masks colour writes only; the depth test still applies, and z passes through the current
    // matrices.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    glVertex3f(-half, -half, z);
    glVertex3f(half, -half, z);
    glVertex3f(half, half, z);
    glVertex3f(-half, half, z);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void ExpectColor(const char* label, Rgb actual, Rgb expected, int tolerance)
{
    SCOPED_TRACE(label);
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace Tovo::Test

// Drawing of a picture plane: the translucent picture and its three handles.

#include "tovo/opengl/BigImageWithMatrix.h"

#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::Draw(float x, float y, float z, float angle, bool smooth)
{
    m_FrameHandle.SetSize(static_cast<float>(GetWidth() * 0.25), static_cast<float>(GetHeight() * 0.25));
    if (!m_bShownOnce && IsLoaded())
        m_bShownOnce = true;

    glPushMatrix();
    glMultMatrixd(m_Combined.m);
    glEnable(GL_DEPTH_TEST);
    GLExtensions::Instance().Color(1.0f, 1.0f, 1.0f, m_fOpacity);
    BigImage::Draw(x, y, z, angle, smooth);
    glPopMatrix();

    if (m_bHandlesVisible) {
        glDisable(GL_LIGHTING);
        // In front at full alpha, then the hidden parts faintly.
        const struct {
            GLenum depthFunction;
            float alpha;
        } passes[] = {{GL_LESS, 1.0f}, {GL_GREATER, 0.5f}};
        for (const auto& pass : passes) {
            glDepthFunc(pass.depthFunction);
            m_MoveHandle.Paint(pass.alpha);
            m_RotateHandle.Paint(m_fStartAngle, m_fCurrentAngle, pass.alpha);
            m_FrameHandle.Paint(pass.alpha);
        }
    }
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}

} // namespace Tovo::OpenGL

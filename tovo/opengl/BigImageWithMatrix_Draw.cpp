// Drawing of a picture plane: the translucent picture and its three handles.

#include "tovo/opengl/BigImageWithMatrix.h"

#include "tovo/geometry/ManipulatorHandle.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
void BigImageWithMatrix::Draw(float x, float y, float z, float angle, bool smooth)
{
    // The handle follows the picture's size at each draw: a picture 400 wide and 200 high gives
    // 100 by 50.
    m_FrameHandle.SetSize(static_cast<float>(GetWidth() * 0.25), static_cast<float>(GetHeight() * 0.25));
    if (!m_bShownOnce && IsLoaded())
        m_bShownOnce = true;

    glPushMatrix();
    // BigImage::Draw multiplies its local matrix after this one, so vertices get the local placing
    // first and m_Combined last.
    glMultMatrixd(m_Combined.m);
    glEnable(GL_DEPTH_TEST);
    GLExtensions::Instance().Color(1.0f, 1.0f, 1.0f, m_fOpacity);
    BigImage::Draw(x, y, z, angle, smooth);
    glPopMatrix();

    if (m_bHandlesVisible) {
        glDisable(GL_LIGHTING);
        Geometry::ManipulatorHandle::PaintFrontThenHidden([this](float alpha) {
            m_MoveHandle.Paint(alpha);
            m_RotateHandle.Paint(m_fStartAngle, m_fCurrentAngle, alpha);
            m_FrameHandle.Paint(alpha);
        });
    }
    // DrawTiles leaves lighting off, so it is turned on here even when the handles are hidden.
    glEnable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
}

} // namespace Tovo::OpenGL

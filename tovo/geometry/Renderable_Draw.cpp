// The OpenGL part of Renderable: the texture of a textured mesh.
#include "tovo/geometry/Renderable.h"

#include "tovo/utils/Log.h"

#include <QOpenGLContext>

#include <GL/gl.h>

namespace Tovo::Geometry {

void Renderable::UploadTexture()
{
    ReleaseTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    m_TextureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_TextureImage.width(), m_TextureImage.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, m_TextureImage.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR)
        Utils::WriteLog("Error loading texture");
}

void Renderable::UploadTextureIfPossible()
{
    // Without a current context the name stays 0 and the drawing code uploads on its next paint.
    if (QOpenGLContext::currentContext())
        UploadTexture();
}

void Renderable::ReleaseTexture()
{
    if (m_TextureName == 0)
        return;
    if (QOpenGLContext::currentContext()) {
        const GLuint name = m_TextureName;
        glDeleteTextures(1, &name);
    }
    m_TextureName = 0;
}

} // namespace Tovo::Geometry

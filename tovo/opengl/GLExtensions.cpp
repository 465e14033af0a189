#include "tovo/opengl/GLExtensions.h"

#include <QOpenGLContext>

#include <GL/gl.h>

namespace Tovo::OpenGL {

GLExtensions& GLExtensions::Instance()
{
    static GLExtensions instance;
    instance.LoadEntryPoints();
    return instance;
}

void GLExtensions::LoadEntryPoints()
{
    if (m_bLoaded)
        return;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    m_bLoaded = true;
    m_GenBuffers = reinterpret_cast<GenBuffersFunction>(context->getProcAddress("glGenBuffersARB"));
    m_BindBuffer = reinterpret_cast<BindBufferFunction>(context->getProcAddress("glBindBufferARB"));
    m_BufferData = reinterpret_cast<BufferDataFunction>(context->getProcAddress("glBufferDataARB"));
    m_DeleteBuffers = reinterpret_cast<DeleteBuffersFunction>(context->getProcAddress("glDeleteBuffersARB"));
}

bool GLExtensions::HasVertexBuffers() const
{
    return m_GenBuffers && m_BindBuffer && m_BufferData && m_DeleteBuffers;
}

void GLExtensions::GenBuffers(int count, uint32_t* names) const
{
    if (m_GenBuffers)
        m_GenBuffers(count, names);
}

void GLExtensions::BindBuffer(uint32_t target, uint32_t name) const
{
    if (m_BindBuffer)
        m_BindBuffer(target, name);
}

void GLExtensions::BufferData(uint32_t target, std::ptrdiff_t size, const void* data, uint32_t usage) const
{
    if (m_BufferData)
        m_BufferData(target, size, data, usage);
}

void GLExtensions::DeleteBuffers(int count, const uint32_t* names) const
{
    if (m_DeleteBuffers)
        m_DeleteBuffers(count, names);
}

void GLExtensions::SetColorFactors(float red, float green, float blue)
{
    m_fRedFactor = red;
    m_fGreenFactor = green;
    m_fBlueFactor = blue;
}

void GLExtensions::Color(float r, float g, float b, float a) const
{
    glColor4f(r * m_fRedFactor, g * m_fGreenFactor, b * m_fBlueFactor, a);
}

void GLExtensions::Color(const Math::Color& color) const { Color(color.r, color.g, color.b, color.a); }

} // namespace Tovo::OpenGL

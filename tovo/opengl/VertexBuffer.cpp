/*
 * Keeps up to four float arrays for a set of triangles and draws them through OpenGL's
 * fixed-function array pointers. Create allocates client memory and buffer names, the owner fills
 * the arrays and sets the count, Upload copies the data into the buffers and frees the client
 * memory, and OGLRender draws from the buffers or, without buffer support, from client memory. The
 * Arrays table drives these loops, and the local tables of pointers and names follow its order.
 * Release leaves no arrays, names or counts behind.
 */
#include "tovo/opengl/VertexBuffer.h"

#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <limits>
#include <new>

#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#endif
#ifndef GL_DYNAMIC_DRAW
#define GL_DYNAMIC_DRAW 0x88E8
#endif

namespace Tovo::OpenGL {

namespace {

// One array of the buffer: its bit, floats per triangle, components per corner and GL state.
struct ArrayInfo {
    int bit;
    int floatsPerTriangle;
    int components;
    GLenum clientState;
};

// The index here is also the index into the local tables of the methods, so reordering means
// changing them all. Vertices must stay first, because OGLRender enables that array on its own and
// starts the loop for the others at 1. Floats per triangle are three corners times the components,
// as in 3 * 4 = 12 for colours.
constexpr ArrayInfo Arrays[4] = {{VertexBuffer::Vertices, 9, 3, GL_VERTEX_ARRAY},
                                 {VertexBuffer::Normals, 9, 3, GL_NORMAL_ARRAY},
                                 {VertexBuffer::Colors, 12, 4, GL_COLOR_ARRAY},
                                 {VertexBuffer::TexCoords, 6, 2, GL_TEXTURE_COORD_ARRAY}};

// Sets the GL pointer of one array (offset into the bound buffer, or client memory).
void SetPointer(int bit, int components, const void* data)
{
    switch (bit) {
    case VertexBuffer::Vertices:
        glVertexPointer(components, GL_FLOAT, 0, data);
        break;
    case VertexBuffer::Normals:
        // Normals have three components by definition, so GL takes no count here.
        glNormalPointer(GL_FLOAT, 0, data);
        break;
    case VertexBuffer::Colors:
        glColorPointer(components, GL_FLOAT, 0, data);
        break;
    default:
        glTexCoordPointer(components, GL_FLOAT, 0, data);
        break;
    }
}

} // namespace

VertexBuffer::~VertexBuffer()
{
    Release();
}

uint32_t VertexBuffer::GetBufferName(int arrayBit) const
{
    switch (arrayBit) {
    case Vertices:
        return m_nVertexBuffer;
    case Normals:
        return m_nNormalBuffer;
    case Colors:
        return m_nColorBuffer;
    case TexCoords:
        return m_nTexCoordBuffer;
    default:
        return 0;
    }
}

void VertexBuffer::SetTriangleCount(int count)
{
    // More triangles than the arrays hold would read past them on upload and drawing.
    if (count < 0)
        count = 0;
    // The cast is sound because negative counts are already 0. The capacity is converted back only
    // when it is below an int, so it fits.
    if (static_cast<unsigned>(count) > m_nCapacity)
        count = static_cast<int>(m_nCapacity);
    m_nTriangleCount = count;
}

// Fills in only what is missing, and new arrays hold indeterminate values until the owner writes
// them. The triangle count is not set here; SetTriangleCount comes afterwards, since it clamps to
// the capacity stored here.
bool VertexBuffer::Create(int flags, unsigned count)
{
    m_nFlags = flags;
    m_nCapacity = count;
    if (count == 0)
        return true;
    std::unique_ptr<float[]>* arrays[4] = {&m_pVertices, &m_pNormals, &m_pColors, &m_pTexCoords};
    uint32_t* names[4] = {&m_nVertexBuffer, &m_nNormalBuffer, &m_nColorBuffer, &m_nTexCoordBuffer};
    GLExtensions& extensions = GLExtensions::Instance();
    for (int k = 0; k < 4; ++k) {
        if (!(m_nFlags & Arrays[k].bit))
            continue;
        if (!*arrays[k]) {
            // Computed in 64 bits so that the limit check sees the true size. Vertices take 36
            // bytes per triangle, so 119304647 triangles still pass and one more fails.
            const uint64_t bytes = static_cast<uint64_t>(count) * Arrays[k].floatsPerTriangle * sizeof(float);
            if (bytes > std::numeric_limits<uint32_t>::max())
                return false;
            arrays[k]->reset(new (std::nothrow) float[static_cast<size_t>(count) * Arrays[k].floatsPerTriangle]);
            if (!*arrays[k])
                return false;
        }
        if (*names[k] == 0 && extensions.HasVertexBuffers())
            extensions.GenBuffers(1, names[k]);
    }
    return true;
}

void VertexBuffer::Upload()
{
    const GLExtensions& extensions = GLExtensions::Instance();
    if (m_nCapacity == 0 || !extensions.HasVertexBuffers())
        return;
    std::unique_ptr<float[]>* arrays[4] = {&m_pVertices, &m_pNormals, &m_pColors, &m_pTexCoords};
    for (int k = 0; k < 4; ++k) {
        if (!(m_nFlags & Arrays[k].bit))
            continue;
        extensions.BindBuffer(GL_ARRAY_BUFFER, GetBufferName(Arrays[k].bit));
        // The size follows the triangle count, not the capacity, so the count must be set before
        // uploading: 100 triangles of vertices send 100 * 9 * 4 = 3600 bytes.
        extensions.BufferData(GL_ARRAY_BUFFER,
                              static_cast<std::ptrdiff_t>(m_nTriangleCount) * Arrays[k].floatsPerTriangle *
                                  static_cast<std::ptrdiff_t>(sizeof(float)),
                              arrays[k]->get(), GL_DYNAMIC_DRAW);
        // GL has its own copy after BufferData, so the client memory can go; the matching getter
        // then returns null.
        arrays[k]->reset();
    }
    // While a buffer stays bound, GL takes array pointers as offsets into it, which would break
    // later drawing from client memory.
    extensions.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::OGLRender(int use)
{
    if (m_nCapacity == 0)
        return;
    const int parts = use & m_nFlags;
    const GLExtensions& extensions = GLExtensions::Instance();
    const bool buffers = extensions.HasVertexBuffers();
    const float* clientArrays[4] = {m_pVertices.get(), m_pNormals.get(), m_pColors.get(), m_pTexCoords.get()};
    // Without buffers an array freed by FreeArrays cannot be drawn from; it takes no part.
    int drawn = 0;
    for (int k = 0; k < 4; ++k) {
        if ((parts & Arrays[k].bit) && (buffers || clientArrays[k]))
            drawn |= Arrays[k].bit;
    }
    // The other arrays only add to positions, so without vertices there is nothing to draw.
    if (!(drawn & Vertices))
        return;

    // An error found here was raised by earlier GL calls. Reading it also resets it, so that it is
    // not blamed on the enabling that follows.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Utils::WriteLog("VertexBuffer::OGLRender enable client state error 1 %d", static_cast<int>(error));
    glEnableClientState(GL_VERTEX_ARRAY);
    error = glGetError();
    if (error != GL_NO_ERROR)
        Utils::WriteLog("VertexBuffer::OGLRender enable client state error 2 %d", static_cast<int>(error));
    for (int k = 1; k < 4; ++k) {
        if (drawn & Arrays[k].bit)
            glEnableClientState(Arrays[k].clientState);
    }

    for (int k = 0; k < 4; ++k) {
        if (!(drawn & Arrays[k].bit))
            continue;
        if (buffers) {
            extensions.BindBuffer(GL_ARRAY_BUFFER, GetBufferName(Arrays[k].bit));
            if (k == 0 && glGetError() != GL_NO_ERROR)
                Utils::WriteLog("VertexBuffer::OGLRender bind buffer error");
            // With a buffer bound, null means offset 0, the start of its data.
            SetPointer(Arrays[k].bit, Arrays[k].components, nullptr);
        } else {
            SetPointer(Arrays[k].bit, Arrays[k].components, clientArrays[k]);
        }
        if (k == 0 && glGetError() != GL_NO_ERROR)
            Utils::WriteLog("VertexBuffer::OGLRender vertex pointer error");
    }
    // GL counts vertices, not triangles: 2 triangles are 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, m_nTriangleCount * 3);
    for (int k = 0; k < 4; ++k) {
        if (!(drawn & Arrays[k].bit))
            continue;
        // Unbound first, so that the null set next is a plain null pointer and not an offset into
        // this buffer. No pointer to this object's data stays in the GL state.
        if (buffers)
            extensions.BindBuffer(GL_ARRAY_BUFFER, 0);
        SetPointer(Arrays[k].bit, Arrays[k].components, nullptr);
    }
    for (int k = 0; k < 4; ++k) {
        if (drawn & Arrays[k].bit)
            glDisableClientState(Arrays[k].clientState);
    }
}

void VertexBuffer::FreeArrays()
{
    m_pVertices.reset();
    m_pNormals.reset();
    m_pColors.reset();
    m_pTexCoords.reset();
}

void VertexBuffer::Release()
{
    FreeArrays();
    uint32_t* names[4] = {&m_nVertexBuffer, &m_nNormalBuffer, &m_nColorBuffer, &m_nTexCoordBuffer};
    // Buffer names belong to a context: without one current they cannot be given back, and a
    // later context must not receive them as its own.
    const bool contextCurrent = QOpenGLContext::currentContext() != nullptr;
    GLExtensions& extensions = GLExtensions::Instance();
    for (uint32_t* name : names) {
        if (*name != 0 && contextCurrent && extensions.HasVertexBuffers()) {
            extensions.BindBuffer(GL_ARRAY_BUFFER, *name);
            extensions.DeleteBuffers(1, name);
        }
        *name = 0;
    }
    if (contextCurrent && extensions.HasVertexBuffers())
        extensions.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Capacity 0 makes Upload and OGLRender return at once until the next Create.
    m_nCapacity = 0;
    m_nTriangleCount = 0;
}

} // namespace Tovo::OpenGL

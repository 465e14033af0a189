// Vertex buffers drawn into an offscreen framebuffer: the buffer-object path and the client-array
// path (the driver's buffer entry points taken away) must give the same picture.

#include "tests/support/GLTestSurface.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/VertexBuffer.h"

#include <QImage>
#include <QOpenGLContext>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Tovo::OpenGL::GLExtensions;
using Tovo::OpenGL::VertexBuffer;
using Tovo::Test::Rgb;

// Answers null for a name that holds both "Buffer" and "ARB" and asks the current context for the
// rest, so glBindBufferARB is refused while glDrawArrays still resolves. A context must be current
// whenever this resolver is called.
void* WithoutBuffers(const char* name)
{
    // The match is case-sensitive and needs both parts: "Framebuffer" has no capital B and
    // glGenBuffers lacks the suffix, so names like these still resolve.
    if (std::strstr(name, "Buffer") && std::strstr(name, "ARB"))
        return nullptr;
    return reinterpret_cast<void*>(QOpenGLContext::currentContext()->getProcAddress(name));
}

// Two triangles: a red one on the left half and a green one on the right half of the view.
void Fill(VertexBuffer& buffer)
{
    const float vertices[18] = {-0.9f, -0.9f, 0.0f, -0.1f, -0.9f, 0.0f, -0.5f, 0.9f, 0.0f,
                                0.1f,  -0.9f, 0.0f, 0.9f,  -0.9f, 0.0f, 0.5f,  0.9f, 0.0f};
    // Copies 18 floats, two triangles of three corners with x, y and z, so the buffer must already
    // have been created for two triangles with vertices.
    std::memcpy(buffer.GetVertices(), vertices, sizeof(vertices));
    for (int k = 0; k < 6; ++k) {
        float* normal = buffer.GetNormals() + k * 3;
        normal[0] = 0.0f, normal[1] = 0.0f, normal[2] = 1.0f;
        float* colour = buffer.GetColors() + k * 4;
        colour[0] = k < 3 ? 1.0f : 0.0f, colour[1] = k < 3 ? 0.0f : 1.0f, colour[2] = 0.0f, colour[3] = 1.0f;
    }
}

class VertexBufferDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        // The extension table is a shared instance while each test has its own surface, so it is
        // loaded afresh once the surface is known to be valid.
        GLExtensions::Instance().Reload();
    }
    // Runs after a failed assertion too, so the next test does not inherit a table without buffer
    // functions.
    void TearDown() override { UseBuffers(true); }
    void UseBuffers(bool on)
    {
        GLExtensions& table = GLExtensions::Instance();
        // The resolver has to be in place before Reload, which looks the entry points up again.
        table.SetProcAddressResolver(on ? nullptr : WithoutBuffers);
        table.Reload();
    }
    // Draws two triangles of which count are uploaded, with the use mask; returns the picture.
    QImage Draw(int count, int use, VertexBuffer& buffer)
    {
        surface.Clear();
        // Blue is a colour no vertex has, so a picture drawn without the colour array can be told
        // from one drawn with it.
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        EXPECT_TRUE(buffer.Create(VertexBuffer::Vertices | VertexBuffer::Normals | VertexBuffer::Colors, 2));
        // Filling must come before Upload: on the buffer-object path the client arrays are gone
        // afterwards and GetVertices gives null.
        Fill(buffer);
        buffer.SetTriangleCount(count);
        buffer.Upload();
        buffer.OGLRender(use);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return surface.Grab();
    }

    Tovo::Test::GLTestSurface surface{64};
};

TEST_F(VertexBufferDraw, BufferObjectsAndClientArraysGiveTheSamePicture)
{
    const int all = VertexBuffer::Vertices | VertexBuffer::Normals | VertexBuffer::Colors;
    struct Case {
        const char* label;
        int count, use;
        Rgb left, right;
    };
    const Case cases[] = {
        {"both triangles", 2, all, {255, 0, 0}, {0, 255, 0}},
        {"count below capacity", 1, all, {255, 0, 0}, {0, 0, 0}},
        // Texture coordinates asked for but not created: drawn without them.
        {"texcoords not created", 2, all | VertexBuffer::TexCoords, {255, 0, 0}, {0, 255, 0}},
        // Without colours the current colour is used.
        {"no colours in use", 2, VertexBuffer::Vertices, {0, 0, 255}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseBuffers(true);
        ASSERT_TRUE(GLExtensions::Instance().HasVertexBuffers());
        VertexBuffer withBuffers;
        const QImage buffered = Draw(c.count, c.use, withBuffers);
        EXPECT_EQ(withBuffers.GetVertices(), nullptr) << "client arrays are freed after upload";
        // The probe lies well inside the left triangle, which at y = -0.5 spans x from about -0.81
        // to -0.19.
        Tovo::Test::ExpectColor("left", surface.PixelAt(-0.5f, -0.5f), c.left, 2);
        Tovo::Test::ExpectColor("right", surface.PixelAt(0.5f, -0.5f), c.right, 2);
        // Released while the buffer functions it was created with are still loaded, because the
        // next step takes them away.
        withBuffers.Release();

        UseBuffers(false);
        ASSERT_FALSE(GLExtensions::Instance().HasVertexBuffers());
        VertexBuffer withoutBuffers;
        const QImage client = Draw(c.count, c.use, withoutBuffers);
        EXPECT_NE(withoutBuffers.GetVertices(), nullptr) << "client arrays are kept to draw from";
        EXPECT_EQ(withoutBuffers.GetBufferName(VertexBuffer::Vertices), 0u);
        EXPECT_TRUE(client == buffered);
    }
}

TEST_F(VertexBufferDraw, EmptyBufferDrawsNothing)
{
    for (bool buffers : {true, false}) {
        SCOPED_TRACE(buffers);
        UseBuffers(buffers);
        surface.Clear();
        VertexBuffer empty;
        // Zero triangles is a valid request: Create succeeds but leaves no client array and no
        // buffer name, and Upload and OGLRender must then do nothing without raising a GL error.
        EXPECT_TRUE(empty.Create(VertexBuffer::Vertices | VertexBuffer::Colors, 0));
        EXPECT_EQ(empty.GetVertices(), nullptr);
        EXPECT_EQ(empty.GetBufferName(VertexBuffer::Vertices), 0u);
        empty.Upload();
        empty.OGLRender(VertexBuffer::Vertices | VertexBuffer::Colors);
        Tovo::Test::ExpectColor("centre", surface.PixelAt(0.0f, 0.0f, 64), Rgb{0, 0, 0}, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

} // namespace

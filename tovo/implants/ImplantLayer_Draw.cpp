// Drawing part of the implant layer: its vertex buffer and the OpenGL calls.
#include "tovo/implants/ImplantLayer.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/VertexBuffer.h"

#include <algorithm>

namespace Tovo::Implants {

using OpenGL::VertexBuffer;

// ----------------------------------------------------------------------------------------------
void ImplantLayer::CreateVertexBuffer()
{
    BuildVertexBuffer(false);
}

// ----------------------------------------------------------------------------------------------
void ImplantLayer::Draw()
{
    // The returned object is not used; the call stands first so that it runs before any buffer is
    // created or drawn.
    OpenGL::GLExtensions::Instance();
    // Virtual, so a derived layer can choose other arrays. Generate drops the old buffer, which
    // makes this call build one from the new mesh; otherwise the existing buffer is reused.
    CreateVertexBuffer();
    RenderVertexBuffer(VertexBuffer::Vertices | VertexBuffer::Normals);
}

// ----------------------------------------------------------------------------------------------
void ImplantLayer::BuildVertexBuffer(bool withFaceColors)
{
    // An existing buffer stays as it is, even if withFaceColors differs from the call that made
    // it.
    if (m_VertexBuffer)
        return;
    m_VertexBuffer = std::make_unique<VertexBuffer>();
    const int flags = VertexBuffer::Vertices | VertexBuffer::Normals | (withFaceColors ? VertexBuffer::Colors : 0);
    if (!m_VertexBuffer->Create(flags, static_cast<unsigned>(GetFaceCount())))
        return;
    float* positions = m_VertexBuffer->GetVertices();
    float* normals = m_VertexBuffer->GetNormals();
    float* colors = m_VertexBuffer->GetColors();
    const Geometry::Vertex* vertices = GetVertices();
    const Geometry::Face* faces = GetFaces();
    // Corners are written out per face instead of shared, because a flat face needs its own normal
    // at a vertex that its neighbours also use. Face 2, corner 1 therefore starts at float 2 · 9 +
    // 1 · 3 = 21 of positions and normals.
    for (int f = 0; f < GetFaceCount(); ++f) {
        const Geometry::Face& face = faces[f];
        const bool smooth = (face.flags & Geometry::Face::SmoothFlag) != 0;
        // Any bit above the low eight marks the face: flags 0x100 gives coral, 0x0FF red.
        const bool marked = (face.flags >> 8) != 0;
        for (int32_t corner : face.corners) {
            const Geometry::Vertex& vertex = vertices[corner];
            const Math::Point& normal = smooth ? vertex.normal : face.normal;
            *positions++ = vertex.position.x;
            *positions++ = vertex.position.y;
            *positions++ = vertex.position.z;
            *normals++ = normal.x;
            *normals++ = normal.y;
            *normals++ = normal.z;
            if (colors) {
                const float rgba[4] = {1.0f, marked ? 0.5f : 0.0f, marked ? 0.31f : 0.0f, 1.0f};
                // std::copy returns the end of what it wrote, so colors moves on by four floats
                // per corner, not three.
                colors = std::copy(rgba, rgba + 4, colors);
            }
        }
    }
    m_VertexBuffer->SetTriangleCount(GetFaceCount());
    m_VertexBuffer->Upload();
}

// ----------------------------------------------------------------------------------------------
void ImplantLayer::RenderVertexBuffer(int arrays)
{
    if (m_VertexBuffer)
        m_VertexBuffer->OGLRender(arrays);
}

} // namespace Tovo::Implants

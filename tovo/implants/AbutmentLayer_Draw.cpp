// Drawing part of the abutment layer: face colours in its vertex buffer.
#include "tovo/implants/AbutmentLayer.h"

#include "tovo/opengl/VertexBuffer.h"

namespace Tovo::Implants {

using OpenGL::VertexBuffer;

// ----------------------------------------------------------------------------------------------
void AbutmentLayer::CreateVertexBuffer()
{
    BuildVertexBuffer(true);
}

// ----------------------------------------------------------------------------------------------
void AbutmentLayer::Draw()
{
    CreateVertexBuffer();
    RenderVertexBuffer(VertexBuffer::Vertices | VertexBuffer::Normals | VertexBuffer::Colors);
}

} // namespace Tovo::Implants

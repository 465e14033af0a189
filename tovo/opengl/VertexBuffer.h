#pragma once
// Non-indexed triangle arrays of one drawable object, drawn from OpenGL buffer objects when the
// driver has them and from client memory otherwise.

#include <cstdint>
#include <memory>

namespace Tovo::OpenGL {

/// Four client arrays (vertices, normals, colours, texture coordinates; three corners per
/// triangle) and their GL buffer names. The owner creates it for a triangle count, fills the
/// arrays, sets the triangle count, uploads, and draws every frame with a subset of the arrays.
class VertexBuffer
{
public:
    /// Array bits of the flags and of the drawing mask.
    static constexpr int Vertices = 1;
    static constexpr int Normals = 2;
    static constexpr int Colors = 4;
    static constexpr int TexCoords = 8;

    /// No arrays, no buffer names, counts 0.
    VertexBuffer() = default;
    /// Release.
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    /// Allocates the missing client arrays of flags for count triangles and generates missing
    /// buffer names; false when an allocation fails. Existing arrays are kept whatever their size.
    bool Create(int flags, unsigned count);
    /// Stores triangle-count triangles of every flagged array in its buffer and frees the client
    /// array; nothing without buffer support or with capacity 0.
    void Upload();
    /// Draws the triangles with the arrays flagged both in use and in the buffer's flags.
    void OGLRender(int use);
    /// Frees the four client arrays; the buffer names stay.
    void FreeArrays();
    /// Frees the client arrays and gives the buffer names back for reuse by the next buffers.
    void Release();

    /// The array flags given to Create.
    int GetFlags() const { return m_nFlags; }
    /// The triangle count given to Create.
    unsigned GetCapacity() const { return m_nCapacity; }
    /// Triangles to upload and draw.
    int GetTriangleCount() const { return m_nTriangleCount; }
    /// Sets the triangles to upload and draw (at most the capacity).
    void SetTriangleCount(int count);
    /// 9 floats per triangle, or null.
    float* GetVertices() { return m_pVertices.get(); }
    /// 9 floats per triangle, or null.
    float* GetNormals() { return m_pNormals.get(); }
    /// 12 floats per triangle, or null.
    float* GetColors() { return m_pColors.get(); }
    /// 6 floats per triangle, or null.
    float* GetTexCoords() { return m_pTexCoords.get(); }
    /// GL buffer name of an array bit (0 when none).
    uint32_t GetBufferName(int arrayBit) const;

private:
    int m_nFlags = 0;
    uint32_t m_nColorBuffer = 0;
    uint32_t m_nVertexBuffer = 0;
    uint32_t m_nNormalBuffer = 0;
    uint32_t m_nTexCoordBuffer = 0;
    unsigned m_nCapacity = 0;
    std::unique_ptr<float[]> m_pVertices;
    std::unique_ptr<float[]> m_pNormals;
    std::unique_ptr<float[]> m_pColors;
    std::unique_ptr<float[]> m_pTexCoords;
    int m_nTriangleCount = 0;
};

} // namespace Tovo::OpenGL

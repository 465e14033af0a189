#pragma once
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"

#include <memory>

namespace Tovo::Geometry {

/// Mesh storage of mesh objects: the vertex and face arrays with their counts.
class Renderable
{
public:
    /// No arrays, counts 0.
    Renderable() = default;
    /// Frees the arrays.
    virtual ~Renderable();

    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    /// Replaces the vertex array by count zero vertices; count 0 leaves no array. False (old
    /// array kept) when the array cannot be had.
    bool CreateVertices(unsigned count);
    /// Replaces the face array by count default faces; count 0 leaves no array. False (old
    /// array kept) when the array cannot be had.
    bool CreateFaces(unsigned count);

    /// Number of vertices.
    int GetVertexCount() const { return m_VertexCount; }
    /// The vertex array (null when empty).
    Vertex* GetVertices() { return m_Vertices.get(); }
    /// The vertex array (null when empty).
    const Vertex* GetVertices() const { return m_Vertices.get(); }
    /// Number of faces.
    int GetFaceCount() const { return m_FaceCount; }
    /// The face array (null when empty).
    Face* GetFaces() { return m_Faces.get(); }
    /// The face array (null when empty).
    const Face* GetFaces() const { return m_Faces.get(); }

protected:
    int m_VertexCount = 0;
    std::unique_ptr<Vertex[]> m_Vertices;
    int m_FaceCount = 0;
    std::unique_ptr<Face[]> m_Faces;
};

} // namespace Tovo::Geometry

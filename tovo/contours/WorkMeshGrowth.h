#pragma once
// Growing a clipped crown's working mesh: new vertices and new faces kept in a face list.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"
#include "tovo/math/VectorD.h"

#include <vector>

namespace Tovo::Contours::WorkMeshGrowth {

/// The position of working vertex v.
inline const Math::VectorD& Position(const std::vector<Geometry::WorkVertex>& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

/// Appends a vertex at position (zero normal); answers its index.
inline int AddVertex(std::vector<Geometry::WorkVertex>& vertices, const Math::VectorD& position)
{
    vertices.emplace_back(position, Math::VectorD());
    return static_cast<int>(vertices.size()) - 1;
}

/// Appends the face (a, b, c) with its normal and lists it.
inline void AddListedFace(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                          std::vector<int>& faceList, int a, int b, int c)
{
    ToothContour::AddWorkFace(faces, vertices, a, b, c, true);
    faceList.push_back(static_cast<int>(faces.size()) - 1);
}

} // namespace Tovo::Contours::WorkMeshGrowth

#pragma once
// Checks meshes with independent tools: the test writes a binary STL, VTK (through Debian's
// python3-vtk9) and admesh read it back.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace Tovo::Test {

/// A triangle soup as written to STL: three corners of three floats per triangle.
using StlTriangle = std::array<std::array<float, 3>, 3>;

/// Binary STL bytes of the triangles (zero normals; readers recompute them).
QByteArray BinaryStl(const std::vector<StlTriangle>& triangles);

/// A mesh's faces as an STL triangle soup in its own coordinates (any mesh with GetFaceCount,
/// GetFaces and GetVertices, e.g. a scene object or an implant layer).
template <class Mesh>
std::vector<StlTriangle> StlTriangles(const Mesh& mesh)
{
    std::vector<StlTriangle> triangles;
    triangles.reserve(static_cast<size_t>(mesh.GetFaceCount()));
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        StlTriangle t;
        for (int k = 0; k < 3; ++k) {
            const auto& p = mesh.GetVertices()[mesh.GetFaces()[f].corners[k]].position;
            t[static_cast<size_t>(k)] = {p.x, p.y, p.z};
        }
        triangles.push_back(t);
    }
    return triangles;
}

/// What VTK finds in a mesh after merging coincident points.
struct VtkMeshReport {
    bool ran = false;          ///< the checker ran and answered
    int triangles = -1;
    int boundaryEdges = -1;    ///< edges used by one triangle only (holes)
    int nonManifoldEdges = -1; ///< edges used by more than two triangles
    double volume = 0.0;       ///< enclosed volume (vtkMassProperties)
};

/// Writes the triangles to a temporary STL file and runs the VTK checker on it.
VtkMeshReport CheckMeshWithVtk(const std::vector<StlTriangle>& triangles);

} // namespace Tovo::Test

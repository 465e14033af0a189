#pragma once
// Jaw-like meshes shared by the mesh benchmarks (noisy tori: the dental arch as a tube), and
// their copies as CGAL triangles and surface meshes and as binary STL for VTK.

#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"

#include <CGAL/Surface_mesh.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Bench {

/// An arch of rings × sides vertices (2 × rings × sides faces) around the z axis: tube radius 5,
/// the vertices pushed up to noise along the tube's normal.
inline Test::NoisyTorus JawArch(int rings, int sides, float majorRadius, unsigned seed, float noise = 0.05f)
{
    Test::NoisyTorus shape;
    shape.majorRadius = majorRadius;
    shape.minorRadius = 5.0f;
    shape.rings = rings;
    shape.sides = sides;
    shape.noise = noise;
    shape.seed = seed;
    return shape;
}

/// A mesh object without owner holding the arch, in the scene's winding as an imported jaw.
inline std::unique_ptr<Geometry::GeometryObject> BuildJaw(const Test::NoisyTorus& shape)
{
    auto jaw = std::make_unique<Geometry::GeometryObject>(nullptr, false);
    Test::BuildNoisyTorus(*jaw, shape);
    return jaw;
}

/// The faces as CGAL triangles of the kernel.
template <typename Kernel>
std::vector<typename Kernel::Triangle_3> CgalTriangles(const Geometry::GeometryObject& object)
{
    std::vector<typename Kernel::Triangle_3> triangles;
    triangles.reserve(static_cast<size_t>(object.GetFaceCount()));
    const auto point = [&](int index) {
        const Math::Point& p = object.GetVertices()[index].position;
        return typename Kernel::Point_3(p.x, p.y, p.z);
    };
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        triangles.emplace_back(point(c[0]), point(c[1]), point(c[2]));
    }
    return triangles;
}

/// The mesh as a CGAL surface mesh of the kernel's points (same vertex and face order). CGAL
/// wants outward faces: the scene's winding goes to it with the corners in the other order.
template <typename Kernel>
CGAL::Surface_mesh<typename Kernel::Point_3> CgalSurfaceMesh(const Geometry::GeometryObject& object)
{
    CGAL::Surface_mesh<typename Kernel::Point_3> mesh;
    using VertexIndex = typename CGAL::Surface_mesh<typename Kernel::Point_3>::Vertex_index;
    std::vector<VertexIndex> indices;
    indices.reserve(static_cast<size_t>(object.GetVertexCount()));
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Math::Point& p = object.GetVertices()[v].position;
        indices.push_back(mesh.add_vertex(typename Kernel::Point_3(p.x, p.y, p.z)));
    }
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        mesh.add_face(indices[c[2]], indices[c[1]], indices[c[0]]);
    }
    return mesh;
}

/// Writes the faces as a binary STL file (zero normals); false when the file cannot be written.
inline bool WriteBinaryStl(const Geometry::GeometryObject& object, const QString& path)
{
    QByteArray bytes(80, '\0');
    const uint32_t count = static_cast<uint32_t>(object.GetFaceCount());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        float record[12] = {};
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = object.GetVertices()[object.GetFaces()[f].corners[k]].position;
            record[3 + 3 * k] = p.x;
            record[4 + 3 * k] = p.y;
            record[5 + 3 * k] = p.z;
        }
        bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
        bytes.append(2, '\0');
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace Tovo::Bench

#pragma once
// Scene meshes handed to CGAL's Polygon Mesh Processing for peer checks.

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Matrix.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

namespace Tovo::Test {

using CgalKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<CgalKernel::Point_3>;

/// The object's mesh with every vertex placed by place(position). CGAL wants outward faces: a
/// scene mesh goes to it with its corners in the other order (SceneOrientation.h), as an export
/// writes it.
template <typename Place>
CgalMesh ToCgal(const Geometry::GeometryObject& object, const Place& place)
{
    CgalMesh mesh;
    std::vector<CgalMesh::Vertex_index> indices;
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Math::Point p = place(object.GetVertices()[v].position);
        indices.push_back(mesh.add_vertex(CgalKernel::Point_3(p.x, p.y, p.z)));
    }
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        EXPECT_NE(mesh.add_face(indices[c[2]], indices[c[1]], indices[c[0]]), CgalMesh::null_face());
    }
    return mesh;
}

/// The object's mesh with every vertex placed by matrix.
inline CgalMesh ToCgal(const Geometry::GeometryObject& object, const Math::Matrix& matrix = Math::Matrix())
{
    return ToCgal(object, [&matrix](const Math::Point& p) { return p.Transform(matrix); });
}

/// How many pairs of faces of the mesh cross each other.
inline size_t SelfIntersections(const CgalMesh& mesh)
{
    std::vector<std::pair<CgalMesh::Face_index, CgalMesh::Face_index>> crossings;
    CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(crossings));
    return crossings.size();
}

/// Whether a vertex of the mesh joins surface pieces that meet only there.
inline bool HasNonManifoldVertex(const CgalMesh& mesh)
{
    for (CgalMesh::Vertex_index v : mesh.vertices()) {
        if (CGAL::Polygon_mesh_processing::is_non_manifold_vertex(v, mesh))
            return true;
    }
    return false;
}

/// A solid's surface: valid, closed, manifold, outward in CGAL's winding and free of
/// self-intersections.
inline void ExpectClosedCleanSurface(const CgalMesh& mesh)
{
    EXPECT_TRUE(mesh.is_valid());
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(HasNonManifoldVertex(mesh));
    EXPECT_EQ(SelfIntersections(mesh), 0u);
    EXPECT_TRUE(CGAL::Polygon_mesh_processing::is_outward_oriented(mesh));
}

} // namespace Tovo::Test

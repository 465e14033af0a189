#pragma once
// Closed operands of the mesh boolean tests: boxes, cylinders and spheres, each added to a scene
// and wound as scene meshes are (negative signed volume).

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"

#include <cmath>
#include <string>
#include <vector>

namespace Tovo::Test {

/// Gives the object the mesh and turns it into the scene's winding.
inline bool SetSceneMesh(Geometry::GeometryObject& object, const std::vector<Math::Point>& points,
                         const std::vector<Geometry::Face>& faces)
{
    if (!object.CreateVertices(static_cast<unsigned>(points.size())) ||
        !object.CreateFaces(static_cast<unsigned>(faces.size())))
        return false;
    for (size_t v = 0; v < points.size(); ++v)
        object.GetVertices()[v].position = points[v];
    for (size_t f = 0; f < faces.size(); ++f)
        object.GetFaces()[f] = faces[f];
    object.RecalculateGeometry();
    if (!Geometry::HasSceneOrientation(object.GetSignedVolume()))
        object.ReverseFaces();
    return true;
}

/// Axis-aligned box from low to high.
inline bool MakeBox(Geometry::GeometryObject& object, const Math::Point& low, const Math::Point& high)
{
    const bool built = object.CreateBox(low, Math::Vector(high.x - low.x, 0, 0), Math::Vector(0, high.y - low.y, 0),
                                        Math::Vector(0, 0, high.z - low.z));
    if (built && !Geometry::HasSceneOrientation(object.GetSignedVolume()))
        object.ReverseFaces();
    return built;
}

/// Cylinder along z from the base centre up by height, with segments sides and capped ends
/// (a fan around each end's centre).
inline bool MakeCylinder(Geometry::GeometryObject& object, const Math::Point& base, float radius, float height,
                         int segments)
{
    std::vector<Math::Point> points;
    std::vector<Geometry::Face> faces;
    for (int s = 0; s < segments; ++s) {
        const double angle = 6.283185307179586 * s / segments;
        const float x = base.x + radius * static_cast<float>(std::cos(angle));
        const float y = base.y + radius * static_cast<float>(std::sin(angle));
        points.emplace_back(x, y, base.z);
        points.emplace_back(x, y, base.z + height);
    }
    const int bottom = static_cast<int>(points.size());
    points.emplace_back(base.x, base.y, base.z);
    points.emplace_back(base.x, base.y, base.z + height);
    for (int s = 0; s < segments; ++s) {
        const int n = (s + 1) % segments;
        faces.emplace_back(2 * s, 2 * n, 2 * n + 1);
        faces.emplace_back(2 * s, 2 * n + 1, 2 * s + 1);
        faces.emplace_back(bottom, 2 * n, 2 * s);
        faces.emplace_back(bottom + 1, 2 * s + 1, 2 * n + 1);
    }
    return SetSceneMesh(object, points, faces);
}

/// Latitude-longitude sphere with rings bands and segments sides.
inline bool MakeSphere(Geometry::GeometryObject& object, const Math::Point& centre, float radius, int rings,
                       int segments)
{
    std::vector<Math::Point> points;
    std::vector<Geometry::Face> faces;
    points.emplace_back(centre.x, centre.y, centre.z + radius);
    for (int r = 1; r < rings; ++r) {
        const double polar = 3.141592653589793 * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double angle = 6.283185307179586 * s / segments;
            points.emplace_back(centre.x + radius * static_cast<float>(std::sin(polar) * std::cos(angle)),
                                centre.y + radius * static_cast<float>(std::sin(polar) * std::sin(angle)),
                                centre.z + radius * static_cast<float>(std::cos(polar)));
        }
    }
    const int south = static_cast<int>(points.size());
    points.emplace_back(centre.x, centre.y, centre.z - radius);
    const auto ringVertex = [segments](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) {
        faces.emplace_back(0, ringVertex(1, s), ringVertex(1, s + 1));
        faces.emplace_back(south, ringVertex(rings - 1, s + 1), ringVertex(rings - 1, s));
        for (int r = 1; r + 1 < rings; ++r) {
            faces.emplace_back(ringVertex(r, s), ringVertex(r + 1, s), ringVertex(r + 1, s + 1));
            faces.emplace_back(ringVertex(r, s), ringVertex(r + 1, s + 1), ringVertex(r, s + 1));
        }
    }
    return SetSceneMesh(object, points, faces);
}

/// Adds an empty mesh object with a fresh id to the scene.
inline Geometry::GeometryObject* AddOperand(Geometry::Geometry& scene, const std::wstring& name)
{
    return scene.AddGeometryObject(scene.GetNextFreeObjectId(), name);
}

} // namespace Tovo::Test

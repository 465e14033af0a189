#pragma once
// Closed, jaw-like test meshes: a torus (the dental arch) whose vertices are pushed along
// the tube's normal by seeded random noise, in the scene's winding.

#include "tovo/geometry/GeometryObject.h"

#include <cmath>
#include <random>

namespace Tovo::Test {

struct NoisyTorus {
    Math::Point centre;
    float majorRadius = 25.0f;
    float minorRadius = 5.0f;
    /// Vertices around the arch and around the tube; 2 × rings × sides faces.
    int rings = 64;
    int sides = 16;
    /// Largest push of a vertex along the tube's normal, either way.
    float noise = 0.5f;
    unsigned seed = 1;
};

/// Replaces the object's mesh by the torus (normals and box recomputed); false when the
/// arrays cannot be had. The faces are wound outward, as a file holds a scan, and x is mirrored
/// about the centre, as the importers mirror a file's points: the mesh arrives in the scene's
/// winding (negative signed volume) the way an imported jaw does.
inline bool BuildNoisyTorus(Geometry::GeometryObject& object, const NoisyTorus& shape)
{
    const int vertexCount = shape.rings * shape.sides;
    if (!object.CreateVertices(static_cast<unsigned>(vertexCount)) ||
        !object.CreateFaces(static_cast<unsigned>(2 * vertexCount)))
        return false;
    std::mt19937 random(shape.seed);
    std::uniform_real_distribution<float> push(-shape.noise, shape.noise);
    const double twoPi = 6.283185307179586;
    Geometry::Vertex* vertices = object.GetVertices();
    for (int ring = 0; ring < shape.rings; ++ring) {
        const double u = twoPi * ring / shape.rings;
        for (int side = 0; side < shape.sides; ++side) {
            const double v = twoPi * side / shape.sides;
            const double tube = shape.minorRadius + push(random);
            const double radial = shape.majorRadius + tube * std::cos(v);
            vertices[ring * shape.sides + side].position =
                Math::Point(shape.centre.x - static_cast<float>(radial * std::cos(u)),
                            shape.centre.y + static_cast<float>(radial * std::sin(u)),
                            shape.centre.z + static_cast<float>(tube * std::sin(v)));
        }
    }
    Geometry::Face* faces = object.GetFaces();
    int f = 0;
    for (int ring = 0; ring < shape.rings; ++ring) {
        const int nextRing = (ring + 1) % shape.rings;
        for (int side = 0; side < shape.sides; ++side) {
            const int nextSide = (side + 1) % shape.sides;
            const int a = ring * shape.sides + side;
            const int b = nextRing * shape.sides + side;
            const int c = nextRing * shape.sides + nextSide;
            const int d = ring * shape.sides + nextSide;
            faces[f++] = Geometry::Face(a, b, c);
            faces[f++] = Geometry::Face(a, c, d);
        }
    }
    object.CalculateNormals();
    object.UpdateBoundingBox();
    return true;
}

} // namespace Tovo::Test

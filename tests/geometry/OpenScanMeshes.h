#pragma once
// Open scans for the hole filling tests: closed scene meshes cut open by a plane the way the
// program's plane clip leaves them (section not filled), and the faces a user would pick.

#include "tests/geometry/BooleanShapes.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/math/Matrix.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace Tovo::Test {

/// The part of closed in front of the plane through p, q, r (SetPlane order), left open.
inline std::unique_ptr<Geometry::GeometryObject> CutOpen(Geometry::GeometryObject& closed, const Math::Point& p,
                                                         const Math::Point& q, const Math::Point& r)
{
    Math::ClippingPlane plane;
    plane.SetPlane(p, q, r);
    return std::unique_ptr<Geometry::GeometryObject>(closed.ClipInsideByPlane(Math::Matrix(), Math::Matrix(), plane, false));
}

/// A closed, smooth jaw-like solid: a tube of elliptic section bent round the z axis along an arch
/// from angle `from` to `to` (radians; the front at 270 degrees, −y) whose section narrows to a
/// point at both ends; `rings` sections along the arch, `sides` points round each.
struct ArchSolid {
    float archRadius = 13.0f;
    float halfWidth = 3.0f;
    float halfHeight = 3.0f;
    float centreHeight = 3.0f;
    double from = 2.792526803190927; // 160 degrees
    double to = 6.632251157578452;   // 380 degrees, through the front
    int rings = 60;
    int sides = 24;
};

inline bool MakeArch(Geometry::GeometryObject& object, const ArchSolid& arch)
{
    const double pi = 3.141592653589793;
    const auto centre = [&arch](double phi) {
        return Math::Point(arch.archRadius * static_cast<float>(std::cos(phi)),
                           arch.archRadius * static_cast<float>(std::sin(phi)), arch.centreHeight);
    };
    std::vector<Math::Point> points;
    std::vector<Geometry::Face> faces;
    points.push_back(centre(arch.from));
    for (int j = 1; j < arch.rings; ++j) {
        const double u = static_cast<double>(j) / arch.rings;
        const double phi = arch.from + (arch.to - arch.from) * u;
        const double scale = std::sqrt(std::sin(pi * u));
        const Math::Point c = centre(phi);
        for (int i = 0; i < arch.sides; ++i) {
            const double theta = 2.0 * pi * i / arch.sides;
            const double radial = arch.halfWidth * scale * std::cos(theta);
            points.emplace_back(c.x + static_cast<float>(radial * std::cos(phi)),
                                c.y + static_cast<float>(radial * std::sin(phi)),
                                c.z + static_cast<float>(arch.halfHeight * scale * std::sin(theta)));
        }
    }
    const int last = static_cast<int>(points.size());
    points.push_back(centre(arch.to));
    const auto at = [&arch](int j, int i) { return 1 + (j - 1) * arch.sides + (i % arch.sides); };
    for (int i = 0; i < arch.sides; ++i) {
        faces.emplace_back(0, at(1, i), at(1, i + 1));
        faces.emplace_back(last, at(arch.rings - 1, i + 1), at(arch.rings - 1, i));
        for (int j = 1; j + 1 < arch.rings; ++j) {
            faces.emplace_back(at(j, i), at(j + 1, i), at(j + 1, i + 1));
            faces.emplace_back(at(j, i), at(j + 1, i + 1), at(j, i + 1));
        }
    }
    return SetSceneMesh(object, points, faces);
}

/// The face whose centroid lies nearest to the point.
inline int NearestFace(const Geometry::GeometryObject& object, const Math::Point& point)
{
    int best = -1;
    float nearest = FLT_MAX;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int32_t* c = object.GetFaces()[f].corners;
        const Geometry::Vertex* v = object.GetVertices();
        const Math::Point centroid((v[c[0]].position.x + v[c[1]].position.x + v[c[2]].position.x) / 3.0f,
                                   (v[c[0]].position.y + v[c[1]].position.y + v[c[2]].position.y) / 3.0f,
                                   (v[c[0]].position.z + v[c[1]].position.z + v[c[2]].position.z) / 3.0f);
        const float d = centroid.Distance(point);
        if (d < nearest) {
            nearest = d;
            best = f;
        }
    }
    return best;
}

} // namespace Tovo::Test

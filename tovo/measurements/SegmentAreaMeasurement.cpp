#include "tovo/measurements/SegmentAreaMeasurement.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include <cmath>

namespace Tovo::Measurements {

namespace {

// Inclusive tolerance of the inside test: a vertex exactly on a bounding plane is inside.
const double InsideTolerance = std::ldexp(1.0, -52);

} // namespace

SegmentAreaMeasurement::SegmentAreaMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                               const Math::GeometryObjectPoint& first, int selector)
    : PolylineMeasurement(owner, name, first, selector)
{
}

bool SegmentAreaMeasurement::BoundingPlanes(std::vector<Math::Plane>& planes) const
{
    const int count = m_State.Count();
    if (count < 3)
        return false;
    bool bounded = false;
    for (int i = 0; i < count; ++i) {
        Math::Plane plane;
        plane.SetFromPoints(m_State.At(i).point, m_State.At((i + 1) % count).point, m_State.At((i + 2) % count).point);
        bounded = bounded || plane.a != 0.0 || plane.b != 0.0 || plane.c != 0.0;
        planes.push_back(plane);
    }
    return bounded;
}

float SegmentAreaMeasurement::GetValue() const
{
    const Geometry::GeometryObject* mesh = GetOwner() ? GetOwner()->GetCurrentGeometryObject() : nullptr;
    std::vector<Math::Plane> planes;
    if (!mesh || !BoundingPlanes(planes))
        return 0.0f;
    const Geometry::Vertex* vertices = mesh->GetVertices();
    const Geometry::Face* faces = mesh->GetFaces();
    double area = 0.0;
    for (int f = 0; f < mesh->GetFaceCount(); ++f) {
        const Math::Point* corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = &vertices[faces[f].corners[k]].position;
        bool inside = true;
        for (const Math::Plane& plane : planes)
            for (int k = 0; k < 3 && inside; ++k)
                inside = plane.IsInFront(*corner[k], InsideTolerance);
        if (!inside)
            continue;
        const Math::VectorD p0(*corner[0]);
        area += (Math::VectorD(*corner[1]) - p0).Cross(Math::VectorD(*corner[2]) - p0).Length() * 0.5;
    }
    return static_cast<float>(area);
}

bool SegmentAreaMeasurement::HasValue() const
{
    std::vector<Math::Plane> planes;
    return AllSet() && GetOwner() && GetOwner()->GetCurrentGeometryObject() && BoundingPlanes(planes);
}

} // namespace Tovo::Measurements

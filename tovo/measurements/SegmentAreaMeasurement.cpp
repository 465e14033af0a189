/*
 * Measures the surface area of the owner's current mesh inside the closed polyline of picked
 * points. GetValue and HasValue each rebuild the outline with OutlineOnMesh, which brings the
 * points into that mesh's coordinates, and pass it to SurfaceAreaInOutline for the geometry.
 */
#include "tovo/measurements/SegmentAreaMeasurement.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/measurements/SurfaceAreaInOutline.h"

namespace Tovo::Measurements {

SegmentAreaMeasurement::SegmentAreaMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                               const Math::GeometryObjectPoint& first, int selector)
    : PolylineMeasurement(owner, name, first, selector)
{
}

const Geometry::GeometryObject* SegmentAreaMeasurement::OutlineOnMesh(std::vector<Math::Point>& outline) const
{
    const Geometry::GeometryObject* mesh = GetOwner() ? GetOwner()->GetCurrentGeometryObject() : nullptr;
    if (!mesh)
        return nullptr;
    // Points picked on other meshes are brought into the current mesh's frame through the world.
    Math::Matrix toMesh;
    GetObjectMatrix(toMesh, mesh->GetObjectId());
    if (!toMesh.Invert())
        return nullptr;
    std::vector<Math::Point> world;
    WorldPoints(world);
    outline.clear();
    // A point picked on this mesh keeps its stored coordinates and skips the rounding of a trip to
    // the world and back. The others are read from world by the same index, so WorldPoints has to
    // yield one entry per stored point.
    for (int i = 0; i < m_State.Count(); ++i)
        outline.push_back(m_State.IsSet(i) && m_State.At(i).objectId == mesh->GetObjectId()
                              ? m_State.At(i).point
                              : world[static_cast<std::size_t>(i)].Transform(toMesh));
    return mesh;
}

float SegmentAreaMeasurement::GetValue() const
{
    std::vector<Math::Point> outline;
    const Geometry::GeometryObject* mesh = OutlineOnMesh(outline);
    if (!mesh)
        return 0.0f;
    const SurfaceAreaInOutline area(outline);
    return static_cast<float>(area.Measure(mesh->GetVertices(), mesh->GetFaces(), mesh->GetFaceCount()));
}

bool SegmentAreaMeasurement::HasValue() const
{
    // The order of the operands matters: OutlineOnMesh fills outline before the last operand reads
    // it.
    std::vector<Math::Point> outline;
    return AllSet() && OutlineOnMesh(outline) && SurfaceAreaInOutline(outline).IsBounded();
}

} // namespace Tovo::Measurements

// Face picking of GeometryObject: the object's visibility and placement around the mesh pick.
#include "tovo/geometry/GeometryObject.h"

namespace Tovo::Geometry {

bool GeometryObject::PickFace(float x, float y, float& depth, const Math::Matrix& view,
                              Math::GeometryObjectPoint& result,
                              const std::function<bool(const Math::Point&)>& filter)
{
    if (!IsVisible())
        return false;
    Math::Matrix placed = view;
    placed.Multiply(GetMatrix());
    Math::GeometryObjectPoint hit;
    if (!Renderable::PickFace(x, y, depth, placed, hit, filter))
        return false;
    result = Math::GeometryObjectPoint(hit.point, m_Id, hit.index);
    return true;
}

} // namespace Tovo::Geometry

// The scene's side of the 3D-text tool: the picked point that takes the text.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
bool Geometry::AddTextAtPoint(const Math::GeometryObjectPoint& point, const Math::Matrix& view)
{
    GeometryObject* object = GetGeometryObject(point.objectId);
    if (!object || !m_Text3D.GetMesh())
        return false;
    History::CommandsSet set(true);
    m_Text3D.SetTargetObject(point.objectId);
    m_Text3D.Place(view, point.point.Transform(object->GetParameters()->objectMatrix));
    return true;
}

} // namespace Tovo::Geometry

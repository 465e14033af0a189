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
    // The text mesh stands in the scene's frame, which the scene matrix turns into the world the
    // view's rotation looks at: it faces the viewer through both, also in an oriented scene.
    Math::Matrix facing = view;
    Math::Matrix sceneRotation = m_Parameters.sceneMatrix;
    sceneRotation.m[12] = sceneRotation.m[13] = sceneRotation.m[14] = 0.0;
    facing.Multiply(sceneRotation);
    History::CommandsSet set(true);
    m_Text3D.SetTargetObject(point.objectId);
    m_Text3D.Place(facing, point.point.Transform(object->GetParameters()->objectMatrix));
    return true;
}

} // namespace Tovo::Geometry

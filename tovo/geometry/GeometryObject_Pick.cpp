// Face picking of GeometryObject: the object's visibility and placement around a walk of the
// mesh's box hierarchy.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/FacePicker.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// Returns false for a hidden object, an empty filter or no hit. The result is written only on a
// hit, while depth is handed to both the picker and its Answer.
bool GeometryObject::PickFace(float x, float y, float& depth, const Math::Matrix& view,
                              Math::GeometryObjectPoint& result,
                              const std::function<bool(const Math::Point&)>& filter)
{
    if (!IsVisible())
        return false;
    if (!filter) {
        Utils::WriteLog("GeometryObject::PickFace no face filter");
        return false;
    }
    // Folding the object's own matrix into the view lets the stored vertices go to the picker
    // untransformed.
    Math::Matrix placed = view;
    placed.Multiply(GetMatrix());
    // Has to come before the walk, which starts from m_BoundingBox.
    CalculateBoundBox();
    FacePicker picker(x, y, placed, filter, depth);
    picker.TestHierarchy(m_BoundingBox, m_Vertices.get(), m_VertexCount, m_Faces.get(), m_FaceCount);
    Math::GeometryObjectPoint hit;
    if (!picker.Answer(depth, hit))
        return false;
    // The picker is never told which object it walks, so the id is joined to the hit here.
    result = Math::GeometryObjectPoint(hit.point, m_Id, hit.index);
    return true;
}

} // namespace Tovo::Geometry

// Choosing the scene's current item (a mesh or a group) by id, by id and kind, or by its place in
// the lists; each change is one undo step of the parameter block.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"

namespace Tovo::Geometry {

namespace {

// Marker of the id (mesh or group) that does not apply to the current item.
constexpr int UnusedCurrentId = 9999;
// Marker of "no bracket tooth selected".
constexpr int NoBracketTooth = 99999;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::MakeItemCurrent(bool isObject, int id)
{
    m_Parameters.currentItemIsObject = isObject;
    (isObject ? m_Parameters.currentObjectId : m_Parameters.currentGroupId) = id;
    (isObject ? m_Parameters.currentGroupId : m_Parameters.currentObjectId) = UnusedCurrentId;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsItemCurrent(bool isObject, int id) const
{
    return m_Parameters.currentItemIsObject == isObject &&
           (isObject ? m_Parameters.currentObjectId : m_Parameters.currentGroupId) == id;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SelectItemById(int id)
{
    bool isObject = false;
    int itemId = id;
    if (GeometryObject* object = GetGeometryObject(id)) {
        if (object->GetGroupId() == -1) {
            isObject = true;
        } else {
            Moveable* outermost = GetOutermostItem(object);
            if (outermost != object)
                itemId = static_cast<GeometryGroup*>(outermost)->GetId();
            else
                isObject = true; // a broken group link was repaired: the mesh stands alone
        }
    }
    if (IsItemCurrent(isObject, itemId))
        return;
    RecordParameters(nullptr, nullptr);
    MakeItemCurrent(isObject, itemId);
    m_Parameters.selectedBracketTooth = NoBracketTooth;
    m_Parameters.manipulatorRotate = true;
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SelectItemByIdAndKind(int id, bool isObject, History::HistorySet* set)
{
    if (IsItemCurrent(isObject, id))
        return;
    RecordParameters(set, nullptr);
    m_Parameters.selectedBracketTooth = NoBracketTooth;
    m_Parameters.manipulatorRotate = true;
    MakeItemCurrent(isObject, id);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SelectItemByIndex(int index)
{
    if (index < 0)
        return;
    const int groupCount = static_cast<int>(m_Groups.size());
    bool isObject = false;
    int id = 0;
    if (index < groupCount) {
        id = m_Groups[index]->GetId();
    } else {
        const int objectIndex = index - groupCount;
        if (objectIndex >= static_cast<int>(m_Objects.size()))
            return;
        isObject = true;
        id = m_Objects[objectIndex]->GetObjectId();
    }
    if (IsItemCurrent(isObject, id))
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.currentItemIsObject = isObject;
    (isObject ? m_Parameters.currentObjectId : m_Parameters.currentGroupId) = id;
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry

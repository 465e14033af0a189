// Replacing the model of a scene by the objects of a model file read into another scene.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::ReplaceModelFileObjects(Geometry* other)
{
    if (other == nullptr || other == this)
        return;
    std::vector<GeometryObject*> kept;
    for (GeometryObject* object : m_Objects) {
        if (object && !GeometryObjectTypes::IsJawObjectId(object->GetObjectId())) {
            kept.push_back(object);
            continue;
        }
        if (object) {
            object->RemoveAllObservers();
            if (object->Release())
                delete object;
        }
    }
    m_Objects = std::move(kept);
    for (GeometryObject* object : other->GetObjectList()) {
        // Ids name meshes everywhere: one that a kept object already has moves to a free one.
        const int id = object->GetObjectId();
        if (GetGeometryObject(id)) {
            const int freeId = GetFreeObjectIdFrom(id);
            Utils::WriteLog("Geometry::ReplaceModelFileObjects id already used (%d), given %d", id, freeId);
            object->SetNameAndId(object->GetName(), freeId);
        }
        object->RemoveAllObservers();
        object->AddObserver(this);
        object->owner = this;
        m_Objects.push_back(object);
    }
    other->GetObjectList().clear();
    OrderObjects();
    // The current item may have been one of the released objects.
    CheckCurrentItem(nullptr);
}

} // namespace Tovo::Geometry

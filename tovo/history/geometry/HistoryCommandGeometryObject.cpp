#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryRefresh.h"
#include "tovo/zebris/Zebris.h"

#include <algorithm>

namespace Tovo::History::Geometry {

using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::GeometryObjectParameters;

HistoryCommandGeometryObject::HistoryCommandGeometryObject(HistorySet* owner, int kind,
                                                           Tovo::Geometry::Geometry* scene, GeometryObject* object,
                                                           const GeometryObjectParameters* parameters)
    : HistoryCommand(owner)
    , scene(scene)
    , object(object)
    , kind(kind)
    , parameters(parameters ? std::make_unique<GeometryObjectParameters>(*parameters)
                            : std::make_unique<GeometryObjectParameters>())
{
    // The command keeps its own reference, so the mesh outlives the scene's list (a cleared
    // scene) for as long as a step still refers to it.
    if (object)
        object->AddRef();
    if (object && (kind == Removed || kind == SectionRemoved))
        object->RemoveAllObservers();
}

HistoryCommandGeometryObject::HistoryCommandGeometryObject(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                                           GeometryObject* object,
                                                           const GeometryObjectParameters* parameters,
                                                           const Tovo::Math::Matrix& matrix)
    : HistoryCommandGeometryObject(owner, BakedTransform, scene, object, parameters)
{
    this->matrix = matrix;
}

HistoryCommandGeometryObject::HistoryCommandGeometryObject(HistorySet* owner, int kind,
                                                           Tovo::Geometry::Geometry* scene, void* pointer)
    : HistoryCommandGeometryObject(owner, kind, scene, nullptr, nullptr)
{
    this->pointer = pointer;
}

HistoryCommandGeometryObject::~HistoryCommandGeometryObject()
{
    Release();
}

bool HistoryCommandGeometryObject::EditsObjectOnly() const
{
    return kind == Parameters || kind == BakedTransform || kind == ControlPoints || kind == FlippedFaces;
}

void HistoryCommandGeometryObject::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
    else if (object && EditsObjectOnly())
        object->BeginHistoryUpdate();
}

void HistoryCommandGeometryObject::EndUpdate()
{
    if (scene) {
        EndHistoryUpdateAndRefresh(scene);
    } else if (object && EditsObjectOnly()) {
        EndHistoryUpdateAndRefresh(object);
    }
}

void HistoryCommandGeometryObject::SwapParameters()
{
    const GeometryObjectParameters current = *object->GetParameters();
    object->SetParameters(*parameters);
    *parameters = current;
}

void HistoryCommandGeometryObject::PutBack()
{
    // An unrecorded restore of sections may have put the object back already.
    std::vector<GeometryObject*>* list = scene ? &scene->GetObjectList() : nullptr;
    if (list && std::find(list->begin(), list->end(), object) == list->end()) {
        // A sectioned whole object is held by its parts while out; the list takes its reference back.
        if (kind == SectionRemoved)
            object->AddRef();
        object->AddObserver(scene);
        list->push_back(object);
        scene->OrderObjects();
    } else if (list && kind == Removed) {
        // The list already holds its reference: drop the one kept for it.
        object->Release();
    }
    kind = kind == Removed ? Added : SectionAdded;
}

void HistoryCommandGeometryObject::TakeOut()
{
    if (scene) {
        std::vector<GeometryObject*>& list = scene->GetObjectList();
        const auto found = std::find(list.begin(), list.end(), object);
        if (found != list.end()) {
            list.erase(found);
            object->RemoveAllObservers();
            // The command's own reference keeps it alive.
            if (kind == SectionAdded)
                object->Release();
        } else if (kind == Added) {
            // Already out of the list (an unrecorded restore of sections): the removal holds two
            // references like every other.
            object->AddRef();
        }
    }
    kind = kind == Added ? Removed : SectionRemoved;
}

void HistoryCommandGeometryObject::SwapReplacement()
{
    if (!scene)
        return;
    std::vector<GeometryObject*>& list = scene->GetObjectList();
    const auto found = std::find(list.begin(), list.end(), object);
    GeometryObject* replacement = object->GetReplacedObject();
    if (found == list.end() || !replacement)
        return;
    object->SetReplacedObject(nullptr);
    replacement->SetReplacedObject(object);
    // The part shown owns the other side of its cut.
    if (object->GetPartnerPart() == replacement) {
        object->TakePartnerPart();
        replacement->SetPartnerPart(object);
    }
    *found = replacement;
    // The command's reference follows the object it names (the one now in the list); the other
    // lives on as the shown part's partner.
    replacement->AddRef();
    object->Release();
    object = replacement;
}

void HistoryCommandGeometryObject::Swap()
{
    if (kind == JawMotion) {
        if (scene) {
            auto* old = static_cast<Tovo::Zebris::Zebris*>(pointer);
            pointer = scene->GetZebris();
            scene->SetZebris(old);
        }
        return;
    }
    if (!object)
        return;
    switch (kind) {
    case Parameters:
        SwapParameters();
        break;
    case ControlPoints:
        // The nerve tube is derived from the control points: rebuilt from the restored ones.
        SwapParameters();
        object->BuildNerveTube();
        break;
    case Removed:
    case SectionRemoved:
        PutBack();
        break;
    case Added:
    case SectionAdded:
        TakeOut();
        break;
    case BakedTransform: {
        SwapParameters();
        matrix.Invert();
        Tovo::Geometry::Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v)
            vertices[v].position = vertices[v].position.Transform(matrix);
        object->RecalculateGeometry();
        break;
    }
    case Replaced:
        SwapReplacement();
        break;
    case FaceFlags: {
        Tovo::Geometry::Face* faces = object->GetFaces();
        for (FaceFlag& record : faceFlags) {
            if (record.faceIndex < 0 || record.faceIndex >= object->GetFaceCount())
                continue;
            std::swap(faces[record.faceIndex].flags, record.flags);
        }
        object->SetMeshChanged(true);
        break;
    }
    case FlippedFaces:
        object->ReverseFaces();
        break;
    case Deformation:
        SwapParameters();
        object->SetDeformation(object->GetParameters()->deformation, nullptr, false);
        break;
    default:
        break;
    }
}

void HistoryCommandGeometryObject::Release()
{
    // The recording a jaw-motion step keeps is in no scene: the step is its only owner.
    if (kind == JawMotion) {
        delete static_cast<Tovo::Zebris::Zebris*>(pointer);
        pointer = nullptr;
    }
    if (!object)
        return;
    // A removal holds the reference the scene gave up, besides the command's own.
    if (kind == Removed)
        object->Release();
    if (object->Release()) {
        bool linked = false;
        if (scene) {
            for (GeometryObject* other : scene->GetObjects())
                linked = linked || other->GetReplacedObject() == object;
        }
        if (!linked)
            delete object;
    }
    object = nullptr;
}

void HistoryCommandGeometryObject::RecordFaceFlags(int faceIndex)
{
    if (!object || faceIndex < 0 || faceIndex >= object->GetFaceCount())
        return;
    faceFlags.push_back({faceIndex, object->GetFaces()[faceIndex].flags});
}

} // namespace Tovo::History::Geometry

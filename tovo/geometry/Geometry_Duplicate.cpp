// The scene's copies of objects, groups and group chains, and new objects from mesh records.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/DuplicationContext.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <map>
#include <memory>
#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometry;

namespace {

// Deletes the items a failed duplication left in the context's lists.
void DeleteCopies(DuplicationContext& context)
{
    for (Item3D* item : context.newObjects)
        delete item;
    for (Item3D* item : context.newGroups)
        delete item;
    context.newObjects.clear();
    context.newGroups.clear();
}

} // namespace

void Geometry::AssignPendingObjectIds()
{
    for (GeometryObject* object : m_Objects) {
        if (object->GetObjectId() == -1)
            object->SetObjectId(GetFreeObjectIdFrom(object->GetSourceId()));
    }
}

void Geometry::DuplicateCurrentObject(bool mirror)
{
    if (!m_Parameters.currentItemIsObject)
        return;
    GeometryObject* source = GetGeometryObject(m_Parameters.currentObjectId);
    if (!source)
        return;
    auto set = std::make_unique<History::HistorySet>();
    DuplicationContext context;
    context.parentGroupId = source->GetGroupId();
    context.nextGroupId = GetNextFreeGroupId();
    context.mirror = mirror ? 1 : 0;
    context.set = set.get();
    // The object's own copy (name, next named colour, id −1 with its source id, mirrored mesh)
    // records the added command into the set.
    auto* copy = static_cast<GeometryObject*>(source->Duplicate(&context));
    if (!copy) {
        set.reset();
        DeleteCopies(context);
        return;
    }
    // The copy's box is that of its own vertices: a mirrored copy's box is mirrored too.
    copy->UpdateBoundingBox();
    copy->AddObserver(this);
    m_Objects.push_back(copy);
    AssignPendingObjectIds();
    OrderObjects();

    set->AddCommand(new HistoryCommandGeometry(set.get(), HistoryCommandGeometry::ParametersChanged, this,
                                               &m_Parameters));
    m_Parameters.currentItemIsObject = true;
    m_Parameters.currentObjectId = copy->GetObjectId();
    History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateGeometry();
    UpdateState();
}

void Geometry::DuplicateCurrentGroup(bool mirror)
{
    if (m_Parameters.currentItemIsObject)
        return;
    GeometryGroup* group = GetGroup(m_Parameters.currentGroupId);
    if (!group)
        return;
    auto set = std::make_unique<History::HistorySet>();
    DuplicationContext context;
    context.parentGroupId = -1;
    context.nextGroupId = GetNextFreeGroupId();
    context.mirror = mirror ? 1 : 0;
    context.set = set.get();
    auto* top = dynamic_cast<GeometryGroup*>(group->Duplicate(&context));
    if (!top) {
        // The set's commands refer to the copies: drop the set first.
        set.reset();
        DeleteCopies(context);
        return;
    }
    for (Item3D* item : context.newObjects) {
        auto* object = static_cast<GeometryObject*>(item);
        object->UpdateBoundingBox();
        object->AddObserver(this);
        m_Objects.push_back(object);
    }
    for (Item3D* item : context.newGroups) {
        auto* copy = static_cast<GeometryGroup*>(item);
        // A group copy may already be observed by its scene; a second entry would double
        // every notification.
        if (copy->GetObserverCount() == 0)
            copy->AddObserver(this);
        m_Groups.push_back(copy);
    }
    AssignPendingObjectIds();
    OrderObjects();

    set->AddCommand(new HistoryCommandGeometry(set.get(), HistoryCommandGeometry::ParametersChanged, this,
                                               &m_Parameters));
    m_Parameters.currentItemIsObject = false;
    m_Parameters.currentGroupId = top->GetId();
    History::HistoryManager::GetInstance()->PushSet(set.release());
    UpdateGeometry();
    UpdateState();
}

std::vector<GeometryGroup*> Geometry::CopyGroupChain(int groupId)
{
    std::vector<GeometryGroup*> copies;
    int nextId = GetNextFreeGroupId();
    std::map<int, int> copiedIds;
    const GeometryGroup* source = GetGroup(groupId);
    while (source) {
        auto* copy = new (std::nothrow) GeometryGroup(this);
        if (!copy) {
            Utils::WriteLog("Geometry::CopyGroupChain memory error (%d)", groupId);
            for (GeometryGroup* made : copies)
                delete made;
            return {};
        }
        GeometryGroupParameters parameters = source->GetGroupParameters();
        std::wstring colorName;
        parameters.item.color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(colorName)));
        parameters.item.visible = false;
        parameters.groupId = nextId++;
        parameters.item.groupId = nextId;
        copies.push_back(copy);
        copiedIds[source->GetGroupParameters().groupId] = parameters.groupId;

        const int parentId = source->GetGroupParameters().item.groupId;
        const GeometryGroup* parent = parentId == -1 ? nullptr : GetGroup(parentId);
        const auto copiedParent = copiedIds.find(parentId);
        // A parent naming no group ends the chain as a top-level group; a parent copied
        // already (a damaged, cyclic chain) is linked to its copy.
        if (!parent)
            parameters.item.groupId = -1;
        else if (copiedParent != copiedIds.end())
            parameters.item.groupId = copiedParent->second;
        copy->SetGroupParameters(parameters);
        if (!parent || copiedParent != copiedIds.end())
            break;
        source = parent;
    }
    return copies;
}

GeometryObject* Geometry::CreateObjectFromMesh(int vertexCount, int faceCount, const Math::Point* vertices,
                                               const Face* faces, const Math::Matrix& matrix)
{
    if (vertexCount < 0 || faceCount < 0 || (vertexCount > 0 && !vertices) || (faceCount > 0 && !faces))
        return nullptr;
    // Library meshes come from files: a corner outside the vertex array fails the object.
    for (int f = 0; f < faceCount; ++f) {
        for (int corner : faces[f].corners) {
            if (corner < 0 || corner >= vertexCount) {
                Utils::WriteLog("Geometry::CreateObjectFromMesh corner out of range (%d)", f);
                return nullptr;
            }
        }
    }
    auto object = std::unique_ptr<GeometryObject>(new (std::nothrow) GeometryObject(nullptr, false));
    if (!object || !object->CreateFaces(static_cast<unsigned>(faceCount)) ||
        !object->CreateVertices(static_cast<unsigned>(vertexCount)))
        return nullptr;
    for (int v = 0; v < vertexCount; ++v)
        object->GetVertices()[v].position = vertices[v].Transform(matrix);
    for (int f = 0; f < faceCount; ++f)
        object->GetFaces()[f] = faces[f];
    object->CalculateNormals();
    return object.release();
}

} // namespace Tovo::Geometry

// The scene's registry: adding meshes, looking items up by id and tooth, free ids, item matrices,
// the current item and the plain getters of the scene's state.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/images/HistoryCommandInternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/utils/Log.h"

#include <QChar>
#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <new>

namespace Tovo::Geometry {

namespace {

// Ids are compared as unsigned numbers, which puts -1 at 0xFFFFFFFF, above every other id.
std::uint32_t Unsigned(int id)
{
    return static_cast<std::uint32_t>(id);
}

// One more than the largest id of the objects accepted by the filter, never below start.
template <typename Filter>
int NextFreeId(const std::vector<GeometryObject*>& objects, std::uint32_t start, Filter accept)
{
    // Gaps are not refilled: from 0x20001, with ids 0x20001 and 0x20005 in use, the result is
    // 0x20006. Ids below start fail the second test, so a list with nothing but smaller ids, or an
    // empty one, gives start itself.
    std::uint32_t next = start;
    for (const GeometryObject* object : objects) {
        const int id = object->GetObjectId();
        if (accept(id) && Unsigned(id) >= next)
            next = Unsigned(id) + 1;
    }
    return static_cast<int>(next);
}

// The key that the bracket-tooth and tooth-contour maps use for an object id: the tooth index
// for tooth ids, another number for other ids.
int ToothKeyOfObjectId(int objectId)
{
    // The four tooth ranges are shifted together into 0 to 31. Id 0xB00 gives k = 11 and key 0;
    // 0x1500 gives 21, then 19, and key 8; 0x11F00 gives 287, then 283, and key 16; 0x12900 gives
    // 297, then 291, and key 24. The id 0x10000 gives 256 and key -11.
    int k = static_cast<int>(Unsigned(objectId) >> 8);
    if (k >= 21 && k <= 28)
        k -= 2;
    else if (k >= 287 && k <= 294)
        k -= 4;
    else if (k >= 297 && k <= 304)
        k -= 6;
    return k < 256 ? k - 11 : k - 267;
}

// Uses find because operator[] would add a null entry for a missing key and does not work on a
// const map.
template <typename Value>
Value* Find(const std::map<int, Value*>& map, int key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

// A scene box: the first point taken resets both corners, every further point grows it.
class SceneBox {
public:
    // The flag keeps the corners of a default-constructed box out of the result. If no point is
    // ever taken, Get returns the box just as it was constructed.
    void Take(const Math::Point& point)
    {
        if (empty)
            box.Reset(point);
        else
            box.IncludePoint(point);
        empty = false;
    }
    // Each bit of corner picks min or max on one axis: corner 5, binary 101, is max x, min y, max
    // z. All eight corners are transformed because after a rotation the two extreme corners alone
    // no longer bound the box.
    void TakeCorners(const Math::BoundingBox& own, const Math::Matrix& matrix)
    {
        for (int corner = 0; corner < 8; ++corner)
            Take(Math::Point((corner & 1) ? own.max.x : own.min.x, (corner & 2) ? own.max.y : own.min.y,
                             (corner & 4) ? own.max.z : own.min.z)
                     .Transform(matrix));
    }
    const Math::BoundingBox& Get() const { return box; }

private:
    Math::BoundingBox box;
    bool empty = true;
};

// The box a mesh is measured by: a part cut off a mesh is measured by the whole mesh.
Math::BoundingBox MeasuredBox(const GeometryObject* object)
{
    return (object->GetWholeObject() ? object->GetWholeObject() : object)->GetBoundingBox();
}

// The index is a long long so that int and unsigned callers both fit: -1 stays negative, a large
// unsigned value stays positive, and both give null instead of an access outside the list.
template <typename Value>
Value* At(const std::vector<Value*>& list, long long index)
{
    return index >= 0 && index < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::AddGeometryObject(int id, const std::wstring& name, const Math::Matrix& matrix)
{
    // The object joins m_Objects last, once its id, matrix and observer are set, so lookups do not
    // meet it half prepared. This function itself records no undo command and requests no refresh;
    // callers that need them must see to it.
    auto* object = new (std::nothrow) GeometryObject(this, false);
    if (!object) {
        Utils::WriteLog("Geometry::AddGeometryObject memory error (%d)", id);
        return nullptr;
    }
    int usedId = id;
    // Lookups return the first object with an id, so a second one with the same id could not be
    // reached by it. With 0x700 in use and 0x701 free, a request for 0x700 yields 0x701; callers
    // have to read the id back from the returned object.
    if (GetGeometryObject(id)) {
        usedId = GetFreeObjectIdFrom(id);
        Utils::WriteLog("Geometry::AddGeometryObject id already used (%d), given %d", id, usedId);
    }
    object->SetNameAndId(name, usedId);
    object->GetParameters()->objectMatrix = matrix;
    object->AddObserver(this);
    m_Objects.push_back(object);
    return object;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::GetGeometryObject(int id) const
{
    // A linear search in list order. Null for an unknown id is relied on by the fallbacks in
    // GetObjectOfTooth, GetMandibleMatrix and GetArchJawMatrix.
    for (GeometryObject* object : m_Objects)
        if (object->GetObjectId() == id)
            return object;
    return nullptr;
}

// ----------------------------------------------------------------------------------------------
std::vector<Moveable*> Geometry::GetGroupMembers(int groupId) const
{
    // Direct members only: objects come first, then nested groups, whose own contents are not
    // opened up.
    std::vector<Moveable*> members;
    for (GeometryObject* object : m_Objects)
        if (object->GetGroupId() == groupId)
            members.push_back(object);
    for (GeometryGroup* group : m_Groups)
        if (group->GetGroupId() == groupId)
            members.push_back(group);
    return members;
}

// ----------------------------------------------------------------------------------------------
std::vector<GeometryObject*> Geometry::GetGroupObjects(int groupId) const
{
    // Objects inside nested groups are left out, since the object's own group id is what is
    // compared.
    std::vector<GeometryObject*> objects;
    for (GeometryObject* object : m_Objects)
        if (object->GetGroupId() == groupId)
            objects.push_back(object);
    return objects;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetUngroupedObjectCount() const
{
    // A group id of -1 stands for an item that belongs to no group; the counts here and below rest
    // on that.
    int count = 0;
    for (const GeometryObject* object : m_Objects)
        if (object->GetGroupId() == -1)
            ++count;
    return count;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetHiddenUngroupedObjectCount() const
{
    int count = 0;
    for (GeometryObject* object : m_Objects)
        if (object->GetGroupId() == -1 && !object->IsVisible())
            ++count;
    return count;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetVisibleTopLevelItemCount() const
{
    // A visible group counts as one item whatever it holds, and its members are passed over
    // because their group id is not -1. Two loose visible objects and one visible group of five
    // objects give 3.
    int count = 0;
    for (GeometryObject* object : m_Objects)
        if (object->GetGroupId() == -1 && object->IsVisible())
            ++count;
    for (GeometryGroup* group : m_Groups)
        if (group->GetGroupId() == -1 && group->IsVisible())
            ++count;
    return count;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetNextFreeObjectId() const
{
    // The filter drops -1: as an unsigned number it is the largest, and adding one would wrap the
    // result to 0.
    return NextFreeId(m_Objects, 0x20001, [](int id) { return id != -1; });
}

// The start value is the lowest possible result. The filter ignores ids of other kinds even when
// they are larger, so they do not push the number up.
int Geometry::GetNextFreeDrillGuideId() const
{
    return NextFreeId(m_Objects, 0x1F500, GeometryObjectTypes::IsDrillGuideId);
}

int Geometry::GetNextFreeWaferId() const
{
    return NextFreeId(m_Objects, 0x1F400, GeometryObjectTypes::IsWaferId);
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetFreeObjectIdFrom(int id) const
{
    // Ids from 0x20000 up skip the search and get a number from the general range. So do negative
    // ids such as -1, which are large as unsigned numbers.
    if (Unsigned(id) < 0x20000) {
        // Stay within the kind: search until the low byte wraps to 0.
        std::uint32_t candidate = Unsigned(id);
        // The test comes at the end because the starting id may itself have a low byte of 0: 0x700
        // has to be tried before the wrap is looked for. From 0x7FE the candidates are 0x7FE and
        // 0x7FF; at 0x800 the loop ends and the general range takes over.
        do {
            if (!GetGeometryObject(static_cast<int>(candidate)))
                return static_cast<int>(candidate);
            ++candidate;
        } while ((candidate & 0xFF) != 0);
    }
    return GetNextFreeObjectId();
}

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetObjectSceneMatrix(int id) const
{
    // The product is scene matrix times object matrix, without the articulator part that
    // GetWorldMatrix puts in front. For -1 or an unknown id the default-constructed matrix comes
    // back.
    Math::Matrix result;
    const GeometryObject* object = id == -1 ? nullptr : GetGeometryObject(id);
    if (object) {
        result = m_Parameters.sceneMatrix;
        result.Multiply(object->GetMatrix());
    }
    return result;
}

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetItemMatrix(const Moveable* item) const
{
    // The same product as in GetObjectSceneMatrix, for an item already at hand, which may be a
    // group as well as an object.
    Math::Matrix result;
    if (item) {
        result = m_Parameters.sceneMatrix;
        result.Multiply(item->GetMatrix());
    }
    return result;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetObjectTransform(const Moveable* item, Math::Point& rotation, Math::Point& position) const
{
    // On null both outputs are left untouched, so the caller must look at the return value before
    // using them.
    if (!item)
        return false;
    // The object matrix first, the scene matrix on its right, as the modelview stack composed it.
    Math::Matrix product = item->GetParameters()->objectMatrix;
    // This order is the reverse of the one in GetItemMatrix. Matrix products do not commute, so
    // the two results can differ and one cannot stand in for the other.
    product.Multiply(m_Parameters.sceneMatrix);
    rotation = product.GetRotationAngles();
    position = product.GetTranslation();
    return true;
}

// ----------------------------------------------------------------------------------------------
Math::BoundingBox Geometry::GetLocalBoundingBox() const
{
    // The boxes are merged in the meshes' own coordinates: no object, scene or articulator matrix
    // takes part, in contrast to GetBoundingBox.
    SceneBox box;
    for (const GeometryObject* object : m_Objects)
        box.TakeCorners(MeasuredBox(object), Math::Matrix());
    return box.Get();
}

// ----------------------------------------------------------------------------------------------
// The transform only reads the scene; it takes a non-const owner because other users of it
// (painting, picking) hold one.
namespace {

// Both flags are set here, whereas GetMandibleMatrix asks for the articulator part alone. The
// transform is returned by value, so a loop can build it once and use it for all its objects.
ArticulatorTransform FullTransform(const Geometry* scene)
{
    return ArticulatorTransform(const_cast<Geometry*>(scene),
                                ArticulatorTransform::ArticulatorFlag | ArticulatorTransform::RegistrationFlag);
}

} // namespace

// Builds transform * scene * object, each Multiply appending on the right, so the order of these
// lines matters. The object is dereferenced unchecked and must not be null.
Math::Matrix Geometry::GetWorldMatrix(const ArticulatorTransform& transform, GeometryObject* object) const
{
    Math::Matrix world = transform.GetObjectMatrix(object);
    world.Multiply(m_Parameters.sceneMatrix);
    world.Multiply(object->GetMatrix());
    return world;
}

void Geometry::GetObjectMatrix(Math::Matrix& matrix, int id) const
{
    bool visible = true;
    GetObjectMatrix(matrix, id, visible);
}

// Both outputs are set before the first return, so old values do not survive. Id -1 gives identity
// with visible true, an unknown id gives identity with visible false, and a hidden object still
// gets its real matrix.
void Geometry::GetObjectMatrix(Math::Matrix& matrix, int id, bool& visible) const
{
    matrix.SetIdentity();
    visible = true;
    if (id == -1)
        return;
    GeometryObject* object = GetGeometryObject(id);
    visible = object && object->IsVisible();
    if (object)
        matrix = GetWorldMatrix(FullTransform(this), object);
}

// The product is appended to what the caller passes in, so matrix must be initialised beforehand;
// if neither id is present it is left as it was. The id 0x10000 is preferred and 0x10700 is the
// fallback. The scene matrix is not part of the result.
void Geometry::GetMandibleMatrix(Math::Matrix& matrix) const
{
    GeometryObject* mandible = GetGeometryObject(0x10000);
    if (!mandible)
        mandible = GetGeometryObject(0x10700);
    if (!mandible)
        return;
    const ArticulatorTransform transform(const_cast<Geometry*>(this), ArticulatorTransform::ArticulatorFlag);
    matrix.Multiply(transform.GetArticulatorMatrix(mandible));
    matrix.Multiply(mandible->GetMatrix());
}

// Appends to the caller's matrix like GetMandibleMatrix and leaves it alone when no jaw is found,
// but the registration part is included here.
void Geometry::GetArchJawMatrix(bool upper, Math::Matrix& matrix) const
{
    GeometryObject* jaw = GetGeometryObject(upper ? 0x0 : 0x10000);
    if (!jaw)
        jaw = GetGeometryObject(upper ? 0x700 : 0x10700);
    if (!jaw)
        return;
    const ArticulatorTransform transform(const_cast<Geometry*>(this), ArticulatorTransform::ArticulatorFlag |
                                                                         ArticulatorTransform::RegistrationFlag);
    matrix.Multiply(transform.GetObjectMatrix(jaw));
    // The jaw's own matrix goes in for the lower jaw only; for the upper jaw the product stops at
    // the transform's matrix.
    if (!upper)
        matrix.Multiply(jaw->GetMatrix());
}

// ----------------------------------------------------------------------------------------------
Math::BoundingBox Geometry::GetBoundingBox() const
{
    // One transform is built and reused for the whole loop, where repeated GetObjectMatrix calls
    // would build one per object. Hidden objects count too.
    const ArticulatorTransform transform = FullTransform(this);
    SceneBox box;
    for (GeometryObject* object : m_Objects)
        box.TakeCorners(MeasuredBox(object), GetWorldMatrix(transform, object));
    return box.Get();
}

// Both bounds are inclusive and compared as unsigned numbers. As no view is passed, hidden objects
// are measured as well.
Math::BoundingBox Geometry::GetBoundingBoxOfIdRange(std::uint32_t first, std::uint32_t last, int& count) const
{
    return CollectBoundingBox(first, last, count, nullptr, false);
}

// The upper bound 0xFFFFFFFE leaves out a single value, 0xFFFFFFFF, which is id -1. Unlike in
// GetBoundingBox, a part cut off a mesh is measured by its own box here.
Math::BoundingBox Geometry::GetObjectsBoundingBox() const
{
    int count = 0;
    return GetBoundingBoxOfIdRange(0, 0xFFFFFFFEu, count);
}

// The view has a double role: passing it turns on the visibility tests, and it is multiplied in
// front of the world matrices, so the box comes out in view coordinates.
Math::BoundingBox Geometry::GetVisibleBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                                  const Math::Matrix& view) const
{
    return CollectBoundingBox(first, last, count, &view, false);
}

// Takes each vertex instead of the box corners, which costs more but fits rotated meshes closely.
// A sphere of radius 1 turned by 45 degrees about one axis measures 2 across here, while its
// turned box measures about 2.83.
Math::BoundingBox Geometry::GetVisibleExactBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                                       const Math::Matrix& view) const
{
    return CollectBoundingBox(first, last, count, &view, true);
}

// count receives the number of objects that passed the filters. When it is 0 the box has taken no
// point and carries no meaning, so callers should test count before using the box.
Math::BoundingBox Geometry::CollectBoundingBox(std::uint32_t first, std::uint32_t last, int& count,
                                               const Math::Matrix* view, bool everyVertex) const
{
    const ArticulatorTransform transform = FullTransform(this);
    SceneBox box;
    count = 0;
    for (GeometryObject* object : m_Objects) {
        const std::uint32_t id = Unsigned(object->GetObjectId());
        if (id < first || id > last)
            continue;
        if (view) {
            if (!object->IsVisible())
                continue;
            // A broken parent chain (null) counts as a hidden group.
            Moveable* outermost = GetOutermostGroup(object);
            // An object can be visible itself and yet sit in a hidden group, so the outermost
            // group has a say too. When outermost is the object itself, its visibility has already
            // been tested above.
            if (outermost != object && (!outermost || !outermost->IsVisible()))
                continue;
        }
        Math::Matrix matrix = view ? *view : Math::Matrix();
        matrix.Multiply(GetWorldMatrix(transform, object));
        if (everyVertex) {
            const Vertex* vertices = object->GetVertices();
            for (int i = 0; i < object->GetVertexCount(); ++i)
                box.Take(vertices[i].position.Transform(matrix));
        } else {
            // The object's own box is used, transformed corner by corner, so for a rotated mesh
            // the result can be larger than the mesh really is.
            box.TakeCorners(object->GetBoundingBox(), matrix);
        }
        ++count;
    }
    return box.Get();
}

// ----------------------------------------------------------------------------------------------
Moveable* Geometry::GetCurrentItem() const
{
    // The flag decides which of the two stored ids counts. The other id may still hold an earlier
    // value and is not read.
    if (m_Parameters.currentItemIsObject)
        return GetGeometryObject(m_Parameters.currentObjectId);
    return GetGroup(m_Parameters.currentGroupId);
}

std::wstring Geometry::GetSelectionText() const
{
    std::wstring text;
    const auto add = [&text](const std::wstring& name) {
        // Empty names are dropped before the separator is added, so an unnamed object together
        // with an implant called A gives "A" and not ", A".
        if (name.empty())
            return;
        if (!text.empty())
            text += L", ";
        text += name;
    };
    // At most one of the two can be current, since their getters test the same flag in opposite
    // ways.
    if (const GeometryObject* object = GetCurrentGeometryObject())
        add(object->GetName());
    else if (const GeometryGroup* group = GetCurrentGroup())
        add(group->GetName());
    if (const Implants::Implant* implant = GetCurrentImplant())
        add(implant->GetName());
    return text;
}

GeometryObject* Geometry::GetCurrentGeometryObject() const
{
    return m_Parameters.currentItemIsObject ? GetGeometryObject(m_Parameters.currentObjectId) : nullptr;
}

GeometryGroup* Geometry::GetCurrentGroup() const
{
    return m_Parameters.currentItemIsObject ? nullptr : GetGroup(m_Parameters.currentGroupId);
}

// The id is handed out as stored, without a check that such an item still exists; GetCurrentItem
// does the lookup.
void Geometry::GetCurrentItemId(bool& isObject, int& id) const
{
    isObject = m_Parameters.currentItemIsObject;
    id = isObject ? m_Parameters.currentObjectId : m_Parameters.currentGroupId;
}

// ----------------------------------------------------------------------------------------------
void Geometry::CheckCurrentItem(History::HistorySet* set)
{
    // The command is built while m_Parameters still holds the old selection, so this helper has to
    // run before any assignment below. Without a set the selection is corrected with no undo
    // record.
    auto recordSnapshot = [this, set]() {
        if (!set)
            return;
        auto* command = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
            set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters);
        if (command)
            set->AddCommand(command);
    };

    // With nothing left to select, the state becomes object -1, for which the current-item getters
    // return null.
    if (m_Objects.empty() && m_Groups.empty()) {
        recordSnapshot();
        m_Parameters.currentObjectId = -1;
        m_Parameters.currentItemIsObject = true;
        return;
    }
    // A current group is kept as long as it exists, hidden or not. A current object is kept only
    // while it belongs to no group, so putting it into one moves the selection on.
    if (!m_Parameters.currentItemIsObject && GetGroup(m_Parameters.currentGroupId))
        return;
    if (m_Parameters.currentItemIsObject) {
        const GeometryObject* current = GetGeometryObject(m_Parameters.currentObjectId);
        if (current && current->GetGroupId() == -1)
            return;
    }
    recordSnapshot();
    if (!m_Groups.empty()) {
        // Groups take precedence over objects: the first visible one without a parent group
        // becomes current. The first object of the list is chosen only in a scene without groups.
        for (GeometryGroup* group : m_Groups) {
            if (group->GetGroupId() == -1 && group->IsVisible()) {
                m_Parameters.currentGroupId = group->GetId();
                m_Parameters.currentItemIsObject = false;
                return;
            }
        }
        return;
    }
    m_Parameters.currentObjectId = m_Objects.front()->GetObjectId();
    m_Parameters.currentItemIsObject = true;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetToothObjectId(unsigned toothIndex)
{
    // The table gives the two-digit FDI number for each tooth index. The id carries that number
    // above its low byte, with 256 added for the lower jaw: index 0 gives 11 * 256 = 0xB00, index
    // 16 gives (256 + 31) * 256 = 0x11F00.
    static const int fdi[ToothCount] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                                        31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    if (toothIndex >= ToothCount)
        return static_cast<int>((toothIndex + 256) * 256);
    return toothIndex < 16 ? fdi[toothIndex] * 256 : (256 + fdi[toothIndex]) * 256;
}

// ----------------------------------------------------------------------------------------------
unsigned Geometry::GetToothIndexOfObjectId(unsigned objectId)
{
    // The low byte is dropped, so the 256 ids of a tooth's block map to the same tooth: 0x1500 and
    // 0x1503 both have kind 21 and give index 8. Kinds between the ranges, such as 19 and 20, give
    // NoToothIndex. The constants must stay in step with the table in GetToothObjectId.
    const unsigned kind = objectId >> 8;
    if (kind >= 11 && kind <= 18)
        return kind - 11;
    if (kind >= 21 && kind <= 28)
        return kind - 13;
    if (kind >= 287 && kind <= 294)
        return kind - 271;
    if (kind >= 297 && kind <= 304)
        return kind - 273;
    return NoToothIndex;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::GetObjectOfTooth(unsigned toothIndex) const
{
    // The most specific mesh wins: the separate tooth first, then the two whole-model ids of its
    // jaw. Index 20 tries 0x12300, then 0x10000, then 0x10700, and null comes back when none of
    // them is in the scene.
    if (toothIndex >= ToothCount)
        return nullptr;
    if (GeometryObject* tooth = GetGeometryObject(GetToothObjectId(toothIndex)))
        return tooth;
    const bool lower = toothIndex >= 16;
    if (GeometryObject* model = GetGeometryObject(lower ? 0x10000 : 0))
        return model;
    return GetGeometryObject(lower ? 0x10700 : 0x700);
}

// ----------------------------------------------------------------------------------------------
Brackets::BracketTooth* Geometry::GetTooth(int toothIndex) const
{
    return Find(m_BracketTeeth, toothIndex);
}

Brackets::BracketTooth* Geometry::GetToothAt(int toothIndex) const
{
    return GetTooth(toothIndex);
}

// Ids outside the tooth ranges are turned away before the map is asked, so NoToothIndex is not
// used as a key.
Brackets::BracketTooth* Geometry::GetToothOfObject(int objectId) const
{
    const unsigned index = GetToothIndexOfObjectId(Unsigned(objectId));
    return index == NoToothIndex ? nullptr : GetTooth(static_cast<int>(index));
}

// A result of 0 means either the tooth with index 0 or no entry in the map. GetToothOfObject tells
// the two apart by returning null.
int Geometry::GetToothIndex(int objectId) const
{
    const int key = ToothKeyOfObjectId(objectId);
    return m_BracketTeeth.count(key) ? key : 0;
}

// ----------------------------------------------------------------------------------------------
Contours::ToothContour* Geometry::GetToothContour(int toothIndex) const
{
    return Find(m_ToothContours, toothIndex);
}

Contours::ToothContour* Geometry::GetToothContourAt(int toothIndex) const
{
    return GetToothContour(toothIndex);
}

// The key is computed for any id, tooth or not; one without a contour in the map gives null.
Contours::ToothContour* Geometry::GetToothContourOfObject(int objectId) const
{
    return GetToothContour(ToothKeyOfObjectId(objectId));
}

// As in GetToothIndex, 0 also stands for a missing entry, while GetToothContourOfObject returns
// null in that case.
int Geometry::GetToothContourIndex(int objectId) const
{
    const int key = ToothKeyOfObjectId(objectId);
    return m_ToothContours.count(key) ? key : 0;
}

// ----------------------------------------------------------------------------------------------
Measurements::CustomPlane* Geometry::GetCustomPlane(unsigned index) const
{
    return At(m_CustomPlanes, index);
}

// An index of -1, or one left over from a longer list, gives null through At. The same goes for
// the other index-based getters below, so their callers have to test the pointer.
Measurements::CustomPlane* Geometry::GetCurrentCustomPlane() const
{
    return At(m_CustomPlanes, m_Parameters.currentPlaneIndex);
}

Measurements::Measurement* Geometry::GetCurrentMeasurement() const
{
    return At(m_Measurements, m_Parameters.currentMeasurementIndex);
}

Measurements::GuideLine* Geometry::GetGuideLine(int index) const
{
    return At(m_GuideLines, index);
}

Measurements::GuideLine2D* Geometry::GetGuideLine2D(int index) const
{
    return At(m_GuideLines2D, index);
}

Measurements::AirwaysMeasurement* Geometry::GetAirwaysMeasurement(int index) const
{
    return At(m_AirwaysMeasurements, index);
}

// ----------------------------------------------------------------------------------------------
Notes::RegionNote* Geometry::GetRegionNote(int key) const
{
    // The mask brings any int into the range of the key type: 259 looks up note 3, and -1 looks up
    // key 255, which GetFreeRegionNoteKey does not hand out.
    const auto found = m_RegionNotes.find(static_cast<std::uint8_t>(key & 0xFF));
    return found == m_RegionNotes.end() ? nullptr : found->second;
}

// Gives the lowest free key, so keys of removed notes come into use again: with 0, 1 and 3 taken
// it is 2. When 0 to 254 are all taken, it returns false and leaves key unchanged.
bool Geometry::GetFreeRegionNoteKey(std::uint8_t& key) const
{
    for (int candidate = 0; candidate <= 254; ++candidate) {
        if (!m_RegionNotes.count(static_cast<std::uint8_t>(candidate))) {
            key = static_cast<std::uint8_t>(candidate);
            return true;
        }
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
Implants::Implant* Geometry::GetCurrentImplant() const
{
    return At(m_Implants, m_Parameters.currentImplantIndex);
}

Cephalometry::Cephalometry* Geometry::GetCurrentCephalometry() const
{
    return m_CurrentCephalometry;
}

// ----------------------------------------------------------------------------------------------
std::wstring Geometry::GetName() const
{
    return m_Parameters.name;
}

std::wstring Geometry::GetNote() const
{
    return m_Note;
}

Utils::Progress* Geometry::GetProgress() const
{
    return m_Progress;
}

Selection* Geometry::GetSelection() const
{
    return m_Selection;
}

Zebris::Zebris* Geometry::GetZebris() const
{
    return m_Zebris;
}

// Only the pointer is replaced; the previous object is not deleted here.
void Geometry::SetZebris(Zebris::Zebris* zebris)
{
    m_Zebris = zebris;
}

int Geometry::GetEditContext() const
{
    return m_EditContext;
}

int Geometry::GetManipulatorRingFlags() const
{
    return m_ManipulatorRingFlags;
}

bool Geometry::IsManipulatorShown() const
{
    return m_Parameters.manipulatorRotate || m_Parameters.manipulatorMovePivot;
}

// ----------------------------------------------------------------------------------------------
void Geometry::AddInternalImage(Images::InternalImage* picture, History::HistorySet* set, bool notifyPictures)
{
    if (!picture)
        return;
    using History::Images::HistoryCommandInternalImage;
    // Taken before push_back, so it is the position the picture is about to occupy: 0 for the
    // first picture, 3 for the fourth.
    const int index = static_cast<int>(m_InternalImages.size());
    auto* command = new (std::nothrow)
        HistoryCommandInternalImage(set, HistoryCommandInternalImage::Added, this, picture, index);
    // Without a set the command goes straight to the history manager. If it could not be
    // allocated, the picture is still added, just without an undo record.
    if (command) {
        if (set)
            set->AddCommand(command);
        else
            History::HistoryManager::GetInstance()->AddCommand(command);
    }
    // Clearing the observers first leaves the scene as the only one and prevents a double
    // registration when the scene was already observing this picture.
    picture->RemoveAllObservers();
    picture->AddObserver(this);
    m_InternalImages.push_back(picture);
    UpdateState();
    if (notifyPictures)
        UpdatePictures();
    StateModified();
}

// ----------------------------------------------------------------------------------------------
namespace {

// The first plane in list order that serves the kind is taken, and null means that there is none.
// The three getters below differ only in the kind they pass.
Measurements::CustomPlane* FirstProjectionPlane(const std::vector<Measurements::CustomPlane*>& planes,
                                                Measurements::CustomPlane::ProjectionKind kind)
{
    for (Measurements::CustomPlane* plane : planes)
        if (plane->IsProjectionPlane(kind))
            return plane;
    return nullptr;
}

} // namespace

Measurements::CustomPlane* Geometry::GetMeasurementsProjectionPlane() const
{
    return FirstProjectionPlane(m_CustomPlanes, Measurements::CustomPlane::FreeMeasurements);
}

Measurements::CustomPlane* Geometry::GetMaxillaTeethProjectionPlane() const
{
    return FirstProjectionPlane(m_CustomPlanes, Measurements::CustomPlane::MaxillaTeethMeasurements);
}

Measurements::CustomPlane* Geometry::GetMandibleTeethProjectionPlane() const
{
    return FirstProjectionPlane(m_CustomPlanes, Measurements::CustomPlane::MandibleTeethMeasurements);
}

// ----------------------------------------------------------------------------------------------
Implants::Implant* Geometry::GetLeadingImplant() const
{
    // Should several implants carry the flag, the first in the list is returned; null means that
    // no implant leads.
    for (Implants::Implant* implant : m_Implants)
        if (implant->IsLeading())
            return implant;
    return nullptr;
}

Implants::Implant* Geometry::GetLeadingAbutmentImplant() const
{
    for (Implants::Implant* implant : m_Implants)
        if (implant->IsLeadingAbutment())
            return implant;
    return nullptr;
}

// Follows the current image index, whereas GetCurrentCephalometry returns a pointer stored
// separately, so the two need not agree.
Cephalometry::Cephalometry* Geometry::GetCurrentImageCephalometry() const
{
    const Images::InternalImage* picture = At(m_InternalImages, m_Parameters.currentImageIndex);
    return picture ? picture->GetCephalometry() : nullptr;
}

// ----------------------------------------------------------------------------------------------
float Geometry::GetMinimumToothDistance(int objectId, int source, int which) const
{
    // Source 2 asks the arches, source 1 the contacts of the virtual set-up, and other values give
    // 0. The argument which matters for the arches alone. A result of 0 can also mean that no
    // curve or no contact was found.
    if (source == 2) {
        // The extension the arches give the tooth: the Fiorelli arch once all its tooth points
        // are laid, else the arch curve of the tooth's jaw.
        if (m_FiorelliArch.IsComplete())
            return m_FiorelliArch.GetToothExtension(objectId, which);
        const Arches::ArchCurve* curve =
            GeometryObjectTypes::IsMaxillaId(objectId) ? GetUpperArchCurve() : GetLowerArchCurve();
        return curve ? curve->GetToothExtension(objectId, which) : 0.0f;
    }
    if (source != 1)
        return 0.0f;
    // The smallest gap the set-up keeps between this tooth and a neighbour.
    const VirtualSetup& setup = m_Parameters.virtualSetup;
    bool found = false;
    float minimum = 0.0f;
    // The key is a pair of object ids and the value a position in contacts. The tooth may be
    // either half of the pair, so both are compared.
    for (const auto& entry : setup.contactIndex) {
        if (entry.first.first != objectId && entry.first.second != objectId)
            continue;
        // An entry whose position lies outside contacts is skipped instead of being read.
        if (entry.second < 0 || entry.second >= static_cast<int>(setup.contacts.size()))
            continue;
        const float distance = setup.contacts[static_cast<std::size_t>(entry.second)].distance;
        // Without found, the initial 0 would win over positive gaps: distances 0.5 and 0.3 must
        // give 0.3. Negative distances take part as they are, so 0.3 and -0.1 give -0.1.
        minimum = found ? std::min(minimum, distance) : distance;
        found = true;
    }
    return minimum;
}

// ----------------------------------------------------------------------------------------------
std::wstring Geometry::GetCurrentItemDescription() const
{
    // Built like GetSelectionText, but the implant is labelled with a translated word when it
    // follows another name, its size is added, and an empty result is replaced by the translated
    // "None".
    QString text;
    if (const GeometryObject* object = GetCurrentGeometryObject())
        text = QString::fromStdWString(object->GetName());
    else if (const GeometryGroup* group = GetCurrentGroup())
        text = QString::fromStdWString(group->GetName());
    if (const Implants::Implant* implant = GetCurrentImplant()) {
        const QString name = QString::fromStdWString(implant->GetName());
        if (text.isEmpty())
            text = name;
        else
            text += QStringLiteral(", ") + QCoreApplication::translate("Geometry", "implant") + QStringLiteral(": ") + name;
        const std::vector<float>& radii = implant->GetBodyRadii();
        // Radii are doubled to diameters. A single radius counts as the bottom one and leaves the
        // top at 0; with no radii both are 0.
        const double top = radii.size() >= 2 ? 2.0 * radii.front() : 0.0;
        const double bottom = radii.empty() ? 0.0 : 2.0 * radii.back();
        // Each arg call fills the lowest-numbered marker left, so the calls must keep this order;
        // the last one puts the multiplication sign in both %4 places. Radii from 2.0 to 1.5 and a
        // height of 10 read as 4.00, 10.00 and 3.00. The piece is completed before it is appended,
        // so a percent sign in a name is not taken for a marker.
        text += QStringLiteral(" (%1 %4 %2 %4 %3)")
                    .arg(top, 0, 'f', 2, QLatin1Char(' '))
                    .arg(static_cast<double>(implant->GetImplantHeight()), 0, 'f', 2, QLatin1Char(' '))
                    .arg(bottom, 0, 'f', 2, QLatin1Char(' '))
                    .arg(QChar(215));
    }
    if (text.isEmpty())
        text = QCoreApplication::translate("Geometry", "None");
    return text.toStdWString();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsFirstObjectSecondPointActive() const
{
    // Looks at the first object of the list, not at the current one. The empty test must come
    // first, because front() on an empty vector is undefined.
    return !m_Objects.empty() && m_Objects.front()->GetParameters()->activeManipulatorPoint == 1;
}

unsigned Geometry::GetCurrentObjectPickedPointCount() const
{
    // While a group is current there is no current object, and the count is 0.
    const GeometryObject* object = GetCurrentGeometryObject();
    return object ? static_cast<unsigned>(object->GetParameters()->pickedPoints.size()) : 0u;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetConeSize() const
{
    return m_Parameters.coneSize;
}

int Geometry::GetContourView() const
{
    return m_Parameters.contourView;
}

int Geometry::GetSegmentationStage() const
{
    return m_Parameters.segmentationStage;
}

bool Geometry::IsTeethSegmented() const
{
    return m_Parameters.teethSegmented;
}

int Geometry::GetSavedSetupStep() const
{
    return m_Parameters.savedSetupStep;
}

void Geometry::GetSetupStepPosition(int& position, int& count) const
{
    // The position counts from 1, which leaves 0 free to say that the current step is not among
    // the required ones. With steps 0, 2 and 5 and current step 2, position is 2 and count is 3.
    const std::vector<int>& steps = m_Parameters.requiredSetupSteps;
    count = static_cast<int>(steps.size());
    const auto found = std::find(steps.begin(), steps.end(), m_Parameters.setupStep);
    position = found == steps.end() ? 0 : static_cast<int>(found - steps.begin()) + 1;
}

bool Geometry::IsSetupRecordValid() const
{
    // The answer rests on toothPositionFrom alone; the contacts of the set-up are not looked at.
    return m_Parameters.virtualSetup.toothPositionFrom;
}

float Geometry::GetArticulatorRotationAngle() const
{
    return m_Parameters.articulatorRotationAngle;
}

float Geometry::GetLeftCondyleRotationAngle() const
{
    return m_Parameters.leftCondyleRotationAngle;
}

float Geometry::GetRightCondyleRotationAngle() const
{
    return m_Parameters.rightCondyleRotationAngle;
}

float Geometry::GetBothCondylesProtrusion() const
{
    return m_Parameters.bothCondylesProtrusion;
}

// This index and the recording index below are returned as stored, without a check against the
// recordings themselves.
int Geometry::GetArticulatorSampleIndex() const
{
    return m_Parameters.jawMotionFrameIndex;
}

int Geometry::GetArticulatorRecordingIndex() const
{
    return m_Parameters.jawMotionRecordingIndex;
}

float Geometry::GetLeftEminenceAngle() const
{
    return m_Parameters.leftCondyleEminenceAngle;
}

float Geometry::GetRightEminenceAngle() const
{
    return m_Parameters.rightCondyleEminenceAngle;
}

int Geometry::GetPictureGamma() const
{
    return m_Parameters.imageGamma;
}

int Geometry::GetPictureBrightness() const
{
    return m_Parameters.imageBrightness;
}

int Geometry::GetPictureContrast() const
{
    return m_Parameters.imageContrast;
}

bool Geometry::IsCephalometryToolPickMode() const
{
    return m_Parameters.pickMode == 35;
}

bool Geometry::IsOcclusionOptionOn() const
{
    return m_Parameters.occlusionContactOnly;
}

bool Geometry::IsSetupToolOn() const
{
    return m_Parameters.toothEditing;
}

} // namespace Tovo::Geometry

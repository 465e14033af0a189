/*
 * Keeps a mesh object's identity, lifetime, parameter block, observer list and occlusion
 * statistics. The setters here only store values: they notify no observer and record no history,
 * so a caller that needs either must arrange it. The numeric id decides the object's kind and the
 * jaw it follows. Cut parts are tied together by two links, one owning its target outright and one
 * holding a counted reference.
 */
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/Geometry.h"

#include <algorithm>

namespace Tovo::Geometry {

GeometryObject::GeometryObject(Geometry* owner, bool userCreated)
    : Moveable(owner)
    , NamedMatricesOwner(owner)
    , m_UserCreated(userCreated)
{
    xAxisHandle = Math::Point(20.0f, 0.0f, 0.0f);
    yAxisHandle = Math::Point(0.0f, 20.0f, 0.0f);
    zAxisHandle = Math::Point(0.0f, 0.0f, -20.0f);
}

GeometryObject::~GeometryObject()
{
    delete m_PartnerPart;
    // Gives back the reference held on the whole object, which deletes that object too if this was
    // the last holder.
    SetWholeObject(nullptr);
}

void GeometryObject::AddRef()
{
    ++m_ReferenceCount;
}

// The count starts at 1 for the creator, so one AddRef needs two calls before the answer is true.
// The object never deletes itself here.
bool GeometryObject::Release()
{
    --m_ReferenceCount;
    return m_ReferenceCount == 0;
}

void GeometryObject::AddObserver(GeometryObjectObserver* observer)
{
    if (observer)
        m_Observers.push_back(observer);
}

void GeometryObject::RemoveAllObservers()
{
    m_Observers.clear();
}

int GeometryObject::GetObjectId() const
{
    return m_Id;
}

std::wstring GeometryObject::GetName() const
{
    return m_Parameters.name;
}

void GeometryObject::SetNameAndId(const std::wstring& name, int id)
{
    m_Parameters.name = name;
    m_Id = id;
}

bool GeometryObject::IsTooth()
{
    return IsToothId(m_Id);
}

bool GeometryObject::IsJawObject() const
{
    return IsJawObjectId(m_Id);
}

int GeometryObject::GetPartKind() const
{
    if (IsWaferId(m_Id))
        return 1;
    if (IsDrillGuideId(m_Id))
        return 2;
    return 0;
}

bool GeometryObject::IsVisible()
{
    return m_Parameters.visible;
}

bool GeometryObject::IsJawShown() const
{
    const Geometry* scene = GetOwner();
    if (!scene)
        return true;
    // Comparison scenes use their own id ranges, so the ordinary jaw ranges are not consulted for
    // them. An id in neither jaw counts as shown.
    if (scene->IsComparisonScene()) {
        if (IsComparisonMaxillaId(m_Id))
            return scene->IsMaxillaVisible();
        if (IsComparisonMandibleId(m_Id))
            return scene->IsMandibleVisible();
        return true;
    }
    if (IsMaxillaId(m_Id))
        return scene->IsMaxillaVisible();
    if (IsMandibleId(m_Id))
        return scene->IsMandibleVisible();
    return true;
}

GeometryObjectParameters* GeometryObject::GetParameters()
{
    return &m_Parameters;
}

const GeometryObjectParameters* GeometryObject::GetParameters() const
{
    return &m_Parameters;
}

void GeometryObject::SetParameters(const GeometryObjectParameters& parameters)
{
    m_Parameters = parameters;
}

std::vector<Math::Point>& GeometryObject::GetNervePoints()
{
    return m_Parameters.nervePoints;
}

void GeometryObject::GetOcclusionStatistics(int counts[OcclusionClassCount], float areas[OcclusionClassCount]) const
{
    std::copy(m_OcclusionCounts, m_OcclusionCounts + OcclusionClassCount, counts);
    std::copy(m_OcclusionAreas, m_OcclusionAreas + OcclusionClassCount, areas);
}

void GeometryObject::ResetOcclusionStatistics()
{
    std::fill(m_OcclusionCounts, m_OcclusionCounts + OcclusionClassCount, 0);
    std::fill(m_OcclusionAreas, m_OcclusionAreas + OcclusionClassCount, 0.0f);
}

void GeometryObject::SetOcclusionStatistics(int distanceClass, int count, float area)
{
    // Valid classes run from 0 to 8; anything else is dropped without touching the arrays.
    if (distanceClass < 0 || distanceClass >= OcclusionClassCount)
        return;
    m_OcclusionCounts[distanceClass] = count;
    m_OcclusionAreas[distanceClass] = area;
}

void GeometryObject::InvalidateRenderData(bool rebuild)
{
    m_MeshChanged = rebuild;
    m_ColorsChanged = !rebuild;
}

void GeometryObject::SetPartnerPart(GeometryObject* part)
{
    // Without this test, passing the current part again would delete it and keep a dangling
    // pointer.
    if (part == m_PartnerPart)
        return;
    delete m_PartnerPart;
    m_PartnerPart = part;
}

void GeometryObject::SetWholeObject(GeometryObject* object)
{
    if (object == m_WholeObject)
        return;
    // The new reference is taken before the old one is released, because deleting the old object
    // releases its own whole object, which may be the very one being linked.
    if (object)
        object->AddRef();
    if (m_WholeObject && m_WholeObject->Release())
        delete m_WholeObject;
    m_WholeObject = object;
}

} // namespace Tovo::Geometry

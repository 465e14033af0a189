// Sections of the scene by a plane: every mesh the plane crosses is replaced by its first part.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/CustomPlane.h"

#include <memory>
#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometry;
using History::Geometry::HistoryCommandGeometryObject;

namespace {

// Cuts object index of the scene's list by plane under extra x scene matrix. When the plane
// crosses it, the first part takes its place in the list, the second becomes that part's partner,
// both link the whole object, and the swap is recorded into set. Whether the object was cut.
bool CutObject(Geometry& scene, std::size_t index, const Math::Point points[3], const Math::Matrix& extra,
               History::HistorySet& set)
{
    GeometryObject* object = scene.GetObjectList()[index];
    Math::ClippingPlane plane;
    plane.SetPlane(points[0], points[1], points[2]);
    std::vector<GeometryObject*> parts;
    object->CutByPlane(scene.GetParameters().sceneMatrix, extra, plane, parts);
    // A plane that misses the mesh leaves one part empty: the mesh stays whole.
    const bool crossed = parts.size() == 2 && parts[0]->GetFaceCount() > 0 && parts[1]->GetFaceCount() > 0;
    if (!crossed) {
        for (GeometryObject* part : parts)
            delete part;
        return false;
    }
    GeometryObject* shown = parts[0];
    shown->AddObserver(&scene);
    parts[1]->AddObserver(&scene);
    shown->SetPartnerPart(parts[1]);
    const bool objectIsWhole = object->GetWholeObject() == nullptr;
    GeometryObject* whole = objectIsWhole ? object : object->GetWholeObject();
    shown->SetWholeObject(whole);
    parts[1]->SetWholeObject(whole);
    set.AddCommand(new HistoryCommandGeometryObject(&set, HistoryCommandGeometryObject::Added, &scene, shown,
                                                    shown->GetParameters()));
    // A whole object is held by its parts while they stand for it; an intermediate part is
    // owned by its removal command.
    const int kind = objectIsWhole ? HistoryCommandGeometryObject::SectionRemoved : HistoryCommandGeometryObject::Removed;
    set.AddCommand(new HistoryCommandGeometryObject(&set, kind, &scene, object, object->GetParameters()));
    scene.GetObjectList()[index] = shown;
    if (objectIsWhole)
        object->Release();
    return true;
}

// A copy of plane for the scene's section records: its name, kind, plane data and side.
std::shared_ptr<Measurements::CustomPlane> SectionPlaneCopy(Geometry& scene, const Measurements::CustomPlane& plane)
{
    auto copy = std::make_shared<Measurements::CustomPlane>(&scene, plane.GetName(), Math::GeometryObjectPoint(),
                                                            plane.GetKind());
    copy->GetState() = plane.GetState();
    copy->SetSideInterchanged(plane.IsSideInterchanged());
    return copy;
}

} // namespace

// ----------------------------------------------------------------------------------------------
int Geometry::SectionObjects(const Math::Point& a, const Math::Point& b, const Math::Point& c,
                             History::HistorySet* set)
{
    if (set == nullptr)
        return 0;
    const Math::Point points[3] = {a, b, c};
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                   ArticulatorTransform::RegistrationFlag);
    int count = 0;
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        if (CutObject(*this, i, points, transform.GetObjectMatrix(m_Objects[i]), *set))
            ++count;
    }
    return count;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::SectionObjectsByCurrentPlane()
{
    const int index = m_Parameters.currentPlaneIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= m_CustomPlanes.size())
        return false;
    const Measurements::CustomPlane* current = m_CustomPlanes[static_cast<std::size_t>(index)];
    if (current == nullptr || !current->IsDefined())
        return false;
    Math::Point points[3];
    for (int p = 0; p < 3; ++p)
        current->GetPlanePoint(p, points[p]);
    // The cut lies just off the plane, so that the plane itself stays visible over the section.
    Math::Plane through;
    through.SetFromPoints(points[0], points[1], points[2]);
    const Math::Vector offset = Math::Vector(through.normal) * 0.001f;
    for (Math::Point& point : points)
        point += offset;
    auto record = std::make_shared<Math::ClippingPlane>();
    record->SetPlane(points[0], points[1], points[2]);
    for (const std::shared_ptr<Math::ClippingPlane>& used : m_Parameters.sectionClippingPlanes) {
        if (used && used->HasSamePlane(*record))
            return false;
    }
    auto* set = new (std::nothrow) History::HistorySet();
    if (set == nullptr)
        return false;
    m_Parameters.sectionClippingPlanes.push_back(record);
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
        CutObject(*this, i, points, Math::Matrix(), *set);
    // The snapshot holds the new section record but not yet the copy of the plane.
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Parameters.sectionPlanes.push_back(SectionPlaneCopy(*this, *current));
    UpdateDrawing();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
int Geometry::InterchangeCutParts(History::HistorySet* set)
{
    History::HistorySet* own = nullptr;
    if (set == nullptr)
        set = own = new (std::nothrow) History::HistorySet();
    for (GeometryObject*& entry : m_Objects) {
        GeometryObject* partner = entry->TakePartnerPart();
        if (partner == nullptr)
            continue;
        // The other side is shown and owns the part it replaces, which it links for the undo.
        partner->SetPartnerPart(entry);
        partner->SetReplacedObject(entry);
        entry->SetReplacedObject(nullptr);
        entry = partner;
        if (set)
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Replaced, this,
                                                             partner, partner->GetParameters()));
    }
    if (own) {
        History::HistoryManager::GetInstance()->PushSet(own);
        UpdateDrawing();
        UpdateState();
    }
    return static_cast<int>(m_Objects.size());
}

// ----------------------------------------------------------------------------------------------
void Geometry::FlipLastSection(History::HistorySet* set)
{
    History::HistorySet* own = nullptr;
    if (set == nullptr)
        set = own = new (std::nothrow) History::HistorySet();
    if (set)
        set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    std::vector<std::shared_ptr<Measurements::CustomPlane>>& planes = m_Parameters.sectionPlanes;
    if (!planes.empty() && planes.back()) {
        // The snapshot just taken shares the record: a new one keeps the old side for the undo.
        std::shared_ptr<Measurements::CustomPlane> flipped = SectionPlaneCopy(*this, *planes.back());
        flipped->SetSideInterchanged(!flipped->IsSideInterchanged());
        planes.back() = std::move(flipped);
    }
    if (own)
        History::HistoryManager::GetInstance()->PushSet(own);
}

} // namespace Tovo::Geometry

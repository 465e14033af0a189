// Measurements, reference planes and guides that picks in the measurement pick modes add to the
// scene. Every creation is one undo step: the item's "added" command and a snapshot of the
// parameter block (which holds the current measurement and plane indices).

#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tovo::Geometry {

namespace {

std::wstring DefaultName(const char* text)
{
    return QCoreApplication::translate("QLabel", text).toStdWString();
}

// The first item of kind Kind in the list that accepts more points, or null.
template <class Kind, class Accepts>
Kind* FirstOpen(const std::vector<Measurements::Measurement*>& list, Accepts accepts)
{
    for (Measurements::Measurement* measurement : list)
        if (auto* kind = dynamic_cast<Kind*>(measurement); kind && accepts(*kind))
            return kind;
    return nullptr;
}

} // namespace

// One history set with the "added" command of item and a snapshot of the parameter block taken
// before the list and the current index change.
template <class Item>
static void RecordAdded(Geometry& scene, Item* item)
{
    auto* set = new History::HistorySet;
    set->AddCommand(new History::Measurements::HistoryCommandMeasurement<Item>(
        set, History::Measurements::HistoryCommandMeasurement<Item>::Added, &scene, item, -1));
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, &scene, &scene.GetParameters()));
    History::HistoryManager::GetInstance()->PushSet(set);
}

// Records, appends and makes current a new free measurement, then notifies.
template <class Kind>
static bool AddNewMeasurement(Geometry& scene, Kind* measurement, bool record)
{
    if (record)
        RecordAdded(scene, measurement);
    std::vector<Measurements::Measurement*>& list = scene.GetMeasurements();
    list.push_back(measurement);
    scene.GetParameters().currentMeasurementIndex = static_cast<int>(list.size()) - 1;
    scene.UpdateGeometry();
    scene.StateModified();
    scene.UpdateState();
    return true;
}

bool Geometry::AppendPointToPointPoint(const Math::GeometryObjectPoint& point)
{
    using Kind = Measurements::PointToPointMeasurement;
    if (Kind* open = FirstOpen<Kind>(m_Measurements, [](const Kind& m) { return !m.HasBothPoints(); }))
        return open->AppendPoint(point);
    return AddNewMeasurement(*this, new Kind(this, DefaultName("Point to point"), point, 1), true);
}

bool Geometry::AppendSegmentPoint(const Math::GeometryObjectPoint& point)
{
    using Kind = Measurements::SegmentMeasurement;
    if (Kind* open = FirstOpen<Kind>(m_Measurements, [](const Kind& m) { return !m.IsSelectionFinished(); }))
        return open->AppendPoint(point);
    return AddNewMeasurement(*this, new Kind(this, DefaultName("Segment"), point, 1), true);
}

bool Geometry::AppendSegmentAreaPoint(const Math::GeometryObjectPoint& point)
{
    using Kind = Measurements::SegmentAreaMeasurement;
    if (Kind* open = FirstOpen<Kind>(m_Measurements, [](const Kind& m) { return !m.IsSelectionFinished(); }))
        return open->AppendPoint(point);
    return AddNewMeasurement(*this, new Kind(this, DefaultName("Segment Area"), point, 1), true);
}

bool Geometry::AddAngleMeasurementPoint(const Math::GeometryObjectPoint& point)
{
    using Kind = Measurements::AngleMeasurement;
    if (Kind* open = FirstOpen<Kind>(m_Measurements, [](const Kind& m) { return !m.HasAllPoints(); }))
        return open->AppendPoint(point);
    return AddNewMeasurement(*this, new Kind(this, DefaultName("Angle"), point), true);
}

bool Geometry::AddReferencePointMeasurement(const Math::GeometryObjectPoint& point, bool record)
{
    return AddNewMeasurement(
        *this, new Measurements::ReferencePointMeasurement(this, DefaultName("Reference point"), point, 0), record);
}

bool Geometry::AddCustomPlanePoint(const Math::GeometryObjectPoint& point)
{
    int kind;
    const char* name;
    switch (m_Parameters.pickMode) {
    case 12:
        kind = Measurements::CustomPlane::Sagittal, name = "Sagittal plane";
        break;
    case 13:
        kind = Measurements::CustomPlane::Frontal, name = "Frontal plane";
        break;
    case 14:
        kind = Measurements::CustomPlane::Custom, name = "Custom plane";
        break;
    case 15:
        kind = Measurements::CustomPlane::Horizontal, name = "Horizontal plane";
        break;
    default:
        return false;
    }
    if (kind == Measurements::CustomPlane::Custom)
        for (Measurements::CustomPlane* plane : m_CustomPlanes)
            if (plane->AppendPoint(point, nullptr))
                return true;
    auto* plane = new Measurements::CustomPlane(this, DefaultName(name), point, kind);
    RecordAdded(*this, plane);
    m_CustomPlanes.push_back(plane);
    m_Parameters.currentPlaneIndex = static_cast<int>(m_CustomPlanes.size()) - 1;
    UpdateGeometry();
    StateModified();
    UpdateState();
    return true;
}

void Geometry::AddAxisPlanes()
{
    struct AxisPlane {
        const wchar_t* name;
        Math::Point second;
        Math::Point third;
    };
    // The names are those the user reads, whose vertical Y is the scene's z axis (the grid's
    // store keeps its position the same way): "XZ" spans the scene's x and y axes, "XY" its x
    // and z axes, "YZ" its y and z axes.
    static const AxisPlane planes[3] = {{L"XZ", Math::Point(1, 0, 0), Math::Point(0, 1, 0)},
                                        {L"XY", Math::Point(1, 0, 0), Math::Point(0, 0, 1)},
                                        {L"YZ", Math::Point(0, 1, 0), Math::Point(0, 0, 1)}};
    auto* set = new History::HistorySet;
    for (const AxisPlane& axis : planes) {
        const bool present = std::any_of(m_CustomPlanes.begin(), m_CustomPlanes.end(),
                                         [&axis](const Measurements::CustomPlane* p) { return p->GetName() == axis.name; });
        if (present)
            continue;
        // Three-point planes in world axes (id -1): an axis plane would take no further point.
        auto* plane = new Measurements::CustomPlane(this, axis.name, Math::GeometryObjectPoint(Math::Point(), -1),
                                                    Measurements::CustomPlane::Custom);
        using Command = History::Measurements::HistoryCommandMeasurement<Measurements::CustomPlane>;
        set->AddCommand(new Command(set, Command::Added, this, plane, -1));
        set->AddCommand(new History::Geometry::HistoryCommandGeometry(
            set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
        plane->AppendPoint(Math::GeometryObjectPoint(axis.second, -1), set);
        plane->AppendPoint(Math::GeometryObjectPoint(axis.third, -1), set);
        m_CustomPlanes.push_back(plane);
    }
    // All three present: no undo step that would undo nothing.
    if (set->GetCommandCount() == 0) {
        delete set;
        return;
    }
    History::HistoryManager::GetInstance()->PushSet(set);
}

bool Geometry::HasCustomPlane(const Measurements::CustomPlane* plane) const
{
    return std::find(m_CustomPlanes.begin(), m_CustomPlanes.end(), plane) != m_CustomPlanes.end();
}

bool Geometry::GetCustomPlaneIndex(const Measurements::CustomPlane* plane, int& index) const
{
    const auto found = std::find(m_CustomPlanes.begin(), m_CustomPlanes.end(), plane);
    index = found == m_CustomPlanes.end() ? -1 : static_cast<int>(found - m_CustomPlanes.begin());
    return index >= 0;
}

} // namespace Tovo::Geometry

// What the Measurements tab does to the scene's lists of measurements, reference planes and
// guide lines beyond picking: removal of the current or of every visible item, measurements
// made from items already there, and the pick-mode toggles that only the tab offers. Every
// change is one undo step; a removal command owns its item while the removal is in effect.

#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <new>

namespace Tovo::Geometry {

namespace {

// The removal command of one item of a list whose items share their class.
template <class Item>
History::HistoryCommand* ListRemovalCommand(Geometry& scene, Item* item, int index, History::HistorySet* set)
{
    using Command = History::Measurements::HistoryCommandMeasurement<Item>;
    return new Command(set, Command::Removed, &scene, item, index);
}

// Measurements come in many kinds that share one list: each kind makes its own command.
History::HistoryCommand* ListRemovalCommand(Geometry&, Measurements::Measurement* item, int index,
                                            History::HistorySet* set)
{
    return item->MakeRemovalCommand(set, index);
}

// Removes the items of list for which remove(item, index) holds, last first, as one undo step together with
// a snapshot of the parameter block; the current index of the list (when given) becomes 0. The
// number of items removed; nothing is recorded when it is 0.
template <class Item, class Removes>
int RemoveListItems(Geometry& scene, std::vector<Item*>& list, int* currentIndex, Removes remove, const char* caller)
{
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set) {
        Utils::WriteLog("Geometry::%s memory error (1)", caller);
        return 0;
    }
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, &scene, &scene.GetParameters()));
    int removed = 0;
    // Highest index first, so that the indexes recorded stay those of the list as undo rebuilds it.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        Item* item = list[static_cast<std::size_t>(i)];
        if (!item || !remove(*item, i))
            continue;
        History::HistoryCommand* command = ListRemovalCommand(scene, item, i, set);
        if (!command) {
            Utils::WriteLog("Geometry::%s the item at %d cannot be removed (2)", caller, i);
            continue;
        }
        set->AddCommand(command);
        list.erase(list.begin() + i);
        ++removed;
    }
    if (removed == 0) {
        delete set;
        return 0;
    }
    if (currentIndex)
        *currentIndex = 0;
    History::HistoryManager::GetInstance()->PushSet(set);
    scene.UpdateGeometry();
    scene.StateModified();
    scene.UpdateState();
    return removed;
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveCurrentMeasurement()
{
    const int current = m_Parameters.currentMeasurementIndex;
    RemoveListItems(*this, m_Measurements, &m_Parameters.currentMeasurementIndex,
                    [current](const Measurements::Measurement&, int i) { return i == current; },
                    "RemoveCurrentMeasurement");
}

void Geometry::RemoveCurrentPlane()
{
    const int current = m_Parameters.currentPlaneIndex;
    RemoveListItems(*this, m_CustomPlanes, &m_Parameters.currentPlaneIndex,
                    [current](const Measurements::CustomPlane&, int i) { return i == current; }, "RemoveCurrentPlane");
}

void Geometry::RemoveVisibleMeasurements()
{
    RemoveListItems(*this, m_Measurements, &m_Parameters.currentMeasurementIndex,
                    [](const Measurements::Measurement& m, int) { return m.IsVisible(); }, "RemoveVisibleMeasurements");
}

void Geometry::RemoveVisiblePlanes()
{
    RemoveListItems(*this, m_CustomPlanes, &m_Parameters.currentPlaneIndex,
                    [](const Measurements::CustomPlane& p, int) { return p.IsVisible(); }, "RemoveVisiblePlanes");
}

void Geometry::RemoveVisibleGuideLines()
{
    RemoveListItems(*this, m_GuideLines, nullptr, [](const Measurements::GuideLine& g, int) { return g.IsVisible(); },
                    "RemoveVisibleGuideLines");
}

void Geometry::RemoveVisibleGuideLines2D()
{
    RemoveListItems(*this, m_GuideLines2D, nullptr,
                    [](const Measurements::GuideLine2D& g, int) { return g.IsVisible(); }, "RemoveVisibleGuideLines2D");
}

// ----------------------------------------------------------------------------------------------
void Geometry::AddMeasurementsToPlane(Measurements::CustomPlane* plane,
                                      const std::vector<Measurements::Measurement*>& measurements)
{
    if (!plane)
        return;
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set) {
        Utils::WriteLog("Geometry::AddMeasurementsToPlane memory error (1)");
        return;
    }
    const std::wstring to = QCoreApplication::translate("QLabel", "to").toStdWString();
    using Kind = Measurements::PointToPlaneMeasurement;
    using Command = History::Measurements::HistoryCommandMeasurement<Kind>;
    for (Measurements::Measurement* listed : measurements) {
        Math::GeometryObjectPoint first;
        if (!listed || !listed->GetFirstPoint(first))
            continue;
        auto* measurement = new Kind(this, plane->GetName() + L" " + to + L" " + listed->GetName(), first, plane);
        set->AddCommand(new Command(set, Command::Added, this, measurement, -1));
        m_Measurements.push_back(measurement);
    }
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    StateModified();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddPlaneToPlaneMeasurement(unsigned first, unsigned second)
{
    if (m_CustomPlanes.size() < 2 || first >= m_CustomPlanes.size() || second >= m_CustomPlanes.size())
        return false;
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set) {
        Utils::WriteLog("Geometry::AddPlaneToPlaneMeasurement memory error (1)");
        return false;
    }
    using Kind = Measurements::PlaneToPlaneMeasurement;
    using Command = History::Measurements::HistoryCommandMeasurement<Kind>;
    auto* measurement = new Kind(this, QCoreApplication::translate("QLabel", "Plane to plane").toStdWString(),
                                 m_CustomPlanes[first], m_CustomPlanes[second]);
    set->AddCommand(new Command(set, Command::Added, this, measurement, -1));
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    History::HistoryManager::GetInstance()->PushSet(set);
    m_Measurements.push_back(measurement);
    m_Parameters.currentMeasurementIndex = static_cast<int>(m_Measurements.size()) - 1;
    UpdateDrawing();
    StateModified();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSegmentAreaPicking()
{
    TogglePickMode(9, false);
}

void Geometry::SetHorizontalPlanePicking()
{
    TogglePickMode(15, true);
}

} // namespace Tovo::Geometry

// The seven measurements of a placed bracket, its library, and the recording of its settings into
// a history set.

#include "tovo/brackets/BracketTooth.h"

#include "tovo/brackets/BracketMeasurementPlanes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Brackets {

using Math::Plane;
using Math::Point;
using Math::Vector;

// ----------------------------------------------------------------------------------------------
void BracketTooth::RecordSettings(History::HistorySet* set)
{
    if (!set)
        return;
    // Unlike RecordSettingsStep, which hands its command to the HistoryManager, this adds it to
    // the caller's set, so several changes can be grouped. The nothrow new gives null when memory
    // runs out; that is logged and the set stays as it was.
    auto* command = new (std::nothrow) History::Brackets::HistoryCommandBracketSettings(set, this);
    if (!command)
        Utils::WriteLog("BracketTooth::RecordSettings memory error");
    else
        set->AddCommand(command);
}

// ----------------------------------------------------------------------------------------------
namespace {
// The library chosen last for any bracket tooth.
int g_LastLibrary = -1;
} // namespace

// Gives -1 until SetLibrary has run on some tooth.
int BracketTooth::GetLastLibrary()
{
    return g_LastLibrary;
}

void BracketTooth::SetLibrary(int library)
{
    m_Settings.library = library;
    g_LastLibrary = library;
    m_Torque = 0;
    // DragBracket ignores an accepted bracket, so clearing this lets the bracket be moved again;
    // the three flags below make HitTestHandles consider the X and Y handles and the angulation
    // ring.
    m_Settings.accepted = false;
    m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = true;
}

// ----------------------------------------------------------------------------------------------
BracketMeasurementPlanes BracketTooth::GetMeasurementPlanes() const
{
    BracketMeasurementPlanes planes;
    planes.startEnd = m_ContourEnds[m_ContourStartIndex];
    planes.slotCentre = m_Settings.GetSlotPoint(1);
    planes.ringCentre = m_Settings.GetRingPoint(1);
    const Point& slot1 = planes.slotCentre;
    const Point axis0 = m_AxisPoints[0].point;
    const Point axis1 = m_AxisPoints[1].point;

    // Normal to the plane of slot points 1, 2 and 3. Adding it to point 1 makes the slot plane
    // contain the line from point 0 to 1 and stand upright on that plane.
    const Vector slotNormal = (slot1 - m_Settings.GetSlotPoint(2)).Cross(slot1 - m_Settings.GetSlotPoint(3));
    planes.slotPlane.SetFromPoints(m_Settings.GetSlotPoint(0), slot1, slot1 + slotNormal);
    // Perpendicular to the tooth axis, so distances from this plane are measured along the axis.
    planes.acrossAxis.SetFromPointAndNormal(planes.startEnd, axis0 - axis1);
    planes.horizontal.SetFromPointAndNormal(slot1, Vector(0.0f, 0.0f, 1.0f));

    const Vector n(planes.slotPlane.normal);
    // Zero when the axis runs parallel to the slot plane; the test below then avoids the division
    // and leaves axisCrosses unset.
    const float along = n.Dot(axis1 - axis0);
    if (along != 0.0f) {
        // With axis0 3 mm on the normal's side and axis1 9 mm on the other, along is -12 and t is
        // -3 / -12 = 0.25, a quarter of the way from axis0. A t outside 0 to 1 would lie beyond
        // the axis points.
        const float t = -n.Dot(axis0 - slot1) / along;
        if (t >= 0.0f && t <= 1.0f) {
            planes.axisCrosses = true;
            planes.axisCrossing = axis0 + (axis1 - axis0) * t;
        }
    }
    return planes;
}

// Draw calls this at its end for a bracket in use, so the values follow the settings at each
// redraw.
void BracketTooth::ComputeMeasurements()
{
    const BracketMeasurementPlanes planes = GetMeasurementPlanes();
    const Point& startEnd = planes.startEnd;
    m_MeasurementValues[0] = planes.ringCentre.Distance(startEnd);
    m_MeasurementValues[1] = m_BracketPoint.Distance(startEnd);
    m_MeasurementValues[2] = static_cast<float>(planes.slotPlane.Distance(startEnd));
    // A 0 here can also mean that the axis does not cross the slot plane between its two points.
    m_MeasurementValues[3] =
        planes.axisCrosses ? static_cast<float>(planes.acrossAxis.Distance(planes.axisCrossing)) : 0.0f;
    m_MeasurementValues[4] = static_cast<float>(planes.acrossAxis.Distance(planes.ringCentre));
    m_MeasurementValues[5] = static_cast<float>(planes.acrossAxis.Distance(m_BracketPoint));
    m_MeasurementValues[6] = static_cast<float>(planes.horizontal.Distance(startEnd));
}

} // namespace Tovo::Brackets

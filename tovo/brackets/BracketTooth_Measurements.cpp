// The seven measurements of a placed bracket, its library, and the recording of its settings into
// a history set.

#include "tovo/brackets/BracketTooth.h"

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
    auto* command = new (std::nothrow) History::Brackets::HistoryCommandBracketSettings(set, this);
    if (!command)
        Utils::WriteLog("BracketTooth::RecordSettings memory error");
    else
        set->AddCommand(command);
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::SetLibrary(int library)
{
    m_Settings.library = library;
    m_Torque = 0;
    m_Settings.accepted = false;
    m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = true;
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::ComputeMeasurements()
{
    const Point startEnd = m_ContourEnds[m_ContourStartIndex];
    const Point slot1 = m_Settings.GetSlotPoint(1);
    const Point ringCentre = m_Settings.GetRingPoint(1);
    const Point axis0 = m_AxisPoints[0].point;
    const Point axis1 = m_AxisPoints[1].point;

    Plane slotPlane;
    const Vector slotNormal = (slot1 - m_Settings.GetSlotPoint(2)).Cross(slot1 - m_Settings.GetSlotPoint(3));
    slotPlane.SetFromPoints(m_Settings.GetSlotPoint(0), slot1, slot1 + slotNormal);
    const Vector n(slotPlane.normal);
    Plane acrossAxis;
    acrossAxis.SetFromPointAndNormal(startEnd, axis0 - axis1);
    Plane horizontal;
    horizontal.SetFromPointAndNormal(slot1, Vector(0.0f, 0.0f, 1.0f));

    float axisCrossing = 0.0f;
    const float along = n.Dot(axis1 - axis0);
    if (along != 0.0f) {
        const float t = -n.Dot(axis0 - slot1) / along;
        if (t >= 0.0f && t <= 1.0f)
            axisCrossing = static_cast<float>(acrossAxis.Distance(axis0 + (axis1 - axis0) * t));
    }
    m_MeasurementValues[0] = ringCentre.Distance(startEnd);
    m_MeasurementValues[1] = m_BracketPoint.Distance(startEnd);
    m_MeasurementValues[2] = static_cast<float>(slotPlane.Distance(startEnd));
    m_MeasurementValues[3] = axisCrossing;
    m_MeasurementValues[4] = static_cast<float>(acrossAxis.Distance(ringCentre));
    m_MeasurementValues[5] = static_cast<float>(acrossAxis.Distance(m_BracketPoint));
    m_MeasurementValues[6] = static_cast<float>(horizontal.Distance(startEnd));
}

} // namespace Tovo::Brackets

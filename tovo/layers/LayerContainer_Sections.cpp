#include "tovo/layers/LayerContainer.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistorySet.h"

#include <cmath>

namespace Tovo::Layers {

using Tovo::History::CommandsSet;
using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// The study and volume notifications of a given set.
void NotifySet(HistorySet* set)
{
    if (!set)
        return;
    set->NotifyStudyChanged();
    set->NotifyVolumeChanged();
}

} // namespace

float LayerContainer::GetSectionDepth(bool useCurve) const
{
    const PanoramicCurves& curves = m_Parameters->m_Curves;
    const int c = curves.GetActiveIndex();
    Vector normal = curves.m_StartAxisU[c].Cross(curves.m_StartAxisV[c]);
    normal.Normalize();
    const Point& centre = m_Parameters->GetSection(useCurve).m_Center;
    return Vector(centre.x, centre.y, centre.z).Dot(normal);
}

void LayerContainer::RecordAndSetSectionCenter(HistorySet* set, const Point& centre, bool useCurve)
{
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).m_Center = centre;
    NotifySet(set);
}

void LayerContainer::RecordAndSetSectionFromView(HistorySet* set, const Vector& axisA, const Vector& axisB,
                                                 int column, int row, float scale, bool useCurve)
{
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).SetCenterFromView(axisA, axisB, column, row, scale);
    NotifySet(set);
}

void LayerContainer::RecordAndSetSectionAngles(HistorySet* set, const Vector& angles, bool useCurve)
{
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).SetAngles(angles);
    NotifySet(set);
}

void LayerContainer::RecordAndSetCurveEditing(bool on)
{
    CommandsSet scope(true);
    RecordParameters(&scope);
    PanoramicCurves& curves = m_Parameters->m_Curves;
    curves.m_bEditing = on;
    if (!on)
        for (auto& list : curves.m_vecToothMarks)
            for (ToothMark& mark : list)
                mark.m_bSelected = false;
    scope.NotifyStudyChanged();
    scope.NotifyVolumeChanged();
}

void LayerContainer::RecordAndSelectToothMarks(HistorySet* set, int key, bool toggle)
{
    RecordParameters(set);
    m_Parameters->m_Curves.SelectToothMarks(key, toggle);
    NotifySet(set);
}

void LayerContainer::RecordAndSetActiveCurve(HistorySet* set, int index, const Vector& axisU,
                                             const Vector& axisV, int width, int height, float scale,
                                             Point centre)
{
    // The curve lists hold two entries; any other index would write past them.
    if (index != 0 && index != 1)
        return;
    RecordParameters(set);
    PanoramicCurves& curves = m_Parameters->m_Curves;
    curves.m_nActiveCurve = index;
    for (ToothMark& mark : curves.m_vecToothMarks[1 - index])
        mark.m_bSelected = false;
    curves.m_StartAxisU[index] = axisU;
    curves.m_StartAxisV[index] = axisV;
    curves.m_AxisU[index] = axisU;
    curves.m_AxisV[index] = axisV;
    centre.z = GetSectionDepth(true);
    curves.CreateDefaultCurve(width, height, scale, centre, axisU, axisV);
    NotifySet(set);
}

} // namespace Tovo::Layers

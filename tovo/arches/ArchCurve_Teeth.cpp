// The measured teeth laid out along an arch curve, and their spacing.
#include "tovo/arches/ArchCurve.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArchCurve.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/math/Vector.h"

namespace Tovo::Arches {

namespace {

constexpr int TeethOfQuadrant = 8;

} // namespace

int ArchCurve::SpacingSet(int index) const
{
    if (index < 0 || index >= 4 * TeethOfQuadrant)
        return -1;
    for (int set = 0; set < 2; ++set)
        if (index / TeethOfQuadrant == m_StartTeeth[set] / TeethOfQuadrant)
            return set;
    return -1;
}

const ToothSpacing* ArchCurve::SpacingOf(int index) const
{
    const int set = SpacingSet(index);
    return set < 0 ? nullptr : &m_Spacing[set][static_cast<std::size_t>(index % TeethOfQuadrant)];
}

float ArchCurve::GetToothAdjustment(int index) const
{
    const ToothSpacing* spacing = SpacingOf(index);
    return spacing ? spacing->gap : 0.0f;
}

void ArchCurve::SetToothAdjustment(int index, float value, History::HistorySet* set)
{
    const int spacingSet = SpacingSet(index);
    if (spacingSet < 0)
        return;
    if (set)
        set->AddCommand(new History::Arches::HistoryCommandArchCurve(set, this));
    m_Spacing[spacingSet][static_cast<std::size_t>(index % TeethOfQuadrant)].gap = value;
}

float ArchCurve::GetToothExtension(int objectId, int which) const
{
    const Brackets::BracketTooth* tooth = m_Owner ? m_Owner->GetToothOfObject(objectId) : nullptr;
    const ToothSpacing* spacing = tooth ? SpacingOf(tooth->GetToothIndex()) : nullptr;
    if (!spacing)
        return 0.0f;
    return which == 1 ? spacing->firstAddition : which == 2 ? spacing->secondAddition : 0.0f;
}

ToothPositions ArchCurve::GetTeethPositions() const
{
    float length = 0.0f;
    ForEachCurvePoint([&length](const Math::Point& current, const Math::Point& previous) {
        length += (current - previous).Length();
        return true;
    });
    ToothPositions positions;
    const float half = length * 0.5f;
    LayOutSide(m_StartTeeth[0], half, true, positions);
    LayOutSide(m_StartTeeth[1], half, false, positions);
    return positions;
}

void ArchCurve::LayOutSide(int index, float target, bool sideA, ToothPositions& positions) const
{
    const Measurements::Measurement* tooth = FindMeasuredTooth(m_Owner, index);
    if (!tooth)
        return;
    // Only the first side starts after its first tooth's gap.
    if (sideA)
        target += GetToothAdjustment(index);
    float walked = 0.0f;
    bool atStart = true;
    Math::Point start;
    const auto visit = [&](const Math::Point& current, const Math::Point& previous) {
        const Math::Vector along = current - previous;
        const float length = along.Length();
        const Math::Vector unit = Math::Normalized(along);
        while (walked <= target && target < walked + length) {
            const Math::Point boundary = previous + unit * (target - walked);
            if (atStart) {
                start = boundary;
                atStart = false;
                const ToothSpacing* spacing = SpacingOf(index);
                target += spacing->firstAddition + tooth->GetValue() + spacing->secondAddition;
                continue;
            }
            positions[index] = sideA ? std::make_pair(boundary, start) : std::make_pair(start, boundary);
            tooth = NextMeasuredTooth(m_Owner, index);
            if (!tooth)
                return false;
            target += GetToothAdjustment(index);
            atStart = true;
        }
        walked += length;
        return true;
    };
    if (sideA)
        ForEachCurvePoint(visit);
    else
        ForEachCurvePointBackward(visit);
}

} // namespace Tovo::Arches

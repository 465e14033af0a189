// The measured teeth laid out along an arch curve, and their spacing.
#include "tovo/arches/ArchCurve.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArchCurve.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/arches/ArchPolyline.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Arches {

namespace {

// Index / 8 gives a tooth's quadrant and index % 8 its slot in a spacing set: index 19 is slot 3
// of quadrant 2.
constexpr int TeethOfQuadrant = 8;
// Each side needs this many measured teeth before the curve is built from them.
constexpr std::size_t MinimumSideTeeth = 3;
// The curve's ends go this share of their end spans farther out.
constexpr float EndExtension = 0.7f;

using ToothGroup = std::vector<const Measurements::Measurement*>;

// The measured teeth of one side, from its start tooth on.
ToothGroup MeasuredSide(Geometry::Geometry* scene, int index)
{
    // FindMeasuredTooth and NextMeasuredTooth move index on to the tooth they return, so each step
    // resumes from there; index is a copy, and the caller's start tooth stays as it was.
    ToothGroup teeth;
    for (const Measurements::Measurement* tooth = FindMeasuredTooth(scene, index); tooth;
         tooth = NextMeasuredTooth(scene, index))
        teeth.push_back(tooth);
    return teeth;
}

// The mean of the set points 0 and 1 of the teeth; false when none is set.
bool MeanOfTeeth(const ToothGroup& teeth, Math::Point& mean)
{
    // Each set point weighs the same, so a tooth with only one of its two points set counts half
    // as much as a complete one.
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (const Measurements::Measurement* tooth : teeth)
        for (int i = 0; i < 2; ++i) {
            Math::Point p;
            if (!tooth->GetPoint(i, p))
                continue;
            sum[0] += p.x;
            sum[1] += p.y;
            sum[2] += p.z;
            ++count;
        }
    if (count == 0)
        return false;
    mean = Math::Point(static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                       static_cast<float>(sum[2] / count));
    return true;
}

// The middle teeth of a side: the two around its middle, or the one at it for three teeth.
ToothGroup MiddleOf(const ToothGroup& side)
{
    // Six teeth give half = 3 and so teeth 2 and 3; five give half = 2 and so teeth 1 and 2.
    const std::size_t half = side.size() / 2;
    if (side.size() == MinimumSideTeeth)
        return {side[half]};
    return {side[half - 1], side[half]};
}

} // namespace

void ArchCurve::InitializeFromTeeth()
{
    // Paint calls this on each draw, so points already there, moved ones included, must not be
    // rebuilt.
    if (!m_Points.empty())
        return;
    const ToothGroup a = MeasuredSide(m_Owner, m_StartTeeth[0]);
    const ToothGroup b = MeasuredSide(m_Owner, m_StartTeeth[1]);
    if (a.size() < MinimumSideTeeth || b.size() < MinimumSideTeeth)
        return;
    const auto add = [this](const ToothGroup& teeth) {
        Math::Point mean;
        if (MeanOfTeeth(teeth, mean))
            m_Points.push_back(mean);
    };
    // The order fixes the curve's direction: it starts at the far end of side b and ends at the
    // far end of side a. LayOutSide relies on this when it walks forward for the first start tooth
    // and backward for the second.
    add({b.back()});
    add(MiddleOf(b));
    add({a.front(), b.front()});
    add(MiddleOf(a));
    add({a.back()});
    // A group without set points adds nothing, and with fewer than five points the indices below
    // would not fit. An end span of 10 mm moves its end point 7 mm outward; the neighbours 3 and 1
    // stay put.
    if (m_Points.size() == 5) {
        m_Points[4] = m_Points[4] + (m_Points[4] - m_Points[3]) * EndExtension;
        m_Points[0] = m_Points[0] + (m_Points[0] - m_Points[1]) * EndExtension;
    }
}

int ArchCurve::SpacingSet(int index) const
{
    // The range check must come before the division: -3 / 8 truncates to 0 and would pass for
    // quadrant 0.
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
    // Recorded before the store below, so that the step keeps the old gap.
    if (set)
        set->AddCommand(new History::Arches::HistoryCommandArchCurve(set, this));
    m_Spacing[spacingSet][static_cast<std::size_t>(index % TeethOfQuadrant)].gap = value;
}

int ArchCurve::ExtensionIndex(int objectId) const
{
    // The tooth is named by the object id alone: a tooth without a bracket record keeps its
    // extensions too.
    const unsigned index = Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(objectId));
    if (index == Geometry::Geometry::NoToothIndex || SpacingSet(static_cast<int>(index)) < 0)
        return -1;
    return static_cast<int>(index);
}

float ArchCurve::GetToothExtension(int objectId, int which) const
{
    const int index = ExtensionIndex(objectId);
    const ToothSpacing* spacing = index < 0 ? nullptr : SpacingOf(index);
    if (!spacing)
        return 0.0f;
    return which == 1 ? spacing->firstAddition : which == 2 ? spacing->secondAddition : 0.0f;
}

void ArchCurve::SetToothExtension(int objectId, int which, float value, History::HistorySet* set)
{
    const int index = ExtensionIndex(objectId);
    if (index < 0 || (which != 1 && which != 2))
        return;
    // Reached only for a valid tooth and addition, so a rejected call leaves no step in set.
    if (set)
        set->AddCommand(new History::Arches::HistoryCommandArchCurve(set, this));
    ToothSpacing& spacing = m_Spacing[SpacingSet(index)][static_cast<std::size_t>(index % TeethOfQuadrant)];
    (which == 1 ? spacing.firstAddition : spacing.secondAddition) = value;
}

void ArchCurve::MovePoint(int index, const Math::Vector& displacement, bool record)
{
    if (index < 0 || index >= static_cast<int>(m_Points.size()))
        return;
    // The step has to be built while the point is still in its old place. If its allocation fails,
    // that is logged and the point moves without an undo step.
    if (record) {
        if (auto* command = new (std::nothrow) History::Arches::HistoryCommandArchCurve(nullptr, this))
            History::HistoryManager::GetInstance()->AddCommand(command);
        else
            Utils::WriteLog("ArchCurve::MovePoint memory error");
        if (m_Owner)
            m_Owner->UpdateState();
    }
    Math::Point& point = m_Points[static_cast<std::size_t>(index)];
    point = point + displacement;
    if (m_Owner) {
        m_Owner->UpdateGeometry();
        m_Owner->StateModified();
    }
}

int ArchCurve::PickPoint(float x, float y, const Math::Matrix& view) const
{
    return FindProjectedPoint(m_Points, view, x, y);
}

ToothPositions ArchCurve::GetTeethPositions() const
{
    // Summed over the same straight samples that LayOutSide measures along, not over the exact
    // Bezier length.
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
    // index now names the first measured tooth, which may lie after the start tooth; the gap and
    // spacing below are that tooth's.
    const Measurements::Measurement* tooth = FindMeasuredTooth(m_Owner, index);
    if (!tooth)
        return;
    // Only the first side starts after its first tooth's gap.
    if (sideA)
        target += GetToothAdjustment(index);
    float walked = 0.0f;
    bool atStart = true;
    Math::Point start;
    // target is the distance from the walk's beginning to the next boundary, walked the distance
    // to the current segment; atStart tells whether that boundary opens or closes a tooth.
    const auto visit = [&](const Math::Point& current, const Math::Point& previous) {
        const Math::Vector along = current - previous;
        const float length = along.Length();
        const Math::Vector unit = Math::Normalized(along);
        // A loop, since one segment may hold several boundaries. The half-open range gives a
        // boundary on a joint to the later segment alone, and a segment of zero length holds none.
        while (walked <= target && target < walked + length) {
            const Math::Point boundary = previous + unit * (target - walked);
            if (atStart) {
                start = boundary;
                atStart = false;
                const ToothSpacing* spacing = SpacingOf(index);
                // With additions 0.2 and 0.3 and a width of 8.5, a tooth starting at 50 ends at
                // 59.
                target += spacing->firstAddition + tooth->GetValue() + spacing->secondAddition;
                continue;
            }
            // Side b walks backward, so its start is the boundary farther along the curve. A tooth
            // is stored only once its end is found; one that runs past the curve's end gets no
            // entry.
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

// The measured teeth of an arch laid out along its form, their offsets and widths.
#include "tovo/arches/Arch.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArch.h"
#include "tovo/measurements/Measurement.h"

#include <algorithm>

namespace Tovo::Arches {

namespace {

// Teeth per quadrant; the last one has no next tooth.
constexpr int QuadrantTeeth = 8;

} // namespace

// Maps a tooth index to its place in toothOffsets, one jaw at a time: 8-15 and 16-23 go to slots
// 0-7, 0-7 and 24-31 to slots 8-15. So 11 gives 3, 2 gives 10 and 26 gives 10; an index outside
// 0-31 gives -1.
int ToothSlot(int index)
{
    if ((index >= 8 && index <= 15) || (index >= 16 && index <= 23))
        return index < 16 ? index - 8 : index - 16;
    if (index >= 0 && index <= 7)
        return index + 8;
    if (index >= 24 && index <= 31)
        return index - 16;
    return -1;
}

// Starts at index itself and moves it outwards to the first complete, uncleared measurement, never
// leaving the quadrant. If 5 is unmeasured and 6 is measured, index 5 becomes 6. The caller's
// index is changed even when nothing is found.
Measurements::Measurement* FindMeasuredTooth(Geometry::Geometry* scene, int& index)
{
    if (!scene || index < 0 || index >= 4 * QuadrantTeeth)
        return nullptr;
    for (;; ++index) {
        Measurements::Measurement* tooth = scene->GetToothMeasurement(index);
        if (tooth && tooth->IsComplete() && !tooth->IsCleared())
            return tooth;
        if (index % QuadrantTeeth == QuadrantTeeth - 1)
            return nullptr;
    }
}

// Steps past the current tooth before searching; without that step the search would return the
// same tooth again. The last tooth of a quadrant has no successor.
Measurements::Measurement* NextMeasuredTooth(Geometry::Geometry* scene, int& index)
{
    if (index < 0 || index % QuadrantTeeth == QuadrantTeeth - 1)
        return nullptr;
    ++index;
    return FindMeasuredTooth(scene, index);
}

Measurements::Measurement* Arch::FindMeasuredTooth(int& index) const
{
    return Arches::FindMeasuredTooth(m_Owner, index);
}

Measurements::Measurement* Arch::NextMeasuredTooth(int& index) const
{
    return Arches::NextMeasuredTooth(m_Owner, index);
}

float Arch::GetToothOffset(int index) const
{
    return IsJawTooth(index) ? m_Parameters.toothOffsets[ToothSlot(index)] : 0.0f;
}

void Arch::SetToothOffset(int index, float value, History::HistorySet* set)
{
    if (!IsJawTooth(index))
        return;
    // The command is created before the offset is overwritten. This method does not notify the
    // scene, with or without a set.
    if (set)
        set->AddCommand(new History::Arches::HistoryCommandArch(set, this));
    m_Parameters.toothOffsets[ToothSlot(index)] = value;
}

float Arch::GetTeethWidthSum() const
{
    if (!m_Owner)
        return 0.0f;
    // Each width counts in whole hundredths, as the tab shows it.
    int hundredths = 0;
    for (int index = m_Jaw.firstTooth; index < m_Jaw.firstTooth + 16; ++index)
        if (const Measurements::Measurement* tooth = m_Owner->GetToothMeasurement(index))
            hundredths += static_cast<int>(tooth->GetValue() * 100.0f + 0.5f);
    return static_cast<float>(hundredths) * 0.01f;
}

ToothPositions Arch::GetToothPositions() const
{
    ToothPositions positions;
    WalkTeeth([&](int index, const Math::Point& start, const Math::Point& end, bool sideA) {
        // Side B is walked over the reversed points, so side A's ends are swapped to make the
        // pairs of both sides run the same way round the arch. Drawing relies on this to put the
        // labels on one side.
        positions[index] = sideA ? std::make_pair(end, start) : std::make_pair(start, end);
        return true;
    });
    return positions;
}

Math::Matrix Arch::GetFrameBetweenPoints(const Math::Point& a, const Math::Point& b) const
{
    const Math::Matrix matrix = GetMatrix();
    // The difference of two transformed points drops the arch's translation and leaves only the
    // direction of its z axis.
    const Math::Vector up = Math::Normalized(Math::Point(0.0f, 0.0f, 1.0f).Transform(matrix) - Math::Point().Transform(matrix));
    const Math::Vector along = Math::Normalized(b - a);
    const Math::Vector across = up.Cross(along);
    Math::Matrix rotation;
    rotation.SetRotationFromAxes(across, along.Cross(across));
    rotation.Invert();
    Math::Matrix frame;
    frame.Translate((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    frame.Multiply(rotation);
    return frame;
}

// Lays both sides out from one shared middle and returns false as soon as a visitor stops the
// walk. Lengths are taken after the matrix, so the arch's scale moves the middle but not the tooth
// widths. With length 100 and offset 2, side A starts 52 from the first point and side B 48 from
// the last, which is the same spot.
bool Arch::WalkTeeth(const ToothVisitor& visit) const
{
    if (!m_Parameters.form)
        return true;
    const Math::Matrix matrix = GetMatrix();
    std::vector<Math::Point> points;
    points.reserve(m_Parameters.form->points.size());
    float length = 0.0f;
    for (const Math::Point& p : m_Parameters.form->points) {
        points.push_back(p.Transform(matrix));
        if (points.size() > 1)
            length += (points.back() - points[points.size() - 2]).Length();
    }
    const float half = length * 0.5f;
    if (!WalkSide(points, m_Jaw.startToothA, half + m_Parameters.middlePointOffset, true, visit))
        return false;
    std::reverse(points.begin(), points.end());
    return WalkSide(points, m_Jaw.startToothB, half - m_Parameters.middlePointOffset, false, visit);
}

bool Arch::WalkSide(const std::vector<Math::Point>& points, int index, float middle, bool sideA,
                    const ToothVisitor& visit) const
{
    const Measurements::Measurement* tooth = FindMeasuredTooth(index);
    if (!tooth)
        return true;
    // Boundaries fall where the length walked along the form reaches target: a tooth's start,
    // then its end one width on, then the next tooth's start after its offset.
    float walked = 0.0f;
    // FindMeasuredTooth may have moved index, so this is the offset of the tooth really placed;
    // those of skipped teeth do not count.
    float target = middle + GetToothOffset(index);
    bool atStart = true;
    Math::Point start;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Math::Point& previous = points[i - 1];
        const Math::Vector along = points[i] - previous;
        const float length = along.Length();
        const Math::Vector unit = Math::Normalized(along);
        // A segment can hold several boundaries, hence the loop. With middle 50, no first offset
        // and width 8, the tooth runs from 50 to 58, and an offset of 0.5 starts the next at 58.5.
        // The strict upper limit leaves a boundary lying exactly on a vertex to the following
        // segment, and a segment without length takes none.
        while (walked <= target && target < walked + length) {
            const Math::Point boundary = previous + unit * (target - walked);
            if (atStart) {
                start = boundary;
                atStart = false;
                target += tooth->GetValue();
                continue;
            }
            if (!visit(index, start, boundary, sideA))
                return false;
            tooth = NextMeasuredTooth(index);
            if (!tooth)
                return true;
            target += GetToothOffset(index);
            atStart = true;
        }
        walked += length;
    }
    // A tooth whose end falls beyond the last point is not visited, and this still counts as a
    // finished walk.
    return true;
}

} // namespace Tovo::Arches

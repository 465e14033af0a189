/*
 * Places the teeth of both jaws along two editable curves, using the distance between each tooth's
 * two points and the spacing stored for it. Edits of a spacing or of a curve go through the same
 * steps: an undo command first, then the change, then a fresh layout of all four tooth lists. The
 * layout reads the tooth points, spacings and curves and rewrites only the placed positions, so it
 * can be repeated at will. Tooth frames, the reference plane and picking are worked out on request
 * from these lists and from the scene.
 */
#include "tovo/arches/FiorelliArch.h"

#include "tovo/arches/ArchPolyline.h"
#include "tovo/arches/PolylineCursor.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandFiorelliArch.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Arches {

namespace {

// Teeth of a quadrant that a tooth-point list can hold values for (the third molar included).
constexpr int TeethPerQuadrant = 8;

// A missing tooth still holds its two places in the list, with its points closer together than
// MissingToothLength.
bool IsMissingPair(const Math::Point& a, const Math::Point& b)
{
    return (a - b).Length() < FiorelliArch::MissingToothLength;
}

// The tooth index of a tooth code, or -1 for a code that has no per-tooth values (third molars
// and anything outside the four quadrants).
int IndexOfCode(int code)
{
    const bool named = (code >= 11 && code <= 17) || (code >= 21 && code <= 27) || (code >= 287 && code <= 293) ||
                       (code >= 297 && code <= 303);
    return named ? static_cast<int>(Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(code) << 8)) : -1;
}

} // namespace

bool FiorelliArch::IsComplete() const
{
    for (const std::vector<Math::Point>& list : m_ToothPoints)
        if (list.empty())
            return false;
    return true;
}

ToothSpacing* FiorelliArch::SpacingOfIndex(int index)
{
    // The cast only takes away the const added for the call; this object is not const here, so
    // writing through the pointer is allowed.
    return const_cast<ToothSpacing*>(static_cast<const FiorelliArch*>(this)->SpacingOfIndex(index));
}

const ToothSpacing* FiorelliArch::SpacingOfIndex(int index) const
{
    if (index < 0 || index >= 4 * TeethPerQuadrant)
        return nullptr;
    // Blocks: upper 21-28, upper 11-18, lower 31-38, lower 41-48.
    static constexpr int BlockOfQuadrant[4] = {1, 0, 2, 3};
    // Index 26 is in quadrant slot 26 / 8 = 3, hence block 3, at place 26 % 8 = 2. Indices 0-7 use
    // block 1 and 8-15 block 0, so the two upper blocks are swapped against the index order.
    return &m_ToothSpacing[BlockOfQuadrant[index / TeethPerQuadrant]][static_cast<std::size_t>(index % TeethPerQuadrant)];
}

// Must run before the values change, as the callers do. Without a set the edit leaves no undo
// step.
void FiorelliArch::Record(History::HistorySet* set)
{
    if (set)
        set->AddCommand(new History::Arches::HistoryCommandFiorelliArch(set, this));
}

float FiorelliArch::GetToothExtension(int objectId, int which) const
{
    const ToothSpacing* spacing =
        SpacingOfIndex(static_cast<int>(Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(objectId))));
    // A tooth without spacing, or a which other than 1 or 2, reads as 0.
    if (!spacing || (which != 1 && which != 2))
        return 0.0f;
    return which == 1 ? spacing->firstAddition : spacing->secondAddition;
}

void FiorelliArch::SetToothExtension(int objectId, int which, float value, History::HistorySet* set)
{
    Record(set);
    ToothSpacing* spacing =
        SpacingOfIndex(static_cast<int>(Geometry::Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(objectId))));
    if (spacing && which == 1)
        spacing->firstAddition = value;
    else if (spacing && which == 2)
        spacing->secondAddition = value;
    UpdateCurves();
}

float FiorelliArch::GetToothOffset(int code) const
{
    const ToothSpacing* spacing = SpacingOfIndex(IndexOfCode(code));
    return spacing ? spacing->gap : 0.0f;
}

void FiorelliArch::SetToothOffset(int code, float value, History::HistorySet* set)
{
    Record(set);
    if (ToothSpacing* spacing = SpacingOfIndex(IndexOfCode(code)))
        spacing->gap = value;
    UpdateCurves();
}

void FiorelliArch::ResetToothOffsets(History::HistorySet* set)
{
    Record(set);
    for (ToothSpacingSet& block : m_ToothSpacing)
        for (ToothSpacing& spacing : block)
            spacing.gap = 0.0f;
    UpdateCurves();
}

// Rebuilds all four lists of positions. The backward side of a jaw has to come first, because it
// sets the anchor from which the forward side starts.
void FiorelliArch::UpdateCurves()
{
    // Upper: quadrant 1 (list 0, indices 0..) towards the curve's start, quadrant 2 (list 1,
    // 8..) towards its end; lower: quadrant 4 (list 2, 24..), then quadrant 3 (list 3, 16..).
    for (const bool upper : {true, false}) {
        const std::vector<Math::Point>& curve = GetCurve(upper);
        Math::Point anchor;
        PlaceSide(curve, upper ? 0 : 2, upper ? 0 : 24, true, anchor);
        PlaceSide(curve, upper ? 1 : 3, upper ? 8 : 16, false, anchor);
    }
}

// Lays one quadrant's teeth end to end along the curve, each as a start and an end point in
// placed. A walk that leaves the curve stops the quadrant, and placed then ends before the tooth
// that did not fit.
void FiorelliArch::PlaceSide(const std::vector<Math::Point>& curve, int list, int baseIndex, bool backward,
                             Math::Point& anchor)
{
    const std::vector<Math::Point>& teeth = m_ToothPoints[list];
    std::vector<Math::Point>& placed = m_Positions[static_cast<std::size_t>(list)];
    placed.clear();
    PolylineCursor cursor;
    bool started = false;
    // Tooth k owns points 2k and 2k + 1; the condition also passes over an unpaired last point.
    for (std::size_t k = 0; 2 * k + 1 < teeth.size(); ++k) {
        const Math::Point& first = teeth[2 * k];
        const Math::Point& second = teeth[2 * k + 1];
        if (IsMissingPair(first, second)) {
            // Two default points stand in for the missing tooth, so that tooth k stays at 2k and
            // 2k + 1 in placed for lookups by index. The cursor does not move, and the next tooth
            // closes up.
            placed.insert(placed.end(), 2, Math::Point());
            continue;
        }
        const ToothSpacing* spacing =
            k < static_cast<std::size_t>(TeethPerQuadrant) ? SpacingOfIndex(baseIndex + static_cast<int>(k)) : nullptr;
        const ToothSpacing none;
        const ToothSpacing& s = spacing ? *spacing : none;
        // A tooth with points 8 mm apart and additions of 0.2 and 0.1 takes up 8.3 mm of curve.
        const float length = (first - second).Length() + s.firstAddition + s.secondAddition;
        // The cursor is set only for the first tooth present and then carries on from tooth to
        // tooth. The backward side begins nearest to that tooth's own first point, the forward
        // side nearest to the anchor.
        if (!started) {
            cursor = backward ? PolylineCursor::FindNearestSegmentBackward(curve, first)
                              : PolylineCursor::FindNearestSegment(curve, anchor);
            if (backward ? !cursor.IsOnBackward(curve) : !cursor.IsOnForward(curve))
                return;
        }
        const auto walk = [&](float by) {
            return backward ? cursor.WalkBackward(curve, by) : cursor.WalkForward(curve, by);
        };
        const auto isOn = [&] { return backward ? cursor.IsOnBackward(curve) : cursor.IsOnForward(curve); };
        // The gap is walked before the tooth, so it lies between this tooth and the previous one,
        // or the starting place for the first.
        const Math::Point start = walk(s.gap);
        if (!isOn())
            return;
        const Math::Point end = walk(length);
        if (!isOn())
            return;
        placed.push_back(start);
        placed.push_back(end);
        // This is the start after the first tooth's own gap, so changing that gap also shifts
        // where the other side begins.
        if (!started && backward)
            anchor = start;
        started = true;
    }
}

// Spans a plane through a front point and one point on each side, each midway between an upper and
// a lower tooth point. All four lists must hold points, which also makes the front() calls valid;
// otherwise the default plane is returned.
Math::Plane FiorelliArch::GetReferencePlane() const
{
    Math::Plane plane;
    if (!IsComplete())
        return plane;
    const auto midpoint = [](const Math::Point& a, const Math::Point& b) { return a + (b - a) * 0.5f; };
    const auto isTooth = [this](int list, std::size_t k) {
        const std::vector<Math::Point>& points = m_ToothPoints[list];
        return 2 * k + 1 < points.size() && !IsMissingPair(points[2 * k], points[2 * k + 1]);
    };
    // The last tooth (from the second molar inwards) present in both jaws of one side.
    const auto sidePoint = [&](int upperList, int lowerList) {
        // Stopping at 1 leaves out the tooth next to the midline, and it lets the unsigned k end
        // the loop, as a test for k >= 0 would always hold.
        for (std::size_t k = 6; k >= 1; --k)
            if (isTooth(upperList, k) && isTooth(lowerList, k))
                return midpoint(m_ToothPoints[upperList][2 * k], m_ToothPoints[lowerList][2 * k]);
        return Math::Point();
    };
    const Math::Point front = midpoint(m_ToothPoints[0].front(), m_ToothPoints[3].front());
    plane.SetFromPoints(front, sidePoint(1, 3), sidePoint(0, 2));
    return plane;
}

// Builds a frame in the middle of a tooth's pair, with one axis along the pair and the others
// derived from the plane's normal. The lists come from the caller but must use the same order and
// pairing as m_ToothPoints. An unknown code, an incomplete arch or a list too short for the tooth
// gives a default matrix.
Math::Matrix FiorelliArch::GetToothMatrix(int code, const Math::Plane& plane, const PointLists& lists) const
{
    Math::Matrix frame;
    const int index = IndexOfCode(code);
    if (!IsComplete() || index < 0)
        return frame;
    // Quadrants 1 and 4 run their pairs from start to end, quadrants 2 and 3 from end to start.
    static constexpr int ListOfQuadrant[4] = {0, 1, 3, 2};
    const int quadrant = index / TeethPerQuadrant;
    const std::vector<Math::Point>& points = lists[static_cast<std::size_t>(ListOfQuadrant[quadrant])];
    const std::size_t k = static_cast<std::size_t>(index % TeethPerQuadrant);
    const bool reversed = quadrant == 1 || quadrant == 2;
    if (2 * k + 1 >= points.size())
        return frame;
    // Index 18 is quadrant slot 2 and place 2, so it reads list 3 from point 5 to point 4.
    const Math::Point& first = points[reversed ? 2 * k + 1 : 2 * k];
    const Math::Point& second = points[reversed ? 2 * k : 2 * k + 1];
    const Math::Vector along = Math::Normalized(second - first);
    const Math::Vector across = Math::Normalized(Math::Vector(plane.normal)).Cross(along);
    const Math::Vector up = along.Cross(across);
    // No frame can be built when the pair has no direction or runs along the plane's normal.
    if (along.Length() == 0.0f || across.Length() == 0.0f)
        return frame;
    Math::Matrix turn;
    turn.SetRotationFromAxes(across, up);
    turn.Invert();
    const Math::Point middle = first + (second - first) * 0.5f;
    frame.Translate(middle.x, middle.y, middle.z);
    frame.Multiply(turn);
    return frame;
}

ArchToothSpheres FiorelliArch::GetToothSpheres(bool upper) const
{
    // The quadrant laid out towards the curve's end first (list 1 or 3), as the arch curves do.
    return upper ? ArchToothSpheres(m_Scene, TeethPerQuadrant, 0)
                 : ArchToothSpheres(m_Scene, 2 * TeethPerQuadrant, 3 * TeethPerQuadrant);
}

int FiorelliArch::FindToothAt(float x, float y, const Math::Matrix& view) const
{
    const int upper = GetToothSpheres(true).FindToothAt(x, y, view);
    // The upper jaw is asked first and wins when spheres of both jaws lie under the cursor.
    return upper >= 0 ? upper : GetToothSpheres(false).FindToothAt(x, y, view);
}

int FiorelliArch::PickPoint(bool upper, float x, float y, const Math::Matrix& view) const
{
    const std::vector<Math::Point>& curve = GetCurve(upper);
    // Points are tested before the line: they lie on it, so the line test would otherwise claim
    // them too.
    const int point = FindProjectedPoint(curve, view, x, y);
    if (point >= 0)
        return point;
    return IsOnProjectedPolyline(curve, view, x, y) ? WholeCurve : -1;
}

// Shifts one curve point or the whole curve by delta; any other index outside the curve is ignored
// before an undo step is made.
void FiorelliArch::MovePoint(bool upper, int index, const Math::Vector& delta, bool record)
{
    std::vector<Math::Point>& curve = GetCurve(upper);
    if (index != WholeCurve && (index < 0 || index >= static_cast<int>(curve.size())))
        return;
    if (record) {
        // The command is created before the points move and is then handed to the history manager.
        // If memory runs out, the move still goes ahead, only without an undo step.
        auto* command = new (std::nothrow) History::Arches::HistoryCommandFiorelliArch(nullptr, this);
        if (!command)
            Utils::WriteLog("FiorelliArch::MovePoint memory error");
        else
            History::HistoryManager::GetInstance()->AddCommand(command);
    }
    if (index == WholeCurve)
        for (Math::Point& p : curve)
            p += delta;
    else
        curve[static_cast<std::size_t>(index)] += delta;
    // The teeth are laid out again before the scene is told, so that its refresh finds positions
    // matching the moved curve.
    UpdateCurves();
    if (m_Scene) {
        m_Scene->UpdateGeometry();
        m_Scene->StateModified();
    }
}

} // namespace Tovo::Arches

// Teeth on the bracket wires: the bracketed teeth of each jaw laid out along the jaw arch's form
// from its middle, with the neighbours pushed apart along the wire until they no longer touch.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <cmath>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Math::Point;
using Math::Vector;

// Distances and steps of the layout (mm).
constexpr float NoWidthDistance = 1.4f;
constexpr float NoWidthPreviousWidth = 2.0f;
constexpr float WidthShare = 0.7f;
constexpr float ResetShare = 0.3f;
constexpr float CoarseStep = 0.2f;
constexpr float FineStep = 0.025f;

// A position on the wire: walking segment k of the wire in one direction from near (a point of
// the segment) towards the segment's far end, with acc the length walked before near.
struct WireCursor {
    int segment = 0;
    Point near;
    float acc = 0.0f;
};

// One jaw's wire and the walks along it.
class Wire {
public:
    explicit Wire(std::vector<Point> points) : m_Points(std::move(points)) {}

    int SegmentCount() const { return static_cast<int>(m_Points.size()) - 1; }
    const Point& At(int i) const { return m_Points[static_cast<std::size_t>(i)]; }

    float Length() const
    {
        float length = 0.0f;
        for (int k = 0; k < SegmentCount(); ++k)
            length += (At(k + 1) - At(k)).Length();
        return length;
    }

    // The cursor at arc length target from the first point; false when the wire does not reach it.
    bool CursorAt(float target, WireCursor& cursor) const
    {
        if (target < 0.0f)
            return false;
        float before = 0.0f;
        for (int k = 0; k < SegmentCount(); ++k) {
            const Vector step = At(k + 1) - At(k);
            const float length = step.Length();
            if (before + length >= target) {
                cursor.segment = k;
                cursor.near = length > 0.0f ? At(k) + step * ((target - before) / length) : At(k);
                cursor.acc = 0.0f;
                return true;
            }
            before += length;
        }
        return false;
    }

    // The far end of the cursor's segment in the walking direction.
    const Point& FarEnd(const WireCursor& cursor, bool forward) const
    {
        return At(forward ? cursor.segment + 1 : cursor.segment);
    }

    // Moves the cursor on until target lies on its segment and gives the point there; false when
    // the wire ends first.
    bool Reach(WireCursor& cursor, bool forward, float target, Point& point) const
    {
        for (;;) {
            const Vector rest = FarEnd(cursor, forward) - cursor.near;
            const float length = rest.Length();
            if (target <= cursor.acc + length) {
                point = cursor.near + Math::Normalized(rest) * (target - cursor.acc);
                return true;
            }
            const int next = cursor.segment + (forward ? 1 : -1);
            if (next < 0 || next >= SegmentCount())
                return false;
            cursor.acc += length;
            cursor.near = FarEnd(cursor, forward);
            cursor.segment = next;
        }
    }

    // The wire's direction angle at point on segment k, against the y axis (degrees).
    float AngleAt(int k, const Point& point) const
    {
        const Point& start = At(k);
        const Point& end = At(k + 1);
        const Point& before = At(k > 0 ? k - 1 : 0);
        const Point& after = At(k + 2 <= SegmentCount() ? k + 2 : SegmentCount());
        const float length = (end - start).Length();
        const float ratio = length > 0.0f ? (point - start).Length() / length : 0.0f;
        return Geometry::GetWireDirectionAngle(before, start, end, after, ratio, Vector(0.0f, 1.0f, 0.0f));
    }

private:
    std::vector<Point> m_Points;
};

// A quadrant walked in index order along the wire in one direction.
struct WireSide {
    int firstTooth;
    bool forward;
};

} // namespace

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::GetToothWirePlacement(const Brackets::BracketTooth& tooth)
{
    const Brackets::BracketSettings& wire = tooth.GetSettings();
    const Point first = tooth.GetMeasurementPoint(0).point;
    const Point second = tooth.GetMeasurementPoint(1).point;
    const Point centre = first + (second - first) * 0.5f;
    // The contact line turned about z onto the wire's direction at the tooth: both directions
    // are read as angles from the y axis, as the wire angle is.
    const Vector contact = second - first;
    const float contactAngle =
        static_cast<float>(std::atan2(-static_cast<double>(contact.x), static_cast<double>(contact.y)) * 180.0 /
                           3.141592653589793);
    Math::Matrix placement;
    placement.Translate(wire.wirePoint.point.x, wire.wirePoint.point.y, wire.wirePoint.point.z);
    placement.RotateZ(wire.wireValue - contactAngle);
    placement.Translate(-centre.x, -centre.y, -centre.z);
    return placement;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CheckTeethOnWireCollision(int previousIndex, int index)
{
    Brackets::BracketTooth* previous = GetTooth(previousIndex);
    Brackets::BracketTooth* tooth = GetTooth(index);
    GeometryObject* previousObject = GetObjectOfTooth(static_cast<unsigned>(previousIndex));
    GeometryObject* object = GetObjectOfTooth(static_cast<unsigned>(index));
    if (!previous || !tooth || !previousObject || !object ||
        !GeometryObjectTypes::IsToothId(static_cast<unsigned>(previousObject->GetObjectId())) ||
        !GeometryObjectTypes::IsToothId(static_cast<unsigned>(object->GetObjectId())))
        return false;
    // Each tooth stands on the wire by its contact points; one without them is not tested.
    for (const Brackets::BracketTooth* t : {previous, tooth})
        if (!t->IsMeasurementPointSet(0) || !t->IsMeasurementPointSet(1))
            return false;
    previousObject->CalculateBoundBox();
    object->CalculateBoundBox();
    return CheckBoundBoxesCollision(previousObject, previousObject->GetBoundBox(), GetToothWirePlacement(*previous),
                                    object, object->GetBoundBox(), GetToothWirePlacement(*tooth));
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateTeethOnWires()
{
    const bool checkCollisions = m_TeethOnWiresThreaded;
    const bool resetPositions = checkCollisions && m_TeethOnWiresOption != 0;
    const int finalValue = static_cast<int>(m_BracketTeeth.size()) + 1;
    Utils::Progress* progress = checkCollisions ? m_Progress : nullptr;
    Utils::ProgressScope scope(progress, finalValue);
    if (progress)
        progress->SetRange(0, finalValue);
    int steps = 0;

    if (checkCollisions) {
        History::HistorySet* set = m_TeethOnWiresSet;
        const bool ownSet = !set;
        if (ownSet)
            set = new (std::nothrow) History::HistorySet();
        if (!set) {
            Utils::WriteLog("Geometry::CalculateTeethOnWires memory error");
            return false;
        }
        m_TeethOnWiresSet = set;
        for (const auto& entry : m_BracketTeeth) {
            if (!entry.second)
                continue;
            auto* command = new (std::nothrow) History::Brackets::HistoryCommandBracketSettings(set, entry.second);
            if (command)
                set->AddCommand(command);
        }
        if (ownSet && set->GetCommandCount() > 0) {
            History::HistoryManager::GetInstance()->PushSet(set);
        } else if (ownSet) {
            // No bracket tooth: no undo step.
            delete set;
            m_TeethOnWiresSet = nullptr;
        }
    }

    const auto takesPart = [this](int index) -> Brackets::BracketTooth* {
        Brackets::BracketTooth* tooth = GetTooth(index);
        GeometryObject* object = GetObjectOfTooth(static_cast<unsigned>(index));
        if (!tooth || !tooth->IsBracketUsed() || !object ||
            !GeometryObjectTypes::IsToothId(static_cast<unsigned>(object->GetObjectId())))
            return nullptr;
        return tooth;
    };
    const auto widthOf = [this](int index, float& width) {
        const auto found = m_ToothMeasurements.find(index);
        if (found == m_ToothMeasurements.end() || !found->second)
            return false;
        width = found->second->GetValue();
        return true;
    };

    const Arches::Arch* arches[2] = {m_MaxillaArch, m_MandibleArch};
    // Per jaw: the first side from the middle, then the second side from the anchor.
    const WireSide sides[2][2] = {{{0, false}, {8, true}}, {{16, true}, {24, false}}};
    for (int jaw = 0; jaw < 2; ++jaw) {
        const Arches::Arch* arch = arches[jaw];
        if (!arch || !arch->GetParameters().form)
            continue;
        std::vector<Point> points;
        // The form under the arch's scale alone: moving or turning the arch leaves the wire.
        const Point& scale = arch->GetParameters().scale;
        for (const Point& p : arch->GetParameters().form->points)
            points.emplace_back(p.x * scale.x, p.y * scale.y, p.z * scale.z);
        const Wire wire(std::move(points));
        WireCursor middle;
        if (wire.SegmentCount() < 1 ||
            !wire.CursorAt(wire.Length() * 0.5f + arch->GetParameters().middlePointOffset, middle)) {
            Utils::WriteLog("Geometry::CalculateTeethOnWires the middle of the wire lies outside it");
            continue;
        }

        bool anchored = false;
        WireCursor anchor = middle;
        float previousWidth = 0.0f;
        float firstSideWidth = 0.0f;
        int firstSideTooth = sides[jaw][0].firstTooth;
        for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
            const WireSide& side = sides[jaw][sideIndex];
            WireCursor cursor = sideIndex == 0 ? middle : anchor;
            int predecessor = -1;
            if (sideIndex == 1) {
                predecessor = firstSideTooth;
                previousWidth = firstSideWidth;
            }
            float target = 0.0f;
            for (int index = side.firstTooth; index < side.firstTooth + 8; ++index) {
                Brackets::BracketTooth* tooth = takesPart(index);
                if (!tooth)
                    continue;
                Brackets::BracketSettings& settings = tooth->GetSettings();
                // A tooth the wire does not reach keeps its values.
                const Brackets::BracketSettings before = settings;
                float width = 0.0f;
                const bool measured = widthOf(index, width);
                float distance = settings.distanceToPrevious;
                float advance = 0.0f;
                if (predecessor < 0) {
                    // The first side's first tooth: its own predecessor, never reset.
                    predecessor = index;
                    firstSideTooth = index;
                    if (distance < 0.0f) {
                        if (!measured) {
                            distance = NoWidthDistance;
                            previousWidth = NoWidthPreviousWidth;
                        } else {
                            distance = WidthShare * width;
                            settings.distanceToPrevious = distance;
                            previousWidth = width;
                        }
                    }
                    firstSideWidth = previousWidth;
                    advance = distance;
                } else {
                    if (distance < 0.0f || resetPositions) {
                        if (!measured) {
                            distance = NoWidthDistance;
                            previousWidth = NoWidthPreviousWidth;
                        } else {
                            distance = WidthShare * (previousWidth + width);
                            settings.distanceToPrevious = distance;
                            previousWidth = width;
                        }
                    }
                    advance = resetPositions ? ResetShare * distance : distance;
                }
                target += advance;

                bool collided = false;
                bool fine = false;
                WireCursor saved = cursor;
                float savedTarget = target;
                float savedAdvance = advance;
                bool placed = false;
                for (;;) {
                    Point point;
                    if (!wire.Reach(cursor, side.forward, target, point))
                        break;
                    settings.wirePoint.point = point;
                    settings.wireValue = wire.AngleAt(cursor.segment, point);
                    if (checkCollisions && predecessor != index && CheckTeethOnWireCollision(predecessor, index)) {
                        saved = cursor;
                        savedTarget = target;
                        savedAdvance = advance;
                        collided = true;
                        const float step = fine ? FineStep : CoarseStep;
                        advance += step;
                        settings.distanceToPrevious = advance;
                        target += step;
                        continue;
                    }
                    if (checkCollisions && collided && !fine) {
                        cursor = saved;
                        target = savedTarget;
                        advance = savedAdvance;
                        settings.distanceToPrevious = advance;
                        fine = true;
                        continue;
                    }
                    placed = true;
                    break;
                }
                if (!placed) {
                    settings.distanceToPrevious = before.distanceToPrevious;
                    settings.wirePoint = before.wirePoint;
                    settings.wireValue = before.wireValue;
                    break;
                }
                ++steps;
                if (progress)
                    progress->SetValue(steps);
                if (!anchored) {
                    anchored = true;
                    anchor = cursor;
                    anchor.near = settings.wirePoint.point;
                    anchor.acc = 0.0f;
                }
                predecessor = index;
                // The next tooth's target counts from here.
                cursor.acc -= target;
                target = 0.0f;
            }
        }
    }
    return true;
}

} // namespace Tovo::Geometry

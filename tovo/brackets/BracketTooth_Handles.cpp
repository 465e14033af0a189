// The handles of a placed bracket in the 3D view: the X handle moves it mesio-distally, the Y
// handle along the crown contour, the angulation ring turns it; the sagittal and axial rings
// belong to the after mode. Cursor positions are the view's normalised coordinates and the view
// matrix given maps the tooth's coordinates to them.

#include "tovo/brackets/BracketTooth.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/KeyboardState.h"
#include "tovo/utils/Log.h"

#include <Qt>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace Tovo::Brackets {

using Math::Matrix;
using Math::Point;
using Math::Vector;

namespace {

// A cursor this near (view plane) to a straight handle or a ring chord hits it.
constexpr float StraightHitDistance = 0.03f;
constexpr float ChordHitDistance = 0.02f;
// Shift makes a straight-handle drag this many times finer.
constexpr float FineDragDivisor = 20.0f;

Point Flat(const Point& p, const Matrix& view)
{
    Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

// The cursor with depth 0.
Point CursorOnViewPlane(Point p)
{
    p.z = 0.0f;
    return p;
}

// The vertical plane through the view-plane points a and b.
Math::Plane VerticalPlane(const Point& a, const Point& b)
{
    Math::Plane plane;
    plane.SetFromPoints(a, b, b + Vector(0.0f, 0.0f, 1.0f));
    return plane;
}

// Whether the cursor (view plane) lies on the segment from a to b (view plane): nearer than
// tolerance to the vertical plane through them and no farther from either end than they lie
// apart.
bool HitsSegment(const Point& a, const Point& b, const Point& cursor, float tolerance)
{
    const float length = (b - a).Length();
    if (!(length > 0.0f))
        return false;
    return VerticalPlane(a, b).Distance(cursor) < tolerance && (cursor - a).Length() <= length &&
           (cursor - b).Length() <= length;
}

// The two directions that span a ring, each scaled to the ring's radius.
struct RingAxes {
    Vector u;
    Vector w;
};

Vector Scaled(const Vector& v)
{
    return Math::Normalized(v) * BracketTooth::RingRadius;
}

// The negated unit normal of the plane through ring points 3, 1 and 0.
Vector RingNormal(const BracketSettings& settings)
{
    Math::Plane plane;
    plane.SetFromPoints(settings.GetRingPoint(3), settings.GetRingPoint(1), settings.GetRingPoint(0));
    return -Vector(plane.normal);
}

RingAxes AxesOfRing(const BracketSettings& settings, int ring)
{
    const Point r0 = settings.GetRingPoint(0), r1 = settings.GetRingPoint(1), r2 = settings.GetRingPoint(2),
                r3 = settings.GetRingPoint(3);
    switch (ring) {
    case BracketTooth::SagittalRing:
        return {Scaled(r1 - r2), Scaled(RingNormal(settings))};
    case BracketTooth::AxialRing:
        return {Scaled(r1 - r3), Scaled(RingNormal(settings))};
    default:
        return {Scaled(r1 - r3), Scaled(r0 - r1)};
    }
}

// Whether the cursor lies on the ring (36 chords of 10 degrees around ring point 1); depth takes
// the depth of the chord's end at the larger angle for the angulation ring, at the smaller one
// for the others.
bool HitsRing(const BracketSettings& settings, int ring, const Matrix& view, const Point& cursor, float& depth)
{
    const Point centre = settings.GetRingPoint(1);
    const RingAxes axes = AxesOfRing(settings, ring);
    const auto at = [&](int degrees) {
        const float angle = static_cast<float>(degrees) * BracketTooth::DegreesToRadians;
        return centre + axes.u * std::sin(angle) + axes.w * std::cos(angle);
    };
    for (int degrees = 0; degrees < 360; degrees += 10) {
        const Point from = at(degrees), to = at(degrees + 10);
        if (!HitsSegment(Flat(from, view), Flat(to, view), cursor, ChordHitDistance))
            continue;
        depth = (ring == BracketTooth::AngulationRing ? to : from).Transform(view).z;
        return true;
    }
    return false;
}

// The scene's teeth-on-wires mode after a finished segmentation turns every drag around.
bool DragsReversed(const Geometry::Geometry* owner)
{
    return owner && owner->GetParameters().teethOnWiresShown && owner->GetSegmentationStage() >= 4;
}

} // namespace

// ----------------------------------------------------------------------------------------------
int BracketTooth::HitTestHandles(const Matrix& view, const Point& cursor, float& depth)
{
    if (!m_Settings.bracketUsed || !HasMeasurementPoints())
        return NoHandle;
    m_DragHandle = NoHandle;
    if (m_ContourSegments.empty())
        return NoHandle;
    const Point at = CursorOnViewPlane(cursor);
    const Point f0 = m_Settings.GetBracketFramePoint(0);
    // A straight handle runs from the frame end mirrored through the bracket point to the end.
    const auto straight = [&](int end) {
        const Point f = m_Settings.GetBracketFramePoint(end);
        const Point start = f0 + (f0 - f);
        if (!HitsSegment(Flat(start, view), Flat(f, view), at, StraightHitDistance))
            return false;
        depth = start.Transform(view).z;
        return true;
    };
    if (m_Settings.showYAxis && straight(2))
        m_DragHandle = YHandle;
    else if (m_Settings.showXAxis && straight(1))
        m_DragHandle = XHandle;
    else if (m_Settings.showZAxis && HitsRing(m_Settings, AngulationRing, view, at, depth))
        m_DragHandle = AngulationRing;
    else if (m_Settings.showSagittalRing && HitsRing(m_Settings, SagittalRing, view, at, depth))
        m_DragHandle = SagittalRing;
    else if (m_Settings.showAxialRing && HitsRing(m_Settings, AxialRing, view, at, depth))
        m_DragHandle = AxialRing;
    return m_DragHandle;
}

// ----------------------------------------------------------------------------------------------
float BracketTooth::GetCursorAngle(const Matrix& view, Point centre, Vector u, Vector v, Point cursor) const
{
    u.Normalize();
    v.Normalize();
    Math::Plane ring;
    ring.SetFromPoints(centre, centre + v, centre + u);
    Matrix back = view;
    if (!back.Invert())
        back = view;
    const Point nearPoint = Point(cursor.x, cursor.y, -0.75f).Transform(back);
    const Point farPoint = Point(cursor.x, cursor.y, -0.5f).Transform(back);
    const Vector l = Math::Normalized(ring.IntersectLine(nearPoint, farPoint) - centre);
    const float c = l.Dot(-u);
    float angle = c > 1.0f ? 0.0f : c < -1.0f ? 180.0f : std::acos(c) / BracketTooth::DegreesToRadians;
    if (l.Dot(v) < 0.0f)
        angle = 360.0f - angle;
    return angle - 90.0f;
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::RecordSettingsStep()
{
    auto* command = new (std::nothrow) History::Brackets::HistoryCommandBracketSettings(nullptr, this);
    if (!command)
        Utils::WriteLog("BracketTooth::RecordSettingsStep memory error");
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::DragBracket(Geometry::GeometryObject* tooth, const Matrix& view, const Point& previousCursor,
                               const Point& currentCursor, bool firstMove)
{
    if (!m_Settings.bracketUsed || !HasMeasurementPoints() || m_Settings.accepted)
        return;
    const bool reversed = DragsReversed(m_Owner);
    switch (m_DragHandle) {
    case XHandle:
    case YHandle: {
        if (m_Settings.afterMode) {
            if (m_Owner) {
                m_Owner->UpdateDrawing();
                m_Owner->UpdateState();
            }
            return;
        }
        const Point f0 = m_Settings.GetBracketFramePoint(0);
        const Point f = m_Settings.GetBracketFramePoint(m_DragHandle == YHandle ? 2 : 1);
        const Point p0 = Flat(f0, view), p = Flat(f, view);
        const Math::Plane plane = VerticalPlane(p0, p);
        // The cursors projected onto that plane, at depth 0.
        const auto onPlane = [&plane](const Point& cursor) {
            return CursorOnViewPlane(plane.ProjectPoint(CursorOnViewPlane(cursor)));
        };
        const Vector motion = onPlane(currentCursor) - onPlane(previousCursor);
        float step = motion.Length();
        if (Utils::KeyboardState::GetInstance().IsPressed(Qt::Key_Shift))
            step /= FineDragDivisor;
        const float k = Math::Normalized(motion).Dot(Math::Normalized(p - p0));
        if (m_DragHandle == YHandle) {
            // The step along the handle in the tooth's millimetres.
            const Point q0 = f0.Transform(view), q = f.Transform(view);
            Matrix back = view;
            if (!back.Invert())
                back = view;
            step = (q0.Transform(back) - (q0 + Math::Normalized(q - q0) * step).Transform(back)).Length();
        }
        if (reversed)
            step = -step;
        if (firstMove)
            RecordSettingsStep();
        if (m_Owner)
            m_Owner->StateModified();
        if (m_DragHandle == YHandle)
            m_Settings.SetContourPosition(std::min(m_Settings.contourPosition - k * step, m_ContourWalkLength));
        else
            m_Settings.SetMesioDistalRatio(m_Settings.mesioDistalRatio - k * step);
        m_Moved = true;
        return;
    }
    case AngulationRing: {
        Matrix ringView = view;
        Matrix placement;
        if (m_Owner && m_Owner->GetParameters().teethOnWiresShown && tooth) {
            m_Owner->GetObjectMatrix(placement, tooth->GetObjectId());
            Matrix inverse = placement;
            if (inverse.Invert())
                ringView.Multiply(inverse);
        }
        if (firstMove)
            for (int i = 0; i < 4; ++i)
                m_DragPoints[i] = m_Settings.GetRingPoint(i).Transform(placement);
        const float angle = GetCursorAngle(ringView, m_DragPoints[1], Scaled(m_DragPoints[1] - m_DragPoints[3]),
                                           Scaled(m_DragPoints[0] - m_DragPoints[1]), currentCursor);
        float step = 0.0f;
        if (firstMove) {
            m_DragStartAngle = m_DragAngle = angle;
            m_RingAngleSum = 0.0f;
            m_Rotating = !m_Settings.afterMode;
            RecordSettingsStep();
        } else {
            m_DragAngle = angle < m_DragStartAngle ? angle + 360.0f : angle;
            step = (m_DragAngle - m_DragStartAngle) - m_RingAngleSum;
            m_RingAngleSum = m_DragAngle - m_DragStartAngle;
        }
        if (m_Owner)
            m_Owner->StateModified();
        if (reversed)
            step = -step;
        if (!m_Settings.afterMode)
            m_Settings.SetAngulation(m_Settings.GetAngulation() - step);
        if (m_Owner)
            m_Owner->UpdateState();
        m_Moved = true;
        return;
    }
    case SagittalRing:
    case AxialRing: {
        const bool sagittal = m_DragHandle == SagittalRing;
        float& start = sagittal ? m_SagittalStartAngle : m_AxialStartAngle;
        float& current = sagittal ? m_SagittalAngle : m_AxialAngle;
        float& sum = sagittal ? m_SagittalAngleSum : m_AxialAngleSum;
        const RingAxes axes = AxesOfRing(m_Settings, m_DragHandle);
        const float angle = GetCursorAngle(view, m_Settings.GetRingPoint(1), axes.u, axes.w, currentCursor);
        if (firstMove) {
            start = current = angle;
            sum = 0.0f;
            m_Rotating = false;
            RecordSettingsStep();
        } else {
            current = angle < start ? angle + 360.0f : angle;
            sum = current - start;
        }
        if (m_Owner)
            m_Owner->StateModified();
        (sagittal ? m_SagittalChanged : m_AxialChanged) = true;
        if (m_Owner) {
            m_Owner->UpdateDrawing();
            m_Owner->UpdateState();
            m_Owner->UpdateState();
        }
        m_Moved = true;
        return;
    }
    default:
        return;
    }
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::EndDrag()
{
    if (!m_Settings.bracketUsed || !HasMeasurementPoints())
        return;
    if (m_Settings.afterMode) {
        const auto store = [this](bool& changed, float value, void (BracketSettings::*set)(float)) {
            if (!changed)
                return;
            (m_Settings.*set)(value);
            if (m_Owner) {
                m_Owner->UpdateDrawing();
                m_Owner->UpdateState();
            }
            changed = false;
        };
        store(m_SagittalChanged, m_Settings.valueAroundSagittal, &BracketSettings::SetValueAroundSagittal);
        store(m_AxialChanged, m_Settings.valueAroundAxial, &BracketSettings::SetValueAroundAxial);
    }
    m_Rotating = false;
    m_Moved = false;
}

} // namespace Tovo::Brackets

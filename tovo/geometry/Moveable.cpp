/*
 * Turns cursor input on an item's handles into moves, turns and scalings, for single items and
 * groups alike. The handle found by HitTestManipulator is kept in activeHandle; the drag methods
 * read it, work out one step and pass it through ForEachItem to the Moveable items reached. Moves
 * and turns go into objectMatrix and carry the manipulator points along, while scaling goes into
 * placementMatrix. A drag needs its start call first, since that sets the angles and distances
 * which later steps build on and the text methods print. Where history is recorded, the snapshot
 * is taken before the parameters change.
 */
#include "tovo/geometry/Moveable.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/KeyboardState.h"
#include "tovo/utils/Log.h"
#include "tovo/geometry/MoveableAngles.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

namespace Tovo::Geometry {

namespace {

using Math::Matrix;
using Math::Normalized;
using Math::Point;
using Math::Vector;

// Distance from a segment's line, in flattened view coordinates, at which the cursor no longer
// counts as on it.
constexpr float PickTolerance = 0.03f;
constexpr float RingRadius = 10.0f;

using MoveableAngles::ToDegrees;
using MoveableAngles::ToRadians;

bool IsArrow(int handle) { return handle == Moveable::XArrow || handle == Moveable::ZArrow || handle == Moveable::YArrow; }

// Dropping the depth makes distances measure what is seen on the screen: two points exactly behind
// one another come out at distance 0.
Point ToScreen(const Point& p, const Matrix& view)
{
    Point s = p.Transform(view);
    s.z = 0.0f;
    return s;
}

// Screen test of the segment a-b against the pick point q (x, y): close to the segment's line
// and not beyond either end. inclusive lets the end distances equal the segment length.
bool HitsSegment(const Point& a, const Point& b, const Matrix& view, const Point& cursor, bool inclusive)
{
    const Point sa = ToScreen(a, view);
    const Point sb = ToScreen(b, view);
    const Point q(cursor.x, cursor.y, 0.0f);
    // The cross product with the view axis is the perpendicular on the screen: a segment running
    // (3, 4) gets (4, -3). It is zero for a segment seen end-on, which has no direction to
    // normalise and so is never hit.
    Vector normal = (sb - sa).Cross(Vector(0.0f, 0.0f, 1.0f));
    if (normal.Length() == 0.0f)
        return false;
    normal.Normalize();
    if (std::fabs(normal.Dot(q - sa)) >= PickTolerance)
        return false;
    // The test above accepts the whole infinite line. With a segment of length 10, a cursor on
    // that line but 11 away from one end is refused here.
    const float length = sa.Distance(sb);
    const float da = sa.Distance(q);
    const float db = sb.Distance(q);
    return inclusive ? (da <= length && db <= length) : (da < length && db < length);
}

// Starts at w and turns towards u: 0 degrees gives pivot + w, 90 degrees pivot + u. Both vectors
// must already have the ring's radius as their length.
Point RingPoint(const Point& pivot, const Vector& u, const Vector& w, double degrees)
{
    const double radians = ToRadians(degrees);
    return pivot + u * static_cast<float>(std::sin(radians)) + w * static_cast<float>(std::cos(radians));
}

// First chord of the ring (u, w scaled to the ring radius) that the cursor hits; -1 when none.
int HitRing(const Point& pivot, const Point& uAxis, const Point& wAxis, const Matrix& view, const Point& cursor,
            int step, bool inclusive)
{
    const Vector u = Normalized(Vector(uAxis)) * RingRadius;
    const Vector w = Normalized(Vector(wAxis)) * RingRadius;
    // A chord spans 10 degrees whatever the step, so a step of 10 lays 36 chords end to end, while
    // a step of 1 makes them overlap and returns the start angle to the degree.
    for (int c = 0; c < 360; c += step) {
        if (HitsSegment(RingPoint(pivot, u, w, c), RingPoint(pivot, u, w, c + 10), view, cursor, inclusive))
            return c;
    }
    return -1;
}

Matrix Translation(const Vector& v)
{
    Matrix t;
    t.Translate(v.x, v.y, v.z);
    return t;
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix result = a;
    result.Multiply(b);
    return result;
}

// T(p) x R^-1 x step x R x T(-p): a rotation step expressed in the frame R, about the point p.
Matrix AboutPivotInFrame(const Point& p, const Matrix& frame, const Matrix& step)
{
    Matrix inverse = frame;
    inverse.Invert();
    // The factors act on a point from right to left: p goes to the origin, the point is taken into
    // the frame, stepped, taken back and returned to p. The pivot itself therefore maps to itself
    // and does not drift during a drag.
    Matrix n = Translation(Vector(p));
    n.Multiply(inverse);
    n.Multiply(step);
    n.Multiply(frame);
    n.Translate(-p.x, -p.y, -p.z);
    return n;
}

// Angle in degrees (0-360) of direction v measured from `from`, positive towards `towards`.
float AngleOf(const Vector& v, const Vector& from, const Vector& towards)
{
    const float dot = v.Dot(Normalized(from));
    double angle;
    // Rounding can push the product of two unit vectors slightly past 1 or -1, where acos would
    // give NaN.
    if (dot > 1.0f)
        angle = 0.0;
    else if (dot < -1.0f)
        angle = 180.0;
    else
        angle = ToDegrees(std::acos(static_cast<double>(dot)));
    // acos covers only 0 to 180, so the sign along towards picks the half. A v pointing straight
    // away from towards gives 90 first and 360 - 90 = 270 here. Only the sign counts, so towards
    // need not be a unit vector.
    if (v.Dot(towards) < 0.0f)
        angle = 360.0 - angle;
    return static_cast<float>(angle);
}

// Intersects the pick ray of the cursor with the plane through pivot with the given normal and
// returns the unit direction from the pivot to the hit; false when the ray runs in the plane.
bool PickDirection(const Matrix& view, const Point& cursor, const Point& pivot, const Vector& normal, Vector& direction)
{
    Matrix inverse = view;
    if (!inverse.Invert())
        return false;
    // Two depths under the same cursor position give two points on the pick ray; t below may fall
    // outside 0 to 1, because the ray is used as an endless line.
    const Point p0 = Point(cursor.x, cursor.y, -0.75f).Transform(inverse);
    const Point p1 = Point(cursor.x, cursor.y, -0.5f).Transform(inverse);
    const Vector ray = p1 - p0;
    const float denominator = normal.Dot(ray);
    if (denominator == 0.0f)
        return false;
    // The length of normal cancels out in this quotient, so callers may pass handle axes that are
    // not normalised.
    const float t = normal.Dot(pivot - p0) / denominator;
    direction = Normalized(Vector((p0 + ray * t) - pivot));
    return true;
}

// The view frame: unit up and right vectors of the screen in world space.
void ViewFrame(const Matrix& view, Vector& up, Vector& right)
{
    Matrix inverse = view;
    inverse.Invert();
    const Point o = Point(0.0f, 0.0f, 0.0f).Transform(inverse);
    up = Normalized(Point(0.0f, 1.0f, 0.0f).Transform(inverse) - o);
    right = Normalized(Point(1.0f, 0.0f, 0.0f).Transform(inverse) - o);
    // The second cross product removes whatever part of up lies along right, so the pair is
    // exactly perpendicular; right keeps its direction.
    const Vector n = right.Cross(up);
    up = Normalized(n.Cross(right));
}

Matrix ViewFrameRotation(const Matrix& view)
{
    Vector up, right;
    ViewFrame(view, up, right);
    Matrix frame;
    frame.SetRotationFromAxes(up, right);
    return frame;
}

QString Translated(const char* text) { return QCoreApplication::translate("Moveable", text); }

std::wstring Format(const wchar_t* format, ...)
{
    wchar_t buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vswprintf(buffer, 256, format, arguments);
    va_end(arguments);
    // vswprintf returns a negative value when the text does not fit into 256 characters with its
    // terminator, so an overlong text comes back empty, not cut off.
    return written < 0 ? std::wstring() : std::wstring(buffer);
}

} // namespace

Moveable::Moveable(Geometry* owner) : owner(owner) {}

int& Moveable::GetGroupId() { return GetParameters()->groupId; }

const int& Moveable::GetGroupId() const { return GetParameters()->groupId; }

Point Moveable::GetPivot() const { return GetParameters()->GetPivot(); }

// Tests X, Z and Y in that order, each arrow before the ring of the same axis, and the first hit
// wins where handles overlap on the screen. Holding Control and Shift together switches picking
// off. The result is only returned; storing it in activeHandle is up to the caller.
int Moveable::HitTestManipulator(const Matrix& view, const Point& cursor, bool withRings)
{
    const auto& keys = Utils::KeyboardState::GetInstance();
    if (keys.IsPressed(Qt::Key_Control) && keys.IsPressed(Qt::Key_Shift))
        return 0;
    const Point pivot = GetPivot();
    if (HitsSegment(pivot, pivot + Vector(xAxisHandle), view, cursor, false))
        return XArrow;
    if (withRings) {
        const int chord = HitRing(pivot, yAxisHandle, zAxisHandle, view, cursor, 1, true);
        if (chord >= 0) {
            // The one side effect of the test: the start of the chord hit on the X ring is kept in
            // the parameters.
            GetParameters()->ringAngle = chord;
            return XRing;
        }
    }
    if (HitsSegment(pivot, pivot + Vector(zAxisHandle), view, cursor, false))
        return ZArrow;
    if (withRings && HitRing(pivot, yAxisHandle, xAxisHandle, view, cursor, 10, false) >= 0)
        return ZRing;
    if (HitsSegment(pivot, pivot + Vector(yAxisHandle), view, cursor, false))
        return YArrow;
    if (withRings && HitRing(pivot, xAxisHandle, zAxisHandle, view, cursor, 10, false) >= 0)
        return YRing;
    return 0;
}

void Moveable::MoveAlongManipulatorAxis(const Matrix& view, const Point& cursor, const Vector& delta, bool start,
                                        History::HistorySet* set)
{
    if (IsLocked())
        return;
    // The handle is the one picked on the item called (a group's members have their own).
    const int handle = activeHandle;
    // The axis is fixed before the loop too, so that all members move along the called item's
    // arrow, even though the start branch overwrites activeHandle on the items it visits.
    // PickManipulatorHandle or another pick must therefore have run before the start call.
    const Vector axis = IsArrow(handle) ? GetAxisVector(handle) : Vector();
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        if (start) {
            moveable->activeHandle = moveable->HitTestManipulator(view, cursor, false);
            moveable->RecordHistory(set);
            moveable->dragging = true;
            if (IsArrow(handle))
                moveable->axisDragDistance = GetAxisDistance(axis, delta);
        } else if (IsArrow(handle)) {
            const float d = GetAxisDistance(axis, delta);
            moveable->axisDragDistance += d;
            const int slot = handle == XArrow ? 0 : (handle == YArrow ? 1 : 2);
            moveable->GetParameters()->axisTranslation[slot] += d;
        }
        // Runs on the start call as well, so the first delta already moves the item.
        if (IsArrow(handle))
            moveable->TranslateAlongAxis(axis, delta);
    });
    StateModified();
}

void Moveable::Translate(const Vector& v, bool record, History::HistorySet* set)
{
    if (IsLocked())
        return;
    ApplyToItems(Translation(v), record, set);
    // With a set the caller is gathering several changes and sends these notifications itself;
    // without one this call is the whole edit.
    if (!set) {
        UpdateState();
        UpdateGeometry();
    }
    StateModified();
}

void Moveable::Rotate(const Point& angles, bool record, History::HistorySet* set)
{
    if (IsLocked())
        return;
    // The pivot is read once, before the loop in ApplyToItems moves the points, so all members of
    // a group turn about the same centre.
    const Point p = GetPivot();
    Matrix n = Translation(Vector(p));
    // Turns about different axes do not commute, so changing the order of these three calls
    // changes the result for the same angles.
    n.RotateX(angles.x);
    n.RotateY(angles.y);
    n.RotateZ(angles.z);
    n.Translate(-p.x, -p.y, -p.z);
    ApplyToItems(n, record, set);
    if (!set) {
        UpdateGeometry();
        UpdateState();
    }
    StateModified();
}

float Moveable::RotateByManipulator(const Matrix& view, const Point& cursor, bool record, const Vector& delta,
                                    bool start, History::HistorySet* set)
{
    if (IsLocked())
        return 0.0f;
    float applied = 0.0f;
    if (start) {
        activeHandle = HitTestManipulator(view, cursor, true);
        if (activeHandle & RingMask) {
            MoveableParameters* parameters = GetParameters();
            // GetRingAngle reads these copies and not the handles, so they must be filled before
            // it is called below.
            parameters->manipulatorAxisX = xAxisHandle;
            parameters->manipulatorAxisY = yAxisHandle;
            parameters->manipulatorAxisZ = zAxisHandle;
            ringStartAngle = ringCurrentAngle = GetRingAngle(view, cursor);
            ringLastDelta = 0.0f;
        } else if (IsArrow(activeHandle)) {
            // An arrow drag has no angle under the cursor: the delta's component is itself taken
            // as degrees. The signs match those of the arrow steps further down, so the angle
            // shown is the angle turned.
            ringStartAngle = 0.0f;
            ringCurrentAngle = activeHandle == XArrow ? -delta.x : (activeHandle == ZArrow ? -delta.y : delta.z);
        }
        ringDragging = true;
    } else if (activeHandle & RingMask) {
        applied = AdvanceRing(GetRingAngle(view, cursor));
    } else if (activeHandle == XArrow) {
        ringCurrentAngle -= delta.x;
    } else if (activeHandle == ZArrow) {
        ringCurrentAngle -= delta.y;
    } else if (activeHandle == YArrow) {
        ringCurrentAngle += delta.z;
    }

    // On the start call of a ring drag applied is still 0, so the step is the identity and only
    // the bookkeeping takes place. Arrow steps use delta directly, which is why the method returns
    // 0 for them.
    Matrix step;
    switch (activeHandle) {
    case XRing: step.RotateX(applied); break;
    case ZRing: step.RotateY(-applied); break;
    case YRing: step.RotateZ(-applied); break;
    case XArrow: step.RotateX(-delta.x); break;
    case ZArrow: step.RotateY(-delta.y); break;
    case YArrow: step.RotateZ(delta.z); break;
    default: break;
    }
    // Built from the handles as they now stand, so the step turns about the item's own axes and
    // not the world's.
    Matrix frame;
    frame.SetRotationFromAxes(Vector(zAxisHandle), Vector(yAxisHandle));
    ApplyToItems(AboutPivotInFrame(GetPivot(), frame, step), record, set);
    StateModified();
    return applied;
}

void Moveable::RotateAboutViewAxis(const Matrix& view, float angle, bool record, History::HistorySet* set)
{
    if (IsLocked())
        return;
    Matrix step;
    step.RotateX(-angle);
    ApplyToItems(AboutPivotInFrame(GetPivot(), ViewFrameRotation(view), step), record, set);
    StateModified();
}

void Moveable::RotateInViewPlane(const Matrix& view, const Point& cursor, bool start, History::HistorySet* set)
{
    if (IsLocked())
        return;
    const float angle = GetViewPlaneAngle(view, cursor);
    float applied = 0.0f;
    if (start) {
        // Start and current angle are equal and the last delta is 0, so the first AdvanceRing
        // measures from the point where the cursor was pressed.
        ringCurrentAngle = ringStartAngle = angle;
        ringLastDelta = 0.0f;
        ringDragging = true;
    } else {
        applied = AdvanceRing(angle);
    }
    Matrix step;
    // The angle runs from right to up, against the order in which the frame takes its axes (up,
    // right); hence the minus. The X ring runs from z to y, in the order of its frame, and keeps
    // the plus.
    step.RotateX(-applied);
    ApplyToItems(AboutPivotInFrame(GetPivot(), ViewFrameRotation(view), step), start, set);
    if (!set) {
        UpdateState();
        UpdateGeometry();
    }
    StateModified();
}

void Moveable::ScaleAlongManipulatorAxis(const Vector& delta, bool record, History::HistorySet* set)
{
    if (IsLocked())
        return;
    // The factors follow the drag along the active arrow; without an arrow they stay
    // (1, 1, -1), which doubles the item (the scene drags only with an arrow picked).
    Vector factors(1.0f, 1.0f, -1.0f);
    // ScaleItem subtracts the z factor, so equal x and y with an opposite z scale evenly: a drag
    // of 2 gives (0.1, 0.1, -0.1), a growth to 1.1 on all three axes.
    if (IsArrow(activeHandle))
        factors = factors * (GetAxisDistance(GetAxisVector(activeHandle), delta) * 0.05f);
    // One centre for all items, so a group keeps its arrangement while it grows or shrinks.
    const Point p = GetPivot();
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        if (record)
            moveable->RecordHistory(set);
        ScaleItem(*moveable->GetParameters(), factors, p);
    });
    StateModified();
}

bool Moveable::IsVisible() { return GetParameters()->visible; }

void Moveable::SetVisible(bool visible, History::HistorySet* set)
{
    // Without this return, setting the same value again would still add an undo step. The called
    // item's flag decides for its whole group.
    if (IsVisible() == visible)
        return;
    // All snapshots go into one set, so a single undo brings back every member. A set passed in is
    // neither pushed nor announced here; that stays with the caller.
    History::HistorySet* target = set ? set : new History::HistorySet();
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        moveable->RecordHistory(target);
        moveable->GetParameters()->visible = visible;
    });
    if (!set) {
        History::HistoryManager::GetInstance()->PushSet(target);
        StateModified();
        UpdateGeometry();
        UpdateState();
    }
}

// The placement acts on a point first, then the object matrix; ScaleItem relies on this order.
Matrix Moveable::GetMatrix() const
{
    const MoveableParameters* parameters = GetParameters();
    return Product(parameters->objectMatrix, parameters->placementMatrix);
}

// Callers must be ready for null: at this level no copy is made.
Item3D* Moveable::Duplicate(DuplicationContext*) { return nullptr; }

bool Moveable::IsWaxUp() { return GetParameters()->waxUp; }

void Moveable::SetWaxUp(bool waxUp) { GetParameters()->waxUp = waxUp; }

bool Moveable::IsLocked() { return GetParameters()->locked; }

// Does not ask IsLocked first, or a locked item could never be released. The old flags of all
// items reached go into one scope, which must outlive the loop and the two notifications.
void Moveable::SetLocked(bool locked)
{
    History::CommandsSet scope(true);
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        moveable->RecordHistory(&scope);
        moveable->GetParameters()->locked = locked;
    });
    scope.NotifyStudyChanged();
    scope.NotifyVolumeAndSceneChanged();
}

// The factors are changes relative to 1, with z reversed: (0.5, 0.5, -0.5) enlarges to 1.5 on
// every axis. Unlike the manipulator version it leaves the lock check and StateModified to the
// caller.
void Moveable::Scale(const Vector& factors, bool record, History::HistorySet* set)
{
    const Point p = GetPivot();
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        if (record)
            moveable->RecordHistory(set);
        ScaleItem(*moveable->GetParameters(), factors, p);
    });
}

// Replaces the matrix of this item alone, without going through ForEachItem.
void Moveable::SetMatrix(const Matrix& matrix, History::HistorySet* set)
{
    RecordHistory(set);
    GetParameters()->objectMatrix = matrix;
}

void Moveable::ResetGroupId() { GetParameters()->groupId = -1; }

// Stores the hit, or 0 for a miss, so a failed pick also drops the handle chosen before.
int Moveable::PickManipulatorHandle(const Matrix& view, const Point& cursor, bool withRings)
{
    activeHandle = HitTestManipulator(view, cursor, withRings);
    return activeHandle;
}

// Handle 0 stands for none. Clearing the flag also empties both the distance text and the
// transform info text.
void Moveable::EndAxisDrag()
{
    dragging = false;
    activeHandle = 0;
}

void Moveable::EndRingDrag()
{
    ringDragging = false;
    activeHandle = 0;
}

Vector Moveable::GetAxisVector(int handle) const
{
    switch (handle) {
    case XArrow: return Vector(xAxisHandle);
    case ZArrow: return Vector(zAxisHandle);
    case YArrow: return Vector(yAxisHandle);
    default:
        // The callers run inside exception-free drag handling: a wrong code is a result, not a throw.
        Utils::WriteLog("Moveable::GetAxisVector unknown axis (%d)", handle);
        return Vector();
    }
}

// Signed length of delta along the axis, whatever the axis length: axis (0, 0, 10) and delta (1,
// 2, 3) give 30 / 10 = 3. The zero vector of an unknown handle gives 0, not a division by zero.
float Moveable::GetAxisDistance(const Vector& axis, const Vector& delta) const
{
    const float length = axis.Length();
    return length == 0.0f ? 0.0f : delta.Dot(axis) / length;
}

void Moveable::TranslateAlongAxis(const Vector& axis, const Vector& delta)
{
    const Vector v = Normalized(axis) * GetAxisDistance(axis, delta);
    MoveableParameters* parameters = GetParameters();
    // The handle points are stored apart from the matrix and must take the same shift, or the
    // manipulator would stay behind the item.
    for (Point& point : parameters->manipulatorPoints)
        point += v;
    parameters->objectMatrix = Product(Translation(v), parameters->objectMatrix);
}

float Moveable::GetRingAngle(const Matrix& view, const Point& cursor) const
{
    const MoveableParameters* parameters = GetParameters();
    // For each ring, from is where the angle is 0 and towards fixes its positive sense. The step
    // signs in RotateByManipulator belong to these choices, so change them together.
    Vector normal, from, towards;
    switch (activeHandle) {
    case XRing:
        normal = Vector(parameters->manipulatorAxisX);
        from = Vector(parameters->manipulatorAxisZ);
        towards = Vector(parameters->manipulatorAxisY);
        break;
    case ZRing:
        normal = Vector(parameters->manipulatorAxisZ);
        from = Vector(parameters->manipulatorAxisY);
        towards = -Vector(parameters->manipulatorAxisX);
        break;
    case YRing:
        normal = Vector(parameters->manipulatorAxisY);
        from = Vector(parameters->manipulatorAxisZ);
        towards = Vector(parameters->manipulatorAxisX);
        break;
    default: return 0.0f;
    }
    Vector direction;
    if (!PickDirection(view, cursor, GetPivot(), normal, direction))
        return 0.0f;
    return AngleOf(direction, from, towards);
}

float Moveable::GetViewPlaneAngle(const Matrix& view, const Point& cursor) const
{
    Vector up, right;
    ViewFrame(view, up, right);
    Vector direction;
    if (!PickDirection(view, cursor, GetPivot(), up.Cross(right), direction))
        return 0.0f;
    return AngleOf(direction, right, up);
}

std::wstring Moveable::GetManipulatorText(bool rotateMode) const
{
    // The difference may use an angle above 360: a start of 350 and a current value of 370 read as
    // 20.00. The temporary string behind c_str() lives until the Format call has ended.
    if (rotateMode && ringDragging)
        return Format(L"%.02f %ls", ringCurrentAngle - ringStartAngle, Translated("degrees").toStdWString().c_str());
    if (!rotateMode && dragging)
        return Format(L"%.02f mm", axisDragDistance);
    return std::wstring();
}

std::wstring Moveable::GetTransformInfoText(const Matrix& sceneMatrix, bool rotateMode, bool longAxisMode) const
{
    // With both modes on, the long-axis angle is shown; long-axis mode alone shows the
    // translation, rotate mode alone the three angles.
    if (!dragging || (!rotateMode && !longAxisMode))
        return std::wstring();
    if (longAxisMode && rotateMode)
        return Format(L"%ls %.02f", Translated("Rotation around long-axis: ").toStdWString().c_str(), longAxisAngle);
    const Matrix world = Product(GetParameters()->objectMatrix, sceneMatrix);
    if (longAxisMode) {
        // The labels do not follow the scene's axes: a shift of (1, 2, 3) is shown as X -1, Y 3, Z
        // -2.
        const Point t = world.GetTranslation();
        const Point& s = dragStartTranslation;
        return Format(L"%ls X: %.02f Y: %.02f Z: %.02f", Translated("Translation").toStdWString().c_str(),
                      -(t.x - s.x), t.z - s.z, -(t.y - s.y));
    }
    // Y and Z are exchanged here as well, but only the Y value changes sign: differences of (1, 2,
    // 3) are shown as X 1, Y -3, Z 2.
    const Point a = world.GetRotationAngles();
    const Point& r = dragStartAngles;
    return Format(L"%ls X: %.02f Y: %.02f Z: %.02f", Translated("Rotation").toStdWString().c_str(), a.x - r.x,
                  -(a.z - r.z), a.y - r.y);
}

// The common end of the move and turn methods. n is a step in the scene, so it multiplies from the
// left and acts after whatever the item has been through already.
void Moveable::ApplyToItems(const Matrix& n, bool record, History::HistorySet* set)
{
    ForEachItem([&](Item3D* item) {
        auto* moveable = dynamic_cast<Moveable*>(item);
        if (!moveable)
            return;
        // The snapshot must come before the changes below, or undo would restore the new state.
        if (record)
            moveable->RecordHistory(set);
        MoveableParameters* parameters = moveable->GetParameters();
        for (Point& point : parameters->manipulatorPoints)
            point = point.Transform(n);
        parameters->objectMatrix = Product(n, parameters->objectMatrix);
    });
}

void Moveable::ScaleItem(MoveableParameters& parameters, const Vector& factors, const Point& p)
{
    // A factor of 0 would flatten the item and a negative one mirror it; either leaves the item as
    // it is.
    if (1.0f + factors.x <= 0.0f || 1.0f + factors.y <= 0.0f || 1.0f - factors.z <= 0.0f)
        return;
    // Builds O^-1 x T(p) x S x T(-p) x O x P from the object matrix O and the placement P. In
    // GetMatrix the leading O cancels O^-1, so the placed item is scaled about p in the scene
    // while O keeps its value.
    Matrix q = parameters.objectMatrix;
    if (!q.Invert())
        return;
    q.Multiply(Translation(Vector(p)));
    q.Scale(1.0 + factors.x, 1.0 + factors.y, 1.0 - factors.z);
    q.Translate(-p.x, -p.y, -p.z);
    q.Multiply(parameters.objectMatrix);
    q.Multiply(parameters.placementMatrix);
    // The limits apply to the accumulated scale of the new placement, not to this step. One axis
    // outside 0.2 to 5 rejects the whole step, and nothing has been written by then.
    const Point scale = q.GetScale();
    for (float s : {scale.x, scale.y, scale.z}) {
        if (s < 0.2f || s > 5.0f)
            return;
    }
    parameters.placementMatrix = q;
}

// Turns an absolute angle into the step since the last call. From a start of 350, an angle of 10
// counts as 370, a total of 20. From a start of 10, going from 12 back to 8 gives a total of 358
// and a step of 356, which turns the item just as -4 would.
float Moveable::AdvanceRing(float a)
{
    ringCurrentAngle = a + (ringStartAngle > a ? 360.0f : 0.0f);
    const float total = ringCurrentAngle - ringStartAngle;
    const float applied = total - ringLastDelta;
    ringLastDelta = total;
    return applied;
}

} // namespace Tovo::Geometry

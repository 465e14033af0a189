/*
 * Picks fill three slots in turn, and the angle is worked out afresh from them on each query
 * instead of being stored. Store holds the slot logic that both append methods share, and
 * MeasuredPoints turns the stored picks into the points that get measured, so GetValue, HasValue
 * and GetProjectedAngles agree on their input. Draw reads the same state but joins the unprojected
 * world points, adding the feet on the projection plane as extra marks.
 */
#include "tovo/measurements/AngleMeasurement.h"

#include "tovo/geometry/Grid.h"
#include "tovo/math/VectorD.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Tovo::Measurements {

namespace {

constexpr double Pi = 3.141592653589793;
// Arms shorter than this have no direction.
constexpr double ZeroArm = 1e-6;

// The unit vector from vertex to end; zero for a zero-length arm.
Math::VectorD Arm(const Math::Point& vertex, const Math::Point& end)
{
    // Both points are widened before the subtraction, so the difference of two close points is not
    // rounded to the precision of Point.
    Math::VectorD v = Math::VectorD(end) - Math::VectorD(vertex);
    const double length = v.Length();
    return length > 0.0 ? v.Scale(1.0 / length) : Math::VectorD();
}

// The angle at b between a and c, in degrees, the dot product clamped to [-1, 1].
double AngleAt(const Math::Point& a, const Math::Point& b, const Math::Point& c)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // two tests below catch that. Arms (1,0,0) and (1,1,0) give x = 0.7071 and so 45 degrees. A
    // zero-length arm gives x = 0 and therefore 90 degrees, which only HasValue tells apart from a
    // real right angle.
    const double x = Arm(b, a).Dot(Arm(b, c));
    if (x > 1.0)
        return 0.0;
    if (x < -1.0)
        return 180.0;
    return std::acos(x) * 180.0 / Pi;
}

using OpenGL::Vertex;

} // namespace

AngleMeasurement::AngleMeasurement(Geometry::Geometry* owner) : MeasurementOf(owner, std::wstring(), 0) {}

AngleMeasurement::AngleMeasurement(Geometry::Geometry* owner, const std::wstring& name)
    : MeasurementOf(owner, name, 0)
{
}

AngleMeasurement::AngleMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                   const Math::GeometryObjectPoint& first)
    : MeasurementOf(owner, name, 0)
{
    // The next stored point goes to slot 1, the vertex, because slot 0 already counts as set.
    m_State.points[0] = first;
    m_State.set[0] = true;
}

bool AngleMeasurement::MeasuredPoints(std::vector<Math::Point>& points) const
{
    if (!HasAllPoints())
        return false;
    // Without a projection plane the world points stay as the result. On a false return the vector
    // is left untouched, so callers must not index it.
    WorldPoints(points);
    std::vector<Math::Point> feet;
    if (ProjectOnPlane(1, points, feet))
        points = feet;
    return true;
}

float AngleMeasurement::GetValue() const
{
    std::vector<Math::Point> p;
    if (!MeasuredPoints(p))
        return 0.0f;
    return static_cast<float>(AngleAt(p[0], p[1], p[2]));
}

bool AngleMeasurement::HasValue() const
{
    std::vector<Math::Point> p;
    if (!MeasuredPoints(p))
        return false;
    const Math::VectorD vertex(p[1]);
    // These are the points GetValue measures. An arm perpendicular to the projection plane shrinks
    // to nothing there, so the measurement has no value although its picks lie apart.
    return (Math::VectorD(p[0]) - vertex).Length() > ZeroArm && (Math::VectorD(p[2]) - vertex).Length() > ZeroArm;
}

float AngleMeasurement::GetProjectedAngles(float& first, float& second, float& third) const
{
    // The outputs are cleared ahead of the early returns, so a caller never reads leftovers from
    // an earlier call.
    first = second = third = 0.0f;
    std::vector<Math::Point> p;
    if (!MeasuredPoints(p))
        return 0.0f;
    const float main = static_cast<float>(AngleAt(p[0], p[1], p[2]));
    const Geometry::Grid* grid = GetOwner() ? GetOwner()->GetGrid() : nullptr;
    if (!grid || !GetOwner()->IsGridShown())
        return main;
    const Geometry::GridState& state = grid->GetState();
    // Each row ties a display flag to a plane and the output it fills. The points projected in the
    // loop may already be feet on the measurements plane, in which case the two projections are
    // chained.
    const struct {
        bool shown;
        Math::Plane plane;
        float* out;
    } planes[3] = {{state.showXY, grid->GetZXPlane(), &first},
                   {state.showYZ, grid->GetYZPlane(), &second},
                   {state.showZX, grid->GetXYPlane(), &third}};
    for (const auto& entry : planes) {
        if (!entry.shown)
            continue;
        *entry.out = static_cast<float>(AngleAt(entry.plane.ProjectPoint(p[0]), entry.plane.ProjectPoint(p[1]),
                                                entry.plane.ProjectPoint(p[2])));
    }
    return main;
}

bool AngleMeasurement::Store(const Math::GeometryObjectPoint& point)
{
    bool completed = false;
    // Slots fill in the order 0, 1, 2. With all three set, a fourth point falls to the last branch
    // and starts over: the flags go from {1,1,1} to {1,0,0}, and the old points 1 and 2 stay in
    // the array but no longer count.
    if (m_State.set[0] && m_State.set[1] && !m_State.set[2]) {
        m_State.points[2] = point;
        m_State.set[2] = true;
        completed = true;
    } else if (m_State.set[0] && !m_State.set[1]) {
        m_State.points[1] = point;
        m_State.set[1] = true;
    } else {
        m_State.points[0] = point;
        m_State.set = {true, false, false};
    }
    m_State.visible = true;
    m_State.cleared = false;
    return completed;
}

bool AngleMeasurement::AppendPoint(const Math::GeometryObjectPoint& point)
{
    // Recorded before Store changes the state, so that undo returns to the angle as it was without
    // this point.
    RecordState(nullptr);
    if (Store(point)) {
        // The label goes midway between the vertex and the third point, in stored coordinates:
        // (0,0,0) and (10,4,0) give (5,2,0).
        const Math::Point& p1 = m_State.points[1].point;
        const Math::Point& p2 = m_State.points[2].point;
        SetLabelPosition(Math::Point((p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f, (p1.z + p2.z) * 0.5f), false);
    }
    Notify(true);
    return true;
}

void AngleMeasurement::AppendPointWithoutHistory(const Math::GeometryObjectPoint& point)
{
    Store(point);
    Notify(true);
}

void AngleMeasurement::Draw(bool current) const
{
    if (!m_State.visible)
        return;
    std::vector<Math::Point> w;
    std::vector<bool> shown;
    WorldPoints(w, &shown);
    // One visible point is enough to draw the whole angle.
    if (!shown[0] && !shown[1] && !shown[2])
        return;
    std::vector<Math::Point> q;
    const bool projected = ProjectOnPlane(1, w, q);
    float width, thin;
    GetLineWidths(width, thin);
    const auto& set = m_State.set;
    // The same geometry is drawn twice, first thin with 0.5 and then at full width with 1.0.
    for (int pass = 0; pass < 2; ++pass) {
        BeginDrawPass(current, pass == 0 ? 0.5f : 1.0f, pass == 1, pass == 0 ? thin : width);
        glBegin(GL_LINES);
        if (set[0] && set[1])
            Vertex(w[0]), Vertex(w[1]);
        if (set[1] && set[2])
            Vertex(w[1]), Vertex(w[2]);
        for (std::size_t i = 0; i < 3 && projected; ++i)
            if (set[i])
                Vertex(w[i]), Vertex(q[i]);
        if (HasAllPoints()) {
            // The chord that marks the angle cuts both arms at distance r from the vertex.
            // Limiting r to the shorter arm keeps its ends on the arms: lengths 10 and 2 give r =
            // 2, lengths 10 and 8 give r = 3.
            const float r = std::min({w[0].Distance(w[1]), w[2].Distance(w[1]), 3.0f});
            Math::Vector a = w[0] - w[1];
            Math::Vector b = w[2] - w[1];
            a.Normalize();
            b.Normalize();
            Vertex(w[1] + a * r);
            Vertex(w[1] + b * r);
        }
        glEnd();
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i < 3; ++i) {
            if (!set[i])
                continue;
            Vertex(w[i]);
            if (projected)
                Vertex(q[i]);
        }
        glEnd();
    }
    // Line width is global OpenGL state, so it is put back for whatever draws next.
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

/*
 * Measures how far the third picked point lies from the line through the first two, and draws that
 * distance. Feet does the geometry for the value, HasValue and the drawing alike, so they agree on
 * when a result exists. It works from world positions fetched anew on each call, and no result is
 * cached. Points arrive through AppendPointWithHistorySet in slot order, and the set flags, not
 * the coordinates, decide which slots count.
 */
#include "tovo/measurements/PointToLineMeasurement.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

namespace {

// Points 0 and 1 closer than this define no line.
constexpr double CoincidentLimit = 1e-6;

using OpenGL::Vertex;

} // namespace

PointToLineMeasurement::PointToLineMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                               const Math::GeometryObjectPoint& first, int selector)
    : MeasurementOf(owner, name, selector)
{
    m_State.points[0] = first;
    m_State.set[0] = true;
}

PointToLineMeasurement::PointToLineMeasurement(Geometry::Geometry* owner, int selector)
    : MeasurementOf(owner, std::wstring(), selector)
{
}

bool PointToLineMeasurement::Feet(std::vector<Math::Point>& world, Math::Point& foot) const
{
    if (!AllSet())
        return false;
    WorldPoints(world);
    // The foot along the line direction in double: it is the foot on the plane through the line
    // perpendicular to the triangle, and stays defined when P2 lies on the line.
    const Math::VectorD p0(world[0]);
    const Math::VectorD u = Math::VectorD(world[1]) - p0;
    const double uu = u.Dot(u);
    // Squared lengths are compared, so the limit is squared too. This also keeps the division by
    // uu below away from zero.
    if (uu <= CoincidentLimit * CoincidentLimit)
        return false;
    // With P0 (0,0,0), P1 (10,0,0) and P2 (4,3,0), the dot product is 40 and uu is 100, so the
    // foot is (4,0,0) and the distance 3. The factor is not clamped: the foot may lie beyond P0 or
    // P1, as the line is endless.
    foot = Math::Point::FromVectorD(p0 + u.Scale((Math::VectorD(world[2]) - p0).Dot(u) / uu));
    return true;
}

float PointToLineMeasurement::GetValue() const
{
    std::vector<Math::Point> world;
    Math::Point foot;
    // A result of 0 can also mean that P2 lies on the line; HasValue tells the two cases apart.
    if (!Feet(world, foot))
        return 0.0f;
    return static_cast<float>((Math::VectorD(world[2]) - Math::VectorD(foot)).Length());
}

bool PointToLineMeasurement::HasValue() const
{
    std::vector<Math::Point> world;
    Math::Point foot;
    return Feet(world, foot);
}

void PointToLineMeasurement::SetName(const std::wstring& name)
{
    // An unchanged name must not mark the scene as modified.
    if (m_State.name == name)
        return;
    m_State.name = name;
    if (Geometry::Geometry* owner = GetOwner()) {
        owner->StateModified();
        owner->UpdateState();
    }
}

void PointToLineMeasurement::Clear()
{
    m_State.cleared = true;
    for (int i = 0; i < 3; ++i) {
        m_State.MarkSet(i, false);
        m_State.At(i) = Math::GeometryObjectPoint();
    }
    Notify(true);
}

int PointToLineMeasurement::PickPoint(float x, float y, const Math::Matrix& view, bool /*record*/)
{
    return MeasurementOf::PickPoint(x, y, view, false);
}

void PointToLineMeasurement::SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool /*record*/)
{
    SetPoint(index, point);
}

void PointToLineMeasurement::ClearPoints()
{
    // Unlike Clear, this leaves the coordinates and the cleared flag as they are.
    for (int i = 0; i < 3; ++i)
        m_State.MarkSet(i, false);
    Notify(true);
}

void PointToLineMeasurement::ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* /*set*/)
{
    MeasurementOf::ReplaceObject(newMandibleId, newMaxillaId, nullptr);
}

bool PointToLineMeasurement::AppendPointWithHistorySet(const Math::GeometryObjectPoint& point,
                                                       History::HistorySet* set)
{
    const auto& s = m_State.set;
    int slot;
    // Only gapless fillings accept a point. With slot 1 alone set, for example, the call returns
    // false and changes nothing.
    if ((!s[0] && !s[1] && !s[2]) || (s[0] && s[1] && s[2]))
        slot = 0;
    else if (s[0] && !s[1] && !s[2])
        slot = 1;
    else if (s[0] && s[1] && !s[2])
        slot = 2;
    else
        return false;
    m_State.points[static_cast<std::size_t>(slot)] = point;
    m_State.set[static_cast<std::size_t>(slot)] = true;
    // A fourth point starts a new measurement, so the two later points of the old one must not
    // count any more.
    if (slot == 0)
        m_State.set[1] = m_State.set[2] = false;
    m_State.visible = true;
    m_State.cleared = false;
    Notify(set == nullptr);
    return true;
}

void PointToLineMeasurement::Draw(bool current) const
{
    if (!m_State.visible)
        return;
    std::vector<Math::Point> world;
    std::vector<bool> shown;
    WorldPoints(world, &shown);
    // One shown point is enough to draw the whole measurement.
    if (!shown[0] && !shown[1] && !shown[2])
        return;
    // Feet gets its own vector, so the positions in world, needed for incomplete measurements too,
    // stay untouched.
    std::vector<Math::Point> measured;
    Math::Point foot;
    const bool hasFoot = Feet(measured, foot);
    float width, thin;
    GetLineWidths(width, thin);
    for (int pass = 0; pass < 2; ++pass) {
        BeginDrawPass(current, pass == 0 ? 0.5f : 1.0f, pass == 1, pass == 0 ? thin : width);
        glBegin(GL_LINES);
        if (hasFoot) {
            Vertex(world[2]);
            Vertex(foot);
        }
        // This needs only two points, so the line appears before the third is picked.
        if (m_State.set[0] && m_State.set[1]) {
            Vertex(world[0]);
            Vertex(world[1]);
        }
        glEnd();
        glBegin(GL_POINTS);
        for (int i = 0; i < 3; ++i)
            if (m_State.IsSet(i))
                Vertex(world[static_cast<std::size_t>(i)]);
        if (hasFoot)
            Vertex(foot);
        glEnd();
    }
    if (current && AllSet() && ApplicationSettings::Settings::Instance().DisplayPlanesAtTheEndOfTheMeasurements) {
        BeginDrawPass(current, 0.5f, true, width);
        DrawEndPlanes(world[0], world[1], true, true, 5.0f);
    }
    // Line width is global OpenGL state; resetting it to the default of 1 keeps later drawing
    // unaffected.
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

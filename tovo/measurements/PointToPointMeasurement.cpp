/*
 * Measures the distance between two picked points, taken between their feet when the selector
 * gives a projection plane. GetValue and HasValue both rest on MeasuredPoints, so the number and
 * its validity agree. Draw projects for itself, because it also shows a single point and the lines
 * to the feet. Picks fill point 0, then point 1, and the next one starts a new pair.
 */
#include "tovo/measurements/PointToPointMeasurement.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/math/VectorD.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

namespace {

double Length(const Math::Point& a, const Math::Point& b)
{
    return (Math::VectorD(b) - Math::VectorD(a)).Length();
}

using OpenGL::Vertex;

} // namespace

PointToPointMeasurement::PointToPointMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                                 const Math::GeometryObjectPoint& first, int selector)
    : MeasurementOf(owner, name, selector)
{
    m_State.points[0] = first;
    m_State.set[0] = true;
}

PointToPointMeasurement::PointToPointMeasurement(Geometry::Geometry* owner, const std::wstring& name, int selector)
    : MeasurementOf(owner, name, selector)
{
}

PointToPointMeasurement::PointToPointMeasurement(Geometry::Geometry* owner, int selector)
    : MeasurementOf(owner, std::wstring(), selector)
{
}

bool PointToPointMeasurement::MeasuredPoints(Math::Point& a, Math::Point& b) const
{
    if (!HasBothPoints())
        return false;
    std::vector<Math::Point> world;
    WorldPoints(world);
    std::vector<Math::Point> feet;
    // The feet replace the world points only when the projection succeeds; otherwise the distance
    // is the spatial one. For example, (0,0,0) and (3,4,12) are 13 apart in space, but their feet
    // on the plane z = 0 are 5 apart.
    if (ProjectOnPlane(GetProjectionPlane(), world, feet))
        world = feet;
    a = world[0];
    b = world[1];
    return true;
}

float PointToPointMeasurement::GetValue() const
{
    Math::Point a, b;
    if (!MeasuredPoints(a, b))
        return 0.0f;
    return static_cast<float>(Length(a, b));
}

bool PointToPointMeasurement::HasValue() const
{
    Math::Point a, b;
    // Two coincident points measure a genuine 0.
    return MeasuredPoints(a, b);
}

bool PointToPointMeasurement::GetPoint(int index, Math::Point& point) const
{
    // The index range is tested before IsSet and At use it. The point comes back as stored,
    // neither transformed to world space nor projected.
    if (index < 0 || index > 1 || !m_State.IsSet(index) || !GetOwner())
        return false;
    point = m_State.At(index).point;
    return true;
}

bool PointToPointMeasurement::AppendPointWithHistorySet(const Math::GeometryObjectPoint& point,
                                                        History::HistorySet* set)
{
    // Recorded before any change, so that undo returns to the points as they were before this
    // pick.
    RecordAppend(set);
    // Only a lone point 0 is completed to a pair. With no point or with both set, the pick becomes
    // point 0.
    if (m_State.set[0] && !m_State.set[1]) {
        m_State.points[1] = point;
        m_State.set[1] = true;
        // The label goes midway between the stored points, without their object matrices: (0,0,0)
        // and (4,2,6) give (2,1,3).
        const Math::Point& p0 = m_State.points[0].point;
        const Math::Point& p1 = m_State.points[1].point;
        SetLabelPosition(Math::Point((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f, (p0.z + p1.z) * 0.5f), false);
    } else {
        m_State.points[0] = point;
        m_State.set[0] = true;
        // Only the flag is reset; the old second point stays in the array, so readers must test
        // the flag first.
        m_State.set[1] = false;
    }
    m_State.visible = true;
    m_State.cleared = false;
    Notify(set == nullptr);
    return true;
}

void PointToPointMeasurement::SetObjectIds(int id0, int id1, History::HistorySet* set)
{
    // Without a set nothing is recorded here, unlike in AppendPointWithHistorySet, which then
    // makes its own undo step.
    if (set)
        RecordState(set);
    m_State.points[0].objectId = id0;
    m_State.points[1].objectId = id1;
    m_State.points[0].index = 0;
    m_State.points[1].index = 0;
}

void PointToPointMeasurement::Draw(bool current) const
{
    if (!m_State.visible)
        return;
    std::vector<Math::Point> world;
    std::vector<bool> shown;
    WorldPoints(world, &shown);
    // One shown point is enough to draw the whole measurement.
    if (!shown[0] && !shown[1])
        return;
    std::vector<Math::Point> feet;
    const bool projected = ProjectOnPlane(GetProjectionPlane(), world, feet);
    float width, thin;
    GetLineWidths(width, thin);
    for (int pass = 0; pass < 2; ++pass) {
        BeginDrawPass(current, pass == 0 ? 0.5f : 1.0f, pass == 1, pass == 0 ? thin : width);
        glBegin(GL_LINES);
        if (HasBothPoints()) {
            Vertex(world[0]);
            Vertex(world[1]);
        }
        // The feet are read only after a successful projection, hence the test of projected in the
        // loop condition.
        for (int i = 0; i < 2 && projected; ++i) {
            if (m_State.IsSet(i)) {
                Vertex(world[static_cast<std::size_t>(i)]);
                Vertex(feet[static_cast<std::size_t>(i)]);
            }
        }
        glEnd();
        glBegin(GL_POINTS);
        for (int i = 0; i < 2; ++i) {
            if (!m_State.IsSet(i))
                continue;
            Vertex(world[static_cast<std::size_t>(i)]);
            if (projected)
                Vertex(feet[static_cast<std::size_t>(i)]);
        }
        glEnd();
    }
    if (current && HasBothPoints()) {
        BeginDrawPass(current, 0.5f, true, width);
        if (ApplicationSettings::Settings::Instance().DisplayPlanesAtTheEndOfTheMeasurements)
            DrawEndPlanes(world[0], world[1], true, true, 5.0f);
    }
    // The line width is global GL state, so it goes back to 1 for whatever is drawn next.
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

/*
 * Measures how far one picked point lies from a reference plane and draws the perpendicular drop
 * to it. The value, the validity check, the drawing and GetPlaneCopy all go through RefreshCopy
 * first, which overwrites the kept plane with the scene's while the owner still holds it. They
 * then measure against the copy, so they carry on after the plane has left the scene. The copy is
 * mutable because these readers are const.
 */
#include "tovo/measurements/PointToPlaneMeasurement.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

PointToPlaneMeasurement::PointToPlaneMeasurement(Geometry::Geometry* owner) : MeasurementOf(owner, std::wstring(), 0)
{
}

PointToPlaneMeasurement::PointToPlaneMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                                 const Math::GeometryObjectPoint& point, CustomPlane* plane)
    : MeasurementOf(owner, name, 0), m_Plane(plane)
{
    m_State.points[0] = point;
    m_State.set[0] = true;
    if (plane)
        m_PlaneCopy = plane->GetPlane();
}

bool PointToPlaneMeasurement::RefreshCopy() const
{
    Geometry::Geometry* owner = GetOwner();
    // Nothing here resets m_Plane when the scene drops the plane, so the owner must confirm it
    // before the pointer is dereferenced. On false the last copy stays as it was.
    if (!owner || !m_Plane || !owner->HasCustomPlane(m_Plane))
        return false;
    m_PlaneCopy = m_Plane->GetPlane();
    return true;
}

Math::Plane PointToPlaneMeasurement::GetPlaneCopy() const
{
    RefreshCopy();
    return m_PlaneCopy;
}

float PointToPlaneMeasurement::GetValue() const
{
    Math::Point p = m_State.points[0].point;
    if (GetOwner() && m_State.set[0]) {
        Math::Matrix matrix;
        GetObjectMatrix(matrix, m_State.points[0].objectId);
        p = p.Transform(matrix);
    }
    RefreshCopy();
    // Coefficients whose squares sum to 0 define no plane, so the value is 0 and HasValue, with
    // the same test, answers false.
    if (m_PlaneCopy.Coefficients().Dot(m_PlaneCopy.Coefficients()) == 0.0)
        return 0.0f;
    return static_cast<float>(m_PlaneCopy.Distance(p));
}

bool PointToPlaneMeasurement::HasValue() const
{
    RefreshCopy();
    return m_State.set[0] && m_PlaneCopy.Coefficients().Dot(m_PlaneCopy.Coefficients()) > 0.0;
}

void PointToPlaneMeasurement::SetPoint(int index, const Math::GeometryObjectPoint& point)
{
    // There is only point 0. Unlike AppendPoint, this overwrites a point already set and records
    // no undo step.
    if (index != 0)
        return;
    m_State.points[0] = point;
    m_State.set[0] = true;
    m_State.visible = true;
    NotifyOwner(true, true);
}

bool PointToPlaneMeasurement::AppendPoint(const Math::GeometryObjectPoint& point)
{
    if (m_State.set[0])
        return false;
    RecordState(nullptr);
    m_State.points[0] = point;
    m_State.set[0] = true;
    m_State.visible = true;
    m_State.cleared = false;
    Notify(true);
    return true;
}

void PointToPlaneMeasurement::Draw(bool current) const
{
    if (!m_State.visible)
        return;
    float width, thin;
    GetLineWidths(width, thin);
    BeginDrawPass(current, 0.5f, false, thin);
    Math::Matrix matrix;
    bool shown = true;
    GetObjectMatrix(matrix, m_State.points[0].objectId, &shown);
    const bool held = RefreshCopy();
    // The order matters: m_Plane is read only when RefreshCopy has confirmed it. A hidden plane
    // and a lost one both get the end square below.
    const bool planeHidden = !held || !m_Plane->IsVisible();
    if (!shown)
        return;
    const Math::Point p = m_State.points[0].point.Transform(matrix);
    const Math::Point foot = m_PlaneCopy.ProjectPoint(p);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            BeginDrawPass(current, 0.5f, true, width);
        if (!m_State.set[0])
            continue;
        glBegin(GL_LINES);
        glVertex3f(p.x, p.y, p.z);
        glVertex3f(foot.x, foot.y, foot.z);
        glEnd();
        glBegin(GL_POINTS);
        glVertex3f(p.x, p.y, p.z);
        glEnd();
    }
    if (planeHidden)
        DrawEndPlanes(p, foot, false, true, 20.0f);
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

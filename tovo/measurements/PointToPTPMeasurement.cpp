#include "tovo/measurements/PointToPTPMeasurement.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/math/VectorD.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

namespace {

// Reference points closer than this give no line to measure from.
constexpr double DegenerateLineLimit = 1e-6;

void PtpVertex(const Math::Point& p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace

PointToPTPMeasurement::PointToPTPMeasurement(Geometry::Geometry* owner, int referenceKind)
    : MeasurementOf(owner, std::wstring(), 0), m_ReferenceKind(referenceKind)
{
}

bool PointToPTPMeasurement::ReferenceLine(Math::Point& a, Math::Point& b) const
{
    Geometry::Geometry* owner = GetOwner();
    if (!owner)
        return false;
    const auto* reference = dynamic_cast<const PointToPointMeasurement*>(owner->GetToothMeasurement(m_ReferenceKind));
    return reference && reference->GetWorldPoint(0, a) && reference->GetWorldPoint(1, b);
}

bool PointToPTPMeasurement::PointAndFoot(Math::Point& w, Math::Point& foot) const
{
    Math::Point a, b;
    if (!m_State.set[0] || !ReferenceLine(a, b))
        return false;
    Math::Matrix matrix;
    GetObjectMatrix(matrix, m_State.points[0].objectId);
    w = m_State.points[0].point.Transform(matrix);
    // The foot on the line through a and b, in double: the same point as the foot on the plane
    // that holds the line and stands perpendicular to the plane through w, a and b, but defined
    // also when w lies on the line.
    const Math::VectorD va(a);
    const Math::VectorD d = Math::VectorD(b) - va;
    const double dd = d.Dot(d);
    if (dd <= DegenerateLineLimit * DegenerateLineLimit)
        return false;
    foot = Math::Point::FromVectorD(va + d.Scale((Math::VectorD(w) - va).Dot(d) / dd));
    return true;
}

float PointToPTPMeasurement::GetValue() const
{
    Math::Point w, foot;
    if (!PointAndFoot(w, foot))
        return 0.0f;
    return static_cast<float>((Math::VectorD(w) - Math::VectorD(foot)).Length());
}

bool PointToPTPMeasurement::HasValue() const
{
    Math::Point w, foot;
    return !m_State.cleared && PointAndFoot(w, foot);
}

bool PointToPTPMeasurement::AppendPoint(const Math::GeometryObjectPoint& point)
{
    RecordState(nullptr);
    m_State.points[0] = point;
    m_State.set[0] = true;
    m_State.visible = true;
    m_State.cleared = false;
    Notify(true);
    return true;
}

void PointToPTPMeasurement::Draw(bool current) const
{
    if (!m_State.visible || !m_State.set[0])
        return;
    Math::Matrix matrix;
    bool shown = false;
    GetObjectMatrix(matrix, m_State.points[0].objectId, &shown);
    if (!shown)
        return;
    const Math::Point w = m_State.points[0].point.Transform(matrix);
    float width, thin;
    GetLineWidths(width, thin);
    for (int pass = 0; pass < 2; ++pass) {
        BeginDrawPass(current, pass == 0 ? 0.5f : 1.0f, pass == 1, pass == 0 ? thin : width);
        glBegin(GL_POINTS);
        PtpVertex(w);
        glEnd();
    }
    Math::Point at, foot;
    if (PointAndFoot(at, foot)) {
        // The drop to the line with its horizontal and vertical parts.
        const Math::Point g(foot.x, foot.y, w.z);
        glBegin(GL_LINES);
        PtpVertex(w);
        PtpVertex(foot);
        PtpVertex(w);
        PtpVertex(g);
        PtpVertex(foot);
        PtpVertex(g);
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

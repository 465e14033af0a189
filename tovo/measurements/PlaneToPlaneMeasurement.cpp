/*
 * Computes the angle between two planes of the scene and draws it as two legs joined by a short
 * line. The value, the drawing and the copy getters first go through RefreshCopies, which re-reads
 * each plane the owner still holds, and then work on the copies alone. A plane that has left the
 * scene therefore keeps its last known position, and the angle survives it. The copies are mutable
 * because this refresh happens inside const methods.
 */
#include "tovo/measurements/PlaneToPlaneMeasurement.h"

#include "tovo/math/BoundingBox.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Measurements {

namespace {

// A plane with all-zero coefficients counts as undefined. Callers test this before UnitNormal,
// which divides by the length.
bool Defined(const Math::Plane& plane)
{
    return plane.Coefficients().Dot(plane.Coefficients()) > 0.0;
}

Math::VectorD UnitNormal(const Math::Plane& plane)
{
    const Math::VectorD n = plane.Coefficients();
    return n.Scale(1.0 / n.Length());
}

void Segment(const Math::Point& a, const Math::Point& b)
{
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
}

} // namespace

PlaneToPlaneMeasurement::PlaneToPlaneMeasurement(Geometry::Geometry* owner) : MeasurementOf(owner, std::wstring(), 0)
{
}

PlaneToPlaneMeasurement::PlaneToPlaneMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                                 CustomPlane* planeA, CustomPlane* planeB)
    : MeasurementOf(owner, name, 0), m_PlaneA(planeA), m_PlaneB(planeB)
{
    if (planeA)
        m_PlaneACopy = planeA->GetPlane();
    if (planeB)
        m_PlaneBCopy = planeB->GetPlane();
}

void PlaneToPlaneMeasurement::RefreshCopies(bool& heldA, bool& heldB) const
{
    Geometry::Geometry* owner = GetOwner();
    // The pointer is looked up in the owner before it is dereferenced, since the planes are not
    // owned and may have been deleted. Without an owner neither plane counts as held and the
    // copies stay as they are.
    heldA = owner && m_PlaneA && owner->HasCustomPlane(m_PlaneA);
    heldB = owner && m_PlaneB && owner->HasCustomPlane(m_PlaneB);
    if (heldA)
        m_PlaneACopy = m_PlaneA->GetPlane();
    if (heldB)
        m_PlaneBCopy = m_PlaneB->GetPlane();
}

Math::Plane PlaneToPlaneMeasurement::GetPlaneACopy() const
{
    bool a, b;
    RefreshCopies(a, b);
    return m_PlaneACopy;
}

Math::Plane PlaneToPlaneMeasurement::GetPlaneBCopy() const
{
    bool a, b;
    RefreshCopies(a, b);
    return m_PlaneBCopy;
}

void PlaneToPlaneMeasurement::SetPlaneA(CustomPlane* plane, const Math::Plane& copy)
{
    m_PlaneA = plane;
    m_PlaneACopy = copy;
}

void PlaneToPlaneMeasurement::SetPlaneB(CustomPlane* plane, const Math::Plane& copy)
{
    m_PlaneB = plane;
    m_PlaneBCopy = copy;
}

float PlaneToPlaneMeasurement::GetValue() const
{
    bool heldA, heldB;
    RefreshCopies(heldA, heldB);
    if (!Defined(m_PlaneACopy) || !Defined(m_PlaneBCopy))
        return 0.0f;
    // In double with the exact pi: the angle is shown to two decimals, and a rounded pi would
    // already move a right angle in the third.
    const double x = UnitNormal(m_PlaneACopy).Dot(UnitNormal(m_PlaneBCopy));
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would
    // return NaN.
    const double radians = x > 1.0 ? 0.0 : x < -1.0 ? M_PI : std::acos(x);
    const double degrees = radians * 180.0 / M_PI;
    // Flipping one normal must not change the result, so 120 degrees becomes 60 and 170 becomes
    // 10.
    return static_cast<float>(degrees > 90.0 ? 180.0 - degrees : degrees);
}

bool PlaneToPlaneMeasurement::HasValue() const
{
    bool heldA, heldB;
    RefreshCopies(heldA, heldB);
    return Defined(m_PlaneACopy) && Defined(m_PlaneBCopy);
}

void PlaneToPlaneMeasurement::Clear()
{
    m_State.cleared = true;
    Notify(true);
}

void PlaneToPlaneMeasurement::Draw(bool current) const
{
    if (!m_State.visible)
        return;
    bool heldA, heldB;
    RefreshCopies(heldA, heldB);
    if (!Defined(m_PlaneACopy) || !Defined(m_PlaneBCopy))
        return;
    Math::BoundingBox box(Math::Point(-40, -40, -40), Math::Point(40, 40, 40));
    if (Geometry::Geometry* owner = GetOwner()) {
        box = owner->GetBoundingBox();
        box.Scale(0.5f);
    }
    const Math::Matrix none;
    Math::Point quadA[4], quadB[4];
    CustomPlane::BoxQuad(box, none, m_PlaneBCopy, quadB);
    // Only a plane the scene no longer holds gets its quad drawn here. Quad A is computed in
    // either case, because its corners place the angle marker.
    if (!heldB)
        CustomPlane::DrawQuad(quadB);
    CustomPlane::BoxQuad(box, none, m_PlaneACopy, quadA);
    if (!heldA)
        CustomPlane::DrawQuad(quadA);

    const Math::Point h((quadA[0].x + quadA[1].x + quadA[2].x + quadA[3].x) * 0.25f,
                        (quadA[0].y + quadA[1].y + quadA[2].y + quadA[3].y) * 0.25f,
                        (quadA[0].z + quadA[1].z + quadA[2].z + quadA[3].z) * 0.25f);
    const Math::Vector normalA(m_PlaneACopy.normal);
    const Math::Vector normalB(m_PlaneBCopy.normal);
    // The line from h along B's own normal meets plane B at the foot of the perpendicular, so the
    // leg from h to k shows B's normal direction.
    Math::Point k = m_PlaneBCopy.IntersectLine(h, h + normalB);
    Math::Vector toK = k - h;
    const float distance = toK.Length();
    toK.Normalize();
    // A distant plane B would stretch this leg far out of view: at distance 250 it is cut to 10,
    // with its direction kept.
    if (distance > 100.0f)
        k = h + toK * 10.0f;
    const double tolerance = std::ldexp(1.0, -52);
    // The second leg goes to the side of plane A on which k lies, so the legs open by at most 90
    // degrees, matching the folding in GetValue.
    const Math::Point e = m_PlaneACopy.IsInFront(k, tolerance) ? h + normalA * 10.0f : h + normalA * -10.0f;
    Math::Vector toE = e - h;
    toE.Normalize();
    const Math::Point m1 = h + toK * 3.0f;
    const Math::Point m2 = h + toE * 3.0f;
    float width, thin;
    GetLineWidths(width, thin);
    for (int pass = 0; pass < 2; ++pass) {
        BeginDrawPass(current, 0.5f, pass == 1, pass == 0 ? thin : width);
        glBegin(GL_LINES);
        Segment(h, k);
        Segment(h, e);
        Segment(m1, m2);
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

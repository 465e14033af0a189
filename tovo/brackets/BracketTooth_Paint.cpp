// Drawing a bracket tooth's picked points and its axis into the 3D view.
#include "tovo/brackets/BracketTooth.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace Tovo::Brackets {

namespace {

constexpr float BracketPointRadius = 0.3f;
// The picked points while they are picked: their size (pixels) and the axis's width.
constexpr float PickedPointSize = 7.0f;
constexpr float PickedAxisWidth = 3.0f;
// The tooth axis on its own: its settings colour and width.
constexpr int AxisColourEntry = 22;
constexpr float AxisWidth = 3.0f;

using Math::Point;
using Math::Vector;

// Handle, ring and arc sizes (mm) and steps (degrees).
constexpr float ConeRadius = 0.3f;
constexpr int ConeStep = 36;
constexpr int RingStep = 10;
constexpr float ArcRadius = 7.5f;
constexpr float ArcStep = 5.0f;
constexpr float MarkerRadius = 0.25f;
// Line thicknesses of the settings: the Y handle, the X handle, the rings.
constexpr int YHandleThickness = 28;
constexpr int XHandleThickness = 29;
constexpr int RingThickness = 30;

// The colours of the view axes the handles and rings stand for.
struct AxisColour {
    float r, g, b;
};
constexpr AxisColour Sagittal{1.0f, 0.0f, 0.0f};
constexpr AxisColour Axial{1.0f, 1.0f, 0.0f};
constexpr AxisColour Coronal{0.0f, 0.0f, 1.0f};

void SetColour(const AxisColour& c, float alpha)
{
    OpenGL::GLExtensions::Instance().Color(c.r, c.g, c.b, alpha);
}

void Line(const Point& a, const Point& b)
{
    OpenGL::Vertex(a);
    OpenGL::Vertex(b);
}

void Sphere(GLUquadric* quadric, const Point& p, float r, float g, float b)
{
    OpenGL::GLExtensions::Instance().Color(r, g, b, 1.0f);
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    gluSphere(quadric, MarkerRadius, 16, 16);
    glPopMatrix();
}

// The arrow cone at tip - along: a fan of triangles from its rim of radius 0.3 (spanned by
// across and along) to the base point and to the tip.
void ArrowCone(const Point& base, const Vector& across, const Vector& along, const Vector& direction)
{
    glBegin(GL_TRIANGLES);
    for (int a = 0; a < 360; a += ConeStep) {
        const float angle = static_cast<float>(a) * BracketTooth::DegreesToRadians;
        const float next = static_cast<float>(a + ConeStep) * BracketTooth::DegreesToRadians;
        const Point rim = base + (across * std::sin(angle) + along * std::cos(angle)) * ConeRadius;
        const Point nextRim = base + (across * std::sin(next) + along * std::cos(next)) * ConeRadius;
        OpenGL::Vertex(nextRim);
        OpenGL::Vertex(rim);
        OpenGL::Vertex(base);
        OpenGL::Vertex(rim);
        OpenGL::Vertex(nextRim);
        OpenGL::Vertex(base + direction);
    }
    glEnd();
}

// A ring of radius 5 around centre in the plane of u and w, as 36 chords of 10 degrees.
void Ring(const Point& centre, const Vector& u, const Vector& w)
{
    const Vector a = Math::Normalized(u) * BracketTooth::RingRadius;
    const Vector b = Math::Normalized(w) * BracketTooth::RingRadius;
    glBegin(GL_LINES);
    for (int t = 0; t < 360; t += RingStep) {
        const float angle = static_cast<float>(t) * BracketTooth::DegreesToRadians;
        const float next = static_cast<float>(t + RingStep) * BracketTooth::DegreesToRadians;
        Line(centre + a * std::sin(angle) + b * std::cos(angle), centre + a * std::sin(next) + b * std::cos(next));
    }
    glEnd();
}

void PaintBracketPoint(GLUquadric* quadric, const Math::Point& p)
{
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    gluSphere(quadric, BracketPointRadius, 12, 12);
    glPopMatrix();
}

} // namespace

void BracketTooth::Paint(const Math::Matrix& matrix) const
{
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    gluQuadricOrientation(quadric, GLU_INSIDE);
    glEnable(GL_LIGHTING);
    OpenGL::GLExtensions::Instance().Color(0.0f, 1.0f, 0.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        if (m_MeasurementPointSet[i])
            PaintBracketPoint(quadric, m_MeasurementPoints[i].point.Transform(matrix));
    gluDeleteQuadric(quadric);
    glDisable(GL_LIGHTING);
}

void BracketTooth::DrawPickedPoints() const
{
    GLfloat pointSize = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glDisable(GL_LIGHTING);
    glPointSize(PickedPointSize);
    if (HasAxis()) {
        glColor3f(1.0f, 0.55f, 0.0f);
        glBegin(GL_POINTS);
        OpenGL::Vertex(m_AxisPoints[0].point);
        OpenGL::Vertex(m_AxisPoints[1].point);
        glEnd();
        glLineWidth(PickedAxisWidth);
        glBegin(GL_LINES);
        OpenGL::Vertex(m_AxisPoints[0].point);
        OpenGL::Vertex(m_AxisPoints[1].point);
        glEnd();
        glLineWidth(1.0f);
    }
    // By their part in the axis: the crown's sides green, the root end blue, a back tooth's
    // second root point magenta.
    struct Role {
        GLfloat r, g, b;
    };
    static constexpr Role FrontRoles[3] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}};
    static constexpr Role BackRoles[4] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}};
    const bool front = IsIncisorOrCanine();
    const Role* roles = front ? FrontRoles : BackRoles;
    glBegin(GL_POINTS);
    for (int i = 0; i < (front ? 3 : 4); ++i) {
        if (!m_ReferencePointSet[i])
            continue;
        glColor3f(roles[i].r, roles[i].g, roles[i].b);
        OpenGL::Vertex(m_ReferencePoints[i].point);
    }
    glEnd();
    glPointSize(pointSize);
    glEnable(GL_LIGHTING);
}

void BracketTooth::Draw(const Math::Matrix& world, bool drawDetails, int measurementType)
{
    if (m_Owner && m_Owner->IsToothPointPicking()) {
        glPushMatrix();
        glMultMatrixd(world.m);
        DrawPickedPoints();
        glPopMatrix();
    }
    if (!m_Settings.bracketUsed)
        return;
    if (HasMeasurementPoints()) {
        glPushMatrix();
        glMultMatrixd(world.m);
        const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
        const float angulation = m_Settings.GetAngulation();
        if (m_Settings.accepted)
            table.Color(0.0f, 1.0f, 0.0f, 1.0f);
        else if (angulation > 90.0f || angulation < -90.0f)
            table.Color(0.0f, 0.4f, 0.6f, 1.0f);
        else
            table.Color(1.0f, 0.0f, 0.0f, 1.0f);
        if (drawDetails)
            DrawDetails(measurementType);
        glPopMatrix();
    }
    ComputeMeasurements();
}

void BracketTooth::DrawDetails(int measurementType) const
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const BracketSettings& s = m_Settings;
    // The crown contour and the slot.
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    table.Color(0.0f, 1.0f, 0.0f, 1.0f);
    for (const Segment& segment : m_ContourSegments)
        Line(m_ContourPoints[segment.first], m_ContourPoints[segment.second]);
    Line(s.GetSlotPoint(0), s.GetSlotPoint(2));
    glEnd();

    // The handles, 20 mm long and centred on the bracket point, with their arrow cones.
    const Point f0 = s.GetBracketFramePoint(0), f1 = s.GetBracketFramePoint(1), f2 = s.GetBracketFramePoint(2);
    const Point yStart = f0 + (f0 - f2), xStart = f0 + (f0 - f1);
    glLineWidth(static_cast<float>(settings.GetThickness(YHandleThickness)));
    if (s.showYAxis) {
        SetColour(Axial, 1.0f);
        glBegin(GL_LINES);
        Line(yStart, f2);
        glEnd();
    }
    glLineWidth(static_cast<float>(settings.GetThickness(XHandleThickness)));
    if (s.showXAxis) {
        SetColour(Sagittal, 1.0f);
        glBegin(GL_LINES);
        Line(xStart, f1);
        glEnd();
    }
    const Vector dy = Math::Normalized(f2 - yStart);
    const Vector dx = Math::Normalized(f1 - xStart);
    const Vector n = Math::Normalized(dy.Cross(dx));
    if (s.showXAxis) {
        SetColour(Sagittal, 1.0f);
        ArrowCone(f1, n, dy, dx);
    }
    if (s.showYAxis) {
        SetColour(Axial, 1.0f);
        ArrowCone(f2, n, dx, dy);
    }

    // The rings around ring point 1.
    const Point r0 = s.GetRingPoint(0), r1 = s.GetRingPoint(1), r2 = s.GetRingPoint(2), r3 = s.GetRingPoint(3);
    Math::Plane ringPlane;
    ringPlane.SetFromPoints(r3, r1, r0);
    const Vector ringNormal(ringPlane.normal);
    glLineWidth(static_cast<float>(settings.GetThickness(RingThickness)));
    if (s.showSagittalRing) {
        SetColour(Sagittal, 1.0f);
        Ring(r1, r1 - r2, ringNormal);
    }
    if (s.showAxialRing) {
        SetColour(Axial, 1.0f);
        Ring(r1, r1 - r3, ringNormal);
    }
    if (s.showZAxis) {
        SetColour(Coronal, 1.0f);
        Ring(r1, r1 - r3, r0 - r1);
    }

    // The arc of a running angulation-ring drag, from the cursor's angle at the press to now.
    const bool onWires = m_Owner && m_Owner->GetParameters().teethOnWiresShown;
    if (!s.afterMode && !onWires && m_Rotating) {
        glLineWidth(2.0f);
        const Vector q = Math::Normalized(r1 - r3) * ArcRadius;
        const Vector w = Math::Normalized(r0 - r1) * ArcRadius;
        const auto arcPoint = [&](float degrees) {
            const float angle = degrees * BracketTooth::DegreesToRadians;
            return f0 + q * std::sin(angle) + w * std::cos(angle);
        };
        for (float beta = m_DragStartAngle; beta < m_DragAngle; beta += ArcStep) {
            const Point a = arcPoint(beta), b = arcPoint(std::fmin(beta + ArcStep, m_DragAngle));
            SetColour(Coronal, 0.5f);
            glBegin(GL_LINES);
            Line(a, b);
            glEnd();
            SetColour(Coronal, 0.25f);
            glBegin(GL_TRIANGLES);
            for (const Point& p : {f0, a, b, f0, b, a})
                OpenGL::Vertex(p);
            glEnd();
        }
        SetColour(Coronal, 0.5f);
        glBegin(GL_LINES);
        Line(f0, arcPoint(m_DragStartAngle));
        Line(f0, arcPoint(m_DragAngle));
        glEnd();
    }

    // Markers: the contour's start end, its other end and the bracket point.
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        Sphere(quadric, m_ContourEnds[m_ContourStartIndex], 0.0f, 1.0f, 0.0f);
        Sphere(quadric, m_ContourEnds[1 - m_ContourStartIndex], 0.0f, 1.0f, 1.0f);
        Sphere(quadric, m_BracketPoint, 1.0f, 0.0f, 0.0f);
        gluDeleteQuadric(quadric);
    }
    glEnable(GL_DEPTH_TEST);
    if (measurementType > 0)
        DrawDimension(measurementType);
}

void BracketTooth::DrawAxis(const Math::Matrix& transform) const
{
    if (!HasAxis())
        return;
    // Placed in double precision.
    const auto placed = [&transform](const Math::Point& p) {
        return Point::FromVectorD(Math::VectorD(p).Transform(transform));
    };
    OpenGL::LineDimmedWhereHidden(placed(m_AxisPoints[0].point), placed(m_AxisPoints[1].point),
                                  ApplicationSettings::Settings::Instance().GetColor(AxisColourEntry), AxisWidth);
}

} // namespace Tovo::Brackets

// Drawing a tooth contour, its root cone and the cone's axis into the 3D view.
#include "tovo/contours/ToothContour.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovo::Contours {

namespace {

using Tovo::ApplicationSettings::Settings;

// These numbers go to Settings::GetColor, while the two thickness numbers go to GetThickness, so
// 20 and 21 occurring in both groups name separate settings.
constexpr int CurrentPointColour = 19;
constexpr int OpenLineColour = 20;
constexpr int ClosedLineColour = 21;
constexpr int ConeColour = 22;
constexpr int OpenLineThickness = 20;
constexpr int ClosedLineThickness = 21;
constexpr float ContourPointRadius = 0.15f;
constexpr float ConeAxisWidth = 3.0f;

// The alpha comes from the argument; the colour's own alpha is ignored.
void SetContourColour(const Math::Color& colour, float alpha)
{
    OpenGL::GLExtensions::Instance().Color(colour.r, colour.g, colour.b, alpha);
}

// A crown narrower than this either way gets no cone.
constexpr float SmallestCrownWidth = 0.2f;
// Angle between two points of the cone's ring (degrees).
constexpr int ConeRingStep = 10;

} // namespace

// The index t only decides whether this is the current tooth, which takes its colours from the
// settings while the others are drawn in blue.
void ToothContour::Paint(int t) const
{
    const Geometry::Geometry* scene = m_Owner;
    if (!scene)
        return;
    const bool current = scene->GetParameters().currentToothIndex == t;
    const Math::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Settings& settings = Settings::Instance();

    // Each point goes through the matrix of its own object, since every point carries its own
    // object id. The spheres and the line loop share this list.
    std::vector<Math::Point> world;
    world.reserve(m_Points.size());
    for (const Math::GeometryObjectPoint& point : m_Points) {
        Math::Matrix matrix;
        scene->GetObjectMatrix(matrix, point.objectId);
        world.push_back(point.point.Transform(matrix));
    }

    glEnable(GL_LIGHTING);
    SetContourColour(current ? settings.GetColor(CurrentPointColour) : blue, 1.0f);
    // gluNewQuadric returns null when memory runs out; the spheres are then left out, but the loop
    // below is still drawn.
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        for (const Math::Point& p : world) {
            glPushMatrix();
            glTranslatef(p.x, p.y, p.z);
            gluSphere(quadric, ContourPointRadius, 5, 5);
            glPopMatrix();
        }
        gluDeleteQuadric(quadric);
    }
    glDisable(GL_LIGHTING);

    const int lineColour = m_Finished ? ClosedLineColour : OpenLineColour;
    SetContourColour(current ? settings.GetColor(lineColour) : blue, 1.0f);
    glLineWidth(static_cast<float>(settings.GetThickness(m_Finished ? ClosedLineThickness : OpenLineThickness)));
    // The loop is closed whether or not the contour is finished.
    glBegin(GL_LINES);
    // Four points give the segments 0-1, 1-2, 2-3 and 3-0. An empty list never enters the body, so
    // the modulo by zero is not evaluated.
    for (std::size_t i = 0; i < world.size(); ++i) {
        OpenGL::Vertex(world[i]);
        OpenGL::Vertex(world[(i + 1) % world.size()]);
    }
    glEnd();
    glLineWidth(1.0f);
}

// Returns null and leaves the matrix untouched when there is no owner, contour point or tooth. The
// matrix is that of the first point's object, so the emptiness check has to come before front().
const Brackets::BracketTooth* ToothContour::PlacedConeTooth(int t, Math::Matrix& matrix) const
{
    if (!m_Owner || m_Points.empty())
        return nullptr;
    const Brackets::BracketTooth* tooth = m_Owner->GetTooth(t);
    if (tooth)
        m_Owner->GetObjectMatrix(matrix, m_Points.front().objectId);
    return tooth;
}

void ToothContour::PaintCone(int t) const
{
    Math::Matrix matrix;
    const Brackets::BracketTooth* tooth = PlacedConeTooth(t, matrix);
    if (!tooth)
        return;

    // Everything in the coordinates of the tooth's mesh; the matrix places it.
    Math::Vector a = tooth->GetConeAxisDirection();
    // A zero axis could serve neither as a plane normal nor be normalised further down.
    if (!(a.Length() > 0.0f))
        return;
    Math::Plane centrePlane;
    centrePlane.SetFromPointAndNormal(GetCenter(), a);
    // The cone is centred where the tooth's axis crosses the plane through GetCenter()
    // perpendicular to it, so c lies on the axis even if the contour's centre does not.
    const Math::Point c = centrePlane.IntersectLine(tooth->GetConeAxisPoint(0), tooth->GetConeAxisPoint(1));

    Math::Vector h, w;
    if (tooth->HasMeasurementPoints()) {
        h = tooth->GetMeasurementPoint(0).point - tooth->GetMeasurementPoint(1).point;
        w = tooth->GetMeasurementPoint(2).point - tooth->GetMeasurementPoint(3).point;
    } else {
        // Without measured points, h is the longest chord found by aiming from c at each contour
        // point in turn, and w is then the chord derived from h.
        for (const Math::GeometryObjectPoint& p : m_Points) {
            const Math::Vector chord = ContourChord(m_Points, c, p.point - c);
            if (chord.Length() > h.Length())
                h = chord;
        }
        w = ContourChord(m_Points, c, h);
    }
    if (!(h.Length() >= SmallestCrownWidth && w.Length() >= SmallestCrownWidth))
        return;
    // Both widths count equally: with lengths 8 and 6 and a factor of 0.5 the radius is 7.
    const float r = (h.Length() + w.Length()) * ConeRadiusFactor(t);

    // The cone ends past the deepest contour point behind the centre's plane.
    Math::Plane axisPlane;
    axisPlane.SetFromPointAndNormal(c, a);
    // Only points on the plane or behind it, against the axis direction, add depth; if all lie in
    // front it stays 0.
    double depth = 0.0;
    for (const Math::GeometryObjectPoint& p : m_Points)
        if (axisPlane.SignedDistance(p.point) <= 0.0)
            depth = std::max(depth, axisPlane.Distance(p.point));
    // From here on a has length one, so multiplying it by a number moves exactly that distance:
    // cone size 5 and depth 2 put e 7 units behind c.
    a = Math::Normalized(a);
    const Math::Point e = c - a * (static_cast<float>(m_Owner->GetConeSize()) + static_cast<float>(depth));
    Math::Plane endPlane;
    endPlane.SetFromPointAndNormal(e, a);
    // Both u and v lie in the end plane, at right angles to each other, and angle 0 of the ring
    // points toward the first contour point.
    const Math::Vector u = Math::Normalized(endPlane.ProjectPoint(m_Points.front().point) - e);
    const Math::Vector v = Math::Normalized(u.Cross(a));

    const Math::Point tip = e - a;
    const float tilt = static_cast<float>(-m_ConeRotation * 3.1415 / 180.0);
    std::vector<Math::Point> ring;
    for (int s = 0; s < 360; s += ConeRingStep) {
        const auto angle = static_cast<float>(s * 3.141592653589793 / 180.0);
        const Math::Point q = tip + u * (r * std::cos(angle)) + v * (r * std::sin(angle));
        // Each ring point starts level with the tip and moves one unit. At rotation 0 that move is
        // straight along a, which puts the ring in the plane of e; a small positive rotation makes
        // the tilt negative and leans the move outward, widening the ring.
        ring.push_back(q + Math::Normalized(a * std::cos(tilt) + (tip - q) * std::sin(tilt)));
    }

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    SetContourColour(Settings::Instance().GetColor(ConeColour), 0.5f);
    glBegin(GL_TRIANGLES);
    const Math::Point placedTip = tip.Transform(matrix);
    // The 36 ring points give 36 wedges, the last one joining 350 degrees to 0, and each is drawn
    // in both windings, 72 triangles in all.
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Math::Point p0 = ring[k].Transform(matrix);
        const Math::Point p1 = ring[(k + 1) % ring.size()].Transform(matrix);
        // Both faces show.
        OpenGL::Vertex(placedTip);
        OpenGL::Vertex(p1);
        OpenGL::Vertex(p0);
        OpenGL::Vertex(placedTip);
        OpenGL::Vertex(p0);
        OpenGL::Vertex(p1);
    }
    glEnd();
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);
}

void ToothContour::PaintConeAxis(int t) const
{
    Math::Matrix matrix;
    const Brackets::BracketTooth* tooth = PlacedConeTooth(t, matrix);
    if (!tooth)
        return;
    const Math::Point a = tooth->GetConeAxisPoint(0).Transform(matrix);
    const Math::Point b = tooth->GetConeAxisPoint(1).Transform(matrix);
    OpenGL::LineDimmedWhereHidden(a, b, Settings::Instance().GetColor(ConeColour), ConeAxisWidth);
}

} // namespace Tovo::Contours

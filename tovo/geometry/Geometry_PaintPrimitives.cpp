// The small drawing pieces the scene's overlays share: cones, arrows, world axes and labels.
#include "tovo/geometry/Geometry.h"

#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace Tovo::Geometry {

namespace {

using Math::Point;
using Math::Vector;

/// The primitives' full turn; the last segment stops just short of closing the circle.
constexpr float PrimitiveFullTurn = 6.283f;
/// Length of the world axes.
constexpr float WorldAxisLength = 100.0f;

// Colours of the view axes the world axes are drawn in.
const Math::Color SagittalAxisColour(1.0f, 0.0f, 0.0f, 1.0f);
const Math::Color CoronalAxisColour(0.0f, 0.0f, 1.0f, 1.0f);
const Math::Color AxialAxisColour(1.0f, 1.0f, 0.0f, 1.0f);

/// Rim point at angle a of a circle of radius r at height z.
Point RimPoint(float radius, float angle, float z)
{
    // Angle 0 lies on the +y axis and the angle grows towards +x: radius 2 at a quarter turn gives
    // (2, 0, z).
    return Point(radius * std::sin(angle), radius * std::cos(angle), z);
}

/// Vertex with the normal pointing from one unit further out towards it (inwards).
void RimVertex(float radius, float angle, float z)
{
    // The two points differ by one unit along the radius, so the normal already has length 1:
    // radius 0.5 at angle 0 gives (0, 0.5) - (0, 1.5) = (0, -1).
    const Point p = RimPoint(radius, angle, z);
    const Vector n = p - RimPoint(radius + 1.0f, angle, z);
    // The normal has to be set before the vertex, since OpenGL gives a vertex the normal current
    // at that moment.
    glNormal3f(n.x, n.y, n.z);
    OpenGL::Vertex(p);
}


} // namespace

// Draws the side only, with the rim at z = 0 and the tip at z = height in the current matrix. The
// base stays open, and PaintCoordinateAxes covers it with a disk. With no segments the loop is
// skipped, so nothing is divided by zero.
void Geometry::PaintCone(float radius, float height, int segments)
{
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) * PrimitiveFullTurn / static_cast<float>(segments);
        const float a1 = static_cast<float>(i + 1) * PrimitiveFullTurn / static_cast<float>(segments);
        RimVertex(radius, a0, 0.0f);
        RimVertex(radius, a1, 0.0f);
        // The tip's normal points back towards the base, so it faces into the cone like the rim's.
        glNormal3f(0.0f, 0.0f, -1.0f);
        glVertex3f(0.0f, 0.0f, height);
    }
    glEnd();
}

// Each segment is a quad split into two triangles with the same winding. The normals stay
// horizontal whatever the slope, and equal radii give the plain tube that PaintCoordinateAxes uses
// as a shaft.
void Geometry::PaintTruncatedCone(float bottomRadius, float topRadius, float height, int segments)
{
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) * PrimitiveFullTurn / static_cast<float>(segments);
        const float a1 = static_cast<float>(i + 1) * PrimitiveFullTurn / static_cast<float>(segments);
        RimVertex(bottomRadius, a0, 0.0f);
        RimVertex(bottomRadius, a1, 0.0f);
        RimVertex(topRadius, a1, height);
        RimVertex(topRadius, a1, height);
        RimVertex(topRadius, a0, height);
        RimVertex(bottomRadius, a0, 0.0f);
    }
    glEnd();
}

// The lines and heads are placed in scene coordinates under the scene matrix. The two sideways
// axes run towards -x and -y, the third towards +z.
void Geometry::PaintAxesGizmo(float x, float y, float z, float length, float coneRadius, float coneHeight)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    glPushMatrix();
    glMultMatrixd(m_Parameters.sceneMatrix.m);
    GLUquadric* quadric = gluNewQuadric();
    // GLU builds the cone along +z, so the angle and axis passed in must turn +z into the arrow's
    // direction: 90 degrees about -y gives -x, and 90 degrees about +x gives -y. Each head has its
    // own matrix level, so the turns do not add up.
    const auto head = [&](float hx, float hy, float hz, float angle, float ax, float ay, float az) {
        glPushMatrix();
        glTranslatef(hx, hy, hz);
        if (angle != 0.0f)
            glRotatef(angle, ax, ay, az);
        // gluNewQuadric returns null when memory runs out. The axes are then drawn as lines
        // without heads.
        if (quadric) {
            gluQuadricOrientation(quadric, GLU_INSIDE);
            gluCylinder(quadric, coneRadius, 0.0, coneHeight, 32, 32);
            gluQuadricOrientation(quadric, GLU_OUTSIDE);
            gluDisk(quadric, 0.0, coneRadius, 32, 32);
        }
        glPopMatrix();
    };
    // The parts behind geometry dimmed first, then the visible ones.
    const struct {
        GLenum depthFunction;
        float alpha;
    } passes[] = {{GL_GREATER, 0.5f}, {GL_LESS, 1.0f}};
    // The GL_LESS pass has to come last, because the depth function of the final pass stays set
    // after the method returns.
    for (const auto& pass : passes) {
        glDepthFunc(pass.depthFunction);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        table.Color(1.0f, 1.0f, 0.0f, pass.alpha);
        glVertex3f(x, y, z);
        glVertex3f(x, y, z + length);
        table.Color(0.0f, 0.0f, 1.0f, pass.alpha);
        glVertex3f(x, y, z);
        glVertex3f(x - length, y, z);
        table.Color(1.0f, 0.0f, 0.0f, pass.alpha);
        glVertex3f(x, y, z);
        glVertex3f(x, y - length, z);
        // The line block must be closed before the heads, as matrix calls are not allowed between
        // glBegin and glEnd.
        glEnd();
        table.Color(0.0f, 0.0f, 1.0f, pass.alpha);
        head(x - length, y, z, 90.0f, 0.0f, -1.0f, 0.0f);
        table.Color(1.0f, 0.0f, 0.0f, pass.alpha);
        head(x, y - length, z, 90.0f, 1.0f, 0.0f, 0.0f);
        table.Color(1.0f, 1.0f, 0.0f, pass.alpha);
        head(x, y, z + length, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    if (quadric)
        gluDeleteQuadric(quadric);
    glPopMatrix();
}

void Geometry::PaintCoordinateAxes()
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    glEnable(GL_LIGHTING);
    glPushMatrix();
    glMultMatrixd(m_Parameters.sceneMatrix.m);
    GLUquadric* quadric = gluNewQuadric();
    glDepthFunc(GL_LESS);
    // Angle and turn carry +z, along which the shaft and cone are built, onto the direction. The
    // two must be changed together.
    const struct {
        const Math::Color& colour;
        Vector direction;
        float angle;
        Vector turn;
    } axes[] = {{SagittalAxisColour, Vector(-1.0f, 0.0f, 0.0f), 90.0f, Vector(0.0f, -1.0f, 0.0f)},
                {CoronalAxisColour, Vector(0.0f, -1.0f, 0.0f), 90.0f, Vector(1.0f, 0.0f, 0.0f)},
                {AxialAxisColour, Vector(0.0f, 0.0f, 1.0f), 0.0f, Vector(0.0f, 0.0f, 1.0f)}};
    for (const auto& axis : axes) {
        glPushMatrix();
        axis.colour.SetGLColorScaled(table, 1.0f);
        const auto turn = [&] {
            if (axis.angle != 0.0f)
                glRotatef(axis.angle, axis.turn.x, axis.turn.y, axis.turn.z);
        };
        // The shaft is turned inside its own matrix level, so that the move to the axis end below
        // still runs along the unturned scene axes. For the first axis that move is (-100, 0, 0),
        // and the cone then reaches from -100 to -103.
        glPushMatrix();
        turn();
        PaintTruncatedCone(0.5f, 0.5f, WorldAxisLength, 32);
        glPopMatrix();
        const Vector end = axis.direction * WorldAxisLength;
        glTranslatef(end.x, end.y, end.z);
        turn();
        PaintCone(1.0f, 3.0f, 32);
        // The ring from 0.5 to 1.0 closes the cone's base around the shaft, so its inner radius
        // must match the shaft's radius.
        if (quadric) {
            gluQuadricOrientation(quadric, GLU_OUTSIDE);
            gluDisk(quadric, 0.5, 1.0, 32, 32);
        }
        glPopMatrix();
    }
    if (quadric)
        gluDeleteQuadric(quadric);
    glPopMatrix();
}

void Geometry::PaintTextAtPoint(const Math::Point& point, const std::wstring& text, int colour, int style)
{
    // The label inverts what lies behind it.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    // The matrices are read after the move to the point, which makes the point the local origin in
    // everything that follows.
    glPushMatrix();
    glTranslatef(point.x, point.y, point.z);
    Math::Matrix projection, modelView;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.m);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
    Math::Matrix inverse = modelView;
    // With a model-view matrix that cannot be inverted no label is drawn, but the matrix stack and
    // blending are still restored at the end.
    if (inverse.Invert()) {
        // The lift grows with the zoom: the eye-space length of a small fixed vector.
        const Point origin = Point(0.0f, 0.0f, 0.0f).Transform(modelView);
        const float lift = (Point(0.8f, 0.8f, 0.8f).Transform(modelView) - origin).Length();
        // At unit scale the lift is about 1.39, so styles 1 and 2 get about 1.44 while the others
        // stay at a fixed 0.02.
        const float d = style == 1 || style == 2 ? lift + 0.05f : 0.02f;
        const Point base = origin.Transform(inverse);
        // The offsets are chosen in eye space and taken back through the inverse, so the label
        // shifts along the screen's axes however the scene is turned.
        const Vector up = base - (origin + Vector(0.0f, d, 0.1f)).Transform(inverse);
        const Vector side = base - (origin - Vector(0.04f, 0.0f, 0.0f)).Transform(inverse);
        const auto n = static_cast<float>(QString::fromStdWString(text).size());
        // Centres the text roughly: each character moves the start left by 0.04 * 0.5 * 0.5 = 0.01
        // eye units, so ten characters move it by 0.1.
        const Point anchor = Point(0.0f, 0.0f, 0.0f) + up - side * (0.5f * (n * 0.5f));
        const Point eye = anchor.Transform(modelView);
        // Projection with the division by w, so that perspective views place the label too.
        const double* p = projection.m;
        // The matrix is stored by columns, so elements 3, 7, 11 and 15 form its bottom row. A w of
        // zero is replaced by 1 below to avoid dividing by zero.
        const double w = p[3] * eye.x + p[7] * eye.y + p[11] * eye.z + p[15];
        const double sx = (p[0] * eye.x + p[4] * eye.y + p[8] * eye.z + p[12]) / (w != 0.0 ? w : 1.0);
        double sy = (p[1] * eye.x + p[5] * eye.y + p[9] * eye.z + p[13]) / (w != 0.0 ? w : 1.0);
        if (style == 2) {
            // One line of the views' 11-pixel label font, in the -1..1 units of the viewport.
            GLint viewport[4] = {0, 0, 0, 0};
            // The viewport's height spans two units, hence the factor 2: in a view 700 pixels
            // high, the 14-pixel line is 0.04.
            glGetIntegerv(GL_VIEWPORT, viewport);
            if (viewport[3] > 0)
                sy -= 2.0 * 14.0 / viewport[3];
        }
        // The observers take the colour packed as 0x00BBGGRR.
        const int packed = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        // Red and blue change places in the packed value: 0xFF8000 is passed on as 0x0080FF.
        DrawTextNormalized(static_cast<float>(sx), static_cast<float>(sy), QString::fromStdWString(text), packed);
    }
    glPopMatrix();
    // Puts back ordinary alpha blending, not whatever was set before the call, so callers should
    // expect this mode afterwards.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace Tovo::Geometry

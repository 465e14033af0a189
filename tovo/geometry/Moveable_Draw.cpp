// Drawing of the manipulator of a Moveable: the only part of the class that calls OpenGL.
#include "tovo/geometry/Moveable.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/ManipulatorHandle.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"
#include "tovo/opengl/ValueLabel.h"
#include "tovo/geometry/MoveableAngles.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

namespace {

using Math::Color;
using Math::Matrix;
using Math::Point;
using Math::Vector;

// The swept angle of a drag is drawn at 15, half as far out again as the ring at 10, so its
// outline does not fall on the ring line.
constexpr float ManipulatorRingRadius = 10.0f;
constexpr float ArcRadius = 15.0f;

// Colours of the display axes: X "Sagittal", Y "Axial", Z "Coronal".
const Color SagittalColor(1.0f, 0.0f, 0.0f, 1.0f);
const Color AxialColor(1.0f, 1.0f, 0.0f, 1.0f);
const Color CoronalColor(0.0f, 0.0f, 1.0f, 1.0f);

void SetColor(const Color& color, float alpha)
{
    OpenGL::GLExtensions::Instance().Color(color.r, color.g, color.b, alpha);
}

// Just the direction of v counts here; its own length is replaced by the given one.
Vector ScaledTo(const Point& v, float length)
{
    Vector n(v);
    n.Normalize();
    return n * length;
}

// Angle 0 lies on pivot + w and 90 on pivot + u, so swapping the two vectors mirrors the direction
// of the sweep. The angle is converted with ItemPi, so 360 degrees comes to 6.283 radians, a hair
// short of a full turn.
Point Arc(const Point& pivot, const Vector& u, const Vector& w, double degrees)
{
    const double radians = MoveableAngles::ToRadians(degrees);
    return pivot + u * static_cast<float>(std::sin(radians)) + w * static_cast<float>(std::cos(radians));
}

// Closed polyline of 36 chords (one every 10 degrees), as GL_LINES pairs.
void RingLines(const Point& pivot, const Point& uAxis, const Point& wAxis, float radius)
{
    // Both axes are brought to the same length because the handles may differ in length, which
    // would turn the circle into an ellipse. The vertices go into a GL_LINES batch that the caller
    // has opened.
    const Vector u = ScaledTo(uAxis, radius);
    const Vector w = ScaledTo(wAxis, radius);
    for (int a = 0; a < 360; a += 10) {
        OpenGL::Vertex(Arc(pivot, u, w, a));
        OpenGL::Vertex(Arc(pivot, u, w, a + 10));
    }
}

// The text as a value label next to p: centred under it, at any zoom.
void DrawText(Geometry* scene, const Point& p, const std::wstring& text, const Color& color)
{
    if (!text.empty())
        OpenGL::DrawValueLabel(p, text, static_cast<int>(color.ToRGB()), scene);
}

} // namespace

void Moveable::DrawManipulator(const Matrix& m1, const Matrix& m2, bool rotateMode, bool waxUpOnly, bool longAxisOnly)
{
    // Returning before glPushMatrix keeps the matrix stack balanced. A locked item refuses
    // transforms, so it shows no handles.
    if (!IsVisible() || IsLocked() || (waxUpOnly && !IsWaxUp()))
        return;
    // The handle vectors must be set first: the labels, axes, arrow heads and arcs below all read
    // them.
    PlaceManipulator();
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL post-multiplies, so a vertex is transformed by m1 first and then by m2. Swapping the two
    // calls would move the manipulator away from its item.
    glMultMatrixd(m2.m);
    glMultMatrixd(m1.m);
    if (!longAxisOnly)
        DrawAxisLabels();

    // What has to follow the alpha of the pass is drawn inside this callback. The labels and the
    // drag text stay outside it and keep their own colours.
    ManipulatorHandle::PaintFrontThenHidden([&](float alpha) {
        glLineWidth(2.0f);
        DrawManipulatorAxes(rotateMode, longAxisOnly, ManipulatorRingRadius, alpha);
        if (!longAxisOnly && !waxUpOnly)
            DrawArrowHeads(alpha);
        glLineWidth(1.0f);
        // The wedge appears only while a ring drag runs; the active handle then selects the plane
        // and the colour.
        if ((rotateMode || longAxisOnly) && ringDragging) {
            switch (activeHandle) {
            case XRing: DrawRotationArc(Vector(yAxisHandle), Vector(zAxisHandle), ArcRadius, SagittalColor, alpha); break;
            // With u = -X and w = Y, angle 0 lies on the Y handle and 90 opposite the X handle.
            // The other two rings start on the Z handle.
            case ZRing: DrawRotationArc(-Vector(xAxisHandle), Vector(yAxisHandle), ArcRadius, CoronalColor, alpha); break;
            case YRing: DrawRotationArc(Vector(xAxisHandle), Vector(zAxisHandle), ArcRadius, AxialColor, alpha); break;
            default: break;
            }
        }
    });
    // The text is empty when no drag runs, and DrawText then draws nothing.
    DrawText(owner, GetPivot(), GetManipulatorText(rotateMode),
             ApplicationSettings::Settings::Instance().GetContrastColor(0));
    // Sets the depth comparison back to GL's default, so that later drawing does not depend on
    // what the passes above used.
    glDepthFunc(GL_LESS);
    glPopMatrix();
}

// Colours may change between glBegin and glEnd but the line width may not, so the caller sets the
// width beforehand. With longAxisOnly just the ring through the X and Z handles is left, the one
// that turns about Y.
void Moveable::DrawManipulatorAxes(bool rotateMode, bool longAxisOnly, float ringRadius, float alpha)
{
    const Point pivot = GetPivot();
    glBegin(GL_LINES);
    if (!longAxisOnly) {
        const struct {
            const Point& handle;
            const Color& color;
        } axes[] = {{yAxisHandle, AxialColor}, {xAxisHandle, SagittalColor}, {zAxisHandle, CoronalColor}};
        for (const auto& axis : axes) {
            SetColor(axis.color, alpha);
            OpenGL::Vertex(pivot);
            // Handles are offsets from the pivot, not scene points, so they are added to it.
            OpenGL::Vertex(pivot + Vector(axis.handle));
        }
    }
    if (rotateMode || longAxisOnly) {
        if (!longAxisOnly) {
            SetColor(CoronalColor, alpha);
            RingLines(pivot, xAxisHandle, yAxisHandle, ringRadius);
            SetColor(SagittalColor, alpha);
            RingLines(pivot, yAxisHandle, zAxisHandle, ringRadius);
        }
        SetColor(AxialColor, alpha);
        RingLines(pivot, xAxisHandle, zAxisHandle, ringRadius);
    }
    glEnd();
}

// Each arrow borrows another axis as its reference. The two must not be parallel, since their
// cross product spans the base of the cone.
void Moveable::DrawArrowHeads(float alpha)
{
    const Point pivot = GetPivot();
    glBegin(GL_TRIANGLES);
    SetColor(SagittalColor, alpha);
    DrawArrowHead(Vector(xAxisHandle), Vector(yAxisHandle), pivot);
    SetColor(CoronalColor, alpha);
    DrawArrowHead(Vector(zAxisHandle), Vector(xAxisHandle), pivot);
    SetColor(AxialColor, alpha);
    DrawArrowHead(Vector(yAxisHandle), Vector(zAxisHandle), pivot);
    glEnd();
}

// The cone's base sits at the tip of the handle and its apex 2 further out: a handle of length 10
// gives an apex 12 from the pivot. The base has radius 0.5 and ten facets of 36 degrees, the last
// one running from 324 to 360.
void Moveable::DrawArrowHead(const Vector& a, const Vector& reference, const Point& pivot)
{
    const Point base = pivot + a;
    const Point apex = base + ScaledTo(a, 2.0f);
    const Vector e1 = ScaledTo(reference.Cross(a), 1.0f);
    const Vector e2 = ScaledTo(reference, 1.0f);
    for (int k = 0; k < 10; ++k) {
        const Point rim = Arc(base, e1 * 0.5f, e2 * 0.5f, 36.0 * k);
        const Point next = Arc(base, e1 * 0.5f, e2 * 0.5f, 36.0 * (k + 1));
        // The first triangle belongs to the base disc, the second to the side. They run along
        // their shared rim edge in opposite directions, which keeps the winding consistent over
        // the whole cone.
        OpenGL::Vertex(next);
        OpenGL::Vertex(rim);
        OpenGL::Vertex(base);
        OpenGL::Vertex(rim);
        OpenGL::Vertex(next);
        OpenGL::Vertex(apex);
    }
}

void Moveable::DrawAxisLabels()
{
    const Point pivot = GetPivot();
    const struct {
        const Point& handle;
        const char* name;
        const char* letter;
        const Color& color;
    } labels[] = {{xAxisHandle, "Sagittal", "X", SagittalColor},
                  {zAxisHandle, "Coronal", "Z", CoronalColor},
                  {yAxisHandle, "Axial", "Y", AxialColor}};
    for (const auto& label : labels) {
        // The name is a translation key in the context "Axis", while the letter is never
        // translated. Untranslated, the first label reads "Sagittal (X)".
        const QString text = QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("Axis", label.name), label.letter);
        DrawText(owner, pivot + Vector(label.handle), text.toStdWString(), label.color);
    }
}

// Draws a spoke at the start angle, a filled fan in steps of one degree and a closing spoke where
// the fan ended. Lines and triangles alternate, and a batch holds one primitive type, so each
// piece opens its own.
void Moveable::DrawRotationArc(const Vector& u, const Vector& w, float radius, const Color& color, float alpha)
{
    const Point pivot = GetPivot();
    const Vector su = ScaledTo(u, radius);
    const Vector sw = ScaledTo(w, radius);
    const float start = ringStartAngle;
    Point last = Arc(pivot, su, sw, start);
    glBegin(GL_LINES);
    SetColor(color, alpha);
    OpenGL::Vertex(pivot);
    OpenGL::Vertex(last);
    glEnd();
    // At least one step, even when the current angle equals the start.
    float a = start;
    do {
        // The last step is cut at the current angle. From 30 to 32.5 the steps are 30-31, 31-32
        // and 32-32.5; then a is 33 and the loop ends.
        const float next = std::min(a + 1.0f, ringCurrentAngle);
        const Point pa = Arc(pivot, su, sw, a);
        const Point pn = Arc(pivot, su, sw, next);
        glBegin(GL_LINES);
        SetColor(color, alpha);
        OpenGL::Vertex(pa);
        OpenGL::Vertex(pn);
        glEnd();
        // The same triangle is emitted in both windings, so the fan shows from either side even
        // with back faces culled. Half the alpha lets the outline stand out from the fill.
        glBegin(GL_TRIANGLES);
        SetColor(color, alpha * 0.5f);
        OpenGL::Vertex(pivot);
        OpenGL::Vertex(pa);
        OpenGL::Vertex(pn);
        OpenGL::Vertex(pivot);
        OpenGL::Vertex(pn);
        OpenGL::Vertex(pa);
        glEnd();
        last = pn;
        a += 1.0f;
    } while (a <= ringCurrentAngle);
    glBegin(GL_LINES);
    SetColor(color, alpha);
    OpenGL::Vertex(pivot);
    OpenGL::Vertex(last);
    glEnd();
}

void Moveable::DrawTransformInfo(const Matrix& m1, const Matrix& m2, bool rotateMode, bool longAxisMode)
{
    if (!IsVisible())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(m2.m);
    glMultMatrixd(m1.m);
    // An item without an owner has no scene matrix to read, so a default-constructed one takes its
    // place.
    const Matrix scene = owner ? owner->GetParameters().sceneMatrix : Matrix();
    DrawText(owner, GetPivot(), GetTransformInfoText(scene, rotateMode, longAxisMode), Color(0.0f, 0.0f, 1.0f, 1.0f));
    glPopMatrix();
}

} // namespace Tovo::Geometry

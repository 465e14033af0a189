// The overlays of the planning tools: selected-face points, orientation and registration
// points, wafer planes, the cut shape, the articulator, the X-ray pictures and the picture planes.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/images/InternalImage.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <QCoreApplication>
#include <QLocale>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>

namespace Tovo::Geometry {

namespace {

using Math::Point;
using Math::Vector;

/// Pi of the overlays' degree conversions.
constexpr double OverlayPi = 3.1415;

/// Three coloured arms through p, z from zLow to 5, x and y from -5 to 5 (lighting off).
void PaintCross(const Point& p, float zLow)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    // The width stays at 2 after the return, so a painter that needs another width sets it itself.
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    table.Color(1.0f, 1.0f, 0.0f, 1.0f);
    // With p.z = 10, a zLow of -5 gives an arm from 5 to 15, and a zLow of 0 one from 10 to 15
    // that rises from the point.
    glVertex3f(p.x, p.y, p.z + zLow);
    glVertex3f(p.x, p.y, p.z + 5.0f);
    table.Color(0.0f, 0.0f, 1.0f, 1.0f);
    glVertex3f(p.x - 5.0f, p.y, p.z);
    glVertex3f(p.x + 5.0f, p.y, p.z);
    table.Color(1.0f, 0.0f, 0.0f, 1.0f);
    glVertex3f(p.x, p.y - 5.0f, p.z);
    glVertex3f(p.x, p.y + 5.0f, p.z);
    glEnd();
}

/// A sphere of radius at p, wound as the scene's closed meshes (lighting on).
void PaintSphere(GLUquadric* quadric, const Point& p, float radius)
{
    if (!quadric)
        return;
    // Saving the matrix keeps the translations of successive spheres from adding up.
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    gluSphere(quadric, radius, 16, 16);
    glPopMatrix();
}

/// An open polyline through points, hidden parts dimmed first.
void PaintTwoPassPolyline(const std::vector<Point>& points, float red, float green, float blue)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    const struct {
        GLenum depthFunction;
        float alpha;
    } passes[] = {{GL_GREATER, 0.5f}, {GL_LESS, 1.0f}};
    // GL_GREATER passes the fragments behind what is already drawn, at half opacity; GL_LESS then
    // passes those in front. The order also leaves the depth function at GL_LESS for whatever is
    // painted next.
    for (const auto& pass : passes) {
        glDepthFunc(pass.depthFunction);
        table.Color(red, green, blue, pass.alpha);
        glBegin(GL_LINES);
        // Writing i + 1 < size() keeps an empty list from wrapping round, as size() - 1 would with
        // an unsigned type.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            OpenGL::Vertex(points[i]);
            OpenGL::Vertex(points[i + 1]);
        }
        glEnd();
    }
}

/// Triangle seen from both sides.
void TwoSidedTriangle(const Point& a, const Point& b, const Point& c)
{
    // The second triple repeats the corners in reverse, so with back-face culling one of the two
    // triangles still faces the viewer. The caller must have opened glBegin(GL_TRIANGLES).
    OpenGL::Vertex(a);
    OpenGL::Vertex(b);
    OpenGL::Vertex(c);
    OpenGL::Vertex(c);
    OpenGL::Vertex(b);
    OpenGL::Vertex(a);
}

/// Quad as two triangles seen from both sides.
void TwoSidedQuad(const Point& a, const Point& b, const Point& c, const Point& d)
{
    // The corners must run round the quad in order, since the two triangles share the diagonal
    // from a to c.
    TwoSidedTriangle(a, b, c);
    TwoSidedTriangle(a, c, d);
}

/// Unit normal of the plane through three points.
Vector UnitPlaneNormal(const Point& a, const Point& b, const Point& c)
{
    Math::Plane plane;
    plane.SetFromPoints(a, b, c);
    // The order of the points decides the side: swapping two of them turns the normal round. The
    // points must not lie on one line, or they span no plane.
    return Normalized(Vector(plane.normal));
}

/// Face with its flat normal, the normal of the plane through its corners in drawing order.
void FlatTriangle(const Point& a, const Point& b, const Point& c)
{
    const Vector n = UnitPlaneNormal(a, b, c);
    // OpenGL attaches the current normal to each vertex, so it has to be set before the three
    // corners.
    glNormal3f(n.x, n.y, n.z);
    OpenGL::Vertex(a);
    OpenGL::Vertex(b);
    OpenGL::Vertex(c);
}

/// A label text translated as the program's labels are.
QString OverlayLabel(const char* text)
{
    // The text is looked up in the "QLabel" context; Qt returns the source text when there is no
    // translation.
    return QCoreApplication::translate("QLabel", text);
}

/// A numbered label text.
std::wstring NumberLabel(int number)
{
    return std::to_wstring(number);
}

} // namespace

void Geometry::PaintSelectedFacePoints()
{
    // With a group as the current item there are no faces to mark.
    if (!m_Parameters.currentItemIsObject)
        return;
    GeometryObject* object = GetGeometryObject(m_Parameters.currentObjectId);
    if (!object)
        return;
    std::vector<Point> centres;
    // The vertex positions are used without applying the object's matrix, unlike the orientation
    // points below, so the matrix current at the call has to place them.
    const Vertex* vertices = object->GetVertices();
    const Face* faces = object->GetFaces();
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        // Centres are collected in face order, not in the order in which the faces were selected;
        // that order decides the roles of the points below.
        if ((faces[f].flags & Face::SelectedFlag) == 0)
            continue;
        const Point& a = vertices[faces[f].corners[0]].position;
        const Point& b = vertices[faces[f].corners[1]].position;
        const Point& c = vertices[faces[f].corners[2]].position;
        // The centroid is the mean of the corners: x values of 0, 3 and 6 give 3, within rounding.
        centres.emplace_back((a.x + b.x + c.x) * 0.333333f, (a.y + b.y + c.y) * 0.333333f,
                             (a.z + b.z + c.z) * 0.333333f);
    }
    if (centres.empty())
        return;
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    glEnable(GL_LIGHTING);
    if (GLUquadric* quadric = gluNewQuadric()) {
        // GLU_INSIDE turns the sphere's faces and normals inwards, which fits the winding
        // PaintSphere is meant to have.
        gluQuadricOrientation(quadric, GLU_INSIDE);
        for (std::size_t i = 0; i < centres.size(); ++i) {
            // The first two centres are strong red because they form the pair whose midpoint the
            // third one is joined to.
            if (i < 2)
                table.Color(1.0f, 0.0f, 0.0f, 1.0f);
            else
                table.Color(1.0f, 0.5f, 0.5f, 1.0f);
            PaintSphere(quadric, centres[i], 0.5f);
        }
        gluDeleteQuadric(quadric);
    }
    // The lines need exactly three centres; selecting a fourth face removes them and leaves the
    // balls.
    if (centres.size() == 3) {
        const Point& p0 = centres[0];
        const Point& p1 = centres[1];
        const Point& p2 = centres[2];
        glDisable(GL_LIGHTING);
        const Vector n = UnitPlaneNormal(p0, p1, p2);
        // The third line runs from p2 through this midpoint. With p0 = (0,0,0), p1 = (10,0,0) and
        // p2 = (5,30,0) the midpoint is (5,0,0), and the 60 long line ends at (5,-30,0), well past
        // the pair.
        const Point middle((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f, (p0.z + p1.z) * 0.5f);
        table.Color(1.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        OpenGL::Vertex(p0);
        // The first two lines stand at right angles to the plane of the three centres, 20 long.
        OpenGL::Vertex(p0 + n * 20.0f);
        OpenGL::Vertex(p1);
        OpenGL::Vertex(p1 + n * 20.0f);
        OpenGL::Vertex(p2);
        OpenGL::Vertex(p2 + Normalized(middle - p2) * 60.0f);
        glEnd();
    }
}

void Geometry::PaintOrientationPoints()
{
    std::vector<Point> points;
    for (const Math::GeometryObjectPoint& point : m_Parameters.orientationPoints) {
        Math::Matrix world;
        // The points are stored relative to their mesh, so its current matrix makes them follow
        // when the mesh is moved.
        GetObjectMatrix(world, point.objectId);
        points.push_back(point.point.Transform(world));
    }
    glDisable(GL_LIGHTING);
    // Crosses are painted together first and balls after them, so lighting is switched once
    // instead of for every point.
    for (const Point& p : points)
        PaintCross(p, -5.0f);
    glEnable(GL_LIGHTING);
    OpenGL::GLExtensions::Instance().Color(1.0f, 0.3f, 0.3f, 1.0f);
    // One quadric serves all balls. If none can be created the balls are left out, while the
    // crosses and labels still appear.
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        for (const Point& p : points)
            PaintSphere(quadric, p, 0.4f);
        gluDeleteQuadric(quadric);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The number is added after the translation, so a single translated word serves all
        // points. The first label ends in 1, not 0.
        const QString text = OverlayLabel("Orientation") + QString::asprintf(" %d", static_cast<int>(i + 1));
        PaintTextAtPoint(points[i], text.toStdWString(), 0xff4040, 1);
    }
}

namespace {

/// The registration overlay: joined, crossed, balled and numbered points in one colour.
void PaintRegistrationPoints(Geometry& scene, const std::vector<Point>& points, float red, float green, float blue,
                             int labelColour)
{
    glDisable(GL_LIGHTING);
    // The polyline sets no width of its own, so the width has to be set before it is drawn.
    glLineWidth(2.0f);
    if (points.size() >= 2)
        PaintTwoPassPolyline(points, red, green, blue);
    for (const Point& p : points)
        PaintCross(p, 0.0f);
    glEnable(GL_LIGHTING);
    // The colour has to be set again because PaintCross ends with red as the current colour.
    OpenGL::GLExtensions::Instance().Color(red, green, blue, 1.0f);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        for (const Point& p : points)
            PaintSphere(quadric, p, 0.4f);
        gluDeleteQuadric(quadric);
    }
    // The number is the position in the list handed in, starting at 1, and not an index into the
    // stored points.
    for (std::size_t i = 0; i < points.size(); ++i)
        scene.PaintTextAtPoint(points[i], NumberLabel(static_cast<int>(i + 1)), labelColour, 1);
}

} // namespace

void Geometry::PaintRegistrationModelPoints()
{
    std::vector<Point> points;
    for (const Math::GeometryObjectPoint& point : m_Parameters.comparisonPoints) {
        // Points of deleted meshes are left out.
        if (!GetGeometryObject(point.objectId))
            continue;
        Math::Matrix world;
        GetObjectMatrix(world, point.objectId);
        // Skipped points leave no gap in the numbering: if the mesh of the second of three points
        // is gone, the third is labelled 2 and joined directly to the first.
        points.push_back(point.point.Transform(world));
    }
    PaintRegistrationPoints(*this, points, 1.0f, 0.0f, 0.0f, 0xff0000);
}

void Geometry::PaintPickedObjectPoints()
{
    if (m_Parameters.pickMode != 31 || !m_Parameters.currentItemIsObject)
        return;
    GeometryObject* object = GetGeometryObject(m_Parameters.currentObjectId);
    if (!object)
        return;
    std::vector<Point> points;
    Math::Matrix world;
    // The picked points belong to this one mesh, so a single matrix serves them all.
    GetObjectMatrix(world, object->GetObjectId());
    for (const Math::GeometryObjectPoint& point : object->GetParameters()->pickedPoints)
        points.push_back(point.point.Transform(world));
    PaintRegistrationPoints(*this, points, 1.0f, 1.0f, 0.0f, 0xffff00);
}

void Geometry::PaintRegistrationVolumePoints()
{
    std::vector<Point> points;
    // Volume points carry no mesh id and are painted at their stored position, without a matrix.
    for (const Math::VolumePoint& point : m_Parameters.basePoints)
        points.push_back(point.point);
    PaintRegistrationPoints(*this, points, 0.0f, 1.0f, 0.0f, 0x00ff00);
}

void Geometry::PaintWaferPlanes()
{
    const std::vector<Point>& picked = m_Parameters.planePoints;
    // The first three points define the wafer; further ones are ignored.
    if (picked.size() < 3)
        return;
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    const Point& p0 = picked[0];
    const Point& p1 = picked[1];
    const Point& p2 = picked[2];
    glPointSize(3.0f);
    glDisable(GL_LIGHTING);
    // The gizmo gets its position in scene coordinates, so the points are taken back through the
    // inverse scene matrix. The OpenGL calls below use them unchanged.
    Math::Matrix inverse = m_Parameters.sceneMatrix;
    inverse.Invert();
    for (const Point& p : {p0, p1, p2}) {
        const Point local = p.Transform(inverse);
        PaintAxesGizmo(local.x, local.y, local.z, 20.0f, 0.5f, 1.5f);
    }
    table.Color(0.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    for (const Point& p : {p0, p1, p2})
        OpenGL::Vertex(p);
    glEnd();
    glBegin(GL_TRIANGLES);
    // The picked triangle itself is opaque and takes the cyan set for the points.
    TwoSidedTriangle(p0, p1, p2);
    glEnd();
    const Vector n = UnitPlaneNormal(p0, p1, p2);
    // The two heights are measured from the picked plane to opposite sides: heights of 2 and 3
    // make a wafer 5 thick, with the picked triangle inside it.
    const Vector up = n * m_Parameters.waferMaxillaHeight;
    const Vector down = n * -m_Parameters.waferMandibleHeight;
    const Point top[3] = {p0 + up, p1 + up, p2 + up};
    const Point bottom[3] = {p0 + down, p1 + down, p2 + down};
    glEnable(GL_LIGHTING);
    table.Color(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_TRIANGLES);
    // Each of the three walls consists of two triangles, and the modulo joins the last corner to
    // the first: i = 2 gives j = 0.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        FlatTriangle(bottom[i], bottom[j], top[j]);
        FlatTriangle(bottom[i], top[j], top[i]);
    }
    FlatTriangle(top[0], top[1], top[2]);
    // The lower face lists its corners backwards, so its normal points away from the wafer,
    // opposite to the upper face.
    FlatTriangle(bottom[2], bottom[1], bottom[0]);
    glEnd();
}

namespace {

/// The swept sector of the cut shape's ring being dragged (8 about x, 16 about y, 32 about z),
/// radius 7.5 around centre, from start to current (degrees): in 5-degree wedges, each with its
/// opaque arc chord, between the two half-transparent radii.
void PaintCutShapeSector(const Point& centre, int axis, float start, float current)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    // A ring value other than these three paints nothing.
    if (axis != 8 && axis != 16 && axis != 32)
        return;
    // Blue about x, red about y, yellow about z: the colours of the rings in those planes.
    const float red = axis == 8 ? 0.0f : 1.0f;
    const float green = axis == 32 ? 1.0f : 0.0f;
    const float blue = axis == 8 ? 1.0f : 0.0f;
    // Zero degrees lies on the second axis of the plane: +z for rings 8 and 16, +y for ring 32. At
    // 90 degrees the point has moved to +y for ring 8 and to +x for the others. PaintCutShape
    // builds its rings with the same sine and cosine order, so a change here must be made there
    // too.
    const auto at = [&](double degrees) {
        const double a = degrees * OverlayPi / 180.0;
        const auto u = static_cast<float>(7.5 * std::sin(a));
        const auto v = static_cast<float>(7.5 * std::cos(a));
        if (axis == 8)
            return centre + Vector(0.0f, u, v);
        if (axis == 16)
            return centre + Vector(u, 0.0f, v);
        return centre + Vector(u, v, 0.0f);
    };
    table.Color(red, green, blue, 0.5f);
    glBegin(GL_LINES);
    for (float angle : {start, current}) {
        OpenGL::Vertex(centre);
        OpenGL::Vertex(at(angle));
    }
    glEnd();
    // The comparison is written so that a non-number angle ends the loop too.
    for (int k = 0;; ++k) {
        // Angles are computed from start each time, so rounding does not add up. From 0 to 12
        // degrees the wedges are 0 to 5, 5 to 10 and 10 to 12: the third has next = 15, is cut to
        // 12 by the minimum and ends the loop.
        const double a = start + 5.0 * k;
        const double next = start + 5.0 * (k + 1);
        const double b = std::min(next, static_cast<double>(current));
        const Point pa = at(a);
        const Point pb = at(b);
        // Colour and primitive type change within a wedge, so the chord and the triangles need
        // separate glBegin blocks.
        table.Color(red, green, blue, 1.0f);
        glBegin(GL_LINES);
        OpenGL::Vertex(pa);
        OpenGL::Vertex(pb);
        glEnd();
        table.Color(red, green, blue, 0.5f);
        glBegin(GL_TRIANGLES);
        // The wedge is drawn in both windings, so it can be seen from either side of the ring.
        OpenGL::Vertex(centre);
        OpenGL::Vertex(pa);
        OpenGL::Vertex(pb);
        OpenGL::Vertex(centre);
        OpenGL::Vertex(pb);
        OpenGL::Vertex(pa);
        glEnd();
        if (!(next <= current))
            break;
    }
}

} // namespace

void Geometry::PaintCutShape()
{
    const std::vector<Point>& points = m_Parameters.cutPolylinePoints;
    if (points.empty())
        return;
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    // The cut shape is the point list swept along this vector: each front point p has its back
    // point at p + e.
    const Vector e(m_Parameters.cutDirection);
    const std::size_t n = points.size();
    glPointSize(3.0f);
    glDisable(GL_LIGHTING);
    Point centre(0.0f, 0.0f, 0.0f);
    // Each point adds its share of the mean: (0,0,0) and (10,0,0) give (5,0,0). The return on an
    // empty list above keeps n from being zero here.
    for (const Point& p : points)
        centre += Vector(p) * (1.0f / static_cast<float>(n));
    if (n >= 2) {
        PaintTextAtPoint(centre, OverlayLabel("Front").toStdWString(), 0xff9048, 1);
        table.Color(1.0f, 0.59f, 0.31f, 1.0f);
        glBegin(GL_POINTS);
        OpenGL::Vertex(centre);
        glEnd();
        // The three rotation rings, one chord every 10 degrees.
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        // The helper takes the offset from the centre as a function of the angle in radians. It
        // runs inside an open glBegin(GL_LINES), so it may issue only colours and vertices. The
        // last chord goes from 350 to 360 degrees and closes the ring.
        const auto ring = [&](float red, float green, float blue, auto at) {
            table.Color(red, green, blue, 1.0f);
            for (int a = 0; a < 360; a += 10) {
                OpenGL::Vertex(centre + at(a * OverlayPi / 180.0));
                OpenGL::Vertex(centre + at((a + 10) * OverlayPi / 180.0));
            }
        };
        ring(1.0f, 1.0f, 0.0f, [](double a) {
            return Vector(static_cast<float>(5.0 * std::sin(a)), static_cast<float>(5.0 * std::cos(a)), 0.0f);
        });
        ring(0.0f, 0.0f, 1.0f, [](double a) {
            return Vector(0.0f, static_cast<float>(5.0 * std::sin(a)), static_cast<float>(5.0 * std::cos(a)));
        });
        ring(1.0f, 0.0f, 0.0f, [](double a) {
            return Vector(static_cast<float>(5.0 * std::sin(a)), 0.0f, static_cast<float>(5.0 * std::cos(a)));
        });
        glEnd();
        glLineWidth(1.0f);
    }
    // The sector opens its own glBegin blocks, so it has to come after the glEnd of the rings. Its
    // radius of 7.5 reaches beyond their 5.
    if (m_Drag.cutRotating)
        PaintCutShapeSector(centre, m_Drag.cutRing, m_Drag.cutStartAngle, m_Drag.cutAngle);
    if (n >= 2) {
        // The points are picked along the view's depth: seen from there, "Back" stands under "Front".
        PaintTextAtPoint(centre + e, OverlayLabel("Back").toStdWString(), 0xff9048, 2);
        table.Color(1.0f, 0.59f, 0.31f, 1.0f);
        glBegin(GL_POINTS);
        OpenGL::Vertex(centre + e);
        glEnd();
    }
    table.Color(1.0f, 0.59f, 0.31f, 1.0f);
    glBegin(GL_POINTS);
    // Front and back points are marked first, and the edges that join them along the cut direction
    // follow.
    for (const Point& p : points) {
        OpenGL::Vertex(p);
        OpenGL::Vertex(p + e);
    }
    glEnd();
    glBegin(GL_LINES);
    for (const Point& p : points) {
        OpenGL::Vertex(p);
        OpenGL::Vertex(p + e);
    }
    glEnd();
    if (n == 1 || n == 2) {
        // The cutting wall the next point will make, with its flange.
        Point h;
        Vector w;
        if (n == 2) {
            // With two points the wall is centred on their midpoint and runs 200 to either side
            // along their line, 400 in total however close they are.
            h = Point((points[0].x + points[1].x) * 0.5f, (points[0].y + points[1].y) * 0.5f,
                      (points[0].z + points[1].z) * 0.5f);
            w = Normalized(points[0] - points[1]) * 200.0f;
        } else {
            // Subtracting the transformed origin removes the translation of the scene matrix and
            // leaves the direction of the scene's z axis.
            const Vector z = Point(0.0f, 0.0f, 1.0f).Transform(m_Parameters.sceneMatrix) -
                             Point(0.0f, 0.0f, 0.0f).Transform(m_Parameters.sceneMatrix);
            h = points[0];
            // With one point there is no line to follow yet. The normal of the plane through the
            // cut direction and the scene's z axis is at right angles to both, so the wall extends
            // sideways from the point.
            w = UnitPlaneNormal(points[0], points[0] + e, points[0] + Normalized(z)) * 200.0f;
        }
        // This vector is perpendicular to the wall. The flange starts at the h - w end and reaches
        // 50 to the side opposite to f.
        const Vector f = UnitPlaneNormal(h + w, h - w, h - w + e) * 50.0f;
        table.Color(1.0f, 0.0f, 0.0f, 0.2f);
        glBegin(GL_TRIANGLES);
        // Both quads are as deep as the cut direction, because their far edges are the near ones
        // moved by e.
        TwoSidedQuad(h + w, h - w, h - w + e, h + w + e);
        TwoSidedQuad(h - w, h - w - f, h - w - f + e, h - w + e);
        glEnd();
    }
    // From three points on the outline is closed and its side walls replace the preview wall.
    if (n >= 3) {
        glBegin(GL_LINES);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            // For three points i = 2 gives j = 0, the side from the last point back to the first.
            // It is faint red to set it apart from the sides between successive points.
            if (j == 0)
                table.Color(1.0f, 0.0f, 0.0f, 0.2f);
            else
                table.Color(1.0f, 0.59f, 0.31f, 1.0f);
            OpenGL::Vertex(points[i]);
            OpenGL::Vertex(points[j]);
            OpenGL::Vertex(points[i] + e);
            OpenGL::Vertex(points[j] + e);
        }
        glEnd();
        // The walls are painted after their edges. The two ends of the swept shape stay open,
        // since no faces are made there.
        glBegin(GL_TRIANGLES);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            if (j == 0)
                table.Color(1.0f, 0.0f, 0.0f, 0.2f);
            else
                table.Color(1.0f, 0.59f, 0.31f, 0.3f);
            TwoSidedQuad(points[i], points[j], points[j] + e, points[i] + e);
        }
        glEnd();
    }
    // The numbers stand at the front points and follow the order of the list, starting at 1.
    for (std::size_t i = 0; i < n; ++i)
        PaintTextAtPoint(points[i], NumberLabel(static_cast<int>(i + 1)), 0xff9048, 1);
}

void Geometry::PaintArticulator()
{
    if (!m_ArticulatorActive)
        return;
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    Math::Matrix inverse = m_Parameters.sceneMatrix;
    inverse.Invert();
    const bool recording = m_Zebris != nullptr;
    // The incisal point is the last of the three, so a count of 2 leaves it out of the loops below
    // when m_Zebris is not set.
    const std::size_t count = recording ? 3 : 2;
    // The stored points are taken back into scene coordinates. The gizmos receive them in that
    // form, and what follows is drawn under the scene matrix, which brings the points back to
    // where they were stored.
    const Point points[3] = {m_Parameters.rightCondylePoint.Transform(inverse),
                             m_Parameters.leftCondylePoint.Transform(inverse),
                             m_Parameters.incisalPoint.Transform(inverse)};
    glDisable(GL_LIGHTING);
    // The gizmos are painted before the scene matrix is pushed, with the same kind of coordinates
    // as in PaintWaferPlanes.
    for (std::size_t i = 0; i < count; ++i)
        PaintAxesGizmo(points[i].x, points[i].y, points[i].z, 20.0f, 0.5f, 1.5f);
    glPushMatrix();
    glMultMatrixd(m_Parameters.sceneMatrix.m);
    for (std::size_t i = 0; i < count; ++i)
        PaintCross(points[i], -5.0f);
    glEnable(GL_LIGHTING);
    table.Color(0.0f, 1.0f, 1.0f, 1.0f);
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        if (recording)
            PaintSphere(quadric, points[2], 0.8f);
        for (int side = 0; side < 2; ++side) {
            // The condyles as ellipsoids turned towards the joint.
            glPushMatrix();
            glTranslatef(points[side].x, points[side].y, points[side].z);
            // OpenGL applies the last call first: the sphere is stretched, tilted, turned and then
            // moved to its point. The turn has opposite signs on the two sides, so the condyles
            // mirror each other.
            glRotatef(side == 0 ? 65.0f : -65.0f, 0.0f, 0.0f, 1.0f);
            glRotatef(-15.0f, 1.0f, 0.0f, 0.0f);
            glScalef(2.0f, 4.0f, 2.0f);
            // Radius 1.4 under the scaling gives half-axes of 2.8, 5.6 and 2.8.
            gluSphere(quadric, 1.4, 16, 16);
            glPopMatrix();
        }
        gluDeleteQuadric(quadric);
    }
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    const float angles[2] = {m_Parameters.rightCondyleEminenceAngle, m_Parameters.leftCondyleEminenceAngle};
    for (int side = 0; side < 2; ++side) {
        const double a = angles[side] * OverlayPi / 180.0;
        // At 0 degrees the line points straight along -z, and a growing angle turns it towards -y.
        // At 30 degrees the direction is about (0, -0.5, -0.87), so the 20 long line ends 10 along
        // -y and 17.3 along -z from the condyle.
        const Vector slope = Normalized(Vector(0.0f, static_cast<float>(-std::sin(a)), static_cast<float>(-std::cos(a))));
        OpenGL::Vertex(points[side]);
        OpenGL::Vertex(points[side] + slope * 20.0f);
    }
    glEnd();
    glLineWidth(1.0f);
    const QString names[3] = {OverlayLabel("Right Condyle"), OverlayLabel("Left Condyle"), OverlayLabel("Incisal Point")};
    for (std::size_t i = 0; i < count; ++i) {
        QString text = names[i];
        // The distance is added to the label of the dragged point alone. m_Drag.index is compared
        // with the order used here: right condyle, left condyle, incisal point.
        if (m_Drag.distanceShown && m_Drag.index == static_cast<int>(i))
            text += QString::asprintf(" (%.2f mm)", static_cast<double>(m_Drag.distance));
        PaintTextAtPoint(points[i], text.toStdWString(), 0x00ffff, 1);
    }
    // The labels above use scene coordinates as well, so the scene matrix may be removed only
    // after them.
    glPopMatrix();
}

void Geometry::PaintXRayPictures()
{
    // The pictures give way once the wafer has its three points. Returning here leaves
    // m_ImagesChanged set, so a change made while the pictures are hidden is still loaded when
    // they appear again.
    if ((!m_ArticulatorActive && !m_CephalometryTabActive) || m_Parameters.planePoints.size() >= 3 ||
        m_InternalImages.empty())
        return;
    // The lateral picture is drawn flat (its corners give the second picture's normal), the front
    // one upright.
    // The pictures, the chosen one or its adjustments changed since the last load.
    if (m_ImagesChanged) {
        m_LateralPictureReload = true;
        m_ImagesChanged = false;
    }
    OpenGL::BigImage& lateral = m_BigImages[1];
    OpenGL::BigImage& front = m_BigImages[2];
    // Gives null for -1 and for an index beyond the end of the list, so the calls below need no
    // range check of their own.
    const auto picture = [this](int index) -> Images::InternalImage* {
        return index >= 0 && index < static_cast<int>(m_InternalImages.size())
                   ? m_InternalImages[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    OpenGL::GLExtensions::Instance().Color(1.0f, 1.0f, 1.0f, 0.9f);
    if (m_LateralPictureReload) {
        if (Images::InternalImage* image = picture(m_Parameters.currentImageIndex)) {
            // The adjusted image is a temporary owned here and freed after loading. The
            // adjustments apply to the lateral picture; the front one is loaded as it is.
            const std::unique_ptr<QImage> adjusted = image->GetAdjustedImage(
                m_Parameters.imageBrightness, m_Parameters.imageContrast, m_Parameters.imageGamma);
            // If no adjusted image is returned, the picture loaded earlier is kept. The reload
            // flag is cleared below all the same, so the next attempt waits for another change.
            if (adjusted)
                lateral.LoadFromQImage(*adjusted);
        }
        if (Images::InternalImage* image = picture(m_Parameters.currentFrontXRayImageIndex))
            if (const QImage* frontImage = image->GetImage())
                front.LoadFromQImage(*frontImage);
        m_LateralPictureReload = false;
    }
    if (picture(m_Parameters.currentImageIndex)) {
        if (m_CephalometryTabActive) {
            // The analysis's lines drawn in the picture's plane stay in front of it.
            GLboolean depthWrites = GL_TRUE;
            // The current mask is saved and put back, because the caller may have switched depth
            // writes off already.
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            glDepthMask(GL_FALSE);
            // On the cephalometry tab the picture stays at the origin without rotation, whatever
            // position is stored for the articulator.
            lateral.DrawFlat(0.0f, 0.0f, 0.0f, false);
            glDepthMask(depthWrites);
        } else
            lateral.DrawFlat(m_Parameters.xRayImagePositionY, m_Parameters.xRayImagePositionZ,
                             m_Parameters.xRayImageRotation, false);
    }
    if (picture(m_Parameters.currentFrontXRayImageIndex))
        front.Draw(m_Parameters.frontXRayImagePositionY, m_Parameters.frontXRayImagePositionX,
                   m_Parameters.frontXRayImagePositionZ - 50.0f, m_Parameters.frontXRayImageRotation, false);
}

void Geometry::PaintPicturePlanes()
{
    if (m_InternalImages.empty())
        return;
    // The early return above comes before this, so with an empty picture list the request stays
    // pending until there are pictures.
    if (m_ImagesChanged2) {
        m_PicturePlanesReload = true;
        m_ImagesChanged2 = false;
    }
    OpenGL::GLExtensions::Instance().Color(1.0f, 1.0f, 1.0f, 0.6f);
    const int pictures = static_cast<int>(m_InternalImages.size());
    for (int i = 0; i < PicturePlaneCount; ++i) {
        const int index = m_Parameters.xRayPlaneImageIndices[i];
        // Besides -1, an index beyond the current list is passed over, which keeps the access to
        // m_InternalImages within bounds.
        if (!m_PicturePlanesReload || index < 0 || index >= pictures)
            continue;
        OpenGL::BigImageWithMatrix& plane = m_PicturePlanes[i];
        // Asked before the load below, so that the handles are switched on for a plane that had no
        // picture loaded yet, while a reload leaves their state alone.
        if (!plane.IsLoaded())
            plane.SetHandlesVisible(true);
        if (const QImage* image = m_InternalImages[static_cast<std::size_t>(index)]->GetImage())
            plane.LoadFromQImage(*image);
    }
    // Cleared after the loop, because every plane tests the flag in its turn.
    m_PicturePlanesReload = false;
    for (int i = 0; i < PicturePlaneCount; ++i) {
        if (m_Parameters.xRayPlaneImageIndices[i] == -1)
            continue;
        // Each plane gets the scene matrix on a fresh copy of the stack top; without the push and
        // pop the matrices would multiply up from plane to plane.
        glPushMatrix();
        glMultMatrixd(m_Parameters.sceneMatrix.m);
        m_PicturePlanes[i].Draw(0.0f, 0.0f, 0.0f, 0.0f, false);
        glPopMatrix();
    }
}


namespace {

/// Colour bands of the histogram curve by bin: below each limit its colour; the last colour
/// also takes the bins from 190 on.
struct HistogramBand {
    // First bin that no longer belongs to the band: bin 49 takes the first colour, bin 50 the
    // second.
    int limit;
    float red, green, blue;
};
constexpr HistogramBand HistogramBands[] = {
    {50, 0.0f, 0.0f, 1.0f},
    {70, 0.0f, 0.0f, 0.0f},
    {90, 0.87451f, 0.0f, 0.0980392f},
    {110, 0.913725f, 0.266667f, 0.0352941f},
    {130, 0.968627f, 0.639216f, 0.0f},
    {150, 1.0f, 0.917647f, 0.0f},
    {170, 1.0f, 1.0f, 0.286275f},
    {190, 1.0f, 1.0f, 0.698039f},
};

const HistogramBand& BandOfBin(int bin)
{
    // The first limit above the bin decides, so the table has to stay sorted by rising limit.
    for (const HistogramBand& band : HistogramBands)
        if (bin < band.limit)
            return band;
    return HistogramBands[std::size(HistogramBands) - 1];
}

} // namespace

void Geometry::PaintOcclusionHistogram(int x, int y)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    const std::array<std::int32_t, 200>& h = m_OcclusionHistogram;
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // The curve joins neighbouring bins, so 200 bins make 199 segments, and the loop stops one
    // short to keep the access to i + 1 in range.
    for (int i = 0; i + 1 < static_cast<int>(h.size()); ++i) {
        const HistogramBand& band = BandOfBin(i);
        // Both ends of a segment take the colour of its left bin, so the colour changes in steps
        // and does not blend.
        table.Color(band.red, band.green, band.blue, 1.0f);
        glVertex2i(x + i, y + h[static_cast<std::size_t>(i)] / 2);
        glVertex2i(x + i + 1, y + h[static_cast<std::size_t>(i) + 1] / 2);
    }
    glEnd();

    // The axes: distance to the right from -0.5 mm, count upwards from x + 50 (0.0 mm).
    glLineWidth(1.0f);
    table.Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Each row is one segment given as start x, start y, end x and end y. The coordinates are
    // relative to x and y, so the whole diagram moves with them.
    const int lines[][4] = {
        {x - 10, y, x + 220, y},           {x + 50, y - 15, x + 50, y + 120},  // axes
        {x, y - 3, x, y + 3},              {x + 100, y - 3, x + 100, y + 3},   // x ticks
        {x + 150, y - 3, x + 150, y + 3},  {x + 200, y - 3, x + 200, y + 3},
        {x + 217, y + 3, x + 220, y},      {x + 220, y, x + 217, y - 3},       // x arrow head
        {x + 47, y + 50, x + 53, y + 50},  {x + 47, y + 100, x + 53, y + 100}, // y ticks
        {x + 47, y + 116, x + 50, y + 120}, {x + 50, y + 120, x + 53, y + 116}, // y arrow head
    };
    glBegin(GL_LINES);
    for (const auto& line : lines) {
        glVertex2i(line[0], line[1]);
        glVertex2i(line[2], line[3]);
    }
    glEnd();
    // The distances in the program's number format (its decimal separator).
    const QLocale format;
    // One bin is one unit wide and covers 0.01 mm: x stands for -0.5 mm, x + 50 for 0.0 and x +
    // 200 for 1.5, so bin 130 lies at 0.8 mm. The labels begin a little left of their ticks to sit
    // roughly centred below them.
    DrawText(x - 12, y - 13, format.toString(-0.5, 'f', 1) + QStringLiteral(" mm"), 0xffffff);
    DrawText(x + 191, y - 13, format.toString(1.5, 'f', 1) + QStringLiteral(" mm"), 0xffffff);
    DrawText(x + 25, y + 96, QStringLiteral("100"), 0xffffff);
    DrawText(x + 30, y + 46, QStringLiteral("50"), 0xffffff);
}

} // namespace Tovo::Geometry

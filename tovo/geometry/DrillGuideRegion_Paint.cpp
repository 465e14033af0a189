// Drawing of the drill-guide outline: plane points, outline, working quad and walls.
#include "tovo/geometry/DrillGuideRegion.h"

#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Geometry {

namespace {

using Math::Point;
using Math::Vector;

/// The plane of the outline: the working plane moved by depth against its normal.
Math::Plane RegionOutlinePlane(const std::vector<Point>& points, float depth, Vector& normal)
{
    Math::Plane working;
    working.SetFromPoints(points[0], points[1], points[2]);
    // The caller gets the working plane's normal as well, since the walls and the choice of the
    // box face need it.
    normal = Vector(working.normal);
    const Vector shift = normal * -depth;
    Math::Plane plane;
    plane.SetFromPoints(points[0] + shift, points[1] + shift, points[2] + shift);
    return plane;
}

/// A quad's outline as lines and its surface as triangles seen from both sides.
void RegionQuad(const Point quad[4], float red, float green, float blue, float edgeAlpha, float surfaceAlpha)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    table.Color(red, green, blue, edgeAlpha);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        OpenGL::Vertex(quad[i]);
        // The remainder leads corner 3 back to corner 0 and closes the loop.
        OpenGL::Vertex(quad[(i + 1) % 4]);
    }
    glEnd();
    table.Color(red, green, blue, surfaceAlpha);
    glBegin(GL_TRIANGLES);
    static const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& triangle : triangles) {
        for (int k = 0; k < 3; ++k)
            OpenGL::Vertex(quad[triangle[k]]);
        // The same triangle in reverse order faces the other way, so one of the two copies faces
        // the viewer even when back faces are culled.
        for (int k = 2; k >= 0; --k)
            OpenGL::Vertex(quad[triangle[k]]);
    }
    glEnd();
}

} // namespace

bool DrillGuideRegion::GetWorkingQuad(const Math::BoundingBox& sceneBox, const Math::Matrix& sceneMatrix,
                                      Point quad[4]) const
{
    if (points.size() < 3)
        return false;
    Vector normal;
    const Math::Plane plane = RegionOutlinePlane(points, additionalHeight, normal);
    Math::BoundingBox box = sceneBox;
    box.Scale(1.2f);
    // The scene's turn without its shift.
    const Point angles = sceneMatrix.GetRotationAngles();
    // Built from the angles alone, this matrix turns the box about the origin; the shift of
    // sceneMatrix has no part in it.
    Math::Matrix turn;
    turn.RotateZ(angles.z);
    turn.RotateY(angles.y);
    turn.RotateX(angles.x);
    // Corners 0-3 go round the face at the smallest z, and 4-7 repeat them in the same order at
    // the largest, so corner k + 4 lies straight across from k. The face table below depends on
    // this numbering.
    const Point corners[8] = {Point(box.min.x, box.min.y, box.min.z), Point(box.max.x, box.min.y, box.min.z),
                              Point(box.max.x, box.max.y, box.min.z), Point(box.min.x, box.max.y, box.min.z),
                              Point(box.min.x, box.min.y, box.max.z), Point(box.max.x, box.min.y, box.max.z),
                              Point(box.max.x, box.max.y, box.max.z), Point(box.min.x, box.max.y, box.max.z)};
    // The six faces by their corners, each with its outward normal before the turn.
    const struct {
        // The indices walk round the face, so neighbours share an edge. RegionQuad needs that
        // order for its border lines and for splitting the quad along a diagonal.
        int corner[4];
        Vector normal;
    } faces[6] = {{{0, 3, 2, 1}, Vector(0.0f, 0.0f, -1.0f)}, {{4, 5, 6, 7}, Vector(0.0f, 0.0f, 1.0f)},
                  {{0, 1, 5, 4}, Vector(0.0f, -1.0f, 0.0f)}, {{3, 7, 6, 2}, Vector(0.0f, 1.0f, 0.0f)},
                  {{0, 4, 7, 3}, Vector(-1.0f, 0.0f, 0.0f)}, {{1, 2, 6, 5}, Vector(1.0f, 0.0f, 0.0f)}};
    // The normals are transformed as points; subtracting the transformed origin leaves a pure
    // direction.
    const Point origin = Point(0.0f, 0.0f, 0.0f).Transform(turn);
    // The face normals come in opposite pairs, so some face has a dot product of at least 0 and
    // replaces this start value. On a tie the earlier face in the table stays.
    float best = -1.0f;
    int chosen = 0;
    Vector chosenNormal;
    for (int f = 0; f < 6; ++f) {
        const Vector n = Point(faces[f].normal).Transform(turn) - origin;
        const float dot = n.Dot(normal);
        if (dot > best) {
            best = dot;
            chosen = f;
            chosenNormal = n;
        }
    }
    for (int k = 0; k < 4; ++k) {
        const Point corner = corners[faces[chosen].corner[k]].Transform(turn);
        // Each corner slides along its face's normal until it meets the outline plane. Without a
        // turn and with an outline normal of (0, 0, 1), face 4-5-6-7 is chosen and its corners
        // move in z only, so the quad keeps the x and y extent of the grown box.
        quad[k] = plane.IntersectLine(corner, corner + chosenNormal);
    }
    return true;
}

void DrillGuideRegion::Paint(const Math::BoundingBox& sceneBox, const Math::Matrix& sceneMatrix) const
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    const std::size_t count = points.size();
    // If no quadric can be created, only the spheres are missing; the rest is still drawn.
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        glEnable(GL_LIGHTING);
        table.Color(1.0f, 0.59f, 0.31f, 1.0f);
        // The spheres appear even before all three plane points are set, so a plane in the making
        // is visible.
        for (std::size_t i = 0; i < count && i < 3; ++i) {
            glPushMatrix();
            glTranslatef(points[i].x, points[i].y, points[i].z);
            gluSphere(quadric, 0.5, 16, 16);
            glPopMatrix();
        }
        gluDeleteQuadric(quadric);
    }
    // Without three points there is no plane to project on. The return comes before lighting is
    // switched off, so lighting stays on after the spheres, whereas a full paint ends with it off.
    if (count < 3)
        return;
    Vector normal;
    const Math::Plane plane = RegionOutlinePlane(points, additionalHeight, normal);
    std::vector<Point> outline;
    for (std::size_t i = 3; i < count; ++i)
        outline.push_back(plane.ProjectPoint(points[i]));

    glDisable(GL_LIGHTING);
    glPointSize(4.0f);
    table.Color(1.0f, 0.59f, 0.31f, 1.0f);
    glBegin(GL_POINTS);
    for (const Point& p : outline)
        OpenGL::Vertex(p);
    glEnd();

    Point quad[4];
    // The result needs no check, as count is at least 3 here and that is the sole condition for
    // failure.
    GetWorkingQuad(sceneBox, sceneMatrix, quad);
    // The translucent quad is still depth tested but leaves no depth of its own, so the walls
    // drawn later behind it are not hidden by it.
    glDepthMask(GL_FALSE);
    RegionQuad(quad, 1.0f, 0.59f, 0.31f, 0.4f, 0.2f);
    glDepthMask(GL_TRUE);

    glLineWidth(3.0f);
    // The walls start on the outline plane and rise along the normal. With height 10 and
    // additional height 1 they end 9 normal lengths above the working plane.
    const Vector h = normal * height;
    // More than five points means at least three in the outline. With two, the closing wall would
    // coincide with the only side wall.
    if (count > 5) {
        // The closing wall from the last outline point back to the first.
        const Point& last = outline.back();
        const Point& first = outline.front();
        const Point closing[4] = {last, first, first + h, last + h};
        glDepthMask(GL_FALSE);
        RegionQuad(closing, 0.5f, 0.29f, 0.15f, 0.5f, 0.2f);
        glDepthMask(GL_TRUE);
    }
    // Adding to i rather than subtracting from size() matters for an empty outline, where size() -
    // 1 would wrap to a huge number.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Point side[4] = {outline[i], outline[i + 1], outline[i + 1] + h, outline[i] + h};
        RegionQuad(side, 1.0f, 0.59f, 0.31f, 1.0f, 0.6f);
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Geometry

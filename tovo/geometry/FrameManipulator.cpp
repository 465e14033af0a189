/*
 * Derives the four corners of a rectangle from its centre, size and drawing matrix, and uses the
 * same corners for painting and picking, so the edge grabbed is the edge seen. PickEdge asks
 * HitsEdge for one edge after another, and HitsEdge measures in view coordinates with depth
 * flattened. Corners are worked out anew on each call, so a changed centre or matrix takes effect
 * at once. Paint needs a current OpenGL context.
 */
#include "tovo/geometry/FrameManipulator.h"

#include "tovo/geometry/ManipulatorHandle.h"
#include "tovo/math/LineD.h"
#include "tovo/math/Plane.h"
#include "tovo/math/VectorD.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void FrameManipulator::SetSize(float frameWidth, float frameHeight)
{
    width = frameWidth;
    height = frameHeight;
}

// ----------------------------------------------------------------------------------------------
void FrameManipulator::GetCorners(Math::Point corners[4]) const
{
    // With no centre or matrix, width 4 and height 2 give (-2, 0, -1), (2, 0, -1), (2, 0, 1), (-2,
    // 0, 1). HitsEdge and Paint rely on this order around the outline.
    const Math::Point c = center ? *center : Math::Point();
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    corners[0] = Math::Point(c.x - w, c.y, c.z - h);
    corners[1] = Math::Point(c.x + w, c.y, c.z - h);
    corners[2] = Math::Point(c.x + w, c.y, c.z + h);
    corners[3] = Math::Point(c.x - w, c.y, c.z + h);
    if (transform)
        for (int i = 0; i < 4; ++i)
            corners[i] = corners[i].Transform(*transform);
}

// ----------------------------------------------------------------------------------------------
bool FrameManipulator::HitsEdge(int edge, const Math::Point& cursor, const Math::Matrix& view) const
{
    if (edge < 1 || edge > 4)
        return false;
    Math::Point p[4];
    GetCorners(p);
    for (Math::Point& corner : p) {
        corner = corner.Transform(view);
        corner.z = 0.0f;
    }
    // The projected corners all lie at depth 0, so a frame seen edge-on (collinear corners) has
    // no plane and is rejected here.
    Math::Plane plane;
    plane.SetFromPoints(p[0], p[1], p[2]);
    // The negated comparison also rejects a distance that is not a number.
    if (!(plane.Distance(cursor) < 0.02))
        return false;
    const float sideBound = p[0].SquaredDistance(p[1]) + 0.0001f;
    const float diagonalBound = p[0].SquaredDistance(p[2]) + 0.0001f;
    // Row edge - 1 holds the corner indices of that edge: edge 3 reads {2, 3}.
    static const int ends[4][2] = {{1, 2}, {0, 3}, {2, 3}, {0, 1}};
    const Math::Point& e1 = p[ends[edge - 1][0]];
    const Math::Point& e2 = p[ends[edge - 1][1]];
    // Edges 1 and 2 are bounded by the squared diagonal, not by their own length.
    const float bound = edge <= 2 ? diagonalBound : sideBound;
    Math::LineD line;
    line.SetThroughPoints(e2, e1);
    if (!(line.Distance(Math::VectorD(cursor)) < 0.01))
        return false;
    // The line above has no ends, so the cursor must also be near enough to both corners. The
    // bounds are squared, like the distances.
    return e1.SquaredDistance(cursor) <= bound && e2.SquaredDistance(cursor) <= bound;
}

// ----------------------------------------------------------------------------------------------
int FrameManipulator::PickEdge(const Math::Matrix& view, const Math::Point& cursor) const
{
    // Where two edges meet, the lower number wins: at P1 both 1 and 4 can hit, and 1 is returned.
    for (int edge = 1; edge <= 4; ++edge)
        if (HitsEdge(edge, cursor, view))
            return edge;
    return 0;
}

// ----------------------------------------------------------------------------------------------
void FrameManipulator::Paint(float alpha) const
{
    if (!visible)
        return;
    Math::Point p[4];
    GetCorners(p);
    // Through the colour factors, so that the frame takes the stereo colours like the scene.
    OpenGL::GLExtensions::Instance().Color(1.0f, 1.0f, 1.0f, alpha);
    glLineWidth(2.0f);
    // Each pattern bit covers 3 pixels, so gaps and dashes of 3 pixels alternate.
    glLineStipple(3, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        glVertex3f(p[i].x, p[i].y, p[i].z);
        // The remainder closes the outline, as the last segment runs from P3 to P0.
        glVertex3f(p[(i + 1) % 4].x, p[(i + 1) % 4].y, p[(i + 1) % 4].z);
    }
    glEnd();
    // Earlier state is not saved: culling is left on, stippling off and the width at 1, whatever
    // the caller had set.
    glEnable(GL_CULL_FACE);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
}

} // namespace Tovo::Geometry

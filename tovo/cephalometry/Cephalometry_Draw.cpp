// Drawing of an analysis over its picture: the placed landmarks with their signs, the lines and
// derived points once every landmark is placed, the soft-tissue contours and the help lines.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Cephalometry {

// Draws in a fixed order: free landmarks, then lines with the derived points, contours and help
// lines. All of it lies under the given matrix, which is popped again at the end.
void Cephalometry::Draw(const Math::Matrix& matrix, bool compared, bool drawPoints, bool drawLines,
                        bool drawContours, bool showRing, bool showAxes) const
{
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    const auto placed = [&](const Math::Point& p) {
        // A compared analysis is turned first and then offset, in the order ComparisonPlacement
        // defines. Its positions are computed in its own picture and pass through here just before
        // drawing.
        return compared ? p.Transform(comparePlacement) + Math::Vector(compareOffset) : p;
    };
    // Labels are painted by the owner, so an analysis without one draws its spheres unlabelled.
    const bool labels = owner && ApplicationSettings::Settings::Instance().ShowNameCephalometryPoint;
    GLUquadric* quadric = gluNewQuadric();
    if (quadric)
        gluQuadricOrientation(quadric, GLU_INSIDE);
    // A sphere with its label at a point; nothing where the point cannot be computed.
    const auto landmark = [&](const CephalometryPoint& point, const Math::Point& at, bool red) {
        // Without a quadric both spheres and labels are skipped, while lines, contours and help
        // lines are still drawn.
        if (!quadric || !IsDefined(at))
            return;
        if (red)
            gl.Color(1.0f, 0.0f, 0.0f, 1.0f);
        else
            gl.Color(point.red / 255.0f, point.green / 255.0f, point.blue / 255.0f, 1.0f);
        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        gluSphere(quadric, 0.5, 16, 16);
        glPopMatrix();
        if (labels) {
            // The label colour is packed as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000.
            const int colour = compared ? 0xFF0000 : (point.red << 16) | (point.green << 8) | point.blue;
            owner->PaintTextAtPoint(at, point.sign, colour, 1);
        }
    };
    glPushMatrix();
    glMultMatrixd(matrix.m);
    if (drawPoints) {
        glEnable(GL_LIGHTING);
        for (int i = 0; i < GetPointCount(); ++i) {
            const CephalometryPoint& point = *points[static_cast<size_t>(i)];
            // Derived points are left for the block below, because they can depend on landmarks
            // that are not placed yet.
            if (!point.IsFree() || !point.placed)
                continue;
            // A tooth point gets its position from GetPointPosition, other free points from their
            // stored position. Red marks the current landmark, or all landmarks of a compared
            // analysis.
            landmark(point, placed(point.isToothPoint ? GetPointPosition(i) : point.position),
                     compared || i == currentPoint);
        }
    }
    // An index equal to the count means no landmark is left to place: with 12 points the indices
    // run from 0 to 11, and 12 opens this block.
    if (drawLines && currentPoint == GetPointCount()) {
        glDisable(GL_LIGHTING);
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        for (int i = 0; i < GetLineCount(); ++i) {
            const CephalometryLine& line = *lines[static_cast<size_t>(i)];
            Math::Point a, b;
            // The editor's working definition (no owner) draws only the lines through two points.
            if ((!owner && line.kind != 0) || !GetLineEnds(i, a, b))
                continue;
            if (compared)
                glColor3f(0.0f, 1.0f, 1.0f);
            else
                glColor3f(line.red / 255.0f, line.green / 255.0f, line.blue / 255.0f);
            a = placed(a);
            b = placed(b);
            glVertex3f(a.x, a.y, a.z);
            glVertex3f(b.x, b.y, b.z);
        }
        // OpenGL allows little more than vertex and colour calls between glBegin and glEnd. The
        // lighting switch and the spheres of the derived points therefore have to wait until here.
        glEnd();
        glEnable(GL_LIGHTING);
        for (int i = 0; i < GetPointCount(); ++i)
            if (!points[static_cast<size_t>(i)]->IsFree())
                landmark(*points[static_cast<size_t>(i)], placed(GetPointPosition(i)), compared);
    }
    if (quadric)
        gluDeleteQuadric(quadric);
    if (drawContours) {
        for (int i = 0; i < GetContourCount(); ++i) {
            const bool current = i == currentContour;
            // The ring and the axes are asked for on the current contour alone.
            contours[static_cast<size_t>(i)]->Draw(compared, current, showRing && current, showAxes && current,
                                                   comparePlacement, compareOffset);
        }
    }
    // Help lines: their segments with lighting off, their end points with it on.
    for (const bool lit : {false, true}) {
        if (lit)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        for (int i = 0; i < GetHelpLineCount(); ++i)
            helpLines[static_cast<size_t>(i)]->Draw(i == currentHelpLine);
    }
    glPopMatrix();
}

} // namespace Tovo::Cephalometry

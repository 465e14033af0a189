// Drawing of an analysis over its picture: the placed landmarks with their signs and the
// soft-tissue contours.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Cephalometry {

void Cephalometry::Draw(const Math::Matrix& matrix, bool compared, bool drawPoints, bool /*drawLines*/,
                        bool drawContours, bool showRing, bool showAxes) const
{
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    glPushMatrix();
    glMultMatrixd(matrix.m);
    if (drawPoints) {
        glEnable(GL_LIGHTING);
        const bool labels = owner && ApplicationSettings::Settings::Instance().ShowNameCephalometryPoint;
        GLUquadric* quadric = gluNewQuadric();
        if (quadric)
            gluQuadricOrientation(quadric, GLU_INSIDE);
        for (int i = 0; quadric && i < GetPointCount(); ++i) {
            const CephalometryPoint& point = *points[static_cast<size_t>(i)];
            if (!point.IsFree() || !point.placed)
                continue;
            Math::Point at = point.position;
            if (compared)
                at = at.Transform(comparePlacement) + Math::Vector(compareOffset);
            if (compared || i == currentPoint)
                gl.Color(1.0f, 0.0f, 0.0f, 1.0f);
            else
                gl.Color(point.red / 255.0f, point.green / 255.0f, point.blue / 255.0f, 1.0f);
            glPushMatrix();
            glTranslatef(at.x, at.y, at.z);
            gluSphere(quadric, 0.5, 16, 16);
            glPopMatrix();
            if (labels) {
                const int colour = compared ? 0xFF0000 : (point.red << 16) | (point.green << 8) | point.blue;
                owner->PaintTextAtPoint(at, point.sign, colour, 1);
            }
        }
        if (quadric)
            gluDeleteQuadric(quadric);
    }
    if (drawContours) {
        for (int i = 0; i < GetContourCount(); ++i) {
            const bool current = i == currentContour;
            contours[static_cast<size_t>(i)]->Draw(compared, current, showRing && current, showAxes && current,
                                                   comparePlacement, compareOffset);
        }
    }
    glPopMatrix();
}

} // namespace Tovo::Cephalometry

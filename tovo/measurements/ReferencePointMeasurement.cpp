/*
 * Keeps one picked point and reports its coordinates in the scene's own frame, together with the
 * offset that its object's matrix adds. GetText formats what GetCoordinates computes, while Draw
 * uses the world position directly. A new pick replaces the point.
 */
#include "tovo/measurements/ReferencePointMeasurement.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"

#include <QCoreApplication>

#include <GL/gl.h>

#include <iomanip>
#include <sstream>

namespace Tovo::Measurements {

ReferencePointMeasurement::ReferencePointMeasurement(Geometry::Geometry* owner, const std::wstring& name,
                                                     const Math::GeometryObjectPoint& point, int selector)
    : MeasurementOf(owner, name, selector)
{
    m_State.points[0] = point;
    m_State.set[0] = true;
}

ReferencePointMeasurement::ReferencePointMeasurement(Geometry::Geometry* owner, int selector)
    : MeasurementOf(owner, std::wstring(), selector)
{
}

void ReferencePointMeasurement::GetCoordinates(float& x, float& y, float& z, float& offsetX, float& offsetY,
                                               float& offsetZ) const
{
    // Zeroed first, so that a measurement without its point reports zeros.
    x = y = z = offsetX = offsetY = offsetZ = 0.0f;
    if (!m_State.set[0])
        return;
    Math::Matrix object;
    GetObjectMatrix(object, m_State.points[0].objectId);
    Math::Matrix scene;
    if (GetOwner()) {
        // The inverse takes world positions back into the scene's frame.
        scene = GetOwner()->GetParameters().sceneMatrix;
        scene.Invert();
    }
    const Math::Point& p = m_State.points[0].point;
    // c includes the object's matrix and c2 leaves it out, so their difference d is how far that
    // matrix has moved the point. With an identity scene matrix, a point (1,2,3) on an object
    // shifted by (0,0,2) has c = (1,2,5) and d = (0,0,2). After the axis change below it reads X
    // -1, Y 5, Z -2 with offsets 0, 2, 0.
    const Math::Point c = p.Transform(object).Transform(scene);
    const Math::Point c2 = p.Transform(scene);
    const Math::Vector d = c - c2;
    // Adding 0 turns a negated zero into 0, which the texts would show as "-0.00".
    x = -c.x + 0.0f;
    y = c.z + 0.0f;
    z = -c.y + 0.0f;
    offsetX = -d.x + 0.0f;
    offsetY = d.z + 0.0f;
    offsetZ = -d.y + 0.0f;
}

std::wstring ReferencePointMeasurement::GetText() const
{
    float x, y, z, ox, oy, oz;
    GetCoordinates(x, y, z, ox, oy, oz);
    const std::wstring label = QCoreApplication::translate("QLabel", "offset").toStdWString();
    std::wostringstream text;
    // One line per axis follows the name, such as "X:-1.00 (offset:0.00)" when the label is
    // untranslated.
    text << std::fixed << std::setprecision(2) << m_State.name << L"\nX:" << x << L" (" << label << L":" << ox
         << L")" << L"\nY:" << y << L" (" << label << L":" << oy << L")" << L"\nZ:" << z << L" (" << label << L":"
         << oz << L")";
    return text.str();
}

bool ReferencePointMeasurement::AppendPointWithHistorySet(const Math::GeometryObjectPoint& point,
                                                          History::HistorySet* set)
{
    RecordAppend(set);
    m_State.points[0] = point;
    m_State.set[0] = true;
    m_State.visible = true;
    m_State.cleared = false;
    Notify(set == nullptr);
    return true;
}

void ReferencePointMeasurement::Rename(const std::wstring& name, bool record)
{
    // SetName does the whole job when the change is to be recorded. Otherwise the name is written
    // straight into the state, and the owner has to be told here.
    if (record) {
        SetName(name);
        return;
    }
    m_State.name = name;
    if (Geometry::Geometry* owner = GetOwner()) {
        owner->StateModified();
        owner->UpdateState();
    }
}

void ReferencePointMeasurement::Draw(bool current) const
{
    // The set flag is tested before the position is used, since points[0] means nothing without
    // it.
    if (!m_State.visible || !m_State.set[0])
        return;
    std::vector<Math::Point> world;
    std::vector<bool> shown;
    WorldPoints(world, &shown);
    if (!shown[0])
        return;
    for (int pass = 0; pass < 2; ++pass) {
        const Math::Color color = ApplicationSettings::Settings::Instance().GetColor(current ? 7 : 6);
        OpenGL::GLExtensions::Instance().Color(color.r, color.g, color.b, pass == 0 ? 0.5f : 1.0f);
        // The first pass ignores depth at half opacity, so the point shows faintly through meshes
        // in front of it. The second draws it at full opacity where it is not covered and leaves
        // the depth test enabled.
        if (pass == 0)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        glPointSize(4.0f);
        glBegin(GL_POINTS);
        glVertex3f(world[0].x, world[0].y, world[0].z);
        glEnd();
    }
}

} // namespace Tovo::Measurements

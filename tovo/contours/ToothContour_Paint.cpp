// Drawing a tooth contour and its root-cone axis into the 3D view.
#include "tovo/contours/ToothContour.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Matrix.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Contours {

namespace {

using Tovo::ApplicationSettings::Settings;

constexpr int CurrentPointColour = 19;
constexpr int OpenLineColour = 20;
constexpr int ClosedLineColour = 21;
constexpr int ConeColour = 22;
constexpr int OpenLineThickness = 20;
constexpr int ClosedLineThickness = 21;
constexpr float ContourPointRadius = 0.15f;
constexpr float ConeAxisWidth = 3.0f;

void SetContourColour(const Math::Color& colour, float alpha)
{
    OpenGL::GLExtensions::Instance().Color(colour.r, colour.g, colour.b, alpha);
}

} // namespace

void ToothContour::Paint(int t) const
{
    const Geometry::Geometry* scene = m_Owner;
    if (!scene)
        return;
    const bool current = scene->GetParameters().currentToothIndex == t;
    const Math::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Settings& settings = Settings::Instance();

    std::vector<Math::Point> world;
    world.reserve(m_Points.size());
    for (const Math::GeometryObjectPoint& point : m_Points) {
        Math::Matrix matrix;
        scene->GetObjectMatrix(matrix, point.objectId);
        world.push_back(point.point.Transform(matrix));
    }

    glEnable(GL_LIGHTING);
    SetContourColour(current ? settings.GetColor(CurrentPointColour) : blue, 1.0f);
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
    for (std::size_t i = 0; i < world.size(); ++i) {
        OpenGL::Vertex(world[i]);
        OpenGL::Vertex(world[(i + 1) % world.size()]);
    }
    glEnd();
    glLineWidth(1.0f);
}

void ToothContour::PaintConeAxis(int t) const
{
    if (!m_Owner || m_Points.empty())
        return;
    const Brackets::BracketTooth* tooth = m_Owner->GetTooth(t);
    if (!tooth)
        return;
    Math::Matrix matrix;
    m_Owner->GetObjectMatrix(matrix, m_Points.front().objectId);
    const Math::Point a = tooth->GetConeAxisPoint(0).Transform(matrix);
    const Math::Point b = tooth->GetConeAxisPoint(1).Transform(matrix);
    const Math::Color colour = Settings::Instance().GetColor(ConeColour);
    glDisable(GL_LIGHTING);
    glLineWidth(ConeAxisWidth);
    // Dimmed where the jaw hides it, full where it shows.
    glDisable(GL_DEPTH_TEST);
    SetContourColour(colour, 0.5f);
    glBegin(GL_LINES);
    OpenGL::Vertex(a);
    OpenGL::Vertex(b);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    SetContourColour(colour, 1.0f);
    glBegin(GL_LINES);
    OpenGL::Vertex(a);
    OpenGL::Vertex(b);
    glEnd();
    glLineWidth(1.0f);
}

} // namespace Tovo::Contours

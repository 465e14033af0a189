// Drawing the Fiorelli arch of a jaw: its curve and the tooth points it was built from.
#include "tovo/arches/FiorelliArch.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchDrawPasses.h"
#include "tovo/math/Color.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Arches {

namespace {

// Settings entries: the upper and lower curves, the tooth points, the canines and first molars.
constexpr int UpperCurveEntry = 23;
constexpr int LowerCurveEntry = 24;
constexpr int ToothPointEntry = 25;
constexpr int LandmarkToothEntry = 26;
// Tooth points: plain ones, and the canine's and first molar's first points (pairs 2 and 5).
constexpr double ToothPointRadius = 0.35;
constexpr int ToothPointSlices = 10;
constexpr double LandmarkPointRadius = 0.45;
constexpr int LandmarkPointSlices = 3;

void Sphere(GLUquadric* quadric, const Math::Point& at, double radius, int slices)
{
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    gluSphere(quadric, radius, slices, slices);
    glPopMatrix();
}

} // namespace

void FiorelliArch::DrawUpper() const
{
    Draw(true);
}

void FiorelliArch::DrawLower() const
{
    Draw(false);
}

void FiorelliArch::Draw(bool upper) const
{
    // Dimmed through the meshes first, then depth-tested.
    constexpr float hiddenPassAlpha = 0.3f;
    DrawThroughMeshesThenOver(hiddenPassAlpha, [this, upper](float alpha) { DrawWithAlpha(upper, alpha); });
}

void FiorelliArch::DrawWithAlpha(bool upper, float alpha) const
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    const int curveEntry = upper ? UpperCurveEntry : LowerCurveEntry;
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(settings.GetThickness(curveEntry)));
    const std::vector<Math::Point>& curve = GetCurve(upper);
    settings.GetColor(curveEntry).SetGLColorScaled(gl, alpha);
    glBegin(GL_LINES);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        OpenGL::Vertex(curve[i - 1]);
        OpenGL::Vertex(curve[i]);
    }
    glEnd();

    glEnable(GL_LIGHTING);
    GLUquadric* quadric = gluNewQuadric();
    if (quadric) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        const Math::Color toothColour = settings.GetColor(ToothPointEntry);
        const Math::Color landmarkColour = settings.GetColor(LandmarkToothEntry);
        for (const int list : {upper ? 0 : 2, upper ? 1 : 3}) {
            const std::vector<Math::Point>& points = m_ToothPoints[list];
            // A lower list of odd length shows its last point alone; an upper one leaves it out.
            const std::size_t end = upper && !points.empty() ? points.size() - 1 : points.size();
            for (std::size_t i = 0; i < end; i += 2) {
                const bool alone = i + 1 == points.size();
                const bool paired = !alone && (points[i] - points[i + 1]).Length() >= MissingToothLength;
                if (!paired && !alone)
                    continue;
                const bool landmark = i == 4 || i == 10;
                (landmark ? landmarkColour : toothColour).SetGLColorScaled(gl, alpha);
                Sphere(quadric, points[i], landmark ? LandmarkPointRadius : ToothPointRadius,
                       landmark ? LandmarkPointSlices : ToothPointSlices);
                if (paired)
                    Sphere(quadric, points[i + 1], ToothPointRadius, ToothPointSlices);
            }
        }
        gluDeleteQuadric(quadric);
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Arches

// Drawing the arch curve of one jaw.
#include "tovo/arches/ArchCurve.h"

#include "tovo/arches/ArchDrawPasses.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <algorithm>

namespace Tovo::Arches {

namespace {

// How far an inner control point leans along its tangent, as a share of the neighbouring span.
constexpr double ControlLean = 0.7;
// Samples per span: at least this many, else one per this many millimetres.
constexpr int MinimumSpanSamples = 20;
constexpr float SampleSpacing = 5.0f;
// Control points, in pixels.
constexpr float ControlPointSize = 5.0f;

// The control vector at p towards its neighbour `before`: with l1 the span to before and l2
// the span to after, -lean x l1 x (1 - l1 / (l1 + l2)) x the unit of the sum of the unit spans
// (before - p) and (p - after); zero for two zero spans.
Math::Vector ControlVector(const Math::Point& before, const Math::Point& p, const Math::Point& after)
{
    const float l1 = (before - p).Length();
    const float l2 = (p - after).Length();
    if (l1 + l2 <= 0.0f)
        return Math::Vector();
    Math::Vector tangent = Math::Normalized(before - p) + Math::Normalized(p - after);
    tangent.Normalize();
    return tangent * static_cast<float>(-ControlLean * l1 * (1.0 - l1 / (l1 + l2)));
}

// The smooth curve through points, walked from the first one.
void WalkCurve(const std::vector<Math::Point>& p, const ArchCurve::SampleVisitor& visit)
{
    const std::size_t n = p.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Outgoing at p[i] (none at the first point), incoming at p[i + 1] (none at the last).
        const Math::Vector c = i == 0 ? Math::Vector() : ControlVector(p[i - 1], p[i], p[i + 1]);
        const Math::Vector d = i + 2 == n ? Math::Vector() : ControlVector(p[i + 2], p[i + 1], p[i]);
        const Math::Point b1 = p[i] + c;
        const Math::Point b2 = p[i + 1] + d;
        const int count = std::max(MinimumSpanSamples, static_cast<int>((p[i] - p[i + 1]).Length() / SampleSpacing));
        Math::Point previous = p[i];
        for (int j = 1; j < count; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(count - 1);
            const double u = 1.0 - t;
            const double w[4] = {u * u * u, 3.0 * t * u * u, 3.0 * t * t * u, double(t) * t * t};
            const auto blend = [&](float Math::Point::*axis) {
                return static_cast<float>(w[0] * (p[i].*axis) + w[1] * (b1.*axis) + w[2] * (b2.*axis) +
                                          w[3] * (p[i + 1].*axis));
            };
            const Math::Point current(blend(&Math::Point::x), blend(&Math::Point::y), blend(&Math::Point::z));
            if (!visit(current, previous))
                return;
            previous = current;
        }
    }
}

} // namespace

void ArchCurve::ForEachCurvePoint(const SampleVisitor& visit) const
{
    WalkCurve(m_Points, visit);
}

void ArchCurve::ForEachCurvePointBackward(const SampleVisitor& visit) const
{
    WalkCurve(std::vector<Math::Point>(m_Points.rbegin(), m_Points.rend()), visit);
}

void ArchCurve::Paint()
{
    InitializeFromTeeth();
    // A single control point (a study may hold one) still shows; it makes no wire.
    if (m_Points.empty())
        return;
    GLfloat pointSize = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    // Dimmed through the meshes first, then depth-tested.
    constexpr float hiddenPassAlpha = 0.4f;
    DrawThroughMeshesThenOver(hiddenPassAlpha, [this, &gl](float alpha) {
        glDisable(GL_LIGHTING);
        // The control points in red, the wire through them in dark red.
        glPointSize(ControlPointSize);
        gl.Color(1.0f, 0.0f, 0.0f, alpha);
        glBegin(GL_POINTS);
        for (const Math::Point& p : m_Points)
            OpenGL::Vertex(p);
        glEnd();
        gl.Color(0.4f, 0.0f, 0.0f, alpha);
        glBegin(GL_LINES);
        ForEachCurvePoint([](const Math::Point& current, const Math::Point& previous) {
            OpenGL::Vertex(previous);
            OpenGL::Vertex(current);
            return true;
        });
        glEnd();
    });
    glPointSize(pointSize);
}

} // namespace Tovo::Arches

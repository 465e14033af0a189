/*
 * Holds a guide line directly in view coordinates, without meshes or matrices, and can keep a
 * mirrored copy of it about another guide line that serves as the symmetry line. MakeSymmetric
 * computes the mirror points and stores them in the same record as the line's own points. They are
 * derived values, so SetPoint refreshes them when given the symmetry line, and RestoredByHistory
 * does so for the symmetric guides after the symmetry line itself was restored. Draw puts both
 * lines over the scene.
 */
#include "tovo/measurements/GuideLine2D.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/ItemState.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

namespace Tovo::Measurements {

namespace {

// How far the line runs on beyond each point: across the whole view.
constexpr float LineExtension2D = 50.0f;

// Emits two vertices only, so it must be called between glBegin(GL_LINES) and glEnd.
void Line(const Math::Point& a, const Math::Point& b)
{
    const Math::Vector d = Math::Normalized(b - a) * LineExtension2D;
    const Math::Point from = a + d * -1.0f, to = b + d;
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
}

} // namespace

GuideLine2D::GuideLine2D(Geometry::Geometry* owner, const std::wstring& name, const Math::Point& first)
    : m_Owner(owner)
{
    m_State.name = name;
    m_State.points[0] = first;
    m_State.pointSet[0] = true;
}

std::vector<GuideLine2D*>& GuideLine2D::SceneList(Geometry::Geometry& scene)
{
    return scene.GetGuideLines2D();
}

void GuideLine2D::Notify() const
{
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    m_Owner->UpdateState();
    m_Owner->UpdateDrawing();
}

void GuideLine2D::SetVisible(bool visible, History::HistorySet* set)
{
    if (ChangeItemState(*this, m_State.visible, visible, set))
        Notify();
}

void GuideLine2D::SetName(const std::wstring& name)
{
    if (ChangeItemState(*this, m_State.name, name, nullptr))
        NotifyRenamed(m_Owner);
}

// Changes only this line's role; mirror points that other guides already hold are not recomputed
// here.
void GuideLine2D::SetSymmetryLine(bool symmetryLine, History::HistorySet* set)
{
    if (ChangeItemState(*this, m_State.symmetryLine, symmetryLine, set))
        Notify();
}

void GuideLine2D::SetColor(const Math::Color& color)
{
    if (m_State.color.ToRGBA() == color.ToRGBA())
        return;
    RecordItemState(*this, nullptr);
    m_State.color = color;
    Notify();
}

// The stored points are already view positions, so they are compared with (x, y) directly and the
// matrix is not used. Point 0 wins when both are in range.
int GuideLine2D::PickPoint(float x, float y, const Math::Matrix& /*view*/, bool record)
{
    if (!m_State.visible)
        return -1;
    for (int i = 0; i < 2; ++i) {
        const Math::Point& p = m_State.points[static_cast<std::size_t>(i)];
        if (Math::Point(p.x - x, p.y - y, 0.0f).Distance(Math::Point()) < 0.01f) {
            if (record)
                RecordItemState(*this, nullptr);
            return i;
        }
    }
    return -1;
}

void GuideLine2D::SetPoint(int index, const Math::Point& point, GuideLine2D* symmetryLine)
{
    if (index < 0 || index > 1)
        return;
    m_State.points[static_cast<std::size_t>(index)] = point;
    m_State.pointSet[static_cast<std::size_t>(index)] = true;
    m_State.visible = true;
    // Must come after the new point is stored, because the reflection reads it from the record.
    // Without a symmetry line the mirror points stay as they were.
    if (m_State.symmetricGuide && symmetryLine) {
        // The drag was recorded when it started: the mirror points' record is not kept.
        History::HistorySet scratch;
        MakeSymmetric(symmetryLine, &scratch);
    }
    Notify();
}

// Reflects both slots about the line through the symmetry line's points. A symmetry line is never
// mirrored itself; that case and a null argument return false before anything is recorded. The
// owner is not notified, so callers that need a redraw must see to it.
bool GuideLine2D::MakeSymmetric(const GuideLine2D* symmetryLine, History::HistorySet* set)
{
    if (m_State.symmetryLine || !symmetryLine)
        return false;
    RecordItemState(*this, set);
    const Math::Point a = symmetryLine->m_State.points[0];
    const Math::Point b = symmetryLine->m_State.points[1];
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double uu = ux * ux + uy * uy;
    for (std::size_t i = 0; i < 2; ++i) {
        const Math::Point& p = m_State.points[i];
        // A symmetry line whose points coincide has no direction, and dividing by uu would fail,
        // so the mirror point becomes a copy of the point.
        if (uu == 0.0) {
            m_State.mirrorPoints[i] = p;
            continue;
        }
        // t locates the foot of the perpendicular from p, and the mirror point lies as far beyond
        // the foot as p lies before it. For a = (0, 0), b = (0, 2) and p = (3, 1), uu is 4, t is
        // 0.5, the foot is (0, 1) and the result is (-3, 1).
        const double t = ((double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy) / uu;
        const double fx = a.x + ux * t, fy = a.y + uy * t;
        m_State.mirrorPoints[i] = Math::Point(static_cast<float>(2.0 * fx - p.x), static_cast<float>(2.0 * fy - p.y), a.z);
    }
    m_State.symmetricGuide = true;
    return true;
}

// Does nothing unless this line is the symmetry line. The guides' own points stay as they are;
// only their mirror points are recalculated.
void GuideLine2D::RestoredByHistory()
{
    if (!m_State.symmetryLine || !m_Owner)
        return;
    for (GuideLine2D* guide : SceneList(*m_Owner)) {
        if (guide == this || !guide->IsSymmetricGuide())
            continue;
        // The mirror images follow the restored line; they are no step of their own.
        History::HistorySet scratch;
        guide->MakeSymmetric(this, &scratch);
    }
}

// Fills point 1 if only point 0 is set, otherwise starts a new line at point 0. With record false
// no undo step is made here.
bool GuideLine2D::AppendPoint(const Math::Point& point, bool record)
{
    if (record)
        RecordItemState(*this, nullptr);
    if (m_State.pointSet[0] && !m_State.pointSet[1]) {
        m_State.points[1] = point;
        m_State.mirrorPoints[1] = m_State.mirrorPoints[0];
        m_State.pointSet[1] = true;
    } else {
        m_State.points[0] = point;
        m_State.mirrorPoints[0] = point;
        m_State.pointSet[0] = true;
        m_State.pointSet[1] = false;
    }
    m_State.visible = true;
    Notify();
    return true;
}

void GuideLine2D::Draw(float factor) const
{
    // A zero factor is turned away because x is divided by it below.
    if (!m_State.visible || factor == 0.0f)
        return;
    // With both matrices set to identity, vertices are given directly in clip coordinates, where
    // the view spans -1 to 1. Each push needs its matching pop at the end, or the scene's matrices
    // would be lost.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Only x is rescaled: with factor 2, a stored x of 0.5 is drawn at 0.25. Line adds its
    // extension after this step, so its length does not depend on factor.
    const auto unscaled = [factor](const Math::Point& p) { return Math::Point(p.x / factor, p.y, p.z); };
    glLineWidth(2.0f);
    glDisable(GL_DEPTH_TEST);
    OpenGL::GLExtensions::Instance().Color(m_State.color.r, m_State.color.g, m_State.color.b, 1.0f);
    if (IsComplete()) {
        glBegin(GL_LINES);
        Line(unscaled(m_State.points[0]), unscaled(m_State.points[1]));
        if (m_State.symmetricGuide)
            Line(unscaled(m_State.mirrorPoints[0]), unscaled(m_State.mirrorPoints[1]));
        glEnd();
    }
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    // Only the line's own points get dots, even while it is incomplete; the mirror points get
    // none.
    for (std::size_t i = 0; i < 2; ++i) {
        if (m_State.pointSet[i]) {
            const Math::Point p = unscaled(m_State.points[i]);
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
    // The depth test is switched on and the modelview matrix left current whatever the state was
    // on entry.
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

/*
 * Keeps two picked points in the coordinates of their meshes and turns them into world points each
 * time the line is drawn, picked or snapped to, so the line follows a mesh whose matrix changes.
 * WorldPoints is the shared step for this, and its callers test the set and shown flags
 * themselves. Edits that make an undo step record the old state before they write the new one,
 * then notify the owner. A drag is split between two calls: PickPoint records once at its start,
 * and SetPoint then moves the point without recording.
 */
#include "tovo/measurements/GuideLine.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/ItemState.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Measurements {

namespace {

// How far the line runs on beyond each of its points.
constexpr float LineExtension = 50.0f;

using OpenGL::Vertex;

} // namespace

GuideLine::GuideLine(Geometry::Geometry* owner) : m_Owner(owner) {}

// Fills only slot 0, so IsComplete stays false, and no line is drawn or snapped to, until a second
// point arrives.
GuideLine::GuideLine(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first)
    : m_Owner(owner)
{
    m_State.name = name;
    m_State.points[0] = first;
    m_State.pointSet[0] = true;
}

std::vector<GuideLine*>& GuideLine::SceneList(Geometry::Geometry& scene)
{
    return scene.GetGuideLines();
}

void GuideLine::Notify() const
{
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    m_Owner->UpdateState();
    m_Owner->UpdateDrawing();
}

void GuideLine::SetVisible(bool visible, History::HistorySet* set)
{
    if (ChangeItemState(*this, m_State.visible, visible, set))
        Notify();
}

void GuideLine::SetName(const std::wstring& name)
{
    if (ChangeItemState(*this, m_State.name, name, nullptr))
        NotifyRenamed(m_Owner);
}

// Colours are compared in packed form, so a difference too small to survive packing makes neither
// an undo step nor a redraw.
void GuideLine::SetColor(const Math::Color& color)
{
    if (m_State.color.ToRGBA() == color.ToRGBA())
        return;
    RecordItemState(*this, nullptr);
    m_State.color = color;
    Notify();
}

// Converts both slots even when one is unset, so an unset slot yields a point without meaning that
// callers must skip by its pointSet flag. Without an owner the matrices keep their initial value
// and both points count as shown.
void GuideLine::WorldPoints(Math::Point world[2], bool shown[2]) const
{
    // Both points on one mesh: one matrix serves both.
    const bool shared = IsComplete() && m_State.points[0].objectId == m_State.points[1].objectId;
    Math::Matrix matrices[2];
    shown[0] = shown[1] = true;
    for (int i = 0; i < (shared ? 1 : 2) && m_Owner; ++i)
        m_Owner->GetObjectMatrix(matrices[i], m_State.points[static_cast<std::size_t>(i)].objectId, shown[i]);
    if (shared) {
        matrices[1] = matrices[0];
        shown[1] = shown[0];
    }
    for (int i = 0; i < 2; ++i)
        world[i] = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]);
}

// Leaves point untouched when it returns false. A hidden mesh does not matter here: the point is
// still returned.
bool GuideLine::GetWorldPoint(int index, Math::Point& point) const
{
    if (index < 0 || index > 1 || !m_State.pointSet[static_cast<std::size_t>(index)])
        return false;
    Math::Point world[2];
    bool shown[2];
    WorldPoints(world, shown);
    point = world[index];
    return true;
}

// An index other than 0 or 1 is ignored. Nothing is recorded here, so the many calls of one drag
// stay a single undo step.
void GuideLine::SetPoint(int index, const Math::GeometryObjectPoint& point)
{
    if (index < 0 || index > 1)
        return;
    m_State.points[static_cast<std::size_t>(index)] = point;
    m_State.pointSet[static_cast<std::size_t>(index)] = true;
    m_State.visible = true;
    Notify();
}

// Clicks cycle: the first sets point 0, the second completes the line, and a third starts over at
// point 0 with point 1 marked unset. The old state has to be recorded before any slot is
// overwritten.
bool GuideLine::AppendPoint(const Math::GeometryObjectPoint& point)
{
    RecordItemState(*this, nullptr);
    if (m_State.pointSet[0] && !m_State.pointSet[1]) {
        m_State.points[1] = point;
        m_State.pointSet[1] = true;
    } else {
        m_State.points[0] = point;
        m_State.pointSet[0] = true;
        m_State.pointSet[1] = false;
    }
    m_State.visible = true;
    Notify();
    return true;
}

int GuideLine::PickPoint(float x, float y, const Math::Matrix& view, bool record)
{
    if (!m_State.visible)
        return -1;
    Math::Point world[2];
    bool shown[2];
    WorldPoints(world, shown);
    for (int i = 0; i < 2; ++i) {
        if (!m_State.pointSet[static_cast<std::size_t>(i)] || !shown[i])
            continue;
        const Math::Point s = world[i].Transform(view);
        // Depth is dropped, so only the distance in the view counts: offsets of 0.006 and 0.007
        // give about 0.0092 and hit, while 0.008 and 0.008 give about 0.0113 and miss. If both
        // points are in range, point 0 wins.
        if (Math::Point(s.x - x, s.y - y, 0.0f).Distance(Math::Point()) < 0.01f) {
            if (record)
                RecordItemState(*this, nullptr);
            return i;
        }
    }
    return -1;
}

bool GuideLine::SnapToLine(float x, float y, float& bestDepth, const Math::Matrix& view,
                           Math::GeometryObjectPoint& out) const
{
    if (!m_State.visible || !IsComplete())
        return false;
    Math::Point world[2];
    bool shown[2];
    WorldPoints(world, shown);
    // One visible mesh is enough to keep the line available for snapping.
    if (!shown[0] && !shown[1])
        return false;
    // The snap range equals the drawn line: points 10 apart give a segment 110 long.
    const Math::Vector d = Math::Normalized(world[1] - world[0]) * LineExtension;
    const Math::Point e = world[0] + d * -1.0f;
    const Math::Point f = world[1] + d;
    Math::Point es = e.Transform(view), fs = f.Transform(view);
    es.z = 0.0f;
    fs.z = 0.0f;
    // Seen end-on, the line shrinks to a single view point and has no direction to measure along.
    // The negated test also turns away NaN.
    if (!(fs.Distance(es) > 0.0f))
        return false;
    Math::Plane m;
    // The third point lies straight along the view's z axis, so the plane stands upright on the
    // projected line and distance to it is measured within the view.
    m.SetFromPoints(es, fs, fs + Math::Vector(0.0f, 0.0f, 1.0f));
    const Math::Point w(x, y, 0.0f);
    if (!(m.Distance(w) < 0.02))
        return false;
    const Math::Vector u = Math::Normalized(fs - es);
    Math::Plane a, b;
    a.SetFromPointAndNormal(es, u);
    b.SetFromPointAndNormal(fs, u);
    const double tolerance = std::ldexp(1.0, -52);
    // The planes at both ends share the normal u, so a position between them lies on different
    // sides of the two, and one beyond either end lies on the same side of both. With ends at 0
    // and 1, position 0.4 passes and 1.3 is rejected.
    if (a.IsInFront(w, tolerance) == b.IsInFront(w, tolerance))
        return false;
    const Math::Point c = m.ProjectPoint(w);
    // t is the fraction of the way from e to f in the view. The ends are transformed again below
    // because es and fs lost their depth, which s needs for the comparison with bestDepth.
    const float t = (c - es).Length() / (fs - es).Length();
    const Math::Point e2 = e.Transform(view), f2 = f.Transform(view);
    const Math::Point s = e2 + (f2 - e2) * t;
    Math::Matrix inverse = view;
    inverse.Invert();
    // bestDepth and out change only on success, so a caller can pass the same pair through several
    // lines and keep the nearest hit.
    if (!(s.z < bestDepth))
        return false;
    bestDepth = s.z;
    out = Math::GeometryObjectPoint(s.Transform(inverse), -1, 0);
    return true;
}

// Points on other objects keep their object id, but their index is reset as well. A null set means
// no recording at all here, unlike in SetVisible, and the owner is not notified.
void GuideLine::ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set)
{
    if (set)
        RecordItemState(*this, set);
    for (Math::GeometryObjectPoint& p : m_State.points) {
        if (Geometry::GeometryObjectTypes::IsMaxillaId(p.objectId))
            p.objectId = newMaxillaId;
        else if (Geometry::GeometryObjectTypes::IsMandibleId(p.objectId))
            p.objectId = newMandibleId;
        p.index = 0;
    }
}

void GuideLine::Draw() const
{
    if (!m_State.visible || !m_Owner)
        return;
    Math::Point world[2];
    bool shown[2];
    WorldPoints(world, shown);
    const bool anyShown = (m_State.pointSet[0] && shown[0]) || (m_State.pointSet[1] && shown[1]);
    if (!anyShown)
        return;
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    const Math::Color& color = m_State.color;
    // The first pass ignores depth and draws thin at half alpha, so the line shows through meshes;
    // the second draws the unhidden parts thicker and opaque. This order also leaves the depth
    // test enabled on return.
    for (int pass = 0; pass < 2; ++pass) {
        glLineWidth(pass == 0 ? 1.0f : 2.0f);
        if (pass == 0)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        gl.Color(color.r, color.g, color.b, pass == 0 ? 0.5f : 1.0f);
        if (IsComplete()) {
            const Math::Vector d = Math::Normalized(world[1] - world[0]) * LineExtension;
            glBegin(GL_LINES);
            Vertex(world[0] + d * -1.0f);
            Vertex(world[1] + d);
            glEnd();
        }
        glPointSize(4.0f);
        glBegin(GL_POINTS);
        for (int i = 0; i < 2; ++i)
            if (m_State.pointSet[static_cast<std::size_t>(i)])
                Vertex(world[i]);
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements

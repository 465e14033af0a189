/*
 * Keeps a plane in a scene as up to three points, each stored in the coordinates of the object it
 * was picked on. GetMatrices supplies the placement that turns them into world points, and edits
 * made in world space go back through the inverse, so the plane follows its objects. A Custom
 * plane needs all three points; the other kinds need one and derive the rest from the scene's
 * rotation through AxisPoints. Changes are recorded for undo before the state is touched, and the
 * owner is notified afterwards. Drawing cuts the plane to the scene's bounding box.
 */
#include "tovo/measurements/CustomPlane.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/ItemState.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <cmath>

namespace Tovo::Measurements {

CustomPlane::CustomPlane(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first,
                         int kind)
    : m_Owner(owner), m_Kind(kind)
{
    // With only slot 0 set, an axis-aligned kind is defined at once, whereas a Custom plane still
    // waits for two more points.
    m_State.name = name;
    m_State.points[0] = first;
    m_State.pointSet[0] = true;
}

std::vector<CustomPlane*>& CustomPlane::SceneList(Geometry::Geometry& scene)
{
    return scene.GetCustomPlanes();
}

void CustomPlane::Notify() const
{
    // A plane without an owner can still be edited; there is just nobody to tell.
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    m_Owner->UpdateState();
    m_Owner->UpdateGeometry();
}

void CustomPlane::SetVisible(bool visible, History::HistorySet* set)
{
    // The scene is refreshed only when the visibility really changed.
    if (ChangeItemState(*this, m_State.visible, visible, set))
        Notify();
}

void CustomPlane::SetName(const std::wstring& name)
{
    if (ChangeItemState(*this, m_State.name, name, nullptr))
        NotifyRenamed(m_Owner);
}

void CustomPlane::SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record)
{
    // SetPoint checks the index again, but testing it here keeps a bad index from leaving an undo
    // step that changes nothing.
    if (index < 0 || index > 2)
        return;
    if (record)
        RecordItemState(*this, nullptr);
    SetPoint(index, point);
}

void CustomPlane::SetPoint(int index, const Math::GeometryObjectPoint& point)
{
    if (index < 0 || index > 2)
        return;
    m_State.points[static_cast<std::size_t>(index)] = point;
    m_State.pointSet[static_cast<std::size_t>(index)] = true;
    m_State.visible = true;
    Notify();
}

bool CustomPlane::IsDefined() const
{
    if (m_Kind == Custom)
        return m_State.pointSet[0] && m_State.pointSet[1] && m_State.pointSet[2];
    // The other kinds take their orientation from the scene axes, so one point fixes them.
    return m_State.pointSet[0];
}

void CustomPlane::GetMatrices(Math::Matrix matrices[3], bool visible[3]) const
{
    const auto& p = m_State.points;
    // When all three points sit on one object its matrix is looked up once, for point 0, and
    // copied. With any point missing or on another object, each set point gets its own lookup.
    const bool shared = m_State.pointSet[0] && m_State.pointSet[1] && m_State.pointSet[2] &&
                        p[0].objectId == p[1].objectId && p[1].objectId == p[2].objectId;
    for (int i = 0; i < 3; ++i) {
        // These defaults stay for an unset point or a missing owner: identity and visible, so
        // stored coordinates then pass for world coordinates.
        matrices[i].SetIdentity();
        visible[i] = true;
        if (!m_Owner || !m_State.pointSet[static_cast<std::size_t>(i)])
            continue;
        if (shared && i > 0) {
            matrices[i] = matrices[0];
            visible[i] = visible[0];
        } else {
            m_Owner->GetObjectMatrix(matrices[i], p[static_cast<std::size_t>(i)].objectId, visible[i]);
        }
    }
}

Math::Matrix CustomPlane::AxisRotation() const
{
    Math::Matrix rotation;
    if (!m_Owner)
        return rotation;
    // Rebuilding the matrix from the angles alone leaves out the scene's translation. The order Z,
    // Y, X matters, since rotations about different axes do not commute.
    const Math::Point angles = m_Owner->GetParameters().sceneMatrix.GetRotationAngles();
    rotation.RotateZ(angles.z);
    rotation.RotateY(angles.y);
    rotation.RotateX(angles.x);
    return rotation;
}

void CustomPlane::AxisPoints(const Math::Point& p0, Math::Point& second, Math::Point& third,
                             Math::Vector& direction) const
{
    const Math::Matrix r = AxisRotation();
    const auto turned = [&r](float x, float y, float z) {
        const Math::Point t = Math::Point(x, y, z).Transform(r);
        return Math::Vector(t.x, t.y, t.z);
    };
    // u and v span the plane and direction is the axis across it, all turned with the scene. For a
    // Frontal plane without rotation, p0 = (10,0,0) gives second = (11,0,0), third = (10,0,1) and
    // direction = (0,1,0).
    Math::Vector u, v;
    switch (m_Kind) {
    case Sagittal:
        u = turned(0, 1, 0), v = turned(0, 0, 1), direction = turned(1, 0, 0);
        break;
    case Frontal:
        u = turned(1, 0, 0), v = turned(0, 0, 1), direction = turned(0, 1, 0);
        break;
    default:
        u = turned(1, 0, 0), v = turned(0, 1, 0), direction = turned(0, 0, 1);
        break;
    }
    second = p0 + u;
    third = p0 + v;
}

Math::Plane CustomPlane::GetPlane() const
{
    Math::Plane plane;
    // An undefined plane comes back as a default-constructed one, so callers that care must ask
    // IsDefined first.
    if (!IsDefined())
        return plane;
    Math::Point p[3];
    if (m_Kind == Custom) {
        // The three points placed by their objects; without an owner as they are stored.
        Math::Matrix matrices[3];
        bool visible[3];
        GetMatrices(matrices, visible);
        for (int i = 0; i < 3; ++i)
            p[i] = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]);
    } else {
        for (int i = 0; i < 3; ++i)
            GetPlanePoint(i, p[i]);
    }
    // The order of the points decides which way the normal faces, so exchanging two of them flips
    // the plane.
    plane.SetFromPoints(p[0], p[1], p[2]);
    return plane;
}

bool CustomPlane::GetPlanePoint(int index, Math::Point& point) const
{
    if (index < 0 || index > 2)
        return false;
    Math::Matrix matrices[3];
    bool visible[3];
    GetMatrices(matrices, visible);
    if (m_Kind == Custom) {
        // Unlike GetPlane, this gives no point for a Custom plane without an owner. On every false
        // return the output is left as it was.
        if (!m_State.pointSet[static_cast<std::size_t>(index)] || !m_Owner)
            return false;
        point = m_State.points[static_cast<std::size_t>(index)].point.Transform(matrices[index]);
        return true;
    }
    if (m_Kind != Sagittal && m_Kind != Frontal && m_Kind != Horizontal)
        return false;
    if (!m_State.pointSet[0])
        return false;
    const Math::Point p0 = m_State.points[0].point.Transform(matrices[0]);
    Math::Point second, third;
    Math::Vector direction;
    AxisPoints(p0, second, third, direction);
    // Only index 0 is a stored point; 1 and 2 are computed one unit away from it and serve to span
    // the plane.
    point = index == 0 ? p0 : index == 1 ? second : third;
    return true;
}

bool CustomPlane::AppendPoint(const Math::GeometryObjectPoint& point, History::HistorySet* set)
{
    // Finds the first free slot. An axis-aligned kind has room for one point only, so a second
    // append returns false, with nothing recorded and nobody notified.
    int slot = -1;
    if (!m_State.pointSet[0])
        slot = 0;
    else if (m_Kind == Custom && !m_State.pointSet[1])
        slot = 1;
    else if (m_Kind == Custom && !m_State.pointSet[2])
        slot = 2;
    if (slot < 0)
        return false;
    // The state must be recorded before the slot is written, or undo would bring back the new
    // point.
    RecordItemState(*this, set);
    m_State.points[static_cast<std::size_t>(slot)] = point;
    m_State.pointSet[static_cast<std::size_t>(slot)] = true;
    m_State.visible = true;
    Notify();
    return true;
}

void CustomPlane::Move(float distance)
{
    if (!IsDefined())
        return;
    RecordItemState(*this, nullptr);
    Math::Matrix matrices[3];
    bool visible[3];
    GetMatrices(matrices, visible);
    const auto storeWorld = [&](int i, const Math::Point& world) {
        // Points are stored relative to their objects, so a world position is taken back through
        // the inverse of the same matrix that placed it.
        Math::Matrix inverse = matrices[i];
        inverse.Invert();
        m_State.points[static_cast<std::size_t>(i)].point = world.Transform(inverse);
    };
    if (m_Kind == Custom) {
        // All three world points are computed before any is written back, as the normal depends on
        // all of them. Each then shifts by the same vector, which keeps the triangle's shape.
        Math::Point w[3];
        for (int i = 0; i < 3; ++i)
            w[i] = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]);
        Math::Plane plane;
        plane.SetFromPoints(w[0], w[1], w[2]);
        const Math::Vector normal(plane.normal);
        for (int i = 0; i < 3; ++i)
            storeWorld(i, w[i] + normal * distance);
    } else {
        Math::Point p0 = m_State.points[0].point.Transform(matrices[0]);
        Math::Point second, third;
        Math::Vector direction;
        AxisPoints(p0, second, third, direction);
        // Normalised so that distance is the length moved. Only point 0 is stored, because the
        // other two are derived from it.
        direction.Normalize();
        p0 -= direction * distance;
        storeWorld(0, p0);
    }
    Notify();
}

void CustomPlane::RotateAboutNormal(float degrees)
{
    // The axis-aligned kinds have no points of their own to turn, so the call does nothing for
    // them.
    if (!IsDefined() || m_Kind != Custom)
        return;
    Math::Matrix matrices[3];
    bool visible[3];
    GetMatrices(matrices, visible);
    Math::Point w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]);
    Math::Plane plane;
    plane.SetFromPoints(w[0], w[1], w[2]);
    const Math::Vector n = Math::Normalized(Math::Vector(plane.normal));
    // The centroid lies in the plane and the axis is the normal, so the plane itself stays put and
    // only its three points turn within it. At 90 degrees c is 0 and s is 1, and an offset v
    // becomes n x v.
    const Math::Point centre((w[0].x + w[1].x + w[2].x) / 3.0f, (w[0].y + w[1].y + w[2].y) / 3.0f,
                             (w[0].z + w[1].z + w[2].z) / 3.0f);
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    // Recorded once ahead of the loop, which makes the turn of all three points a single undo
    // step.
    RecordItemState(*this, nullptr);
    for (int i = 0; i < 3; ++i) {
        // Rodrigues' turn of the point's offset from the centre about the unit normal.
        const Math::Vector v = w[i] - centre;
        const Math::Vector turned = v * c + n.Cross(v) * s + n * (n.Dot(v) * (1.0f - c));
        Math::Matrix inverse = matrices[i];
        inverse.Invert();
        m_State.points[static_cast<std::size_t>(i)].point = (centre + turned).Transform(inverse);
    }
    Notify();
}

int CustomPlane::PickPoint(float x, float y, const Math::Matrix& view, bool record)
{
    if (!m_State.visible)
        return -1;
    Math::Matrix matrices[3];
    bool visible[3];
    GetMatrices(matrices, visible);
    for (int i = 0; i < 3; ++i) {
        if (!m_State.pointSet[static_cast<std::size_t>(i)] || !visible[i])
            continue;
        const Math::Point s = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]).Transform(view);
        // Depth is dropped after the view transform, so x and y must be in the coordinates that
        // view produces, as is the radius of 0.01. Where points overlap, the lowest index wins,
        // even if another is nearer.
        if (Math::Point(s.x, s.y, 0.0f).Distance(Math::Point(x, y, 0.0f)) < 0.01f) {
            // Recording at the hit lets the caller then drag the point with SetPoint, which
            // records nothing itself, and have the whole drag undone in one step.
            if (record)
                RecordItemState(*this, nullptr);
            return i;
        }
    }
    return -1;
}

void CustomPlane::SetProjectionFlag(bool State::*flag, bool value, History::HistorySet* set)
{
    // Setting the value it already has leaves no undo step.
    if (m_State.*flag == value)
        return;
    // Without a caller's set, a new one is filled and handed to the history manager, so it must
    // not be deleted here. A set passed in is only added to; pushing it is left to the caller.
    History::HistorySet* working = set ? set : new History::HistorySet;
    RecordItemState(*this, working);
    if (!set)
        History::HistoryManager::GetInstance()->PushSet(working);
    m_State.*flag = value;
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    // With a caller's set the two updates are skipped, so after a batch of changes the caller has
    // to refresh the scene itself.
    if (!set) {
        m_Owner->UpdateState();
        m_Owner->UpdateGeometry();
    }
}

void CustomPlane::SetProjectMeasurements(bool value, History::HistorySet* set)
{
    SetProjectionFlag(&State::projectMeasurements, value, set);
}

void CustomPlane::SetProjectMaxillaTeethMeasurements(bool value, History::HistorySet* set)
{
    SetProjectionFlag(&State::projectMaxillaTeethMeasurements, value, set);
}

void CustomPlane::SetProjectMandibleTeethMeasurements(bool value, History::HistorySet* set)
{
    SetProjectionFlag(&State::projectMandibleTeethMeasurements, value, set);
}

bool CustomPlane::IsProjectionPlane(ProjectionKind kind) const
{
    switch (kind) {
    case FreeMeasurements:
        return m_State.projectMeasurements;
    case MaxillaTeethMeasurements:
        return m_State.projectMaxillaTeethMeasurements;
    case MandibleTeethMeasurements:
        return m_State.projectMandibleTeethMeasurements;
    }
    return false;
}

void CustomPlane::ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set)
{
    if (set)
        RecordItemState(*this, set);
    // Coordinates stay as they are and only the object they refer to changes. A point on neither
    // jaw keeps its objectId, but its index is reset all the same. The owner is not notified.
    for (Math::GeometryObjectPoint& p : m_State.points) {
        if (Geometry::GeometryObjectTypes::IsMaxillaId(p.objectId))
            p.objectId = newMaxillaId;
        else if (Geometry::GeometryObjectTypes::IsMandibleId(p.objectId))
            p.objectId = newMandibleId;
        p.index = 0;
    }
}

void CustomPlane::Draw(bool active) const
{
    if (!m_State.visible)
        return;
    // The base index is the inactive colour and the next one the active colour: an active Frontal
    // plane uses 18.
    const int colorIndex = (m_Kind == Sagittal ? 15 : m_Kind == Frontal ? 17 : 13) + (active ? 1 : 0);
    const Math::Color color = ApplicationSettings::Settings::Instance().GetColor(colorIndex);
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    Math::Matrix matrices[3];
    bool visible[3];
    GetMatrices(matrices, visible);
    Math::Point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = m_State.points[static_cast<std::size_t>(i)].point.Transform(matrices[i]);
    const auto& set = m_State.pointSet;
    const auto edges = [&](bool closing) {
        glBegin(GL_LINES);
        const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
        for (int e = 0; e < (closing ? 3 : 2); ++e) {
            const int a = pairs[e][0], b = pairs[e][1];
            if (set[static_cast<std::size_t>(a)] && set[static_cast<std::size_t>(b)]) {
                glVertex3f(p[a].x, p[a].y, p[a].z);
                glVertex3f(p[b].x, p[b].y, p[b].z);
            }
        }
        glEnd();
        glPointSize(4.0f);
        glBegin(GL_POINTS);
        for (int i = 0; i < 3; ++i)
            if (set[static_cast<std::size_t>(i)])
                glVertex3f(p[i].x, p[i].y, p[i].z);
        glEnd();
    };
    glLineWidth(1.0f);
    // The first pass ignores depth and draws half transparent, so the outline shows faintly
    // through the meshes. The second draws at full strength only where nothing is in front, and
    // leaves out the closing edge between points 0 and 2.
    glDisable(GL_DEPTH_TEST);
    gl.Color(color.r, color.g, color.b, 0.5f);
    edges(true);
    glEnable(GL_DEPTH_TEST);
    gl.Color(color.r, color.g, color.b, 1.0f);
    glLineWidth(2.0f);
    edges(false);
    glLineWidth(1.0f);

    // This fixed box is used only without an owner. The scene's box is scaled by 1.2 so that the
    // quad reaches a little beyond the models.
    Math::BoundingBox box(Math::Point(-80, -80, -80), Math::Point(80, 80, 80));
    if (m_Owner) {
        box = m_Owner->GetBoundingBox();
        box.Scale(1.2f);
    }
    Math::Point q[3];
    if (m_Kind == Custom) {
        // An unfinished Custom plane has already shown its points and edges by now, but three
        // points are needed for the surface.
        if (!IsDefined())
            return;
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
    } else {
        Math::Vector direction;
        q[0] = p[0];
        AxisPoints(p[0], q[1], q[2], direction);
    }
    gl.Color(color.r, color.g, color.b, 0.5f);
    Math::Plane target;
    target.SetFromPoints(q[0], q[1], q[2]);
    Math::Point quad[4];
    BoxQuad(box, AxisRotation(), target, quad);
    DrawQuad(quad);
}

void CustomPlane::BoxQuad(const Math::BoundingBox& box, const Math::Matrix& rotation, const Math::Plane& target,
                          Math::Point quad[4])
{
    const Math::Matrix& r = rotation;
    const Math::Point& lo = box.min;
    const Math::Point& hi = box.max;
    // Corners 0 to 3 go round the low z side and 4 to 7 lie above them in the same order; the face
    // table below relies on this numbering.
    const Math::Point c[8] = {
        Math::Point(lo.x, lo.y, lo.z).Transform(r), Math::Point(hi.x, lo.y, lo.z).Transform(r),
        Math::Point(hi.x, hi.y, lo.z).Transform(r), Math::Point(lo.x, hi.y, lo.z).Transform(r),
        Math::Point(lo.x, lo.y, hi.z).Transform(r), Math::Point(hi.x, lo.y, hi.z).Transform(r),
        Math::Point(hi.x, hi.y, hi.z).Transform(r), Math::Point(lo.x, hi.y, hi.z).Transform(r)};
    // The first three entries of a row give the points for the face's normal, the last four its
    // corners in order round the face. Opposite faces have opposite normals, so whichever way the
    // target points, some face looks towards it.
    const int faces[6][7] = {{0, 1, 2, 0, 1, 2, 3}, {6, 5, 4, 6, 5, 4, 7}, {4, 1, 0, 0, 1, 5, 4},
                             {6, 3, 2, 2, 3, 7, 6}, {3, 4, 0, 0, 3, 7, 4}, {5, 2, 1, 1, 2, 6, 5}};
    const Math::Vector targetNormal(target.normal);
    double best = -1.0;
    for (int k = 0; k < 4; ++k)
        quad[k] = c[k];
    for (const auto& face : faces) {
        Math::Plane facePlane;
        facePlane.SetFromPoints(c[face[0]], c[face[1]], c[face[2]]);
        const Math::Vector faceNormal(facePlane.normal);
        const double x = faceNormal.Dot(targetNormal);
        if (x > best) {
            best = x;
            // The corners of the face most nearly parallel to the target slide along the face
            // normal until they meet it. For an unrotated box and the plane z = 5, corner (lo.x,
            // lo.y, lo.z) lands on (lo.x, lo.y, 5).
            for (int k = 0; k < 4; ++k)
                quad[k] = target.IntersectLine(c[face[3 + k]], c[face[3 + k]] + faceNormal);
        }
    }
}

void CustomPlane::DrawQuad(const Math::Point quad[4])
{
    // The two triangles are listed once in each winding, so the quad is visible from both sides
    // even with face culling on.
    const int order[12] = {0, 1, 2, 2, 3, 0, 2, 1, 0, 0, 3, 2};
    glBegin(GL_TRIANGLES);
    for (int k : order)
        glVertex3f(quad[k].x, quad[k].y, quad[k].z);
    glEnd();
}

} // namespace Tovo::Measurements

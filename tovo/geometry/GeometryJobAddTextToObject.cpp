// The add-text job: the text solid bent onto the target's surface along its depth, then the
// boolean of target and text in place of the target.
#include "tovo/geometry/GeometryJobAddTextToObject.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Progress.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

// The boolean's tolerance for text: the float 0.01.
constexpr double TextBooleanEpsilon = static_cast<double>(0.01f);

} // namespace

// Keeps the bare pointers, so both meshes must live until the job has ended.
GeometryJobAddTextToObject::GeometryJobAddTextToObject(Geometry* scene, GeometryObject* textMesh, GeometryObject* target,
                                                       float pointTolerance, double spreadMargin, int32_t mode,
                                                       bool emboss)
    : GeometryJob(scene)
    , m_TextMesh(textMesh)
    , m_Target(target)
    , m_PointTolerance(pointTolerance)
    , m_SpreadMargin(spreadMargin)
    , m_Mode(mode)
    , m_Emboss(emboss)
{
}

// Callers learn from IsAttached whether the combined object reached the scene; a text that misses
// the surface leaves the base class's result flag as it was.
void GeometryJobAddTextToObject::DoThreadJob()
{
    if (m_pProgress) {
        m_pProgress->SetRange(0, 2);
        m_pProgress->SetValue(0);
    }
    {
        // Bending and combining are one undo step; a text that bends but combines with nothing
        // stays bent and leaves no step behind.
        History::CommandsSet set(true);
        if (ProjectText()) {
            if (m_pProgress)
                m_pProgress->SetValue(1);
            CombineWithObject();
            if (!m_Attached)
                set.Discard();
        }
    }
    if (m_pProgress)
        m_pProgress->SetValue(2);
}

// Builds a plane on each edge that also runs along the normal, and accepts q when it lies on side
// 2 of all three. A point within the tolerance of an edge is therefore outside. The corners must
// run in the order that fits n, since the reverse order swaps the sides.
bool GeometryJobAddTextToObject::IsInsideTriangle(const Math::Point& n, const Math::Point& a, const Math::Point& b,
                                                  const Math::Point& c, const Math::Point& q) const
{
    const Math::Point corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const Math::Point& p = corners[k];
        const Math::Point& r = corners[(k + 1) % 3];
        Math::Plane side;
        side.SetFromPoints(p, r, r - n);
        if (side.Classify(q, m_PointTolerance) != 2)
            return false;
    }
    return true;
}

bool GeometryJobAddTextToObject::ProjectText()
{
    if (!m_Target || !m_TextMesh || m_TextMesh->GetVertexCount() < 2)
        return false;
    const Math::Matrix textMatrix = m_TextMesh->GetMatrix();
    const Math::Matrix targetMatrix = m_Target->GetMatrix();
    const Vertex* textVertices = m_TextMesh->GetVertices();
    // depth runs from the back cap to the front cap; down is the unit vector the other way.
    const Math::Vector depth = textVertices[0].position.Transform(textMatrix) - textVertices[1].position.Transform(textMatrix);
    const float depthLength = std::sqrt(depth.x * depth.x + depth.y * depth.y + depth.z * depth.z);
    if (depthLength == 0.0f)
        return false;
    const Math::Vector down = depth * (-1.0f / depthLength);

    // New positions are gathered here first: a return of false further down must leave the text
    // mesh unchanged.
    std::vector<Vertex> working;
    try {
        working.resize(static_cast<size_t>(m_TextMesh->GetVertexCount()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The target's faces in scene space, with their planes, once.
    const int targetFaces = m_Target->GetFaceCount();
    std::vector<Math::Point> corners(static_cast<size_t>(targetFaces) * 3);
    std::vector<Math::Plane> planes(static_cast<size_t>(targetFaces));
    for (int f = 0; f < targetFaces; ++f) {
        for (int k = 0; k < 3; ++k)
            corners[static_cast<size_t>(3 * f + k)] =
                m_Target->GetVertices()[m_Target->GetFaces()[f].corners[k]].position.Transform(targetMatrix);
        planes[static_cast<size_t>(f)].SetFromPoints(corners[static_cast<size_t>(3 * f)], corners[static_cast<size_t>(3 * f + 1)],
                                                     corners[static_cast<size_t>(3 * f + 2)]);
    }
    Math::Plane flat;
    double spreadMinimum = 0.0;
    double spreadMaximum = 0.0;
    const int pairs = m_TextMesh->GetVertexCount() / 2;
    for (int k = 0; k < pairs; ++k) {
        const Math::Point front = textVertices[2 * k].position.Transform(textMatrix);
        const Math::Point back = textVertices[2 * k + 1].position.Transform(textMatrix);
        bool hit = false;
        Math::Point nearest;
        Math::Point raised;
        float nearestDistance = std::numeric_limits<float>::max();
        for (int f = 0; f < targetFaces; ++f) {
            const Math::Plane& plane = planes[static_cast<size_t>(f)];
            const Math::Point n(static_cast<float>(plane.normal.x), static_cast<float>(plane.normal.y),
                                static_cast<float>(plane.normal.z));
            // Keeps the faces turned towards the text, so the far side of the target is not hit.
            // At 0 a face runs along the depth direction, where the line has no single point in
            // its plane.
            if (n.x * down.x + n.y * down.y + n.z * down.z >= 0.0f)
                continue;
            const Math::Point q = plane.IntersectLine(front, back);
            if (!IsInsideTriangle(n, corners[static_cast<size_t>(3 * f)], corners[static_cast<size_t>(3 * f + 1)],
                                  corners[static_cast<size_t>(3 * f + 2)], q))
                continue;
            // The back vertex goes one unit below the surface, so that the two solids overlap
            // instead of merely touching. Of several faces hit, the one whose lowered point is
            // nearest to the old back vertex wins.
            const Math::Point below = q + down;
            const Math::Vector offset = below - back;
            const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            if (!hit || distance < nearestDistance) {
                hit = true;
                nearestDistance = distance;
                nearest = below;
                raised = q + depth;
            }
        }
        if (!hit)
            return false;
        working[static_cast<size_t>(2 * k + 1)].position = nearest;
        if (m_Mode == 0) {
            working[static_cast<size_t>(2 * k)].position = raised;
            // The first raised point fixes the zero level, so both spread limits rightly start at
            // 0.
            if (k == 0) {
                flat.SetFromPointAndNormal(raised, down);
            } else {
                const double d = flat.SignedDistance(raised);
                if (d < spreadMinimum)
                    spreadMinimum = d;
                else
                    spreadMaximum = std::max(spreadMaximum, d);
            }
        } else {
            working[static_cast<size_t>(2 * k)].position = nearest;
            // Moves the plane to the extreme point met so far. With normal -down a negative
            // distance lies further down, so the plane ends at the deepest point; with normal down
            // it ends at the highest.
            if (k == 0 || flat.SignedDistance(nearest) < 0.0) {
                flat.SetFromPointAndNormal(nearest, m_Emboss ? -down : down);
            }
        }
    }
    // Limits how far the fronts may differ along the depth. Distances 0, -1.5 and 2 spread over
    // 3.5, which passes for a depth of 3 and a margin of 1. In the other modes both limits stay 0.
    if (std::fabs(spreadMaximum - spreadMinimum) > depthLength + m_SpreadMargin)
        return false;

    Vertex* vertices = m_TextMesh->GetVertices();
    for (int v = 0; v < m_TextMesh->GetVertexCount(); ++v)
        vertices[v] = working[static_cast<size_t>(v)];
    for (int k = 0; k < pairs; ++k) {
        Math::Point& front = vertices[2 * k].position;
        Math::Point& back = vertices[2 * k + 1].position;
        // The plane lies one unit below the surface; subtracting down takes that unit back, so the
        // flat front stands a full depth above the surface at the extreme point.
        if (m_Mode == 1)
            front = flat.ProjectPoint(back) + (depth - down);
        // Turns a raised text into a sunk one. In mode 0 with depth 3 and the surface at height 0,
        // back is at -1 and front at 3; front becomes -1 + 2 = 1 and back 3 - 6 = -3. The solid
        // thus sticks out by one unit and cuts one depth deep.
        if (m_Emboss) {
            const Math::Point oldFront = front;
            front = back - down * 2.0f;
            back = oldFront - depth * 2.0f;
        }
    }
    History::CommandsSet set(true);
    // The vertices are in scene space now, so both matrices become identity; otherwise the old
    // placement would be applied a second time.
    m_TextMesh->SetMatrix(Math::Matrix(), &set);
    m_TextMesh->GetParameters()->placementMatrix = Math::Matrix();
    m_TextMesh->RecalculateGeometry();
    return true;
}

void GeometryJobAddTextToObject::CombineWithObject()
{
    // Runs directly on this thread and without a progress, so the outer job's range of 2 is not
    // disturbed.
    GeometryJobBoolean boolean(m_pGeometry, TextBooleanEpsilon);
    boolean.SetOperands(m_Target, m_TextMesh, m_Emboss ? GeometryJobBoolean::Difference : GeometryJobBoolean::Union);
    boolean.DoThreadJob();
    GeometryObject* result = boolean.TakeResult();
    // Without a result the target stays in the scene untouched, and m_Attached stays false.
    if (!result || !m_pGeometry)
        return;
    // The combined object takes the target's place under its id, name and colour.
    result->SetObjectId(m_Target->GetObjectId());
    // Not in the scene yet: its fields are set without history.
    result->GetParameters()->name = m_Target->GetParameters()->name;
    result->GetParameters()->color = m_Target->GetParameters()->color;
    m_Attached = m_pGeometry->ReplaceObject(m_Target, result);
}

} // namespace Tovo::Geometry

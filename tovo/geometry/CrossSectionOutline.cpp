// The mid-sagittal outline of the active scene's meshes.
#include "tovo/geometry/CrossSectionOutline.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/studies/Study.h"

#include <GL/gl.h>

#include <cfloat>

namespace Tovo::Geometry {

// With only two sides to lie on, a face's corners either all agree, which gives no piece, or one
// corner stands alone. The two face edges meeting at that corner then carry the ends of the piece.
std::vector<CrossSectionOutline::Segment> CrossSectionOutline::CollectSegments(const Geometry& scene)
{
    Math::Plane plane;
    plane.SetFromPointAndNormal(Math::Point(0.0f, 0.0f, 0.0f), Math::Vector(1.0f, 0.0f, 0.0f));
    std::vector<Segment> segments;
    for (GeometryObject* object : scene.GetObjects()) {
        if (!object->IsVisible())
            continue;
        Math::Color colour = object->GetParameters()->color;
        const int groupId = object->GetParameters()->groupId;
        // -1 means no group. An id for which the scene finds no group leaves the object's own
        // colour and visibility in force.
        if (groupId != -1) {
            if (GeometryGroup* group = scene.GetGroup(groupId)) {
                if (!group->IsVisible())
                    continue;
                colour = group->GetParameters()->color;
            }
        }
        // The plane is fixed in world space, so the corners have to be brought there before their
        // sides are compared.
        Math::Matrix world;
        scene.GetObjectMatrix(world, object->GetObjectId());
        const Vertex* vertices = object->GetVertices();
        const Face* faces = object->GetFaces();
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            const Math::Point a = vertices[faces[f].corners[0]].position.Transform(world);
            const Math::Point b = vertices[faces[f].corners[1]].position.Transform(world);
            const Math::Point c = vertices[faces[f].corners[2]].position.Transform(world);
            // With a at x = -1 and b, c at 2 and 3, ia differs from the other two: the piece runs
            // from the cut on a-b, a third of the way along, to the cut on a-c. A face lying
            // wholly in the plane has three equal answers and adds nothing.
            const bool ia = plane.IsInFront(a, DBL_EPSILON);
            const bool ib = plane.IsInFront(b, DBL_EPSILON);
            const bool ic = plane.IsInFront(c, DBL_EPSILON);
            // The vertex alone on its side gives the two cut edges.
            if (ia != ib && ia != ic)
                segments.push_back({plane.IntersectLine(a, b), plane.IntersectLine(a, c), colour});
            else if (ib != ia && ib != ic)
                segments.push_back({plane.IntersectLine(b, c), plane.IntersectLine(b, a), colour});
            else if (ic != ia && ic != ib)
                segments.push_back({plane.IntersectLine(c, a), plane.IntersectLine(c, b), colour});
        }
    }
    return segments;
}

void CrossSectionOutline::Paint() const
{
    if (!study)
        return;
    const Geometry* scene = study->GetActiveGeometry();
    if (!scene)
        return;
    // The pieces are collected anew on each call, so moved meshes show at the next paint, at the
    // cost of a pass over the faces of the visible meshes.
    for (const Segment& segment : CollectSegments(*scene)) {
        glBegin(GL_LINES);
        glColor3f(segment.color.r, segment.color.g, segment.color.b);
        glVertex3f(segment.from.x, segment.from.y, segment.from.z);
        glVertex3f(segment.to.x, segment.to.y, segment.to.z);
        glEnd();
    }
}

} // namespace Tovo::Geometry

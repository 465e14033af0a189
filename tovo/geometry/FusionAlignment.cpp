/*
 * Works out how to lay a scanned object down for fusion. ComputeMatrix takes the part with the
 * most faces, or the whole object when it does not split, groups its faces by direction and builds
 * a rotation from the two groups with the largest area. The box of the rotated vertices then gives
 * the shift. A flag shared by all instances flips one axis after each success, so equal input
 * gives alternating results.
 */
#include "tovo/geometry/FusionAlignment.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/utils/Log.h"

#include <cfloat>

namespace Tovo::Geometry {

using Math::Vector;

namespace {

// Successive placements alternate the sign of the y axis (process-wide, GUI thread only).
bool flipDirection = false;

struct DirectionCluster
{
    std::vector<Vector> normals;
    float area = 0.0f;
};

} // namespace

float FaceArea(const Face& face, const Vertex* vertices)
{
    const Math::Point& p0 = vertices[face.corners[0]].position;
    const Math::Point& p1 = vertices[face.corners[1]].position;
    const Math::Point& p2 = vertices[face.corners[2]].position;
    return Vector(p1, p0).Cross(Vector(p2, p0)).Length() * 0.5f;
}

GeometryObject* MaxByFaceCount(const std::vector<GeometryObject*>& objects)
{
    GeometryObject* best = nullptr;
    for (GeometryObject* object : objects) {
        if (!best || object->GetFaceCount() > best->GetFaceCount())
            best = object;
    }
    return best;
}

FusionAlignment::FusionAlignment(GeometryObject* object)
    : m_Object(object)
{
}

std::unique_ptr<GeometryObject> FusionAlignment::ExtractLargestPart()
{
    // Each run splits off the part connected to face 0; the rest is split again until it is
    // one connected part. The candidates are the parts split off and that last rest.
    if (!m_Object)
        return nullptr;
    std::vector<GeometryObject*> candidates;
    std::vector<GeometryGroup*> groups;
    GeometryObject* rest = m_Object;
    for (;;) {
        std::vector<GeometryObject*> parts;
        if (!rest->RunSeparateJob(0, parts, groups))
            break;
        // Rests from earlier rounds are owned here, but m_Object belongs to the caller and must
        // survive the first round.
        if (rest != m_Object)
            delete rest;
        candidates.push_back(parts[0]);
        rest = parts[1];
    }
    // Only the shapes count here: group copies made for a grouped object are not wanted.
    for (GeometryGroup* group : groups)
        delete group;
    if (rest == m_Object)
        return nullptr;
    candidates.push_back(rest);
    GeometryObject* chosen = MaxByFaceCount(candidates);
    for (GeometryObject* candidate : candidates) {
        if (candidate != chosen)
            delete candidate;
    }
    return std::unique_ptr<GeometryObject>(chosen);
}

std::vector<Vector> FusionAlignment::FindMainDirections(const GeometryObject& part)
{
    std::vector<DirectionCluster> clusters;
    const Face* faces = part.GetFaces();
    for (int f = 0; f < part.GetFaceCount(); ++f) {
        const Vector normal(faces[f].normal);
        const float area = FaceArea(faces[f], part.GetVertices());
        bool joined = false;
        for (DirectionCluster& cluster : clusters) {
            // Each face is compared with the cluster's first normal, not its mean, so the clusters
            // depend on face order. For unit normals 0.95 is an angle of about 18 degrees.
            if (cluster.normals.front().Dot(normal) > 0.95f) {
                cluster.normals.push_back(normal);
                cluster.area += area;
                joined = true;
                break;
            }
        }
        if (!joined)
            clusters.push_back({{normal}, area});
    }

    std::vector<Vector> directions;
    const DirectionCluster* previous = nullptr;
    float previousArea = FLT_MAX;
    for (int pick = 0; pick < 2; ++pick) {
        const DirectionCluster* best = nullptr;
        for (const DirectionCluster& cluster : clusters) {
            // The second pick may tie with the first, so the first is excluded by address and not
            // by area: areas 5, 5 and 3 give one 5, then the other.
            if (&cluster == previous || cluster.area <= FLT_MIN || cluster.area > previousArea)
                continue;
            if (!best || cluster.area > best->area)
                best = &cluster;
        }
        if (!best)
            break;
        Vector sum;
        for (const Vector& normal : best->normals)
            sum = sum + normal;
        // Averaged by face count, not by area, and not normalised again, so differing normals give
        // a length below 1.
        directions.push_back(sum * (1.0f / static_cast<float>(best->normals.size())));
        previous = best;
        previousArea = best->area;
    }
    return directions;
}

bool FusionAlignment::ComputeMatrix(Math::Matrix& out)
{
    if (!m_Object)
        return false;
    const std::unique_ptr<GeometryObject> extracted = ExtractLargestPart();
    const GeometryObject& part = extracted ? *extracted : *m_Object;
    const std::vector<Vector> directions = FindMainDirections(part);
    if (directions.size() < 2) {
        Utils::WriteLog("FusionAlignment::ComputeMatrix fewer than two face directions (%d)",
                        static_cast<int>(directions.size()));
        return false;
    }
    const Vector& a = directions[0];
    const Vector& b = directions[1];
    // Keeps the share of b that is perpendicular to a. With a = (0, 0, 1) and b = (0, 1, 0), a × b
    // is (-1, 0, 0), and crossing that with a gives (0, 1, 0).
    Vector c = a.Cross(b).Cross(a);
    if (flipDirection)
        c = -c;
    // Toggled only after the direction check, so a failed call does not use up a turn.
    flipDirection = !flipDirection;

    Math::Matrix rotation;
    rotation.SetRotationFromAxes(c, -a);

    Math::BoundingBox box;
    const Vertex* vertices = part.GetVertices();
    for (int v = 0; v < part.GetVertexCount(); ++v) {
        const Math::Point placed = vertices[v].position.Transform(rotation);
        if (v == 0)
            box.Reset(placed);
        else
            box.IncludePoint(placed);
    }
    // For x from 2 to 6 and z from -3 to 5 the shifts are -4 and -5, which gives -2 to 2 and -8 to
    // 0.
    const float tx = (box.min.x + box.max.x) / 2.0f;
    const float ty = (box.min.y + box.max.y) / 2.0f;
    const float tz = box.max.z;

    Math::Matrix result;
    // The shift was measured on rotated vertices, so it has to act after the rotation.
    result.Translate(-tx, -ty, -tz);
    result.Multiply(rotation);
    out = result;
    return true;
}

} // namespace Tovo::Geometry

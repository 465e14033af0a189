#include "tovo/layers/LayerContainer.h"

#include "tovo/math/ClipTriangleByPlane.h"
#include "tovo/math/Plane.h"
#include "tovo/math/VolumePoint.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tovo::Layers {

using Tovo::Math::Matrix;
using Tovo::Math::Plane;
using Tovo::Math::Point;
using Tovo::Math::Triangle;
using Tovo::Math::Vector;

namespace {

// Radius (at scale 1) within which the cursor grabs a face handle.
constexpr float kHandlePickRadius = 0.32f;
// Thinnest the clip box may become along an axis while a face is dragged.
constexpr float kMinimumClipBoxThickness = 0.0001f;
// How far (mm) outside the clip box a picked point may lie through rounding alone.
constexpr float kClipBoxPickMargin = 1e-4f;

float& Component(Point& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

float ComponentOf(Point p, int axis)
{
    return Component(p, axis);
}

// Converts an index coordinate to a voxel index by truncation towards zero; coordinates at or
// below -1 (and past 2^32 or NaN) name no voxel. (A plain cast of such values is undefined.)
bool TruncateIndex(float value, std::uint32_t& index)
{
    if (!(value > -1.0f) || value >= 4294967296.0f)
        return false;
    index = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    return true;
}

// The squared screen radius within which the cursor grabs a handle: the length of the view's
// image of (0.32 / scale, 0, 0), squared.
float HandlePickRadius2(const Matrix& transform, float scale)
{
    const Point origin = Point(0.0f, 0.0f, 0.0f).Transform(transform);
    const float radius = Point(kHandlePickRadius / scale, 0.0f, 0.0f).Transform(transform).Distance(origin);
    return radius * radius;
}

} // namespace

void LayerContainer::GetClipBoxHandles(Point handles[6]) const
{
    GetBoxFaceCentres(m_ClipBox, handles);
}

void LayerContainer::GetBoxFaceCentres(const Tovo::Math::BoundingBox& box, Point centres[6])
{
    const Point c = box.GetCenter();
    const Point& lo = box.min;
    const Point& hi = box.max;
    centres[0] = Point(lo.x, c.y, c.z);
    centres[1] = Point(hi.x, c.y, c.z);
    centres[2] = Point(c.x, lo.y, c.z);
    centres[3] = Point(c.x, hi.y, c.z);
    centres[4] = Point(c.x, c.y, lo.z);
    centres[5] = Point(c.x, c.y, hi.z);
}

void LayerContainer::GetBoxFacePlanes(const Tovo::Math::BoundingBox& box, Plane planes[6])
{
    Point faces[6];
    GetBoxFaceCentres(box, faces);
    const Point centre = box.GetCenter();
    for (int i = 0; i < 6; ++i) {
        // From the face towards the centre: zero for a flat axis, so that plane cuts nothing
        // (an all-zero box, before the display ranges are first set up, keeps everything).
        Vector inwards = centre - faces[i];
        inwards.Normalize();
        planes[i].SetFromPointAndNormal(faces[i], inwards);
    }
}

void LayerContainer::EnableClipPlanes(bool on) const
{
    if (!on) {
        for (int i = 0; i < 6; ++i)
            glDisable(GL_CLIP_PLANE0 + i);
        return;
    }
    Plane planes[6];
    GetBoxFacePlanes(m_ClipBox, planes);
    for (int i = 0; i < 6; ++i) {
        glEnable(GL_CLIP_PLANE0 + i);
        const GLdouble equation[4] = {planes[i].a, planes[i].b, planes[i].c, planes[i].d};
        glClipPlane(GL_CLIP_PLANE0 + i, equation);
    }
}

bool LayerContainer::IsOverClipBoxHandle(float x, float y, const Matrix& transform,
                                         float scale) const
{
    return GetClipBoxHandleUnderCursor(x, y, transform, scale) != 6;
}

int LayerContainer::GetClipBoxHandleUnderCursor(float x, float y, const Matrix& transform,
                                                float scale) const
{
    const float radius2 = HandlePickRadius2(transform, scale);
    Point handles[6];
    GetClipBoxHandles(handles);
    int face = 6;
    float nearest = FLT_MAX;
    for (int i = 0; i < 6; ++i) {
        // Squared distance from the line through the cursor along the view's z.
        const Point q = handles[i].Transform(transform);
        const float dx = q.x - x, dy = q.y - y;
        if (dx * dx + dy * dy < radius2 && q.z < nearest) {
            nearest = q.z;
            face = i;
        }
    }
    return face;
}

void LayerContainer::DragClipBoxFace(float x, float y, const Matrix& transform)
{
    const Point centre = m_ClipBox.GetCenter().Transform(transform);
    const Point cursor(x, y, 0.5f);
    const Vector normals[3] = {Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f),
                               Vector(0.0f, 0.0f, 1.0f)};
    Matrix inverse = transform;
    inverse.Invert(); // a singular matrix stays as it is and is used unchanged
    Tovo::Math::BoundingBox volumeBox;
    GetBoundingBox(volumeBox, Matrix());

    const int face = m_nClipBoxDragFace;
    if (face < 0 || face > 5)
        return;
    Point handles[6];
    GetClipBoxHandles(handles);
    const Point onScreen = handles[face].Transform(transform);
    Vector direction = onScreen - centre;
    direction.Normalize();

    // The screen plane that faces the face's axis most squarely; ties keep the earlier plane.
    int chosen = 0;
    if (std::fabs(direction.Dot(normals[1])) > std::fabs(direction.Dot(normals[0])))
        chosen = 1;
    if (std::fabs(direction.Dot(normals[2])) > std::fabs(direction.Dot(normals[chosen])))
        chosen = 2;
    Plane screenPlane;
    screenPlane.SetFromPointAndNormal(cursor, normals[chosen]);
    const Point hit = screenPlane.IntersectLine(onScreen, onScreen + direction * 10000.0f);
    const float target = ComponentOf(hit.Transform(inverse), face / 2);

    const int axis = face / 2;
    Point lo = m_ClipBox.min;
    Point hi = m_ClipBox.max;
    if (face % 2 == 0) {
        Component(lo, axis) = std::min(std::max(target, ComponentOf(volumeBox.min, axis)),
                                       ComponentOf(hi, axis) - kMinimumClipBoxThickness);
    } else {
        Component(hi, axis) = std::min(std::max(target, ComponentOf(lo, axis) + kMinimumClipBoxThickness),
                                       ComponentOf(volumeBox.max, axis));
    }
    m_ClipBox = Tovo::Math::BoundingBox(lo, hi, 0);
}

bool LayerContainer::PickSliceTriangle(float x, float y, float& depth, const Matrix& transform,
                                       const Matrix& inverse, const Point positions[3],
                                       const Point indices[3], Tovo::Math::VolumePoint& point,
                                       bool testClipBox) const
{
    const Point s0 = positions[0].Transform(transform);
    const Point s1 = positions[1].Transform(transform);
    const Point s2 = positions[2].Transform(transform);
    // Cheap rejection by the screen rectangle first: this runs for every slice on every move.
    if (x < std::min({s0.x, s1.x, s2.x}) || x > std::max({s0.x, s1.x, s2.x}) ||
        y < std::min({s0.y, s1.y, s2.y}) || y > std::max({s0.y, s1.y, s2.y}))
        return false;

    Plane screenPlane;
    screenPlane.SetFromPoints(s0, s1, s2);
    const Point h = screenPlane.IntersectLine(Point(x, y, 0.0f), Point(x, y, 1.0f));
    if (!(h.z < depth))
        return true;

    Vector m(screenPlane.normal);
    m.Abs();
    Plane edges[3];
    edges[0].SetFromPoints(s0, s1, s1 + m);
    edges[1].SetFromPoints(s1, s2, s2 + m);
    edges[2].SetFromPoints(s2, s0, s0 + m);
    for (const Plane& edge : edges)
        if (edge.Evaluate(h) < 0.0)
            return false;

    const Point hitVolume = h.Transform(inverse);

    // Map the hit from the triangle's corners to its index coordinates through the orthonormal
    // frames of both triangles (both are the same triangle up to a rigid motion in voxel units).
    const Point scaled(hitVolume.x / m_fVoxelSizeX, hitVolume.y / m_fVoxelSizeY,
                       hitVolume.z / m_fVoxelSizeZ);
    Point p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = Point(positions[k].x / m_fVoxelSizeX, positions[k].y / m_fVoxelSizeY,
                     positions[k].z / m_fVoxelSizeZ);
    Plane positionPlane, indexPlane;
    positionPlane.SetFromPoints(p[0], p[1], p[2]);
    indexPlane.SetFromPoints(indices[0], indices[1], indices[2]);
    Matrix toFrame, fromFrame;
    toFrame.SetRotationFromAxes(Vector(positionPlane.normal), p[2] - p[0]);
    fromFrame.SetRotationFromAxes(Vector(indexPlane.normal), indices[2] - indices[0]);
    fromFrame.Invert();
    const Point local = Point(scaled - p[0]).Transform(toFrame).Transform(fromFrame);
    const Point index = indices[0] + Vector(local);

    std::uint32_t column = 0, row = 0, layer = 0;
    std::uint16_t sample = 0;
    if (!TruncateIndex(index.x, column) || !TruncateIndex(index.y, row) ||
        !TruncateIndex(index.z, layer) || !GetVoxelValueInVolumeRange(column, row, layer, sample))
        return false;

    // Bounds included, with a margin far below any voxel: slices lying on a face of the box (the
    // volume's own faces when the box is the whole volume) come back from the inverse transform
    // a rounding error outside it.
    const float e = kClipBoxPickMargin;
    if (testClipBox &&
        (hitVolume.x < m_ClipBox.min.x - e || hitVolume.x > m_ClipBox.max.x + e ||
         hitVolume.y < m_ClipBox.min.y - e || hitVolume.y > m_ClipBox.max.y + e ||
         hitVolume.z < m_ClipBox.min.z - e || hitVolume.z > m_ClipBox.max.z + e))
        return false;

    point.point = hitVolume;
    // The two bytes of the point form the 16-bit sample field, low byte first.
    point.sample = static_cast<std::uint8_t>(sample & 0xFF);
    point.flags = static_cast<std::uint8_t>(sample >> 8);
    depth = h.z;
    return true;
}

std::vector<Triangle> LayerContainer::ClipTriangles(const std::vector<Triangle>& triangles,
                                                    const Plane& plane,
                                                    Tovo::Geometry::EdgeVertexMap& corners)
{
    std::vector<Triangle> result;
    result.reserve(triangles.size());
    for (const Triangle& triangle : triangles) {
        const std::vector<Triangle> pieces = Tovo::Math::ClipTriangleByPlane(triangle, plane, corners);
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

} // namespace Tovo::Layers

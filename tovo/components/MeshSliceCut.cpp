/*
 * Turns a mesh and a slice plane into line segments. Cut moves the corners of a face into the
 * plane's space and hands them to CutFace, which decides from the side each corner lies on whether
 * there is a segment. When the object has a collision tree, its boxes are first tested in the
 * mesh's own frame to gather candidate faces; without one, every face is tested.
 */
#include "tovo/components/MeshSliceCut.h"

#include "tovo/geometry/CollisionTree.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Plane;
using Tovo::Math::Point;

namespace {

constexpr double kOnPlane = 2.220446049250313e-16; // 2^-52

} // namespace

// Classify answers 1 for a corner on the plane; other answers are only compared with each other.
// The number of corners on the plane picks the case, and segment is written only when the result
// is true.
bool MeshSliceCut::CutFace(const Point p[3], const Plane& plane, Segment& segment)
{
    int side[3];
    int on = 0;
    for (int i = 0; i < 3; ++i) {
        side[i] = plane.Classify(p[i], kOnPlane);
        on += side[i] == 1;
    }
    if (on == 3)
        return false;
    if (on == 2) {
        // off is the corner away from the plane, and the next two going round form the edge: off =
        // 1 gives p[2] to p[0].
        const int off = side[0] != 1 ? 0 : side[1] != 1 ? 1 : 2;
        segment = {p[(off + 1) % 3], p[(off + 2) % 3]};
        return true;
    }
    if (on == 1) {
        const int at = side[0] == 1 ? 0 : side[1] == 1 ? 1 : 2;
        const Point& q = p[(at + 1) % 3];
        const Point& r = p[(at + 2) % 3];
        // With both other corners on one side, the face touches the plane at a single point.
        // Otherwise the plane crosses the edge opposite the touching corner.
        if (side[(at + 1) % 3] == side[(at + 2) % 3])
            return false;
        segment = {p[at], plane.IntersectLine(q, r)};
        return true;
    }
    // No corner on the plane: the two edges that change side.
    Point ends[2];
    int found = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (side[i] != side[j])
            ends[found++] = plane.IntersectLine(p[i], p[j]);
    }
    // Going round a triangle the side changes twice or not at all, so zero ends means the face
    // lies wholly on one side.
    if (found != 2)
        return false;
    segment = {ends[0], ends[1]};
    return true;
}

std::vector<MeshSliceCut::Segment> MeshSliceCut::Cut(const Tovo::Geometry::GeometryObject& object,
                                                     const Matrix& world, const Plane& plane)
{
    std::vector<Segment> segments;
    const Tovo::Geometry::Vertex* vertices = object.GetVertices();
    const Tovo::Geometry::Face* faces = object.GetFaces();
    if (!vertices || !faces)
        return segments;
    const auto cutCorners = [&](const std::int32_t corners[3]) {
        const Point p[3] = {vertices[corners[0]].position.Transform(world),
                            vertices[corners[1]].position.Transform(world),
                            vertices[corners[2]].position.Transform(world)};
        Segment segment;
        if (CutFace(p, plane, segment))
            segments.push_back(segment);
    };

    // The local shared_ptr keeps the tree alive for the whole walk.
    const std::shared_ptr<const Tovo::Geometry::CollisionTree> tree = object.GetCollisionTree();
    if (!tree) {
        for (int f = 0; f < object.GetFaceCount(); ++f)
            cutCorners(faces[f].corners);
        return segments;
    }
    if (tree->IsEmpty())
        return segments;
    // The plane in the mesh's own frame: n . (A x + t) + d = (A^T n) . x + (n . t + d).
    const double n[3] = {plane.a, plane.b, plane.c};
    const double* m = world.m;
    double local[3];
    // local is not normalised: distance, reach and margin all scale with it, so their comparison
    // also holds when world scales the mesh.
    for (int j = 0; j < 3; ++j)
        local[j] = m[j * 4 + 0] * n[0] + m[j * 4 + 1] * n[1] + m[j * 4 + 2] * n[2];
    const double offset = n[0] * m[12] + n[1] * m[13] + n[2] * m[14] + plane.d;
    // Boxes are kept when the plane passes within a margin of them, so rounding never drops a
    // face the exact test would cut.
    const double margin = 1e-4 * (std::fabs(local[0]) + std::fabs(local[1]) + std::fabs(local[2])) *
                          (1.0 + tree->GetMaximumCoordinate());
    // Faces are cut in the order of their corners, whatever the tree's layout.
    std::vector<std::array<std::int32_t, 3>> candidates;
    std::vector<std::uint32_t> stack{0};
    const Tovo::Geometry::CollisionTree::FaceCorners* treeFaces = tree->GetFaces();
    while (!stack.empty()) {
        const Tovo::Geometry::CollisionTree::Node& node = tree->GetNode(stack.back());
        stack.pop_back();
        const double distance = local[0] * node.centre[0] + local[1] * node.centre[1] + local[2] * node.centre[2] + offset;
        // The farthest the box extends from its centre along local. With local (0, 0, 1), half
        // height 2, centre at z = 5 and offset -8, distance is -3 and reach 2, so the box is
        // skipped while margin is below 1.
        const double reach = std::fabs(local[0]) * node.half[0] + std::fabs(local[1]) * node.half[1] +
                             std::fabs(local[2]) * node.half[2];
        if (std::fabs(distance) > reach + margin)
            continue;
        // first indexes nodes when there are children, but faces in a leaf.
        if (node.childCount > 0) {
            for (std::uint32_t c = 0; c < node.childCount; ++c)
                stack.push_back(node.first + c);
        } else {
            for (std::uint32_t f = 0; f < node.faceCount; ++f) {
                const std::int32_t* c = treeFaces[node.first + f].corners;
                candidates.push_back({c[0], c[1], c[2]});
            }
        }
    }
    // Segments can therefore come in another order than without a tree, where the face array sets
    // it.
    std::sort(candidates.begin(), candidates.end());
    for (const std::array<std::int32_t, 3>& corners : candidates)
        cutCorners(corners.data());
    return segments;
}

} // namespace Tovo::Components

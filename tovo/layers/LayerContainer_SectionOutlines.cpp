/*
 * Draws where the three section planes cut the volume box, as coloured outlines. Each plane starts
 * as an oversized square of two triangles, turned and moved to the section; the square is clipped
 * against the six box faces, and the edges that belong to a single triangle are drawn as lines.
 * Corner indices carry the result from step to step, because edges are matched by index and not by
 * position.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/geometry/EdgeVertexMap.h"
#include "tovo/math/Plane.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <algorithm>
#include <map>

namespace Tovo::Layers {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Triangle;
using Tovo::Math::Vector;

namespace {

// Corner indices 0 .. 3 belong to the square; clipped corners are numbered from here on.
constexpr int kFirstClippedCorner = 4;
// The squares span this many times the volume's half extents, so they always cover the box.
constexpr float kSquareSize = 10.0f;

} // namespace

std::vector<Triangle> LayerContainer::GetSectionSquare(int plane, bool useCurve) const
{
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    // 100 voxels of 0.5 give a half extent of 25, so lx is 250 and the square reaches far past the
    // box even when it is tilted or off centre.
    const float lx = kSquareSize * w * m_fVoxelSizeX * 0.5f;
    const float ly = kSquareSize * h * m_fVoxelSizeY * 0.5f;
    const float lz = kSquareSize * n * m_fVoxelSizeZ * 0.5f;
    const SectionParameters& section = m_Parameters->GetSection(useCurve);
    Matrix rotation;
    rotation.RotateZ(section.m_Angles.z);
    rotation.RotateY(section.m_Angles.y);
    rotation.RotateX(section.m_Angles.x);

    Point local[4];
    // Plane 0 lies at x = 0, plane 1 at z = 0 and the default at y = 0, before rotation. Corners
    // go around the square, which the triangle split below relies on.
    switch (plane) {
    case 0:
        local[0] = Point(0.0f, -ly, -lz), local[1] = Point(0.0f, ly, -lz);
        local[2] = Point(0.0f, ly, lz), local[3] = Point(0.0f, -ly, lz);
        break;
    case 1:
        local[0] = Point(-lx, -ly, 0.0f), local[1] = Point(lx, -ly, 0.0f);
        local[2] = Point(lx, ly, 0.0f), local[3] = Point(-lx, ly, 0.0f);
        break;
    default:
        local[0] = Point(-lx, 0.0f, -lz), local[1] = Point(lx, 0.0f, -lz);
        local[2] = Point(lx, 0.0f, lz), local[3] = Point(-lx, 0.0f, lz);
        break;
    }
    Point corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = local[k].Transform(rotation) + Vector(section.m_Center);
    // Both triangles use corners 0 and 2, so the diagonal counts as shared and is not drawn as
    // part of the outline.
    return {Triangle(corners[0], corners[1], corners[2], 0, 1, 2),
            Triangle(corners[2], corners[3], corners[0], 2, 3, 0)};
}

std::vector<std::pair<Point, Point>> LayerContainer::GetClippedOutlineEdges(
    const std::vector<Triangle>& triangles) const
{
    Tovo::Math::BoundingBox volumeBox;
    GetBoundingBox(volumeBox, Matrix());
    Tovo::Math::Plane faces[6];
    GetBoxFacePlanes(volumeBox, faces);
    // One map serves all six cuts, so the numbering of new corners goes on from face to face and
    // does not start again at 4.
    Tovo::Geometry::EdgeVertexMap corners(kFirstClippedCorner);
    std::vector<Triangle> clipped = triangles;
    for (const Tovo::Math::Plane& face : faces)
        clipped = ClipTriangles(clipped, face, corners);

    // An edge used by one triangle only lies on the outline; shared (inner) edges are skipped.
    std::map<std::pair<int, int>, int> uses;
    for (const Triangle& t : clipped)
        for (int k = 0; k < 3; ++k) {
            const int a = t.indices[k], b = t.indices[(k + 1) % 3];
            // The smaller index goes first since neighbours run along a shared edge in opposite
            // directions: 2 to 0 in the first triangle and 0 to 2 in the second both count under
            // {0, 2}.
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    // The volume is drawn in its own millimetres, so the outlines are too.
    std::vector<std::pair<Point, Point>> edges;
    for (const Triangle& t : clipped)
        for (int k = 0; k < 3; ++k) {
            const int a = t.indices[k], b = t.indices[(k + 1) % 3];
            if (uses[{std::min(a, b), std::max(a, b)}] == 1)
                edges.emplace_back(t.points[k], t.points[(k + 1) % 3]);
        }
    // Empty when clipping leaves no triangles, as with a section wholly outside the volume; the
    // drawing then emits no lines.
    return edges;
}

void LayerContainer::DrawSectionOutlines(bool useCurve) const
{
    // Indexed by plane as in GetSectionSquare: red for x = 0, yellow for z = 0, blue for y = 0.
    // The colour is set first because DrawClippedOutline uses the current one.
    static const float colours[3][3] = {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int plane = 0; plane < 3; ++plane) {
        Tovo::OpenGL::GLExtensions::Instance().Color(colours[plane][0], colours[plane][1], colours[plane][2], 1.0f);
        DrawClippedOutline(GetSectionSquare(plane, useCurve));
    }
}

void LayerContainer::DrawClippedOutline(const std::vector<Triangle>& triangles) const
{
    const std::vector<std::pair<Point, Point>> edges = GetClippedOutlineEdges(triangles);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // Thin through the volume, thick where nothing hides it.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass turns the depth test on, so it is on when the method returns, while
        // culling and lighting stay off.
        if (pass == 0)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        glLineWidth(pass == 0 ? 1.0f : 2.0f);
        glBegin(GL_LINES);
        for (const auto& edge : edges) {
            glVertex3f(edge.first.x, edge.first.y, edge.first.z);
            glVertex3f(edge.second.x, edge.second.y, edge.second.z);
        }
        glEnd();
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Layers

#include "tovo/geometry/FacePicker.h"

#include "tovo/math/Plane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tovo::Geometry {

namespace {

// A face lies in every hierarchy box it reaches, up to the rounding of the cell corners and the
// cells' own containment tolerance; boxes are widened by this share of their largest coordinate
// (plus the absolute part) before they are projected.
constexpr double BoxMarginRelative = 4e-6;
constexpr double BoxMarginAbsolute = 1e-6;
// The projected vertices are rounded to float: the projected box is widened by this share of its
// own coordinates.
constexpr double ScreenMarginRelative = 1e-6;

// A box still to visit and the nearest depth it can hold.
struct PendingBox {
    double nearest;
    const Math::BoundingBox* box;
};

bool IsFartherThan(const PendingBox& a, const PendingBox& b)
{
    return a.nearest > b.nearest;
}

// Whether the face's corners, as stored, span an area: corners on one line (or on one point)
// stop spanning one only by the rounding of their projection, so such a face is never hit.
bool HasArea(const Vertex* vertices, const Face& face)
{
    const Math::Point& a = vertices[face.corners[0]].position;
    const Math::Point& b = vertices[face.corners[1]].position;
    const Math::Point& c = vertices[face.corners[2]].position;
    const double u[3] = {static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y,
                         static_cast<double>(b.z) - a.z};
    const double v[3] = {static_cast<double>(c.x) - a.x, static_cast<double>(c.y) - a.y,
                         static_cast<double>(c.z) - a.z};
    return u[1] * v[2] - u[2] * v[1] != 0.0 || u[2] * v[0] - u[0] * v[2] != 0.0 || u[0] * v[1] - u[1] * v[0] != 0.0;
}

// The side of the screen line from p to q on which (x, y) lies (twice the signed area of the
// triangle p, q, (x, y)), with the line's ends taken in one fixed order: the edge seen from its
// other face gives exactly the negated value.
double EdgeSide(const Math::Point& p, const Math::Point& q, double x, double y)
{
    const bool swapped = q.x < p.x || (q.x == p.x && q.y < p.y);
    const Math::Point& from = swapped ? q : p;
    const Math::Point& to = swapped ? p : q;
    const double side = (static_cast<double>(to.x) - from.x) * (y - from.y) -
                        (static_cast<double>(to.y) - from.y) * (x - from.x);
    return swapped ? -side : side;
}

} // namespace

FacePicker::FacePicker(float x, float y, const Math::Matrix& view,
                       const std::function<bool(const Math::Point&)>& filter, float depth)
    : m_X(x)
    , m_Y(y)
    , m_View(view)
    , m_Filter(filter)
    , m_Depth(depth)
{
}

void FacePicker::TestFace(int f, const Math::Point& a, const Math::Point& b, const Math::Point& c)
{
    const float x = m_X, y = m_Y;
    if ((a.x < x && b.x < x && c.x < x) || (a.x > x && b.x > x && c.x > x) || (a.y < y && b.y < y && c.y < y) ||
        (a.y > y && b.y > y && c.y > y))
        return;
    Math::Plane plane;
    plane.SetFromPoints(a, b, c);
    const Math::Point hit = plane.IntersectLine(Math::Point(x, y, 0.0f), Math::Point(x, y, 1.0f));
    const bool nearer = hit.z < m_Depth || (hit.z == m_Depth && m_Face >= 0 && f < m_Face);
    if (!nearer)
        return;
    // The inside test is made on the screen, at the pick position itself: the two faces of a
    // shared edge then judge it with exactly opposite values, so that no pick falls between them.
    const double sides[3] = {EdgeSide(a, b, x, y), EdgeSide(b, c, x, y), EdgeSide(c, a, x, y)};
    // A point on an edge or a corner belongs to the face (else a pick exactly on a shared edge
    // would miss both faces); a face with no side apart from zero has no area.
    const bool onAll = sides[0] == 0.0 && sides[1] == 0.0 && sides[2] == 0.0;
    const bool inside = !onAll && ((sides[0] >= 0.0 && sides[1] >= 0.0 && sides[2] >= 0.0) ||
                                   (sides[0] <= 0.0 && sides[1] <= 0.0 && sides[2] <= 0.0));
    if (!inside || !m_Filter(hit))
        return;
    m_Hit = hit;
    m_Face = f;
    m_Depth = hit.z;
}

void FacePicker::TestAllFaces(const Vertex* vertices, int vertexCount, const Face* faces, int faceCount)
{
    // Kept between calls so that picking on every mouse move does not allocate; one array per
    // thread, so picks on different threads cannot overwrite each other's projection.
    thread_local std::vector<Math::Point> projected;
    projected.resize(static_cast<size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v)
        projected[static_cast<size_t>(v)] = vertices[v].position.Transform(m_View);
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = faces[f];
        if (!HasArea(vertices, face))
            continue;
        TestFace(f, projected[static_cast<size_t>(face.corners[0])], projected[static_cast<size_t>(face.corners[1])],
                 projected[static_cast<size_t>(face.corners[2])]);
    }
}

void FacePicker::TestHierarchy(const Math::BoundingBox& root, const Vertex* vertices, int vertexCount,
                               const Face* faces, int faceCount)
{
    // A projective view does not keep a box's image inside its projected corners.
    const double* m = m_View.m;
    if (m[3] != 0.0 || m[7] != 0.0 || m[11] != 0.0 || m[15] == 0.0) {
        TestAllFaces(vertices, vertexCount, faces, faceCount);
        return;
    }
    // Every point of a face lies in a leaf that lists the face (a face is handed to every cell it
    // reaches until one holds it whole), so the leaves' lists cover the surface and the faces an
    // inner box keeps for itself need no test of their own.
    thread_local std::vector<PendingBox> pending;
    pending.clear();
    double nearest = 0.0;
    if (ProjectBox(root, nearest))
        pending.push_back({nearest, &root});
    while (!pending.empty()) {
        std::pop_heap(pending.begin(), pending.end(), IsFartherThan);
        const PendingBox next = pending.back();
        pending.pop_back();
        // Equally deep boxes are still visited: they may hold an equally near face of lower index.
        if (next.nearest > m_Depth)
            break;
        const Math::BoundingBox& box = *next.box;
        if (box.children.empty()) {
            for (const std::int32_t f : box.faces) {
                const Face& face = faces[f];
                if (!HasArea(vertices, face))
                    continue;
                TestFace(f, vertices[face.corners[0]].position.Transform(m_View),
                         vertices[face.corners[1]].position.Transform(m_View),
                         vertices[face.corners[2]].position.Transform(m_View));
            }
            continue;
        }
        for (const Math::BoundingBox& child : box.children) {
            if (ProjectBox(child, nearest) && !(nearest > m_Depth)) {
                pending.push_back({nearest, &child});
                std::push_heap(pending.begin(), pending.end(), IsFartherThan);
            }
        }
    }
}

bool FacePicker::ProjectBox(const Math::BoundingBox& box, double& nearest) const
{
    const double low[3] = {box.min.x, box.min.y, box.min.z};
    const double high[3] = {box.max.x, box.max.y, box.max.z};
    double largest = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        largest = std::max({largest, std::fabs(low[axis]), std::fabs(high[axis])});
    const double margin = BoxMarginRelative * largest + BoxMarginAbsolute;
    double centre[3], half[3];
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = 0.5 * (low[axis] + high[axis]);
        half[axis] = 0.5 * (high[axis] - low[axis]) + margin;
    }
    // The image of the box under an affine view: its centre's image and the half extents.
    const double* m = m_View.m;
    const double scale = 1.0 / m[15];
    double screenCentre[3], screenHalf[3];
    for (int row = 0; row < 3; ++row) {
        screenCentre[row] =
            (m[row] * centre[0] + m[4 + row] * centre[1] + m[8 + row] * centre[2] + m[12 + row]) * scale;
        screenHalf[row] =
            (std::fabs(m[row]) * half[0] + std::fabs(m[4 + row]) * half[1] + std::fabs(m[8 + row]) * half[2]) *
            std::fabs(scale);
        screenHalf[row] += ScreenMarginRelative * (std::fabs(screenCentre[row]) + screenHalf[row]);
    }
    // Not a number anywhere: the box is visited, as a scan would test its faces.
    if (std::fabs(m_X - screenCentre[0]) > screenHalf[0] || std::fabs(m_Y - screenCentre[1]) > screenHalf[1])
        return false;
    nearest = screenCentre[2] - screenHalf[2];
    if (std::isnan(nearest))
        nearest = -std::numeric_limits<double>::infinity();
    return true;
}

bool FacePicker::Answer(float& depth, Math::GeometryObjectPoint& result) const
{
    if (m_Face < 0)
        return false;
    Math::Matrix inverse = m_View;
    inverse.Invert();
    result.point = m_Hit.Transform(inverse);
    result.index = m_Face;
    depth = m_Depth;
    return true;
}

} // namespace Tovo::Geometry

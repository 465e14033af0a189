/*
 * Decides whether a new triangle, flattened along a fixed direction, would cover part of the faces
 * added before it. The constructor builds two axes on the plane, Add stores a face's flat corners
 * and lists the face in the cells its box reaches, and Overlaps walks the cells under the new
 * triangle, drops distant candidates by their boxes and settles the rest by orientation signs.
 * Shadows are computed once in Add, so a position changed later goes unnoticed, while the split
 * flag is read at query time. Overlaps is const but writes the visit marks, so one grid must not
 * answer two threads at once.
 */
#include "tovo/geometry/FaceShadowGrid.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

namespace {

struct ShadowPoint {
    double u;
    double v;
};

// Twice the signed area of a, b, c; the sign tells on which side of the line a-b the point c lies.
// For (0,0), (4,0), (0,4) it gives 4 * 4 - 0 * 0 = 16. It grows with the square of the lengths, so
// a tolerance for it must be a squared length too.
double ShadowOrient(const ShadowPoint& a, const ShadowPoint& b, const ShadowPoint& c)
{
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// Strictly inside the triangle, whichever its turn.
bool ShadowStrictlyInside(const ShadowPoint& p, const ShadowPoint (&t)[3], double tolerance)
{
    // A point on an edge gives a value near zero and counts as outside, which keeps touching
    // shadows from being reported.
    const double o0 = ShadowOrient(t[0], t[1], p);
    const double o1 = ShadowOrient(t[1], t[2], p);
    const double o2 = ShadowOrient(t[2], t[0], p);
    return (o0 > tolerance && o1 > tolerance && o2 > tolerance) || (o0 < -tolerance && o1 < -tolerance && o2 < -tolerance);
}

// Each segment must have its ends clearly on opposite sides of the other. Segments that share an
// end, touch, or run along one line give a value within the tolerance and do not count.
bool ShadowProperlyCross(const ShadowPoint& a, const ShadowPoint& b, const ShadowPoint& c, const ShadowPoint& d,
                         double tolerance)
{
    const double o1 = ShadowOrient(a, b, c);
    const double o2 = ShadowOrient(a, b, d);
    const double o3 = ShadowOrient(c, d, a);
    const double o4 = ShadowOrient(c, d, b);
    return ((o1 > tolerance && o2 < -tolerance) || (o1 < -tolerance && o2 > tolerance)) &&
           ((o3 > tolerance && o4 < -tolerance) || (o3 < -tolerance && o4 > tolerance));
}

// Stands for the interior where corners and edges tell nothing: two equal shadows with different
// vertex indices have all corners on each other's outline, yet the centroid of one lies strictly
// inside the other.
ShadowPoint ShadowCentroid(const ShadowPoint (&t)[3])
{
    return {(t[0].u + t[1].u + t[2].u) / 3.0, (t[0].v + t[1].v + t[2].v) / 3.0};
}

} // namespace

FaceShadowGrid::FaceShadowGrid(const std::vector<ClipVertex>& vertices, const std::vector<WorkFace>& faces,
                               const Math::Vector& normal, float cellSize)
    : m_Vertices(vertices)
    , m_Faces(faces)
    , m_CellSize(cellSize)
{
    Math::VectorD n(normal.x, normal.y, normal.z);
    n.Normalize();
    // The axis least along the normal gives the first direction on the plane.
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const Math::VectorD axis = ax <= ay && ax <= az ? Math::VectorD(1, 0, 0)
                             : (ay <= az ? Math::VectorD(0, 1, 0) : Math::VectorD(0, 0, 1));
    // The chosen axis is far from parallel to n, so this product cannot shrink towards zero; for n
    // = (0, 0, 1) the x axis is taken.
    m_U = n.Cross(axis);
    m_U.Normalize();
    // Already of unit length, as n and m_U are perpendicular unit vectors.
    m_V = n.Cross(m_U);
}

void FaceShadowGrid::Project(const Math::Point& point, double& u, double& v) const
{
    const Math::VectorD p(point);
    u = p.Dot(m_U);
    v = p.Dot(m_V);
}

int64_t FaceShadowGrid::Cell(double v) const
{
    // Rounds down rather than towards zero: with cells of 2, -1 falls in cell -1 and 1 in cell 0,
    // where a plain cast would put both in 0.
    return static_cast<int64_t>(std::floor(v / m_CellSize));
}

uint64_t FaceShadowGrid::Key(int64_t u, int64_t v)
{
    // Keeps the low 32 bits of each index, so cell (-1, 2) becomes 0xFFFFFFFF00000002. Cells 2^32
    // apart share a list, which only adds candidates that the box test in Overlaps drops.
    return (static_cast<uint64_t>(u & 0xFFFFFFFF) << 32) | static_cast<uint64_t>(v & 0xFFFFFFFF);
}

void FaceShadowGrid::Add(int face)
{
    const int32_t* c = m_Faces[static_cast<size_t>(face)].corners;
    // Both arrays are indexed by face number and may have gaps for faces not added; those are in
    // no cell and so are not read. Marks start at 0, while the first query is number 1.
    if (m_Shadows.size() <= static_cast<size_t>(face)) {
        m_Shadows.resize(static_cast<size_t>(face) + 1);
        m_Seen.resize(static_cast<size_t>(face) + 1, 0);
    }
    Shadow& shadow = m_Shadows[static_cast<size_t>(face)];
    for (int k = 0; k < 3; ++k)
        Project(m_Vertices[static_cast<size_t>(c[k])].vertex.position, shadow.u[k], shadow.v[k]);
    shadow.box[0] = std::min({shadow.u[0], shadow.u[1], shadow.u[2]});
    shadow.box[1] = std::min({shadow.v[0], shadow.v[1], shadow.v[2]});
    shadow.box[2] = std::max({shadow.u[0], shadow.u[1], shadow.u[2]});
    shadow.box[3] = std::max({shadow.v[0], shadow.v[1], shadow.v[2]});
    for (int64_t u = Cell(shadow.box[0]); u <= Cell(shadow.box[2]); ++u)
        for (int64_t v = Cell(shadow.box[1]); v <= Cell(shadow.box[3]); ++v)
            m_Cells[Key(u, v)].push_back(face);
}

bool FaceShadowGrid::Overlaps(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points) const
{
    // A new number makes the marks of earlier queries stale without clearing the array.
    ++m_Query;
    ShadowPoint t[3];
    for (int k = 0; k < 3; ++k)
        Project(points[static_cast<size_t>(k)], t[k].u, t[k].v);
    const double lowU = std::min({t[0].u, t[1].u, t[2].u}), highU = std::max({t[0].u, t[1].u, t[2].u});
    const double lowV = std::min({t[0].v, t[1].v, t[2].v}), highV = std::max({t[0].v, t[1].v, t[2].v});
    for (int64_t cu = Cell(lowU); cu <= Cell(highU); ++cu) {
        for (int64_t cv = Cell(lowV); cv <= Cell(highV); ++cv) {
            const auto cell = m_Cells.find(Key(cu, cv));
            if (cell == m_Cells.end())
                continue;
            for (int face : cell->second) {
                if (m_Seen[static_cast<size_t>(face)] == m_Query)
                    continue;
                m_Seen[static_cast<size_t>(face)] = m_Query;
                const Shadow& shadow = m_Shadows[static_cast<size_t>(face)];
                // Boxes that merely touch pass on to the exact tests, which decide by the
                // tolerance.
                if (shadow.box[0] > highU || shadow.box[2] < lowU || shadow.box[1] > highV || shadow.box[3] < lowV)
                    continue;
                const WorkFace& other = m_Faces[static_cast<size_t>(face)];
                if (other.split)
                    continue;
                ShadowPoint f[3];
                double size = 0.0;
                int sharedT[3] = {-1, -1, -1};
                int sharedF[3] = {-1, -1, -1};
                int shared = 0;
                for (int k = 0; k < 3; ++k) {
                    f[k] = {shadow.u[k], shadow.v[k]};
                    for (int j = 0; j < 3; ++j) {
                        // The check for >= 0 keeps points without an index from matching; they
                        // share nothing even at an equal position.
                        if (corners[static_cast<size_t>(j)] >= 0 && corners[static_cast<size_t>(j)] == other.corners[k]) {
                            sharedT[shared] = j;
                            sharedF[shared] = k;
                            ++shared;
                        }
                    }
                }
                for (int k = 0; k < 3; ++k) {
                    const ShadowPoint& t0 = t[k];
                    const ShadowPoint& t1 = t[(k + 1) % 3];
                    const ShadowPoint& f0 = f[k];
                    const ShadowPoint& f1 = f[(k + 1) % 3];
                    size = std::max({size, (t0.u - t1.u) * (t0.u - t1.u) + (t0.v - t1.v) * (t0.v - t1.v),
                                     (f0.u - f1.u) * (f0.u - f1.u) + (f0.v - f1.v) * (f0.v - f1.v)});
                }
                // size is the longest squared edge.
                const double tolerance = 1e-9 * size;
                // The same three corners, in whichever order, give the same shadow.
                if (shared == 3)
                    return true;
                if (shared == 2) {
                    // Faces on one edge cover each other when their free corners lie on one side.
                    const ShadowPoint& a = t[sharedT[0]];
                    const ShadowPoint& b = t[sharedT[1]];
                    // The corner indices add up to 3, so subtracting the two shared ones leaves
                    // the free one: with 0 and 2 shared it is 1.
                    const double ot = ShadowOrient(a, b, t[3 - sharedT[0] - sharedT[1]]);
                    const double of = ShadowOrient(a, b, f[3 - sharedF[0] - sharedF[1]]);
                    if ((ot > tolerance && of > tolerance) || (ot < -tolerance && of < -tolerance))
                        return true;
                    continue;
                }
                // Unused list entries stay -1 and match no corner, so this works for one shared
                // corner and for none.
                const auto isShared = [&](int k, const int (&list)[3]) {
                    return k == list[0] || k == list[1] || k == list[2];
                };
                // A shared corner lies on the other outline and is left out of the inside test;
                // edges meeting at it are turned down by the tolerance in the crossing test.
                for (int k = 0; k < 3; ++k) {
                    if (!isShared(k, sharedT) && ShadowStrictlyInside(t[k], f, tolerance))
                        return true;
                    if (!isShared(k, sharedF) && ShadowStrictlyInside(f[k], t, tolerance))
                        return true;
                    for (int j = 0; j < 3; ++j) {
                        if (ShadowProperlyCross(t[k], t[(k + 1) % 3], f[j], f[(j + 1) % 3], tolerance))
                            return true;
                    }
                }
                // Shadows that lie one over the other with their edges along each other.
                if (ShadowStrictlyInside(ShadowCentroid(t), f, tolerance) ||
                    ShadowStrictlyInside(ShadowCentroid(f), t, tolerance))
                    return true;
            }
        }
    }
    return false;
}

} // namespace Tovo::Geometry

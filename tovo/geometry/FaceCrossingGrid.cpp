#include "tovo/geometry/FaceCrossingGrid.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Math::VectorD;

// Barycentric and segment tolerance: a touch counts as a meeting.
constexpr double CrossingTouchTolerance = 1e-9;
// Planes this parallel and this near (relative to the face size) are one plane.
constexpr double CrossingCoplanarCosine = 1.0 - 1e-6;
constexpr double CrossingCoplanarDistance = 1e-6;

// The segment p-q meets the triangle a, b, c at one point (a segment in the triangle's plane
// never does here; the coplanar test covers it).
bool CrossingSegmentMeetsTriangle(const VectorD& p, const VectorD& q, const VectorD& a, const VectorD& b, const VectorD& c)
{
    const VectorD d = q - p;
    const VectorD e1 = b - a;
    const VectorD e2 = c - a;
    const VectorD h = d.Cross(e2);
    const double determinant = e1.Dot(h);
    if (std::fabs(determinant) <= 1e-12 * e1.Length() * e2.Length() * d.Length())
        return false;
    const double inverse = 1.0 / determinant;
    const VectorD s = p - a;
    const double u = s.Dot(h) * inverse;
    if (u < -CrossingTouchTolerance || u > 1.0 + CrossingTouchTolerance)
        return false;
    const VectorD r = s.Cross(e1);
    const double v = d.Dot(r) * inverse;
    if (v < -CrossingTouchTolerance || u + v > 1.0 + CrossingTouchTolerance)
        return false;
    const double t = e2.Dot(r) * inverse;
    return t >= -CrossingTouchTolerance && t <= 1.0 + CrossingTouchTolerance;
}

VectorD CrossingNormal(const VectorD (&t)[3])
{
    VectorD n = (t[1] - t[0]).Cross(t[2] - t[0]);
    const double length = n.Length();
    return length > 0.0 ? n.Scale(1.0 / length) : n;
}

// A face whose box covers more cells than this is kept apart from the cells: every query looks
// at it (a long face would otherwise fill a cell list in each cell of its box).
constexpr double LargeFaceCells = 4096.0;

// Distance from a plane beyond which a face lies off it for the segment tests (their
// tolerances are 1e-9 of the edge lengths).
constexpr double CrossingSeparation = 1e-7;

// All three corners lie more than margin on one side of the plane through origin with the normal
// (never for a zero normal).
bool CrossingOneSide(const VectorD (&corners)[3], const VectorD& normal, const VectorD& origin, double margin)
{
    const double d0 = normal.Dot(corners[0] - origin);
    const double d1 = normal.Dot(corners[1] - origin);
    const double d2 = normal.Dot(corners[2] - origin);
    return (d0 > margin && d1 > margin && d2 > margin) || (d0 < -margin && d1 < -margin && d2 < -margin);
}

struct CrossingFlat {
    double x;
    double y;
};

double CrossingOrient(const CrossingFlat& a, const CrossingFlat& b, const CrossingFlat& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Strictly inside the triangle, whichever its turn.
bool CrossingStrictlyInside(const CrossingFlat& p, const CrossingFlat (&t)[3], double tolerance)
{
    const double o0 = CrossingOrient(t[0], t[1], p);
    const double o1 = CrossingOrient(t[1], t[2], p);
    const double o2 = CrossingOrient(t[2], t[0], p);
    return (o0 > tolerance && o1 > tolerance && o2 > tolerance) || (o0 < -tolerance && o1 < -tolerance && o2 < -tolerance);
}

bool CrossingProperlyCross(const CrossingFlat& a, const CrossingFlat& b, const CrossingFlat& c, const CrossingFlat& d, double tolerance)
{
    const double o1 = CrossingOrient(a, b, c);
    const double o2 = CrossingOrient(a, b, d);
    const double o3 = CrossingOrient(c, d, a);
    const double o4 = CrossingOrient(c, d, b);
    return ((o1 > tolerance && o2 < -tolerance) || (o1 < -tolerance && o2 > tolerance))
        && ((o3 > tolerance && o4 < -tolerance) || (o3 < -tolerance && o4 > tolerance));
}

// Two triangles in one plane overlap in more than the corners they share (same index).
bool CrossingCoplanarOverlap(const VectorD (&t)[3], const int (&ti)[3], const VectorD (&f)[3], const int (&fi)[3],
                     const VectorD& normal)
{
    // Drop the normal's largest axis.
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    const auto flat = [&](const VectorD& p) {
        if (ax >= ay && ax >= az)
            return CrossingFlat{p.y, p.z};
        if (ay >= az)
            return CrossingFlat{p.z, p.x};
        return CrossingFlat{p.x, p.y};
    };
    CrossingFlat ft[3], ff[3];
    double size = 0.0;
    for (int k = 0; k < 3; ++k) {
        ft[k] = flat(t[k]);
        ff[k] = flat(f[k]);
        size = std::max(size, (t[k] - t[(k + 1) % 3]).Length());
    }
    const double tolerance = 1e-9 * size * size;
    const auto shared = [](int index, const int (&other)[3]) {
        return index >= 0 && (index == other[0] || index == other[1] || index == other[2]);
    };
    for (int k = 0; k < 3; ++k) {
        if (!shared(ti[k], fi) && CrossingStrictlyInside(ft[k], ff, tolerance))
            return true;
        if (!shared(fi[k], ti) && CrossingStrictlyInside(ff[k], ft, tolerance))
            return true;
        for (int j = 0; j < 3; ++j) {
            if (CrossingProperlyCross(ft[k], ft[(k + 1) % 3], ff[j], ff[(j + 1) % 3], tolerance))
                return true;
        }
    }
    return false;
}

} // namespace

FaceCrossingGrid::FaceCrossingGrid(const std::vector<ClipVertex>& vertices, const std::vector<WorkFace>& faces,
                                   float cellSize, double foldCosine)
    : m_Vertices(vertices)
    , m_Faces(faces)
    , m_CellSize(cellSize)
    , m_FoldCosine(foldCosine)
{
}

int64_t FaceCrossingGrid::Cell(float v) const
{
    // Far coordinates share the outermost cells (the keys wrap long before): only more faces
    // are looked at, never fewer. A coordinate that is no number meets nothing anyway.
    const double cell = std::floor(static_cast<double>(v) / m_CellSize);
    if (std::isnan(cell))
        return static_cast<int64_t>(CellLimit);
    return static_cast<int64_t>(std::clamp(cell, -CellLimit, CellLimit));
}

FaceCrossingGrid::CellRange FaceCrossingGrid::CellsOf(const Math::Point& low, const Math::Point& high) const
{
    CellRange range;
    range.low = {Cell(low.x), Cell(low.y), Cell(low.z)};
    range.high = {Cell(high.x), Cell(high.y), Cell(high.z)};
    range.count = 1.0;
    for (int axis = 0; axis < 3; ++axis)
        range.count *= static_cast<double>(std::max<int64_t>(range.high[axis] - range.low[axis] + 1, 0));
    return range;
}

uint64_t FaceCrossingGrid::Key(int64_t x, int64_t y, int64_t z)
{
    return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21)
        | static_cast<uint64_t>(z & 0x1FFFFF);
}

void FaceCrossingGrid::AddFaces(int32_t sideCode)
{
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        if (!m_Faces[f].split && m_Faces[f].sideCode == sideCode)
            Add(static_cast<int>(f));
    }
}

void FaceCrossingGrid::Add(int face)
{
    const int32_t* c = m_Faces[static_cast<size_t>(face)].corners;
    Math::Point low = m_Vertices[static_cast<size_t>(c[0])].vertex.position;
    Math::Point high = low;
    for (int k = 1; k < 3; ++k) {
        const Math::Point& p = m_Vertices[static_cast<size_t>(c[k])].vertex.position;
        low = Math::Point(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Math::Point(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const CellRange cells = CellsOf(low, high);
    if (cells.count > LargeFaceCells) {
        m_LargeFaces.push_back(face);
    } else {
        for (int64_t x = cells.low[0]; x <= cells.high[0]; ++x)
            for (int64_t y = cells.low[1]; y <= cells.high[1]; ++y)
                for (int64_t z = cells.low[2]; z <= cells.high[2]; ++z)
                    m_Cells[Key(x, y, z)].push_back(face);
    }
    if (m_Seen.size() <= static_cast<size_t>(face))
        m_Seen.resize(static_cast<size_t>(face) + 1, 0);
}

template <typename Stop>
bool FaceCrossingGrid::VisitCrossed(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points,
                                    Stop&& stop) const
{
    ++m_Query;
    const VectorD t[3] = {VectorD(points[0]), VectorD(points[1]), VectorD(points[2])};
    const int ti[3] = {corners[0], corners[1], corners[2]};
    const VectorD nt = CrossingNormal(t);
    // Every face lies in each cell its box meets or among the large faces, so any face that can
    // meet the triangle shares a cell of the triangle's box or is a large one.
    float low[3] = {points[0].x, points[0].y, points[0].z};
    float high[3] = {low[0], low[1], low[2]};
    for (int k = 1; k < 3; ++k) {
        const float p[3] = {points[k].x, points[k].y, points[k].z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    // Whether stop(face) answered true for the face, looked at once per query.
    const auto visit = [&](int face) {
        if (m_Seen[static_cast<size_t>(face)] == m_Query)
            return false;
        m_Seen[static_cast<size_t>(face)] = m_Query;
        const WorkFace& other = m_Faces[static_cast<size_t>(face)];
        if (other.split)
            return false;
        const int fi[3] = {other.corners[0], other.corners[1], other.corners[2]};
        VectorD f[3];
        for (int k = 0; k < 3; ++k)
            f[k] = VectorD(m_Vertices[static_cast<size_t>(fi[k])].vertex.position);
        // Shared corners: position in t and in f. A face with a repeated corner (an outside
        // mesh may have one) can pair more than three; three is the most that counts, and
        // sharing three is a crossing.
        int sharedT[3], sharedF[3], sharedCount = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (ti[i] >= 0 && ti[i] == fi[j] && sharedCount < 3) {
                    sharedT[sharedCount] = i;
                    sharedF[sharedCount] = j;
                    ++sharedCount;
                }
        // Two pairs on one corner of either face come from a repeated corner: that counts as
        // sharing three.
        if (sharedCount == 2 && (sharedT[0] == sharedT[1] || sharedF[0] == sharedF[1]))
            sharedCount = 3;
        // Faces that share nothing and whose boxes lie apart, beyond every tolerance of the
        // tests below, meet nowhere.
        if (sharedCount == 0) {
            double lowF[3], highF[3], extent = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                const auto coordinate = [axis](const VectorD& p) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); };
                lowF[axis] = std::min({coordinate(f[0]), coordinate(f[1]), coordinate(f[2])});
                highF[axis] = std::max({coordinate(f[0]), coordinate(f[1]), coordinate(f[2])});
                extent = std::max({extent, highF[axis] - lowF[axis], double(high[axis]) - low[axis]});
            }
            const double margin = CrossingSeparation * extent;
            bool apart = false;
            for (int axis = 0; axis < 3; ++axis)
                apart = apart || lowF[axis] > high[axis] + margin || highF[axis] < low[axis] - margin;
            if (apart)
                return false;
        }
        if (sharedCount == 3)
            return stop(face);
        const VectorD nf = CrossingNormal(f);
        double size = 0.0;
        for (int k = 0; k < 3; ++k)
            size = std::max({size, (t[k] - t[(k + 1) % 3]).Length(), (f[k] - f[(k + 1) % 3]).Length()});
        bool coplanar = std::fabs(nt.Dot(nf)) > CrossingCoplanarCosine;
        for (int k = 0; k < 3 && coplanar; ++k)
            coplanar = std::fabs(nt.Dot(f[k] - t[0])) < CrossingCoplanarDistance * size;
        if (coplanar && CrossingCoplanarOverlap(t, ti, f, fi, nt))
            return stop(face);
        // Faces wholly on one side of the other's plane, beyond every tolerance of the tests
        // below, meet nowhere.
        if (!coplanar && sharedCount < 2
            && (CrossingOneSide(f, nt, t[0], CrossingSeparation * size)
                || CrossingOneSide(t, nf, f[0], CrossingSeparation * size)))
            return false;
        if (sharedCount == 2) {
            // The free corners seen along the shared edge.
            const VectorD& p = t[sharedT[0]];
            VectorD axis = t[sharedT[1]] - p;
            axis = axis.Scale(1.0 / axis.Length());
            const VectorD& freeT = t[3 - sharedT[0] - sharedT[1]];
            const VectorD& freeF = f[3 - sharedF[0] - sharedF[1]];
            VectorD u = (freeT - p) - axis.Scale((freeT - p).Dot(axis));
            VectorD v = (freeF - p) - axis.Scale((freeF - p).Dot(axis));
            const double lengths = u.Length() * v.Length();
            return lengths > 0.0 && u.Dot(v) > m_FoldCosine * lengths && stop(face);
        }
        if (sharedCount == 1) {
            // Only the sides facing the shared corner can pierce the other face.
            const int a = sharedT[0], b = sharedF[0];
            return (CrossingSegmentMeetsTriangle(t[(a + 1) % 3], t[(a + 2) % 3], f[0], f[1], f[2])
                    || CrossingSegmentMeetsTriangle(f[(b + 1) % 3], f[(b + 2) % 3], t[0], t[1], t[2]))
                && stop(face);
        }
        bool meets = false;
        for (int k = 0; k < 3 && !meets; ++k) {
            meets = CrossingSegmentMeetsTriangle(t[k], t[(k + 1) % 3], f[0], f[1], f[2])
                || CrossingSegmentMeetsTriangle(f[k], f[(k + 1) % 3], t[0], t[1], t[2]);
        }
        return meets && stop(face);
    };
    for (int face : m_LargeFaces) {
        if (visit(face))
            return true;
    }
    const CellRange cells = CellsOf(Math::Point(low[0], low[1], low[2]), Math::Point(high[0], high[1], high[2]));
    // A box over more cells than the grid holds looks at every cell instead.
    if (cells.count > static_cast<double>(m_Cells.size())) {
        for (const auto& cell : m_Cells) {
            for (int face : cell.second) {
                if (visit(face))
                    return true;
            }
        }
        return false;
    }
    for (int64_t x = cells.low[0]; x <= cells.high[0]; ++x) {
        for (int64_t y = cells.low[1]; y <= cells.high[1]; ++y) {
            for (int64_t z = cells.low[2]; z <= cells.high[2]; ++z) {
                const auto cell = m_Cells.find(Key(x, y, z));
                if (cell == m_Cells.end())
                    continue;
                for (int face : cell->second) {
                    if (visit(face))
                        return true;
                }
            }
        }
    }
    return false;
}

bool FaceCrossingGrid::Crosses(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points) const
{
    return VisitCrossed(corners, points, [](int) { return true; });
}

std::vector<int> FaceCrossingGrid::CrossedFaces(const std::array<int, 3>& corners,
                                                const std::array<Math::Point, 3>& points) const
{
    std::vector<int> faces;
    VisitCrossed(corners, points, [&faces](int face) {
        faces.push_back(face);
        return false;
    });
    return faces;
}

bool FaceCrossingGrid::CrossesItself(const GeometryObject& mesh, const std::vector<int8_t>& parts)
{
    const int faceCount = mesh.GetFaceCount();
    if (faceCount == 0)
        return false;
    const Face* meshFaces = mesh.GetFaces();
    const Vertex* meshVertices = mesh.GetVertices();
    const auto partOf = [&parts](int face) { return static_cast<size_t>(face) < parts.size() ? parts[static_cast<size_t>(face)] : int8_t(-1); };
    // The cells are about two thirds of the mean edge; the box of the faces outside the first part.
    double edges = 0.0;
    const float far = std::numeric_limits<float>::max();
    Math::Point low(far, far, far);
    Math::Point high(-far, -far, -far);
    const auto boxOf = [meshFaces, meshVertices](int face, Math::Point& faceLow, Math::Point& faceHigh) {
        faceLow = faceHigh = meshVertices[meshFaces[face].corners[0]].position;
        for (int k = 1; k < 3; ++k) {
            const Math::Point& p = meshVertices[meshFaces[face].corners[k]].position;
            faceLow = Math::Point(std::min(faceLow.x, p.x), std::min(faceLow.y, p.y), std::min(faceLow.z, p.z));
            faceHigh = Math::Point(std::max(faceHigh.x, p.x), std::max(faceHigh.y, p.y), std::max(faceHigh.z, p.z));
        }
    };
    for (int f = 0; f < faceCount; ++f) {
        const int32_t* c = meshFaces[f].corners;
        for (int k = 0; k < 3; ++k)
            edges += meshVertices[c[k]].position.Distance(meshVertices[c[(k + 1) % 3]].position);
        if (partOf(f) == 0)
            continue;
        Math::Point faceLow, faceHigh;
        boxOf(f, faceLow, faceHigh);
        low = Math::Point(std::min(low.x, faceLow.x), std::min(low.y, faceLow.y), std::min(low.z, faceLow.z));
        high = Math::Point(std::max(high.x, faceHigh.x), std::max(high.y, faceHigh.y), std::max(high.z, faceHigh.z));
    }
    const float cell = static_cast<float>(std::max(2.0 * edges / (3.0 * static_cast<double>(faceCount)), 1e-3));

    // Only the faces that are looked at go into the working arrays (renumbered, in mesh order
    // within each group): faces of the first part more than a cell away from the box of the
    // others share no cell with them.
    std::vector<int> noPart, secondPart, firstPartNear;
    for (int f = 0; f < faceCount; ++f) {
        const int8_t part = partOf(f);
        if (part < 0) {
            noPart.push_back(f);
        } else if (part == 1) {
            secondPart.push_back(f);
        } else if (part == 0) {
            Math::Point faceLow, faceHigh;
            boxOf(f, faceLow, faceHigh);
            if (!(faceHigh.x < low.x - cell || faceHigh.y < low.y - cell || faceHigh.z < low.z - cell
                  || faceLow.x > high.x + cell || faceLow.y > high.y + cell || faceLow.z > high.z + cell))
                firstPartNear.push_back(f);
        }
    }
    std::vector<ClipVertex> vertices;
    std::vector<WorkFace> faces;
    faces.reserve(noPart.size() + secondPart.size() + firstPartNear.size());
    std::vector<int> renumbered(static_cast<size_t>(mesh.GetVertexCount()), -1);
    for (const std::vector<int>* group : {&noPart, &secondPart, &firstPartNear}) {
        for (int f : *group) {
            int corners[3];
            for (int k = 0; k < 3; ++k) {
                int& index = renumbered[static_cast<size_t>(meshFaces[f].corners[k])];
                if (index < 0) {
                    index = static_cast<int>(vertices.size());
                    vertices.emplace_back(meshVertices[meshFaces[f].corners[k]].position);
                }
                corners[k] = index;
            }
            faces.emplace_back(corners[0], corners[1], corners[2], WorkFace::FrontSide);
        }
    }
    const auto crosses = [&vertices, &faces](const FaceCrossingGrid& grid, size_t face) {
        const int32_t* c = faces[face].corners;
        return grid.Crosses({c[0], c[1], c[2]}, {vertices[static_cast<size_t>(c[0])].vertex.position,
                                                 vertices[static_cast<size_t>(c[1])].vertex.position,
                                                 vertices[static_cast<size_t>(c[2])].vertex.position});
    };
    // Sharp edges are real edges: only faces that overlap count, never folds. The faces of no
    // part meet each other and every face of the parts; a face of one part meets the other part.
    FaceCrossingGrid others(vertices, faces, cell, 1.0);
    FaceCrossingGrid second(vertices, faces, cell, 1.0);
    size_t face = 0;
    for (; face < noPart.size(); ++face) {
        if (crosses(others, face))
            return true;
        others.Add(static_cast<int>(face));
    }
    for (; face < noPart.size() + secondPart.size(); ++face) {
        if (crosses(others, face))
            return true;
        second.Add(static_cast<int>(face));
    }
    for (; face < faces.size(); ++face) {
        if (crosses(others, face) || crosses(second, face))
            return true;
    }
    return false;
}

} // namespace Tovo::Geometry

// The loop fill of the hole filling job. The scan is cut at the base plane of the picks (what lies
// behind it goes); the open base is then closed by a flat cap in that plane and a wall straight
// down to it from the border, and every other loop by a membrane over a plane it projects onto
// without overlapping itself (the base plane, or the loop's own). Either way the loop projected
// on the plane is triangulated (constrained Delaunay, refined into well-shaped triangles that grow
// away from the border); a membrane's inner points take the heights of the discrete harmonic
// function of the loop's heights. So the fill lies within the loop's outline, never behind the
// base plane, and cannot fold onto itself.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/ConstrainedDelaunay2D.h"
#include "tovo/math/VectorD.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <list>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Point2 = Math::ConstrainedDelaunay2D::Point2;

// Largest circumradius of a fill triangle: its sides stay below about 1.3 mm.
constexpr double FillHolesFillCircumradius = 0.75;
// Vertices this near the base plane lie in it: the cut leaves no sliver and the wall no step.
constexpr double FillHolesPlaneSnap = 1e-4;
// Loops whose lowest point is this near the base (twice the band the border loses to trimming)
// are open parts of the base and share it.
constexpr double FillHolesBaseReach = 1.0;
// The base plane is tried first for loops whose own plane is within 60 degrees of it.
constexpr double FillHolesBaseCosine = 0.5;
// Cell edge of the crossing grid, about the longest side of a fill triangle.
constexpr float FillHolesPlanarCell = 1.0f;

// The loops of a closed chain of corners that runs through some vertex more than once: cut at
// every repeated vertex, each part a loop of its own.
std::vector<std::vector<int>> FillHolesSimpleLoops(const std::vector<int>& chain)
{
    std::vector<std::vector<int>> loops;
    std::vector<int> stack;
    std::unordered_map<int, size_t> position;
    for (int vertex : chain) {
        const auto found = position.find(vertex);
        if (found == position.end()) {
            position.emplace(vertex, stack.size());
            stack.push_back(vertex);
            continue;
        }
        // From the earlier visit to here is a loop; the vertex stays for the rest.
        std::vector<int> loop(stack.begin() + static_cast<std::ptrdiff_t>(found->second), stack.end());
        for (size_t i = found->second + 1; i < stack.size(); ++i)
            position.erase(stack[i]);
        stack.resize(found->second + 1);
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    if (stack.size() >= 3)
        loops.push_back(std::move(stack));
    return loops;
}

// Heights of the inner points (from index corners on) from the corners' heights: the discrete
// harmonic function with cotangent weights, by conjugate gradients from the plane that fits the
// corners best. On a constrained Delaunay triangulation the weights are not negative, so no
// inner height leaves the corners' range; a plane is kept exactly.
void FillHolesHarmonicHeights(const std::vector<Point2>& points, const std::vector<std::array<int, 3>>& triangles,
                              size_t corners, std::vector<double>& heights)
{
    const size_t unknowns = points.size() - corners;
    heights.resize(points.size(), 0.0);
    if (unknowns == 0)
        return;
    // The best plane h = c0 + c1·x + c2·y through the corners (about their centre).
    double mx = 0.0, my = 0.0, mh = 0.0;
    for (size_t i = 0; i < corners; ++i) {
        mx += points[i].x;
        my += points[i].y;
        mh += heights[i];
    }
    mx /= static_cast<double>(corners);
    my /= static_cast<double>(corners);
    mh /= static_cast<double>(corners);
    double sxx = 0.0, sxy = 0.0, syy = 0.0, sxh = 0.0, syh = 0.0;
    for (size_t i = 0; i < corners; ++i) {
        const double x = points[i].x - mx, y = points[i].y - my, h = heights[i] - mh;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        sxh += x * h;
        syh += y * h;
    }
    const double det = sxx * syy - sxy * sxy;
    const double c1 = det > 1e-12 * (sxx * syy) ? (sxh * syy - syh * sxy) / det : 0.0;
    const double c2 = det > 1e-12 * (sxx * syy) ? (syh * sxx - sxh * sxy) / det : 0.0;
    for (size_t i = corners; i < points.size(); ++i)
        heights[i] = mh + c1 * (points[i].x - mx) + c2 * (points[i].y - my);

    // Edge weights: half the cotangent of each angle, on the side opposite it.
    std::vector<std::tuple<int, int, double>> edges;
    edges.reserve(3 * triangles.size());
    for (const std::array<int, 3>& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            const Point2& o = points[static_cast<size_t>(t[static_cast<size_t>(k)])];
            const int a = t[static_cast<size_t>((k + 1) % 3)];
            const int b = t[static_cast<size_t>((k + 2) % 3)];
            const double ux = points[static_cast<size_t>(a)].x - o.x, uy = points[static_cast<size_t>(a)].y - o.y;
            const double vx = points[static_cast<size_t>(b)].x - o.x, vy = points[static_cast<size_t>(b)].y - o.y;
            const double cross = std::fabs(ux * vy - uy * vx);
            if (cross > 0.0)
                edges.emplace_back(std::min(a, b), std::max(a, b), 0.5 * (ux * vx + uy * vy) / cross);
        }
    }
    std::sort(edges.begin(), edges.end());
    // Rows of the inner points: diagonal, neighbours among the inner points, right-hand side.
    std::vector<double> diagonal(unknowns, 0.0);
    std::vector<double> rhs(unknowns, 0.0);
    std::vector<std::vector<std::pair<int, double>>> rows(unknowns);
    for (size_t i = 0; i < edges.size();) {
        const int a = std::get<0>(edges[i]);
        const int b = std::get<1>(edges[i]);
        double w = 0.0;
        for (; i < edges.size() && std::get<0>(edges[i]) == a && std::get<1>(edges[i]) == b; ++i)
            w += std::get<2>(edges[i]);
        w = std::max(w, 0.0);
        for (const auto& [row, other] : {std::make_pair(a, b), std::make_pair(b, a)}) {
            if (static_cast<size_t>(row) < corners)
                continue;
            const size_t r = static_cast<size_t>(row) - corners;
            diagonal[r] += w;
            if (static_cast<size_t>(other) < corners)
                rhs[r] += w * heights[static_cast<size_t>(other)];
            else
                rows[r].emplace_back(other - static_cast<int>(corners), w);
        }
    }
    // A point without weights keeps the plane's height.
    for (size_t r = 0; r < unknowns; ++r) {
        if (!(diagonal[r] > 0.0)) {
            diagonal[r] = 1.0;
            rhs[r] = heights[corners + r];
            rows[r].clear();
        }
    }
    const auto multiply = [&](const std::vector<double>& x, std::vector<double>& y) {
        for (size_t r = 0; r < unknowns; ++r) {
            double sum = diagonal[r] * x[r];
            for (const auto& [c, w] : rows[r])
                sum -= w * x[static_cast<size_t>(c)];
            y[r] = sum;
        }
    };
    std::vector<double> x(heights.begin() + static_cast<std::ptrdiff_t>(corners), heights.end());
    std::vector<double> residual(unknowns), z(unknowns), direction(unknowns), product(unknowns);
    multiply(x, product);
    double scale = 0.0;
    for (size_t r = 0; r < unknowns; ++r) {
        residual[r] = rhs[r] - product[r];
        z[r] = residual[r] / diagonal[r];
        scale = std::max(scale, std::fabs(rhs[r]) + diagonal[r] * std::fabs(x[r]));
    }
    direction = z;
    double rz = 0.0;
    for (size_t r = 0; r < unknowns; ++r)
        rz += residual[r] * z[r];
    const double tolerance = 1e-12 * std::max(scale, 1e-30);
    for (size_t iteration = 0; iteration < 20 * unknowns + 100; ++iteration) {
        double largest = 0.0;
        for (double value : residual)
            largest = std::max(largest, std::fabs(value));
        if (largest <= tolerance)
            break;
        multiply(direction, product);
        double dAd = 0.0;
        for (size_t r = 0; r < unknowns; ++r)
            dAd += direction[r] * product[r];
        if (!(dAd > 0.0))
            break;
        const double alpha = rz / dAd;
        double next = 0.0;
        for (size_t r = 0; r < unknowns; ++r) {
            x[r] += alpha * direction[r];
            residual[r] -= alpha * product[r];
            z[r] = residual[r] / diagonal[r];
            next += residual[r] * z[r];
        }
        const double beta = next / rz;
        rz = next;
        for (size_t r = 0; r < unknowns; ++r)
            direction[r] = z[r] + beta * direction[r];
    }
    std::copy(x.begin(), x.end(), heights.begin() + static_cast<std::ptrdiff_t>(corners));
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::HasBasePlane() const
{
    const double length = Math::VectorD(m_BasePlane.normal).Length();
    return std::isfinite(length) && length > 0.5;
}

void GeometryJobFillHoles::OrientBasePlane()
{
    // The normal points to the side that holds more of the scan's surface.
    double balance = 0.0;
    for (const WorkFace& face : m_Faces) {
        if (face.split)
            continue;
        const Math::VectorD a(P(face.corners[0]));
        const Math::VectorD b(P(face.corners[1]));
        const Math::VectorD c(P(face.corners[2]));
        const double area = (b - a).Cross(c - a).Length();
        balance += area * m_BasePlane.SignedDistance(Math::Point::FromVectorD((a + b + c).Scale(1.0 / 3.0)));
    }
    if (balance < 0.0)
        m_BasePlane.SetCoefficients(-m_BasePlane.a, -m_BasePlane.b, -m_BasePlane.c, -m_BasePlane.d);
}

void GeometryJobFillHoles::ClipAtBasePlane()
{
    // −1 behind, 0 in the plane (moved onto it), 1 in front.
    std::vector<int8_t> side(m_Vertices.size());
    for (size_t v = 0; v < m_Vertices.size(); ++v) {
        Math::Point& p = m_Vertices[v].vertex.position;
        const double h = m_BasePlane.SignedDistance(p);
        side[v] = h > FillHolesPlaneSnap ? 1 : (h < -FillHolesPlaneSnap ? -1 : 0);
        if (side[v] == 0)
            p = m_BasePlane.ProjectPoint(p);
    }
    GeometryObject::EdgeSplitCache cache;
    const size_t count = m_Faces.size();
    int cut = 0;
    int removed = 0;
    for (size_t f = 0; f < count; ++f) {
        if (m_Faces[f].split)
            continue;
        const std::array<int, 3> c = {m_Faces[f].corners[0], m_Faces[f].corners[1], m_Faces[f].corners[2]};
        const auto sideOf = [&side](int v) { return static_cast<size_t>(v) < side.size() ? side[static_cast<size_t>(v)] : 0; };
        if (sideOf(c[0]) >= 0 && sideOf(c[1]) >= 0 && sideOf(c[2]) >= 0)
            continue;
        m_Faces[f].split = true;
        MarkCorners(m_Faces[f]);
        // The part in front, corners in the face's turn; an edge from front to behind is cut.
        std::vector<int> piece;
        for (int k = 0; k < 3; ++k) {
            const int a = c[static_cast<size_t>(k)];
            const int b = c[static_cast<size_t>((k + 1) % 3)];
            if (sideOf(a) >= 0)
                piece.push_back(a);
            if (sideOf(a) * sideOf(b) < 0)
                piece.push_back(GeometryObject::GetEdgeSplitVertex(cache, m_BasePlane, m_Vertices, a, b));
        }
        if (piece.size() < 3) {
            ++removed;
            continue;
        }
        ++cut;
        for (size_t k = 1; k + 1 < piece.size(); ++k)
            AppendFace(piece[0], piece[k], piece[k + 1], WorkFace::FrontSide, false);
    }
    Utils::WriteLog("Cut at the base plane: %d faces cut, %d removed", cut, removed);
}

// ----------------------------------------------------------------------------------------------
int GeometryJobFillHoles::FillLoops(const std::list<Shape>& shapes)
{
    const Math::VectorD base(m_BasePlane.normal);
    const bool hasBase = HasBasePlane();
    std::vector<std::vector<int>> loops;
    int left = 0;
    for (const Shape& shape : shapes) {
        // Only a closed chain of edges is a loop.
        std::vector<int> chain;
        bool closed = !shape.empty() && shape.back().secondVertex == shape.front().firstVertex;
        for (auto edge = shape.begin(); edge != shape.end() && closed; ++edge) {
            chain.push_back(edge->firstVertex);
            const auto next = std::next(edge);
            closed = next == shape.end() || next->firstVertex == edge->secondVertex;
        }
        if (!closed) {
            ++left;
            continue;
        }
        for (std::vector<int>& loop : FillHolesSimpleLoops(chain))
            loops.push_back(std::move(loop));
    }
    // The base: the loops that reach the base plane, and the one that comes nearest to it.
    std::vector<double> lowest(loops.size(), HUGE_VAL);
    size_t nearest = loops.size();
    for (size_t i = 0; i < loops.size() && hasBase; ++i) {
        for (int vertex : loops[i])
            lowest[i] = std::min(lowest[i], m_BasePlane.SignedDistance(P(vertex)));
        if (nearest == loops.size() || lowest[i] < lowest[nearest])
            nearest = i;
    }
    int based = 0;
    int filled = 0;
    // Loops at the base that lie one inside another (the border round the scan's outer side and
    // round an open inner part, both trimmed a little above the plane) or apart share one base:
    // the region between them.
    std::vector<bool> done(loops.size(), false);
    for (size_t i = 0; i < loops.size() && nearest < loops.size(); ++i)
        done[i] = lowest[i] <= std::max(lowest[nearest], 0.0) + FillHolesBaseReach;
    std::vector<std::vector<int>> baseLoops;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (done[i])
            baseLoops.push_back(loops[i]);
    }
    if (baseLoops.size() > 1 && CoverLoops(baseLoops, base, true))
        based = static_cast<int>(baseLoops.size());
    else
        done.assign(loops.size(), false);
    for (size_t i = 0; i < loops.size(); ++i) {
        if (done[i])
            continue;
        const std::vector<int>& loop = loops[i];
        if ((i == nearest || lowest[i] <= FillHolesPlaneSnap) && CoverLoops({loop}, base, true)) {
            ++based;
            continue;
        }
        // Newell's sum: the normal of the plane the loop covers most of.
        Math::VectorD own;
        for (size_t k = 0; k < loop.size(); ++k) {
            const Math::VectorD a(P(loop[k]));
            const Math::VectorD b(P(loop[(k + 1) % loop.size()]));
            own += Math::VectorD((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        own.Normalize();
        std::vector<Math::VectorD> normals;
        if (hasBase)
            normals.push_back(base);
        if (own.Length() > 0.5) {
            const bool facesBase = hasBase && std::fabs(own.Dot(base)) >= FillHolesBaseCosine;
            normals.insert(facesBase ? normals.end() : normals.begin(), own);
        }
        bool covered = false;
        for (size_t k = 0; k < normals.size() && !covered; ++k)
            covered = FillLoopOverPlane(loop, normals[k]);
        (covered ? filled : left) += 1;
    }
    Utils::WriteLog("Filled %d loops by a base, %d by a membrane, %d left", based, filled, left);
    return left;
}

bool GeometryJobFillHoles::FillLoopOverPlane(const std::vector<int>& loop, const Math::VectorD& normal)
{
    return CoverLoops({loop}, normal, false);
}

bool GeometryJobFillHoles::CoverLoops(const std::vector<std::vector<int>>& rings, const Math::VectorD& normal, bool base)
{
    // The rings' vertices one after another; next[i] follows corner i round its ring.
    std::vector<int> loop;
    std::vector<size_t> next;
    for (const std::vector<int>& ring : rings) {
        if (ring.size() < 3)
            return false;
        for (size_t i = 0; i < ring.size(); ++i)
            next.push_back(loop.size() + (i + 1) % ring.size());
        loop.insert(loop.end(), ring.begin(), ring.end());
    }
    const size_t corners = loop.size();
    if (corners < 3)
        return false;
    // The plane's frame: u, v across it, n the height; a base is measured from the base plane.
    Math::VectorD n = normal;
    n.Normalize();
    Math::VectorD u = std::fabs(n.x) < 0.6 ? Math::VectorD(1, 0, 0).Cross(n) : Math::VectorD(0, 1, 0).Cross(n);
    u.Normalize();
    const Math::VectorD v = n.Cross(u);
    const Math::VectorD origin(base ? m_BasePlane.ProjectPoint(P(loop[0])) : P(loop[0]));
    std::vector<Point2> polygon(corners);
    std::vector<double> heights(corners);
    double area = 0.0;
    for (size_t i = 0; i < corners; ++i) {
        const Math::VectorD d = Math::VectorD(P(loop[i])) - origin;
        polygon[i] = {d.Dot(u), d.Dot(v)};
        heights[i] = d.Dot(n);
    }
    // Holes turn against their outline: the sum is the region's area, its sign the turn.
    for (size_t i = 0; i < corners; ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[next[i]];
        area += a.x * b.y - a.y * b.x;
    }
    std::vector<std::vector<Point2>> outlines;
    auto start = polygon.begin();
    for (const std::vector<int>& ring : rings) {
        outlines.emplace_back(start, start + static_cast<std::ptrdiff_t>(ring.size()));
        start += static_cast<std::ptrdiff_t>(ring.size());
    }
    // Enough inner points for triangles of the largest size over the loop's projection, and
    // for the rings that grow from the border to it.
    Point2 low = polygon[0];
    Point2 high = polygon[0];
    for (const Point2& p : polygon) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const double sizeLimit =
        4.0 * (high.x - low.x) * (high.y - low.y) / (FillHolesFillCircumradius * FillHolesFillCircumradius);
    const size_t innerLimit = 20 * corners + 1000 + static_cast<size_t>(std::min(sizeLimit, 1e8));
    Math::ConstrainedDelaunay2D triangulation;
    if (!triangulation.Triangulate(outlines, FillHolesFillCircumradius, innerLimit))
        return false;
    const std::vector<Point2>& points = triangulation.GetPoints();
    // The fill's points: a base's corners are the border's feet in the plane (the border vertex
    // itself where it lies in the plane), its inner points lie in the plane.
    std::vector<bool> onBorder(corners, true);
    if (base) {
        for (size_t i = 0; i < corners; ++i) {
            onBorder[i] = heights[i] <= FillHolesPlaneSnap;
            heights[i] = 0.0;
        }
        heights.resize(points.size(), 0.0);
    } else {
        FillHolesHarmonicHeights(points, triangulation.GetTriangles(), corners, heights);
    }
    std::vector<Math::Point> positions(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Math::VectorD p = origin + u.Scale(points[i].x) + v.Scale(points[i].y) + n.Scale(heights[i]);
        positions[i] = i < corners && onBorder[i] ? P(loop[i]) : Math::Point::FromVectorD(p);
    }
    // The fill's faces over its points (a base's wall comes after), running against the loop as
    // the scan's faces on its other side do.
    std::vector<std::array<int, 3>> faces;
    faces.reserve(triangulation.GetTriangles().size() + 2 * corners);
    for (const std::array<int, 3>& t : triangulation.GetTriangles())
        faces.push_back(area > 0.0 ? std::array<int, 3>{t[2], t[1], t[0]} : t);
    // The wall: from each border edge a→b down to its feet a′, b′, as (b, a, a′) and (b, a′, b′).
    // Border vertices are numbered after the fill's points.
    const int top = static_cast<int>(points.size());
    if (base) {
        for (size_t i = 0; i < corners; ++i) {
            const size_t j = next[i];
            const int a = top + static_cast<int>(i);
            const int b = top + static_cast<int>(j);
            const int footA = onBorder[i] ? a : static_cast<int>(i);
            const int footB = onBorder[j] ? b : static_cast<int>(j);
            if (footA != a)
                faces.push_back({b, a, footA});
            if (footB != b)
                faces.push_back({b, footA, footB});
        }
    }
    const auto vertexOf = [&](int point) {
        if (point >= top)
            return loop[static_cast<size_t>(point - top)];
        return static_cast<size_t>(point) < corners && onBorder[static_cast<size_t>(point)] ? loop[static_cast<size_t>(point)] : -1;
    };
    const auto positionOf = [&](int point) {
        return point >= top ? P(loop[static_cast<size_t>(point - top)]) : positions[static_cast<size_t>(point)];
    };

    // The fill must cross no face of the mesh near it.
    Math::Point boxLow = P(loop[0]);
    Math::Point boxHigh = boxLow;
    for (const Math::Point& p : positions) {
        boxLow = Math::Point(std::min(boxLow.x, p.x), std::min(boxLow.y, p.y), std::min(boxLow.z, p.z));
        boxHigh = Math::Point(std::max(boxHigh.x, p.x), std::max(boxHigh.y, p.y), std::max(boxHigh.z, p.z));
    }
    for (int vertex : loop) {
        const Math::Point& p = P(vertex);
        boxLow = Math::Point(std::min(boxLow.x, p.x), std::min(boxLow.y, p.y), std::min(boxLow.z, p.z));
        boxHigh = Math::Point(std::max(boxHigh.x, p.x), std::max(boxHigh.y, p.y), std::max(boxHigh.z, p.z));
    }
    FaceCrossingGrid grid(m_Vertices, m_Faces, FillHolesPlanarCell);
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        const WorkFace& face = m_Faces[f];
        if (face.split || face.sideCode != WorkFace::FrontSide)
            continue;
        Math::Point faceLow = P(face.corners[0]);
        Math::Point faceHigh = faceLow;
        for (int corner : face.corners) {
            const Math::Point& p = P(corner);
            faceLow = Math::Point(std::min(faceLow.x, p.x), std::min(faceLow.y, p.y), std::min(faceLow.z, p.z));
            faceHigh = Math::Point(std::max(faceHigh.x, p.x), std::max(faceHigh.y, p.y), std::max(faceHigh.z, p.z));
        }
        if (faceHigh.x >= boxLow.x && faceLow.x <= boxHigh.x && faceHigh.y >= boxLow.y && faceLow.y <= boxHigh.y &&
            faceHigh.z >= boxLow.z && faceLow.z <= boxHigh.z)
            grid.Add(static_cast<int>(f));
    }
    for (const std::array<int, 3>& t : faces) {
        if (grid.Crosses({vertexOf(t[0]), vertexOf(t[1]), vertexOf(t[2])},
                         {positionOf(t[0]), positionOf(t[1]), positionOf(t[2])})) {
            Utils::WriteLog("GeometryJobFillHoles::CoverLoops the %s of loops of %d corners would cross the mesh",
                            base ? "base" : "membrane", static_cast<int>(corners));
            return false;
        }
    }
    std::vector<int> vertices(points.size() + corners);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const int point = static_cast<int>(i);
        const int existing = vertexOf(point);
        vertices[i] = existing >= 0 ? existing : AppendVertex(positions[i]);
    }
    for (const std::array<int, 3>& t : faces)
        AppendFace(vertices[static_cast<size_t>(t[0])], vertices[static_cast<size_t>(t[1])],
                   vertices[static_cast<size_t>(t[2])], WorkFace::FrontSide, false);
    return true;
}

} // namespace Tovo::Geometry

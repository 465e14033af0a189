// The base surface of the hole filling job: one half of the longest border loop, closed by a
// path that runs out beyond the scan, covered by a smoothed height-field grid.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

bool FillHolesOnSameSide(const Math::Plane& plane, const Math::Point& a, const Math::Point& b)
{
    // A point on the plane counts for one fixed side, so a loop that meets the plane exactly at a
    // vertex is not counted as crossing it twice there.
    return plane.IsInFront(a, DBL_EPSILON) == plane.IsInFront(b, DBL_EPSILON);
}

Math::Point FillHolesScaled(const Math::Vector& v, float f) { return Math::Point(v * f); }

} // namespace

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::FillBaseSurface(std::list<Shape>& shapes, size_t largest)
{
    // The loop is cut at the two vertices nearest to the centroids of the picked faces. Loops of
    // equal length are all searched but only the first is cut, hence the later check that the
    // second split vertex lies on it.
    const Math::Point* corners[2] = {nullptr, nullptr};
    Math::Point centroids[2];
    for (int k = 0; k < 2; ++k) {
        const int32_t* c = m_Faces[static_cast<size_t>(IntraoralFaces::faces[k])].corners;
        centroids[k] = FillHolesScaled(Math::Vector(P(c[0])) + Math::Vector(P(c[1])) + Math::Vector(P(c[2])),
                                       0.33333334f);
        corners[k] = &centroids[k];
    }
    int splitC = -1, splitN = -1;
    float bestC = FLT_MAX, bestN = FLT_MAX;
    for (const Shape& shape : shapes) {
        if (shape.size() != largest)
            continue;
        for (const Math::MeshEdge& edge : shape) {
            const float dc = P(edge.firstVertex).Distance(*corners[0]);
            const float dn = P(edge.firstVertex).Distance(*corners[1]);
            if (dc < bestC) {
                bestC = dc;
                splitC = edge.firstVertex;
            }
            if (dn < bestN) {
                bestN = dn;
                splitN = edge.firstVertex;
            }
        }
    }
    Shape* longest = nullptr;
    for (Shape& shape : shapes) {
        if (shape.size() == largest) {
            longest = &shape;
            break;
        }
    }
    if (!longest || splitC == splitN) {
        Utils::WriteLog("GeometryJobFillHoles::FillShapes no split of the border");
        return;
    }
    std::vector<Math::MeshEdge> s(longest->begin(), longest->end());
    const int count = static_cast<int>(s.size());
    int iw = -1;
    for (int i = 0; i < count && iw < 0; ++i) {
        if (s[static_cast<size_t>(i)].firstVertex == splitC || s[static_cast<size_t>(i)].firstVertex == splitN)
            iw = i;
    }
    if (iw < 0)
        return;
    const int x = s[static_cast<size_t>(iw)].firstVertex;
    const int y = x == splitC ? splitN : splitC;
    int iy = -1;
    for (int step = 1; step < count && iy < 0; ++step) {
        const int j = (iw + step) % count;
        if (s[static_cast<size_t>(j)].firstVertex == y)
            iy = j;
    }
    if (iy < 0) {
        Utils::WriteLog("GeometryJobFillHoles::FillShapes split vertex not on the loop");
        return;
    }
    // Each half ends with the chord that closes it, which AddClosingPath relies on. For a loop of
    // vertices 0 to 9 with x = 2 and y = 6, l1 holds the edges from 2, 3, 4 and 5 and the chord 6
    // to 2; l2 holds those from 6, 7, 8, 9, 0 and 1 and the chord 2 to 6.
    Shape l1;
    Shape l2;
    for (int j = iw; j != iy; j = (j + 1) % count)
        l1.push_back(s[static_cast<size_t>(j)]);
    Math::MeshEdge closing = s[static_cast<size_t>(iy)];
    closing.secondVertex = x;
    l1.push_back(closing);
    // Has to follow the copying into l1, where this edge still leads to its old neighbour.
    s[static_cast<size_t>(iw)].secondVertex = y;
    for (int j = iy;; j = (j + 1) % count) {
        l2.push_back(s[static_cast<size_t>(j)]);
        if (j == iw)
            break;
    }

    const Math::Vector nb(m_BasePlane.normal);
    const Math::Point m = FillHolesScaled(Math::Vector(P(splitC)) + Math::Vector(P(splitN)), 0.5f);
    Math::Plane coronal;
    coronal.SetFromPointAndNormal(m, m_Forward);
    Math::Plane sagittal;
    sagittal.SetFromPoints(m, m + m_Forward, m + nb);
    const auto crossing = [&](const Shape& loop, float& best) {
        bool found = false;
        best = FLT_MAX;
        // The last edge is the chord. It runs through m, which lies on both planes, so it would
        // give distance 0 for either half and hide the real crossings.
        auto last = std::prev(loop.end());
        for (auto it = loop.begin(); it != last; ++it) {
            const Math::Point& a = P(it->firstVertex);
            const Math::Point& b = P(it->secondVertex);
            if (FillHolesOnSameSide(sagittal, a, b))
                continue;
            const float d = static_cast<float>(coronal.Distance(sagittal.IntersectLine(a, b)));
            if (d < best) {
                best = d;
                found = true;
            }
        }
        return found;
    };
    float d1 = 0.0f, d2 = 0.0f;
    const bool has1 = crossing(l1, d1);
    const bool has2 = crossing(l2, d2);
    // The half that crosses the sagittal plane nearer to the coronal plane is taken: 12 for l1
    // against 30 for l2 keeps l1. The distances decide only if both halves cross; otherwise l1
    // stays.
    Shape* chosen = &l1;
    if (has1 && has2) {
        Utils::WriteLog("GeometryJobFillHoles::FillShapes crossings %.3f %.3f", d2, d1);
        if (d1 > d2)
            chosen = &l2;
    }
    // The path comes first, because CreateSurface measures and cuts the closed loop and the
    // stitching stops at the path's flagged edges.
    AddClosingPath(*chosen);
    CreateSurface(*chosen, sagittal);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::AddClosingPath(Shape& loop)
{
    if (loop.empty())
        return;
    // The plane passes through the origin, so signed distances to it are coordinates along the
    // forward direction and hmax is the loop's farthest reach.
    Math::Plane r;
    r.SetFromPointAndNormal(Math::Point(), m_Forward);
    double hmax = -DBL_MAX;
    for (const Math::MeshEdge& edge : loop)
        hmax = std::max(hmax, r.SignedDistance(P(edge.firstVertex)));
    const int u = loop.back().firstVertex;
    const int z = loop.back().secondVertex;
    // m_Forward keeps this new length, which is why CreateSurface normalises it again. A chord end
    // projected onto r and moved by it lands 30 beyond the farthest loop vertex; the two targets
    // are then each pushed 5 further apart.
    m_Forward = Math::Normalized(m_Forward) * static_cast<float>(hmax + 30.0);
    Math::Point f1 = r.ProjectPoint(P(u)) + m_Forward;
    Math::Point f2 = r.ProjectPoint(P(z)) + m_Forward;
    const Math::Vector g = Math::Normalized(f2 - f1) * 5.0f;
    f1 -= g;
    f2 += g;
    std::vector<Math::Point> path;
    Math::Point e = P(u);
    // Each leg starts where the last one stopped and takes 28 steps of a thirtieth of the way,
    // about 93 percent. This cuts the corners at f1 and f2, and the last of the 84 points stays
    // short of z, leaving a real edge to close the loop.
    for (const Math::Point& target : {f1, f2, P(z)}) {
        const Math::Vector step = (target - e) * 0.033333335f;
        for (int i = 0; i < 28; ++i) {
            e += step;
            path.push_back(e);
        }
    }
    // A new vertex first completes the edge before it, since AddHelperFace needs both ends, and
    // then opens its own. The 0 is a placeholder, overwritten by the next turn or after the loop.
    for (const Math::Point& point : path) {
        const int k = AppendVertex(point);
        loop.back().secondVertex = k;
        AddHelperFace(loop.back());
        loop.push_back(Math::MeshEdge(k, 0));
    }
    loop.back().secondVertex = loop.front().firstVertex;
    AddHelperFace(loop.back());
}

void GeometryJobFillHoles::AddHelperFace(Math::MeshEdge& edge)
{
    // The cross product is at right angles to the edge and to the base normal, so the helper
    // corner stands beside the edge's first vertex. The path edge thus gets a face of its own, and
    // the flag keeps the stitching away from it.
    const Math::Vector d = P(edge.secondVertex) - P(edge.firstVertex);
    const int helper = AppendVertex(P(edge.firstVertex) + d.Cross(-Math::Vector(m_BasePlane.normal)));
    edge.data = AppendFace(edge.firstVertex, edge.secondVertex, helper, WorkFace::BackSide, true);
    edge.flag = true;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::CreateSurface(Shape& loop, const Math::Plane& sagittal)
{
    if (loop.empty())
        return;
    // Rows follow each other along uf and columns along ul. The extents are measured from the
    // origin first; then both planes move to the corner, where the grid's distances start at 0.
    const Math::Vector nb(m_BasePlane.normal);
    const Math::Vector uf = Math::Normalized(m_Forward);
    const Math::Vector ul = Math::Normalized(nb.Cross(uf));
    Math::Plane pf;
    pf.SetFromPointAndNormal(Math::Point(), uf);
    Math::Plane pl;
    pl.SetFromPointAndNormal(Math::Point(), ul);
    double minF = DBL_MAX, maxF = -DBL_MAX, minL = DBL_MAX, maxL = -DBL_MAX;
    for (const Math::MeshEdge& edge : loop) {
        const double f = pf.SignedDistance(P(edge.firstVertex));
        const double l = pl.SignedDistance(P(edge.firstVertex));
        minF = std::min(minF, f);
        maxF = std::max(maxF, f);
        minL = std::min(minL, l);
        maxL = std::max(maxL, l);
    }
    // Picks that give no base plane or forward direction leave the extents undefined: no grid.
    if (!std::isfinite(maxL - minL) || !std::isfinite(maxF - minF)) {
        Utils::WriteLog("GeometryJobFillHoles::CreateSurface no base directions (2)");
        return;
    }
    const Math::Point corner = Math::Point(uf * static_cast<float>(minF)) + ul * static_cast<float>(minL);
    pf.SetFromPointAndNormal(corner, uf);
    pl.SetFromPointAndNormal(corner, ul);
    // Points stand 0.5 apart: an extent of 40.3 gives (40 + 1) * 2 = 82 columns, the last one at
    // 40.5.
    const int columns = (static_cast<int>(maxL - minL) + 1) * 2;
    const int rows = (static_cast<int>(maxF - minF) + 1) * 2;
    try {
        m_Grid.assign(static_cast<size_t>(rows), std::vector<SurfacePoint>(static_cast<size_t>(columns)));
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobFillHoles::CreateSurface memory error (1)");
        m_Grid.clear();
        return;
    }
    // PrepareSurfacePoints reads the flat positions, so a row is laid out before it is cut, and
    // the columns have to wait until all rows exist.
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            m_Grid[static_cast<size_t>(r)][static_cast<size_t>(k)].position =
                corner + uf * (static_cast<float>(r) * 0.5f) + ul * (static_cast<float>(k) * 0.5f);
        }
        Math::Plane rowPlane;
        rowPlane.SetFromPointAndNormal(m_Grid[static_cast<size_t>(r)][0].position, uf);
        PrepareSurfacePointsForRow(loop, pl, rowPlane, r);
    }
    for (int k = 0; k < columns; ++k) {
        Math::Plane columnPlane;
        columnPlane.SetFromPointAndNormal(m_Grid[0][static_cast<size_t>(k)].position, ul);
        PrepareSurfacePointsForCol(loop, columnPlane, pf, k);
    }
    const auto at = [this](int r, int k) -> SurfacePoint& { return m_Grid[static_cast<size_t>(r)][static_cast<size_t>(k)]; };
    const auto both = [](const SurfacePoint& p) { return p.hasRowPoint && p.hasColumnPoint; };
    // Only points reached by both a row curve and a column curve join the surface, at the mean of
    // the two. This must wait for all lines, since they measure from the flat positions.
    for (auto& row : m_Grid) {
        for (SurfacePoint& point : row) {
            if (both(point)) {
                point.position = FillHolesScaled(Math::Vector(point.rowPoint) + Math::Vector(point.columnPoint), 0.5f);
                point.valid = true;
            }
        }
    }
    // Each pass computes all averages before it moves a point, so the result does not depend on
    // the visiting order. n is at least 1, as the point itself is counted.
    for (int pass = 0; pass < 50; ++pass) {
        for (int r = 1; r < rows - 1; ++r) {
            for (int k = 1; k < columns - 1; ++k) {
                SurfacePoint& point = at(r, k);
                if (!both(point))
                    continue;
                Math::Vector sum;
                int n = 0;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dk = -1; dk <= 1; ++dk) {
                        if (both(at(r + dr, k + dk))) {
                            sum = sum + Math::Vector(at(r + dr, k + dk).position);
                            ++n;
                        }
                    }
                }
                point.average = FillHolesScaled(sum, 1.0f / static_cast<float>(n));
            }
        }
        for (int r = 1; r < rows - 1; ++r) {
            for (int k = 1; k < columns - 1; ++k) {
                SurfacePoint& point = at(r, k);
                if (!both(point))
                    continue;
                // Points move along the base normal only, and less the nearer they are to the
                // border: weights of 0.5 and 0.4 and an average lying 1.0 higher lift a point by
                // 0.2.
                const float w = point.rowWeight * point.columnWeight;
                const double h = m_BasePlane.SignedDistance(point.position);
                const double h2 = m_BasePlane.SignedDistance(point.average);
                point.position += nb * static_cast<float>((h2 - h) * w);
            }
        }
    }
    for (auto& row : m_Grid) {
        for (SurfacePoint& point : row) {
            if (point.valid)
                point.vertexIndex = AppendVertex(point.position);
        }
    }
    const auto valid = [&](int r, int k) { return r >= 0 && k >= 0 && r < rows && k < columns && at(r, k).valid; };
    const auto v = [&](int r, int k) { return at(r, k).vertexIndex; };
    // Each cell with four valid corners gets two faces, split along the diagonal from (r + 1, k)
    // to (r, k + 1). Cells lacking a corner stay open, and the outline runs around them.
    for (int r = 0; r + 1 < rows; ++r) {
        for (int k = 0; k + 1 < columns; ++k) {
            if (valid(r, k) && valid(r + 1, k) && valid(r, k + 1) && valid(r + 1, k + 1)) {
                AppendFace(v(r + 1, k), v(r, k + 1), v(r, k), WorkFace::FrontSide, false);
                AppendFace(v(r + 1, k), v(r + 1, k + 1), v(r, k + 1), WorkFace::FrontSide, false);
            }
        }
    }
    // Declared before the connections, so that it is destroyed after the lists that use it.
    auto pool = std::make_unique<Utils::MemoryPool>(10000000);
    Connections connections;
    try {
        // One list per vertex, so the grid's vertices have to be appended by now. The stitching
        // adds faces but no vertices.
        connections.resize(m_Vertices.size());
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobFillHoles::CreateSurface memory error (2)");
        return;
    }
    for (auto& list : connections)
        list.SetPool(pool.get());
    if (!CreateConnections(connections)) {
        Utils::WriteLog("GeometryJobFillHoles::CreateSurface memory error (3)");
        return;
    }
    // An edge between grid neighbours is on the outline if a cell beside it lacks a corner. The
    // directions chain up: a lone cell gives (1,0) to (0,0), (0,0) to (0,1), (0,1) to (1,1) and
    // (1,1) to (1,0). Looking only down and right visits each edge once.
    Edges outlineEdges;
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            if (!valid(r, k))
                continue;
            const bool up = valid(r - 1, k), upRight = valid(r - 1, k + 1), left = valid(r, k - 1);
            const bool right = valid(r, k + 1), downLeft = valid(r + 1, k - 1), down = valid(r + 1, k);
            const bool downRight = valid(r + 1, k + 1);
            if (down) {
                if (!left || !downLeft)
                    outlineEdges.emplace_back(v(r + 1, k), v(r, k));
                if (!right || !downRight)
                    outlineEdges.emplace_back(v(r, k), v(r + 1, k));
            }
            if (right) {
                if (!up || !upRight)
                    outlineEdges.emplace_back(v(r, k), v(r, k + 1));
                if (!down || !downRight)
                    outlineEdges.emplace_back(v(r, k + 1), v(r, k));
            }
        }
    }
    std::list<Shape> outlines;
    FindClosedShapes(outlineEdges, outlines);
    Utils::WriteLog("Found %d shapes surface outlines", static_cast<int>(outlines.size()));
    const Shape* outline = nullptr;
    for (const Shape& shape : outlines) {
        Utils::WriteLog("%d", static_cast<int>(shape.size()));
        if (!outline || shape.size() > outline->size())
            outline = &shape;
    }
    if (outline)
        ConnectShapes(connections, loop, *outline, sagittal);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::PrepareSurfacePointsForRow(const Shape& loop, const Math::Plane& lateral,
                                                      const Math::Plane& row, int r)
{
    PrepareSurfacePoints(loop, lateral, row, r, true);
}

void GeometryJobFillHoles::PrepareSurfacePointsForCol(const Shape& loop, const Math::Plane& column,
                                                      const Math::Plane& forward, int k)
{
    PrepareSurfacePoints(loop, forward, column, k, false);
}

void GeometryJobFillHoles::PrepareSurfacePoints(const Shape& loop, const Math::Plane& order, const Math::Plane& cut,
                                                int line, bool rows)
{
    // Cuts the loop with the plane of one grid line, pairs the cuts and spans each pair with a
    // curve that gives the line's grid points their place. Rows and columns share this code: the
    // caller swaps the planes, and rows selects the fields to fill.
    std::vector<ClipPoint> records;
    for (auto it = loop.begin(); it != loop.end(); ++it) {
        const Math::Point& a = P(it->firstVertex);
        const Math::Point& b = P(it->secondVertex);
        if (FillHolesOnSameSide(cut, a, b))
            continue;
        ClipPoint record;
        record.point = cut.IntersectLine(a, b);
        const Math::Vector d = GetBorderDirection(loop, it);
        // The point lies on the cut plane, so projecting point + d keeps the part of d within that
        // plane. The tangent is this part reversed, at unit length.
        record.tangent = Math::Normalized(record.point - cut.ProjectPoint(record.point + d));
        record.first = it->firstVertex;
        record.second = it->secondVertex;
        records.push_back(record);
    }
    // A closed loop changes sides an even number of times. An odd count cannot be paired, so the
    // line is left without curve points.
    if (records.size() % 2 != 0) {
        Utils::WriteLog(rows ? "GeometryJobFillHoles::PrepareSurfacePointsForRow odd clip points!"
                             : "GeometryJobFillHoles::PrepareSurfacePointsForCol odd clip points!");
        return;
    }
    // Sorting makes neighbouring cuts into spans: cuts at 2, 9, 14 and 20 give 2 to 9 and 14 to
    // 20, and the gap between them stays empty.
    std::stable_sort(records.begin(), records.end(), [&order](const ClipPoint& a, const ClipPoint& b) {
        return order.SignedDistance(a.point) < order.SignedDistance(b.point);
    });
    // The plane through a grid point across the line runs parallel to the ordering plane.
    const Math::Vector across(order.normal);
    const int points = rows ? static_cast<int>(m_Grid[0].size()) : static_cast<int>(m_Grid.size());
    for (int i = 0; i < points; ++i) {
        SurfacePoint& point = rows ? m_Grid[static_cast<size_t>(line)][static_cast<size_t>(i)]
                                   : m_Grid[static_cast<size_t>(i)][static_cast<size_t>(line)];
        Math::Plane h;
        h.SetFromPointAndNormal(point.position, across);
        for (size_t p = 0; p + 1 < records.size(); p += 2) {
            ClipPoint& first = records[p];
            ClipPoint& second = records[p + 1];
            if (FillHolesOnSameSide(h, first.point, second.point))
                continue;
            // Each cut remembers its nearest grid point for the stitching. The weight shrinks
            // towards the border, where a distance of 2 gives 0.4, and the smallest value wins,
            // which holds the rim in place during smoothing.
            for (ClipPoint* record : {&first, &second}) {
                const float dist = record->point.Distance(point.position);
                if (dist < record->bestDistance) {
                    record->bestDistance = dist;
                    record->found = true;
                    record->column = rows ? i : line;
                    record->row = rows ? line : i;
                }
                if (dist < 5.0f) {
                    float& weight = rows ? point.rowWeight : point.columnWeight;
                    weight = std::min(weight, dist / 5.0f);
                }
            }
            // A cubic Bezier curve joins the two cuts. As the tangents are reversed, the factor
            // -0.25 puts the inner control points a quarter of the length along the border
            // direction. At least 10 samples keep n - 1 above zero; a length of 60 gives 20.
            const Math::Point& x1 = first.point;
            const Math::Point& x2 = second.point;
            const float length = x1.Distance(x2);
            const Math::Point k1 = x1 + first.tangent * (-0.25f * length);
            const Math::Point k2 = x2 + second.tangent * (-0.25f * length);
            const int n = std::max(10, static_cast<int>(length / 3.0f));
            Math::Point previous = x1;
            for (int s = 0; s < n; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(n - 1);
                const float u = 1.0f - t;
                const Math::Vector sample = Math::Vector(x1) * (u * u * u) + Math::Vector(k1) * (3.0f * t * u * u) +
                                            Math::Vector(k2) * (3.0f * t * t * u) + Math::Vector(x2) * (t * t * t);
                const Math::Point b(sample);
                // The curve's ends lie on opposite sides of h, so a step between samples has to
                // cross it; the first crossing is used.
                if (s > 0 && !FillHolesOnSameSide(h, previous, b)) {
                    (rows ? point.rowPoint : point.columnPoint) = h.IntersectLine(previous, b);
                    (rows ? point.hasRowPoint : point.hasColumnPoint) = true;
                    break;
                }
                previous = b;
            }
        }
    }
    // Both ends of the cut edge are attached, so StitchWalk can match either one. Row and column
    // cuts may share a grid point, and ConnectShapes passes over points that never became valid.
    for (const ClipPoint& record : records) {
        if (!record.found)
            continue;
        auto& attached = m_Grid[static_cast<size_t>(record.row)][static_cast<size_t>(record.column)].attached;
        attached.push_back(record.first);
        attached.push_back(record.second);
    }
}

} // namespace Tovo::Geometry

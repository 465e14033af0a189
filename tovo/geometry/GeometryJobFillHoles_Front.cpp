// Advancing-front fill of the hole filling job: the corner of the smallest interior angle is
// treated first; wide corners grow a new vertex into the hole, narrow ones are cut off by a fan
// over the chord or closed by one face.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

constexpr int FillHolesFaceBudget = 500000;
// Cell edge of the crossing grid: a few front steps, about the longest fan chord's piece.
constexpr float FillHolesCrossingCell = 1.0f;
// How far ahead of a front vertex, in its front edges' mean length, a facing part of the front
// splits the front.
constexpr float FillHolesSplitReach = 1.5f;
// The same for a corner where the front cannot grow.
constexpr float FillHolesStalledSplitReach = 5.0f;
// The farthest a split reaches, whatever the front's edges.
constexpr float FillHolesSplitMaxReach = 1.0f;

GeometryJobFillHoles::Shape::iterator FillHolesFrontNext(GeometryJobFillHoles::Shape& front,
                                                GeometryJobFillHoles::Shape::iterator edge)
{
    return ++edge == front.end() ? front.begin() : edge;
}

GeometryJobFillHoles::Shape::iterator FillHolesFrontPrevious(GeometryJobFillHoles::Shape& front,
                                                    GeometryJobFillHoles::Shape::iterator edge)
{
    return edge == front.begin() ? std::prev(front.end()) : std::prev(edge);
}

} // namespace

// The vertices of the loop being filled, with how many of its edges start at each, hashed into
// cubic cells for the search of a facing part of the front; and the edges of the faces along the
// fronts, which a joining face must not share.
class GeometryJobFillHoles::FrontCounts
{
public:
    /// Counts the loop's vertices afresh.
    void Start(const Shape& front, const std::vector<ClipVertex>& vertices)
    {
        std::fill(m_Counts.begin(), m_Counts.end(), 0);
        m_Cells.clear();
        for (const Math::MeshEdge& edge : front)
            Add(edge.firstVertex, vertices[static_cast<size_t>(edge.firstVertex)].vertex.position);
    }
    int Count(int vertex) const
    {
        return static_cast<size_t>(vertex) < m_Counts.size() ? m_Counts[static_cast<size_t>(vertex)] : 0;
    }
    void Add(int vertex, const Math::Point& p)
    {
        if (static_cast<size_t>(vertex) >= m_Counts.size())
            m_Counts.resize(static_cast<size_t>(vertex) + 1 + m_Counts.size() / 2, 0);
        if (m_Counts[static_cast<size_t>(vertex)]++ == 0)
            m_Cells[Key(Cell(p.x), Cell(p.y), Cell(p.z))].push_back(vertex);
    }
    void Remove(int vertex) { --m_Counts[static_cast<size_t>(vertex)]; }
    void Move(int from, int to, const Math::Point& p)
    {
        Remove(from);
        Add(to, p);
    }
    /// Records the edges of a face.
    void AddEdges(const int32_t* corners)
    {
        for (int k = 0; k < 3; ++k)
            m_Edges.insert(EdgeKey(corners[k], corners[(k + 1) % 3]));
    }
    /// Whether a recorded face has the edge (a, b).
    bool HasEdge(int a, int b) const { return m_Edges.count(EdgeKey(a, b)) != 0; }
    /// Calls visit for every vertex on the loop in the cells within radius of p (and some beyond).
    template <typename Visit>
    void ForEachNear(const Math::Point& p, float radius, Visit&& visit) const
    {
        const int64_t r = static_cast<int64_t>(std::ceil(radius / CellSize));
        const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        for (int64_t x = cx - r; x <= cx + r; ++x) {
            for (int64_t y = cy - r; y <= cy + r; ++y) {
                for (int64_t z = cz - r; z <= cz + r; ++z) {
                    const auto found = m_Cells.find(Key(x, y, z));
                    if (found == m_Cells.end())
                        continue;
                    for (int vertex : found->second) {
                        if (Count(vertex) > 0)
                            visit(vertex);
                    }
                }
            }
        }
    }

private:
    static constexpr float CellSize = 1.0f;
    static int64_t Cell(float v) { return static_cast<int64_t>(std::floor(v / CellSize)); }
    static uint64_t Key(int64_t x, int64_t y, int64_t z)
    {
        return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(z & 0x1FFFFF);
    }

    static uint64_t EdgeKey(int a, int b)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
               static_cast<uint32_t>(std::max(a, b));
    }

    std::vector<int> m_Counts;
    std::unordered_map<uint64_t, std::vector<int>> m_Cells;
    // Edges of the faces that touch the front: a joining face must not double one.
    std::unordered_set<uint64_t> m_Edges;
};

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::FillEdgesClosedShape(Shape& front)
{
    if (front.empty())
        return;
    const Math::Vector nb(m_BasePlane.normal);
    double hmax = -DBL_MAX;
    for (const Math::MeshEdge& edge : front)
        hmax = std::max(hmax, static_cast<double>(Math::Vector(P(edge.firstVertex)).Dot(nb)));
    m_CapPlane.SetFromPointAndNormal(Math::Point(nb * static_cast<float>(hmax + 10.0)), nb);
    m_FaceBudget = FillHolesFaceBudget;
    // The front's own tests see only the faces along it; a front that curls over the fill or
    // over the scan, or closes across itself, would cross faces further back. Every new face is
    // checked against all faces near it.
    FaceCrossingGrid grid(m_Vertices, m_Faces, FillHolesCrossingCell);
    grid.AddFaces(WorkFace::FrontSide);
    // A front that meets a facing part of itself is split there into two loops; each is filled on
    // its own, the first one in place.
    std::list<Shape> loops;
    loops.emplace_back();
    loops.back().splice(loops.back().end(), front);
    FrontCounts counts;
    counts.Start(loops.front(), m_Vertices);
    for (const WorkFace& face : m_Faces) {
        if (!face.split && face.sideCode == WorkFace::FrontSide &&
            (counts.Count(face.corners[0]) || counts.Count(face.corners[1]) || counts.Count(face.corners[2])))
            counts.AddEdges(face.corners);
    }
    for (auto loop = loops.begin(); loop != loops.end(); ++loop) {
        if (!AdvanceFront(*loop, grid, counts, loops))
            break;
    }
    front.splice(front.end(), loops.front());
}

bool GeometryJobFillHoles::AdvanceFront(Shape& front, FaceCrossingGrid& grid, FrontCounts& counts,
                                        std::list<Shape>& loops)
{
    const Math::Vector nb(m_BasePlane.normal);
    AngleList angles;
    const auto sort = [&angles] { angles.sort([](const BorderAngle& a, const BorderAngle& b) { return a.value > b.value; }); };
    const auto rebuildAngles = [&] {
        angles.clear();
        for (auto e = front.begin(); e != front.end(); ++e)
            angles.push_back({e, GetBorderAngle(*e, *FillHolesFrontNext(front, e))});
        sort();
    };
    rebuildAngles();
    counts.Start(front, m_Vertices);
    // Counts one new face; false when the budget is spent.
    const auto spend = [this] { return --m_FaceBudget > 0; };
    auto n = angles.begin();
    int grown = 0, fans = 0, closed = 0, splits = 0;
    bool budgetLeft = true;
    for (int iteration = 1;; ++iteration) {
        // Two edges left are the two sides of one edge: the loop is closed.
        if (angles.size() < 3)
            break;
        if (angles.size() != front.size()) {
            Utils::WriteLog("Error: different sizes of lists");
            break;
        }
        const Shape::iterator o = n->edge;
        const Shape::iterator pn = FillHolesFrontNext(front, o);
        if (o->secondVertex != pn->firstVertex) {
            Utils::WriteLog("FillEdgesClosedShape: Error in closed shape [iter=%d]", iteration);
            break;
        }
        const Math::Point a = P(o->firstVertex);
        const Math::Point v = P(o->secondVertex);
        const Math::Point b = P(pn->secondVertex);
        bool changed = false;
        if (a.Distance(v) < 1e-5f || b.Distance(v) < 1e-5f) {
            Utils::WriteLog("FillEdgesClosedShape: zero length %.5f %.5f", static_cast<double>(a.Distance(v)),
                            static_cast<double>(b.Distance(v)));
        } else if (std::cos(2.356125) > n->value) {
            const Math::Vector l = Math::Normalized(GetBorderDirection(front, o) + GetBorderDirection(front, pn));
            if (SplitFront(front, o, l, FillHolesSplitReach, grid, counts, loops)) {
                budgetLeft = spend();
                rebuildAngles();
                ++splits;
                changed = true;
            } else {
                Math::Plane y;
                RotateInFacePlane(o->data, a, v, b, n->value, AngleToDegrees(n->value) * 0.5, y);
                Math::Vector z = Math::Normalized(y.ProjectPoint(v + l) - v);
                z = z * 0.6f + nb * 0.4f;
                for (float f : {0.5f, 0.4f, 0.3f, 0.2f, 0.1f}) {
                    const Math::Point w = v + z * (f * 0.3f);
                    // Carried on to a split's reach, the corner's faces must cross nothing either:
                    // a sheet that close ahead is met by a split or by the leftover fill, not
                    // grown past.
                    const Math::Point ahead = v + z * FillHolesSplitMaxReach;
                    if (m_CapPlane.IsInFront(w, DBL_EPSILON) || !CanAddTriangle(front, o, w, true) ||
                        !CanAddTriangle(front, pn, w, true) ||
                        grid.Crosses({-1, o->secondVertex, o->firstVertex}, {w, v, a}) ||
                        grid.Crosses({-1, pn->secondVertex, pn->firstVertex}, {w, b, v}) ||
                        grid.Crosses({-1, o->secondVertex, o->firstVertex}, {ahead, v, a}) ||
                        grid.Crosses({-1, pn->secondVertex, pn->firstVertex}, {ahead, b, v}))
                        continue;
                    const int k = AppendVertex(w);
                    counts.Move(o->secondVertex, k, w);
                    const int first = AppendFace(k, o->secondVertex, o->firstVertex, WorkFace::FrontSide, false);
                    grid.Add(first);
        counts.AddEdges(m_Faces[static_cast<size_t>(first)].corners);
                    o->secondVertex = k;
                    o->data = first;
                    budgetLeft = spend();
                    const int second = AppendFace(k, pn->secondVertex, pn->firstVertex, WorkFace::FrontSide, false);
                    grid.Add(second);
        counts.AddEdges(m_Faces[static_cast<size_t>(second)].corners);
                    pn->firstVertex = k;
                    pn->data = second;
                    budgetLeft = spend() && budgetLeft;
                    UpdatePreviousBorderAngle(front, o, angles);
                    UpdateBorderAngle(front, o, angles);
                    UpdateBorderAngle(front, pn, angles);
                    sort();
                    changed = true;
                    ++grown;
                    break;
                }
                // A corner that cannot grow may face a part of the front across a slit.
                if (!changed && SplitFront(front, o, l, FillHolesStalledSplitReach, grid, counts, loops)) {
                    budgetLeft = spend();
                    rebuildAngles();
                    ++splits;
                    changed = true;
                }
            }
        } else if (CanAddTriangle(front, o, b, false) &&
                   !grid.Crosses({o->firstVertex, o->secondVertex, pn->secondVertex}, {a, v, b})) {
            // The fan's faces divide the triangle A, V, B: checking it checks them all.
            const float chord = a.Distance(b);
            const int ia = o->firstVertex;
            const int iv = o->secondVertex;
            const int ib = pn->secondVertex;
            counts.Remove(iv);
            // On a loop of four edges or fewer, the far side of a fan's chord would be closed
            // across the same chord with vertices of its own: such a corner takes one face.
            if (chord > 0.5f && front.size() > 4) {
                const Shape::iterator r = FillHolesFrontNext(front, pn);
                RemoveBorderAngle(o, angles);
                RemoveBorderAngle(pn, angles);
                front.erase(o);
                front.erase(pn);
                const int count = std::max(2, static_cast<int>(chord * 4.0f));
                const Math::Vector step = (b - a) * (1.0f / static_cast<float>(count));
                int j = ia;
                for (int i = 0; i < count && budgetLeft; ++i) {
                    const int f = i == count - 1 ? ib : AppendVertex(a + step * static_cast<float>(i + 1));
                    if (i != count - 1)
                        counts.Add(f, P(f));
                    const int face = AppendFace(f, iv, j, WorkFace::FrontSide, false);
                    grid.Add(face);
        counts.AddEdges(m_Faces[static_cast<size_t>(face)].corners);
                    budgetLeft = spend();
                    Math::MeshEdge edge(j, f);
                    edge.data = face;
                    const Shape::iterator inserted = front.insert(r, edge);
                    UpdatePreviousBorderAngle(front, inserted, angles);
                    j = f;
                }
                UpdatePreviousBorderAngle(front, r, angles);
                ++fans;
            } else {
                const int face = AppendFace(ib, iv, ia, WorkFace::FrontSide, false);
                grid.Add(face);
        counts.AddEdges(m_Faces[static_cast<size_t>(face)].corners);
                budgetLeft = spend();
                pn->firstVertex = ia;
                pn->data = face;
                RemoveBorderAngle(o, angles);
                front.erase(o);
                UpdateBorderAngle(front, pn, angles);
                UpdatePreviousBorderAngle(front, pn, angles);
                ++closed;
            }
            sort();
            changed = true;
        }
        if (!budgetLeft) {
            Utils::WriteLog("FillEdgesClosedShape: face budget spent");
            break;
        }
        if (changed) {
            n = angles.begin();
        } else if (++n == angles.end()) {
            break;
        }
    }
    Utils::WriteLog("FillEdgesClosedShape: %d grown, %d fans, %d closed, %d splits, %d edges left", grown, fans,
                    closed, splits, static_cast<int>(front.size()));
    return budgetLeft;
}

bool GeometryJobFillHoles::SplitFront(Shape& front, Shape::iterator o, const Math::Vector& forward, float reachFactor,
                                      FaceCrossingGrid& grid, FrontCounts& counts, std::list<Shape>& loops)
{
    const Shape::iterator pn = FillHolesFrontNext(front, o);
    const Shape::iterator before = FillHolesFrontPrevious(front, o);
    const Shape::iterator after = FillHolesFrontNext(front, pn);
    const int iv = o->secondVertex;
    const Math::Point v = P(iv);
    const float reach = std::min(FillHolesSplitMaxReach,
                                 (P(o->firstVertex).Distance(v) + P(pn->secondVertex).Distance(v)) * 0.5f * reachFactor);
    // The nearest vertex of this loop ahead of V, at least two edges away along the front.
    int u = -1;
    float best = reach;
    counts.ForEachNear(v, reach, [&](int candidate) {
        if (candidate == iv || candidate == o->firstVertex || candidate == pn->secondVertex ||
            candidate == before->firstVertex || candidate == after->secondVertex || counts.Count(candidate) != 1)
            return;
        const float distance = P(candidate).Distance(v);
        if (distance < best && (P(candidate) - v).Dot(forward) > 0.0f) {
            best = distance;
            u = candidate;
        }
    });
    if (u < 0)
        return false;
    Shape::iterator out = front.begin();
    while (out != front.end() && out->firstVertex != u)
        ++out;
    if (out == front.end())
        return false;
    // The other part must face back towards V.
    const Math::Vector back = GetBorderDirection(front, out) + GetBorderDirection(front, FillHolesFrontPrevious(front, out));
    if (!(back.Dot(v - P(u)) > 0.0f))
        return false;
    const Math::Point pu = P(u);
    // The joining face stands on one of V's front edges; the other part of the front goes to a
    // loop of its own.
    for (const Shape::iterator edge : {pn, o}) {
        const int x = edge->firstVertex;
        const int y = edge->secondVertex;
        if (counts.HasEdge(u, x) || counts.HasEdge(u, y) || !CanAddTriangle(front, edge, pu, true) || grid.Crosses({u, y, x}, {pu, P(y), P(x)}))
            continue;
        const int face = AppendFace(u, y, x, WorkFace::FrontSide, false);
        grid.Add(face);
        counts.AddEdges(m_Faces[static_cast<size_t>(face)].corners);
        edge->secondVertex = u;
        edge->data = face;
        Math::MeshEdge rest(u, y);
        rest.data = face;
        // The new loop runs from U → Y round to the edge that ends at U.
        Shape::iterator moving = front.insert(FillHolesFrontNext(front, edge), rest);
        loops.emplace_back();
        Shape& split = loops.back();
        counts.Add(u, pu);
        while (moving != out) {
            const Shape::iterator next = FillHolesFrontNext(front, moving);
            counts.Remove(moving->firstVertex);
            split.splice(split.end(), front, moving);
            moving = next;
        }
        return true;
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::CanAddTriangle(const Shape& front, Shape::const_iterator edge, const Math::Point& w,
                                          bool intersectionTest) const
{
    const Math::Point t0 = P(edge->firstVertex);
    const Math::Point t1 = P(edge->secondVertex);
    Math::Plane t;
    t.SetFromPoints(t0, t1, w);
    const Math::Vector nt(t.normal);
    if (nt.Dot(Math::Vector(m_Faces[static_cast<size_t>(edge->data)].normal)) <= 0.0f)
        return false;
    if (!intersectionTest)
        return true;
    Math::Plane s1, s2, s3;
    s1.SetFromPoints(t0, t1, t1 + nt);
    s2.SetFromPoints(t1, w, w + nt);
    s3.SetFromPoints(w, t0, t0 + nt);
    const auto inFront = [](const Math::Plane& plane, const Math::Point& p) { return plane.IsInFront(p, DBL_EPSILON); };
    // X lies between the planes through p and q whose normal is p − q.
    const auto between = [&inFront](const Math::Point& x, const Math::Point& p, const Math::Point& q) {
        Math::Plane at;
        at.SetFromPointAndNormal(p, p - q);
        Math::Plane to;
        to.SetFromPointAndNormal(q, p - q);
        return inFront(at, x) != inFront(to, x);
    };
    // Only a face whose box meets the candidate's can meet the candidate.
    const Math::Point low(std::min({t0.x, t1.x, w.x}), std::min({t0.y, t1.y, w.y}), std::min({t0.z, t1.z, w.z}));
    const Math::Point high(std::max({t0.x, t1.x, w.x}), std::max({t0.y, t1.y, w.y}), std::max({t0.z, t1.z, w.z}));
    const float margin = 1e-4f;
    for (const Math::MeshEdge& other : front) {
        if (other.firstVertex == edge->firstVertex || other.firstVertex == edge->secondVertex ||
            other.secondVertex == edge->firstVertex || other.secondVertex == edge->secondVertex)
            continue;
        const int32_t* c = m_Faces[static_cast<size_t>(other.data)].corners;
        const Math::Point corners[3] = {P(c[0]), P(c[1]), P(c[2])};
        if (std::max({corners[0].x, corners[1].x, corners[2].x}) < low.x - margin ||
            std::min({corners[0].x, corners[1].x, corners[2].x}) > high.x + margin ||
            std::max({corners[0].y, corners[1].y, corners[2].y}) < low.y - margin ||
            std::min({corners[0].y, corners[1].y, corners[2].y}) > high.y + margin ||
            std::max({corners[0].z, corners[1].z, corners[2].z}) < low.z - margin ||
            std::min({corners[0].z, corners[1].z, corners[2].z}) > high.z + margin)
            continue;
        for (int i = 0; i < 3; ++i) {
            const Math::Point& p = corners[i];
            const Math::Point& q = corners[(i + 1) % 3];
            if (inFront(t, p) == inFront(t, q))
                continue;
            const Math::Point x = t.IntersectLine(p, q);
            const bool a1 = inFront(s1, x);
            if (a1 == inFront(s2, x) && a1 == inFront(s3, x) && between(x, p, q))
                return false;
        }
        Math::Plane fp;
        fp.SetFromPoints(corners[0], corners[1], corners[2]);
        const Math::Vector nf(fp.normal);
        Math::Plane f1, f2, f3;
        f1.SetFromPoints(corners[0], corners[1], corners[1] + nf);
        f2.SetFromPoints(corners[1], corners[2], corners[2] + nf);
        f3.SetFromPoints(corners[2], corners[0], corners[0] + nf);
        const Math::Point triangle[3] = {t0, t1, w};
        for (int i = 0; i < 3; ++i) {
            const Math::Point& p = triangle[i];
            const Math::Point& q = triangle[(i + 1) % 3];
            if (inFront(fp, p) == inFront(fp, q))
                continue;
            const Math::Point x = fp.IntersectLine(p, q);
            const bool a1 = inFront(f1, x);
            if (a1 == inFront(f2, x) && a1 == inFront(f3, x) && between(x, p, q))
                return false;
        }
    }
    return true;
}

Math::Vector GeometryJobFillHoles::RotateInFacePlane(int face, const Math::Point& a, const Math::Point& v,
                                                     const Math::Point& b, double value, double half,
                                                     Math::Plane& plane) const
{
    Math::Plane t;
    t.SetFromPoints(a, v, b);
    const Math::Vector r = Math::Normalized(a - v);
    Math::Vector q = r.Cross(Math::Vector(m_Faces[static_cast<size_t>(face)].normal));
    if (value > -1.0)
        q = -q;
    const double angle = half * 3.1415 / 180.0;
    const Math::Vector d = r * static_cast<float>(std::cos(angle)) + q * static_cast<float>(std::sin(angle));
    plane.SetFromPoints(v, v + Math::Vector(t.normal), v + d);
    return d;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::UpdateBorderAngle(Shape& front, Shape::iterator edge, AngleList& angles) const
{
    const Shape::iterator next = FillHolesFrontNext(front, edge);
    if (edge->secondVertex != next->firstVertex) {
        Utils::WriteLog("Error in closed shape");
        return;
    }
    const double value = GetBorderAngle(*edge, *next);
    for (BorderAngle& entry : angles) {
        if (entry.edge == edge) {
            entry.value = value;
            return;
        }
    }
    angles.push_back({edge, value});
}

void GeometryJobFillHoles::UpdatePreviousBorderAngle(Shape& front, Shape::iterator edge, AngleList& angles) const
{
    UpdateBorderAngle(front, FillHolesFrontPrevious(front, edge), angles);
}

void GeometryJobFillHoles::RemoveBorderAngle(Shape::iterator edge, AngleList& angles)
{
    for (auto it = angles.begin(); it != angles.end(); ++it) {
        if (it->edge == edge) {
            angles.erase(it);
            return;
        }
    }
    Utils::WriteLog("Edge not found 2");
}

} // namespace Tovo::Geometry

namespace Tovo::Geometry {

namespace {

// Ear scores of the leftover fill: not yet looked at, and no ear.
constexpr double LeftoverEarUnknown = -1.0;
constexpr double LeftoverEarNone = -2.0;
// A loop lies flat when no corner is farther from its mean plane than this part of its extent.
constexpr float FillHolesFlatLoop = 0.05f;

} // namespace

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::FillLeftoverLoop(Connections& connections, std::vector<int>& polygon,
                                            FaceCrossingGrid& crossings)
{
    // Per corner, the length of the edge its ear would add (the ear of corner i is the face over
    // corners i − 1, i, i + 1); an ear stays valid while its corners do, but a face added since
    // may cross it, so the chosen one is tested again.
    std::vector<double> scores(polygon.size(), LeftoverEarUnknown);
    const Math::Vector flat = FlatLoopNormal(polygon);
    // Whether every ear was looked at since the last face was added.
    bool allFresh = false;
    while (polygon.size() >= 3) {
        const size_t size = polygon.size();
        size_t best = size;
        for (size_t i = 0; i < size; ++i) {
            if (scores[i] == LeftoverEarUnknown) {
                scores[i] = IsLeftoverEar(connections, polygon, i, crossings, flat)
                    ? P(polygon[(i + size - 1) % size]).Distance(P(polygon[(i + 1) % size]))
                    : LeftoverEarNone;
            }
            if (scores[i] >= 0.0 && (best == size || scores[i] < scores[best]))
                best = i;
        }
        if (best == size) {
            // Faces added since an ear was refused may have made it fit; then a fan.
            if (!allFresh) {
                std::fill(scores.begin(), scores.end(), LeftoverEarUnknown);
                allFresh = true;
                continue;
            }
            if (!FillPolygonByFan(connections, polygon, crossings))
                return false;
            polygon.clear();
            return true;
        }
        const int e = polygon[(best + size - 1) % size];
        const int h = polygon[best];
        const int k = polygon[(best + 1) % size];
        if (crossings.Crosses({k, h, e}, {P(k), P(h), P(e)})) {
            scores[best] = LeftoverEarNone;
            continue;
        }
        const int face = AppendFace(k, h, e, WorkFace::FrontSide, false);
        AddFaceConnections(connections, face);
        crossings.Add(face);
        allFresh = false;
        if (size == 3) {
            polygon.clear();
            return true;
        }
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(best));
        scores.erase(scores.begin() + static_cast<std::ptrdiff_t>(best));
        // The corners beside the cut one have new ears.
        const size_t left = (best + size - 2) % (size - 1);
        const size_t right = best % (size - 1);
        scores[left] = LeftoverEarUnknown;
        scores[right] = LeftoverEarUnknown;
    }
    polygon.clear();
    return true;
}

bool GeometryJobFillHoles::CarveCrossedFaces(const Connections& connections, const std::vector<int>& polygon,
                                             const FaceCrossingGrid& crossings, int firstCarvable)
{
    // The ear that crosses the fewest faces, none of them the scan's.
    const size_t size = polygon.size();
    std::vector<int> cheapest;
    std::array<int, 3> ear = {-1, -1, -1};
    for (size_t i = 0; i < size && size >= 3; ++i) {
        const int e = polygon[(i + size - 1) % size];
        const int h = polygon[i];
        const int k = polygon[(i + 1) % size];
        // A loop that runs through one vertex twice has ears that are no faces.
        if (e == h || h == k || k == e)
            continue;
        std::vector<int> crossed = crossings.CrossedFaces({k, h, e}, {P(k), P(h), P(e)});
        if (crossed.empty() || (!cheapest.empty() && crossed.size() >= cheapest.size()) ||
            std::any_of(crossed.begin(), crossed.end(), [firstCarvable](int face) { return face < firstCarvable; }))
            continue;
        cheapest = std::move(crossed);
        ear = {k, h, e};
    }
    if (cheapest.empty())
        return false;
    // The crossed faces and every grown face round the ear's and their corners go: where two
    // sheets of the fill pass each other, the loops on both sides open into one.
    std::vector<int> corners(ear.begin(), ear.end());
    for (int face : cheapest)
        corners.insert(corners.end(), m_Faces[static_cast<size_t>(face)].corners, m_Faces[static_cast<size_t>(face)].corners + 3);
    int removed = 0;
    for (int corner : corners) {
        const VertexConnections& list = connections[static_cast<size_t>(corner)];
        for (int i = 0; i + 1 < list.GetCount(); i += 2) {
            WorkFace& face = m_Faces[static_cast<size_t>(list[i + 1])];
            if (list[i + 1] >= firstCarvable && !face.split) {
                face.split = true;
                ++removed;
            }
        }
    }
    Utils::WriteLog("FillLeftoverLoop: %d faces removed to open a loop of %d corners", removed, static_cast<int>(size));
    return true;
}

Math::Vector GeometryJobFillHoles::FlatLoopNormal(const std::vector<int>& polygon) const
{
    // Newell's sum, the centre and the extent of the loop.
    const size_t size = polygon.size();
    Math::Vector normal;
    Math::Vector sum;
    Math::Point low = P(polygon.front());
    Math::Point high = low;
    for (size_t i = 0; i < size; ++i) {
        const Math::Point& a = P(polygon[i]);
        const Math::Point& b = P(polygon[(i + 1) % size]);
        normal = normal + Math::Vector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        sum = sum + Math::Vector(a);
        low = Math::Point(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Math::Point(std::max(high.x, a.x), std::max(high.y, a.y), std::max(high.z, a.z));
    }
    if (size < 4 || !(normal.Length() > 0.0f))
        return Math::Vector();
    normal = Math::Normalized(normal);
    const Math::Point centre(sum * (1.0f / static_cast<float>(size)));
    float deviation = 0.0f;
    for (int vertex : polygon)
        deviation = std::max(deviation, std::fabs((P(vertex) - centre).Dot(normal)));
    return deviation <= FillHolesFlatLoop * low.Distance(high) ? normal : Math::Vector();
}

bool GeometryJobFillHoles::IsLeftoverEar(const Connections& connections, const std::vector<int>& polygon,
                                         size_t corner, const FaceCrossingGrid& crossings,
                                         const Math::Vector& flat) const
{
    const size_t size = polygon.size();
    // An ear's new edge that the mesh has already would be shared by three faces.
    if (size > 3) {
        for (int f : GetFacesOnEdge(connections, polygon[(corner + size - 1) % size], polygon[(corner + 1) % size])) {
            if (!m_Faces[static_cast<size_t>(f)].split)
                return false;
        }
    }
    if (flat.Length() > 0.5f)
        return IsFlatLoopEar(polygon, corner, crossings, flat);
    const int e = polygon[(corner + size - 1) % size];
    const int h = polygon[corner];
    const int k = polygon[(corner + 1) % size];
    Math::Plane t;
    t.SetFromPoints(P(e), P(h), P(k));
    const Math::Vector nt(t.normal);
    // Three points on one line make no face.
    if (!(nt.Length() > 0.5f))
        return false;
    // The ear turns as the faces on its edges do (a corner where the loop turns back makes none).
    Math::Vector sum;
    for (const auto& [x, y] : {std::pair<int, int>(e, h), std::pair<int, int>(h, k), std::pair<int, int>(k, e)}) {
        for (int f : GetFacesOnEdge(connections, x, y)) {
            if (!m_Faces[static_cast<size_t>(f)].split)
                sum = sum + Math::Vector(m_Faces[static_cast<size_t>(f)].normal);
        }
    }
    if (!(nt.Dot(Math::Normalized(sum)) > 0.01f))
        return false;
    // No other corner of the loop stands over the ear.
    Math::Plane s1, s2, s3;
    s1.SetFromPoints(P(e), P(h), P(h) - nt);
    s2.SetFromPoints(P(h), P(k), P(k) - nt);
    s3.SetFromPoints(P(k), P(e), P(e) - nt);
    for (int other : polygon) {
        if (other == e || other == h || other == k)
            continue;
        if (s1.IsInFront(P(other), DBL_EPSILON) && s2.IsInFront(P(other), DBL_EPSILON) &&
            s3.IsInFront(P(other), DBL_EPSILON))
            return false;
    }
    return !crossings.Crosses({k, h, e}, {P(k), P(h), P(e)});
}

bool GeometryJobFillHoles::IsFlatLoopEar(const std::vector<int>& polygon, size_t corner,
                                         const FaceCrossingGrid& crossings, const Math::Vector& flat) const
{
    const size_t size = polygon.size();
    const int e = polygon[(corner + size - 1) % size];
    const int h = polygon[corner];
    const int k = polygon[(corner + 1) % size];
    const Math::Point& pe = P(e);
    const Math::Point& ph = P(h);
    const Math::Point& pk = P(k);
    // Seen along the loop's normal: a convex corner, and no other corner of the loop on or
    // inside the ear.
    const auto turn = [&flat](const Math::Point& p, const Math::Point& q, const Math::Point& x) {
        return (q - p).Cross(x - p).Dot(flat);
    };
    const float area = turn(pe, ph, pk);
    if (!(area > 1e-6f * pe.Distance(pk) * pe.Distance(pk)))
        return false;
    for (int other : polygon) {
        if (other == e || other == h || other == k)
            continue;
        const Math::Point& x = P(other);
        if (turn(pe, ph, x) >= 0.0f && turn(ph, pk, x) >= 0.0f && turn(pk, pe, x) >= 0.0f)
            return false;
    }
    return !crossings.Crosses({k, h, e}, {pk, ph, pe});
}

bool GeometryJobFillHoles::FillPolygonByFan(Connections& connections, const std::vector<int>& polygon,
                                            FaceCrossingGrid& crossings)
{
    // The centre and the normal of the polygon (Newell's sum), and its mean edge length.
    const size_t size = polygon.size();
    Math::Vector sum;
    Math::Vector normal;
    double perimeter = 0.0;
    for (size_t i = 0; i < size; ++i) {
        const Math::Point& a = P(polygon[i]);
        const Math::Point& b = P(polygon[(i + 1) % size]);
        sum = sum + Math::Vector(a);
        normal = normal + Math::Vector((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        perimeter += a.Distance(b);
    }
    const Math::Point centre(sum * (1.0f / static_cast<float>(size)));
    normal = Math::Normalized(normal);
    const float step = static_cast<float>(perimeter / static_cast<double>(size));
    for (float offset : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -2.0f}) {
        const int c = AppendVertex(centre + normal * (offset * step));
        std::vector<int> added;
        for (size_t i = 0; i < size; ++i) {
            const int a = polygon[i];
            const int b = polygon[(i + 1) % size];
            Math::Plane plane;
            plane.SetFromPoints(P(c), P(b), P(a));
            if (!(Math::Vector(plane.normal).Length() > 0.5f) || crossings.Crosses({c, b, a}, {P(c), P(b), P(a)}))
                break;
            added.push_back(AppendFace(c, b, a, WorkFace::FrontSide, false));
            crossings.Add(added.back());
        }
        if (added.size() == size) {
            for (int face : added)
                AddFaceConnections(connections, face);
            return true;
        }
        // The centre stays as a vertex no face uses.
        for (int face : added)
            m_Faces[static_cast<size_t>(face)].split = true;
    }
    return false;
}

} // namespace Tovo::Geometry

/*
 * Turns the loose edges where a plane cuts a mesh into cap triangles. Edges collect in
 * m_SectionEdges, may be split at and trimmed against neighbouring planes, and are then linked by
 * BuildShapes, joined and bridged by MergeShapes and triangulated by FillShapes, in that order.
 * Those stages use up the lists they read, so TrimSectionEdges and MarkSectionFaces, which need
 * the section edges, belong before BuildShapes. Corner records made while splitting tell the later
 * stages which outline ends rest on a neighbour. SetPlane comes first, since the normal decides
 * which outlines are holes. Failures are logged and returned as false while the remaining shapes
 * are still processed.
 */
#include "tovo/math/ClippingPlane.h"

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/EarTriangle.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace Tovo::Math {

using Geometry::ClipVertex;
using Geometry::WorkFace;

namespace {

const Point& PositionOf(const std::vector<ClipVertex>& vertices, int index)
{
    return vertices[static_cast<size_t>(index)].vertex.position;
}

// Next record of a closed outline, wrapping from the last to the first.
ClippingPlane::Shape::iterator NextCorner(ClippingPlane::Shape& shape, ClippingPlane::Shape::iterator it)
{
    ++it;
    return it == shape.end() ? shape.begin() : it;
}

bool EdgeIs(const MeshEdge& edge, int a, int b)
{
    return edge.firstVertex == a && edge.secondVertex == b;
}

} // namespace

// The points are kept beside the plane because HasSamePlane compares them, neighbouring planes use
// them to choose their inner side, and MergeShapes measures from the line through the first two.
void ClippingPlane::SetPlane(const Point& p1, const Point& p2, const Point& p3)
{
    m_Points[0] = p1;
    m_Points[1] = p2;
    m_Points[2] = p3;
    m_Plane.SetFromPoints(p1, p2, p3);
}

// Compares point by point in order, so the same geometric plane given by other points, or by the
// same points in another order, counts as different.
bool ClippingPlane::HasSamePlane(const ClippingPlane& other) const
{
    return m_Points[0] == other.m_Points[0] && m_Points[1] == other.m_Points[1]
        && m_Points[2] == other.m_Points[2];
}

void ClippingPlane::AddEdge(const MeshEdge& edge)
{
    // Works on a copy, so the caller's edge keeps its own indices. With an offset of 100, edge (2,
    // 5) is stored as (102, 105); edges already stored are not touched by a later offset.
    MeshEdge shifted = edge;
    shifted.firstVertex += m_IndexOffset;
    shifted.secondVertex += m_IndexOffset;
    m_SectionEdges.push_back(shifted);
}

void ClippingPlane::ReverseEdges()
{
    // BuildShapes links edges only head to tail, so the direction of the whole set decides whether
    // a closed outline counts as outer or inner. Entries in m_SplitEdges can stay as they are,
    // because their lookup accepts both orders.
    for (MeshEdge& edge : m_SectionEdges)
        std::swap(edge.firstVertex, edge.secondVertex);
}

void ClippingPlane::AddCornerVertex(const CornerRecord& corner)
{
    // The first record for a vertex wins; a later one naming another neighbouring plane is
    // ignored.
    if (!IsCornerVertex(corner.vertex))
        m_Corners.push_back(corner);
}

bool ClippingPlane::IsCornerVertex(int vertex) const
{
    return std::any_of(m_Corners.begin(), m_Corners.end(),
                       [vertex](const CornerRecord& corner) { return corner.vertex == vertex; });
}

ClippingPlane::CornerRecord ClippingPlane::FindCorner(int vertex) const
{
    for (const CornerRecord& corner : m_Corners) {
        if (corner.vertex == vertex)
            return corner;
    }
    // A vertex without a record gets a plain one with onNeighbour 0 and NoNeighbour, so the
    // outline builders need no special case for ordinary vertices.
    return CornerRecord(vertex);
}

bool ClippingPlane::SplitSectionEdge(int neighbourPlane, int a, int b, int m, bool loneCornerInFront)
{
    // After a split the edge (a, b) is no longer in the section list, so a second request for it,
    // in either order, must be recognised here or it would be reported as not being a section
    // edge.
    for (const auto& split : m_SplitEdges) {
        if ((split.first == a && split.second == b) || (split.first == b && split.second == a))
            return true;
    }
    auto edge = std::find_if(m_SectionEdges.begin(), m_SectionEdges.end(), [a, b](const MeshEdge& e) {
        return EdgeIs(e, a, b) || EdgeIs(e, b, a);
    });
    if (edge == m_SectionEdges.end())
        return false;

    // The original ends have to be recorded before firstVertex is overwritten with m below.
    m_SplitEdges.emplace_back(edge->firstVertex, edge->secondVertex);
    AddCornerVertex(CornerRecord(m, 1, neighbourPlane));

    const bool forward = EdgeIs(*edge, a, b);
    // (a, b) becomes (a, m) (m, b); (b, a) becomes (b, m) (m, a). Which half carries the
    // neighbour index depends on the edge's direction and on the lone corner's side.
    const int first = edge->firstVertex;
    edge->firstVertex = m;
    // Inserting into a list leaves the iterator to the old edge valid, so both halves can still be
    // reached afterwards.
    auto inserted = m_SectionEdges.insert(edge, MeshEdge(first, m));
    // In both directions the marked half is the one touching a when loneCornerInFront is set, and
    // the one touching b otherwise. With a = 4, b = 7, m = 9 and the flag set, stored edge (4, 7)
    // marks the inserted (4, 9), while stored edge (7, 4) marks the shortened (9, 4).
    const bool markInserted = forward ? loneCornerInFront : !loneCornerInFront;
    MeshEdge& marked = markInserted ? *inserted : *edge;
    marked.data = neighbourPlane;
    marked.flag = true;
    return true;
}

void ClippingPlane::TrimSectionEdges(const std::vector<ClipVertex>& vertices, const ClippingPlane& previous,
                                     const ClippingPlane& next)
{
    // The inner side of a neighbour is derived from where its defining point lies relative to this
    // plane: if previous's point 0 is in front of this plane, the front of previous is kept,
    // otherwise its back. For next, point 1 plays that part. The result depends on the order of
    // the points given to SetPlane.
    const bool sideA = m_Plane.IsInFront(previous.m_Points[0], DBL_EPSILON);
    const bool sideB = m_Plane.IsInFront(next.m_Points[1], DBL_EPSILON);
    auto isOutside = [&](int vertex) {
        const Point& position = PositionOf(vertices, vertex);
        return previous.m_Plane.IsInFront(position, DBL_EPSILON) != sideA
            || next.m_Plane.IsInFront(position, DBL_EPSILON) != sideB;
    };
    for (auto edge = m_SectionEdges.begin(); edge != m_SectionEdges.end();) {
        bool remove;
        // A corner vertex is a cut point on a neighbouring plane, where rounding may put it on
        // either side, so the edge is judged by its other end. An edge without corner vertices
        // goes as soon as one end is outside; edges that cross a neighbour must therefore be split
        // before trimming, or they are removed whole.
        if (IsCornerVertex(edge->firstVertex))
            remove = isOutside(edge->secondVertex);
        else if (IsCornerVertex(edge->secondVertex))
            remove = isOutside(edge->firstVertex);
        else
            remove = isOutside(edge->secondVertex) || isOutside(edge->firstVertex);
        edge = remove ? m_SectionEdges.erase(edge) : std::next(edge);
    }
}

void ClippingPlane::MarkSectionFaces(std::vector<ClipVertex>& vertices, std::vector<WorkFace>& faces,
                                     const ClippingPlane& previous, const ClippingPlane& next) const
{
    const bool sidePrevious = m_Plane.IsInFront(previous.m_Points[0], DBL_EPSILON);
    const bool sideNext = m_Plane.IsInFront(next.m_Points[1], DBL_EPSILON);
    // The flag bytes may hold values from earlier use, so they are cleared before the ends of this
    // plane's section edges are set to 1.
    for (ClipVertex& vertex : vertices)
        vertex.SetFlagByte(0);
    for (const MeshEdge& edge : m_SectionEdges) {
        vertices[static_cast<size_t>(edge.firstVertex)].SetFlagByte(1);
        vertices[static_cast<size_t>(edge.secondVertex)].SetFlagByte(1);
    }
    auto onSection = [](const ClippingPlane& plane, int vertex) {
        return std::any_of(plane.m_SectionEdges.begin(), plane.m_SectionEdges.end(), [vertex](const MeshEdge& e) {
            return e.firstVertex == vertex || e.secondVertex == vertex;
        });
    };
    auto twoCornersOn = [&onSection](const ClippingPlane& plane, const WorkFace& face) {
        int count = 0;
        for (int corner : face.corners)
            count += onSection(plane, corner) ? 1 : 0;
        return count == 2;
    };

    // Only unsplit, unclassified faces are handled. A face with none or all three of its corners
    // on the section stays unclassified, as those corners do not tell its side.
    for (WorkFace& face : faces) {
        if (face.split || face.sideCode != WorkFace::Unclassified)
            continue;
        int flagged = 0;
        int flaggedCorner = 0;
        int unflaggedCorner = 0;
        for (int k = 0; k < 3; ++k) {
            if (vertices[static_cast<size_t>(face.corners[k])].GetFlagByte() != 0) {
                ++flagged;
                flaggedCorner = k;
            } else {
                unflaggedCorner = k;
            }
        }
        // With two corners on the section, the third one alone shows on which side the face lies.
        if (flagged == 2) {
            const bool front = m_Plane.IsInFront(PositionOf(vertices, face.corners[unflaggedCorner]), DBL_EPSILON);
            face.sideCode = front ? WorkFace::FrontSide : WorkFace::BackSide;
        } else if (flagged == 1) {
            // A face with two corners on a neighbour's section is left alone here: the same call
            // made on that neighbour finds two flagged corners and can use the plainer rule above.
            if (twoCornersOn(previous, face) || twoCornersOn(next, face))
                continue;
            const int p = face.corners[flaggedCorner];
            const Point& u = PositionOf(vertices, face.corners[(flaggedCorner + 1) % 3]);
            const Point& w = PositionOf(vertices, face.corners[(flaggedCorner + 2) % 3]);
            // Only one corner touches the section, so the middle of the opposite edge stands for
            // the face.
            const Point middle((u.x + w.x) * 0.5f, (u.y + w.y) * 0.5f, (u.z + w.z) * 0.5f);
            const bool front = m_Plane.IsInFront(middle, DBL_EPSILON);
            const ClippingPlane* neighbour = nullptr;
            bool side = false;
            // At a vertex shared with a neighbour's section, one plane is not enough to decide. If
            // the vertex is on both neighbours, previous is used.
            if (onSection(previous, p)) {
                neighbour = &previous;
                side = sidePrevious;
            } else if (onSection(next, p)) {
                neighbour = &next;
                side = sideNext;
            }
            bool inside = front;
            if (neighbour) {
                const bool neighbourFront = neighbour->m_Plane.IsInFront(middle, DBL_EPSILON);
                // When side is set, the face must be in front of both planes; otherwise being in
                // front of one is enough. A middle in front of this plane but behind the neighbour
                // thus gives BackSide with side set and FrontSide without it.
                inside = side ? (front && neighbourFront) : (front || neighbourFront);
            }
            face.sideCode = inside ? WorkFace::FrontSide : WorkFace::BackSide;
        }
    }
}

bool ClippingPlane::IsInnerShape(const std::vector<ClipVertex>& vertices, const Shape& shape) const
{
    // Adds up the cross products of a triangle fan from the first vertex, so a concave outline is
    // judged by its net area. With normal (0, 0, 1), the corners (0, 0), (1, 0), (1, 1) contribute
    // (1, 0, 0) × (0, -1, 0) = (0, 0, -1); the dot product is negative and the outline is inner.
    // Holes thus run counterclockwise when the normal points at the viewer.
    Vector sum;
    if (shape.size() >= 3) {
        const Point& first = PositionOf(vertices, shape.front().vertex);
        auto current = std::next(shape.begin());
        for (auto following = std::next(current); following != shape.end(); ++current, ++following) {
            const Point& w = PositionOf(vertices, current->vertex);
            const Point& w1 = PositionOf(vertices, following->vertex);
            sum = sum + Vector(first, w).Cross(Vector(w1, w));
        }
    }
    sum.Normalize();
    return Vector(m_Plane.normal).Dot(sum) < 0.0f;
}

// The shape is moved from, so callers must not read it afterwards; MergeShapes erases the emptied
// list entry.
void ClippingPlane::StoreClosedShape(const std::vector<ClipVertex>& vertices, Shape&& shape)
{
    if (IsInnerShape(vertices, shape))
        m_InnerShapes.push_back(std::move(shape));
    else
        m_OuterShapes.push_back(std::move(shape));
}

bool ClippingPlane::BuildShapes(const std::vector<ClipVertex>& vertices)
{
    bool complete = true;
    // Each pass takes one edge and grows a chain from it in both directions, removing the edges it
    // uses. For (1, 2), (2, 3), (3, 1) the chain starts as 1, the backward walk makes it 2 3 1,
    // the forward walk finds nothing left, and the end vertex 2 equals the start, so the shape is
    // closed.
    while (!m_SectionEdges.empty()) {
        const MeshEdge firstEdge = m_SectionEdges.front();
        m_SectionEdges.pop_front();
        Shape shape;
        shape.push_back(FindCorner(firstEdge.firstVertex));

        // Backward: prepend the edges that end where the shape starts.
        for (;;) {
            const int start = shape.front().vertex;
            auto edge = std::find_if(m_SectionEdges.begin(), m_SectionEdges.end(),
                                     [start](const MeshEdge& e) { return e.secondVertex == start; });
            if (edge == m_SectionEdges.end())
                break;
            const int previous = edge->firstVertex;
            m_SectionEdges.erase(edge);
            shape.push_front(FindCorner(previous));
        }
        const int start = shape.front().vertex;

        // Forward: append the edges that start where the shape ends.
        int current = firstEdge.secondVertex;
        for (;;) {
            auto edge = std::find_if(m_SectionEdges.begin(), m_SectionEdges.end(),
                                     [current](const MeshEdge& e) { return e.firstVertex == current; });
            if (edge == m_SectionEdges.end())
                break;
            const int following = edge->secondVertex;
            m_SectionEdges.erase(edge);
            shape.push_back(FindCorner(current));
            current = following;
        }

        // A closed shape holds its first vertex once; the edge from the last record back to the
        // first is implied. An open piece still lacks its end vertex, which is appended below.
        if (current == start) {
            StoreClosedShape(vertices, std::move(shape));
            continue;
        }
        shape.push_back(FindCorner(current));
        // A piece can be completed later only if both of its ends lie on neighbouring planes,
        // since MergeShapes pairs ends by their neighbour index.
        if (shape.front().onNeighbour != 0 && shape.back().onNeighbour != 0) {
            m_OpenShapes.push_back(std::move(shape));
        } else {
            Utils::WriteLog("Error. Not closed and not clipped shape! size=%d", static_cast<int>(shape.size()));
            complete = false;
        }
    }
    return complete;
}

bool ClippingPlane::MergeShapes(const std::vector<ClipVertex>& vertices)
{
    bool complete = true;
    Plane guide;
    // The guide plane holds the line through the first two defining points and stands at right
    // angles to this plane, so distances to it order the outline ends found along a neighbour.
    guide.SetFromPoints(m_Points[0], m_Points[1], m_Points[1] + Vector(m_Plane.normal));

    // Each pass removes exactly one open shape, by dropping, closing or absorbing it, so the loop
    // ends.
    while (!m_OpenShapes.empty()) {
        const int k = m_OpenShapes.front().front().neighbourPlane;
        auto first = m_OpenShapes.end();
        auto last = m_OpenShapes.end();
        float firstDistance = 0.0f;
        float lastDistance = 0.0f;
        for (auto shape = m_OpenShapes.begin(); shape != m_OpenShapes.end(); ++shape) {
            // Among the shapes starting on plane k and those ending on it, the one with the
            // smallest distance is taken from each group. The front shape itself starts on k, so
            // first is set after the scan; last may not be.
            if (shape->front().neighbourPlane == k) {
                const float distance = static_cast<float>(guide.Distance(PositionOf(vertices, shape->front().vertex)));
                if (first == m_OpenShapes.end() || distance < firstDistance) {
                    first = shape;
                    firstDistance = distance;
                }
            }
            if (shape->back().neighbourPlane == k) {
                const float distance = static_cast<float>(guide.Distance(PositionOf(vertices, shape->back().vertex)));
                if (last == m_OpenShapes.end() || distance < lastDistance) {
                    last = shape;
                    lastDistance = distance;
                }
            }
        }
        if (last == m_OpenShapes.end()) {
            Utils::WriteLog("Error. Can not merge front clipping by plane %d", k);
            m_OpenShapes.pop_front();
            complete = false;
        } else if (first == last) {
            if (first->size() < 3) {
                Utils::WriteLog("To small shape size to be a closed shape: %d", static_cast<int>(first->size()));
                complete = false;
            } else {
                StoreClosedShape(vertices, std::move(*first));
            }
            m_OpenShapes.erase(first);
        } else {
            // L ends where F starts: L's records go in front of F's.
            first->splice(first->begin(), *last);
            m_OpenShapes.erase(last);
        }
    }

    // Each hole goes into the innermost outer shape that encloses its first vertex.
    std::vector<Shape*> owners;
    // Owners are settled for all holes before any bridging, because bridging empties the hole
    // lists and lengthens the outer shapes. One vertex can stand for a whole shape here as long as
    // the outlines do not cross each other.
    for (Shape& hole : m_InnerShapes) {
        const Point& holePoint = PositionOf(vertices, hole.front().vertex);
        Shape* chosen = nullptr;
        for (Shape& outer : m_OuterShapes) {
            if (IsInsideShape(vertices, holePoint, outer)
                && (!chosen || IsInsideShape(vertices, PositionOf(vertices, outer.front().vertex), *chosen)))
                chosen = &outer;
        }
        if (!chosen) {
            Utils::WriteLog("Error. External shape for internal shape not found");
            complete = false;
        }
        // A null owner is stored too, so that owners stays in step with m_InnerShapes when both
        // are walked together below.
        owners.push_back(chosen);
    }
    for (Shape& outer : m_OuterShapes) {
        std::vector<Shape*> holes;
        size_t index = 0;
        for (Shape& hole : m_InnerShapes) {
            if (owners[index++] == &outer)
                holes.push_back(&hole);
        }
        if (!holes.empty() && !BridgeHoles(vertices, outer, holes))
            complete = false;
    }
    return complete;
}

bool ClippingPlane::IsInsideShape(const std::vector<ClipVertex>& vertices, const Point& point, const Shape& shape) const
{
    // The winding angle of the shape around the point, as the sum of each edge's signed angle
    // seen from the point, taken by atan2 in double: an edge seen under a tiny angle (a long
    // outline of short edges seen from afar) keeps its size, where the arc cosine of a
    // single-precision dot product would be off by up to a few 1e-4 per edge.
    const double normal[3] = {m_Plane.normal.x, m_Plane.normal.y, m_Plane.normal.z};
    // From the centre of a square each edge adds a quarter turn, 6.28 in total; from a point
    // outside, the signed angles cancel to about 0. The limit of 3.14 lies midway between the two.
    double sum = 0.0;
    for (auto it = shape.begin(); it != shape.end(); ++it) {
        auto following = std::next(it);
        if (following == shape.end())
            following = shape.begin();
        const Point& v = PositionOf(vertices, it->vertex);
        const Point& w = PositionOf(vertices, following->vertex);
        const double r[3] = {double(v.x) - point.x, double(v.y) - point.y, double(v.z) - point.z};
        const double s[3] = {double(w.x) - point.x, double(w.y) - point.y, double(w.z) - point.z};
        const double cross = normal[0] * (r[1] * s[2] - r[2] * s[1]) + normal[1] * (r[2] * s[0] - r[0] * s[2])
            + normal[2] * (r[0] * s[1] - r[1] * s[0]);
        // The cross product is measured along the normal and paired with the plain dot product, so
        // the angle is true only for a unit normal and points lying in the plane.
        sum += std::atan2(cross, r[0] * s[0] + r[1] * s[1] + r[2] * s[2]);
    }
    // A whole turn either way inside, none outside.
    return std::fabs(sum) > 3.141592653589793;
}

bool ClippingPlane::BridgeHoles(const std::vector<ClipVertex>& vertices, Shape& outer, const std::vector<Shape*>& holes)
{
    const Vector normal(m_Plane.normal);
    // Vertices that already carry a bridge. They occur twice in the merged outline, so a further
    // bridge is not attached to them.
    std::vector<int> used;
    auto isFree = [&used](const CornerRecord& corner) {
        return std::find(used.begin(), used.end(), corner.vertex) == used.end();
    };

    // A bridge is accepted when it crosses no edge of the outer shape or of any hole.
    auto crossesShape = [&](int a, int b, const Plane& across, const Plane& endA, const Plane& endB, const Shape& shape) {
        for (auto it = shape.begin(); it != shape.end(); ++it) {
            auto following = std::next(it);
            if (following == shape.end())
                following = shape.begin();
            const int u = it->vertex;
            const int v = following->vertex;
            // Edges that share a vertex index with the bridge touch it at its end and would
            // otherwise count as crossing.
            if (u == a || u == b || v == a || v == b)
                continue;
            const Point& pu = PositionOf(vertices, u);
            const Point& pv = PositionOf(vertices, v);
            if (across.IsInFront(pu, DBL_EPSILON) == across.IsInFront(pv, DBL_EPSILON))
                continue;
            const Point crossing = across.IntersectLine(pu, pv);
            // The two end planes face opposite ways. A crossing between A and B gets the same
            // answer from both, one beyond either end gets different answers and does not block
            // the bridge.
            if (endA.IsInFront(crossing, DBL_EPSILON) == endB.IsInFront(crossing, DBL_EPSILON))
                return true;
        }
        return false;
    };
    auto isAccepted = [&](int a, int b) {
        const Point& pa = PositionOf(vertices, a);
        const Point& pb = PositionOf(vertices, b);
        Plane across;
        across.SetFromPoints(pa, pb, pb + normal);
        Plane endA;
        endA.SetFromPointAndNormal(pa, Vector(pb, pa));
        Plane endB;
        endB.SetFromPointAndNormal(pb, Vector(pa, pb));
        if (crossesShape(a, b, across, endA, endB, outer))
            return false;
        // A hole bridged earlier is an empty list by now; its edges and its bridge are tested as
        // part of outer.
        for (const Shape* hole : holes) {
            if (crossesShape(a, b, across, endA, endB, *hole))
                return false;
        }
        return true;
    };

    bool complete = true;
    for (Shape* hole : holes) {
        Shape::iterator bridgeA = outer.end();
        Shape::iterator bridgeB = hole->end();
        auto tryPair = [&](Shape::iterator a, Shape::iterator b) {
            if (isAccepted(a->vertex, b->vertex)) {
                bridgeA = a;
                bridgeB = b;
                return true;
            }
            return false;
        };
        auto firstFree = [&isFree](Shape& shape) { return std::find_if(shape.begin(), shape.end(), isFree); };

        bool found = false;
        // Cheap searches come first: one free outer vertex against the whole hole, then the whole
        // outer shape against one free hole vertex. The full search over all pairs runs only if
        // both fail.
        auto outerFirst = firstFree(outer);
        for (auto b = hole->begin(); !found && outerFirst != outer.end() && b != hole->end(); ++b)
            found = isFree(*b) && tryPair(outerFirst, b);
        auto holeFirst = firstFree(*hole);
        for (auto a = outer.begin(); !found && holeFirst != hole->end() && a != outer.end(); ++a)
            found = isFree(*a) && tryPair(a, holeFirst);
        for (auto a = outer.begin(); !found && a != outer.end(); ++a) {
            for (auto b = hole->begin(); !found && isFree(*a) && b != hole->end(); ++b)
                found = isFree(*b) && tryPair(a, b);
        }
        if (!found) {
            Utils::WriteLog("Error. New edge for internal and external shapes not found");
            complete = false;
            continue;
        }

        // The hole, read from B round to B again, then back to A, goes in right after A.
        const CornerRecord recordA = *bridgeA;
        const CornerRecord recordB = *bridgeB;
        // Rotates the hole so that it begins at B. For outer 10 11 12 and hole 1 2 3 with the
        // bridge from 11 to 2, the hole becomes 2 3 1, then 2 3 1 2 11, and the outer shape ends
        // up as 10 11 2 3 1 2 11 12. The bridge is walked once each way, which leaves a single
        // closed outline.
        hole->splice(hole->end(), *hole, hole->begin(), bridgeB);
        hole->push_back(recordB);
        hole->push_back(recordA);
        used.push_back(recordA.vertex);
        used.push_back(recordB.vertex);
        m_SectionEdges.emplace_back(recordA.vertex, recordB.vertex);
        // Moves the nodes without copying, which leaves the hole as an empty entry in
        // m_InnerShapes.
        outer.splice(std::next(bridgeA), *hole);
    }
    return complete;
}

bool ClippingPlane::FillShape(const std::vector<ClipVertex>& vertices, Shape& shape, std::vector<WorkFace>& faces) const
{
    const Vector normal(m_Plane.normal);
    const int startSize = static_cast<int>(shape.size());
    // Ears with a sliver corner are refused at first. Once a full round finds no ear, they are
    // allowed for the rest of this shape.
    bool strict = true;
    size_t tries = 0;
    auto b = shape.begin();
    while (!shape.empty()) {
        auto c = NextCorner(shape, b);
        auto d = NextCorner(shape, c);
        const Geometry::EarTriangle ear(PositionOf(vertices, b->vertex), PositionOf(vertices, c->vertex),
                                        PositionOf(vertices, d->vertex), normal);
        // Where a plane runs through a mesh vertex, the outline holds two corners at one place,
        // joined by an edge of no length: a triangle of no area closes that edge like any other.
        const bool repeated = PositionOf(vertices, b->vertex) == PositionOf(vertices, c->vertex);
        bool isEar = repeated || (ear.TurnsWithNormal() && !(strict && ear.HasSliverCorner(0.9986295f)));
        for (auto it = shape.begin(); isEar && !repeated && it != shape.end(); ++it) {
            const int v = it->vertex;
            // Corners are compared by vertex index, not by list position, because bridged outlines
            // hold some vertices twice and the second copy must not block an ear at its own place.
            if (v != b->vertex && v != c->vertex && v != d->vertex && ear.Contains(PositionOf(vertices, v)))
                isEar = false;
        }
        if (isEar) {
            faces.emplace_back(b->vertex, d->vertex, c->vertex, WorkFace::FrontSide);
            faces.emplace_back(b->vertex, c->vertex, d->vertex, WorkFace::BackSide);
            if (shape.size() == 3) {
                shape.clear();
                return true;
            }
            // Erasing c leaves b valid, so the next try starts from the same b with the shortened
            // outline.
            shape.erase(c);
            tries = 0;
            continue;
        }
        b = NextCorner(shape, b);
        // Counts failed corners since the last cut; reaching the outline's size means a whole
        // round brought nothing.
        if (++tries >= shape.size()) {
            if (!strict) {
                Utils::WriteLog("Error. Can not fully fill shape. Left %d (start %d)", static_cast<int>(shape.size()),
                                startSize);
                // Faces cut so far stay in the output, and the uncut corners stay in the shape.
                return false;
            }
            strict = false;
            tries = 0;
            b = shape.begin();
        }
    }
    return true;
}

bool ClippingPlane::FillShapes(const std::vector<ClipVertex>& vertices, std::vector<WorkFace>& faces)
{
    bool complete = true;
    // Only outer shapes are read, so open pieces and holes have to be merged beforehand. A filled
    // shape is left empty, and a repeated call adds no faces for it.
    for (Shape& shape : m_OuterShapes) {
        if (!FillShape(vertices, shape, faces))
            complete = false;
    }
    return complete;
}

} // namespace Tovo::Math

// The boolean job's cut faces: their boundaries split at the cut, the cut segments across them,
// the closed areas those divide them into, and the ear clipping that turns areas into faces.
#include "tovo/geometry/GeometryJobBoolean.h"

#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <new>

namespace Tovo::Geometry {

namespace {

// Compared with the determinant in SegmentsCross, which is the squared area of the parallelogram
// the two segments span. The bound is absolute, so the angle it stands for depends on the lengths:
// for two segments of length 1 it is reached at about 0.02 degrees.
constexpr double SegmentParallelLimit = 1.1920928955078125e-7;

// Measure of the turn at c from the direction to p to the direction to n about normal: the
// cosine on the one side, -2 minus it on the other (from -3 to 1).
double Turn(const Math::VectorD& p, const Math::VectorD& c, const Math::VectorD& n, const Math::VectorD& normal)
{
    Math::VectorD a = p - c;
    Math::VectorD b = n - c;
    // Both directions need unit length, or the dot product would not be a cosine and measures of
    // near and far neighbours could not be compared.
    a.Normalize();
    b.Normalize();
    const double cosine = a.Dot(b);
    // The measure falls steadily from 1 to -3 as n turns clockwise about the normal, starting at
    // the direction to p. With normal (0,0,1) and p towards (1,0,0): n towards (1,0,0) gives 1,
    // towards (0,-1,0) gives 0, straight on gives -1, towards (0,1,0) gives -2. A larger measure
    // therefore means a tighter turn, which the tracing, the bridging and the ear clipping
    // compare.
    return a.Cross(normal).Dot(b) >= 0.0 ? cosine : -2.0 - cosine;
}

// Whether the segments p0-p1 and q0-q1 cross: the closest points of their lines, which must
// not be parallel, lie within both segments.
bool SegmentsCross(const Math::VectorD& p0, const Math::VectorD& p1, const Math::VectorD& q0, const Math::VectorD& q1)
{
    const Math::VectorD d1 = p1 - p0;
    const Math::VectorD d2 = q1 - q0;
    const Math::VectorD w = p0 - q0;
    const double a = d1.Dot(d1);
    const double b = d1.Dot(d2);
    const double c = d2.Dot(d2);
    const double d = d1.Dot(w);
    const double e = d2.Dot(w);
    const double determinant = a * c - b * b;
    // A zero determinant would divide by zero below. Parallel segments and segments of no length
    // count as not crossing, even where they overlap on one line.
    if (std::fabs(determinant) <= SegmentParallelLimit)
        return false;
    // s runs along p0-p1 and t along q0-q1. For (0,0)-(2,0) and (1,-1)-(1,1): a = 4, b = 0, c = 4,
    // d = -2, e = 2, determinant 16, so s = 8/16 and t = 8/16, a crossing in the middle of both.
    const double s = (b * e - c * d) / determinant;
    const double t = (a * e - b * d) / determinant;
    // The ends are included, so segments that merely touch at an end cross as well; BridgeIntoArea
    // has to leave out edges that share a vertex with its bridge. The gap between the two lines is
    // not tested, which is why callers pass points projected onto one plane.
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Takes out the first match and does nothing when there is none. PrepareInsideEdges relies on
// both: its vertex lists hold no duplicates, and a vertex that ends several edges is asked for
// more than once.
void RemoveOnce(std::vector<int>& list, int value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// The corners go in backwards, so the normal is opposite to the one FindCandidateFaces gets from
// corners 0, 1, 2. Tracing, bridging and ear clipping all measure turns about this normal: the
// areas wind like the face, and about it their convex corners measure above -1 and their reflex
// ones below. Swapping the order would make Triangulate2D refuse the convex corners as reflex.
Math::PlaneD GeometryJobBoolean::FacePlaneReversed(int face) const
{
    const int* c = m_Faces[static_cast<size_t>(face)].corners;
    Math::PlaneD plane;
    plane.SetFromPoints(Position(c[2]), Position(c[1]), Position(c[0]));
    return plane;
}

// Gathers for each face still in use the vertices that lie within it: those recorded in
// m_FaceVertex and the points where edges pierce it. The entry made in m_FaceAreas is also the
// sign by which PrepareBoundaryChains knows the face as cut, so this has to come first. Faces
// without such points get no entry, and duplicates are left for PrepareBoundaryChains to remove.
void GeometryJobBoolean::PrepareInsidePoints()
{
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        const int face = static_cast<int>(f);
        if (IsRetired(face))
            continue;
        const auto vertices = m_FaceVertex.find(face);
        if (vertices != m_FaceVertex.end()) {
            // The vertex that enters the area is the relation's value; its key names what was
            // tested against the face.
            for (const auto& [key, vertex] : vertices->second)
                m_FaceAreas[face].areaVertices.push_back(vertex);
        }
        const auto crossings = m_FaceEdge.find(face);
        if (crossings != m_FaceEdge.end()) {
            for (const auto& [edge, vertex] : crossings->second)
                m_FaceAreas[face].areaVertices.push_back(vertex);
        }
    }
}

// Splits the three sides of each cut face at the points recorded on them and chains the pieces
// into its boundary polygon. A side's list starts with its first corner, holds the crossings in
// any order and ends with the next corner; ChainBoundaryList puts them in order. Faces get an area
// here if a side is touched, if PrepareInsidePoints gave them one, or if all corners lie on the
// other operand.
void GeometryJobBoolean::PrepareBoundaryChains()
{
    // Vertices lying inside a face or on an edge of the other operand.
    std::vector<bool> onOther(m_Vertices.size(), false);
    // In both relations the inner key is the vertex that lies on the face or edge, so the keys are
    // flagged here and not the values.
    for (const Relation* relation : {&m_FaceVertex, &m_EdgeVertex}) {
        for (const auto& [key, vertices] : *relation) {
            for (const auto& [vertex, value] : vertices)
                onOther[static_cast<size_t>(vertex)] = true;
        }
    }
    // Most faces lie away from the cut: flags of the vertices with a partner, the edges with a
    // crossing and the faces with an area tell them apart without a look into the relations.
    std::vector<bool> hasPartner(m_Vertices.size(), false);
    for (const auto& [vertex, partners] : m_VertexVertex)
        hasPartner[static_cast<size_t>(vertex)] = !partners.empty();
    std::vector<bool> crossedEdge(m_Edges.size(), false);
    // The flags are sized for the edges there are now. AddEdge makes more of them during the loop
    // below, but just the faces' own edges, which exist already, are looked up.
    for (const Relation* relation : {&m_EdgeVertex, &m_EdgeEdge, &m_EdgeFace}) {
        for (const auto& [edge, vertices] : *relation)
            crossedEdge[static_cast<size_t>(edge)] = crossedEdge[static_cast<size_t>(edge)] || !vertices.empty();
    }
    const size_t faceCount = m_Faces.size();
    std::vector<bool> hasArea(faceCount, false);
    for (const auto& [face, area] : m_FaceAreas)
        hasArea[static_cast<size_t>(face)] = true;
    // Kept outside the loop so that the three lists reuse their memory from face to face; they are
    // cleared per side.
    std::vector<int> lists[3];
    for (size_t f = 0; f < faceCount; ++f) {
        const int face = static_cast<int>(f);
        if (IsRetired(face))
            continue;
        const int* corners = m_Faces[f].corners;
        const std::array<int, 3>& edges = m_FaceEdges[f];
        const auto at = [](const std::vector<bool>& flags, int index) { return flags[static_cast<size_t>(index)]; };
        // This test has to stay in step with the longer one below: it may skip a face only where
        // that one would leave touched false and find no area. A new reason for cutting a face
        // must be added in both places, or the face is dropped here unseen.
        if (!hasArea[f] && !at(hasPartner, corners[0]) && !at(hasPartner, corners[1]) && !at(hasPartner, corners[2])
            && !at(crossedEdge, edges[0]) && !at(crossedEdge, edges[1]) && !at(crossedEdge, edges[2])
            && !(at(onOther, corners[0]) && at(onOther, corners[1]) && at(onOther, corners[2])))
            continue;
        bool touched = false;
        // Gives the vertex that stands for a corner: the corner itself, or the shared vertex when
        // it coincides with a corner of the other operand. Later stages recognise common points of
        // two faces by equal indices, so the corner's own index must not reach the lists once it
        // has a partner. With several partners the one of the lowest key is taken and a message
        // logged.
        const auto partnerOf = [this, &touched](int corner, const char* message) {
            const auto it = m_VertexVertex.find(corner);
            if (it == m_VertexVertex.end() || it->second.empty())
                return corner;
            if (it->second.size() > 1)
                Utils::WriteLog("%s", message);
            touched = true;
            // The pair's shared vertex: the one recorded as the relation's value.
            return it->second.begin()->second;
        };
        // Side k runs from corner k to corner (k + 1) % 3, so side 2 closes the face from corner 2
        // to corner 0. Keeping the sides in this order makes the boundary polygon wind like the
        // face.
        for (int k = 0; k < 3; ++k) {
            const int edge = edges[static_cast<size_t>(k)];
            std::vector<int>& list = lists[k];
            list.clear();
            list.push_back(partnerOf(corners[k], "More than one vertex vertex crossings"));
            for (const Relation* relation : {&m_EdgeVertex, &m_EdgeEdge, &m_EdgeFace}) {
                const auto it = relation->find(edge);
                if (it == relation->end())
                    continue;
                for (const auto& [key, vertex] : it->second) {
                    list.push_back(vertex);
                    touched = true;
                }
            }
            list.push_back(partnerOf(corners[(k + 1) % 3], "More than one vertex vertex crossings (2)"));
        }
        // A face whose corners all lie on the other operand's surface, none of its edges crossed,
        // may lie in one of its faces: it is cut as well, so that the areas both share are found.
        if (!touched)
            touched = onOther[static_cast<size_t>(corners[0])] && onOther[static_cast<size_t>(corners[1])]
                && onOther[static_cast<size_t>(corners[2])];
        // A face with points inside but untouched sides still goes on, because PrepareFaceAreas
        // fails on an area without a boundary polygon.
        if (!touched && m_FaceAreas.count(face) == 0)
            continue;
        BooleanFaceArea& area = m_FaceAreas[face];
        for (const std::vector<int>& list : lists)
            area.areaVertices.insert(area.areaVertices.end(), list.begin(), list.end());
        for (const std::vector<int>& list : lists)
            ChainBoundaryList(list, area);
        // Every corner was entered by two sides and a crossing can stand in several relations.
        // Without this step PrepareInsideEdges would pair a vertex with itself, and RemoveOnce
        // would leave copies behind that then pass for lone inside vertices.
        std::sort(area.areaVertices.begin(), area.areaVertices.end());
        area.areaVertices.erase(std::unique(area.areaVertices.begin(), area.areaVertices.end()), area.areaVertices.end());
    }
}

// Orders the points of one side by walking from its first entry to the nearest one left, again and
// again. As the points lie along a straight side and the walk starts at its end, this is their
// order along it: a start at 0 with 7, 3 and 10 gives 0, 3, 7, 10. The list comes by value because
// it is used up.
void GeometryJobBoolean::ChainBoundaryList(std::vector<int> list, BooleanFaceArea& area)
{
    if (list.size() < 2) {
        Utils::WriteLog("Something go wrong with single edge vertices");
        return;
    }
    int current = list.front();
    list.erase(list.begin());
    while (!list.empty()) {
        size_t nearest = 0;
        double best = (Position(list[0]) - Position(current)).Length();
        for (size_t i = 1; i < list.size(); ++i) {
            const double distance = (Position(list[i]) - Position(current)).Length();
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        const int next = list[nearest];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(nearest));
        // The same vertex can be listed twice, for instance by two relations. Its copy lies at
        // distance zero and is dropped here, as it would give an edge from a vertex to itself.
        if (next == current)
            continue;
        // The index matters as much as the edge: PrepareInsideEdges and
        // PrepareFaceDataForTriangulation tell boundary pieces from cut segments by looking for it
        // in this list.
        area.boundaryEdges.push_back(AddEdge(current, next));
        std::vector<int>& polygon = area.boundaryPolygon;
        // The first piece enters both its ends, later ones just their far end. The last piece
        // returns to the starting corner, which is not repeated: corners A, B, C with a crossing X
        // on the first side give A, X, B, C, and the step from C to A is implied.
        if (polygon.empty()) {
            polygon.push_back(current);
            polygon.push_back(next);
        } else if (next != polygon.front()) {
            polygon.push_back(next);
        }
        current = next;
    }
}

void GeometryJobBoolean::PrepareEdgeFaces()
{
    // Every face names each of its edges in the connections of both its ends: the faces of an
    // edge are read from its first vertex's list when asked, leaving out faces made from here on.
    m_EdgeFacesFaceCount = static_cast<int>(m_Faces.size());
    m_EdgeFacesEdgeCount = static_cast<int>(m_Edges.size());
}

// Appends the faces around a vertex that belong to the operand opposite to the one operandB names,
// as the caller passes the side of the face it is asking for. The connections are flat triples of
// neighbour, face and edge, so a face can be met more than once; duplicates stay in the list until
// FindCandidateFaces removes them.
void GeometryJobBoolean::AddParentFacesForVertex(int vertex, std::vector<int>& list, bool operandB) const
{
    const VertexConnections& connections = m_Connections[static_cast<size_t>(vertex)];
    for (int i = 0; i + 2 < connections.GetCount(); i += 3) {
        const int face = connections[i + 1];
        if (!IsRetired(face) && IsOperandB(face) != operandB)
            list.push_back(face);
    }
}

// Same rule for the side as with a vertex: operandB is the side of the asking face and the faces
// of the other one are appended. An index out of range, or an edge made after PrepareEdgeFaces,
// adds nothing.
void GeometryJobBoolean::AddParentFacesForEdge(int edge, std::vector<int>& list, bool operandB) const
{
    if (edge < 0 || edge >= m_EdgeFacesEdgeCount)
        return;
    const VertexConnections& connections = m_Connections[static_cast<size_t>(m_Edges[static_cast<size_t>(edge)].firstVertex)];
    std::vector<int> faces;
    for (int i = 0; i + 2 < connections.GetCount(); i += 3) {
        // The first vertex also lists its other edges, so the triple must name this edge, and the
        // face must be older than the count taken by PrepareEdgeFaces.
        if (connections[i + 2] == edge && connections[i + 1] < m_EdgeFacesFaceCount)
            faces.push_back(connections[i + 1]);
    }
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    for (int face : faces) {
        if (!IsRetired(face) && IsOperandB(face) != operandB)
            list.push_back(face);
    }
}

// The vertices by which two faces are compared. For a cut face the boundary polygon is added
// because PrepareInsideEdges takes the ends of edges out of areaVertices, and later calls would
// miss them. The list of a cut face is sorted; an uncut face returns its corners in corner order,
// which is enough for walking through them but not for a binary search.
std::vector<int> GeometryJobBoolean::FaceVertexSet(int face) const
{
    const auto it = m_FaceAreas.find(face);
    if (it == m_FaceAreas.end()) {
        const int* c = m_Faces[static_cast<size_t>(face)].corners;
        return {c[0], c[1], c[2]};
    }
    std::vector<int> set = it->second.areaVertices;
    set.insert(set.end(), it->second.boundaryPolygon.begin(), it->second.boundaryPolygon.end());
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

// Finds the faces of the other operand that touch this one, by following each relation from the
// face, its edges and its corners. coplanar runs parallel to candidates, entry by entry. The face
// must have an entry in m_FaceAreas, since its own vertex set is searched as a sorted list.
void GeometryJobBoolean::FindCandidateFaces(int face, std::vector<int>& candidates, std::vector<bool>& coplanar) const
{
    candidates.clear();
    coplanar.clear();
    const bool operandB = IsOperandB(face);
    const int* corners = m_Faces[static_cast<size_t>(face)].corners;
    const std::array<int, 3>& edges = m_FaceEdges[static_cast<size_t>(face)];
    for (int k = 0; k < 3; ++k) {
        const auto partners = m_VertexVertex.find(corners[k]);
        if (partners != m_VertexVertex.end()) {
            // The inner key is the partner corner, whose connections lead to the other operand's
            // faces. The shared vertex in the value is not what is asked for here.
            for (const auto& [partner, value] : partners->second)
                AddParentFacesForVertex(partner, candidates, operandB);
        }
    }
    for (int edge : edges) {
        const auto onEdge = m_EdgeVertex.find(edge);
        if (onEdge != m_EdgeVertex.end()) {
            for (const auto& [vertex, value] : onEdge->second)
                AddParentFacesForVertex(vertex, candidates, operandB);
        }
        const auto crossing = m_EdgeEdge.find(edge);
        if (crossing != m_EdgeEdge.end()) {
            for (const auto& [other, value] : crossing->second)
                AddParentFacesForEdge(other, candidates, operandB);
        }
        const auto pierced = m_EdgeFace.find(edge);
        if (pierced != m_EdgeFace.end()) {
            // These faces are named by the relation itself and come in without the test for
            // retired ones that the two helpers make. PrepareInsideEdges therefore tests its
            // candidates again.
            for (const auto& [other, value] : pierced->second) {
                if (IsOperandB(other) != operandB)
                    candidates.push_back(other);
            }
        }
    }
    const auto piercing = m_FaceEdge.find(face);
    if (piercing != m_FaceEdge.end()) {
        for (const auto& [edge, value] : piercing->second)
            AddParentFacesForEdge(edge, candidates, operandB);
    }
    const auto inside = m_FaceVertex.find(face);
    if (inside != m_FaceVertex.end()) {
        for (const auto& [vertex, value] : inside->second)
            AddParentFacesForVertex(vertex, candidates, operandB);
    }
    // One neighbour is often reached through several relations; it has to stand in the list once,
    // with one coplanar flag.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    const std::vector<int> own = FaceVertexSet(face);
    Math::PlaneD plane;
    plane.SetFromPoints(Position(corners[0]), Position(corners[1]), Position(corners[2]));
    for (int candidate : candidates) {
        int shared = 0;
        for (int vertex : FaceVertexSet(candidate))
            shared += std::binary_search(own.begin(), own.end(), vertex) ? 1 : 0;
        // Three common vertices are taken as proof of a common plane, which spares the plane test
        // below.
        bool flat = shared >= 3;
        if (!flat) {
            const int* other = m_Faces[static_cast<size_t>(candidate)].corners;
            Math::PlaneD otherPlane;
            otherPlane.SetFromPoints(Position(other[0]), Position(other[1]), Position(other[2]));
            // Both directions are needed. The corners of a tiny face can all lie within the
            // tolerance of a large face's plane although the tiny face is tilted; the large face's
            // corners then lie far off the tiny face's plane and the second test refuses the pair.
            flat = true;
            for (int k = 0; k < 3 && flat; ++k)
                flat = plane.Classify(Position(other[k]), m_Epsilon) == 1
                    && otherPlane.Classify(Position(corners[k]), m_Epsilon) == 1;
        }
        coplanar.push_back(flat);
    }
}

// Finds the cut segments across each face. Two vertices of a face that are both held by one face
// of the other operand lie on both faces, so the line between them is where the two meet. The
// boundaries of all faces must be complete before, as coplanar pairs are decided by the other
// face's boundary edges. Afterwards areaVertices keeps just the vertices that no edge ends in.
void GeometryJobBoolean::PrepareInsideEdges()
{
    std::vector<int> candidates;
    std::vector<bool> coplanar;
    for (auto& [face, area] : m_FaceAreas) {
        if (IsRetired(face))
            continue;
        FindCandidateFaces(face, candidates, coplanar);
        // Per area vertex, the candidates that hold it.
        std::vector<std::vector<size_t>> holders(area.areaVertices.size());
        for (size_t i = 0; i < area.areaVertices.size(); ++i) {
            for (size_t c = 0; c < candidates.size(); ++c) {
                if (IsRetired(candidates[c]))
                    continue;
                const auto other = m_FaceAreas.find(candidates[c]);
                const int* corners = m_Faces[static_cast<size_t>(candidates[c])].corners;
                // A candidate without an area was not cut, so its three corners are its only
                // vertices.
                const bool holds = other != m_FaceAreas.end()
                    ? Contains(other->second.areaVertices, area.areaVertices[i])
                    : (corners[0] == area.areaVertices[i] || corners[1] == area.areaVertices[i]
                       || corners[2] == area.areaVertices[i]);
                if (holds)
                    holders[i].push_back(c);
            }
        }
        for (size_t i = 0; i < area.areaVertices.size(); ++i) {
            for (size_t j = i + 1; j < area.areaVertices.size(); ++j) {
                const int x = area.areaVertices[i];
                const int y = area.areaVertices[j];
                for (size_t c : holders[i]) {
                    if (!Contains(std::vector<int>(holders[j].begin(), holders[j].end()), static_cast<int>(c)))
                        continue;
                    int edge = -1;
                    const bool exists = EdgeExists(x, y, &edge);
                    // Coplanar faces meet in a whole area and not in a line, so two common
                    // vertices alone prove nothing and joining them could draw a diagonal. The
                    // segment divides this face only where it is a piece of the other face's
                    // boundary. It may be a piece of this face's boundary too;
                    // PrepareFaceDataForTriangulation drops it then.
                    if (coplanar[c]) {
                        const auto other = m_FaceAreas.find(candidates[c]);
                        if (!exists || other == m_FaceAreas.end() || !Contains(other->second.boundaryEdges, edge))
                            continue;
                    } else if (exists && Contains(area.boundaryEdges, edge)) {
                        continue;
                    }
                    area.insideEdges.push_back(AddEdge(x, y));
                    // One candidate that holds both vertices is enough; others would give the same
                    // edge again.
                    break;
                }
            }
        }
        std::sort(area.insideEdges.begin(), area.insideEdges.end());
        area.insideEdges.erase(std::unique(area.insideEdges.begin(), area.insideEdges.end()), area.insideEdges.end());
    }
    // This has to be a second pass over the faces. The first one compares a face with the
    // areaVertices of its candidates, so taking vertices out face by face would hide common points
    // from the faces that come later.
    for (auto& [face, area] : m_FaceAreas) {
        for (const std::vector<int>* edges : {&area.insideEdges, &area.boundaryEdges}) {
            for (int edge : *edges) {
                if (area.areaVertices.empty())
                    break;
                RemoveOnce(area.areaVertices, m_Edges[static_cast<size_t>(edge)].firstVertex);
                RemoveOnce(area.areaVertices, m_Edges[static_cast<size_t>(edge)].secondVertex);
            }
        }
    }
}

// Sorts the cut segments of each face and then traces its areas. Segments that are part of the
// boundary are dropped, those with an end on the boundary go into insideLinks in both directions,
// and the rest stay in insideEdges, where PrepareFaceAreas either joins them to a link or treats
// them as closed loops. The first face that fails ends the whole stage.
bool GeometryJobBoolean::PrepareFaceDataForTriangulation()
{
    for (auto& [face, area] : m_FaceAreas) {
        std::vector<int> kept;
        for (int edge : area.insideEdges) {
            if (Contains(area.boundaryEdges, edge))
                continue;
            const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
            if (Contains(area.boundaryPolygon, e.firstVertex) || Contains(area.boundaryPolygon, e.secondVertex)) {
                area.insideLinks[e.firstVertex].insert(e.secondVertex);
                area.insideLinks[e.secondVertex].insert(e.firstVertex);
                continue;
            }
            kept.push_back(edge);
        }
        area.insideEdges = kept;
        if (!PrepareFaceAreas(face)) {
            Utils::WriteLog("GeometryJobBoolean::PrepareFaceDataForTriangulation PrepareFaceArea error");
            return false;
        }
    }
    return true;
}

// The points are projected first because vertices may lie off the plane by up to the tolerance,
// which on short edges would bend the angle noticeably.
double GeometryJobBoolean::TurnMeasure(int previous, int current, int next, const Math::PlaneD& plane) const
{
    return Turn(plane.ProjectPoint(Position(previous)), plane.ProjectPoint(Position(current)),
                plane.ProjectPoint(Position(next)), plane.normal);
}

// Picks the step with the largest measure, which is the tightest turn from the way back, so that
// the walk keeps to the border of one area and does not cross into the next. Of two steps
// measuring 0 and -1 the right-angled one wins over going straight on. Returns false when no step
// leaves the vertex.
bool GeometryJobBoolean::PrepareFaceGetNextAreaEdge(BooleanFaceArea& area, int previous, int current,
                                                    const Math::PlaneD& plane, int& next) const
{
    const auto it = area.areaGraph.find(current);
    if (it == area.areaGraph.end() || it->second.empty())
        return false;
    bool found = false;
    double best = 0.0;
    for (int candidate : it->second) {
        if (candidate == previous)
            continue;
        const double measure = TurnMeasure(previous, current, candidate, plane);
        if (!found || measure > best) {
            best = measure;
            next = candidate;
            found = true;
        }
    }
    // At a dead end the way back is the last step left. Taking it lets the walk return from a
    // segment that ends inside the face.
    if (!found)
        next = previous;
    return found || it->second.count(previous) != 0;
}

// Divides a face into closed areas by walking a graph of directed steps. Boundary steps exist in
// the face's winding alone and inside steps in both directions, so a cut segment serves the areas
// on its two sides. With corners 0, 1, 2 and a cut from 0 to vertex 3 on the side 1-2, the walk
// gives 0, 1, 3 and then 0, 3, 2. Loops and lone vertices that do not touch the boundary are
// merged in afterwards.
bool GeometryJobBoolean::PrepareFaceAreas(int face)
{
    const auto found = m_FaceAreas.find(face);
    if (found == m_FaceAreas.end()) {
        Utils::WriteLog(" GeometryJobBoolean::PrepareFaceAreas face not found error");
        return false;
    }
    BooleanFaceArea& area = found->second;
    if (area.boundaryPolygon.empty()) {
        Utils::WriteLog("GeometryJobBoolean::PrepareFaceArea 0 size %d %d %d", face,
                        static_cast<int>(area.boundaryPolygon.size()), static_cast<int>(area.boundaryEdges.size()));
        return false;
    }
    std::map<int, std::set<int>>& graph = area.areaGraph;
    const std::vector<int>& polygon = area.boundaryPolygon;
    // One direction only: with the steps back as well, the outside of the face would be traced as
    // an area.
    for (size_t i = 0; i < polygon.size(); ++i)
        graph[polygon[i]].insert(polygon[(i + 1) % polygon.size()]);
    for (const auto& [x, ys] : area.insideLinks) {
        for (int y : ys) {
            graph[x].insert(y);
            graph[y].insert(x);
            // Follows the link inwards and moves every segment connected to it from insideEdges
            // into the graph. What is left in insideEdges afterwards has no connection to the
            // boundary.
            std::vector<int> reached{y, x};
            while (!reached.empty()) {
                const int vertex = reached.back();
                reached.pop_back();
                for (auto it = area.insideEdges.begin(); it != area.insideEdges.end();) {
                    const Math::MeshEdge& e = m_Edges[static_cast<size_t>(*it)];
                    if (e.firstVertex != vertex && e.secondVertex != vertex) {
                        ++it;
                        continue;
                    }
                    const int far = e.firstVertex == vertex ? e.secondVertex : e.firstVertex;
                    graph[vertex].insert(far);
                    graph[far].insert(vertex);
                    reached.push_back(far);
                    it = area.insideEdges.erase(it);
                }
            }
        }
    }
    const Math::PlaneD plane = FacePlaneReversed(face);
    // Vertices without steps are taken out at once, because the tracing ends when the graph is
    // empty.
    const auto removeStep = [&graph](int from, int to) {
        const auto it = graph.find(from);
        if (it == graph.end())
            return;
        it->second.erase(to);
        if (it->second.empty())
            graph.erase(it);
    };
    while (!graph.empty()) {
        const int first = graph.begin()->first;
        if (graph.begin()->second.empty()) {
            graph.erase(graph.begin());
            continue;
        }
        // Any remaining step can start a loop, since it borders an area not yet traced. The lowest
        // indices are taken, so the result does not vary from run to run.
        std::vector<int> loop{first, *graph.begin()->second.begin()};
        removeStep(first, loop[1]);
        int previous = first;
        int current = loop[1];
        // Every step removes one directed step of the graph, so the walk ends.
        for (;;) {
            int next = 0;
            if (!PrepareFaceGetNextAreaEdge(area, previous, current, plane, next)) {
                Utils::WriteLog("GeometryJobBoolean::PrepareFaceAreas PrepareFaceGetNextAreaEdge error");
                return false;
            }
            removeStep(current, next);
            if (next == loop.front()) {
                area.areas.push_back(loop);
                break;
            }
            // The walk came back to a vertex in the middle of the loop: the part from there on is
            // closed and becomes an area of its own. From 0, 4, 5, 6 with next 4, the area 4, 5, 6
            // is split off and the walk goes on from 4, reached from 0. A dead end leaves in the
            // same way as an area of two vertices, which CleanPolygon later turns into nothing.
            const auto again = std::find(loop.begin() + 1, loop.end(), next);
            if (again != loop.end()) {
                area.areas.emplace_back(again, loop.end());
                loop.erase(again + 1, loop.end());
                if (loop.size() <= 1) {
                    Utils::WriteLog("GeometryJobBoolean::PrepareFaceAreas PrepareFaceGetNextAreaEdge something goes "
                                    "wrong during copying of area");
                    return false;
                }
                current = loop.back();
                previous = loop[loop.size() - 2];
                continue;
            }
            loop.push_back(next);
            previous = current;
            current = next;
        }
    }
    // These segments touch neither the boundary nor a link, so they must close among themselves.
    // They have to be merged before the lone vertices, which may lie inside one of the loops.
    if (!area.insideEdges.empty()) {
        std::vector<std::vector<int>> loops;
        if (!ConnectInsideEdgesIntoLists(area, loops)) {
            Utils::WriteLog("GeometryJobBoolean::PrepareFaceAreas ConnectInsideEdgesIntoLists error 1");
            return false;
        }
        if (!MergeFaceAreasAndInsideAreas(area, loops, plane)) {
            Utils::WriteLog("GeometryJobBoolean::PrepareFaceAreas ConnectInsideEdgesIntoLists error 2");
            return false;
        }
    }
    if (!area.areaVertices.empty() && !MergeFaceAreasAndInsideVertices(area, plane)) {
        Utils::WriteLog("GeometryJobBoolean::PrepareFaceAreas MergeFaceAreasAndInsideVertices error for face %d", face);
        return false;
    }
    return true;
}

// Chains the remaining segments end to end into closed loops, using up insideEdges. The winding of
// a loop follows from the direction of its first edge and is arbitrary, so the merge has to set
// it. A chain that finds no further segment before it closes is an error.
bool GeometryJobBoolean::ConnectInsideEdgesIntoLists(BooleanFaceArea& area, std::vector<std::vector<int>>& loops)
{
    std::list<int> edges(area.insideEdges.begin(), area.insideEdges.end());
    area.insideEdges.clear();
    while (!edges.empty()) {
        const Math::MeshEdge& first = m_Edges[static_cast<size_t>(edges.front())];
        edges.pop_front();
        std::vector<int> loop{first.firstVertex, first.secondVertex};
        while (loop.back() != loop.front()) {
            const int last = loop.back();
            const auto it = std::find_if(edges.begin(), edges.end(), [this, last](int edge) {
                const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
                return e.firstVertex == last || e.secondVertex == last;
            });
            if (it == edges.end()) {
                Utils::WriteLog("ERROR: Can not find next inside vertex [vertex %d]", last);
                return false;
            }
            const Math::MeshEdge& e = m_Edges[static_cast<size_t>(*it)];
            loop.push_back(e.firstVertex == last ? e.secondVertex : e.firstVertex);
            edges.erase(it);
        }
        // The walk ends on the starting vertex; polygons are stored without repeating it.
        loop.pop_back();
        loops.push_back(loop);
    }
    return true;
}

// Tells the winding of a polygon by summing the triangles between its edges and the centroid,
// which gives twice the area vector, also for polygons that are not convex. The square (0,0),
// (1,0), (1,1), (0,1) with normal (0,0,1) adds four times -0.5, so it is not positive. The sign is
// meant for comparing two polygons on the same plane. Empty polygons and those without area count
// as positive.
bool GeometryJobBoolean::IsPositive(const std::vector<int>& polygon, const Math::PlaneD& plane) const
{
    if (polygon.empty())
        return true;
    Math::VectorD centroid;
    for (int vertex : polygon)
        centroid += Position(vertex);
    centroid *= 1.0 / static_cast<double>(polygon.size());
    Math::VectorD sum;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Math::VectorD& previous = Position(polygon[(i + polygon.size() - 1) % polygon.size()]);
        const Math::VectorD& current = Position(polygon[i]);
        sum += (previous - current).Cross(centroid - current);
    }
    return sum.Dot(plane.normal) >= 0.0;
}

// Joins a loop to an area by a bridge walked in both directions, so that ear clipping can treat
// both as one polygon. Area 0, 1, 2, 3 and loop 7, 8, 9 bridged between 1 and 8 give 0, 1, 8, 9,
// 7, 8, 1, 2, 3. The loop must wind against the area when it comes in. The first pair of vertices
// that fits is used; when none does, the area is left as it was.
bool GeometryJobBoolean::BridgeIntoArea(std::vector<int>& area, const std::vector<int>& loop,
                                        const Math::PlaneD& plane, bool testLoopEdges) const
{
    const auto crossesAny = [this, &plane](const std::vector<int>& polygon, int a, int l) {
        const Math::VectorD pa = plane.ProjectPoint(Position(a));
        const Math::VectorD pl = plane.ProjectPoint(Position(l));
        for (size_t i = 0; i < polygon.size(); ++i) {
            const int u = polygon[i];
            const int v = polygon[(i + 1) % polygon.size()];
            // Edges ending at the bridge's own vertices meet it there, which SegmentsCross would
            // report as a crossing, and no bridge would ever pass.
            if (u == a || u == l || v == a || v == l)
                continue;
            if (SegmentsCross(pa, pl, plane.ProjectPoint(Position(u)), plane.ProjectPoint(Position(v))))
                return true;
        }
        return false;
    };
    const size_t n = area.size();
    for (size_t i = 0; i < n; ++i) {
        const int a = area[i];
        // Neighbours are taken by position and not by vertex: after an earlier bridge a vertex
        // stands in the area twice, with a different corner each time.
        const int predecessor = area[(i + n - 1) % n];
        const int successor = area[(i + 1) % n];
        const double limit = TurnMeasure(predecessor, a, successor, plane);
        for (size_t j = 0; j < loop.size(); ++j) {
            const int l = loop[j];
            // The bridge must leave through the inside of the corner. With a right-angled convex
            // corner the limit is 0, so l has to measure between 0 and 1; a lower value points
            // outside the area.
            if (TurnMeasure(predecessor, a, l, plane) < limit || crossesAny(area, a, l)
                || (testLoopEdges && crossesAny(loop, a, l)))
                continue;
            std::vector<int> bridged(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            for (size_t k = 0; k < loop.size(); ++k)
                bridged.push_back(loop[(j + k) % loop.size()]);
            // A loop of several vertices has to return to l before the way back to a. A single
            // vertex is its own return and must not be doubled.
            if (loop.size() > 1)
                bridged.push_back(l);
            bridged.push_back(a);
            bridged.insert(bridged.end(), area.begin() + static_cast<std::ptrdiff_t>(i) + 1, area.end());
            area = std::move(bridged);
            return true;
        }
    }
    return false;
}

// Gives each inside loop its two roles: wound against the area it is a hole in the polygon that
// holds it, and wound like the area it becomes an area of its own. Returns false when there is no
// area, no holder or no possible bridge.
bool GeometryJobBoolean::MergeFaceAreasAndInsideAreas(BooleanFaceArea& area, std::vector<std::vector<int>>& loops,
                                                      const Math::PlaneD& plane)
{
    if (area.areas.empty())
        return false;
    // With one area and one loop there is nothing to search for, so the containment tests are
    // skipped.
    if (area.areas.size() == 1 && loops.size() == 1) {
        std::vector<int>& loop = loops.front();
        if (IsPositive(loop, plane) == IsPositive(area.areas.front(), plane))
            std::reverse(loop.begin(), loop.end());
        if (!BridgeIntoArea(area.areas.front(), loop, plane, true)) {
            Utils::WriteLog("Error can not merge areas");
            return false;
        }
        // The bridge has copied the loop as a hole; turned back, it is the area inside that hole.
        std::reverse(loop.begin(), loop.end());
        area.areas.push_back(loop);
        return true;
    }
    const bool positive = IsPositive(area.areas.front(), plane);
    for (std::vector<int>& loop : loops) {
        if (IsPositive(loop, plane) != positive)
            std::reverse(loop.begin(), loop.end());
    }
    // Counts the loops passed over as nested, across all rounds. With 3 loops the limit is 6, and
    // the seventh such loop ends the merge.
    const size_t limit = loops.size() * 2;
    size_t skips = 0;
    while (!loops.empty()) {
        size_t chosen = loops.size();
        for (size_t i = 0; i < loops.size() && chosen == loops.size(); ++i) {
            bool nested = false;
            // Outer loops go first: a loop is taken when its first vertex lies in no other loop
            // still waiting. One vertex is enough for loops that do not cross each other.
            for (size_t j = 0; j < loops.size() && !nested; ++j)
                nested = j != i && IsInsidePolygon(Position(loops[i].front()), loops[j], plane);
            if (!nested)
                chosen = i;
            else if (++skips > limit) {
                Utils::WriteLog("Error MergeFaceAreasAndInsideAreas degenerate (?)");
                return false;
            }
        }
        // Each waiting loop lies inside another one, as with loops that overlap, so there is no
        // outermost one to begin with.
        if (chosen == loops.size()) {
            Utils::WriteLog("Error MergeFaceAreasAndInsideAreas degenerate (?)");
            return false;
        }
        std::vector<int> loop = loops[chosen];
        loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(chosen));
        const auto holder = std::find_if(area.areas.begin(), area.areas.end(), [&](const std::vector<int>& polygon) {
            return IsInsidePolygon(Position(loop.front()), polygon, plane);
        });
        if (holder == area.areas.end()) {
            Utils::WriteLog("Error can not find merge area");
            return false;
        }
        std::reverse(loop.begin(), loop.end());
        if (!BridgeIntoArea(*holder, loop, plane, true)) {
            Utils::WriteLog("Error can not merge areas");
            return false;
        }
        std::reverse(loop.begin(), loop.end());
        // Placed at the front so that the search for a holder meets the inner area before the one
        // around it: a loop nested in this one is then bridged into this one.
        area.areas.insert(area.areas.begin(), loop);
    }
    return true;
}

// Bridges each lone vertex into the area that holds it, as a step out and back: vertex 5 at corner
// 1 turns 0, 1, 2, 3 into 0, 1, 5, 1, 2, 3. The areas change as it goes, so a later vertex can be
// bridged to an earlier one. The list is emptied when all have found their place.
bool GeometryJobBoolean::MergeFaceAreasAndInsideVertices(BooleanFaceArea& area, const Math::PlaneD& plane)
{
    for (int vertex : area.areaVertices) {
        const auto holder = std::find_if(area.areas.begin(), area.areas.end(), [&](const std::vector<int>& polygon) {
            return IsInsidePolygon(Position(vertex), polygon, plane);
        });
        if (holder == area.areas.end()) {
            Utils::WriteLog("Error. Can not find vertices parent area");
            return false;
        }
        if (!BridgeIntoArea(*holder, {vertex}, plane, false)) {
            Utils::WriteLog("Error during merging vertices");
            return false;
        }
    }
    area.areaVertices.clear();
    return true;
}

// Looks for a stretch of consecutive vertices that both areas have in the same direction and cuts
// it out of both. Areas 1, 2, 3, 4 and 2, 3, 4, 5 share the run 2, 3, 4; they keep 4, 1, 2 and 2,
// 4, 5, so the line between 2 and 4 becomes a side of all three. Each success takes at least one
// vertex from both areas, which lets the caller repeat the call until it returns false.
bool GeometryJobBoolean::ExtractCommonRun(std::vector<int>& first, std::vector<int>& second, std::vector<int>& run,
                                          const Math::PlaneD& plane) const
{
    const int n1 = static_cast<int>(first.size());
    const int n2 = static_cast<int>(second.size());
    if (n1 < 3 || n2 < 3)
        return false;
    // Offsets run below zero and past the end while the run grows; the second modulo is needed
    // because % keeps the sign of a negative index.
    const auto wrap = [](int index, int n) { return ((index % n) + n) % n; };
    for (int i = 0; i < n1; ++i) {
        const auto match = std::find(second.begin(), second.end(), first[static_cast<size_t>(i)]);
        if (match == second.end())
            continue;
        const int j = static_cast<int>(match - second.begin());
        // Run ends on both areas: forward (successor) and backward (predecessor) offsets.
        int forward1 = i + 1, forward2 = j + 1, back1 = i - 1, back2 = j - 1;
        // Starts at three, for the matched vertex and one neighbour on each side still to be
        // confirmed below. It stops the growth before the run could go round the smaller area more
        // than once.
        int length = 3;
        if (n1 > 3) {
            bool grew = true;
            while (grew && length < n1 && length < n2) {
                grew = false;
                if (first[static_cast<size_t>(wrap(forward1, n1))] == second[static_cast<size_t>(wrap(forward2, n2))]) {
                    ++forward1;
                    ++forward2;
                    ++length;
                    grew = true;
                } else if (first[static_cast<size_t>(wrap(back1, n1))] == second[static_cast<size_t>(wrap(back2, n2))]) {
                    --back1;
                    --back2;
                    ++length;
                    grew = true;
                }
            }
        }
        // The growth leaves the offsets one place past the last match, unless the length stopped
        // it. An end that does not match is drawn back. forward2 is not needed any more, while
        // back2 still finds the run in the second area.
        if (first[static_cast<size_t>(wrap(forward1, n1))] != second[static_cast<size_t>(wrap(forward2, n2))])
            --forward1;
        if (first[static_cast<size_t>(wrap(back1, n1))] != second[static_cast<size_t>(wrap(back2, n2))]) {
            ++back1;
            ++back2;
        }
        const int steps = forward1 - back1;
        // Fewer than two steps enclose nothing, and a run of n1 steps would come back to its own
        // first vertex.
        if (steps < 2 || steps >= n1)
            continue;
        run.clear();
        for (int k = back1; k <= forward1; ++k)
            run.push_back(first[static_cast<size_t>(wrap(k, n1))]);
        // The run bounds an area both share only when it turns as both areas do: one that turns
        // the other way than an area bounds a notch outside it, and the areas of faces that face
        // each other turn opposite ways (what they share leaves by classification).
        const bool turn = IsPositive(run, plane);
        if (turn != IsPositive(first, plane) || turn != IsPositive(second, plane))
            continue;
        // The inner vertices leave both areas.
        std::vector<int> keptFirst;
        // Goes from the run's last vertex round to its first, so both ends stay and the steps - 1
        // vertices between them go. Two equal triangles keep two vertices each this way, and both
        // areas are emptied below.
        for (int k = forward1; k < back1 + n1 + 1 && static_cast<int>(keptFirst.size()) < n1 - (steps - 1); ++k)
            keptFirst.push_back(first[static_cast<size_t>(wrap(k, n1))]);
        std::vector<int> keptSecond;
        for (int k = 0; k < n2; ++k) {
            // Measures the position from the run's second vertex, so offsets 0 to steps - 2 are
            // the inner vertices. In the example with 2, 3, 4, 5 this is vertex 3 alone.
            const int offset = wrap(k - (back2 + 1), n2);
            if (offset >= steps - 1)
                keptSecond.push_back(second[static_cast<size_t>(k)]);
        }
        first = keptFirst.size() >= 3 ? keptFirst : std::vector<int>();
        second = keptSecond.size() >= 3 ? keptSecond : std::vector<int>();
        return true;
    }
    return false;
}

// Takes what coplanar faces of both operands share out of their areas and triangulates it once, as
// faces of the first one, noted in m_SharedFaces. It has to run before PrepareFaceDataTriangulate,
// or the shared parts would be built from both sides. A pair comes up again from its other face,
// but by then the common runs are gone.
void GeometryJobBoolean::PrepareFaceDataTriangulateParallelFaces()
{
    std::vector<int> candidates;
    std::vector<bool> coplanar;
    std::vector<int> run;
    for (auto& [face, area] : m_FaceAreas) {
        FindCandidateFaces(face, candidates, coplanar);
        const Math::PlaneD plane = FacePlaneReversed(face);
        for (size_t c = 0; c < candidates.size(); ++c) {
            const auto other = m_FaceAreas.find(candidates[c]);
            // Faces made in this loop can be found as candidates through the connections of their
            // vertices. They have no area and are skipped here.
            if (!coplanar[c] || other == m_FaceAreas.end())
                continue;
            for (std::vector<int>& mine : area.areas) {
                for (std::vector<int>& theirs : other->second.areas) {
                    while (ExtractCommonRun(mine, theirs, run, plane)) {
                        const std::vector<int> cleaned = CleanPolygon(run);
                        if (cleaned.size() < 3)
                            continue;
                        // AddFace appends, so the faces from this index to the end are exactly
                        // those the call makes, even when it stops early.
                        const int first = static_cast<int>(m_Faces.size());
                        Triangulate2D(cleaned, face, plane);
                        for (int made = first; made < static_cast<int>(m_Faces.size()); ++made)
                            m_SharedFaces.insert(made);
                    }
                }
            }
        }
    }
}

// Triangulates what is left of each area once the shared runs are out. Areas emptied by
// ExtractCommonRun come back empty from CleanPolygon and are passed over.
void GeometryJobBoolean::PrepareFaceDataTriangulate()
{
    for (auto& [face, area] : m_FaceAreas) {
        const Math::PlaneD plane = FacePlaneReversed(face);
        for (size_t i = 0; i < area.areas.size(); ++i) {
            const std::vector<int> cleaned = CleanPolygon(area.areas[i]);
            if (!cleaned.empty())
                Triangulate2D(cleaned, face, plane);
        }
    }
}

// Removes what would give faces without area: repeated neighbours and steps out to a vertex and
// straight back. From 4, 7, 7, 8, 7, 9, 4 first the double 7 and the closing 4 go, then the step
// to 8 and back, which leaves 4, 7, 9. Fewer than three vertices give an empty polygon.
std::vector<int> GeometryJobBoolean::CleanPolygon(const std::vector<int>& area)
{
    if (area.size() < 3)
        return {};
    std::vector<int> polygon;
    for (int vertex : area) {
        if (polygon.empty() || polygon.back() != vertex)
            polygon.push_back(vertex);
    }
    if (polygon.size() > 1 && polygon.back() == polygon.front())
        polygon.pop_back();
    bool changed = true;
    // Starts over after each removal, since taking out one step can bring the next one together:
    // x, y, z, y, x first loses z and then y.
    while (changed && polygon.size() >= 3) {
        changed = false;
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
            if (polygon[i] == polygon[(i + 2) % n]) {
                // x, y, x: drop y and the repeated x.
                const size_t middle = (i + 1) % n;
                const size_t repeat = (i + 2) % n;
                // The larger index goes first so that the smaller one stays valid. At the end of
                // the polygon the repeated vertex wraps round to index 0 and is the smaller one.
                polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(std::max(middle, repeat)));
                polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(std::min(middle, repeat)));
                changed = true;
                break;
            }
        }
    }
    return polygon.size() < 3 ? std::vector<int>() : polygon;
}

// Cuts the polygon into triangles by ear clipping on a ring of linked nodes: n vertices give n - 2
// faces, entered through AddFace under the parent. The polygon has to wind like the parent and
// come from CleanPolygon. On failure the faces made up to then stay in the mesh.
bool GeometryJobBoolean::Triangulate2D(const std::vector<int>& polygon, int parent, const Math::PlaneD& plane)
{
    struct Node
    {
        Math::VectorD point;
        int vertex;
        double measure;
        int previous;
        int next;
    };
    std::vector<Node> nodes;
    try {
        nodes.resize(polygon.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i)
        nodes[static_cast<size_t>(i)] = {plane.ProjectPoint(Position(polygon[static_cast<size_t>(i)])),
                                         polygon[static_cast<size_t>(i)], 0.0, (i + n - 1) % n, (i + 1) % n};
    const auto rawMeasure = [&nodes, &plane](int index) {
        const Node& node = nodes[static_cast<size_t>(index)];
        return Turn(nodes[static_cast<size_t>(node.previous)].point, node.point, nodes[static_cast<size_t>(node.next)].point,
                    plane.normal);
    };
    // Raises a corner by 2 for each neighbour that is within about ten degrees of straight. As the
    // plain measure ends at 1, a right-angled corner (0) beside a straight one gets 2 and is
    // clipped before any corner without such a neighbour. This bends the straight corner, which
    // clipped on its own would give a sliver.
    const auto measure = [&](int index) {
        double m = rawMeasure(index);
        if (m > -0.9848) {
            for (int neighbour : {nodes[static_cast<size_t>(index)].next, nodes[static_cast<size_t>(index)].previous}) {
                const double other = rawMeasure(neighbour);
                if (other > -1.0152 && other < -0.9848)
                    m += 2.0;
            }
        }
        nodes[static_cast<size_t>(index)].measure = m;
    };
    // The measure looks at neighbours of neighbours, so it can start only once the whole ring is
    // linked.
    for (int i = 0; i < n; ++i)
        measure(i);
    int head = 0;
    int remaining = n;
    std::vector<int> order;
    // Runs down to the last three nodes, which are clipped like any other ear and leave two
    // behind.
    while (remaining >= 3) {
        order.clear();
        int index = head;
        for (int k = 0; k < remaining; ++k) {
            order.push_back(index);
            index = nodes[static_cast<size_t>(index)].next;
        }
        // Sharp corners and those beside straight ones come first. The stable sort keeps ring
        // order among equal measures, so the same polygon gives the same faces.
        std::stable_sort(order.begin(), order.end(), [&nodes](int a, int b) {
            return nodes[static_cast<size_t>(a)].measure > nodes[static_cast<size_t>(b)].measure;
        });
        bool clipped = false;
        for (int candidate : order) {
            const Node& node = nodes[static_cast<size_t>(candidate)];
            const int previous = node.previous;
            const int next = node.next;
            const std::vector<int> ear{nodes[static_cast<size_t>(previous)].vertex, node.vertex,
                                       nodes[static_cast<size_t>(next)].vertex};
            // A reflex corner never makes an ear: clipping it would fold the area over.
            bool rejected = node.measure < -1.0152;
            // An ear is refused when another vertex of the ring lies in it, as its triangle would
            // cover part of the outside. Vertices with the same index as an ear corner are left
            // out: bridges put a vertex into the ring twice, and the copy would block its own ear.
            for (int other = nodes[static_cast<size_t>(next)].next; other != previous && !rejected;
                 other = nodes[static_cast<size_t>(other)].next) {
                const int vertex = nodes[static_cast<size_t>(other)].vertex;
                if (!Contains(ear, vertex))
                    rejected = IsInsidePolygon(Position(vertex), ear, plane);
            }
            if (rejected)
                continue;
            if (!AddFace(parent, ear[0], ear[1], ear[2])) {
                Utils::WriteLog("GeometryJobBoolean::Triangulate2D add face error");
                return false;
            }
            nodes[static_cast<size_t>(previous)].next = next;
            nodes[static_cast<size_t>(next)].previous = previous;
            // The head must stay on the ring, as the next round collects the nodes from there.
            if (candidate == head)
                head = next;
            --remaining;
            // Both neighbours have a new corner now, so their measures are taken again before the
            // next sort.
            measure(previous);
            measure(next);
            clipped = true;
            break;
        }
        if (!clipped) {
            Utils::WriteLog("Error Can not triangulate area");
            return false;
        }
    }
    return true;
}

// Appends a face made by the cut, with the operand side of its parent, not yet classified, and
// enters it into the connections of its vertices. Two equal corners are logged but do not stop it.
// Returns false when memory or the connection data fail, and the face may then be entered in part.
bool GeometryJobBoolean::AddFace(int parent, int a, int b, int c)
{
    if (a == b || b == c || a == c)
        Utils::WriteLog("GeometryJobBoolean::AddFace wrong face vertices");
    // A reference into m_Faces, which the push_back below may move; it has to be read completely
    // before.
    const WorkFace& source = m_Faces[static_cast<size_t>(parent)];
    WorkFace face(a, b, c, WorkFace::Unclassified);
    face.mark = source.mark;
    // Just the low eight bits are taken over from the parent; higher flags start cleared on the
    // new face.
    face.flags = static_cast<uint16_t>(source.flags & 0xFF);
    try {
        m_Faces.push_back(face);
        // The edge list is indexed by face as well, so it has to grow together with m_Faces before
        // the corners are entered below.
        m_FaceEdges.push_back({0, 0, 0});
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobBoolean::AddFace memory error 1 ");
        return false;
    }
    const int index = static_cast<int>(m_Faces.size()) - 1;
    for (int k = 0; k < 3; ++k) {
        if (!AddVerticesBelongingToFaceAndEdgesData(index, k))
            return false;
    }
    try {
        m_NewFaceParents[index] = parent;
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobBoolean::AddFace memory error 2");
        return false;
    }
    return true;
}

} // namespace Tovo::Geometry

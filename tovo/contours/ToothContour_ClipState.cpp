// The clip record of one contour point: the plane along its segment, the test of the cut it makes
// and the cut itself.
#include "tovo/contours/ToothContourClipState.h"
#include "tovo/utils/Log.h"

#include <cfloat>
#include <cstdlib>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;

constexpr double SideTolerance = DBL_EPSILON;
// Smallest length of a usable normal.
constexpr double NormalLimit = 0.0001;

VectorD Unit(VectorD v)
{
    v.Normalize();
    return v;
}

VectorD Position(const ToothContourClipState::Vertices& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

// The cut edge between the two split vertices of a face, running along the front polygon's walk
// (faces wound as the scene's meshes are): every cut edge has the same facing, and a plane tilted
// toward the surface normal chains its pieces from the segment start toward its end.
MeshEdge OrderedCut(const std::vector<int>& frontPolygon, int s1, int s2)
{
    // The cut runs from the split where the walk leaves the front to the split where it comes
    // back. With only corner 0 in front the polygon is 0, s01, s20 and the cut is (s01, s20). With
    // only corner 1 in front it is s01, 1, s12: the splits stand two apart, so the pair is turned
    // to (s12, s01).
    int p1 = -1;
    int p2 = -1;
    for (size_t k = 0; k < frontPolygon.size(); ++k) {
        if (frontPolygon[k] == s1)
            p1 = static_cast<int>(k);
        if (frontPolygon[k] == s2)
            p2 = static_cast<int>(k);
    }
    if (std::abs(p1 - p2) == 1)
        return MeshEdge(s1, s2);
    return MeshEdge(s2, s1);
}

bool SameEdge(const MeshEdge& edge, int a, int b)
{
    return (edge.firstVertex == a && edge.secondVertex == b) || (edge.firstVertex == b && edge.secondVertex == a);
}

// Whether p lies between the planes one unit past the segment's two ends.
bool InsideSlab(const PlaneD& past, const PlaneD& before, const VectorD& p)
{
    // The two planes face away from each other, so a point between them is in front of neither,
    // and a point beyond one end is in front of one only.
    return past.IsInFront(p, SideTolerance) == before.IsInFront(p, SideTolerance);
}

// Whether the side flags put one or two of the face's corners in front of the plane.
bool Straddles(const WorkFace& face, const ToothContourClipState::Vertices& vertices)
{
    // Adds up link, so MarkSides must have set it to 0 or 1 for these corners, and for the plane
    // at hand.
    int front = 0;
    for (int corner : face.corners)
        front += vertices[static_cast<size_t>(corner)].link;
    return front == 1 || front == 2;
}

// Appends a face of the cut: smooth, zero normal, not removed, with the label given.
void AppendCutFace(ToothContourClipState::Faces& faces, std::vector<int>& candidates, int a, int b, int c,
                   uint8_t label)
{
    WorkFace face(a, b, c, WorkFace::Unclassified);
    face.flags = Geometry::Face::SmoothFlag;
    face.label = label;
    // push_back may move the whole list, so callers must hold their face as a copy, not as a
    // reference. Adding the index to the candidates lets later cuts find the new face.
    faces.push_back(face);
    candidates.push_back(static_cast<int>(faces.size()) - 1);
}

// Appends the faces of a polygon of three or four corners: (p0, p1, p2) and (p2, p3, p0).
void AppendPolygon(ToothContourClipState::Faces& faces, std::vector<int>& candidates, const std::vector<int>& p,
                   uint8_t label)
{
    if (p.size() >= 3)
        AppendCutFace(faces, candidates, p[0], p[1], p[2], label);
    if (p.size() == 4)
        AppendCutFace(faces, candidates, p[2], p[3], p[0], label);
}

} // namespace

ToothContourClipState::ToothContourClipState(const ToothContourClipState& other)
{
    *this = other;
}

ToothContourClipState& ToothContourClipState::operator=(const ToothContourClipState& other)
{
    // Needed for more than speed: without it a self-assignment would clear the two face normals
    // below.
    if (this == &other)
        return *this;
    m_SegmentStart = other.m_SegmentStart;
    m_SegmentEnd = other.m_SegmentEnd;
    // The face normals are not carried over. A copy that is prepared without a new SetSegment
    // finds them zero and takes its average normal from the near faces alone, whichever way they
    // face.
    m_StartFaceNormal = VectorD();
    m_EndFaceNormal = VectorD();
    m_StartPlane = other.m_StartPlane;
    m_EndPlane = other.m_EndPlane;
    m_CuttingPlane = other.m_CuttingPlane;
    m_AverageNormal = other.m_AverageNormal;
    m_NeighbourSum = other.m_NeighbourSum;
    m_NearFaces = other.m_NearFaces;
    m_Previous = other.m_Previous;
    m_Next = other.m_Next;
    m_ConstructionPoints = other.m_ConstructionPoints;
    m_CutEdges = other.m_CutEdges;
    m_SplitCache = other.m_SplitCache;
    m_CutSegments = other.m_CutSegments;
    m_StartVertex = other.m_StartVertex;
    m_EndVertex = other.m_EndVertex;
    return *this;
}

// Stores the segment only; no plane is updated. Prepare, BuildInitialPlane and LinkWithNeighbours
// have to run afterwards for the planes to follow.
void ToothContourClipState::SetSegment(const VectorD& start, const VectorD& end, const VectorD& startFaceNormal,
                                       const VectorD& endFaceNormal)
{
    m_SegmentStart = start;
    m_SegmentEnd = end;
    m_StartFaceNormal = startFaceNormal;
    m_EndFaceNormal = endFaceNormal;
}

void ToothContourClipState::TiltCuttingPlane(const VectorD& direction)
{
    // The plane holds the whole segment and the direction. The factor 3 only spreads the three
    // points and does not turn the plane; their order fixes which side is the front. A direction
    // along the segment puts all three points on one line, which defines no plane.
    m_CuttingPlane.SetFromPoints(m_SegmentEnd, m_SegmentStart + direction.Scale(3.0), m_SegmentStart);
}

// The planes, the average normal, the construction points and the two joint vertices stay as they
// are.
void ToothContourClipState::Reset()
{
    m_SplitCache.clear();
    m_CutEdges.clear();
    m_CutSegments.clear();
    m_NearFaces.clear();
}

// Finds the average surface normal along the segment from three samples: its start, middle and
// end. It needs the segment to be set and refills m_NearFaces, which TestClip later walks.
void ToothContourClipState::Prepare(Faces& faces, Vertices& vertices, const std::vector<int>& candidates)
{
    const VectorD along = m_SegmentEnd - m_SegmentStart;
    const double length = along.Length();
    const VectorD u = Unit(along);
    VectorD q[3];
    PlaneD section[3];
    for (int k = 0; k < 3; ++k) {
        q[k] = m_SegmentStart + u.Scale(k * length * 0.5);
        section[k].SetFromPointAndNormal(q[k], along);
    }
    const VectorD f = (m_StartFaceNormal + m_EndFaceNormal).Scale(0.5);
    const bool facing = f.Length() > NormalLimit;

    CollectNearFaces(faces, vertices, candidates, false);
    VectorD sum;
    for (int index : m_NearFaces) {
        const WorkFace& face = faces[static_cast<size_t>(index)];
        const VectorD corners[3] = {Position(vertices, face.corners[0]), Position(vertices, face.corners[1]),
                                    Position(vertices, face.corners[2])};
        const VectorD centroid = (corners[0] + corners[1] + corners[2]).Scale(0.3333333333333333);
        const VectorD normal(face.normal);
        for (int k = 0; k < 3; ++k) {
            const double distance = (centroid - q[k]).Length();
            if (!(distance < 1.0) || (facing && normal.Dot(f) < 0.0))
                continue;
            // Only a face that the section plane runs through counts; equal answers for the three
            // corners mean that it lies on one side.
            const bool front0 = section[k].IsInFront(corners[0], SideTolerance);
            if (front0 == section[k].IsInFront(corners[1], SideTolerance) &&
                front0 == section[k].IsInFront(corners[2], SideTolerance))
                continue;
            // The weight is full up to a distance of 0.1 and then falls: at 0.5 the unit normal is
            // scaled by 0.2. A face may add to the sum once for each sample it meets.
            VectorD contribution = Unit(normal);
            if (distance > 0.1)
                contribution = contribution.Scale(0.1 / distance);
            sum += contribution;
        }
    }
    sum.Normalize();
    // Normals that cancel out, or no face at all, leave the sum near zero; the mean of the end
    // normals then stands in, without being brought to unit length.
    if (facing && sum.Length() < NormalLimit)
        sum = f;
    m_AverageNormal = sum;
}

// Runs after Prepare, whose average normal it reads. The points kept are the same three that
// TiltCuttingPlane uses, in the same order, so the two places must be changed together.
void ToothContourClipState::BuildInitialPlane(bool keepPoints)
{
    if (m_AverageNormal.Length() < NormalLimit)
        Utils::WriteLog("ERROR: Empty clip plane avg normal");
    TiltCuttingPlane(m_AverageNormal);
    if (keepPoints)
        m_ConstructionPoints.insert(m_ConstructionPoints.end(),
                                    {m_SegmentEnd, m_SegmentStart + m_AverageNormal.Scale(3.0), m_SegmentStart});
}

void ToothContourClipState::LinkWithNeighbours(const States& states, bool keepPoints)
{
    // Each joint plane halves the bend between two segments: directions (1, 0, 0) and (0, 1, 0)
    // give the normal (1, 1, 0). The neighbours must have their segments set before this runs, and
    // m_Previous and m_Next must be valid indices into states.
    const VectorD u = Unit(m_SegmentEnd - m_SegmentStart);
    const ToothContourClipState& previous = states[static_cast<size_t>(m_Previous)];
    const ToothContourClipState& next = states[static_cast<size_t>(m_Next)];
    m_StartPlane.SetFromPointAndNormal(m_SegmentStart, u + Unit(previous.m_SegmentEnd - previous.m_SegmentStart));
    m_EndPlane.SetFromPointAndNormal(m_SegmentEnd, u + Unit(next.m_SegmentEnd - next.m_SegmentStart));
    // The planes are kept by point and normal; their three points are placeholders.
    if (keepPoints)
        m_ConstructionPoints.insert(m_ConstructionPoints.end(), 6, VectorD());
}

// Picks candidates with a corner within 2.5 segment lengths of samples that step from the middle
// both ways. The candidates' sideCode serves as the mark, so a face near several samples is taken
// once, and the result follows the order of the candidates.
void ToothContourClipState::CollectNearFaces(Faces& faces, Vertices& vertices, const std::vector<int>& candidates,
                                             bool keepPoints)
{
    m_NearFaces.clear();
    const VectorD along = m_SegmentEnd - m_SegmentStart;
    const double half = along.Length() * 0.5;
    const double radius = along.Length() * 2.5;
    const VectorD middle = (m_SegmentStart + m_SegmentEnd).Scale(0.5);
    for (int index : candidates)
        faces[static_cast<size_t>(index)].sideCode = 0;
    auto near = [&](const WorkFace& face, const VectorD& sample) {
        for (int corner : face.corners) {
            if ((Position(vertices, corner) - sample).Length() < radius)
                return true;
        }
        return false;
    };
    for (int w = 0; w <= 4; ++w) {
        const VectorD offset = along.Scale(static_cast<float>(w * half));
        const VectorD ahead = middle + offset;
        const VectorD behind = middle - offset;
        for (int index : candidates) {
            WorkFace& face = faces[static_cast<size_t>(index)];
            if (!face.split && face.sideCode == 0 && near(face, ahead))
                face.sideCode = 1;
        }
        if (w == 0)
            continue;
        for (int index : candidates) {
            WorkFace& face = faces[static_cast<size_t>(index)];
            if (face.sideCode == 0 && near(face, behind))
                face.sideCode = 1;
        }
    }
    for (int index : candidates) {
        const WorkFace& face = faces[static_cast<size_t>(index)];
        if (face.sideCode != 1)
            continue;
        m_NearFaces.push_back(index);
        if (keepPoints) {
            for (int corner : face.corners)
                m_ConstructionPoints.push_back(Position(vertices, corner));
        }
    }
}

// link belongs to the vertex, not to this record, so marking for another plane overwrites it. That
// is why the test, the check and the cut each mark their faces again before reading it.
void ToothContourClipState::MarkSides(const WorkFace& face, Vertices& vertices) const
{
    for (int corner : face.corners) {
        Geometry::WorkVertex& vertex = vertices[static_cast<size_t>(corner)];
        vertex.link = m_CuttingPlane.IsInFront(vertex.position, SideTolerance) ? 1 : 0;
    }
}

int ToothContourClipState::IndexIn(const States& states) const
{
    // Works only for a record that is an element of states; a copy held elsewhere has no place in
    // that array.
    return static_cast<int>(this - states.data());
}

// A trial cut: it gathers the pieces the plane would make, filters them by their distance from the
// segment and lets SelectCutChain keep the usable run. No face is changed, though the vertices'
// link is. A neighbour that has cut edges must be met, otherwise the answer is false.
bool ToothContourClipState::TestClip(Faces& faces, Vertices& vertices, const States& states)
{
    if (m_NearFaces.empty()) {
        Utils::WriteLog("TestClip nearest faces not found");
        return false;
    }
    m_SplitCache.clear();
    m_CutSegments.clear();
    const size_t firstNew = vertices.size();
    for (int index : m_NearFaces) {
        if (!faces[static_cast<size_t>(index)].split)
            MarkSides(faces[static_cast<size_t>(index)], vertices);
    }
    const ToothContourClipState& previous = states[static_cast<size_t>(m_Previous)];
    const ToothContourClipState& next = states[static_cast<size_t>(m_Next)];
    // A neighbour without cut edges sets no condition, so the first cut of a contour can pass.
    bool matchedPrevious = previous.m_CutEdges.empty();
    bool matchedNext = next.m_CutEdges.empty();
    int startSegment = -1;
    int endSegment = -1;
    for (int index : m_NearFaces) {
        const WorkFace face = faces[static_cast<size_t>(index)];
        if (face.split)
            continue;
        if (!Straddles(face, vertices))
            continue;
        bool touchesPrevious = false;
        bool touchesNext = false;
        std::vector<int> polygon;
        std::vector<int> splits;
        for (int k = 0; k < 3; ++k) {
            const int a = face.corners[k];
            const int b = face.corners[(k + 1) % 3];
            if (vertices[static_cast<size_t>(a)].link == 1)
                polygon.push_back(a);
            if (vertices[static_cast<size_t>(a)].link == vertices[static_cast<size_t>(b)].link)
                continue;
            // Crossing an edge of the neighbour's cut is the joint with it. The first such edge
            // decides; later ones are not looked at.
            if (!matchedPrevious && previous.HasCutEdge(a, b)) {
                matchedPrevious = true;
                touchesPrevious = true;
            }
            if (!matchedNext && next.HasCutEdge(a, b)) {
                matchedNext = true;
                touchesNext = true;
            }
            const int split = GetSplitVertex(a, b, vertices);
            polygon.push_back(split);
            splits.push_back(split);
        }
        if (splits.size() != 2)
            continue;
        const MeshEdge cut = OrderedCut(polygon, splits[0], splits[1]);
        ToothContourCutSegment segment(index);
        segment.firstVertex = cut.firstVertex;
        segment.secondVertex = cut.secondVertex;
        if (!AcceptCutSegment(vertices, segment))
            continue;
        m_CutSegments.push_back(segment);
        const int added = static_cast<int>(m_CutSegments.size()) - 1;
        if (touchesPrevious)
            startSegment = added;
        if (touchesNext)
            endSegment = added;
    }
    // SelectCutChain is called while the trial vertices still exist, as it measures their
    // positions. After the resize the vertex numbers in m_CutSegments point at nothing, and the
    // next steps use only face and onPath.
    const bool usable = matchedPrevious && matchedNext && SelectCutChain(startSegment, endSegment, vertices);
    vertices.resize(firstNew);
    return usable;
}

// One end of the piece inside the slab is enough. For a segment from x = 0 to x = 2 the planes
// stand at -1 and 3, so a piece from 2.8 to 3.5 stays.
bool ToothContourClipState::AcceptCutSegment(const Vertices& vertices, const ToothContourCutSegment& segment) const
{
    const VectorD u = Unit(m_SegmentEnd - m_SegmentStart);
    PlaneD past;
    past.SetFromPointAndNormal(m_SegmentEnd + u, u);
    PlaneD before;
    before.SetFromPointAndNormal(m_SegmentStart - u, -u);
    if (InsideSlab(past, before, Position(vertices, segment.firstVertex)))
        return true;
    if (InsideSlab(past, before, Position(vertices, segment.secondVertex)))
        return true;
    return segment.component >= 0 && static_cast<size_t>(segment.component) < vertices.size() &&
           InsideSlab(past, before, Position(vertices, segment.component));
}

// Reduces m_CutSegments to one chain and marks with onPath the pieces of the shortest path from
// the start to the end. a and e are the indices of the pieces at the joints, -1 for none. False
// means that no usable start, end or path was found.
bool ToothContourClipState::SelectCutChain(int a, int e, const Vertices& vertices)
{
    auto pairOf = [this](int index) {
        return index < 0 ? MeshEdge(-1, -1)
                         : MeshEdge(m_CutSegments[static_cast<size_t>(index)].firstVertex,
                                    m_CutSegments[static_cast<size_t>(index)].secondVertex);
    };
    // The joint pieces are remembered by their vertex pair, because the list is rebuilt below and
    // the indices a and e no longer fit it.
    const MeshEdge startPair = pairOf(a);
    const MeshEdge endPair = pairOf(e);
    auto matches = [](const ToothContourCutSegment& segment, const MeshEdge& pair) {
        return segment.firstVertex == pair.firstVertex && segment.secondVertex == pair.secondVertex;
    };

    // Chain the pieces end to start into components.
    for (ToothContourCutSegment& segment : m_CutSegments) {
        segment.component = 0;
        segment.onPath = 0;
    }
    std::vector<std::vector<int>> chains;
    for (;;) {
        size_t seed = 0;
        while (seed < m_CutSegments.size() && m_CutSegments[seed].component != 0)
            ++seed;
        if (seed == m_CutSegments.size())
            break;
        const int number = static_cast<int>(chains.size()) + 1;
        m_CutSegments[seed].component = number;
        std::vector<int> chain{static_cast<int>(seed)};
        // Passes repeat until one adds nothing, since a piece may fit only after a later one was
        // taken. From (5, 6), (7, 8), (6, 7) the first pass takes (6, 7) and the second (7, 8),
        // which gives the chain 0, 2, 1.
        for (bool added = true; added;) {
            added = false;
            for (size_t s = 0; s < m_CutSegments.size(); ++s) {
                ToothContourCutSegment& segment = m_CutSegments[s];
                if (segment.component != 0)
                    continue;
                if (segment.secondVertex == m_CutSegments[static_cast<size_t>(chain.front())].firstVertex) {
                    chain.insert(chain.begin(), static_cast<int>(s));
                } else if (segment.firstVertex == m_CutSegments[static_cast<size_t>(chain.back())].secondVertex) {
                    chain.push_back(static_cast<int>(s));
                } else {
                    continue;
                }
                segment.component = number;
                added = true;
            }
        }
        chains.push_back(std::move(chain));
    }

    int chosen = 0;
    // A joint decides the chain, the start joint before the end joint. Without any, the chain with
    // the most pieces wins, the earlier one on a tie.
    if (a >= 0 || e >= 0) {
        const MeshEdge& pair = a >= 0 ? startPair : endPair;
        for (const ToothContourCutSegment& segment : m_CutSegments) {
            if (matches(segment, pair))
                chosen = segment.component;
        }
    } else {
        size_t most = 0;
        for (size_t c = 0; c < chains.size(); ++c) {
            if (chains[c].size() > most) {
                most = chains[c].size();
                chosen = static_cast<int>(c) + 1;
            }
        }
    }
    std::vector<ToothContourCutSegment> kept;
    if (chosen > 0) {
        // Copied in chain order, so from here on a higher index means further along the cut; the
        // comparison of end and start rests on that.
        for (int index : chains[static_cast<size_t>(chosen - 1)])
            kept.push_back(m_CutSegments[static_cast<size_t>(index)]);
    }
    m_CutSegments = std::move(kept);

    const size_t count = m_CutSegments.size();
    // The kept piece with the vertex pair of a given piece; -1 for none given or none kept.
    auto findPiece = [this, count, &matches](int given, const MeshEdge& pair) {
        for (size_t s = 0; given >= 0 && s < count; ++s) {
            if (matches(m_CutSegments[s], pair))
                return static_cast<int>(s);
        }
        return -1;
    };
    int start = findPiece(a, startPair);
    if (start < 0) {
        // Without a start joint, the piece must cross the start plane within 0.002 of the
        // segment's start, so a crossing elsewhere along the chain is not taken.
        for (size_t s = 0; s < count && start < 0; ++s) {
            const VectorD p = Position(vertices, m_CutSegments[s].firstVertex);
            const VectorD q = Position(vertices, m_CutSegments[s].secondVertex);
            if (m_StartPlane.IsInFront(p, SideTolerance) == m_StartPlane.IsInFront(q, SideTolerance))
                continue;
            if ((m_StartPlane.IntersectLine(p, q) - m_SegmentStart).Length() < 0.002)
                start = static_cast<int>(s);
        }
    }
    if (start >= 0)
        m_CutSegments[static_cast<size_t>(start)].onPath = 1;

    int end = findPiece(e, endPair);
    if (end < 0) {
        // Without an end joint, the end is a piece with a vertex in front of the end plane and
        // more than 0.1 away from it, nearer ones preferred; the walk goes backwards from the
        // chain's last piece.
        double nearest = 1000.0;
        for (size_t s = count; s-- > 0;) {
            for (int v : {m_CutSegments[s].firstVertex, m_CutSegments[s].secondVertex}) {
                const VectorD p = Position(vertices, v);
                if (!m_EndPlane.IsInFront(p, SideTolerance))
                    continue;
                const double distance = m_EndPlane.Distance(p);
                if (distance > 0.1 && distance < nearest) {
                    nearest = distance;
                    end = static_cast<int>(s);
                    break;
                }
            }
        }
    }
    if (end < 0)
        return false;
    m_CutSegments[static_cast<size_t>(end)].onPath = 1;
    if (start < 0 || end < start)
        return false;
    if (start == end)
        return true;

    // Shortest path over the pieces that share vertices, by piece length.
    std::vector<double> lengths(count);
    for (size_t s = 0; s < count; ++s) {
        ToothContourCutSegment& segment = m_CutSegments[s];
        lengths[s] = (Position(vertices, segment.firstVertex) - Position(vertices, segment.secondVertex)).Length();
        segment.neighbours.clear();
        for (size_t o = 0; o < count; ++o) {
            const ToothContourCutSegment& other = m_CutSegments[o];
            if (o != s && (other.firstVertex == segment.firstVertex || other.firstVertex == segment.secondVertex ||
                           other.secondVertex == segment.firstVertex || other.secondVertex == segment.secondVertex))
                segment.neighbours.push_back(static_cast<int>(o));
        }
    }
    ToothContourCutSegment& first = m_CutSegments[static_cast<size_t>(start)];
    // A path length includes the piece itself: pieces of 0.2, 0.3 and 0.1 in a row give 0.2, 0.5
    // and 0.6. In the search below a length of 9999 or more counts as not reached yet.
    first.visited = 1;
    first.pathLength = lengths[static_cast<size_t>(start)];
    for (int n : first.neighbours) {
        m_CutSegments[static_cast<size_t>(n)].predecessor = start;
        m_CutSegments[static_cast<size_t>(n)].pathLength = lengths[static_cast<size_t>(n)] + first.pathLength;
    }
    for (;;) {
        int current = -1;
        for (size_t s = 0; s < count; ++s) {
            const ToothContourCutSegment& segment = m_CutSegments[s];
            if (!segment.visited && segment.pathLength < 9999.0 &&
                (current < 0 || segment.pathLength < m_CutSegments[static_cast<size_t>(current)].pathLength))
                current = static_cast<int>(s);
        }
        if (current < 0)
            return false;
        if (current == end) {
            // The path is read back from the end through the predecessors; the start piece was
            // marked before the search.
            for (int s = end; s >= 0 && s != start; s = m_CutSegments[static_cast<size_t>(s)].predecessor)
                m_CutSegments[static_cast<size_t>(s)].onPath = 1;
            return true;
        }
        ToothContourCutSegment& segment = m_CutSegments[static_cast<size_t>(current)];
        for (int n : segment.neighbours) {
            ToothContourCutSegment& neighbour = m_CutSegments[static_cast<size_t>(n)];
            const double length = lengths[static_cast<size_t>(n)] + segment.pathLength;
            if (length < neighbour.pathLength) {
                neighbour.pathLength = length;
                neighbour.predecessor = current;
            }
        }
        segment.visited = 1;
    }
}

// Repeats the trial on the chosen pieces and tells whether they meet the cuts of both neighbours
// as those are now. It needs the result of TestClip in m_CutSegments and empties m_CutEdges.
bool ToothContourClipState::CheckingContinuousContour(Faces& faces, Vertices& vertices, const States& states)
{
    m_SplitCache.clear();
    m_CutEdges.clear();
    const size_t firstNew = vertices.size();
    for (const ToothContourCutSegment& segment : m_CutSegments)
        MarkSides(faces[static_cast<size_t>(segment.face)], vertices);
    const ToothContourClipState& previous = states[static_cast<size_t>(m_Previous)];
    const ToothContourClipState& next = states[static_cast<size_t>(m_Next)];
    // A joint already made counts as met.
    bool matchedPrevious = m_StartVertex != -1;
    bool matchedNext = m_EndVertex != -1;
    int counted = 0;
    for (const ToothContourCutSegment& segment : m_CutSegments) {
        const WorkFace& face = faces[static_cast<size_t>(segment.face)];
        if (face.split || !segment.onPath)
            continue;
        ++counted;
        if (!Straddles(face, vertices))
            continue;
        for (int k = 0; k < 3; ++k) {
            const int a = face.corners[k];
            const int b = face.corners[(k + 1) % 3];
            if (vertices[static_cast<size_t>(a)].link == vertices[static_cast<size_t>(b)].link)
                continue;
            GetSplitVertex(a, b, vertices);
            if (m_StartVertex == -1 && previous.HasCutEdge(a, b))
                matchedPrevious = true;
            if (m_EndVertex == -1 && next.HasCutEdge(a, b))
                matchedNext = true;
        }
    }
    // The test leaves the mesh as it was.
    vertices.resize(firstNew);
    m_SplitCache.clear();
    if (!previous.m_CutEdges.empty() && !matchedPrevious) {
        Utils::WriteLog("prev %d", static_cast<int>(previous.m_CutEdges.size()));
        return false;
    }
    if (next.m_CutEdges.empty() || matchedNext)
        return true;
    for (size_t k = 0; k < next.m_CutEdges.size(); ++k)
        Utils::WriteLog("%d next %d %d", static_cast<int>(k), next.m_CutEdges[k].firstVertex,
                        next.m_CutEdges[k].secondVertex);
    for (const ToothContourCutSegment& segment : m_CutSegments) {
        const WorkFace& face = faces[static_cast<size_t>(segment.face)];
        int report[9];
        for (int k = 0; k < 3; ++k) {
            const Geometry::WorkVertex& vertex = vertices[static_cast<size_t>(face.corners[k])];
            report[3 * k] = face.corners[k];
            report[3 * k + 1] = vertex.link;
            report[3 * k + 2] = m_CuttingPlane.IsInFront(vertex.position, SideTolerance) ? 1 : 0;
        }
        Utils::WriteLog("current %d (%d %d) %d (%d %d) %d (%d %d) [%d/%d flag %d clip %d]", report[0], report[1],
                        report[2], report[3], report[4], report[5], report[6], report[7], report[8], segment.face,
                        static_cast<int>(faces.size()), face.split ? 1 : 0, segment.onPath);
    }
    Utils::WriteLog("next %d, count %d", static_cast<int>(next.m_CutEdges.size()), counted);
    Utils::WriteLog("prev %d %d, current %d %d, next %d %d", previous.m_StartVertex, previous.m_EndVertex,
                    m_StartVertex, m_EndVertex, next.m_StartVertex, next.m_EndVertex);
    return false;
}

// Makes the cut for good: faces on the path are replaced by a front and a back part, joints with
// the neighbours are closed, and the faces beside the cut are adapted. New faces go to the end of
// faces and candidates; the old ones are only marked with split. The pieces must come from
// TestClip with the same cutting plane.
void ToothContourClipState::CutFaces(Faces& faces, Vertices& vertices, std::vector<int>& candidates, States& states)
{
    m_SplitCache.clear();
    m_CutEdges.clear();
    for (const ToothContourCutSegment& segment : m_CutSegments)
        MarkSides(faces[static_cast<size_t>(segment.face)], vertices);
    const int self = IndexIn(states);
    bool previousChanged = false;
    bool nextChanged = false;
    uint8_t label = 0;
    for (const ToothContourCutSegment& segment : m_CutSegments) {
        const WorkFace face = faces[static_cast<size_t>(segment.face)];
        if (!segment.onPath || face.split)
            continue;
        if (!Straddles(face, vertices))
            continue;
        std::vector<int> frontPolygon;
        std::vector<int> backPolygon;
        std::vector<int> splits;
        for (int k = 0; k < 3; ++k) {
            const int a = face.corners[k];
            const int b = face.corners[(k + 1) % 3];
            (vertices[static_cast<size_t>(a)].link == 1 ? frontPolygon : backPolygon).push_back(a);
            if (vertices[static_cast<size_t>(a)].link == vertices[static_cast<size_t>(b)].link)
                continue;
            // The cache gives two faces with a common edge the same split vertex, so no gap opens
            // between them. The vertex goes into both polygons: with corner 0 in front they are 0,
            // s01, s20 and s01, 1, 2, s20, which make one face and two.
            const int split = GetSplitVertex(a, b, vertices);
            frontPolygon.push_back(split);
            backPolygon.push_back(split);
            splits.push_back(split);
            // A joint is made once. When the split falls on an edge of the previous cut, that edge
            // is divided there, and if its chain stays whole both records take the vertex as their
            // common end.
            if (m_StartVertex == -1 &&
                states[static_cast<size_t>(m_Previous)].PropagateSplit(states, self, false, 0, a, b, split)) {
                m_StartVertex = split;
                states[static_cast<size_t>(m_Previous)].m_EndVertex = split;
                previousChanged = true;
            }
            if (m_EndVertex == -1 &&
                states[static_cast<size_t>(m_Next)].PropagateSplit(states, self, true, 0, a, b, split)) {
                m_EndVertex = split;
                states[static_cast<size_t>(m_Next)].m_StartVertex = split;
                nextChanged = true;
            }
        }
        label = face.label;
        AppendPolygon(faces, candidates, frontPolygon, label);
        AppendPolygon(faces, candidates, backPolygon, label);
        faces[static_cast<size_t>(segment.face)].split = true;
        if (splits.size() == 2)
            m_CutEdges.push_back(OrderedCut(frontPolygon, splits[0], splits[1]));
    }
    // Sorting waits until all pieces are cut, as it needs the final joint vertices. A neighbour is
    // sorted again only if its joint was made here, to drop what now lies beyond it.
    SortCutEdges();
    if (previousChanged)
        states[static_cast<size_t>(m_Previous)].SortCutEdges();
    if (nextChanged)
        states[static_cast<size_t>(m_Next)].SortCutEdges();

    // The faces beside the cut take its new vertices on their edges: each becomes a fan from its
    // first split vertex over its corners and split vertices, so that no face overlaps another.
    const size_t candidateCount = candidates.size();
    // The count is fixed before the loop, because the fans are appended to the same list. A face
    // that shares a split edge has to be among the candidates to be adapted.
    for (size_t c = 0; c < candidateCount; ++c) {
        const WorkFace face = faces[static_cast<size_t>(candidates[c])];
        if (face.split)
            continue;
        std::vector<int> polygon;
        int first = -1;
        for (int k = 0; k < 3; ++k) {
            polygon.push_back(face.corners[k]);
            int split = -1;
            if (FindSplit(face.corners[k], face.corners[(k + 1) % 3], &split)) {
                if (first < 0)
                    first = static_cast<int>(polygon.size());
                polygon.push_back(split);
            }
        }
        if (first < 0)
            continue;
        faces[static_cast<size_t>(candidates[c])].split = true;
        // Face (1, 2, 3) with split 9 on its edge from 2 to 3 gives the polygon 1, 2, 9, 3 and the
        // fan (9, 3, 1), (9, 1, 2), wound like the face.
        const size_t n = polygon.size();
        for (size_t k = 1; k + 1 < n; ++k)
            AppendCutFace(faces, candidates, polygon[static_cast<size_t>(first)],
                          polygon[(static_cast<size_t>(first) + k) % n],
                          polygon[(static_cast<size_t>(first) + k + 1) % n], label);
    }
}

// The two ends must lie on different sides of the plane, which the callers check through link.
// Adding the vertex may move the vertex list, so no reference into it may be held over this call.
int ToothContourClipState::GetSplitVertex(int a, int b, Vertices& vertices)
{
    int found = -1;
    if (FindSplit(a, b, &found))
        return found;
    const VectorD crossing = m_CuttingPlane.IntersectLine(Position(vertices, a), Position(vertices, b));
    vertices.emplace_back(crossing, VectorD());
    const int index = static_cast<int>(vertices.size()) - 1;
    m_SplitCache.emplace_back(std::make_pair(a, b), index);
    return index;
}

// The direction of the edge does not matter. On false out is left untouched, so callers give it a
// start value.
bool ToothContourClipState::FindSplit(int a, int b, int* out) const
{
    for (const MeshEdge& edge : m_SplitCache) {
        if (SameEdge(edge, a, b)) {
            *out = edge.data;
            return true;
        }
    }
    return false;
}

bool ToothContourClipState::HasCutEdge(int a, int b) const
{
    for (const MeshEdge& edge : m_CutEdges) {
        if (SameEdge(edge, a, b))
            return true;
    }
    return false;
}

// Keeps the cut edges equal to real mesh edges when another cut divides one of them. The call is
// passed on first, up to five records further or until the origin, then this record's own edges
// are handled. The result speaks for this record alone: true if it held the edge and its list is
// one unbroken chain.
bool ToothContourClipState::PropagateSplit(States& states, int origin, bool towardNext, int depth, int a, int b,
                                           int newVertex)
{
    const int self = IndexIn(states);
    if (self != origin && depth < 5) {
        const int further = towardNext ? m_Next : m_Previous;
        states[static_cast<size_t>(further)].PropagateSplit(states, origin, towardNext, depth + 1, a, b, newVertex);
    }
    for (size_t k = 0; k < m_CutEdges.size(); ++k) {
        if (!SameEdge(m_CutEdges[k], a, b))
            continue;
        const int first = m_CutEdges[k].firstVertex;
        // Edge (4, 7) divided at 9 becomes (4, 9), (9, 7). The entry is changed before the insert,
        // which shifts it one place on.
        m_CutEdges[k].firstVertex = newVertex;
        m_CutEdges.insert(m_CutEdges.begin() + static_cast<std::ptrdiff_t>(k), MeshEdge(first, newVertex));
        for (size_t e = 0; e + 1 < m_CutEdges.size(); ++e) {
            if (m_CutEdges[e].secondVertex != m_CutEdges[e + 1].firstVertex)
                return false;
        }
        return true;
    }
    return false;
}

// Brings the edges into one chain between the joint vertices and drops the rest. From (4, 9), (9,
// 7), (7, 8) a start vertex of 9 leaves (9, 7), (7, 8), and an end vertex of 7 besides leaves (9,
// 7) alone. The data field serves as the used mark.
void ToothContourClipState::SortCutEdges()
{
    for (MeshEdge& edge : m_CutEdges)
        edge.data = 0;
    size_t first = 0;
    if (m_StartVertex != -1) {
        while (first < m_CutEdges.size() && m_CutEdges[first].firstVertex != m_StartVertex)
            ++first;
    }
    // With no edges, or none that begins at the start vertex, the list keeps its order and
    // content.
    if (first >= m_CutEdges.size())
        return;
    m_CutEdges[first].data = 1;
    std::vector<MeshEdge> chain{m_CutEdges[first]};
    for (bool changed = true; changed;) {
        changed = false;
        for (MeshEdge& edge : m_CutEdges) {
            if (edge.data != 0)
                continue;
            // The chain grows backwards only while there is no start vertex, and forwards only
            // until it reaches the end vertex.
            const bool before = m_StartVertex == -1 && edge.secondVertex == chain.front().firstVertex;
            const bool after = !before && edge.firstVertex == chain.back().secondVertex &&
                               chain.back().secondVertex != m_EndVertex;
            if (!before && !after)
                continue;
            edge.data = 1;
            chain.insert(before ? chain.begin() : chain.end(), edge);
            changed = true;
        }
    }
    m_CutEdges = std::move(chain);
}

} // namespace Tovo::Contours

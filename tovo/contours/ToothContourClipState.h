#pragma once
// What the clipping of a tooth keeps for one contour point.

#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/WorkVertex.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/math/PlaneD.h"
#include "tovo/math/VectorD.h"

#include <cstdint>
#include <vector>

namespace Tovo::Contours {

/// One straight piece of a cut inside one working face: from the vertex where the cutting plane
/// enters the face to the one where it leaves, with the fields of the path search over pieces.
struct ToothContourCutSegment
{
    ToothContourCutSegment() = default;
    /// A piece inside the face; its vertices are set later.
    explicit ToothContourCutSegment(int faceIndex) : face(faceIndex) {}
    /// A piece between two vertices, in no face.
    ToothContourCutSegment(int first, int second) : firstVertex(first), secondVertex(second) {}

    int face = -1;
    int firstVertex = -1;
    int secondVertex = -1;
    int component = 0;
    uint8_t onPath = 0;
    uint8_t visited = 0;
    int predecessor = -1;
    double pathLength = 10000.0;
    /// Indices of the pieces sharing an end vertex with this one.
    std::vector<int> neighbours;
};

/// The clip record of one contour point: the segment from this point to the next one, the plane
/// that cuts the jaw along it, the faces near it, the pieces the plane cuts in them and the chain
/// of working-mesh edges the cut leaves. The states of a contour know their neighbours by index,
/// so that the cut of one segment joins the cuts of the previous and next segments into one
/// closed line around the tooth; the separation of the clipped tooth cuts the face adjacency
/// along these edges.
///
/// While a state works, a face's split flag means removed and its side code is a scratch value;
/// a vertex's link is its side flag (1 in front of the cutting plane).
class ToothContourClipState
{
public:
    ToothContourClipState() = default;
    /// Copies everything but the face normals under the two points, which the copy leaves zero.
    ToothContourClipState(const ToothContourClipState& other);
    ToothContourClipState& operator=(const ToothContourClipState& other);

    using Faces = std::vector<Geometry::WorkFace>;
    using Vertices = std::vector<Geometry::WorkVertex>;
    using States = std::vector<ToothContourClipState>;

    /// Sets the segment from start to end and the normals of the faces under them (zero for none).
    void SetSegment(const Math::VectorD& start, const Math::VectorD& end, const Math::VectorD& startFaceNormal,
                    const Math::VectorD& endFaceNormal);
    /// Sets the indices of the previous and next states in the contour's list.
    void SetNeighbourStates(int previous, int next)
    {
        m_Previous = previous;
        m_Next = next;
    }
    const Math::VectorD& GetSegmentStart() const { return m_SegmentStart; }
    const Math::VectorD& GetSegmentEnd() const { return m_SegmentEnd; }
    const Math::VectorD& GetAverageNormal() const { return m_AverageNormal; }
    void SetAverageNormal(const Math::VectorD& normal) { m_AverageNormal = normal; }
    const Math::VectorD& GetNeighbourSum() const { return m_NeighbourSum; }
    void SetNeighbourSum(const Math::VectorD& sum) { m_NeighbourSum = sum; }
    const Math::PlaneD& GetCuttingPlane() const { return m_CuttingPlane; }
    /// The cutting plane through the segment end, start + 3 x direction and the segment start.
    void TiltCuttingPlane(const Math::VectorD& direction);
    const std::vector<int>& GetNearFaces() const { return m_NearFaces; }
    /// The points the plane and face steps were asked to keep, in the order they were kept.
    const std::vector<Math::VectorD>& GetConstructionPoints() const { return m_ConstructionPoints; }
    const std::vector<ToothContourCutSegment>& GetCutSegments() const { return m_CutSegments; }
    int GetStartVertex() const { return m_StartVertex; }
    int GetEndVertex() const { return m_EndVertex; }
    /// The cut edge chain, in cutting order.
    std::vector<Math::MeshEdge>& GetCutEdges() { return m_CutEdges; }
    const std::vector<Math::MeshEdge>& GetCutEdges() const { return m_CutEdges; }

    /// Empties the split cache, the cut edges, the cut pieces and the near faces.
    void Reset();
    /// The surface normal around the segment: the faces near it that the cross sections at its
    /// start, middle and end pass through, weighted by closeness, facing as the point faces do.
    void Prepare(Faces& faces, Vertices& vertices, const std::vector<int>& candidates);
    /// The cutting plane through the segment and 3 along the average normal. With keepPoints
    /// the plane's three points (segment end, that point, segment start) are kept.
    void BuildInitialPlane(bool keepPoints);
    /// The planes halfway between this segment and the previous one (start) and the next (end).
    /// With keepPoints three zero points are kept for each plane.
    void LinkWithNeighbours(const States& states, bool keepPoints);
    /// The candidate faces with a corner near the samples along the segment. With keepPoints the
    /// corners of each near face are kept.
    void CollectNearFaces(Faces& faces, Vertices& vertices, const std::vector<int>& candidates, bool keepPoints);
    /// Whether the cutting plane cuts the near faces in one chain of pieces that joins the cuts
    /// of the previous and next states; the pieces of that chain are kept, the mesh is unchanged.
    bool TestClip(Faces& faces, Vertices& vertices, const States& states);
    /// Keeps one chained component of the cut pieces from start piece a to end piece e (-1 for
    /// none: found by the start and end planes) and flags the shortest path between them.
    bool SelectCutChain(int a, int e, const Vertices& vertices);
    /// Whether a piece lies along the segment (between the planes one past its ends).
    bool AcceptCutSegment(const Vertices& vertices, const ToothContourCutSegment& segment) const;
    /// Whether the flagged path meets the previous state's cut and, when cut, the next one's.
    bool CheckingContinuousContour(Faces& faces, Vertices& vertices, const States& states);
    /// Splits the faces of the path along the plane and their neighbours at the new vertices;
    /// the new faces join candidates, the cut edges join the neighbours' chains.
    void CutFaces(Faces& faces, Vertices& vertices, std::vector<int>& candidates, States& states);
    /// The vertex where the cutting plane crosses mesh edge (a, b), made once.
    int GetSplitVertex(int a, int b, Vertices& vertices);
    /// Whether the split cache holds (a, b) either way; its vertex in out.
    bool FindSplit(int a, int b, int* out) const;
    /// Whether the cut edges hold (a, b) either way.
    bool HasCutEdge(int a, int b) const;
    /// Splits cut edge (a, b) of this state (and first of the states beyond it, up to 5 away
    /// from origin) at newVertex; true when this state's chain is continuous afterwards.
    bool PropagateSplit(States& states, int origin, bool towardNext, int depth, int a, int b, int newVertex);
    /// Orders the cut edges into one chain from the start vertex; edges off the chain are dropped.
    void SortCutEdges();

private:
    // Sets the side flag (vertex link) of the three corners of a face.
    void MarkSides(const Geometry::WorkFace& face, Vertices& vertices) const;
    // Index of this state in states.
    int IndexIn(const States& states) const;

    Math::VectorD m_SegmentStart;
    Math::VectorD m_SegmentEnd;
    Math::VectorD m_StartFaceNormal;
    Math::VectorD m_EndFaceNormal;
    Math::PlaneD m_StartPlane;
    Math::PlaneD m_EndPlane;
    Math::PlaneD m_CuttingPlane;
    Math::VectorD m_AverageNormal;
    Math::VectorD m_NeighbourSum;
    std::vector<int> m_NearFaces;
    int m_Previous = -1;
    int m_Next = -1;
    std::vector<Math::VectorD> m_ConstructionPoints;
    std::vector<Math::MeshEdge> m_CutEdges;
    // Split mesh edges: first and second vertex, the new vertex in data.
    std::vector<Math::MeshEdge> m_SplitCache;
    std::vector<ToothContourCutSegment> m_CutSegments;
    int m_StartVertex = -1;
    int m_EndVertex = -1;
};

} // namespace Tovo::Contours
